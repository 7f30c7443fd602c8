/*
 * Checks what a text entity holds once it is loaded: its start point, box, rotation, width factor
 * and decoded characters, and how attribute definitions and attributes show or are found by tag. A
 * test fills in an entity's fields, calls Loaded with a converter of its own, and reads the
 * results from the same entity; two tests also walk the drawing to see which entities are handed
 * over. The expected width of a centred text is worked out separately, by finding the font file
 * through fontconfig and adding up its advances with FreeType.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "tests/import/dwg/fontconfig_teardown.h"
#include "tests/import/dwg/model/walk_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

// The value goes in through SetTextValue, which already rewrites codes before Loaded runs: "%%c10"
// is held as "\U+220510". The import tests assign Text directly instead, so that Loaded meets the
// raw characters.
std::unique_ptr<TcdDXFText> TextOf(const std::string& Value, double Height = 2.5) {
  auto t = std::make_unique<TcdDXFText>();
  t->SetTextValue(Value);
  t->Height = Height;
  return t;
}

double WidthOf(TcdDXFText& T) { return T.Box.Right - T.Box.Left; }

// The file fontconfig gives for a family, as the engine's font look-up does.
std::string FontFile(const char* Family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(Family));
  // Both substitutions have to come before FcFontMatch, which expects a pattern completed by the
  // configuration's rules and the defaults. The match is the nearest font installed, so its family
  // can differ from the one asked for.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* name = nullptr;
  // The string belongs to the match pattern, so it is copied into file before that pattern is
  // destroyed. Without a match the result stays empty.
  if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch)
    file = reinterpret_cast<const char*>(name);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

// The width of Text at Height as the engine measures it: advances and the
// reference letter's height (by the PANOSE family) taken at a cell height
// of 5472 units and rounded there, the letter then made Height high.
double FreeTypeWidth(const std::string& File, const std::string& Text, double Height) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return -1;
  FT_Face face;
  // Stays -1 when the face can't be opened, the same value a failed library start returns, so a
  // caller can tell failure from a width by its sign.
  double width = -1;
  if (!FT_New_Face(lib, File.c_str(), 0, &face)) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Font units to cell units: with an ascent and descent that add up to 2736 the scale is 2, and
    // an advance of 1000 units counts as 2000.
    const double scale = 5472.0 / (os2->usWinAscent + os2->usWinDescent);
    const char ref = os2->panose[0] == 2 && os2->panose[9] == 1 ? 'Q' : 'W';
    // Unscaled loading leaves the metrics in whole font units, so the only rounding is the one
    // done here after scaling.
    const int flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    FT_Load_Char(face, static_cast<FT_ULong>(ref), flags);
    const double ref_height = std::lround(face->glyph->metrics.height * scale);
    double advances = 0;
    for (char c : Text) {
      FT_Load_Char(face, static_cast<unsigned char>(c), flags);
      // Each advance is rounded before it is added; rounding just the sum could give a slightly
      // different width from the engine's.
      advances += std::lround(face->glyph->metrics.horiAdvance * scale);
    }
    // With advances of 6000, a reference letter 4000 high and Height 2.5, the width is 6000 * 2.5
    // / 4000 = 3.75.
    width = advances * Height / ref_height;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return width;
}

TEST(Text, LeftAlignedStartsOnItsPointAndCentredHalvesTheMeasuredWidth) {
  TcdDXFConverter conv;
  auto left = TextOf("ABC");
  left->Point = {3.25, -7.5, 0};
  left->Loaded(&conv);
  EXPECT_EQ(left->StartPoint.X, 3.25);
  EXPECT_EQ(left->StartPoint.Y, -7.5);
  ASSERT_FALSE(IsBadRect(left->Box));

  // The texts here are given no style, and the centred one is expected to be measured with the
  // font found for this family.
  const std::string file = FontFile("Liberation Sans");
  ASSERT_FALSE(file.empty());
  const double w = FreeTypeWidth(file, "ABC", 2.5);
  // Stops on the -1 of a failed measurement, which would otherwise make the expected start point
  // meaningless.
  ASSERT_GT(w, 0);
  auto centred = TextOf("ABC");
  centred->HAlign = 1;
  // A centred text is placed by Point2, not Point: its start lies half the width to the left, at
  // 10 - w / 2, and Y stays 4.
  centred->Point2 = {10, 4, 0};
  centred->Loaded(&conv);
  EXPECT_NEAR(centred->StartPoint.X, 10 - w / 2, 1e-6);
  EXPECT_NEAR(centred->StartPoint.Y, 4, 1e-12);
  EXPECT_NEAR(WidthOf(*centred), w, 1e-3);  // glyph boxes reach the advance
}

// Three blanks leave a plain text with a bad box, while the same value marked as a multi-line
// child reports an SHX box.
TEST(Text, BlankValueHasNoBoxUnlessAMultiLineChild) {
  TcdDXFConverter conv;
  auto plain = TextOf("   ");
  plain->Loaded(&conv);
  EXPECT_TRUE(IsBadRect(plain->Box));
  EXPECT_FALSE(plain->GetIsSHXBox());

  auto child = TextOf("   ");
  child->MTextChild = true;
  child->Loaded(&conv);
  EXPECT_TRUE(child->GetIsSHXBox());
}

TEST(Text, DiameterCodeIsDrawnThroughAMultiLineChild) {
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  auto t = TextOf("%%c10");
  // Checked before Loaded, as the diameter code is already replaced when the value is set.
  EXPECT_EQ(t->Text, "\\U+220510");
  TcdDXFText* text = Put(conv.Sections[csEntities], std::move(t));
  text->Loaded(&conv);
  // Loaded builds the MText that stands in for this text; the walk below then hands over its
  // pieces and not the text itself.
  ASSERT_NE(text->MText, nullptr);
  EXPECT_FALSE(IsBadRect(text->Box));
  TcdCADIterate p;
  Walk w = RunWalk(conv, p);
  ASSERT_EQ(w.visits.size(), 2u);  // the diameter sign and "10"
  auto* sign = As<TcdDXFText>(w.visits[0].entity);
  auto* digits = As<TcdDXFText>(w.visits[1].entity);
  ASSERT_TRUE(sign && digits);
  EXPECT_NE(sign, text);
  // The sign U+2205 is drawn as byte C6 of the Symbol font, which is why it must be a piece apart
  // from the digits.
  EXPECT_EQ(sign->Text, "\xC6");
  EXPECT_EQ(sign->Font.Name(), "Symbol");
  EXPECT_EQ(digits->Text, "10");
}

// With HAlign 5 the text runs from Point to Point2, and the direction between them becomes its
// rotation. Angles are kept from 0 up, so a second point straight below gives 270 and not -90.
TEST(Text, FitTextTakesTheDirectionOfItsPoints) {
  TcdDXFConverter conv;
  struct Case {
    TFPoint second;
    float rotation;
  } cases[] = {{{0, 10, 0}, 90}, {{0, -10, 0}, 270}, {{10, 0, 0}, 0}};
  auto plain = TextOf("ABC");
  plain->Loaded(&conv);
  const double measured = WidthOf(*plain);
  for (const Case& c : cases) {
    auto t = TextOf("ABC");
    t->HAlign = 5;
    t->Point = {0, 0, 0};
    t->Point2 = c.second;
    t->Loaded(&conv);
    EXPECT_FLOAT_EQ(t->Rotation, c.rotation) << c.second.X << "," << c.second.Y;
    // The text is stretched to fill the distance of 10: if it measured 5 wide unfitted, its width
    // factor would be 2.
    if (c.rotation == 0) EXPECT_NEAR(t->WidthFactor, 10 / measured, 1e-6);
  }
}

// Point2 is left unset, so there is nothing to align to: both alignments fall back to 0 and the
// text starts at Point.
TEST(Text, RightJustifiedWithoutSecondPointIsLeftJustified) {
  TcdDXFConverter conv;
  auto t = TextOf("ABC");
  t->HAlign = 2;
  t->VAlign = 2;
  t->Point = {5, 6, 0};
  t->Loaded(&conv);
  EXPECT_EQ(t->HAlign, 0);
  EXPECT_EQ(t->VAlign, 0);
  EXPECT_EQ(t->StartPoint.X, 5);
  EXPECT_EQ(t->StartPoint.Y, 6);
}

// Decoding replaces a code cut short by U+FFFD, and a decimal code such as %%65 by the character
// of that number, here "A", with the "x" after it kept.
TEST(Text, CodesMakeTheUnicodeText) {
  TcdDXFConverter conv;
  struct Case {
    const char* value;
    std::u16string unicode;
  } cases[] = {
      {"AB\\U+0041", u"ABA"},
      {"AB\\U+0041\\U+00", u"ABA\uFFFD"},  // the cut code ends the text, its character lost
      {"AB\\M+18C", u"AB\uFFFD"},
      {"\\m+18140z", u"\x3000z"},  // the code in lower case
      {"%%65x", u"Ax"},
      {"\\M+18140z", u"\x3000z"},  // 8140 of code page 1 (932): the ideographic space
  };
  for (const Case& c : cases) {
    auto t = TextOf(c.value);
    t->Loaded(&conv);
    EXPECT_EQ(t->UnicodeText, c.unicode) << c.value;
  }
}

TEST(Text, ImportModeTurnsDegreeCodeIntoItsByte) {
  TcdDXFConverter conv;
  conv.ImportMode = TcdImportMode::imImport;
  auto t = std::make_unique<TcdDXFText>();
  // Decimal 176 is B0 in hex. In import mode the code becomes that single byte in Text, and
  // UnicodeText stays empty.
  t->Text = "20%%176";
  t->Height = 1;
  t->Loaded(&conv);
  EXPECT_EQ(t->Text, "20\xB0");
  EXPECT_TRUE(t->UnicodeText.empty());
}

// An import's ASCII text is taken as it is, not converted to Unicode and
// back: it keeps the value, the Shift-JIS mark and the box to the bit that
// the converting road gives the same characters.
TEST(Text, ImportedAsciiTextIsMeasuredAsItsConvertedSelf) {
  TcdDXFConverter conv;
  conv.ImportMode = TcdImportMode::imImport;
  for (const char* value : {"W1", "A^ B", "x", "~\\y"}) {
    auto plain = std::make_unique<TcdDXFText>(), converted = std::make_unique<TcdDXFText>();
    for (TcdDXFText* t : {plain.get(), converted.get()}) {
      t->Text = value;
      t->Height = 2.5;
      t->Point = {1.5, -2, 0};
      t->Rotation = 30;
    }
    // Filling UnicodeText beforehand sends this twin down the converting road. Widening char by
    // char is right only because the values are ASCII.
    converted->UnicodeText = std::u16string(value, value + std::char_traits<char>::length(value));
    plain->Loaded(&conv);
    converted->Loaded(&conv);
    EXPECT_EQ(plain->Text, converted->Text) << value;
    EXPECT_TRUE(plain->UnicodeText.empty()) << value;
    EXPECT_EQ(plain->GetUnicodeText(), converted->GetUnicodeText()) << value;
    ASSERT_FALSE(IsBadRect(plain->Box)) << value;
    const TFRect& a = plain->Box;
    const TFRect& b = converted->Box;
    // Compared exactly, not within a tolerance, since both roads must give the same bits.
    EXPECT_EQ(std::vector<double>({a.Left, a.Top, a.Right, a.Bottom}), std::vector<double>({b.Left, b.Top, b.Right, b.Bottom}))
        << value;
    EXPECT_EQ(plain->StartPoint.X, converted->StartPoint.X) << value;
    EXPECT_EQ(plain->StartPoint.Y, converted->StartPoint.Y) << value;
  }
}

TEST(Attdef, ShowsItsTagOutsideInsertsAndNamesIt) {
  TcdDXFConverter conv;
  auto def = std::make_unique<TcdDXFAttdef>();
  def->Tag = "PART";
  def->SetTextValue("bolt");
  def->Height = 1;
  TcdDXFAttdef* d = Put(conv.Sections[csEntities], std::move(def));
  d->Loaded(&conv);
  EXPECT_EQ(d->EntName(), "ATTDEF PART = bolt");
  TcdCADIterate p;
  Walk w = RunWalk(conv, p);
  ASSERT_EQ(w.visits.size(), 1u);
  auto* shown = As<TcdDXFText>(w.visits[0].entity);
  ASSERT_NE(shown, nullptr);
  // The walk shows the tag, not the value "bolt", which appears only in the entity's name.
  EXPECT_EQ(shown->Text, "PART");
}

// The tag must match in case, so "no" finds nothing. The point passed in is changed only while
// AttribMatrix is set; it then receives the attribute's start point moved by that matrix: (1, 2)
// shifted by 10 becomes (11, 2).
TEST(Insert, AttributeIsFoundByItsTag) {
  TcdDXFConverter conv;
  auto insert = std::make_unique<TcdDXFInsert>();
  auto a = std::make_unique<TcdDXFAttrib>();
  a->Tag = "NO";
  a->StartPoint = {1, 2, 0};
  Put(insert.get(), std::move(a));
  TFPoint at{9, 9, 0};
  EXPECT_EQ(insert->Attrib("no", at), nullptr);
  ASSERT_NE(insert->Attrib("NO", at), nullptr);
  EXPECT_EQ(at.X, 9);  // no expansion running: the point stays
  const TFMatrix4x3 shift = StdMat({1, 1, 1}, {10, 0, 0});
  insert->AttribMatrix = &shift;
  insert->Attrib("NO", at);
  EXPECT_EQ(at.X, 11);
  EXPECT_EQ(at.Y, 2);
  // The insert only points at the local matrix, which is destroyed before the insert is, so the
  // pointer is cleared first.
  insert->AttribMatrix = nullptr;
}

}  // namespace
}  // namespace jv::dwg
