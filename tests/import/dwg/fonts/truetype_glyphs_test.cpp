/*
 * Checks how TrueType names are read, how fonts are looked up, and how glyph outlines are
 * flattened, measured and drawn. The first tests build their bytes by hand: big-endian font files
 * for the name reader and little-endian polygon buffers for Decompose, so that a cut or damaged
 * input is exact to the byte. The later ones use installed Liberation faces and state that need
 * through JV_REQUIRE_INPUT. There a face fills a TcdTextGlyph with glyphs, whose boxes give the
 * text its size and whose contours go to a canvas. The last test covers the container that keeps
 * such sets by font name and style.
 */
#include "import/dwg/fonts/truetype_glyphs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "required_inputs.h"

namespace jv::dwg {
namespace {

// --- hand-made font files and outline buffers ---

void Be16(std::vector<uint8_t>& b, uint32_t v) {
  // Bits above the low 16 are dropped, which lets callers pass wider values and lets Be32 mask
  // only for clarity of the halves.
  b.push_back((v >> 8) & 0xFF);
  b.push_back(v & 0xFF);
}
void Be32(std::vector<uint8_t>& b, uint32_t v) {
  Be16(b, v >> 16);
  Be16(b, v & 0xFFFF);
}

// One entry of the name table; bytes are stored as given, so a case chooses the text encoding
// itself to suit platform and encoding.
struct NameRecord {
  uint16_t platform, encoding, language, id;
  std::string bytes;
};

// A font file of the offset table, one "head" record before the "name"
// record, and a name table with the given records.
std::vector<uint8_t> FontFile(const std::vector<NameRecord>& records, uint16_t version = 1,
                              const char* tag = "name") {
  std::vector<uint8_t> f;
  Be16(f, version);
  Be16(f, 0);
  Be16(f, 2);  // two tables
  // Three more 16-bit fields, left at zero, bring the offset table to its 12 bytes.
  for (int i = 0; i < 6; ++i) f.push_back(0);
  // The offset table takes 12 bytes and the two table records 16 each, so the name table starts at
  // byte 44. Another table record would move it.
  const uint32_t name_at = 12 + 32;
  for (const char* t : {"head", tag}) {
    f.insert(f.end(), t, t + 4);
    Be32(f, 0);
    // A record is tag, checksum, offset and length. Whatever the second tag says, its offset leads
    // to the name data, so the "cmap" case can only fail on the tag.
    Be32(f, std::string(t) == "head" ? 0 : name_at);
    Be32(f, 0);
  }
  Be16(f, 0);
  Be16(f, static_cast<uint32_t>(records.size()));
  // Where the strings start, counted from the start of the name table: 6 header bytes plus 12 for
  // each record, so 18 with one record.
  Be16(f, static_cast<uint32_t>(6 + 12 * records.size()));
  uint32_t offset = 0;
  for (const NameRecord& r : records) {
    // The last two of the six fields are the string's length and its offset within the string
    // area. The strings are appended below in the same order, which keeps the running offset true.
    for (uint32_t v : {uint32_t(r.platform), uint32_t(r.encoding), uint32_t(r.language), uint32_t(r.id),
                       uint32_t(r.bytes.size()), offset})
      Be16(f, v);
    offset += static_cast<uint32_t>(r.bytes.size());
  }
  for (const NameRecord& r : records) f.insert(f.end(), r.bytes.begin(), r.bytes.end());
  return f;
}

// Writes each UTF-16 unit high byte first, the order in which the Windows name records of a font
// hold their text.
std::string Utf16Be(const std::u16string& s) {
  std::string b;
  for (char16_t c : s) {
    b.push_back(static_cast<char>(c >> 8));
    b.push_back(static_cast<char>(c & 0xFF));
  }
  return b;
}

struct FullNameCase {
  const char* name;
  std::vector<uint8_t> file;
  std::string expected;
};
// GoogleTest calls this to show a parameter; without it a failure would print the raw bytes of the
// file.
void PrintTo(const FullNameCase& c, std::ostream* os) { *os << c.name; }
class FullNameTest : public testing::TestWithParam<FullNameCase> {};
TEST_P(FullNameTest, Read) { EXPECT_EQ(ReadTrueTypeFullName(GetParam().file), GetParam().expected); }

// The order of records within a file is part of the case: the 1033 name stands after the 1041 one
// and still replaces it, and the platform 1 name replaces the 1033 name before it.
const FullNameCase kFullNames[] = {
    // the only full name is Japanese: still taken, converted to CP932
    {"only_language_1041", FontFile({{3, 1, 1041, 4, Utf16Be(u"ＭＳ ゴシック")}}),
     "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E"},
    {"us_english_replaces_japanese",
     FontFile({{3, 1, 1041, 4, Utf16Be(u"ＭＳ ゴシック")}, {3, 1, 1033, 4, Utf16Be(u"MS Gothic")}}), "MS Gothic"},
    {"language_neutral_mac_name_wins", FontFile({{3, 1, 1033, 4, Utf16Be(u"Win")}, {1, 0, 0, 4, "Mac"}}), "Mac"},
    {"other_name_ids_ignored", FontFile({{3, 1, 1033, 1, Utf16Be(u"Family")}}), ""},
    {"empty_records_ignored", FontFile({{3, 1, 1033, 4, ""}, {1, 0, 0, 4, "Kept"}}), "Kept"},
    {"unknown_encoding", FontFile({{3, 10, 1033, 4, Utf16Be(u"X")}}), ""},
    {"wrong_version", FontFile({{1, 0, 0, 4, "Mac"}}, 2), ""},
    {"tag_matched_without_case", FontFile({{1, 0, 0, 4, "Mac"}}, 1, "NAME"), "Mac"},
    {"no_name_table", FontFile({{1, 0, 0, 4, "Mac"}}, 1, "cmap"), ""},
    {"too_short", {0, 1, 0}, ""},
};
// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, FullNameTest, testing::ValuesIn(kFullNames),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FullName, CutFilesGiveNoName) {
  const std::vector<uint8_t> whole = FontFile({{1, 0, 0, 4, "Mac"}});
  // The whole file has 44 + 6 + 12 + 3 = 65 bytes, so the cuts run from 0 to 64. The last one
  // leaves "Ma" of a name whose record claims three bytes: the answer must be empty, not the
  // shortened name.
  for (size_t n = 0; n < whole.size(); ++n) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
    EXPECT_EQ(ReadTrueTypeFullName(cut), "") << "cut at " << n;
  }
}

