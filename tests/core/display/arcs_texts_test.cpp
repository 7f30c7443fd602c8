#include "draw_fixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

using namespace jv;

namespace {

using Arcs = DrawFixture;
using Texts = DrawFixture;

constexpr double kTurn = 2 * std::numbers::pi;

TEST_F(Arcs, RadiusZeroDrawsNothing) {
  EXPECT_FALSE(dc.DrawCircle(0, 0, 0));
  EXPECT_EQ(InkCount(image), 0);
}

// 0.2 mm at scale 1 is 0.71 pixel: a single pixel at the centre.
TEST_F(Arcs, TinyCircleIsOnePixel) {
  EXPECT_TRUE(dc.DrawCircle(0, 0, 0.2));
  EXPECT_EQ(InkCount(image), 1);
  EXPECT_TRUE(IsInk(image, 100, 60, kScreen));
}

// 10 mm is 35.7 pixels: the canvas branch. A 4 degree sweep there is drawn
// as its chord, never as the whole circle the canvas arc could make of it.
TEST_F(Arcs, SmallSweepInCanvasBranchIsItsChord) {
  EXPECT_TRUE(dc.DrawArc(0, 0, 10, 1.0, 1.0 + 4 * std::numbers::pi / 180));
  const int ink = InkCount(image);
  EXPECT_GE(ink, 1);
  EXPECT_LE(ink, 3);  // the chord is 2.5 pixels long
}

TEST_F(Arcs, CircleOfTenMillimetres) {
  EXPECT_TRUE(dc.DrawCircle(0, 0, 10));
  const InkBox b = InkBounds(image);
  // 35.7 pixels round the centre pixel (100, 60): the canvas box is cut to
  // (64, 24)-(135, 95) and, as every canvas box, covers up to right - 1
  EXPECT_EQ(b.left, 64);
  EXPECT_EQ(b.right, 134);
  EXPECT_EQ(b.top, 24);
  EXPECT_EQ(b.bottom, 94);
  EXPECT_FALSE(IsInk(image, 100, 60, kScreen));
}

TEST_F(Arcs, WideCircleIsAPolyline) {
  dc.SelectPen(0, 0, 2);
  EXPECT_TRUE(dc.DrawCircle(0, 0, 10));
  const InkBox b = InkBounds(image);
  EXPECT_NEAR(b.right - b.left, 72, 2);
  EXPECT_NEAR(b.bottom - b.top, 72, 2);
}

// Both ends lie below the window; only the top of the sweep shows. The axis
// extremes the sweep passes keep it from being dropped.
TEST_F(Arcs, TopOfSweepKeepsArcVisible) {
  // centre 190 pixels below the window centre, radius 180 pixels, 30-150 degrees
  EXPECT_TRUE(dc.DrawArc(0, Mm(-190), Mm(180), std::numbers::pi / 6, 5 * std::numbers::pi / 6));
  EXPECT_TRUE(IsInk(image, 100, 70, kScreen));
}

TEST_F(Arcs, ArcBesideTheWindowIsNotDrawn) {
  EXPECT_FALSE(dc.DrawArc(Mm(400), 0, 5, 0, kTurn));
  EXPECT_EQ(InkCount(image), 0);
}

// Text smaller than 4 pixels shows as its outline box: 1 mm at scale 0.5 is
// 1.8 pixels high and 0.9 pixel per byte wide.
TEST_F(Texts, TinyTextIsItsBox) {
  view.ViewScale = 0.5;
  EXPECT_TRUE(dc.DrawPrimitiveText(0, 0, 0, 1, "ABCDEFGHIJKLMNOPQRST", false));
  const InkBox b = InkBounds(image);
  EXPECT_EQ(b.left, 100);
  EXPECT_NEAR(b.right, 117, 1);  // 20 bytes: 17.9 pixels
  EXPECT_NEAR(b.top, 58, 1);
  EXPECT_EQ(b.bottom, 60);
}

// During a rubber band every text is its box, so that it inverts exactly.
TEST_F(Texts, NotXorTextIsItsBox) {
  NotXor();
  // 5 mm: 17.9 pixels high, "Hello" 44.6 pixels wide
  EXPECT_TRUE(dc.DrawPrimitiveText(0, 0, 0, 5, "Hello", false));
  const InkBox b = InkBounds(image);
  EXPECT_EQ(b.left, 100);
  EXPECT_NEAR(b.right, 144, 1);
  EXPECT_NEAR(b.top, 42, 1);
  EXPECT_EQ(b.bottom, 60);
  EXPECT_FALSE(IsInk(image, 120, 50, kScreen));  // the inside stays empty
}

TEST_F(Texts, EmptyOrOutsideTextIsNotVisible) {
  EXPECT_FALSE(dc.DrawPrimitiveText(0, 0, 0, 5, "", false));
  EXPECT_FALSE(dc.DrawPrimitiveText(Mm(300), 0, 0, 5, "Hello", false));
  EXPECT_EQ(InkCount(image), 0);
}

// Up to six bytes go in one piece; a longer text is set character by
// character, 1.79 x (height in mm x scale) pixels per single-byte character.
TEST_F(Texts, LongTextIsSetCharacterByCharacter) {
  EXPECT_TRUE(dc.DrawPrimitiveText(Mm(-80), 0, 0, 5, "IIIIIII", false));
  // 5 mm: 18-pixel font; steps of 8.95 pixels from x = 20
  QImage expected = MakeCanvasImage(200, 120, kScreen);
  Canvas c(&expected);
  c.Font.Face = "IPAGothic";
  c.Font.Height = 18;
  c.Font.Color = dc.ColorTable[0];
  c.Brush.Clear = true;
  for (int x : {20, 29, 38, 47, 56, 65, 74}) c.TextOut(x, 60, "I");
  EXPECT_TRUE(SameBits(image, expected));
}

// A text of more characters than the canvas takes in one go shows from its
// first character to its last, each where the pitch puts it.
TEST_F(Texts, LongTextShowsEveryCharacter) {
  // 1.2 mm: a 4-pixel font, 2.148 pixels per character from x = 20
  std::string text(70, 'H');
  text += "\x83\x57";  // a last, two-byte character
  EXPECT_TRUE(dc.DrawPrimitiveText(Mm(-80), 0, 0, 1.2, text, false));
  QImage expected = MakeCanvasImage(200, 120, kScreen);
  Canvas c(&expected);
  c.Font.Face = "IPAGothic";
  c.Font.Height = 4;
  c.Font.Color = dc.ColorTable[0];
  c.Brush.Clear = true;
  for (int i = 0; i < 70; ++i) c.TextOut(int(std::round(20 + i * 2.148)), 60, "H");
  c.TextOut(int(std::round(20 + 70 * 2.148)), 60, "\x83\x57");
  EXPECT_TRUE(SameBits(image, expected));
  EXPECT_GE(InkBounds(image).right, 170) << "the last characters must show";
}

TEST_F(Texts, ShortTextIsOnePiece) {
  EXPECT_TRUE(dc.DrawPrimitiveText(Mm(-80), 0, 0, 5, "IIIIII", false));
  QImage expected = MakeCanvasImage(200, 120, kScreen);
  Canvas c(&expected);
  c.Font.Face = "IPAGothic";
  c.Font.Height = 18;
  c.Font.Color = dc.ColorTable[0];
  c.Brush.Clear = true;
  c.TextOut(20, 60, "IIIIII");
  EXPECT_TRUE(SameBits(image, expected));
}

// A text that names the Windows Gothic face is set in IPA Gothic.
TEST_F(Texts, NamedWindowsFaceUsesIpaGothic) {
  const char kMsGothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
  EXPECT_TRUE(dc.DrawText(0, 0, 0, 5, "\x93\xfa\x96\x7b", false, kMsGothic));
  EXPECT_EQ(canvas.ResolvedFontFamily().toStdString(), "IPAGothic");
  EXPECT_GT(InkCount(image), 20);
}

TEST_F(Texts, ErasingWipesTheBackground) {
  dc.SelectPen(kColorErase, 0, 1);
  EXPECT_TRUE(dc.DrawPrimitiveText(0, 0, 0, 5, "AB", false));
  EXPECT_FALSE(canvas.Brush.Clear);
  EXPECT_EQ(canvas.Brush.Color, kScreen);
  dc.SelectPen(1, 0, 1);
  EXPECT_TRUE(dc.DrawPrimitiveText(0, 0, 0, 5, "AB", false));
  EXPECT_TRUE(canvas.Brush.Clear);
}

TEST_F(Texts, LabelBesidePointOnlyInsideWindow) {
  dc.DrawLabel(Mm(300), 0, 12, 0, "P1");
  EXPECT_EQ(InkCount(image), 0);
  dc.DrawLabel(0, 0, 12, 0, "P1");
  const InkBox b = InkBounds(image);
  EXPECT_GE(b.left, 103);
  EXPECT_LE(b.bottom, 57);
}

}  // namespace

