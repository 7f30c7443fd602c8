// Faces that stand in for the Windows "Symbol" face, and faces without the
// character their size is taken from. A stand-in of no Latin letters once
// made each of its texts billions of units high (and a picture of them
// drew nothing else), and read the diameter sign's byte as a katakana.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "import/dwg/fonts/font_streams.h"
#include "import/dwg/fonts/symbol_encoding.h"
#include "import/dwg/fonts/truetype_fonts.h"
#include "import/dwg/fonts/truetype_glyphs.h"
#include "tests/import/dwg/fonts/truetype_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

// Font units to the engine's glyph units: the cell is set to kGlyphHeight.
constexpr double kScale = double(kGlyphHeight) / (kTestWinAscent + kTestWinDescent);

struct StandInCase {
  const char* name;
  TestFace face;
  int16_t referenceHeight;  // of the glyph the size is taken from
};
void PrintTo(const StandInCase& c, std::ostream* os) { *os << c.name; }

// Loads the text in the face asked for by name; a face of the test's own
// must serve it.
testing::AssertionResult LoadInTestFace(TcdTextGlyph& set, const std::string& name, const std::string& text) {
  TmvExtFont font;
  font.SetName(name);
  set.Loaded(text, font);
  if (!set.Face()) return testing::AssertionFailure() << "no face for " << name;
  if (set.Face()->FileName().find("jorvak-fonts-") == std::string::npos)
    return testing::AssertionFailure() << name << " is served by " << set.Face()->FileName();
  return testing::AssertionSuccess();
}

class SymbolStandInTest : public testing::TestWithParam<StandInCase> {};

TEST_P(SymbolStandInTest, DiameterSignAndSizeComeFromTheFacesOwnGlyphs) {
  const StandInCase& c = GetParam();
  PrivateFontConfig fonts({c.face}, StandInRule("Symbol", c.face.family));
  ASSERT_TRUE(fonts.ok());
  TcdTextGlyph set;
  ASSERT_TRUE(LoadInTestFace(set, "Symbol", "\xC6"));  // the empty set the diameter sign is drawn with
  EXPECT_NEAR(set.Koef, kGlyphHeight / (c.referenceHeight * kScale), 1e-3);
  const TcdGlyph* sign = set.GetGlyph(0xC6);
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->Contours.size(), 1u);
  EXPECT_NEAR(sign->Box.Top, 700 * kScale, 1);
  EXPECT_EQ(sign->Box.Right, std::lround(kTestAdvance * kScale));

  // A wide text's codes up to 255 are the same bytes of the encoding.
  TcdTextGlyph wide;
  TmvExtFont font;
  font.SetName("Symbol");
  wide.LoadedW("", u"\u00C6", font);
  ASSERT_NE(wide.GetGlyph(0xC6), nullptr);
  EXPECT_NEAR(wide.GetGlyph(0xC6)->Box.Top, 700 * kScale, 1);
}

const StandInCase kStandIns[] = {
    // the office suite's symbol font: a Unicode cmap, symbol class, no "h":
    // "h" is eta in the Symbol encoding
    {"unicode_symbols_without_latin", UnicodeSymbolFace(), 500},
    // a symbol-encoded cmap (3,0) as the Windows face has: bytes are found
    // at 0xF000 + byte before the byte itself
    {"symbol_cmap",
     {"Jorvak Test Symbol Cmap", 0, {5, 5, 1, 2, 1, 7, 6, 2, 5, 7},
      {{0xF068, 500}, {0xF0C6, 700}, {0x68, 450}, {0xC6, 300}}},
     500},
    // a Latin face as fontconfig's last resort: its reference "W" is capital
    // omega in the Symbol encoding, and it has no katakana either
    {"latin_text_face",
     {"Jorvak Test Sans", 1, {2, 11, 6, 3, 3, 8, 4, 2, 2, 4},
      {{'W', 650}, {'h', 450}, {0x03A9, 600}, {0x03B7, 500}, {0x2205, 700}}},
     600},
};
INSTANTIATE_TEST_SUITE_P(Faces, SymbolStandInTest, testing::ValuesIn(kStandIns),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SymbolStandIn, AFaceAskedByItsOwnNameReadsTheCodePage) {
  const TestFace face = kStandIns[2].face;
  PrivateFontConfig fonts({face}, "");
  ASSERT_TRUE(fonts.ok());
  TcdTextGlyph set;
  ASSERT_TRUE(LoadInTestFace(set, face.family, "Wh"));
  EXPECT_NEAR(set.GetGlyph('W')->Box.Top, 650 * kScale, 1);
  EXPECT_NEAR(set.GetGlyph('h')->Box.Top, 450 * kScale, 1);
  EXPECT_NEAR(set.Koef, kGlyphHeight / (650 * kScale), 1e-3);
}

TEST(SymbolEncoding, GreekLettersSignsAndGaps) {
  EXPECT_EQ(SymbolCodeToUnicode('a'), U'\u03B1');
  EXPECT_EQ(SymbolCodeToUnicode('W'), U'\u03A9');
  EXPECT_EQ(SymbolCodeToUnicode(0xC6), U'\u2205');
  EXPECT_EQ(SymbolCodeToUnicode(0xB1), U'\u00B1');
  EXPECT_EQ(SymbolCodeToUnicode('0'), U'0');
  EXPECT_EQ(SymbolCodeToUnicode(0x7E), U'\u223C');  // the last of each half
  EXPECT_EQ(SymbolCodeToUnicode(0xFE), U'\uF8FE');
  for (int gap : {0x00, 0x1F, 0x7F, 0x80, 0x9F, 0xF0, 0xFF}) EXPECT_EQ(SymbolCodeToUnicode(uint8_t(gap)), 0u) << gap;
}

// Faces without the character their size is taken from, or with a blank
// one, are measured by their ascent as the symbol faces of that class are.
struct NoReferenceCase {
  const char* name;
  std::array<uint8_t, 10> panose;
  std::vector<TestGlyph> glyphs;
};
void PrintTo(const NoReferenceCase& c, std::ostream* os) { *os << c.name; }

class NoReferenceTest : public testing::TestWithParam<NoReferenceCase> {};

TEST_P(NoReferenceTest, MeasuredByTheAscent) {
  const NoReferenceCase& c = GetParam();
  const TestFace face{"Jorvak Test Marks", 1, c.panose, c.glyphs};
  PrivateFontConfig fonts({face}, "");
  ASSERT_TRUE(fonts.ok());
  TcdTextGlyph set;
  ASSERT_TRUE(LoadInTestFace(set, face.family, "A"));
  ASSERT_GT(set.Face()->Ascent(), 0);
  EXPECT_EQ(set.Face()->Ascent(), std::lround(kTestTypoAscender * kScale));
  EXPECT_DOUBLE_EQ(set.Koef, double(kGlyphHeight) / set.Face()->Ascent());
}

const NoReferenceCase kNoReference[] = {
    {"latin_text_without_W", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{'A', 600}}},
    {"latin_text_without_Q", {2, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {{'A', 600}, {'W', 650}}},
    {"decorative_without_h", {4, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{'A', 600}}},
    {"symbol_class_without_h", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{'A', 600}}},
    {"unknown_class_without_W", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{'A', 600}}},
    // present but of no height
    {"blank_W", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{'A', 600}, {'W', 0}}},
};
INSTANTIATE_TEST_SUITE_P(Faces, NoReferenceTest, testing::ValuesIn(kNoReference),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv::dwg
