#include "platform/gdi/line_pattern_pen.h"

#include "platform/gdi/pixel_probe.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

using namespace jv;

namespace {

using ::PrintTo;  // rows print as their name

constexpr QRgb kWhitePixel = 0xFFFFFFFF;

struct PenFixture {
  QImage image = MakeCanvasImage(260, 40, kWhitePixel);
  Canvas canvas{&image};
  THVLine pen;
  explicit PenFixture(int dpi = 100) {
    canvas.LogPixelsX = dpi;
    pen.Canvas = &canvas;
  }
};

// The worked example: lsDash (24, 8) at 100 pixels per inch. Each canvas
// line leaves out its end pixel, so the line 0-24 shows pixels 0 to 23.
TEST(LinePatternPen, DashedHundredUnits) {
  PenFixture f;
  f.pen.SetStyle(lsDash);
  f.pen.MoveTo(0, 5);
  f.pen.LineTo(100, 5);
  EXPECT_EQ(Runs(RowText(f.image, 5, 0, 100)), (std::vector<int>{24, 8, 24, 8, 24, 8, 4, 1}));
  EXPECT_EQ(f.pen.DashIndex, 1);
  EXPECT_EQ(f.pen.DashUsed, 5);
  EXPECT_EQ(f.canvas.PenPos(), QPoint(100, 5));
}

// The pattern runs on across a vertex: the dash that the first line began
// goes on for its remaining 20 units.
TEST(LinePatternPen, SecondLineContinuesTheDash) {
  PenFixture f;
  f.pen.SetStyle(lsDash);
  f.pen.MoveTo(0, 5);
  f.pen.LineTo(100, 5);
  f.pen.LineTo(200, 5);
  EXPECT_EQ(RowText(f.image, 5, 96, 128), std::string(24, '#') + std::string(8, '.') + "#");
  EXPECT_EQ(f.pen.DashIndex, 1);
  EXPECT_EQ(f.pen.DashUsed, 9);
}

TEST(LinePatternPen, MoveToRestartsWithAFullDash) {
  PenFixture f;
  f.pen.SetStyle(lsDash);
  f.pen.MoveTo(0, 5);
  f.pen.LineTo(100, 5);
  f.pen.MoveTo(0, 9);
  f.pen.LineTo(40, 9);
  EXPECT_EQ(Runs(RowText(f.image, 9, 0, 40)), (std::vector<int>{24, 8, 8, 1}));
  EXPECT_EQ(f.pen.DashIndex, 1);
  EXPECT_EQ(f.pen.DashUsed, 9);
}

TEST(LinePatternPen, SolidIgnoresThePattern) {
  PenFixture f;
  f.pen.SetStyle(lsDash);
  f.pen.SetStyle(lsSolid);
  f.pen.MoveTo(0, 5);
  f.pen.LineTo(100, 5);
  EXPECT_EQ(RowText(f.image, 5, 0, 100), std::string(100, '#') + ".");
}

// All lengths rounding to nothing would leave an empty period to divide
// by: the line is drawn solid instead.
TEST(LinePatternPen, EmptyPeriodDrawsSolid) {
  PenFixture f;
  THVLinePattern zero{};
  f.pen.SetLinePattern(zero);
  f.pen.SetStyle(lsDash);
  EXPECT_EQ(f.pen.DashTotal, 0);
  f.pen.MoveTo(0, 5);
  f.pen.LineTo(100, 5);
  EXPECT_EQ(RowText(f.image, 5, 0, 100), std::string(100, '#') + ".");
}

struct StyleCase {
  const char* name;
  TLStyle style;
  int dpi;
  std::vector<std::int32_t> dashes;
};

const StyleCase kStyles[] = {
    {"dot_100", lsDot, 100, {4, 4}},
    {"dash_100", lsDash, 100, {24, 8}},
    {"dashdot_100", lsDashDot, 100, {16, 8, 4, 8}},
    {"dashdotdot_100", lsDashDotDot, 100, {12, 4, 4, 4, 4, 4}},
    {"dashdotdotdot_100", lsDashDotDotDot, 100, {12, 4, 4, 4, 4, 4, 4, 4}},
    // 600 dpi printer: six device units per hundredth of an inch
    {"dash_600", lsDash, 600, {144, 48}},
    {"dashdot_150", lsDashDot, 150, {24, 12, 6, 12}},
};

class StyleTest : public testing::TestWithParam<StyleCase> {};

TEST_P(StyleTest, BuildsDashesFromPattern) {
  PenFixture f(GetParam().dpi);
  f.pen.SetStyle(GetParam().style);
  const auto& want = GetParam().dashes;
  ASSERT_EQ(f.pen.DashCount, int(want.size()));
  std::int32_t total = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(f.pen.Dashes[i], want[i]) << i;
    total += want[i];
  }
  EXPECT_EQ(f.pen.DashTotal, total);
}

