// Laying texts out in SHX fonts, their boxes, and the font list with its
// styles. The fonts are built by hand; the values are worked out from their
// byte codes (see the comments on each shape).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "import/dwg/fonts/shx_fixtures.h"
#include "import/dwg/fonts/shx_text_layout.h"

namespace {

using namespace jv::dwg;
using namespace shx_fixture;

constexpr double kLayoutTol = 1e-9;

// Main font: Above 20, Below 6.
Bytes MainFont() {
  return ShapeFile({
      Info(20, 6),
      // 10: one unit up drawn, then a line feed: box 0..0 x 0..1
      {10, "LF", {1, 0x14, 2, 8, 0, S(-30), 0}},
      // blank: advance 6, nothing drawn
      {32, "SPACE", {2, 0x60, 0}},
      // "?": a stroke (0,0)-(2,0), advance 2
      {63, "Q", {0x20, 0}},
      // "A": strokes (1,0)-(1,4)-(3,4)-(3,0), advance 4
      {65, "A", {2, 0x10, 1, 0x44, 0x20, 0x4C, 2, 0x10, 0}},
      // "B": strokes (1,0)-(1,-2)-(4,-2)-(4,5), pen up to (5,0): advance 5
      {66, "B", {2, 0x10, 1, 8, 0, S(-2), 0x30, 8, 0, 7, 2, 8, 1, S(-5), 0}},
      // "V": horizontal (0,0)-(4,0), advance 4; vertical (-2,-4)-(2,-4),
      // advance (0,-12)
      {86, "V", {2, 14, 8, S(-2), S(-4), 1, 0x40, 2, 14, 8, S(-2), S(-8), 0}},
  });
}

// Big font: Above 40, Below 8, Shift-JIS lead bytes; 0x82A0 draws
// (0,0)-(0,1)-(2,1)-(2,0), advance 2, box 0..2 x 0..1.
Bytes ShiftJisBigFont() {
  return BigFont({{0x81, 0x9F}, {0xE0, 0xFC}},
                 {Info(40, 8), {0x82A0, "", {0x14, 0x20, 0x1C, 0}}}, 2);
}

struct Fonts {
  TcdSHXFont main, big;
  Fonts() {
    EXPECT_TRUE(main.LoadFromMemory(MainFont()));
    EXPECT_TRUE(big.LoadFromMemory(ShiftJisBigFont()));
  }
};

const std::u16string kNoWide;

TEST(ShxLayout, PlainTextRunsCharacterAfterCharacter) {
  Fonts f;
  ShxPoly out;
  ShxTextExtent e;
  std::string text = "AB";
  LayoutShxText(f.main, nullptr, {text, kNoWide}, false, false, out, e);
  ExpectPoints(out, {{0, 0, false}, {1, 0, false}, {1, 4, true}, {3, 4, true}, {3, 0, true},
                     {4, 0, false}, {4, 0, false}, {5, 0, false}, {5, -2, true}, {8, -2, true},
                     {8, 5, true}, {9, 0, false}});
  EXPECT_EQ(e.Above, 20);
  EXPECT_EQ(e.Below, 6);
  EXPECT_EQ(e.Left, 0);
  EXPECT_EQ(e.Bottom, -6);
  EXPECT_NEAR(e.Right, 9, kLayoutTol);
  EXPECT_EQ(e.Top, 20);
}

TEST(ShxLayout, BigFontPairAndSingleBytesScaledByAboveRatio) {
  // 0x82 0xA0 is one big-font code; "A" is scaled by 40 / 20 = 2.
  Fonts f;
  std::string text = "A\x82\xA0";
  std::u16string wide = u"A\x82A0";
  for (bool useWide : {false, true}) {
    SCOPED_TRACE(useWide);
    ShxPoly out;
    ShxTextExtent e;
    static const std::string kEmpty;
    LayoutShxText(f.main, &f.big, {useWide ? kEmpty : text, useWide ? wide : kNoWide}, false,
                  false, out, e);
    ExpectPoints(out, {{0, 0, false}, {2, 0, false}, {2, 8, true}, {6, 8, true}, {6, 0, true},
                       {8, 0, false}, {8, 0, false}, {8, 1, true}, {10, 1, true}, {10, 0, true}});
    EXPECT_NEAR(e.Right, 10, kLayoutTol);
    EXPECT_EQ(e.Above, 40);  // a big-font character was drawn
    EXPECT_EQ(e.Below, 8);
    EXPECT_EQ(e.Bottom, -8);
  }
}

TEST(ShxLayout, LeadByteAtTheEndIsASingleByte) {
  // No lead byte before the last: nothing is scaled; 0x82 is not in the main
  // font and draws as "?".
  Fonts f;
  ShxPoly out;
  ShxTextExtent e;
  std::string text = "A\x82";
  LayoutShxText(f.main, &f.big, {text, kNoWide}, false, false, out, e);
  EXPECT_NEAR(e.Right, 6, kLayoutTol);
  EXPECT_EQ(e.Above, 20);
}

TEST(ShxLayout, MissingBigCharacterIsScaledQuestionMark) {
  Fonts f;
  ShxPoly out;
  ShxTextExtent e;
  std::string text = "\x82\xA1";
  LayoutShxText(f.main, &f.big, {text, kNoWide}, false, false, out, e);
  ExpectPoints(out, {{0, 0, false}, {4, 0, true}});
  EXPECT_EQ(e.Above, 20);  // nothing came from the big font
}

TEST(ShxLayout, UnderlineJoinsUnderTheCharacters) {
  // Underline on before "AB": per character a line at -0.2 x 20, shifted
  // left by 15 % of the character's advance (4, then 5).
  Fonts f;
  ShxPoly out;
  ShxTextExtent e;
  std::string text = "\x01" "AB";
  LayoutShxText(f.main, nullptr, {text, kNoWide}, false, false, out, e);
  ASSERT_EQ(out.size(), 16u);
  ExpectPoints({out.begin() + 6, out.begin() + 8}, {{-0.6, -4, false}, {3.4, -4, true}});
  ExpectPoints({out.begin() + 14, out.end()}, {{3.25, -4, false}, {8.25, -4, true}});
}

TEST(ShxLayout, CodeFourteenMovesOnlyInVerticalText) {
  // "V" hides its vertical displacements behind code 14: horizontal text
  // runs on by 4 per character, vertical text goes down by 12.
  Fonts f;
  std::string text = "VV";
  ShxPoly h, v;
  ShxTextExtent eh, ev;
  LayoutShxText(f.main, nullptr, {text, kNoWide}, false, false, h, eh);
  LayoutShxText(f.main, nullptr, {text, kNoWide}, true, false, v, ev);
  ExpectPoints(h, {{0, 0, false}, {4, 0, true}, {4, 0, false}, {8, 0, true}});
  EXPECT_NEAR(eh.Right, 8, kLayoutTol);
  ExpectPoints(v, {{0, 0, false}, {-2, -4, false}, {2, -4, true}, {0, -12, false},
                   {0, -12, false}, {-2, -16, false}, {2, -16, true}, {0, -24, false}});
}

TEST(ShxLayout, ControlCharactersDrawNothing) {
  Fonts f;
  ShxPoly out;
  ShxTextExtent e;
  std::string text = "\x03\x04\x01\x02";
  LayoutShxText(f.main, nullptr, {text, kNoWide}, false, false, out, e);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(e.Right, 0);
}

// ---- boxes ----

struct BoxCase {
  const char* name;
  std::string text;
  bool vertical;
  bool withBig;
  double left, bottom, right, top, width, height, above, below;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

const BoxCase kBoxCases[] = {
    // left from the first ink, the last character counts to its ink only
    {"two_characters", "AB", false, false, 1, -2, 8, 5, 8, 7, 20, 6},
    // one character counts its whole advance
    {"one_character", "A", false, false, 1, 0, 4, 4, 4, 4, 20, 6},
    // blanks at either end give their advance and no ink
    {"blanks_at_ends", " AB ", false, false, 0, -2, 21, 5, 21, 7, 20, 6},
    {"underline_lowers_bottom", "\x01" "AB", false, false, 1, -4, 8, 5, 8, 9, 20, 6},
    {"overline_raises_top", "\x03" "A", false, false, 1, 0, 4, 24, 4, 24, 20, 6},
    // "A" scaled by 2, then the big character to its ink
    {"big_font_ratio", "A\x82\xA0", false, true, 2, 0, 10, 8, 10, 8, 40, 8},
    // missing "Z" measures as "?"
    {"missing_character", "AZ", false, false, 1, 0, 6, 4, 6, 4, 20, 6},
    {"vertical", "VV", true, false, -2, -24, 2, 0, 4, 24, 20, 6},
    {"empty", "", false, false, 0, 0, 0, 0, 0, 0, 20, 6},
};

class ShxBox : public testing::TestWithParam<BoxCase> {};

TEST_P(ShxBox, Measures) {
  const BoxCase& c = GetParam();
  Fonts f;
  ShxTextBox b = MeasureShxText(f.main, c.withBig ? &f.big : nullptr, {c.text, kNoWide}, c.vertical);
  EXPECT_NEAR(b.Left, c.left, kLayoutTol);
  EXPECT_NEAR(b.Bottom, c.bottom, kLayoutTol);
  EXPECT_NEAR(b.Right, c.right, kLayoutTol);
  EXPECT_NEAR(b.Top, c.top, kLayoutTol);
  EXPECT_NEAR(b.Width, c.width, kLayoutTol);
  EXPECT_NEAR(b.Height, c.height, kLayoutTol);
  EXPECT_EQ(b.Above, c.above);
  EXPECT_EQ(b.Below, c.below);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShxBox, testing::ValuesIn(kBoxCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ShxBox, LineFeedIsTheHeightOfCharacterTen) {
  Fonts f;
  EXPECT_NEAR(f.main.GetLineFeed(), 1, kLayoutTol);
  f.main.LineFeed = 33;
  EXPECT_EQ(f.main.GetLineFeed(), 33);
}

// ---- font list ----

class ShxFontListTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("shx_list_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
    Write("testfont.shx", MainFont());
    Write("BigFont.shx", ShiftJisBigFont());
    Write("simplex.shx", ShapeFile({Info(7, 1), {65, "A", {0x10, 0}}}));
    Write("uni.shx", UniFont(12, 5, {{0x41, "", {0x10, 0}}}));
    Write("broken.shx", Head("not a font at all"));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const Bytes& b) {
    FILE* f = std::fopen((dir_ / name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  }
  std::string Dir() const { return dir_.string(); }
  std::filesystem::path dir_;
};

TEST_F(ShxFontListTest, SearchPathKeepsExistingFoldersAndFindsDefault) {
  TcdSHXFontList list(" /nonexistent/fonts ;" + Dir() + ";;", "simplex.shx");
  ASSERT_EQ(list.GetSearchPath().size(), 1u);
  EXPECT_EQ(list.GetSearchPath()[0], Dir() + "/");
  EXPECT_EQ(list.GetDefaultFont(), "SIMPLEX.SHX");
  EXPECT_EQ(list.GetDefaultFontPath(), Dir() + "/simplex.shx");
}

TEST_F(ShxFontListTest, StyleBoxAndOutline) {
  TcdSHXFontList list(Dir(), "simplex.shx");
  // name without extension, in another case than the file on disk
  list.AddStyle("Standard", "TESTFONT", "", false, false, false, 0, 1);
  const TcdTextStyle* st = list.FindStyle("STANDARD");
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->Name, "STANDARD");
  EXPECT_EQ(st->FontPath, Dir() + "/testfont.shx");
  EXPECT_EQ(st->BigFontIndex, -1);
  EXPECT_TRUE(st->Found);

  ShxTextBox box;
  ASSERT_TRUE(GetSHXTextBox(list, "standard", " AB ", kNoWide, box));
  EXPECT_NEAR(box.Left, 0, kLayoutTol);
  EXPECT_NEAR(box.Width, 21, kLayoutTol);
  EXPECT_NEAR(box.Bottom, -2, kLayoutTol);
  EXPECT_NEAR(box.Top, 5, kLayoutTol);
  EXPECT_NEAR(box.Height, 7, kLayoutTol);

  ShxPoly out;
  ShxTextExtent e;
  ASSERT_TRUE(GetSHXText(list, "Standard", "AB", kNoWide, out, e));
  EXPECT_EQ(out.size(), 12u);
  EXPECT_NEAR(e.Right, 9, kLayoutTol);
  // the empty 8-bit text gives way to the wide text
  out.clear();
  ASSERT_TRUE(GetSHXText(list, "Standard", "", u"AB", out, e));
  EXPECT_EQ(out.size(), 12u);
}

TEST_F(ShxFontListTest, StyleWithBigFont) {
  TcdSHXFontList list(Dir(), "simplex.shx");
  list.AddStyle("Jp", "testfont.shx", "bigfont.SHX", false, false, false, 0, 1);
  ShxPoly out;
  ShxTextExtent e;
  ASSERT_TRUE(GetSHXText(list, "JP", "A\x82\xA0", kNoWide, out, e));
  EXPECT_NEAR(e.Right, 10, kLayoutTol);
  EXPECT_EQ(e.Above, 40);
  ShxTextBox box;
  ASSERT_TRUE(GetSHXTextBox(list, "JP", "A\x82\xA0", kNoWide, box));
  EXPECT_NEAR(box.Width, 10, kLayoutTol);
  EXPECT_NEAR(box.Top, 8, kLayoutTol);
  EXPECT_EQ(list.FontCount(), 2u);
}

TEST_F(ShxFontListTest, VerticalStyleMeasuresDownwards) {
  TcdSHXFontList list(Dir(), "simplex.shx");
  list.AddStyle("Tate", "testfont", "", true, false, false, 0, 1);
  ShxTextBox box;
  ASSERT_TRUE(GetSHXTextBox(list, "Tate", "VV", kNoWide, box));
  EXPECT_NEAR(box.Bottom, -24, kLayoutTol);
  EXPECT_NEAR(box.Width, 4, kLayoutTol);
}

TEST_F(ShxFontListTest, FontNotInAnyFolderUsesDefault) {
  TcdSHXFontList list(Dir(), "simplex.shx");
  list.AddStyle("Lost", "nosuch.shx", "", false, false, false, 0, 1);
  EXPECT_FALSE(list.FindStyle("lost")->Found);
  EXPECT_EQ(list.FindStyle("lost")->FontPath, Dir() + "/simplex.shx");
  ShxPoly out;
  ShxTextExtent e;
  ASSERT_TRUE(GetSHXText(list, "Lost", "A", kNoWide, out, e));
  EXPECT_EQ(e.Above, 7);
}

TEST_F(ShxFontListTest, FoldersNamedByTheDrawingAreNotFollowed) {
  TcdSHXFontList list(Dir(), "");
  list.AddStyle("Abs", "C:\\ACAD\\FONTS\\TestFont.SHX", "", false, false, false, 0, 1);
  EXPECT_EQ(list.FindStyle("Abs")->FontPath, Dir() + "/testfont.shx");
  list.AddStyle("Up", "../../etc/passwd", "", false, false, false, 0, 1);
  EXPECT_EQ(list.FindStyle("Up")->FontPath, "");
  ShxPoly out;
  ShxTextExtent e;
  EXPECT_FALSE(GetSHXText(list, "Up", "A", kNoWide, out, e));
}

TEST_F(ShxFontListTest, FailuresLeaveOutputsUntouched) {
  TcdSHXFontList list(Dir(), "");
  list.AddStyle("Broken", "broken.shx", "", false, false, false, 0, 1);
  ShxPoly out;
  ShxTextExtent e;
  e.Right = 123;
  ShxTextBox box;
  box.Width = 456;
  EXPECT_FALSE(GetSHXText(list, "NoSuchStyle", "A", kNoWide, out, e));
  EXPECT_FALSE(GetSHXText(list, "Broken", "A", kNoWide, out, e));
  EXPECT_FALSE(GetSHXTextBox(list, "Broken", "A", kNoWide, box));
  EXPECT_FALSE(DrawSHXText(list, "nosuch.shx", "A", kNoWide, false, false, out, e));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(e.Right, 123);
  EXPECT_EQ(box.Width, 456);
  // the broken font is kept and loads once the file has been mended
  Write("broken.shx", MainFont());
  EXPECT_TRUE(GetSHXText(list, "Broken", "A", kNoWide, out, e));
}

TEST_F(ShxFontListTest, FontsByFileName) {
  TcdSHXFontList list(Dir(), "simplex.shx");
  ShxPoly out;
  ShxTextExtent e;
  ASSERT_TRUE(DrawSHXText(list, "TestFont.shx", "AB", kNoWide, false, false, out, e));
  EXPECT_NEAR(e.Right, 9, kLayoutTol);
  ShxTextBox box;
  ASSERT_TRUE(DrawSHXTextBox(list, "testfont.SHX", "VV", kNoWide, true, box));
  EXPECT_NEAR(box.Bottom, -24, kLayoutTol);
  EXPECT_EQ(list.FontCount(), 1u);  // found again by name, any case
  EXPECT_TRUE(IsUnicodeSHX(list, "uni.shx"));
  EXPECT_FALSE(IsUnicodeSHX(list, "testfont.shx"));
}

}  // namespace