namespace {

// Damaged records (NaN or enormous values): each call says what it drew,
// and what it drew stays inside the canvas.
TEST_F(Arcs, DamagedValuesAreHarmless) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<bool()> draw;
    bool drawn;
    bool ink;
  };
  const Case cases[] = {
      {"arc with a NaN start angle", [&] { return dc.DrawArc(0, 0, 10, nan, 1); }, false, false},
      // a finite angle, however large, still names a point on the circle
      {"arc with an enormous end angle", [&] { return dc.DrawArc(0, 0, 10, 0, 1e300); }, true, true},
      {"arc with a NaN centre", [&] { return dc.DrawArc(nan, 0, 10, 0, 1); }, false, false},
      {"text at an enormous angle", [&] { return dc.DrawPrimitiveText(0, 0, 1e300, 5, "Hello", false); }, true,
       true},
      {"text at a NaN angle", [&] { return dc.DrawPrimitiveText(0, 0, nan, 5, "Hello", false); }, false, false},
      {"ellipse with a NaN rotation", [&] { return dc.DrawEllipse(0, 0, nan, 20, 10, 0, kTurn); }, false, false},
  };
  dc.SelectPen(0, 1, 2);
  for (const Case& c : cases) {
    image.fill(kScreen);
    EXPECT_EQ(c.draw(), c.drawn) << c.what;
    EXPECT_EQ(InkCount(image) > 0, c.ink) << c.what;
  }
}

}  // namespace
