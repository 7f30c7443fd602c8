// The converter of the stroke-font table: its Hershey and KST32B paths.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "import/dwg/fonts/shx_font.h"
#include "tools/stroke_font/stroke_font_converter.h"
#include "required_inputs.h"

namespace {

using jv::strokefont::CellGlyph;

// Font data from a system package, so it may be absent; each test that reads a font asks for it
// through JV_REQUIRE_INPUT before it uses the glyphs.
const char kRowmans[] = "/usr/share/hershey-fonts/rowmans.jhf";
const std::string kKst = std::string(JORVAK_TESTDATA_DIR) + "/fonts/shx/kst32b.shx";

TEST(StrokeFontConverter, HersheyAIsThreeStrokesScaledIntoTheCell) {
  JV_REQUIRE_INPUT(std::filesystem::exists(kRowmans), "hershey-fonts-data");
  const auto glyphs = jv::strokefont::ReadHershey(kRowmans);
  ASSERT_EQ(glyphs.size(), 96u);
  // The 96 glyphs start at the blank, code 32, so 'A' (65) is entry 33.
  const jv::strokefont::HersheyGlyph& a = glyphs['A' - 32];
  using S = std::vector<std::array<int, 2>>;
  ASSERT_EQ(a.strokes, (std::vector<S>{{{0, -12}, {-8, 9}}, {{0, -12}, {8, 9}}, {{-5, 2}, {5, 2}}}));
  const CellGlyph cell = jv::strokefont::HersheyCellGlyph(a);
  ASSERT_EQ(cell.size(), 6u);
  // Three strokes of two points give six entries: i / 2 is the stroke and i % 2 its end. Entries
  // 0, 2 and 4 move with the pen up, and only entry 5 is marked last.
  for (size_t i = 0; i < 6; ++i) {
    const auto& p = a.strokes[i / 2][i % 2];
    EXPECT_EQ(cell[i].penUp, i % 2 == 0) << i;
    EXPECT_EQ(cell[i].last, i == 5) << i;
    // The point (-8, 9) lands at x = 48 - 26.4 = 21.6, so 22, and at y = 25. The y axis is turned
    // over: the top point (0, -12) goes up to 25 + 3.3 * 21 = 94.3, so 94.
    EXPECT_EQ(cell[i].x, std::lround(48 + 3.3 * p[0])) << i;
    EXPECT_EQ(cell[i].y, std::lround(25 + 3.3 * (9 - p[1]))) << i;
    EXPECT_TRUE(cell[i].x >= 0 && cell[i].x <= 95 && cell[i].y >= 0 && cell[i].y <= 100) << i;
  }
}

TEST(StrokeFontConverter, KstGlyphsAreTheShxStrokesScaledByAHundredThirtySeconds) {
  JV_REQUIRE_INPUT(std::filesystem::exists(kKst), kKst);
  jv::dwg::TcdSHXFont font(kKst);
  ASSERT_TRUE(font.Load());
  const std::pair<uint16_t, uint32_t> cases[] = {{0x8260, 0xFF21}, {0x82A0, 0x3042}, {0x8ABF, 0x6F22}};
  for (auto [code, unicode] : cases) {
    // The table's codes are CP932 while the font is asked by Unicode, so a wrong conversion here
    // would compare the wrong glyph below.
    EXPECT_EQ(jv::strokefont::UnicodeOfCp932(code), unicode);
    const CellGlyph cell = jv::strokefont::ShxCellGlyph(font, unicode);
    ASSERT_GT(cell.size(), 2u) << std::hex << unicode;
    EXPECT_TRUE(cell.front().penUp);
    EXPECT_TRUE(cell.back().last);
    jv::dwg::ShxPoly poly;
    double ex, ey;
    ASSERT_TRUE(font.GetSymbol(unicode, 0, 0, false, false, false, false, poly, ex, ey));
    // Every entry is a point of the shape within one unit, drawn as the shape draws it.
    size_t drawn = 0, shapeDrawn = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
      // A pen-down point that repeats the one before draws nothing and is not counted; the cell
      // glyph is expected to leave it out.
      const bool moved = i > 0 && (poly[i].X != poly[i - 1].X || poly[i].Y != poly[i - 1].Y);
      if (poly[i].PenDown && moved) ++shapeDrawn;
    }
    for (const jv::StrokeEntry& e : cell) {
      drawn += !e.penUp;
      const bool found = std::any_of(poly.begin(), poly.end(), [&](const jv::dwg::ShxPoint& p) {
        // 32 font units become 100 cell units: 16 gives 50. One unit of slack takes up the
        // rounding. The flags are opposites, so unequal values mean the same pen state.
        return std::abs(p.X * 100 / 32 - e.x) <= 1 && std::abs(p.Y * 100 / 32 - e.y) <= 1 && p.PenDown != e.penUp;
      });
      EXPECT_TRUE(found) << std::hex << unicode << std::dec << " entry " << e.x << "," << e.y;
    }
    // The search above only shows that no entry is foreign to the shape; the equal counts show
    // that no drawn line was dropped or doubled.
    EXPECT_EQ(drawn, shapeDrawn) << std::hex << unicode;
  }
}

TEST(StrokeFontConverter, TheTableTakesKstFirstAndHersheyWhereKstHasNone) {
  const std::vector<jv::strokefont::HersheyGlyph> hershey =
      std::filesystem::exists(kRowmans) ? jv::strokefont::ReadHershey(kRowmans) : std::vector<jv::strokefont::HersheyGlyph>{};
  // Fails the requirement for a file that is absent and for one that yields no glyphs, before 'A'
  // is taken from the list.
  JV_REQUIRE_INPUT(!hershey.empty(), "hershey-fonts-data");
  // Without KST32B the full-width Latin letters come from Hershey, kanji stay empty.
  const jv::StrokeFont font(jv::strokefont::BuildTable({nullptr, &hershey}));
  ASSERT_TRUE(font.Loaded());
  EXPECT_TRUE(font.HasGlyph(0x8260));
  EXPECT_FALSE(font.HasGlyph(0x8ABF));
  // The full-width letter is drawn with the strokes of the ASCII 'A', entry for entry.
  std::vector<jv::StrokeEntry> a = jv::strokefont::HersheyCellGlyph(hershey['A' - 32]);
  EXPECT_EQ(font.Glyph(0x8260), a);
  // The full-width blank keeps the empty glyph.
  EXPECT_EQ(font.Offset(jv::StrokeFontSlot(0x8140)), 0u);
}

}  // namespace
