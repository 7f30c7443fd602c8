// SHX files and the shape interpreter, on fonts built by hand in
// shx_fixtures.h. Expected points are worked out from the byte codes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "import/dwg/fonts/shx_font.h"
#include "import/dwg/fonts/shx_fixtures.h"

namespace {

using jv::dwg::ShxPoint;
using jv::dwg::ShxPoly;
using jv::dwg::TcdSHXFont;
using namespace shx_fixture;

constexpr double kTol = 1e-9;

TcdSHXFont FromBytes(Bytes b) {
  TcdSHXFont f;
  EXPECT_TRUE(f.LoadFromMemory(std::move(b)));
  return f;
}

// ---- loading ----

struct LoadCase {
  const char* name;
  Bytes file;
  bool loads;
  uint8_t kind;
  std::optional<int> numChars;  // nullopt: whatever the damage leaves
  int above, below;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

const LoadCase kLoadCases[] = {
    // the plain shape file with its font information first
    {"shapes_1_0", ShapeFile({Info(9, 3), {65, "A", {0x10, 0}}}), true, 0, 2, 9, 3},
    // the 1.1 head reads like 1.0
    {"shapes_1_1", ShapeFile({Info(9, 3), {65, "A", {0x10, 0}}}, "AutoCAD-86 shapes 1.1"), true,
     0, 2, 9, 3},
    // empty index slots of a big font are dropped from the count
    {"bigfont", BigFont({{0x81, 0x9F}}, {Info(20, 4), {0x8140, "", {0x10, 0}}}, 3), true, 1, 2,
     20, 4},
    {"unifont", UniFont(12, 5, {{0x41, "", {0x10, 0}}, {0x3042, "", {0x10, 0}}}), true, 2, 3, 12,
     5},
    {"other_signature", Head("AutoCAD-86 shapes 2.0"), false, 0, 0, 0, 0},
    {"empty_file", {}, false, 0, 0, 0, 0},
    // an index that claims more entries than the file holds keeps what is there
    {"index_longer_than_file",
     [] {
       Bytes b = ShapeFile({Info(9, 3), {65, "A", {0x10, 0}}});
       b[28] = 0xE8, b[29] = 0x03;  // 1000 entries
       return b;
     }(),
     true, 0, std::nullopt, 0, 0},
    // a unifont record count far past the end
    {"unifont_count_past_end",
     [] {
       Bytes b = UniFont(12, 5, {{0x41, "", {0x10, 0}}});
       b[25] = 0xFF, b[26] = 0xFF;
       return b;
     }(),
     true, 2, 2, 12, 5},
};

class ShxLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(ShxLoad, KindCountAndMetrics) {
  const LoadCase& c = GetParam();
  TcdSHXFont f;
  ASSERT_EQ(f.LoadFromMemory(c.file), c.loads);
  EXPECT_EQ(f.GetLoaded(), c.loads);
  if (!c.loads) return;
  EXPECT_EQ(f.Kind, c.kind);
  if (!c.numChars) {
    // Nothing may be read past the end; what is kept is the damage's.
    EXPECT_LE(f.GetNumChars(), 1000);
    return;
  }
  EXPECT_EQ(f.GetNumChars(), *c.numChars);
  EXPECT_EQ(f.GetAbove(), c.above);
  EXPECT_EQ(f.GetBelow(), c.below);
}

INSTANTIATE_TEST_SUITE_P(Files, ShxLoad, testing::ValuesIn(kLoadCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ShxLoad, MissingFileDoesNotLoad) {
  TcdSHXFont f("/nonexistent/folder/none.shx");
  EXPECT_FALSE(f.Load());
  EXPECT_FALSE(f.GetLoaded());
}

TEST(ShxLoad, BigFontRangesAndExtendedInformation) {
  std::vector<std::pair<uint16_t, uint16_t>> many;
  for (int i = 0; i < 70; ++i) many.push_back({uint16_t(i), uint16_t(i)});
  TcdSHXFont f = FromBytes(BigFont(many, {Info(20, 4), {0x8140, "", {0x10, 0}}}));
  EXPECT_EQ(f.RangeCount, 63);  // the first 63 are kept
  EXPECT_TRUE(f.BigFontInRange(62));
  EXPECT_FALSE(f.BigFontInRange(63));
  EXPECT_EQ(f.FindSymbol(0x8140, false), 1);  // the index after the ranges was found

  // five bytes after the name's 0: height, -, modes, width, -
  TcdSHXFont e = FromBytes(BigFont({{0x81, 0x9F}}, {{0, "EXT", {24, 0, 2, 30, 0}}}));
  EXPECT_TRUE(e.Extended);
  EXPECT_EQ(e.ExtHeight, 24);
  EXPECT_EQ(e.Modes, 2);
  EXPECT_EQ(e.ExtWidth, 30);
}

TEST(ShxLoad, RangeTestUsesLowByteOfStart) {
  TcdSHXFont f = FromBytes(BigFont({{0x0081, 0x9F}, {0xE0, 0xFC}}, {Info(20, 4)}));
  EXPECT_TRUE(f.BigFontInRange(0x81));
  EXPECT_TRUE(f.BigFontInRange(0x9F));
  EXPECT_FALSE(f.BigFontInRange(0xA0));
  EXPECT_TRUE(f.BigFontInRange(0xFC));
  EXPECT_FALSE(f.BigFontInRange(0x41));
  EXPECT_TRUE(f.BigFontWordInRange(0x82A0));
  EXPECT_FALSE(f.BigFontWordInRange(0x00A0));
}

// ---- pen paths of single shapes ----

struct PathCase {
  const char* name;
  Bytes codes;  // shape 65 of a shape file whose other shapes are below
  bool vertical;
  std::optional<std::vector<Pt>> points;  // nullopt: the shape fails
  double endX, endY;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// Shapes 66 to 70 that the cases refer to; 71 and 72 refer to each other.
std::vector<Shape> Library(const Bytes& codes) {
  return {Info(10, 2),
          {65, "CASE", codes},
          {66, "ONE", {0x10, 0}},
          {67, "SELF", {0x10, 7, 67, 0}},
          {71, "PING", {7, 72, 0}},
          {72, "PONG", {7, 71, 0}}};
}

const double kR2 = std::sqrt(2.0);
const double kTan22 = std::tan(22.5 * std::numbers::pi / 180);  // two octants
const double kTan11 = std::tan(11.25 * std::numbers::pi / 180);

const PathCase kPathCases[] = {
    // pen up, vectors in three directions; the start is always a pen-up point
    {"vectors", {2, 0x14, 1, 0x20, 0x1C, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {0, 1, 0, false}, {2, 1, 0, true}, {2, 0, 0, true}}, 2, 0},
    // every direction of the table, length 2 for the half steps
    {"sixteen_directions",
     {0x10, 0x21, 0x12, 0x23, 0x14, 0x25, 0x16, 0x27, 0x18, 0x29, 0x1A, 0x2B, 0x1C, 0x2D, 0x1E,
      0x2F, 0},
     false,
     std::vector<Pt>{{0, 0, 0, false},
                     {1, 0, 0, true},
                     {3, 1, 0, true},
                     {4, 2, 0, true},
                     {5, 4, 0, true},
                     {5, 5, 0, true},
                     {4, 7, 0, true},
                     {3, 8, 0, true},
                     {1, 9, 0, true},
                     {0, 9, 0, true},
                     {-2, 8, 0, true},
                     {-3, 7, 0, true},
                     {-4, 5, 0, true},
                     {-4, 4, 0, true},
                     {-3, 2, 0, true},
                     {-2, 1, 0, true},
                     {0, 0, 0, true}},
     0, 0},
    // divide by 2, then multiply by 4: the final scale is 2
    {"scale_codes", {3, 2, 0x40, 4, 4, 0x14, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {2, 0, 0, true}, {2, 2, 0, true}}, 2, 2},
    // 3 with 0 changes nothing, 4 with 0 makes every move 0
    {"scale_by_zero", {3, 0, 0x10, 4, 0, 0x10, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {1, 0, 0, true}, {1, 0, 0, true}}, 1, 0},
    {"push_pop", {5, 0x20, 6, 0x14, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {2, 0, 0, true}, {0, 0, 0, false}, {0, 1, 0, true}}, 0, 1},
    // a pop from the empty stack and a fifth push do nothing
    {"stack_limits", {6, 5, 5, 5, 5, 0x10, 5, 0x10, 6, 6, 6, 6, 6, 0}, false,
     std::vector<Pt>{{0, 0, 0, false},
                     {1, 0, 0, true},
                     {2, 0, 0, true},
                     {0, 0, 0, false},
                     {0, 0, 0, false},
                     {0, 0, 0, false},
                     {0, 0, 0, false}},
     0, 0},
    {"displacements", {8, 3, S(-2), 9, 1, 1, S(-1), 2, 0, 0, 0x10, 0}, false,
     std::vector<Pt>{
         {0, 0, 0, false}, {3, -2, 0, true}, {4, -1, 0, true}, {3, 1, 0, true}, {4, 1, 0, true}},
     4, 1},
    // bulges are b / 127; the pair (0, 0) ending code 13 has no bulge byte
    {"bulge_moves", {12, 4, 0, 127, 13, 0, 4, S(-64), 2, 2, 0, 0, 0, 0x10, 0}, false,
     std::vector<Pt>{{0, 0, 0, false},
                     {4, 0, 1, true},
                     {4, 4, -64.0 / 127, true},
                     {6, 6, 0, true},
                     {7, 6, 0, true}},
     7, 6},
    // radius 2 from octant 0, two octants counter-clockwise: centre (-2, 0)
    {"octant_arc_ccw", {10, 2, 0x02, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {-2, 2, kTan22, true}}, -2, 2},
    // from octant 1 two octants clockwise: centre (-r2, -r2), ends at -45 degrees
    {"octant_arc_cw", {10, 2, 0x92, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {0, -2 * kR2, -kTan22, true}}, 0, -2 * kR2},
    // count 0: a full circle through the opposite point, the pen stays
    {"octant_full_circle", {10, 3, 0x00, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {-6, 0, 1, true}, {0, 0, 1, true}}, 0, 0},
    // counts of 8 and more are drawn as the full circle too
    {"octant_count_8", {10, 3, 0x08, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {-6, 0, 1, true}, {0, 0, 1, true}}, 0, 0},
    {"octant_count_15_cw", {10, 3, 0x8F, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {-6, 0, -1, true}, {0, 0, -1, true}}, 0, 0},
    // end offset 0 counts as 45 degrees: one whole octant from 0 to 45
    {"fractional_end_offset_0", {11, 0, 0, 0, 5, 0x01, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {5 * (std::cos(std::numbers::pi / 4) - 1), 5 * std::sin(std::numbers::pi / 4),
                                        kTan11, true}},
     5 * (std::cos(std::numbers::pi / 4) - 1), 5 * std::sin(std::numbers::pi / 4)},
    // offsets 128 give ceil(22.5) = 23 degrees: from 45 + 23 to 45 + 45 + 23
    {"fractional_offsets", {11, 128, 128, 0, 10, 0x12, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {-7.653377219051858, -0.0667900111434716, kTan11, true}},
     -7.653377219051858, -0.0667900111434716},
    // count 0 means 8 octants; with end offset 0 that is a whole turn
    {"fractional_whole_turn", {11, 0, 0, 0, 5, 0x00, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {-10, 0, 1, true}, {0, 0, 1, true}}, 0, 0},
    // 14 skips the next command in horizontal text, its bytes consumed
    {"skip_move_horizontal", {14, 8, 5, 5, 0x10, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {1, 0, 0, true}}, 1, 0},
    {"skip_move_vertical", {14, 8, 5, 5, 0x10, 0}, true,
     std::vector<Pt>{{0, 0, 0, false}, {5, 5, 0, true}, {6, 5, 0, true}}, 6, 5},
    // the skipped command may be a list, a pen change or a subshape
    {"skip_list_pen_subshape", {14, 9, 1, 1, 2, 2, 0, 0, 14, 2, 14, 7, 66, 0x10, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {1, 0, 0, true}}, 1, 0},
    // a command cut off by the end of the bytes ends the shape
    {"bytes_run_out", {0x10, 8, 3}, false, std::vector<Pt>{{0, 0, 0, false}, {1, 0, 0, true}}, 1,
     0},
    {"subshape", {7, 66, 0x14, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {0, 0, 0, false}, {1, 0, 0, true}, {1, 1, 0, true}}, 1, 1},
    // a subshape is drawn at the running scale and its pen end scales too
    {"subshape_scaled", {4, 2, 7, 66, 0x14, 0}, false,
     std::vector<Pt>{{0, 0, 0, false}, {0, 0, 0, false}, {2, 0, 0, true}, {2, 2, 0, true}}, 2, 2},
    {"missing_subshape", {7, 99, 0}, false, std::nullopt, 0, 0},
    {"self_reference", {7, 67, 0}, false, std::nullopt, 0, 0},
    {"mutual_reference", {7, 71, 0}, false, std::nullopt, 0, 0},
};

class ShxPath : public testing::TestWithParam<PathCase> {};

TEST_P(ShxPath, PointsAndEnd) {
  const PathCase& c = GetParam();
  TcdSHXFont f = FromBytes(ShapeFile(Library(c.codes)));
  ShxPoly out;
  double ex = -1, ey = -1;
  bool ok = f.GetSymbol(65, 0, 0, c.vertical, false, false, false, out, ex, ey);
  ASSERT_EQ(ok, c.points.has_value());
  if (!ok) {
    EXPECT_TRUE(out.empty());
    return;
  }
  ExpectPoints(out, *c.points);
  EXPECT_NEAR(ex, c.endX, kTol);
  EXPECT_NEAR(ey, c.endY, kTol);
}

INSTANTIATE_TEST_SUITE_P(Codes, ShxPath, testing::ValuesIn(kPathCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ShxShape, DrawnAtAnOriginAndCachedPerDirection) {
  // Horizontal and vertical text interpret code 14 differently; asking for
  // one must not change what the other draws or how far it moves.
  TcdSHXFont f = FromBytes(ShapeFile({Info(10, 2), {65, "V", {14, 8, 0, S(-4), 0x20, 0}}}));
  ShxPoly v, h;
  double ex, ey;
  ASSERT_TRUE(f.GetSymbol(65, 0, 0, true, false, false, false, v, ex, ey));
  EXPECT_NEAR(ey, -4, kTol);
  ASSERT_TRUE(f.GetSymbol(65, 10, 20, false, false, false, false, h, ex, ey));
  ExpectPoints(h, {{10, 20, 0, false}, {12, 20, 0, true}});
  EXPECT_NEAR(ex, 12, kTol);
  EXPECT_NEAR(ey, 20, kTol);
}

TEST(ShxShape, BoxCoversStrokesAndArcs) {
  // A half circle from (0, 0) to (4, 0), counter-clockwise below the chord:
  // five steps of 36 degrees reach y = -2 sin 72 at the deepest.
  TcdSHXFont f = FromBytes(ShapeFile(
      {Info(10, 2), {65, "A", {2, 0x14, 1, 0x20, 0x1C, 0}}, {66, "B", {12, 4, 0, 127, 0}},
       {32, "BLANK", {2, 0x60, 0}}}));
  const auto* a = f.ShapeMetrics(65, false);
  ASSERT_NE(a, nullptr);
  EXPECT_DOUBLE_EQ(a->MinX, 0);
  EXPECT_DOUBLE_EQ(a->MaxX, 2);
  EXPECT_DOUBLE_EQ(a->MinY, 0);
  EXPECT_DOUBLE_EQ(a->MaxY, 1);
  const auto* b = f.ShapeMetrics(66, false);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->MinX, 0, kTol);
  EXPECT_NEAR(b->MaxX, 4, kTol);
  EXPECT_NEAR(b->MinY, -2 * std::sin(72 * std::numbers::pi / 180), kTol);
  EXPECT_NEAR(b->MaxY, 0, kTol);
  // nothing drawn: the box is all zeros, the advance still counts
  const auto* blank = f.ShapeMetrics(32, false);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->MinX, 0);
  EXPECT_EQ(blank->MaxX, 0);
  EXPECT_EQ(blank->MinY, 0);
  EXPECT_EQ(blank->MaxY, 0);
  EXPECT_EQ(blank->AdvanceX, 6);
}

TEST(ShxShape, UnderlineAndOverlineStrokes) {
  // Above 10, advance 6 drawn at (2, 1): the strokes start 15 % of the
  // advance left of the origin, at 0.2 Above below and 1.2 Above above.
  TcdSHXFont f = FromBytes(ShapeFile({Info(10, 2), {65, "A", {2, 0x60, 0}}}));
  ShxPoly out;
  double ex, ey;
  ASSERT_TRUE(f.GetSymbol(65, 2, 1, false, false, true, true, out, ex, ey));
  ExpectPoints(out, {{2, 1, 0, false},
                     {8, 1, 0, false},
                     {1.1, -1, 0, false},
                     {7.1, -1, 0, true},
                     {1.1, 13, 0, false},
                     {7.1, 13, 0, true}});
}

TEST(ShxShape, ScaledSymbolScalesAboutItsOrigin) {
  TcdSHXFont f = FromBytes(ShapeFile({Info(10, 2), {65, "A", {0x14, 0x20, 0}}}));
  ShxPoly out;
  double ex, ey;
  ASSERT_TRUE(f.GetScaledSymbol(65, 5, 1, 2.5, false, false, false, false, out, ex, ey));
  ExpectPoints(out, {{5, 1, 0, false}, {5, 3.5, 0, true}, {10, 3.5, 0, true}});
  EXPECT_NEAR(ex, 10, kTol);
  EXPECT_NEAR(ey, 3.5, kTol);
}

TEST(ShxShape, FontInformationNeverDraws) {
  TcdSHXFont f = FromBytes(ShapeFile({Info(10, 2), {65, "A", {0x10, 0}}}));
  ShxPoly out;
  double ex, ey;
  EXPECT_FALSE(f.GetSymbol(0, 0, 0, false, false, false, false, out, ex, ey));
  EXPECT_EQ(f.FindSymbol(0, true), -1);
  EXPECT_EQ(f.FindSymbol(300, true), -1);  // shape files number 1 to 255
}

TEST(ShxShape, FirstShapeOfAFileWithoutInformationDraws) {
  // Line-type shape files start with shape 130 and have no shape 0.
  TcdSHXFont f = FromBytes(ShapeFile(
      {{130, "TRACK1", {1, 0x10, 0}}, {131, "ZIG", {1, 0x12, 0}}}, "AutoCAD-86 shapes 1.1"));
  for (uint32_t n : {130u, 131u}) {
    ShxPoly out;
    double ex, ey;
    EXPECT_TRUE(f.GetSymbol(n, 0, 0, false, false, false, false, out, ex, ey)) << n;
    EXPECT_EQ(out.size(), 2u);
  }
  EXPECT_EQ(f.GetAbove(), 0);
}

TEST(ShxShape, BigAndUnicodeSubshapesUseTwoByteNumbers) {
  TcdSHXFont big = FromBytes(BigFont(
      {{0x81, 0x9F}}, {Info(20, 4), {0x8140, "", {7, 0x81, 0x41, 0x14, 0}}, {0x8141, "", {0x20, 0}}}));
  ShxPoly out;
  double ex, ey;
  ASSERT_TRUE(big.GetSymbol(0x8140, 0, 0, false, false, false, false, out, ex, ey));
  ExpectPoints(out, {{0, 0, 0, false}, {0, 0, 0, false}, {2, 0, 0, true}, {2, 1, 0, true}});

  TcdSHXFont uni =
      FromBytes(UniFont(12, 5, {{0x3042, "", {7, 0x00, 0x41, 0x14, 0}}, {0x41, "", {0x20, 0}}}));
  out.clear();
  ASSERT_TRUE(uni.GetSymbol(0x3042, 0, 0, false, false, false, false, out, ex, ey));
  ExpectPoints(out, {{0, 0, 0, false}, {0, 0, 0, false}, {2, 0, 0, true}, {2, 1, 0, true}});
}

TEST(ShxShape, ExtendedBigFontPlacesSubshapeAtItsOrigin) {
  // code 7 form: unused byte, reference (high, low), origin x, origin y,
  // width, height; the pen is placed at the origin, not moved by it
  TcdSHXFont f = FromBytes(BigFont(
      {{0x81, 0x9F}}, {{0, "EXT", {24, 0, 2, 30, 0}},
                       {0x8140, "", {0x10, 7, 0, 0x81, 0x41, 3, 4, 9, 9, 0}},
                       {0x8141, "", {0x20, 0}}}));
  ASSERT_TRUE(f.Extended);
  ShxPoly out;
  double ex, ey;
  ASSERT_TRUE(f.GetSymbol(0x8140, 0, 0, false, false, false, false, out, ex, ey));
  ExpectPoints(out, {{0, 0, 0, false}, {1, 0, 0, true}, {3, 4, 0, false}, {5, 4, 0, true}});
  EXPECT_NEAR(ex, 5, kTol);
  EXPECT_NEAR(ey, 4, kTol);
}

TEST(ShxShape, MultiplyingSubshapesStaysBounded) {
  // Each level refers 200 times to the next: the points would multiply past
  // any memory; the shape is refused instead.
  std::vector<Shape> shapes{Info(10, 2)};
  for (uint16_t n = 1; n <= 4; ++n) {
    Bytes codes;
    for (int i = 0; i < 200; ++i) codes.insert(codes.end(), {7, uint8_t(n + 1)});
    codes.push_back(0);
    shapes.push_back({n, "", codes});
  }
  shapes.push_back({5, "", {0x10, 0}});
  TcdSHXFont f = FromBytes(ShapeFile(shapes));
  ShxPoly out;
  double ex, ey;
  EXPECT_FALSE(f.GetSymbol(1, 0, 0, false, false, false, false, out, ex, ey));
  EXPECT_FALSE(f.GetSymbol(3, 0, 0, false, false, false, false, out, ex, ey));
  out.clear();
  ASSERT_TRUE(f.GetSymbol(4, 0, 0, false, false, false, false, out, ex, ey));
  EXPECT_EQ(out.size(), 401u);  // the start and 200 copies of two points
  EXPECT_NEAR(ex, 200, kTol);
}

TEST(ShxShape, DefinitionsReadLazilyFromTheFile) {
  // The same font read from a file: shapes come from their offsets.
  Bytes bytes = ShapeFile({Info(10, 2), {65, "A", {0x10, 0}}, {66, "B", {0x14, 0}}});
  std::string path = testing::TempDir() + "shx_lazy_test.shx";
  {
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
  }
  TcdSHXFont f(path);
  ASSERT_TRUE(f.Load());
  ShxPoly out;
  double ex, ey;
  ASSERT_TRUE(f.GetSymbol(66, 0, 0, false, false, false, false, out, ex, ey));
  ExpectPoints(out, {{0, 0, 0, false}, {0, 1, 0, true}});
  EXPECT_EQ(f.Shapes[size_t(f.FindSymbol(66, true))].Name, "B");
  std::remove(path.c_str());
}

}  // namespace