INSTANTIATE_TEST_SUITE_P(Styles, StyleTest, testing::ValuesIn(kStyles),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LinePatternPen, DeviceLengthsRoundHalfToEven) {
  PenFixture f(150);  // 1.5 units per hundredth
  f.pen.SetLinePattern({3, 5, 4, 4, 16, 8, 4, 12, 4, 4, 12, 4, 4});
  f.pen.SetStyle(lsDash);
  EXPECT_EQ(f.pen.Dashes[0], 4);  // 4.5
  EXPECT_EQ(f.pen.Dashes[1], 8);  // 7.5
}

TEST(LinePatternPen, NewPatternWaitsForSetStyle) {
  PenFixture f;
  f.pen.SetStyle(lsDash);
  f.pen.SetLinePattern({50, 10, 4, 4, 16, 8, 4, 12, 4, 4, 12, 4, 4});
  EXPECT_EQ(f.pen.Dashes[0], 24);
  f.pen.SetStyle(lsDash);
  EXPECT_EQ(f.pen.Dashes[0], 50);
  EXPECT_EQ(f.pen.DashTotal, 60);
}

TEST(LinePatternPen, ConstructedState) {
  THVLine pen;
  EXPECT_EQ(pen.Style, lsCustom);
  EXPECT_EQ(pen.Width, 1);
  EXPECT_EQ(pen.DashCount, 2);
  EXPECT_EQ(pen.Dashes[0], 20);
  EXPECT_EQ(pen.Dashes[1], 20);
  EXPECT_EQ(pen.DashTotal, 40);
  EXPECT_EQ(pen.DashIndex, 1);
  EXPECT_EQ(pen.DashUsed, 1);
}

TEST(LinePatternPen, CustomPatternEndsAtZeroAndDropsALoneDash) {
  PenFixture f;
  const std::int32_t list[] = {10, 5, 7, 0, 9, 9};
  f.pen.SetPattern(list);
  EXPECT_EQ(f.pen.DashCount, 2);
  EXPECT_EQ(f.pen.DashTotal, 15);
  // a list without its closing 0 keeps at most 100 entries
  std::vector<std::int32_t> many(150, 2);
  f.pen.SetPattern(many);
  EXPECT_EQ(f.pen.DashCount, 100);
  EXPECT_EQ(f.pen.DashTotal, 200);
}

TEST(LinePatternPen, WidthIsAtLeastOne) {
  THVLine pen;
  for (auto [w, want] : {std::pair{0, 1}, {-5, 1}, {1, 1}, {3, 3}}) {
    pen.SetWidth(w);
    EXPECT_EQ(pen.Width, want) << w;
  }
}

TEST(LinePatternPen, MoveToSetsSolidCanvasPenOfItsWidth) {
  PenFixture f;
  f.canvas.Pen.Style = CanvasPenStyle::Dot;
  f.pen.SetWidth(3);
  f.pen.MoveTo(4, 4);
  EXPECT_EQ(f.canvas.Pen.Style, CanvasPenStyle::Solid);
  EXPECT_EQ(f.canvas.Pen.Width, 3);
}

TEST(LinePatternPen, ArcWithEqualAnglesDrawsNothing) {
  PenFixture f;
  f.pen.SetStyle(lsDash);
  f.pen.Arc(100, 20, 15, 1.0, 1.0);
  EXPECT_EQ(InkCount(f.image), 0);
  // the pen stays on the point at that angle: (100 + trunc(15 cos 1), 20 - trunc(15 sin 1))
  EXPECT_EQ(f.canvas.PenPos(), QPoint(108, 8));
}

TEST(LinePatternPen, CircleClosesAtItsStart) {
  PenFixture f;
  f.pen.SetStyle(lsSolid);
  f.pen.Circle(100, 20, 15);
  EXPECT_EQ(f.canvas.PenPos(), QPoint(115, 20));
  const InkBox b = InkBounds(f.image);
  EXPECT_EQ(b.left, 85);
  EXPECT_EQ(b.right, 115);
  EXPECT_EQ(b.top, 5);
  // 15 sin of 270 degrees (taken as 270 steps of one degree) may cut to 14
  EXPECT_GE(b.bottom, 34);
  EXPECT_LE(b.bottom, 35);
}

}  // namespace

namespace {

// A shorter style chosen in mid-line finishes the current entry at once
// instead of walking back along the line.
TEST(LinePatternPen, StyleChangeInMidLineNeverGoesBack) {
  PenFixture f;
  f.pen.SetStyle(lsDash);
  f.pen.MoveTo(0, 5);
  f.pen.LineTo(20, 5);  // 20 of the first 24-unit dash used
  ASSERT_EQ(f.pen.DashUsed, 21);
  f.pen.SetStyle(lsDot);  // entries 4, 4
  f.pen.LineTo(60, 5);
  for (int x = 0; x < 20; ++x) EXPECT_TRUE(IsInk(f.image, x, 5, kWhitePixel)) << x;
  // the first dot entry is finished at 20: a 4-unit gap, then dots
  EXPECT_EQ(RowText(f.image, 5, 20, 31), "....####....");
}

}  // namespace
