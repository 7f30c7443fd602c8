// The machining display: approach arrows through the listed stages in the
// stage grid's order, each stage's own path, and the automatic-hole area.
#include "core/display/machining_display.h"

#include "core/display/marks.h"
#include "draw_fixture.h"

#include <vector>

namespace {

struct Machining : DrawFixture {
  QImage expected = MakeCanvasImage(200, 120, kScreen);
  Canvas expectedCanvas{&expected};
  DrawContext expectedDc{view};
  CamState cam;

  Machining() {
    expectedDc.ColorTable = dc.ColorTable;
    expectedDc.CurrentCanvas = &expectedCanvas;
    auto stage = [](double sx, double sy, double ex, double ey) {
      tgCamStge s;
      s.StartX = sx, s.StartY = sy, s.EndX = ex, s.EndY = ey;
      return s;
    };
    cam.Stages = {stage(-20, 10, -20, -10), stage(20, 10, 20, -10), stage(0, 12, 5, 12)};
    cam.MachiningOrigin = {-25, -15};
    cam.AutoHoleArea = {-26, 26, -16, 16};
  }
};

TEST_F(Machining, ApproachesRunInGridOrderFromTheMachiningOrigin) {
  // Rows ordered 2, 0, 1: origin -> stage 2's start, stage 2's end ->
  // stage 0's start, stage 0's end -> stage 1's start.
  const std::vector<int> rows = {2, 0, 1};
  std::vector<int> paths;
  DrawNcPaths(dc, cam, rows, 2.5, 0.5, [&](int s) { paths.push_back(s); });
  EXPECT_EQ(paths, rows);

  expectedDc.SelectPen(kColorMachining, 1, 1);
  DrawArrowLine(expectedDc, -25, -15, 0, 12, 2.5, 0.5);
  expectedDc.SelectPen(kColorMachining, 1, 1);
  DrawArrowLine(expectedDc, 5, 12, -20, 10, 2.5, 0.5);
  expectedDc.SelectPen(kColorMachining, 1, 1);
  DrawArrowLine(expectedDc, -20, -10, 20, 10, 2.5, 0.5);
  expectedDc.SelectPen(kColorYArrow, 0, 1);
  expectedDc.DrawRectangle(-26, -16, 26, 16);
  EXPECT_TRUE(SameBits(image, expected));
}

TEST_F(Machining, RowsThatNameNoStageArePassedOver) {
  const std::vector<int> rows = {7, -1, 1};
  std::vector<int> paths;
  DrawNcPaths(dc, cam, rows, 2.5, 0.5, [&](int s) { paths.push_back(s); });
  EXPECT_EQ(paths, std::vector<int>{1});
}

TEST_F(Machining, TheInitialHoleAreaLiesOutsideTheWindow) {
  CamState fresh;
  DrawNcPaths(dc, fresh, {}, 2.5, 0.5, {});
  EXPECT_EQ(InkCount(image, kScreen), 0);
}

TEST_F(Machining, ArrowHeadSitsAtTheEnd) {
  // A 20 mm line to the right ending at world (10, 0) = pixel (136, 60),
  // head 5 mm long and 2 mm to either side: its base runs at x = 5 mm
  // (pixel 118) from y -2 mm to +2 mm (pixels 53..67).
  dc.SelectPen(1, 0, 1);
  DrawArrowLine(dc, -10, 0, 10, 0, 5, 2);
  EXPECT_TRUE(IsInk(image, 118, 55, kScreen));
  EXPECT_TRUE(IsInk(image, 118, 65, kScreen));
  EXPECT_FALSE(IsInk(image, 114, 55, kScreen));
  EXPECT_FALSE(IsInk(image, 137, 60, kScreen));
}

TEST(MachiningState, InitEmptiesTheStagesAndOpensTheHoleArea) {
  CamState cam;
  cam.Stages.resize(3);
  cam.AutoHoleArea = {0, 1, 0, 1};
  cam.MachiningOrigin = {5, 6};
  InitMachining(cam);
  EXPECT_TRUE(cam.Stages.empty());
  EXPECT_EQ(cam.AutoHoleArea.XMin, -100000);
  EXPECT_EQ(cam.AutoHoleArea.YMax, 100000);
  EXPECT_EQ(cam.MachiningOrigin.x, 5);  // only its own command moves the origin
}

}  // namespace