TEST(FullName, LiberationSans) {
  const std::string path = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  JV_REQUIRE_INPUT(std::filesystem::exists(path), "fonts-liberation");
  EXPECT_EQ(ReadTrueTypeFullNameFromFile(path), "Liberation Sans");
}

TEST(FontTable, StyleWordsAreCutFromFaceNames) {
  struct Row {
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {"Arial Bold Italic", "Arial"},
      {"Arial Italic", "Arial"},
      {"Times New Roman (TrueType)", "Times New Roman"},
      {"Century Gothic", "Century Gothic"},
      {"Arial bold", "Arial bold"},  // the markers are matched with their case
  };
  for (const Row& r : rows) EXPECT_EQ(TcdTableFonts::ClearStyleInFontName(r.in), r.out) << r.in;
}

TEST(FontTable, LookUpsByEitherName) {
  // The two lists run in parallel: a name and its file share an index. The look-ups below differ
  // from the entries only in case, and a miss gives an empty string.
  TcdTableFonts t({"Liberation Sans (TrueType)", "IPAGothic (TrueType)"}, {"LiberationSans-Regular.ttf", "ipag.ttf"});
  EXPECT_EQ(t.GetFontFileName("liberation sans (truetype)"), "LiberationSans-Regular.ttf");
  EXPECT_EQ(t.GetFontName("IPAG.TTF"), "IPAGothic (TrueType)");
  EXPECT_EQ(t.GetFontName("arial.ttf"), "");
  EXPECT_EQ(t.GetFontFileName("Arial"), "");
}

TEST(FontTable, InstalledFilesAreListedWithTheirFullNames) {
  TcdTableFonts t;
  // A look-up pairs the lists by index, so lists of unequal length would make the checks below
  // meaningless.
  ASSERT_EQ(t.Names.size(), t.FileNames.size());
  JV_REQUIRE_INPUT(!t.GetFontName("LiberationSans-Regular.ttf").empty(), "fonts-liberation");
  EXPECT_EQ(t.GetFontName("LiberationSans-Regular.ttf"), "Liberation Sans (TrueType)");
  EXPECT_EQ(TcdTableFonts::ClearStyleInFontName(t.GetFontName("LiberationSans-BoldItalic.ttf")),
            "Liberation Sans");
}

