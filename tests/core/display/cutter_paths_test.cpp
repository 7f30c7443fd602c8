// Recorded tool moves on the drawing: where the tool circles go, the colour
// a highlighted stage takes, the swept outline and its rubber band, and
// moves drawn as they are recorded. Pixels are read from a 200 x 120 canvas
// with world (0, 0) at pixel (100, 60), 0.28 mm a pixel.
#include "core/display/cutter_paths.h"

#include "core/display/draw_fixture.h"
#include "core/display/marks.h"
#include "tests/pi.h"

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace {

using ::PrintTo;  // rows print as their name

tgClData Move(int kind, std::array<double, 6> d, int color = kColorMachining) {
  tgClData m;
  m.Kind = std::int16_t(kind);
  m.Color = std::int16_t(color);
  m.D = d;
  return m;
}

// ---- tool circles along the moves -------------------------------------------

struct CircleCase {
  const char* name;
  tgClData move;
  bool fine;
  std::vector<DPoint> centres;
};

const double kS = std::sqrt(3.0) / 2 * 10;  // 10 cos 30 degrees

const CircleCase kCircleCases[] = {
    // 6 mm is less than two radii of 4: still the start, the middle and the end
    {"short_line_fine_gets_three", Move(kMoveToolFeed, {0, 0, 6, 0, 0, 4}), true, {{0, 0}, {3, 0}, {6, 0}}},
    // 10 / 3 = 3.33: three steps of 3.33 mm
    {"long_line_fine_steps_by_the_radius", Move(kMoveToolFeed, {0, 0, 10, 0, 0, 3}), true,
     {{0, 0}, {10.0 / 3, 0}, {20.0 / 3, 0}, {10, 0}}},
    {"line_plain_only_at_the_end", Move(kMoveToolFeed, {0, 0, 10, 5, 0, 3}), false, {{10, 5}}},
    // the clockwise arc ends at a1, the counter-clockwise one at a2
    {"cw_arc_plain_at_a1", Move(kMoveToolArcCw, {0, 0, 10, 0, kPi / 2, 3}), false, {{10, 0}}},
    {"ccw_arc_plain_at_a2", Move(kMoveToolArcCcw, {0, 0, 10, 0, kPi / 2, 3}), false, {{0, 10}}},
    // a quarter of radius 10 is 15.7 mm: three steps of 30 degrees for a
    // tool radius of 5, upward from a1 for clockwise, downward from a2 else
    {"cw_arc_fine_up_from_a1", Move(kMoveToolArcCw, {0, 0, 10, 0, kPi / 2, 5}), true,
     {{10, 0}, {kS, 5}, {5, kS}, {0, 10}}},
    {"ccw_arc_fine_down_from_a2", Move(kMoveToolArcCcw, {0, 0, 10, 0, kPi / 2, 5}), true,
     {{0, 10}, {5, kS}, {kS, 5}, {10, 0}}},
    {"feed_without_tool_has_none", Move(kMoveFeed, {0, 0, 10, 0, 0, 3}), true, {}},
    // a zero radius must not divide the move into endless steps
    {"zero_tool_radius_has_none", Move(kMoveToolFeed, {0, 0, 10, 0, 0, 0}), true, {}},
};

class ToolCircleTest : public testing::TestWithParam<CircleCase> {};

TEST_P(ToolCircleTest, CentresAlongTheMove) {
  const std::vector<DPoint> got = ToolCircleCentres(GetParam().move, GetParam().fine);
  const std::vector<DPoint>& want = GetParam().centres;
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, ToolCircleTest, testing::ValuesIn(kCircleCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- stages on the canvas ------------------------------------------------------

struct CutterPaths : DrawFixture {
  CutterPathStyle style{1.0, 0.25, false};

  std::set<QRgb> InkColours() const {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (IsInk(image, x, y, kScreen)) colours.insert(image.pixel(x, y));
    return colours;
  }
  QRgb Colour(int index) const { return dc.ColorTable[index]; }
  // Ink pixels as a mask, colours aside.
  std::vector<bool> InkMask() const {
    std::vector<bool> mask;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) mask.push_back(IsInk(image, x, y, kScreen));
    return mask;
  }
};

// A rapid approach, a feed with the tool, an arc with the tool, the tool
// standing, and a move a writer recorded in another colour.
tgCamStge MixedStage() {
  tgCamStge s;
  s.Moves = {Move(kMoveRapid, {-20, -15, -20, 10}), Move(kMoveToolFeed, {-20, 10, 15, 10, 0, 4}),
             Move(kMoveToolArcCcw, {0, 0, 7, 0.3, 2.5, 2}), Move(kMoveToolAt, {15, -5, 6}),
             Move(kMoveFeed, {20, -13, -10, -13}, 5)};
  return s;
}

TEST_F(CutterPaths, HighlightTakesColour21ForEveryMove) {
  for (const bool fine : {false, true}) {
    style.FinePath = fine;
    image.fill(kScreen);
    DrawStagePath(dc, MixedStage(), false, style);
    EXPECT_EQ(InkColours(), (std::set<QRgb>{Colour(kColorMachining), Colour(5)})) << "own colours";
    const std::vector<bool> plain = InkMask();

    image.fill(kScreen);
    DrawStagePath(dc, MixedStage(), true, style);
    EXPECT_EQ(InkColours(), std::set<QRgb>{Colour(kColorHighlight)}) << "fine " << fine;
    EXPECT_EQ(InkMask(), plain) << "the same path, only its colour changes";
  }
}

TEST_F(CutterPaths, RapidMovesAreDashedAndFeedMovesSolid) {
  // Horizontal moves along y = 0 (pixel row 60), read away from the head.
  auto shaftRuns = [&](int kind) {
    image.fill(kScreen);
    DrawCutterMove(dc, Move(kind, {-20, 0, 20, 0}), kColorMachining, style);
    return Runs(RowText(image, 60, 40, 150, kScreen));
  };
  EXPECT_GT(shaftRuns(kMoveRapid).size(), 4u);
  EXPECT_EQ(shaftRuns(kMoveFeed).size(), 1u);
}

TEST_F(CutterPaths, AllStagePathsDrawTheListedStagesOverWhatIsShown) {
  // One horizontal feed per stage: stage 0 at y = 10 mm (pixel row 24),
  // stage 1 at y = -10 mm (row 96), stage 2 at y = 0 (row 60), not listed.
  CamState cam;
  for (const double y : {10.0, -10.0, 0.0}) {
    tgCamStge s;
    s.Moves = {Move(kMoveFeed, {-20, y, 20, y})};
    cam.Stages.push_back(s);
  }
  image.setPixel(5, 5, 0xFF000000);
  const std::vector<int> listed = {1, 0, 7};
  DrawAllStagePaths(dc, cam, listed, 0, style);
  EXPECT_EQ(image.pixel(100, 24), Colour(kColorHighlight));
  EXPECT_EQ(image.pixel(100, 96), Colour(kColorMachining));
  EXPECT_FALSE(IsInk(image, 100, 60, kScreen)) << "stage 2 has no row";
  EXPECT_EQ(image.pixel(5, 5), 0xFF000000u) << "nothing is cleared first";
}

TEST_F(CutterPaths, RecordedMoveGoesToTheLastStageAndIsDrawnAtOnce) {
  CamState cam;
  EXPECT_FALSE(RecordCutterMove(dc, cam, Move(kMoveFeed, {-20, 0, 20, 0}), style));
  EXPECT_EQ(InkCount(image, kScreen), 0) << "no stage: nothing to record into";

  cam.Stages.resize(2);
  EXPECT_TRUE(RecordCutterMove(dc, cam, Move(kMoveFeed, {-20, 0, 20, 0}, 7), style));
  EXPECT_TRUE(cam.Stages[0].Moves.empty());
  ASSERT_EQ(cam.Stages[1].Moves.size(), 1u);
  EXPECT_EQ(cam.Stages[1].Moves[0].Color, 7);
  EXPECT_EQ(cam.Stages[1].Moves[0].D[2], 20);
  EXPECT_EQ(image.pixel(100, 60), Colour(7));
}

// ---- the swept outline and its rubber band ------------------------------------

TEST_F(CutterPaths, OutlineHasSideLinesAtTheToolRadius) {
  // From (-10, 0) to (10, 0) with radius 5: side lines at y = +-5 mm
  // (pixel rows 42 and 78), the centre line on row 60, nothing between.
  DrawToolOutline(dc, -10, 0, 10, 0, 5, style);
  for (const int row : {42, 60, 78}) EXPECT_TRUE(IsInk(image, 100, row, kScreen)) << row;
  for (const int row : {51, 69}) EXPECT_FALSE(IsInk(image, 100, row, kScreen)) << row;
  // the circles reach 5 mm beyond the points: columns 46 and 153
  const InkBox box = InkBounds(image, kScreen);
  EXPECT_NEAR(box.left, 46, 1);
  EXPECT_NEAR(box.right, 153, 1);
}

TEST_F(CutterPaths, OutlineOfNearlyOnePointDrawsNothing) {
  DrawToolOutline(dc, 1, 1, 1.00003, 1.00003, 5, style);
  EXPECT_EQ(InkCount(image, kScreen), 0);
}

TEST_F(CutterPaths, RubberBandMovesWithoutTraces) {
  dc.SelectPen(1, 0, 1);
  dc.DrawLine(-30, -5, 30, 8);
  const QImage before = image.copy();
  ToolOutlineBand band;
  ToolOutlinePreview(dc, band, -5, 0, 1 | 8, 4, style);
  EXPECT_TRUE(SameBits(image, before)) << "the first drawing at the anchor shows nothing";
  ToolOutlinePreview(dc, band, 10, 3, 4 | 8, 4, style);
  EXPECT_FALSE(SameBits(image, before));
  ToolOutlinePreview(dc, band, 12, -6, 4 | 8, 4, style);
  ToolOutlinePreview(dc, band, 12, -6, 4, 4, style);
  EXPECT_TRUE(SameBits(image, before));
  EXPECT_EQ(canvas.Pen.Mode, CanvasPenMode::Copy) << "later drawing is not XOR";
}

}  // namespace
