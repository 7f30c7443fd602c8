// Text in the stroke font laid out along a line and around an arc.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/text/fixture_stroke_font.h"
#include "app/text/vector_font_layout.h"
#include "import/panel/panel_lines.h"
#include "import/panel/panel_store.h"

namespace {

using Line = PanelLine;

// The lines, each checked to be a line on "Layer0".
std::vector<Line> Lines(const TPanelStore& panel) {
  // PanelLines returns only coordinates, so kind and layer are checked here, on every record,
  // before the conversion.
  for (int i = 0; i < panel.RecordLength(); ++i) {
    int kind, style, width, color;
    std::string layer;
    panel.ReadHeader(i, kind, style, width, color, layer);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(layer, "Layer0");
  }
  return PanelLines(panel);
}

void ExpectLine(const Line& l, double x1, double y1, double x2, double y2) {
  EXPECT_NEAR(l.x1, x1, 1e-9);
  EXPECT_NEAR(l.y1, y1, 1e-9);
  EXPECT_NEAR(l.x2, x2, 1e-9);
  EXPECT_NEAR(l.y2, y2, 1e-9);
}

class VectorFontLayout : public testing::Test {
 protected:
  std::vector<Line> OnLine(const std::string& text, double slant = 0, double angle = 0, double pitch = 3.2) {
    // Laying out adds to the panel and does not empty it, whereas missing_ is replaced by each
    // call. A test that lays out more than once has to clear the panel in between.
    missing_ = jv::LayOutOnLine(panel_, font_, text, {3.2, 3.2, slant}, angle, pitch);
    return Lines(panel_);
  }
  std::vector<Line> OnArc(const std::string& text, bool inwards) {
    missing_ = jv::LayOutOnArc(panel_, font_, text, {3.2, 3.2, 0}, {32, 0, 180, inwards});
    return Lines(panel_);
  }
  jv::StrokeFont font_ = FixtureStrokeFont();
  TPanelStore panel_;
  jv::MissingGlyphs missing_;
};

TEST_F(VectorFontLayout, HalfWidthADrawsTheGlyphOfFullWidthA) {
  const auto lines = OnLine("A");
  ASSERT_EQ(lines.size(), 3u);
  // Glyph units are hundredths of the character size: 5 * 3.2 / 100 = 0.16 and 17 * 3.2 / 100 =
  // 0.544. Five points, two of them pen-up moves, leave three lines.
  ExpectLine(lines[0], 0.16, 0.544, 1.376, 3.008);
  ExpectLine(lines[1], 1.376, 3.008, 2.592, 0.544);
  ExpectLine(lines[2], 0.576, 1.376, 2.176, 1.376);
  EXPECT_TRUE(missing_.empty());
}

TEST_F(VectorFontLayout, AtNinetyDegreesTheGlyphTurns) {
  const auto lines = OnLine("A", 0, 90);
  ASSERT_EQ(lines.size(), 3u);
  // A quarter turn takes (x, y) to (-y, x), so the start (0.16, 0.544) becomes (-0.544, 0.16).
  ExpectLine(lines[0], -0.544, 0.16, -3.008, 1.376);
}

TEST_F(VectorFontLayout, TheNextCharacterStandsOnePitchFurther) {
  const auto lines = OnLine("AA");
  ASSERT_EQ(lines.size(), 6u);
  for (int i = 0; i < 3; ++i)
    ExpectLine(lines[3 + i], lines[i].x1 + 3.2, lines[i].y1, lines[i].x2 + 3.2, lines[i].y2);
}

TEST_F(VectorFontLayout, TheSlantCountsBySizeUpToTenDegrees) {
  for (double slant : {-15.0, 10.0, 45.0}) {
    // Without this the second round would find six lines and stop at the size check.
    panel_.Clear();
    const auto lines = OnLine("A", slant);
    ASSERT_EQ(lines.size(), 3u);
    // The sign is dropped and the size capped, so -15 and 45 both act as 10. The shift grows with
    // height, tan(10°) * 0.544 = 0.0959, and y stays as it was.
    EXPECT_NEAR(lines[0].x1, 0.16 + std::tan(10 * M_PI / 180) * 0.544, 1e-9) << slant;
    EXPECT_NEAR(lines[0].x1, 0.25592, 1e-5) << slant;
    EXPECT_NEAR(lines[0].y1, 0.544, 1e-9) << slant;
  }
}

TEST_F(VectorFontLayout, AControlCharacterLeavesAGapOfOnePitch) {
  const auto lines = OnLine("\tA");
  ASSERT_EQ(lines.size(), 3u);
  // The tab draws nothing but still uses its pitch: 0.16 + 3.2 = 3.36.
  ExpectLine(lines[0], 3.36, 0.544, 4.576, 3.008);
}

TEST_F(VectorFontLayout, OnAnArcInwardsTheCharactersStandAtZeroNinetyAndOneEighty) {
  const auto lines = OnArc("\x82\x60\x82\x60\x82\x60", true);  // ＡＡＡ
  ASSERT_EQ(lines.size(), 9u);
  // Three characters over 180 degrees stand 90 apart, with three lines each, hence the indexes 0,
  // 3 and 6. Inwards, the glyph's height points to the centre, so its start lies at radius 32 -
  // 0.544 = 31.456.
  EXPECT_NEAR(lines[0].x1, 31.456, 1e-9);
  EXPECT_NEAR(lines[0].y1, 0.16, 1e-9);
  EXPECT_NEAR(lines[3].x1, -0.16, 1e-9);
  EXPECT_NEAR(lines[3].y1, 31.456, 1e-9);
  EXPECT_NEAR(lines[6].x1, -31.456, 1e-9);
  EXPECT_NEAR(lines[6].y1, -0.16, 1e-9);
}

TEST_F(VectorFontLayout, OnAnArcOutwardsTheyStandAtOneEightyNinetyAndZero) {
  const auto lines = OnArc("\x82\x60\x82\x60\x82\x60", false);
  ASSERT_EQ(lines.size(), 9u);
  // Outwards, the height adds to the radius, 32 + 0.544 = 32.544, and the order runs from 180
  // degrees down to 0 so that the text still reads from left to right.
  EXPECT_NEAR(lines[0].x1, -32.544, 1e-9);
  EXPECT_NEAR(lines[0].y1, 0.16, 1e-9);
  EXPECT_NEAR(lines[3].x1, 0.16, 1e-9);
  EXPECT_NEAR(lines[3].y1, 32.544, 1e-9);
  EXPECT_NEAR(lines[6].x1, 32.544, 1e-9);
  EXPECT_NEAR(lines[6].y1, -0.16, 1e-9);
}

TEST_F(VectorFontLayout, ACharacterWithoutGlyphIsNamedOnceAndKeepsItsPlace) {
  // あＡあ and the full-width blank, which is no missing glyph.
  const auto lines = OnLine("\x82\xA0\x82\x60\x82\xA0\x81\x40");
  ASSERT_EQ(lines.size(), 3u);
  // The Ａ comes second, after a character that drew nothing, so it starts at 0.16 + 3.2.
  EXPECT_NEAR(lines[0].x1, 3.36, 1e-9);
  EXPECT_EQ(missing_, jv::MissingGlyphs{0x82A0});
}

}  // namespace