// --- flattening and outlines ---

TEST(Flattening, ControlPointOnTheChordsMiddleGivesOnlyTheMiddle) {
  TcdGlyph g;
  g.MoveTo({0, 0});
  // The call adds only points between the ends. The first point here comes from MoveTo, and the
  // end (10, 0) is left for the caller to add, hence two points and not three.
  g.Curve3DivRecursiveBezierPt({0, 0}, {5, 0}, {10, 0}, 0);
  ASSERT_EQ(g.Contours[0].size(), 2u);
  EXPECT_FLOAT_EQ(g.Contours[0][1].X, 5);
  EXPECT_FLOAT_EQ(g.Contours[0][1].Y, 0);
}

TEST(Flattening, ControlPointBeyondTheChordIsSubdivided) {
  // On the chord's line but 3 units past its end: (3 + 13) > 4.
  TcdGlyph g;
  g.MoveTo({0, 0});
  g.Curve3DivRecursiveBezierPt({0, 0}, {13, 0}, {10, 0}, 0);
  EXPECT_GT(g.Contours[0].size(), 2u);
  // Off the line, far from the chord: subdivided until flat.
  TcdGlyph h;
  h.MoveTo({0, 0});
  h.Curve3DivRecursiveBezierPt({0, 0}, {50, 100}, {100, 0}, 0);
  EXPECT_GT(h.Contours[0].size(), 4u);
  // A control point 0.5 off a 10 long chord is flat enough: one midpoint.
  TcdGlyph flat;
  flat.MoveTo({0, 0});
  flat.Curve3DivRecursiveBezierPt({0, 0}, {5, 0.5f}, {10, 0}, 0);
  EXPECT_EQ(flat.Contours[0].size(), 2u);
}

TEST(Flattening, DepthIsBounded) {
  TcdGlyph g;
  g.MoveTo({0, 0});
  g.Curve3DivRecursiveBezierPt({0, 0}, {5e8f, 5e8f}, {1e9f, 0}, 0);
  // At most 65537 points from the subdivision, plus the one that MoveTo put in.
  EXPECT_LE(g.Contours[0].size(), 65537u + 1);
}

