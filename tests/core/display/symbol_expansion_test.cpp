#include "core/display/symbol_expansion.h"

#include "draw_fixture.h"
#include "expansion_fixture.h"
#include "core/files/figure_file.h"
#include "tests/core/files/hand_bytes.h"
#include "tests/temp_folder.h"
#include "tests/pi.h"

#include <array>
#include <filesystem>
#include <numbers>

namespace {

using jv::test::Bytes;
constexpr double kTwoPi = 2 * std::numbers::pi;

// One 56-byte figure record written field by field: type, colour, line
// type, width, two text lengths, slant, seven zero bytes, five reals.
Bytes& Record(Bytes& b, int type, int colour, int lineType, int width, std::initializer_list<double> reals,
              const std::string& text1 = "", int slant = 0) {
  b.u8(type).u8(colour).u8(lineType).u8(width).le16(int(text1.size())).le16(0).u8(slant).zero(7);
  int n = 0;
  for (double r : reals) b.real(r), ++n;
  b.zero(8 * (5 - n));
  if (!text1.empty()) b.raw(text1).u8(0);
  return b;
}

Bytes SymbolHead() { return Bytes().raw("JORVAK SYM1").u8(0); }

struct SymbolFixture : DrawFixture {
  jv::test::TempFolder folder;
  std::unique_ptr<PrimitiveBuffer> buffer = std::make_unique<PrimitiveBuffer>();
  ExpansionTarget target{*buffer, dc, UpdateScaledSizes(DimensionSettings{}, 1.0)};

