// The machining display: approach arrows through the listed stages in the
// stage grid's order, each stage's own path, and the automatic-hole area.
#include "core/display/machining_display.h"

#include "core/display/marks.h"
#include "draw_fixture.h"

#include <numbers>
#include <utility>
#include <vector>

namespace {

using ::PrintTo;  // rows print as their name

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

// Arrowheads of the machining paths, corners worked out by hand: head
// length 2 (5 for the 3-4-5 line), half base 0.5 (1), the corner on the
// left of the travel first.
struct MachiningHeadCase {
  const char* name;
  ArrowHead head;
  ArrowHead expected;
};

constexpr double kQuarter = std::numbers::pi / 2;

const MachiningHeadCase kMachiningHeads[] = {
    {"line_to_the_right", LineArrowHead(0, 0, 10, 0, 2, 0.5), {{10, 0}, {8, 0.5}, {8, -0.5}}},
    // u = (0.6, 0.8): the base centre falls back on the start point
    {"line_3_4_5", LineArrowHead(0, 0, 3, 4, 5, 1), {{3, 4}, {-0.8, 0.6}, {0.8, -0.6}}},
    {"zero_line_collapses_into_the_tip", LineArrowHead(2, 3, 2, 3, 2, 0.5), {{2, 3}, {2, 3}, {2, 3}}},
    // counter-clockwise quarter of radius 10 ends at (0, 10) heading -x
    {"ccw_arc_at_a2", ArcArrowHead(0, 0, 10, 0, kQuarter, false, 2, 0.5), {{0, 10}, {2, 9.5}, {2, 10.5}}},
    // clockwise, it ends at a1 = (10, 0) heading -y
    {"cw_arc_at_a1", ArcArrowHead(0, 0, 10, 0, kQuarter, true, 2, 0.5), {{10, 0}, {10.5, 2}, {9.5, 2}}},
};

class ArrowHeadTest : public testing::TestWithParam<MachiningHeadCase> {};

TEST_P(ArrowHeadTest, CornersOfTheTriangle) {
  const ArrowHead& h = GetParam().head;
  const ArrowHead& e = GetParam().expected;
  const std::pair<DPoint, DPoint> points[] = {{h.Tip, e.Tip}, {h.First, e.First}, {h.Second, e.Second}};
  for (const auto& [got, want] : points) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Heads, ArrowHeadTest, testing::ValuesIn(kMachiningHeads),
                         [](const auto& i) { return std::string(i.param.name); });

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