// Little-endian native outline pieces.
void Le16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Fixed(std::vector<uint8_t>& b, double v) {
  // 16.16 fixed point, written low word first: 10 becomes 0x000A0000 and is stored as 00 00 0A 00,
  // and 0.5 is stored as 00 80 00 00.
  const int32_t f = static_cast<int32_t>(v * 65536);
  Le16(b, f & 0xFFFF);
  Le16(b, (f >> 16) & 0xFFFF);
}
std::vector<uint8_t> Polygon(std::pair<double, double> start,
                             const std::vector<std::pair<int, std::vector<std::pair<double, double>>>>& records) {
  // The records are built before the header because the header starts with the size of the whole
  // polygon.
  std::vector<uint8_t> body;
  for (const auto& [type, pts] : records) {
    Le16(body, type);
    Le16(body, static_cast<uint32_t>(pts.size()));
    for (auto [x, y] : pts) {
      Fixed(body, x);
      Fixed(body, y);
    }
  }
  std::vector<uint8_t> p;
  // The size includes the 16-byte header: 4 for the size, 4 for the type field and 8 for the start
  // point. One record of two points adds 4 + 16 bytes, giving 36.
  const uint32_t size = 16 + static_cast<uint32_t>(body.size());
  Le16(p, size & 0xFFFF);
  Le16(p, size >> 16);
  Le16(p, 24);
  Le16(p, 0);
  Fixed(p, start.first);
  Fixed(p, start.second);
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

TEST(Decompose, LinesSplinesAndClosing) {
  // A square with one quadratic side whose control point sits on the
  // chord's middle: the curve adds the start copy, one midpoint and its end.
  std::vector<uint8_t> buf = Polygon({0, 0}, {{1, {{10, 0}, {10, 10}}}, {2, {{5, 10}, {0, 10}}}});
  // The skipped record still carries a point. Its bytes must be stepped over by the point count,
  // or the line record after it would be read from the wrong place.
  const std::vector<uint8_t> second = Polygon({20, 0}, {{3, {{1, 1}}}, {1, {{30, 0}}}});  // unknown type skipped
  buf.insert(buf.end(), second.begin(), second.end());
  TcdGlyph g;
  g.Decompose(buf.data(), buf.size());
  ASSERT_EQ(g.Contours.size(), 2u);
  const std::vector<std::pair<float, float>> first = {{0, 0},   {10, 0},  {10, 10}, {10, 10},
                                                      {5, 10}, {0, 10}, {0, 0}};
  ASSERT_EQ(g.Contours[0].size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_FLOAT_EQ(g.Contours[0][i].X, first[i].first) << i;
    EXPECT_FLOAT_EQ(g.Contours[0][i].Y, first[i].second) << i;
  }
  ASSERT_EQ(g.Contours[1].size(), 3u);  // start, line end, closing copy
  EXPECT_FLOAT_EQ(g.Contours[1][1].X, 30);
  // The box spans both contours: the right edge 30 comes from the second polygon, the top 10 from
  // the first.
  g.CalcBox();
  EXPECT_FLOAT_EQ(g.Box.Left, 0);
  EXPECT_FLOAT_EQ(g.Box.Right, 30);
  EXPECT_FLOAT_EQ(g.Box.Top, 10);
  EXPECT_FLOAT_EQ(g.Box.Bottom, 0);
}

TEST(Decompose, SplineOfThreePointsUsesTheImpliedMidpoint) {
  // p0 (10,10) control, p1 (20,10) control, p2 (20,0) end: two curves, the
  // first ending at the midpoint (15,10).
  const std::vector<uint8_t> buf = Polygon({0, 0}, {{2, {{10, 10}, {20, 10}, {20, 0}}}});
  TcdGlyph g;
  g.Decompose(buf.data(), buf.size());
  ASSERT_EQ(g.Contours.size(), 1u);
  const auto& c = g.Contours[0];
  bool has_mid = false;
  // An exact comparison works here because (10 + 20) / 2 has no rounding in a float.
  for (const TcdPoint2D& p : c) has_mid |= p.X == 15 && p.Y == 10;
  EXPECT_TRUE(has_mid);
  EXPECT_FLOAT_EQ(c.back().X, 0);  // closed
}

TEST(Decompose, DamagedBuffersStopCleanly) {
  const std::vector<uint8_t> good = Polygon({0, 0}, {{1, {{10, 0}, {10, 10}}}});
  for (size_t n = 0; n < good.size(); ++n) {
    TcdGlyph g;
    g.Decompose(good.data(), n);
    EXPECT_LE(g.Contours.size(), 1u);
  }
  std::vector<uint8_t> huge = good;
  // The record starts at byte 16 with its two-byte type, so bytes 18 and 19 are the count, which
  // now reads 65535. None of its points may be taken, not even the two that are really there.
  huge[16 + 2] = 0xFF;  // point count far beyond the polygon
  huge[16 + 3] = 0xFF;
  TcdGlyph g;
  g.Decompose(huge.data(), huge.size());
  ASSERT_EQ(g.Contours.size(), 1u);
  EXPECT_EQ(g.Contours[0].size(), 2u);  // the start and its closing copy
  std::vector<uint8_t> tiny = good;
  // The true size is 36, which fits in the lowest byte, so changing this byte alone makes the size
  // read 4.
  tiny[0] = 4;  // a polygon smaller than its header
  TcdGlyph t;
  t.Decompose(tiny.data(), tiny.size());
  EXPECT_TRUE(t.Contours.empty());
}

TEST(GlyphBox, CornersThroughTheMatrix) {
  TcdGlyph g;
  // The order is left, top, right, bottom. With x' = 100 - y, the y range -2 to 10 becomes 90 to
  // 102, and y' = x gives 0 to 4. The turn swaps which corner is the lowest, so the result must be
  // sorted anew and not taken from two mapped corners.
  g.Box = {0, 10, 4, -2};
  TFMatrix4x3 m = IdentityMat();
  m.M[0][0] = 0;  // turned by 90 degrees: x' = -y, y' = x
  m.M[0][1] = 1;
  m.M[1][0] = -1;
  m.M[1][1] = 0;
  m.M[3][0] = 100;
  const TFRect r = g.GetBox(m);
  EXPECT_DOUBLE_EQ(r.Left, 90);
  EXPECT_DOUBLE_EQ(r.Right, 102);
  EXPECT_DOUBLE_EQ(r.Bottom, 0);
  EXPECT_DOUBLE_EQ(r.Top, 4);
}

// --- glyph sets of a real face ---

class LiberationTest : public testing::Test {
 protected:
  void SetUp() override {
    face_ = TcdFontFace::Open("Arial", 0);
    // "Arial" is expected to resolve to the Liberation file. The file name is checked because the
    // sizes and contour counts below hold for that face and could differ in another.
    JV_REQUIRE_INPUT(face_ && face_->FileName().find("LiberationSans-Regular") != std::string::npos,
                     "fonts-liberation");
  }
  std::shared_ptr<TcdFontFace> face_;
};

TEST_F(LiberationTest, WindowsFaceNamesFindTheLiberationFaces) {
  struct Row {
    const char* name;
    uint8_t style;
    const char* file;
  };
  const Row rows[] = {{"Times New Roman", 0, "LiberationSerif-Regular"},
                      {"Courier New", kStyleBold, "LiberationMono-Bold"},
                      {"Arial", kStyleBold | kStyleItalic, "LiberationSans-BoldItalic"}};
  for (const Row& r : rows) {
    auto f = TcdFontFace::Open(r.name, r.style);
    ASSERT_NE(f, nullptr) << r.name;
    EXPECT_NE(f->FileName().find(r.file), std::string::npos) << f->FileName();
  }
}

TEST_F(LiberationTest, TheLetterOHasTwoContours) {
  TcdTextGlyph set;
  set.AddGlyph(*face_, 'O');
  const TcdGlyph* o = set.GetGlyph('O');
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Contours.size(), 2u);
  // Horizontally the box is the advance cell, from 0 to the advance, and not the extent of the
  // ink. That is why text width can be a plain sum of right edges.
  EXPECT_EQ(o->Box.Left, 0);
  EXPECT_GT(o->Box.Right, 3000);  // the advance, about 0.78 of the height
  EXPECT_GT(o->Box.Top, 3000);  // a capital is well over half the cell height
  EXPECT_LT(o->Box.Bottom, 0);  // the round bottom dips below the baseline
  // Contours are closed.
  for (const auto& c : o->Contours) {
    EXPECT_EQ(c.front().X, c.back().X);
    EXPECT_EQ(c.front().Y, c.back().Y);
  }
}

