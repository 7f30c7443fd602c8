#include "platform/gdi/canvas.h"
#include "platform/gdi/window_surface.h"

#include "platform/gdi/pixel_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace jv;

namespace {

using ::PrintTo;  // rows print as their name

constexpr QRgb kWhite = 0xFFFFFFFF;

TEST(CanvasLines, ThinLineLeavesOutItsLastPixel) {
  QImage image = MakeCanvasImage(20, 3, kWhite);
  Canvas c(&image);
  c.MoveTo(2, 1);
  c.LineTo(12, 1);
  EXPECT_EQ(RowText(image, 1, 0, 13), "..##########..");
  EXPECT_EQ(c.PenPos(), QPoint(12, 1));
  // a polyline touches its shared vertex once
  c.LineTo(12, 2);
  EXPECT_EQ(RowText(image, 1, 12, 12), "#");
}

// The end left out is the end point whatever the direction (a raster
// library that sorts the ends first would leave out the start instead).
TEST(CanvasLines, ReversedLineLeavesOutItsEndPoint) {
  QImage image = MakeCanvasImage(20, 8, kWhite);
  Canvas c(&image);
  c.MoveTo(12, 1);
  c.LineTo(2, 1);
  EXPECT_EQ(RowText(image, 1, 0, 13), "...##########.");
  c.MoveTo(5, 7);
  c.LineTo(5, 2);
  EXPECT_FALSE(IsInk(image, 5, 2, kWhite));
  EXPECT_TRUE(IsInk(image, 5, 7, kWhite));
}

// A far end point (a clamped screen coordinate) costs no more than the
// pixels inside the image.
TEST(CanvasLines, FarEndPointDrawsTheVisiblePart) {
  QImage image = MakeCanvasImage(20, 3, kWhite);
  Canvas c(&image);
  c.MoveTo(5, 1);
  c.LineTo(1000000000, 1);
  EXPECT_EQ(RowText(image, 1, 0, 19), ".....###############");
  c.MoveTo(-1000000000, -1000000000);
  c.LineTo(1000000000, 1000000000);
  EXPECT_TRUE(IsInk(image, 0, 0, kWhite));
  EXPECT_TRUE(IsInk(image, 2, 2, kWhite));
}

TEST(CanvasLines, InclusiveLineCoversBothEnds) {
  QImage image = MakeCanvasImage(20, 3, kWhite);
  Canvas c(&image);
  c.MoveTo(2, 1);
  c.LineToInclusive(13, 1);
  EXPECT_EQ(RowText(image, 1, 0, 15), "..############..");
}

TEST(CanvasLines, WideLineCoversBothEndsAcrossItsWidth) {
  QImage image = MakeCanvasImage(20, 8, kWhite);
  Canvas c(&image);
  c.Pen.Width = 3;
  c.MoveTo(2, 4);
  c.LineTo(13, 4);
  const InkBox b = InkBounds(image);
  EXPECT_EQ(b.left, 2);
  EXPECT_EQ(b.right, 13);
  EXPECT_EQ(b.bottom - b.top + 1, 3);
}

// The canvas's own dash style of thin pens: 18 on, 6 off.
TEST(CanvasLines, ThinDashStyle) {
  QImage image = MakeCanvasImage(60, 3, kWhite);
  Canvas c(&image);
  c.Pen.Style = CanvasPenStyle::Dash;
  c.MoveTo(0, 1);
  c.LineTo(60, 1);
  const std::vector<int> runs = Runs(RowText(image, 1, 0, 47));
  EXPECT_EQ(runs, (std::vector<int>{18, 6, 18, 6}));
}

// Thin lines of every kind of slope, and lines that start far outside the
// image, set the pixel of each step along the longer axis whose other
// coordinate is its exact position rounded half up: step i of a run over
// major and rise over minor lies (2 i minor + major) / (2 major) pixels
// aside.
struct ThinLineCase {
  const char* name;
  QPoint from, to;
  bool inclusive;
  CanvasPenStyle style;
};
void PrintTo(const ThinLineCase& c, std::ostream* os) { *os << c.name; }

const ThinLineCase kThinLineCases[] = {
    {"shallow_down_right", {2, 3}, {37, 11}, false, CanvasPenStyle::Solid},
    {"shallow_up_left", {37, 11}, {2, 3}, false, CanvasPenStyle::Solid},
    {"steep_up", {30, 28}, {25, 1}, false, CanvasPenStyle::Solid},
    {"diagonal", {3, 3}, {27, 27}, true, CanvasPenStyle::Solid},
    {"rise_of_one_over_a_long_run", {0, 10}, {39, 11}, true, CanvasPenStyle::Solid},
    // the walk begins at the image's edge, thousands of steps in
    {"from_far_left", {-1000, -300}, {35, 15}, false, CanvasPenStyle::Solid},
    {"from_far_above_steep", {10, -100000}, {20, 25}, true, CanvasPenStyle::Solid},
    {"to_far_right_below", {5, 2}, {1000000000, 400000000}, false, CanvasPenStyle::Solid},
    {"dash_dot_from_far_left", {-997, 200}, {39, 7}, false, CanvasPenStyle::DashDot},
    {"dots_steep", {4, 0}, {11, 29}, true, CanvasPenStyle::Dot},
};

class ThinLinePixels : public testing::TestWithParam<ThinLineCase> {};

TEST_P(ThinLinePixels, AreTheRoundedStepsAlongTheLongerAxis) {
  const ThinLineCase& c = GetParam();
  QImage image = MakeCanvasImage(40, 30, kWhite);
  Canvas canvas(&image);
  canvas.Pen.Style = c.style;
  canvas.MoveTo(c.from.x(), c.from.y());
  if (c.inclusive)
    canvas.LineToInclusive(c.to.x(), c.to.y());
  else
    canvas.LineTo(c.to.x(), c.to.y());

  // inclusive lines are solid whatever the pen's style
  const std::vector<std::int64_t> dashes = c.inclusive ? std::vector<std::int64_t>{}
                                           : c.style == CanvasPenStyle::DashDot ? std::vector<std::int64_t>{9, 6, 3, 6}
                                           : c.style == CanvasPenStyle::Dot     ? std::vector<std::int64_t>{3, 3}
                                                                                : std::vector<std::int64_t>{};
  std::int64_t period = 0;
  for (const std::int64_t d : dashes) period += d;
  auto on = [&](std::int64_t i) {
    if (period == 0) return true;
    std::int64_t pos = i % period;
    for (std::size_t k = 0; k < dashes.size(); ++k) {
      if (pos < dashes[k]) return k % 2 == 0;
      pos -= dashes[k];
    }
    return true;
  };
  const std::int64_t dx = std::int64_t(c.to.x()) - c.from.x(), dy = std::int64_t(c.to.y()) - c.from.y();
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t major = alongX ? std::llabs(dx) : std::llabs(dy);
  const std::int64_t minor = alongX ? std::llabs(dy) : std::llabs(dx);
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  QImage expected = MakeCanvasImage(40, 30, kWhite);
  int drawn = 0;
  const std::int64_t steps = c.inclusive ? major + 1 : major;
  for (std::int64_t i = 0; i < steps; ++i) {
    const std::int64_t aside = (2 * i * minor + major) / (2 * major);
    const std::int64_t x = c.from.x() + sx * (alongX ? i : aside);
    const std::int64_t y = c.from.y() + sy * (alongX ? aside : i);
    if (x < 0 || x >= 40 || y < 0 || y >= 30 || !on(i)) continue;
    expected.setPixel(int(x), int(y), canvas.Pen.Color);
    ++drawn;
  }
  ASSERT_GT(drawn, 3);
  for (int y = 0; y < 30; ++y) EXPECT_EQ(RowText(image, y, 0, 39), RowText(expected, y, 0, 39)) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(CanvasLines, ThinLinePixels, testing::ValuesIn(kThinLineCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A run of points handed over at once draws what a LineTo to each draws,
// whatever the pen: the shared end points, the dashes restarting at each
// chord, the not-XOR pen, wide pens.
struct PolylinePen {
  const char* name;
  CanvasPen pen;
};
void PrintTo(const PolylinePen& c, std::ostream* os) { *os << c.name; }

const PolylinePen kPolylinePens[] = {
    {"thin_solid", {0xFF000000, CanvasPenStyle::Solid, 1, CanvasPenMode::Copy}},
    {"thin_dashed", {0xFF000000, CanvasPenStyle::DashDotDot, 1, CanvasPenMode::Copy}},
    {"not_xor", {0xFFE0C010, CanvasPenStyle::Solid, 1, CanvasPenMode::NotXor}},
    {"wide", {0xFF000000, CanvasPenStyle::Solid, 3, CanvasPenMode::Copy}},
};

class PolylineToPen : public testing::TestWithParam<PolylinePen> {};

TEST_P(PolylineToPen, DrawsWhatLineToEachPointDraws) {
  // a closed run through the image, with a repeated point and two far ones
  const QPoint points[] = {{30, 5}, {33, 9}, {33, 9}, {20, 28}, {-500, 14}, {2, 2}, {39, 0}, {5, 1000}, {10, 5}};
  QImage once = MakeCanvasImage(40, 30, kWhite);
  Canvas a(&once);
  a.Pen = GetParam().pen;
  a.MoveTo(10, 5);
  a.PolylineTo(points);
  QImage each = MakeCanvasImage(40, 30, kWhite);
  Canvas b(&each);
  b.Pen = GetParam().pen;
  b.MoveTo(10, 5);
  for (const QPoint p : points) b.LineTo(p.x(), p.y());
  EXPECT_GT(InkCount(once), 40);
  EXPECT_TRUE(SameBits(once, each));
  EXPECT_EQ(a.PenPos(), QPoint(10, 5));
}

INSTANTIATE_TEST_SUITE_P(CanvasLines, PolylineToPen, testing::ValuesIn(kPolylinePens),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CanvasShapes, RectangleCoversLeftToRightMinusOne) {
  QImage image = MakeCanvasImage(8, 8, kWhite);
  Canvas c(&image);
  c.Brush.Color = 0xFFFF0000;
  c.Rectangle(2, 2, 5, 5);
  EXPECT_EQ(RowText(image, 2, 0, 6), "..###..");
  EXPECT_EQ(RowText(image, 3, 0, 6), "..###..");
  EXPECT_EQ(RowText(image, 4, 0, 6), "..###..");
  EXPECT_EQ(RowText(image, 5, 0, 6), ".......");
  EXPECT_EQ(image.pixel(3, 3), 0xFFFF0000u);  // filled with the brush
  EXPECT_EQ(image.pixel(2, 2), 0xFF000000u);  // outlined with the pen
}

// Drawing any figure twice with the not-XOR pen restores the image bit for
// bit: temporary figures are removed that way.
struct XorCase {
  const char* name;
  std::function<void(Canvas&)> draw;
};

const XorCase kXorFigures[] = {
    {"thin_line", [](Canvas& c) { c.MoveTo(3, 5); c.LineTo(70, 41); }},
    {"dashed_polyline", [](Canvas& c) { c.Pen.Style = CanvasPenStyle::DashDot; c.MoveTo(3, 5); c.LineTo(70, 41); c.LineTo(10, 45); }},
    {"wide_line", [](Canvas& c) { c.Pen.Width = 3; c.MoveTo(3, 5); c.LineTo(70, 41); c.LineTo(70, 5); }},
    {"inclusive_dash", [](Canvas& c) { c.MoveTo(3, 5); c.LineToInclusive(60, 20); }},
    {"rectangle", [](Canvas& c) { c.Rectangle(10, 10, 40, 30); }},
    {"ellipse", [](Canvas& c) { c.Ellipse(10, 10, 60, 40); }},
    {"arc", [](Canvas& c) { c.Arc(10, 10, 60, 40, 60, 25, 10, 30); }},
    {"polygon", [](Canvas& c) { const QPoint p[] = {{5, 5}, {70, 20}, {20, 45}}; c.Polygon(p); }},
    {"text", [](Canvas& c) { c.Font.Height = 14; c.TextOut(5, 30, "Jorvak"); }},
};

class XorTest : public testing::TestWithParam<XorCase> {};

TEST_P(XorTest, DrawnTwiceLeavesImageUnchanged) {
  EnsureGuiApp();
  QImage image = MakeCanvasImage(80, 50, 0xFF2040A0);
  Canvas c(&image);
  c.Pen.Color = 0xFFE0C010;
  c.Brush.Color = 0xFF30A050;
  c.Font.Color = 0xFFE0C010;
  c.Brush.Clear = false;
  // some earlier picture under the figure
  c.MoveTo(0, 25);
  c.LineTo(80, 25);
  const QImage before = image.copy();
  c.Pen.Mode = CanvasPenMode::NotXor;
  GetParam().draw(c);
  EXPECT_FALSE(SameBits(image, before)) << "the figure must show";
  c.Pen = CanvasPen{0xFFE0C010, CanvasPenStyle::Solid, 1, CanvasPenMode::NotXor};
  GetParam().draw(c);
  EXPECT_TRUE(SameBits(image, before));
}

INSTANTIATE_TEST_SUITE_P(Figures, XorTest, testing::ValuesIn(kXorFigures),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace


namespace {

TEST(WindowSurface, BackBitmapShowsWhenCopied) {
  WindowSurface s;
  s.Resize(30, 20, 0xFFFFFFFF);
  EXPECT_EQ(s.Window.size(), QSize(30, 20));
  s.BackCanvas.MoveTo(0, 5);
  s.BackCanvas.LineTo(30, 5);
  EXPECT_EQ(InkCount(s.Window), 0);
  s.CopyBackToWindow();
  EXPECT_EQ(InkCount(s.Window), 30);
  // drawing on after the copy does not reach the window
  s.BackCanvas.MoveTo(0, 9);
  s.BackCanvas.LineTo(30, 9);
  EXPECT_EQ(InkCount(s.Window), 30);
  // a resize gives blank images the canvases still draw on
  s.Resize(40, 10, 0xFFFFFFFF);
  s.WindowCanvas.MoveTo(0, 1);
  s.WindowCanvas.LineTo(40, 1);
  EXPECT_EQ(InkCount(s.Window), 40);
}

// A window-sized surface: its images lie in large-block memory, the copy
// goes into the window's own pixels, and a picture taken of the window
// before keeps what it showed.
TEST(WindowSurface, AWindowSizedSurfaceCopiesIntoItsOwnPixels) {
  WindowSurface s;
  s.Resize(1000, 800, 0xFFFFFFFF);
  const uchar* pixels = s.Window.constBits();
  s.BackCanvas.MoveTo(0, 5);
  s.BackCanvas.LineTo(1000, 5);
  s.CopyBackToWindow();
  EXPECT_EQ(s.Window.constBits(), pixels);
  EXPECT_EQ(InkCount(s.Window), 1000);
  const QImage picture = s.Window;
  s.BackCanvas.MoveTo(0, 9);
  s.BackCanvas.LineTo(1000, 9);
  s.CopyBackToWindow();
  EXPECT_EQ(InkCount(s.Window), 2000);
  EXPECT_EQ(InkCount(picture), 1000);
  s.Resize(1200, 900, 0xFFFFFFFF);
  EXPECT_EQ(InkCount(s.Window), 0);
  EXPECT_EQ(InkCount(picture), 1000);
}

}  // namespace

namespace {

// A text far longer than the image shows draws the same pixels there as
// on a much larger image, from wherever it starts and at any angle: only
// what lies beyond the image's farthest corner is left unshaped.
TEST(CanvasText, LongTextDrawsAllThatCanBeSeen) {
  EnsureGuiApp();
  std::string text;
  for (int i = 0; text.size() < 200000; ++i)
    text += "Jorvak \x83\x57\x83\x87\x83\x8B\x83\x94\x83\x41\x83\x4E " + std::to_string(i) + " ";
  const struct {
    const char* name;
    int x, y, escapement;
  } cases[] = {
      {"inside, level", 5, 30, 0},
      {"from far left", -3000, 40, 0},
      {"rising", 10, 90, 300},
      {"upside down from the right", 300, 20, 1800},
      {"from below", 60, 5000, 900},
  };
  const auto draw = [&](QImage& image, int x, int y, int escapement) {
    Canvas canvas(&image);
    canvas.Font.Height = 14;
    canvas.Font.Escapement = escapement;
    // The background box of a turned text is rasterised from its far end
    // too, which moves its edge pixels; level texts show it.
    canvas.Brush.Clear = escapement != 0;
    canvas.Brush.Color = 0xFFE0E0FF;
    canvas.TextOut(x, y, text);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = MakeCanvasImage(200, 100, kWhite);
    draw(image, c.x, c.y, c.escapement);
    QImage large = MakeCanvasImage(4000, 4000, kWhite);
    draw(large, c.x, c.y, c.escapement);
    EXPECT_TRUE(SameBits(image, large.copy(0, 0, 200, 100)));
    EXPECT_FALSE(SameBits(image, MakeCanvasImage(200, 100, kWhite))) << "the text must show";
  }
}

}  // namespace
