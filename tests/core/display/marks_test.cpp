// Grid dots, point marks, small marks and origin arrows on the 200 x 120
// test window (centre (100, 60), scale 1: one pixel is 0.28 mm).
#include "core/display/marks.h"

#include "draw_fixture.h"

#include <cmath>
#include <optional>

namespace {

using Marks = DrawFixture;

// True when `v` lies within one pixel (0.28 mm) of a multiple of `pitch`:
// a dot is the pixel its grid point is cut to.
bool OnGridPixel(double v, double pitch) {
  return std::abs(v - std::round(v / pitch) * pitch) < 0.28 + 1e-9;
}

struct GridRow {
  const char* name;
  double pitch;
  int offsetX, offsetY;
  int dots;  // counted by hand over the clip rectangle (1..199 x 0..119)
};

class GridDotsTest : public DrawFixture, public testing::WithParamInterface<GridRow> {};

const GridRow kGrid[] = {
    // 0.5 mm is 1.79 pixels: too dense, nothing is drawn
    {"half_mm_draws_nothing", 0.5, 0, 0, 0},
    // 1 mm is 3.57 pixels: x multiples -27..27 and y -16..16
    {"one_mm", 1.0, 0, 0, 55 * 33},
    // panned by a fraction of the pitch (origin at pixel (99, 61)): x -27..28
    // (28 mm falls on the clip rectangle's right edge, 199), y -16..17
    {"panned_by_a_pixel", 1.0, -1, 1, 56 * 34},
    // 10 mm: x -20..20 step 10 and y -10..10
    {"ten_mm", 10.0, 0, 0, 5 * 3},
};

TEST_P(GridDotsTest, DotsLieOnWorldMultiplesOfThePitch) {
  const GridRow& row = GetParam();
  view.GridPitch = row.pitch;
  view.ViewOffset = {row.offsetX, row.offsetY};
  DrawGrid(dc);
  int dots = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (!IsInk(image, x, y, kScreen)) continue;
      ++dots;
      EXPECT_EQ(image.pixel(x, y), dc.ColorTable[kColorGrid]);
      const DPoint w = view.ScreenToWorld(x, y);
      EXPECT_TRUE(OnGridPixel(w.x, row.pitch)) << x << "," << y << " x " << w.x;
      EXPECT_TRUE(OnGridPixel(w.y, row.pitch)) << x << "," << y << " y " << w.y;
    }
  EXPECT_EQ(dots, row.dots);
}

INSTANTIATE_TEST_SUITE_P(GridDots, GridDotsTest, testing::ValuesIn(kGrid), [](const auto& i) { return std::string(i.param.name); });

struct PointMarkRow {
  const char* name;
  int pointSize;
  double x, y;
  bool drawn;
  int reach;  // the ink lies within this many pixels of the centre
};

class PointMarkTest : public DrawFixture, public testing::WithParamInterface<PointMarkRow> {};

const PointMarkRow kPointMarks[] = {
    {"small", 0, 0, 0, true, 2},
    {"medium", 1, 0, 0, true, 3},
    {"large", 2, 0, 0, true, 3},
    // only an edited ini file holds other sizes: no mark, not on screen
    {"size_3", 3, 0, 0, false, 0},
    {"size_minus_1", -1, 0, 0, false, 0},
    // screen x 0 lies left of the clip rectangle (it starts at 1)
    {"outside_the_clip_rectangle", 1, -28, 0, false, 0},
};

TEST_P(PointMarkTest, DrawsAroundThePointOrNothing) {
  const PointMarkRow& row = GetParam();
  dc.SelectPen(1, 0, 1);
  EXPECT_EQ(DrawPointMark(dc, row.x, row.y, row.pointSize), row.drawn);
  if (!row.drawn) {
    EXPECT_EQ(InkCount(image, kScreen), 0);
    return;
  }
  const InkBox b = InkBounds(image, kScreen);
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.left, 100 - row.reach);
  EXPECT_LE(b.right, 100 + row.reach);
  EXPECT_GE(b.top, 60 - row.reach);
  EXPECT_LE(b.bottom, 60 + row.reach);
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x)
      if (IsInk(image, x, y, kScreen)) EXPECT_EQ(image.pixel(x, y), dc.ColorTable[1]);
}