TEST_F(LiberationTest, ABlankHasItsAdvanceAndNoHeight) {
  TcdTextGlyph set;
  set.AddGlyph(*face_, ' ');
  const TcdGlyph* sp = set.GetGlyph(' ');
  ASSERT_NE(sp, nullptr);
  EXPECT_TRUE(sp->Contours.empty());
  EXPECT_GT(sp->Box.Right, 0);
  EXPECT_EQ(sp->Box.Top, 0);
  EXPECT_EQ(sp->Box.Bottom, 0);
}

TEST_F(LiberationTest, CodeAddedTwiceMakesOneGlyphInItsSlot) {
  TcdTextGlyph set;
  set.AddGlyphW(*face_, true, 0x3A9);  // Greek capital omega
  set.AddGlyphW(*face_, true, 300);
  set.AddGlyphW(*face_, true, 300);
  ASSERT_NE(set.UniCodes, nullptr);
  EXPECT_EQ(set.UniCodes->size(), 2u);
  // Slots 0 to 255 belong to the 8-bit codes; wider codes follow in the order they were added.
  // 0x3A9 gets 256 and 300 gets 257, and the repeated 300 adds nothing, so there are 258.
  ASSERT_EQ(set.Glyphs.size(), 258u);
  EXPECT_EQ(set.GetGlyph(300), set.Glyphs[257].get());
  EXPECT_EQ(set.GetGlyphUni(0x3A9), set.Glyphs[256].get());
  EXPECT_EQ(set.GetGlyphUni(301), nullptr);
}