  void Write(const std::string& name, const Bytes& b) { jv::test::WriteBytes(folder / name, b.b); }
  void Expand(const std::string& name, double x, double y, double angle, double scale, bool keep = false) {
    ExpandSymbol(target, folder.path(), x, y, angle, scale, name, keep);
  }
};

using Symbols = SymbolFixture;

TEST_F(Symbols, UnrotatedSymbolIsOnlyShifted) {
  Bytes b = SymbolHead();
  Record(b, 1, 3, 2, 1, {1, 2, 3, 4});
  Write("a.jvs", b);
  Expand("a.jvs", 10, 20, 0, 1);
  ExpectPrims(*buffer, {Line(11, 22, 13, 24)});
}

TEST_F(Symbols, LineLandsByInsertionPointAngleAndScale) {
  Bytes b = SymbolHead();
  Record(b, 1, 3, 2, 1, {1, 0, 2, 0});
  Record(b, 2, 3, 2, 1, {1, 0, 0.5});
  Write("a.jvs", b);
  Expand("a.jvs", 10, 20, kPi / 2, 2);
  // (1, 0) turned a quarter and doubled: (0, 2)
  ExpectPrims(*buffer, {Line(10, 22, 10, 24), Circle(10, 22, 1)});
}

struct ArcCase {
  const char* name;
  double start, end, angle;
  double wantStart, wantEnd;
};

const ArcCase kArcs[] = {
    {"no_correction", 4.0, 5.0, 1.0, 5.0, 6.0},
    {"end_past_a_turn", 5.5, 6.2, 1.0, 6.5 - kTwoPi, 7.2 - kTwoPi},  // about 0.217 to 0.917
    {"start_below_minus_a_turn", -6.0, -5.0, -1.0, -7.0 + kTwoPi, -6.0 + kTwoPi},
    {"unrotated_stays", 5.5, 6.2, 0.0, 5.5, 6.2},
};

struct SymbolArcs : SymbolFixture, testing::WithParamInterface<ArcCase> {};

TEST_P(SymbolArcs, KeepTheirCounterClockwiseExtent) {
  Bytes b = SymbolHead();
  Record(b, 3, 3, 0, 1, {0, 0, 1, GetParam().start, GetParam().end});
  Write("arc.jvs", b);
  Expand("arc.jvs", 0, 0, GetParam().angle, 1);
  ExpectPrims(*buffer, {Arc(0, 0, 1, GetParam().wantStart, GetParam().wantEnd)}, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Angles, SymbolArcs, testing::ValuesIn(kArcs),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Symbols, RotatedArcOfTheExampleIsNearItsShortForm) {
  Bytes b = SymbolHead();
  Record(b, 3, 3, 0, 1, {0, 0, 1, 5.5, 6.2});
  Write("arc.jvs", b);
  Expand("arc.jvs", 0, 0, 1.0, 1);
  EXPECT_NEAR(buffer->DrawBuf[0].Values[3], 0.217, 0.001);
  EXPECT_NEAR(buffer->DrawBuf[0].Values[4], 0.917, 0.001);
}

TEST_F(Symbols, TextHeightsBecomePaperMillimetres) {
  dc.SizeFactor = 4;
  target.Sizes = UpdateScaledSizes(DimensionSettings{}, 4);
  Bytes b = SymbolHead();
  Record(b, 32, 3, 0, 1, {1, 0, 0.25, 5}, "M6", 1);
  Record(b, 32, 3, 0, 1, {0, 0, 0, 5});  // text length 0: an empty text
  Write("t.jvs", b);
  Expand("t.jvs", 0, 0, kPi / 2, 2);
  // height 5 x scale 2 / size factor 4
  ExpectPrims(*buffer, {Text(0, 2, 0.25 + kPi / 2, 2.5, "M6"), Text(0, 0, kPi / 2, 2.5, "")});
  EXPECT_EQ(buffer->DrawBuf[0].Slant, 1);
}

struct MirrorCase {
  const char* name;
  double angle, scale;
  std::vector<Prim> want;
};

// A negative scale mirrors the symbol across its own Y axis before it is
// turned: a line, an arc (its ends swapped to stay counter-clockwise) and a
// text (at its mirrored place, reading forward along its mirrored line).
const MirrorCase kMirrors[] = {
    {"across_y", 0, -1,
     {Line(-1, 2, -3, 4), Arc(-1, 0, 1, kPi / 2, kPi), Text(-1, 0, -0.25, 5, "M")}},
    // turned half a turn too: the mirror image across the X axis
    {"across_x", kPi, -1,
     {Line(1, -2, 3, -4), Arc(1, 0, 1, 3 * kPi / 2, kTwoPi), Text(1, 0, 2 * kPi - 0.25, 5, "M")}},
    {"doubled", 0, -2, {Line(-2, 4, -6, 8), Arc(-2, 0, 2, kPi / 2, kPi), Text(-2, 0, -0.25, 10, "M")}},
};

struct MirroredSymbols : SymbolFixture, testing::WithParamInterface<MirrorCase> {};

TEST_P(MirroredSymbols, AreTheMirrorImage) {
  Bytes b = SymbolHead();
  Record(b, 1, 3, 0, 1, {1, 2, 3, 4});
  Record(b, 3, 3, 0, 1, {1, 0, 1, 0, kPi / 2});
  Record(b, 32, 3, 0, 1, {1, 0, 0.25, 5}, "M");
  Write("m.jvs", b);
  Expand("m.jvs", 0, 0, GetParam().angle, GetParam().scale);
  ExpectPrims(*buffer, GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Placements, MirroredSymbols, testing::ValuesIn(kMirrors),
                         [](const auto& i) { return std::string(i.param.name); });

struct ColourCase {
  const char* name;
  int callerColour;
  bool keep;
  int wantColour;  // -1: the file's own colours
};

const ColourCase kColours[] = {
    {"own_colours", 2, false, -1},    {"erasing", 17, false, 17}, {"trapped", 20, false, 20},
    {"highlight", 21, false, 21},     {"other_layer", 23, false, 23},
    {"preview_keeps", 22, true, 22},  // a preview pen colours the whole symbol
};

struct SymbolColours : SymbolFixture, testing::WithParamInterface<ColourCase> {};

TEST_P(SymbolColours, FollowTheColourRule) {
  Bytes b = SymbolHead();
  Record(b, 1, 3, 2, 2, {0, 0, 1, 0});
  Record(b, 2, 5, 4, 3, {0, 0, 1});
  Write("c.jvs", b);
  dc.SelectPen(GetParam().callerColour, 0, 1);
  Expand("c.jvs", 0, 0, 0, 1, GetParam().keep);
  ASSERT_EQ(buffer->DrawBufCount, 2);
  const int want0 = GetParam().wantColour < 0 ? 3 : GetParam().wantColour;
  const int want1 = GetParam().wantColour < 0 ? 5 : GetParam().wantColour;
  EXPECT_EQ(buffer->DrawBuf[0].Color, want0);
  EXPECT_EQ(buffer->DrawBuf[1].Color, want1);
  // line types and widths always come from the file
  EXPECT_EQ(buffer->DrawBuf[0].LineType, 2);
  EXPECT_EQ(buffer->DrawBuf[0].LineWidth, 2);
  EXPECT_EQ(buffer->DrawBuf[1].LineType, 4);
  EXPECT_EQ(buffer->DrawBuf[1].LineWidth, 3);
  // and the pen is left as the last figure set it
  EXPECT_EQ(dc.ActiveLineType, 4);
  EXPECT_EQ(dc.ActiveColor, want1);
}

INSTANTIATE_TEST_SUITE_P(Pens, SymbolColours, testing::ValuesIn(kColours),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Symbols, NamesAreFoundIgnoringLetterCase) {
  Bytes b = SymbolHead();
  Record(b, 1, 3, 0, 1, {0, 0, 1, 0});
  Write("Bolt.JVS", b);
  Expand("BOLT.jvs", 0, 0, 0, 1);
  ExpectPrims(*buffer, {Line(0, 0, 1, 0)});
}

struct MissingCase {
  const char* name;
  std::string fileName;
  double angle;
  std::array<DPoint, 4> frame;  // its corners, counter-clockwise from the lower left
};

// At (7, 8), a size factor of 2: the name 5 high (2.5 paper mm), each byte
// half as wide, 1 (0.5 paper mm) between it and the frame.
const MissingCase kMissing[] = {
    {"not_there", "nut.jvs", 0, {{{6, 7}, {25.5, 7}, {25.5, 14}, {6, 14}}}},
    // names leaving the symbol folder are refused like missing files
    {"parent_folder", "../outside.jvs", 0, {{{6, 7}, {43, 7}, {43, 14}, {6, 14}}}},
    {"absolute", "/etc/passwd", 0, {{{6, 7}, {35.5, 7}, {35.5, 14}, {6, 14}}}},
    // the mark turns with the placement
    {"turned", "nut.jvs", kPi / 2, {{{8, 7}, {8, 26.5}, {1, 26.5}, {1, 7}}}},
};

struct MissingSymbols : SymbolFixture, testing::WithParamInterface<MissingCase> {};

// A symbol not found was drawn not at all, so it could be neither seen,
// picked nor trapped. It stands as its stored name in a frame at the
// insertion point, sized on paper whatever its scale, and the buffer says
// it only stands in, so that the exports leave it out.
TEST_P(MissingSymbols, StandAsTheirNameInAFrame) {
  // a file that exists just outside the folder must still not be read
  Bytes b = SymbolHead();
  Record(b, 1, 3, 0, 1, {0, 0, 1, 0});
  jv::test::WriteBytes(folder.path().parent_path() / "outside.jvs", b.b);
  dc.SizeFactor = 2;
  target.Sizes = UpdateScaledSizes(DimensionSettings{}, 2);
  dc.SelectPen(6, 1, 2);
  buffer->AddPrimitive(dc, kPrimLine, {0, 0, 1, 1});
  Expand(GetParam().fileName, 7, 8, GetParam().angle, 3);
  std::filesystem::remove(folder.path().parent_path() / "outside.jvs");
  const auto& c = GetParam().frame;
  ExpectPrims(*buffer, {Line(c[0].x, c[0].y, c[1].x, c[1].y), Line(c[1].x, c[1].y, c[2].x, c[2].y),
                        Line(c[2].x, c[2].y, c[3].x, c[3].y), Line(c[3].x, c[3].y, c[0].x, c[0].y),
                        Text(7, 8, GetParam().angle, 2.5, GetParam().fileName)});
  EXPECT_TRUE(buffer->MarkOnly);
  EXPECT_EQ(buffer->DrawBuf[4].Color, 6);  // in the element's pen
  EXPECT_EQ(InkCount(image), 0);           // drawn by the window from the buffer, not here
}

INSTANTIATE_TEST_SUITE_P(Names, MissingSymbols, testing::ValuesIn(kMissing),
                         [](const auto& i) { return std::string(i.param.name); });

// A file of the name that is no symbol file drew its path on the window
// alone, where nothing could pick it: it stands as the same mark.
TEST_F(Symbols, WrongMagicStandsAsItsMarkToo) {
  Bytes b = Bytes().raw("JORVAK SYM2").u8(0);
  Record(b, 1, 3, 0, 1, {0, 0, 1, 0});
  Write("w.jvs", b);
  buffer->AddPrimitive(dc, kPrimLine, {0, 0, 1, 1});
  Expand("w.jvs", 0, 0, 0, 1);
  ASSERT_EQ(buffer->DrawBufCount, 5);
  EXPECT_EQ(buffer->DrawBuf[4].Text, "w.jvs");
  EXPECT_TRUE(buffer->MarkOnly);
  EXPECT_EQ(InkCount(image), 0);
}

// A sound file that gives nothing to see drew nothing, and nothing could
// pick or delete its symbol: it stands as the same mark.
struct EmptyCase {
  const char* name;
  Bytes file;
};
const EmptyCase kEmpty[] = {
    {"no_figure", SymbolHead()},
    // a text without a character draws nothing
    {"empty_text", [] {
       Bytes b = SymbolHead();
       return Record(b, jv::kFigureText, 3, 0, 1, {0, 0, 0, 2.5});
     }()},
};

struct EmptySymbols : SymbolFixture, testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptySymbols, StandAsTheirNameInAFrame) {
  Write("e.jvs", GetParam().file);
  Expand("e.jvs", 0, 0, 0, 1);
  ASSERT_EQ(buffer->DrawBufCount, 5);
  EXPECT_EQ(buffer->DrawBuf[4].Text, "e.jvs");
  EXPECT_TRUE(buffer->MarkOnly);
}

INSTANTIATE_TEST_SUITE_P(Files, EmptySymbols, testing::ValuesIn(kEmpty),
                         [](const auto& i) { return std::string(i.param.name); });

// The file is read at every expansion: once it is back, the symbol is
// drawn from it again, as its figures and no mark.
TEST_F(Symbols, SymbolWhoseFileIsBackIsDrawnAgain) {
  Expand("back.jvs", 10, 20, 0, 1);
  ASSERT_TRUE(buffer->MarkOnly);
  Bytes b = SymbolHead();
  Record(b, 1, 3, 0, 1, {0, 0, 1, 0});
  Write("back.jvs", b);
  Expand("back.jvs", 10, 20, 0, 1);
  ExpectPrims(*buffer, {Line(10, 20, 11, 20)});
  EXPECT_FALSE(buffer->MarkOnly);
}

// Every figure of a symbol of more than a thousand figures is expanded,
// in file order: the last one was once dropped with all past the 999th.
TEST_F(Symbols, EveryFigureOfALargeSymbolIsExpanded) {
  Bytes b = SymbolHead();
  for (int i = 0; i < 1100; ++i) Record(b, 1, 3, 0, 1, {double(i), 0, double(i), 1});
  Write("many.jvs", b);
  Expand("many.jvs", 100, 100, 0, 1);
  ASSERT_EQ(buffer->DrawBufCount, 1100);
  EXPECT_EQ(buffer->DrawBuf[1099].Values, (std::array<double, 8>{1199, 100, 1199, 101}));
  EXPECT_FALSE(buffer->Dropped);
}

TEST_F(Symbols, CutLastRecordKeepsWhatCameBefore) {
  Bytes b = SymbolHead();
  Record(b, 1, 3, 0, 1, {0, 0, 1, 0});
  Record(b, 99, 3, 0, 1, {});  // an unknown figure is skipped
  Record(b, 2, 3, 0, 1, {0, 0, 1});
  b.b.resize(b.b.size() - 10);
  Write("cut.jvs", b);
  Expand("cut.jvs", 0, 0, 0, 1);
  ExpectPrims(*buffer, {Line(0, 0, 1, 0)});
}

}  // namespace
