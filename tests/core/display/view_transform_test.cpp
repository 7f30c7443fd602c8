#include "core/display/view_transform.h"

#include <gtest/gtest.h>

#include "platform/gdi/pixel_probe.h"
#include "tests/pi.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace jv;

namespace {

using ::PrintTo;  // rows print as their name

// An 801 x 601 client area: centre (400, 300), clip rectangle 1, 0, 800, 600.
ViewState Window() {
  ViewState v;
  v.Resize(801, 601);
  return v;
}

TEST(ViewTransform, ResizeSetsCentreAndClip) {
  const ViewState v = Window();
  EXPECT_EQ(v.ViewCentre, (IPoint{400, 300}));
  EXPECT_EQ(v.ClipRect.xmin, 1);
  EXPECT_EQ(v.ClipRect.ymin, 0);
  EXPECT_EQ(v.ClipRect.xmax, 800);
  EXPECT_EQ(v.ClipRect.ymax, 600);
}

TEST(ViewTransform, OnePixelIsPointTwoEightMillimetres) {
  const ViewState v = Window();
  const DPoint s = v.WorldToScreenRounded(28, 0);
  EXPECT_EQ(CutToPixel(s.x), 500);
  EXPECT_EQ(CutToPixel(s.y), 300);
  // world y grows upwards on the screen
  EXPECT_EQ(CutToPixel(v.WorldToScreenRounded(0, 28).y), 200);
  const DPoint w = v.ScreenToWorld(500, 200);
  EXPECT_NEAR(w.x, 28, 1e-9);
  EXPECT_NEAR(w.y, 28, 1e-9);
}

struct RoundCase {
  const char* name;
  double world;
  int pixel;
};

// At scale 0.28 one millimetre is one pixel, so screen x equals world x.
const RoundCase kRounding[] = {
    {"half_up", 10.5, 11},
    {"half_down_negative", -10.5, -11},
    {"just_below_half", 10.4999, 10},
    {"just_above_negative_half", -10.4999, -10},
    {"whole", 7.0, 7},
};

class RoundTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, RoundsHalfAwayFromZero) {
  ViewState v;
  v.ViewScale = 0.28;
  ASSERT_EQ(v.PixelsPerMm(), 1.0);
  EXPECT_EQ(CutToPixel(v.WorldToScreenRounded(GetParam().world, 0).x), GetParam().pixel);
  // y is reversed before it is rounded
  EXPECT_EQ(CutToPixel(v.WorldToScreenRounded(0, GetParam().world).y), -GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(Rounding, RoundTest, testing::ValuesIn(kRounding),
                         [](const auto& i) { return std::string(i.param.name); });

struct CutCase {
  const char* name;
  double value;
  std::int32_t pixel;
};

// Screen values beyond the 32-bit range (scale 10000 and a far point) are
// clamped before the integer conversion.
const CutCase kCuts[] = {
    {"positive", 12.9, 12},
    {"negative", -12.9, -12},
    {"far_right", 3.6e10, 1000000000},
    {"far_left", -3.6e10, -1000000000},
    {"infinite", std::numeric_limits<double>::infinity(), 1000000000},
    {"not_a_number", std::numeric_limits<double>::quiet_NaN(), 0},
};

class CutTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutTest, CutsTowardZeroWithinRange) { EXPECT_EQ(CutToPixel(GetParam().value), GetParam().pixel); }

INSTANTIATE_TEST_SUITE_P(Cuts, CutTest, testing::ValuesIn(kCuts),
                         [](const auto& i) { return std::string(i.param.name); });

struct GridCase {
  const char* name;
  int px, py;
  double x, y;
};

// Pitch 10 at scale 1: 14 pixels are 3.92 mm, 18 pixels 5.04 mm.
const GridCase kGridCases[] = {
    {"fourteen_right_rounds_to_zero", 414, 300, 0, 0},
    {"eighteen_right_rounds_to_ten", 418, 300, 10, 0},
    {"eighteen_below_is_minus_ten", 400, 318, 0, -10},
    {"eighteen_left_is_minus_ten", 382, 300, -10, 0},
    {"eighteen_above_is_ten", 400, 282, 0, 10},
};

class GridTest : public testing::TestWithParam<GridCase> {};

TEST_P(GridTest, SnapsToPitch) {
  ViewState v = Window();
  v.GridPitch = 10;
  const DPoint g = v.ScreenToGrid(GetParam().px, GetParam().py);
  EXPECT_DOUBLE_EQ(g.x, GetParam().x);
  EXPECT_DOUBLE_EQ(g.y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Grid, GridTest, testing::ValuesIn(kGridCases),
                         [](const auto& i) { return std::string(i.param.name); });

struct OutcodeCase {
  const char* name;
  double x, y;
  int code;
};

const OutcodeCase kOutcodes[] = {
    {"on_xmin_edge", 1, 300, 0},
    {"on_ymax_edge", 400, 600, 0},
    {"left", 0.5, 300, 1},
    {"right", 800.5, 300, 2},
    {"above", 400, -0.5, 4},
    {"below_right", 801, 601, 10},
    {"above_left", 0, -1, 5},
};

class OutcodeTest : public testing::TestWithParam<OutcodeCase> {};

TEST_P(OutcodeTest, Codes) { EXPECT_EQ(Window().ClipOutcode(GetParam().x, GetParam().y), GetParam().code); }

INSTANTIATE_TEST_SUITE_P(Outcodes, OutcodeTest, testing::ValuesIn(kOutcodes),
                         [](const auto& i) { return std::string(i.param.name); });

struct ClipCase {
  const char* name;
  DPoint p1, p2;
  bool visible;
  DPoint q1, q2;  // the points afterwards, in the caller's variables
};

const ClipCase kClips[] = {
    {"inside_unchanged", {10, 10}, {700, 500}, true, {10, 10}, {700, 500}},
    {"both_left_rejected_at_once", {-10, 5}, {-3, 50}, false, {-10, 5}, {-3, 50}},
    {"end_above_cut_at_ymin", {100, 100}, {100, -50}, true, {100, 100}, {100, 0}},
    // the inside point comes first: the two are exchanged for the caller
    {"start_above_swapped", {100, -50}, {100, 100}, true, {100, 100}, {100, 0}},
    {"crossing_cut_both_ends", {-100, 300}, {900, 300}, true, {800, 300}, {1, 300}},
    // passes outside the top left corner: both cuts end left of the window
    {"diagonal_misses_corner", {-50, 20}, {20, -50}, false, {-50, 20}, {-30, 0}},
};

class ClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, ClipsInPlace) {
  const ClipCase& c = GetParam();
  DPoint a = c.p1, b = c.p2;
  EXPECT_EQ(Window().ClipSegment(a, b), c.visible);
  EXPECT_DOUBLE_EQ(a.x, c.q1.x);
  EXPECT_DOUBLE_EQ(a.y, c.q1.y);
  EXPECT_DOUBLE_EQ(b.x, c.q2.x);
  EXPECT_DOUBLE_EQ(b.y, c.q2.y);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipTest, testing::ValuesIn(kClips),
                         [](const auto& i) { return std::string(i.param.name); });

struct ScaleCase {
  const char* name;
  double scale;
  bool accepted;
};

const ScaleCase kScales[] = {
    {"smallest", 0.00001, true},
    {"largest", 10000, true},
    {"below_smallest", 0.0000099, false},
    {"above_largest", 10000.1, false},
    {"zero", 0, false},
    {"not_a_number", std::numeric_limits<double>::quiet_NaN(), false},
};

class ScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, LimitsAndBeep) {
  ViewState v = Window();
  int beeps = 0;
  v.Beep = [&] { ++beeps; };
  v.ViewOffset = {37, -12};
  EXPECT_EQ(v.SetScale(GetParam().scale), GetParam().accepted);
  EXPECT_EQ(beeps, GetParam().accepted ? 0 : 1);
  if (!GetParam().accepted) {
    EXPECT_EQ(v.ViewScale, 1.0);
    EXPECT_EQ(v.ViewOffset, (IPoint{37, -12}));
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleTest, testing::ValuesIn(kScales),
                         [](const auto& i) { return std::string(i.param.name); });

// Doubling the scale doubles the offset: the world point under the window
// centre stays there.
TEST(ViewTransform, SetScaleKeepsTheCentrePoint) {
  ViewState v = Window();
  v.ViewOffset = {37, -12};
  ASSERT_TRUE(v.SetScale(2));
  EXPECT_EQ(v.ViewOffset, (IPoint{74, -24}));
}

TEST(ViewTransform, BringPointIntoView) {
  ViewState v = Window();
  EXPECT_FALSE(v.BringPointIntoView(50, 50));
  EXPECT_EQ(v.ViewOffset, (IPoint{0, 0}));
  // 200 mm right is 714.29 pixels right of the centre, beyond the window
  EXPECT_TRUE(v.BringPointIntoView(200, 0));
  EXPECT_EQ(v.ViewOffset, (IPoint{-714, 0}));
  const DPoint s = v.WorldToScreenRounded(200, 0);
  EXPECT_EQ(CutToPixel(s.x), 400);
}

struct FitCase {
  const char* name;
  PageSheet sheet;
  std::vector<DPoint> points;
  double scale;
  IPoint offset;
};

// Expected values worked by hand: the window is 799 x 600 pixels of clip
// rectangle, i.e. 223.72 x 168 mm at scale 1; the fitting side gets 98 %.
const FitCase kFits[] = {
    // width decides: 223.72 / 299.5 * 0.98; centre (149.75, 106.25)
    {"a4_landscape", {0, 0, 4, 0, 1}, {}, 0.7320387312186979, {-391, 275}},
    // height decides: 168 / 299.5 * 0.98; centre (106.25, 149.75)
    {"a4_portrait", {0, 0, 4, 1, 1}, {}, 0.5497161936560936, {-208, 292}},
    // a point far right widens the extent to 600 x 212.5
    {"element_widens", {0, 0, 4, 0, 1}, {{600, 0}}, 0.3654093333333334, {-391, 136}},
    // page scale 2 halves the sheet
    {"a4_page_scale_two", {0, 0, 4, 0, 2}, {}, 1.4640774624373958, {-391, 275}},
    // an unknown paper code frames an A4 sheet
    {"unknown_paper", {0, 0, 9, 0, 1}, {}, 0.7320387312186979, {-391, 275}},
};

class FitTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitTest, FramesSheetAndElements) {
  ViewState v = Window();
  v.ZoomToFit(GetParam().sheet, GetParam().points);
  EXPECT_NEAR(v.ViewScale, GetParam().scale, 1e-12);
  EXPECT_EQ(v.ViewOffset, GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Fits, FitTest, testing::ValuesIn(kFits),
                         [](const auto& i) { return std::string(i.param.name); });

struct SweepCase {
  const char* name;
  double a1, a2;
  AxisCrossings crossings;
};

const SweepCase kSweeps[] = {
    {"first_quadrant_only", 0.1, 1.2, {}},
    {"across_top", 1.2, 2.0, {false, true, false, false}},
    {"half_turn_from_top", kPi / 2 + 0.1, 3 * kPi / 2 + 0.1, {false, false, true, true}},
    {"whole_circle", 0, 2 * kPi, {false, true, true, true}},
    // starts and ends in the fourth quadrant, the long way round
    {"same_quadrant_long_way", 4.8, 4.8 + 2 * kPi - 0.1, {true, true, true, true}},
    {"through_zero_into_second", -0.5, 1.8, {true, true, false, false}},
    {"negative_start", -0.3, 0.3, {true, false, false, false}},
};

class SweepTest : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, PassesAxes) {
  const AxisCrossings c = SweepAxisCrossings(GetParam().a1, GetParam().a2);
  EXPECT_EQ(c.right, GetParam().crossings.right);
  EXPECT_EQ(c.top, GetParam().crossings.top);
  EXPECT_EQ(c.left, GetParam().crossings.left);
  EXPECT_EQ(c.bottom, GetParam().crossings.bottom);
}

// An arc from 30 to 150 degrees (radius 10 round (5, 5)) reaches y = 15 at
// its top, which neither end shows; zoom to fit must take that point.
TEST(ArcExtent, AddsThePassedAxisPoints) {
  const std::vector<DPoint> pts = ArcExtentPoints(5, 5, 10, kPi / 6, 5 * kPi / 6);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_NEAR(pts[0].x, 5 + 10 * std::sqrt(3.0) / 2, 1e-12);
  EXPECT_NEAR(pts[0].y, 10, 1e-12);
  EXPECT_NEAR(pts[1].x, 5 - 10 * std::sqrt(3.0) / 2, 1e-12);
  EXPECT_EQ(pts[2], (DPoint{5, 15}));
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SweepTest, testing::ValuesIn(kSweeps),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