TEST_F(LiberationTest, LoadedTextIsMeasuredFromTheCachedBoxes) {
  TmvExtFont font;
  font.SetName("Arial");
  TcdTextGlyph set;
  set.Loaded("HI", font);
  EXPECT_GT(set.Koef, 0);
  const TcdGlyph* h = set.GetGlyph('H');
  const TcdGlyph* i = set.GetGlyph('I');
  ASSERT_TRUE(h && i);
  // Liberation Sans is a Latin text face whose x-height class is not 1:
  // its reference character is "W", which Koef brings to the engine height.
  set.AddGlyph(*face_, 'W');
  const TcdGlyph* w = set.GetGlyph('W');
  EXPECT_NEAR(set.Koef * (w->Box.Top - w->Box.Bottom), kGlyphHeight, kGlyphHeight * 0.001);
  const TFRect box = set.GetBox("HI", StdMat({1, 1, 1}, {0, 0, 7}));
  EXPECT_DOUBLE_EQ(box.Left, 0);
  // Each glyph moves the next one on by its advance, so the width is the sum of both right edges,
  // while the top is the higher of the two.
  EXPECT_DOUBLE_EQ(box.Right, h->Box.Right + i->Box.Right);
  EXPECT_DOUBLE_EQ(box.Top, std::max(h->Box.Top, i->Box.Top));
  EXPECT_DOUBLE_EQ(box.Z1, 7);
  EXPECT_DOUBLE_EQ(box.Z2, 7);
  // Wide text wins over the 8-bit text when it is given.
  set.LoadedW("xx", u"I", font);
  const TFRect wide = set.GetBoxW("xx", u"I", IdentityMat());
  EXPECT_DOUBLE_EQ(wide.Right, i->Box.Right);
  set.ClearPointsInGplyphs();
  EXPECT_TRUE(set.GetGlyph('H')->Contours.empty());
  EXPECT_DOUBLE_EQ(set.GetBox("HI", IdentityMat()).Right, box.Right);  // boxes suffice
}

// Records what the drawing code sends. PolyPolygon counts contours and not calls, so a letter with
// a hole adds two.
struct RecordingCanvas : TcdGlyphCanvas {
  uint32_t FontColor() const override { return 0x123456; }
  void SetPenAndBrush(uint32_t c, int w) override { colors.push_back(c); }
  void PolyPolygon(const std::vector<TPoint>& p, const std::vector<int>& c) override { polygons += c.size(); }
  void Line(const TPoint& a, const TPoint& b) override { lines.push_back({a, b}); }
  std::vector<uint32_t> colors;
  size_t polygons = 0;
  std::vector<std::pair<TPoint, TPoint>> lines;
};

TEST_F(LiberationTest, DrawingFillsContoursAndDrawsUnderlines) {
  TmvExtFont font;
  font.SetName("Arial");
  TcdTextGlyph set;
  // Loaded with no text at all, yet the "O" and the hyphen drawn below must still appear.
  set.Loaded("", font);
  RecordingCanvas canvas;
  set.DrawTextExt(canvas, kStyleUnderline, "O-", StdMat({0.01, 0.01, 1}, {0, 0, 0}));
  EXPECT_EQ(canvas.polygons, 3u);  // O's two contours and the hyphen
  // One line runs under the whole text, not one under each character.
  ASSERT_EQ(canvas.lines.size(), 1u);
  EXPECT_EQ(canvas.lines[0].first.X, 0);
  EXPECT_EQ(canvas.colors.front(), 0x123456u);
}

// --- the container ---

TEST(Container, CellsByNameAndStyleAndReleaseToEmpty) {
  TcdContainerOfTextGlyphs c;
  TmvExtFont regular, bold;
  regular.SetName("Arial");
  bold.SetName("Arial");
  bold.SetStyle(MakeStyles({fmBold}));
  // Cells keep the order in which they were added, so the regular face is found at 0 and the bold
  // one at 1. The same name in another style gets its own cell.
  c.AddTextGlyphsByFont(regular);
  c.AddTextGlyphsByFont(bold);
  EXPECT_EQ(c.IndexOf("Arial", 0), 0);
  EXPECT_EQ(c.IndexOf("Arial", kStyleBold), 1);
  EXPECT_EQ(c.IndexOf("arial", 0), -1);  // names compare with their case
  EXPECT_EQ(c.GetTextGlyph(2), nullptr);
  // Two holders: the first release leaves both cells in place, and the second brings the count to
  // zero and empties the container.
  c.Reference();
  c.Reference();
  c.Release();
  EXPECT_EQ(c.GetCount(), 2);
  c.Release();
  EXPECT_EQ(c.GetCount(), 0);
  EXPECT_EQ(c.RefCount, 0);
  c.AddTextGlyphsByFont(regular);
  c.Release();  // on an unheld container: emptied again, the count stays 0
  EXPECT_EQ(c.GetCount(), 0);
  EXPECT_EQ(c.RefCount, 0);
  // Each call must return the same object, since a second one would split the cells and the count
  // of holders.
  EXPECT_EQ(&ContainerOfTextGlyphs(), &ContainerOfTextGlyphs());
}

}  // namespace
}  // namespace jv::dwg
