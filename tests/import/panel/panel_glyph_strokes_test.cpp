// TrueType characters as strokes, with Liberation Sans (the face that stands
// in for Arial).
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "import/panel/cad_panel.h"
#include "qt_test_application.h"

namespace {

struct Line {
  double x1, y1, x2, y2;
};

std::vector<Line> Lines(const TCADPanel& panel) {
  std::vector<Line> out;
  for (int i = 0; i < panel.RecordLength(); ++i) {
    int kind, style, width, color;
    std::string layer;
    EXPECT_TRUE(panel.ReadHeader(i, kind, style, width, color, layer));
    EXPECT_EQ(kind, static_cast<int>(TEntitie::etLine));
    EXPECT_EQ(layer, "0");
    EXPECT_EQ(color, 0);
    EXPECT_EQ(style, 0);
    Line l;
    panel.ReadLine(i, l.x1, l.y1, l.x2, l.y2);
    out.push_back(l);
  }
  return out;
}

class GlyphStrokes : public testing::Test {
 protected:
  bool app_ = (TestApplication(), true);  // before the panel
  TCADPanel panel;
};

TEST_F(GlyphStrokes, AnOHasTwoContoursWhoseStrokesAddUp) {
  const auto o = panel.GetCharacterGlyphs(u'O');
  ASSERT_TRUE(o);
  EXPECT_EQ(o->GetNumGlyphs(), 2);
  EXPECT_EQ(o->GlyphNumStrokes(0) + o->GlyphNumStrokes(1), o->Count());
  EXPECT_EQ(o->StartOfGlyph(0), 0);
  EXPECT_EQ(o->StartOfGlyph(2), -1);
  EXPECT_EQ(o->GlyphNumStrokes(-1), -1);
  // Each contour is closed: its last stroke ends where its first began.
  for (int g = 0; g < 2; ++g) {
    const TFontStroke first = o->GetFontStroke(o->StartOfGlyph(g));
    const TFontStroke last = o->GetFontStroke(o->StartOfGlyph(g) + o->GlyphNumStrokes(g) - 1);
    EXPECT_EQ(last.X2, first.X1);
    EXPECT_EQ(last.Y2, first.Y1);
  }
  // 1024 units per em: an O about 750 units high.
  const TStrokeBounds b = o->GetBounds();
  EXPECT_GT(b.Bottom - b.Top, 700);
  EXPECT_LT(b.Bottom - b.Top, 800);
  EXPECT_EQ(panel.TTFont.pointSize(), 1024);
  int seen = 0;
  EXPECT_FALSE(o->EnumStrokes([&](int32_t, const TFontStroke&) { return ++seen < 3; }));
  EXPECT_EQ(seen, 3);
}

TEST_F(GlyphStrokes, PrecisionSetsThePiecesOfEachCurve) {
  panel.SetSplinePrecision(1);
  const auto coarse = panel.GetCharacterGlyphs(u'O');
  panel.SetSplinePrecision(10);
  const auto fine = panel.GetCharacterGlyphs(u'O');
  ASSERT_TRUE(coarse && fine);
  // An O is all curves: ten pieces each give nearly ten times the strokes.
  EXPECT_GT(fine->Count(), 8 * coarse->Count());
  EXPECT_LE(fine->Count(), 10 * coarse->Count());
  // One piece per curve: the strokes join end to start.
  for (int i = 1; i < coarse->Count(); ++i) {
    const TFontStroke a = coarse->GetFontStroke(i - 1), b = coarse->GetFontStroke(i);
    if (a.Glyph == b.Glyph) EXPECT_TRUE(a.X2 == b.X1 && a.Y2 == b.Y1) << i;
  }
  // A straight letter has no curves: the precision changes nothing.
  panel.SetSplinePrecision(1);
  const int straight = panel.GetCharacterGlyphs(u'H')->Count();
  panel.SetSplinePrecision(10);
  EXPECT_EQ(panel.GetCharacterGlyphs(u'H')->Count(), straight);
}

TEST_F(GlyphStrokes, BlanksHaveNoOutline) { EXPECT_EQ(panel.GetCharacterGlyphs(u' '), nullptr); }

TEST_F(GlyphStrokes, TheSecondLetterIsShiftedByTheFirstLettersAdvance) {
  panel.SetInterval(150);
  panel.SetXFac(80);
  const auto first = panel.GetCharacterGlyphs(u'H');
  const TStrokeBounds b = first->GetBounds();
  panel.GetVectorFont(u"HH");
  const auto lines = Lines(panel);
  ASSERT_EQ(lines.size(), 2u * first->Count());
  const double shift = lines[first->Count()].x1 - lines[0].x1;
  EXPECT_NEAR(shift, 1.5 * 0.8 * (b.Right - b.Left) / 10, 1e-9);
  EXPECT_NEAR(lines[0].x1, first->GetFontStroke(0).X1 / 10.0 * 0.8, 1e-9);
}

TEST_F(GlyphStrokes, ABlankMovesOnByItsAdvanceAndTheTextGoesOn) {
  int strokes = 0;
  for (char16_t c : u"ABCD") strokes += c ? panel.GetCharacterGlyphs(c)->Count() : 0;
  panel.GetVectorFont(u"AB CD");
  const auto lines = Lines(panel);
  ASSERT_EQ(static_cast<int>(lines.size()), strokes);
  // C begins at least one blank's advance right of B's strokes.
  const int ofAB = panel.GetCharacterGlyphs(u'A')->Count() + panel.GetCharacterGlyphs(u'B')->Count();
  double rightOfB = -1e9, leftOfC = 1e9;
  for (int i = panel.GetCharacterGlyphs(u'A')->Count(); i < ofAB; ++i)
    rightOfB = std::max({rightOfB, lines[i].x1, lines[i].x2});
  for (int i = ofAB; i < ofAB + panel.GetCharacterGlyphs(u'C')->Count(); ++i)
    leftOfC = std::min({leftOfC, lines[i].x1, lines[i].x2});
  const double blank = CharacterAdvance({"Liberation Sans", false, false, 1024}, u' ') / 10 * 1.2;
  EXPECT_GT(blank, 20);
  EXPECT_GE(leftOfC - rightOfB, blank);
}

}  // namespace