INSTANTIATE_TEST_SUITE_P(PointMarks, PointMarkTest, testing::ValuesIn(kPointMarks),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Marks, LargerPointSizesDrawWiderMarks) {
  int ink[3];
  for (int size = 0; size < 3; ++size) {
    image.fill(kScreen);
    DrawPointMark(dc, 0, 0, size);
    ink[size] = InkCount(image, kScreen);
  }
  EXPECT_LT(ink[0], ink[1]);
  EXPECT_LT(ink[1], ink[2]);
}

TEST_F(Marks, SnapMarkIsDrawnEvenOutsideTheClipRectangle) {
  DrawSnapMark(dc, -28, 0);  // screen (0, 60)
  int border = 0;
  for (int y = 50; y <= 70; ++y)
    for (int x = 0; x <= 7; ++x) border += image.pixel(x, y) == dc.ColorTable[kColorHighlight];
  EXPECT_GT(border, 0);
  const int ink = InkCount(image, kScreen);
  DrawBoxMark(dc, -28, 0);  // the box mark is clipped: nothing
  EXPECT_EQ(InkCount(image, kScreen), ink);
}

TEST_F(Marks, SnapMarkIsWhiteInside) {
  image.fill(0xFF000000);
  DrawSnapMark(dc, 0, 0);
  EXPECT_EQ(image.pixel(100, 60), 0xFFFFFFFF);
  EXPECT_EQ(image.pixel(95, 60), dc.ColorTable[kColorHighlight]);
}

TEST_F(Marks, SquareMarkIsRedAndHandsTheBrushBackToTheScreenColour) {
  canvas.Brush.Color = 0xFF123456;
  DrawSquareMark(dc, 0, 0);
  EXPECT_EQ(image.pixel(100, 60), 0xFFFF0000);
  EXPECT_EQ(canvas.Brush.Color, dc.ColorTable[kColorErase]);
}

TEST_F(Marks, BoxMarkIsAnOrangeOutline) {
  DrawBoxMark(dc, 0, 0);
  EXPECT_EQ(image.pixel(100, 60), kScreen);
  EXPECT_EQ(image.pixel(103, 60), 0xFFFFA500);
  EXPECT_EQ(image.pixel(100, 57), 0xFFFFA500);
}

TEST_F(Marks, DotMarkIsFilledInItsColour) {
  DrawDotMark(dc, 0, 0, 12);
  EXPECT_EQ(image.pixel(100, 60), dc.ColorTable[12]);
  EXPECT_EQ(image.pixel(98, 62), dc.ColorTable[12]);
  EXPECT_EQ(image.pixel(106, 60), kScreen);
}

struct OriginRow {
  const char* name;
  OriginMark kind;
  int yx, yy;  // a pixel of the Y arrow, relative to the origin's pixel
  int xx, xy;  // a pixel of the X arrow
  // The arrow tips lie 30 pixels out; both head lines end there and a thin
  // line leaves out its end pixel, so the ink reaches 29.
  int reachUp, reachRight;
};

class OriginTest : public DrawFixture, public testing::WithParamInterface<OriginRow> {};

const OriginRow kOrigins[] = {
    // shafts along the axes, heads 17..30 pixels out
    {"local", OriginMark::Local, 0, -10, 10, 0, 29, 29},
    // outlined shafts 8 wide: the Y arrow's right edge, the X arrow's lower edge
    {"machining", OriginMark::Machining, 4, -10, 10, 4, 29, 29},
};

TEST_P(OriginTest, ArrowsInGreenAndBlueAndErasedInTheScreenColour) {
  const OriginRow& row = GetParam();
  DrawOriginMark(dc, row.kind, 0, 0, true);
  EXPECT_EQ(image.pixel(100 + row.yx, 60 + row.yy), dc.ColorTable[kColorYArrow]);
  EXPECT_EQ(image.pixel(100 + row.xx, 60 + row.xy), dc.ColorTable[kColorXArrow]);
  const InkBox b = InkBounds(image, kScreen);
  EXPECT_EQ(60 - b.top, row.reachUp);
  EXPECT_EQ(b.right - 100, row.reachRight);

  DrawOriginMark(dc, row.kind, 0, 0, false);
  EXPECT_EQ(InkCount(image, kScreen), 0);
}

INSTANTIATE_TEST_SUITE_P(Origins, OriginTest, testing::ValuesIn(kOrigins),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
