// The NC view's block parser and executor: words and their scaling, the
// comment and "%" rules, the modal machine and the moves it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cam/ncview/nc_interpreter.h"
#include "cam/ncview/nc_view_transform.h"

namespace {

// ---- parser -------------------------------------------------------------------

struct ParseCase {
  const char* name;
  std::string text;
  int words;
  std::uint32_t flags;
  double x, y, z;
};

const ParseCase kParseCases[] = {
    // no decimal point: thousandths
    {"Thousandths", "G01X10Y5", 3, jv::kNcHasX | jv::kNcHasY, 0.010, 0.005, 0},
    {"DecimalPointIsUnits", "G01X10.Y5.", 3, jv::kNcHasX | jv::kNcHasY, 10, 5, 0},
    {"LowerCaseIsNoWord", "g01x5", 0, 0, 0, 0, 0},
    // "+" is not part of a number: X gets an empty number text
    {"PlusSignReadsZero", "X+5.", 1, jv::kNcHasX, 0, 0, 0},
    // conversion stops where the text stops being a number
    {"SecondMinusEndsNumber", "X-1.5-2", 1, jv::kNcHasX, -1.5, 0, 0},
    {"BlanksBetweenWords", "N10 G00 X1.5 Y-2. Z3", 5, jv::kNcHasX | jv::kNcHasY | jv::kNcHasZ, 1.5, -2, 0.003},
    {"LastWordWins", "X1.X2.", 2, jv::kNcHasX, 2, 0, 0},
    {"LoneDotIsZero", "Z.", 1, jv::kNcHasZ, 0, 0, 0},
    {"Empty", "", 0, 0, 0, 0, 0},
};

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, WordsAndAxisValues) {
  const ParseCase& c = GetParam();
  jv::NcInterpreter nc;
  EXPECT_EQ(nc.ParseBlock(c.text), c.words);
  EXPECT_EQ(nc.Block.WordCount, c.words);
  EXPECT_EQ(nc.Block.Flags, c.flags);
  EXPECT_DOUBLE_EQ(nc.Block.X, c.x);
  EXPECT_DOUBLE_EQ(nc.Block.Y, c.y);
  EXPECT_DOUBLE_EQ(nc.Block.Z, c.z);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ParseTest, testing::ValuesIn(kParseCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ParseBlock, SlotsKeepTheNumberAsWrittenAndResetBetweenBlocks) {
  jv::NcInterpreter nc;
  nc.ParseBlock("G01X10I2.R-3");
  EXPECT_EQ(nc.Block.Words[1].Letter, 'X');
  EXPECT_DOUBLE_EQ(nc.Block.Words[1].Value, 10);  // the slot is not scaled
  EXPECT_DOUBLE_EQ(nc.Block.I, 2);
  EXPECT_DOUBLE_EQ(nc.Block.R, -0.003);
  nc.ParseBlock("M05");
  EXPECT_EQ(nc.Block.Flags, 0u);
  EXPECT_DOUBLE_EQ(nc.Block.X, 0);
  EXPECT_EQ(nc.Block.Words[1].Letter, '*');
}

TEST(ParseBlock, LongInputIsCutToTheRecord) {
  jv::NcInterpreter nc;
  std::string many;
  for (int i = 0; i < 40; ++i) many += "G1";
  many += "X5.";
  EXPECT_EQ(nc.ParseBlock(many), jv::kNcMaxWords);
  EXPECT_EQ(nc.Block.Flags & jv::kNcHasX, 0u);  // the 41st word is dropped
  // 100 digits: the number keeps its first 82.
  EXPECT_EQ(nc.ParseBlock("X" + std::string(100, '1') + "Y2."), 2);
  EXPECT_NEAR(nc.Block.X / 1.111111111e78, 1.0, 1e-9);
  EXPECT_DOUBLE_EQ(nc.Block.Y, 2);
}

struct PrepareCase {
  const char* name;
  std::string line;
  std::optional<std::string> text;
};

const PrepareCase kPrepareCases[] = {
    {"CommentCut", "G01X1.(SIDE A)Y2.", "G01X1."},
    {"OnlyComment", "(DRILL-5)", ""},
    {"PercentLine", "%", std::nullopt},
    {"PercentAnywhere", "O100 %", std::nullopt},
    {"Plain", "G90G00X1.", "G90G00X1."},
    // a "%" past the 255 characters the block takes does not count
    {"PercentBeyondLength", std::string(260, 'X') + "%", std::string(255, 'X')},
};

class PrepareTest : public testing::TestWithParam<PrepareCase> {};

TEST_P(PrepareTest, BlockText) { EXPECT_EQ(jv::PrepareBlockText(GetParam().line), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Lines, PrepareTest, testing::ValuesIn(kPrepareCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- executor -----------------------------------------------------------------

struct Seg {
  double x1, y1, z1, x2, y2, z2;
  int style;
  std::uint32_t color;
};

struct Recorder : jv::NcPathSink {
  std::vector<Seg> segs;
  void Line3D(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t style,
              std::uint32_t color) override {
    segs.push_back({x1, y1, z1, x2, y2, z2, style, color});
  }
};

// Runs the lines from a fresh start with the tool at (0, 0, 10).
struct Machine {
  Recorder rec;
  jv::NcInterpreter nc;
  std::int32_t runState = jv::kNcRunning;
  Machine() {
    nc.Sink = &rec;
    nc.RetractHeight = 10;
    nc.StartProgram();
  }
  void Run(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
      if (nc.ParseBlock(l) != 0) nc.ExecuteBlock(runState);
  }
};

constexpr std::uint32_t W = jv::kNcWhite, Yl = jv::kNcYellow;
constexpr int Sol = jv::kNcSolid, Dot = jv::kNcDotted;

struct MoveCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<Seg> segs;  // all segments drawn, in order
  double x, y, z;         // position afterwards
  std::int32_t runState = jv::kNcRunning;
};

const MoveCase kMoveCases[] = {
    {"RapidAbsolute", {"G90G00X10.Y5.Z2."}, {{0, 0, 10, 10, 5, 2, Dot, Yl}}, 10, 5, 2},
    {"FeedThousandths", {"G90G01X10Y5"}, {{0, 0, 10, 0.01, 0.005, 10, Sol, W}}, 0.01, 0.005, 10},
    {"ZOnlyAbsolute", {"G90G00Z5."}, {{0, 0, 10, 0, 0, 5, Dot, Yl}}, 0, 0, 5},
    {"ZIncremental", {"G91G00Z5."}, {{0, 0, 10, 0, 0, 15, Dot, Yl}}, 0, 0, 15},
    // a move before any G word is drawn white in the modal mode (rapid)
    {"BeforeAnyG", {"X1.Y1."}, {{0, 0, 10, 1, 1, 10, Dot, W}}, 1, 1, 10},
    {"ModalFeed", {"G01X1.", "Y2."}, {{0, 0, 10, 1, 0, 10, Sol, W}, {1, 0, 10, 1, 2, 10, Sol, W}}, 1, 2, 10},
    {"DwellEndsBlock", {"G04P1000X5."}, {}, 0, 0, 10},
    {"RWordAloneMovesNothing", {"G01R5."}, {}, 0, 0, 10},
    // moves come after the M words, so the block still moves
    {"M30MidLineStillMoves", {"G01X1.M30Y2."}, {{0, 0, 10, 1, 2, 10, Sol, W}}, 1, 2, 10, jv::kNcProgramEnd},
    {"M00", {"M00"}, {}, 0, 0, 10, jv::kNcStopM00},
    {"M01", {"M01"}, {}, 0, 0, 10, jv::kNcStopM01},
    {"M02", {"M02"}, {}, 0, 0, 10, jv::kNcProgramEnd},
    {"G92SetsWithoutDrawing", {"G92X1.Y2.Z3."}, {}, 1, 2, 3},
    {"G92MissingWordsAreZero", {"G00X4.Y4.", "G92X1."}, {{0, 0, 10, 4, 4, 10, Dot, Yl}}, 1, 0, 0},
    // back to the reference point through (X, Y) at the retract height
    {"G28", {"G00X5.Y5.Z1.", "G91G28X0Y0"}, {{0, 0, 10, 5, 5, 1, Dot, Yl}, {5, 5, 1, 0, 0, 10, Dot, Yl}}, 0, 0, 10},
    {"G43", {"G43Z50.H1"}, {{0, 0, 10, 0, 0, 50, Dot, W}}, 0, 0, 50},
    // the axis words belong to G43 and G92, not to a second move
    {"G43Incremental", {"G91G43Z50.H1"}, {{0, 0, 10, 0, 0, 50, Dot, W}}, 0, 0, 50},
    {"G92Incremental", {"G91G92X1."}, {}, 1, 0, 0},
    {"UnknownCodesIgnored", {"G17G40G54G98M03S1000T1"}, {}, 0, 0, 10},
};

class MoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, DrawsAndEndsAt) {
  const MoveCase& c = GetParam();
  Machine m;
  m.Run(c.lines);
  ASSERT_EQ(m.rec.segs.size(), c.segs.size());
  for (size_t i = 0; i < c.segs.size(); ++i) {
    const Seg& a = m.rec.segs[i];
    const Seg& e = c.segs[i];
    SCOPED_TRACE(i);
    EXPECT_NEAR(a.x1, e.x1, 1e-9);
    EXPECT_NEAR(a.y1, e.y1, 1e-9);
    EXPECT_NEAR(a.z1, e.z1, 1e-9);
    EXPECT_NEAR(a.x2, e.x2, 1e-9);
    EXPECT_NEAR(a.y2, e.y2, 1e-9);
    EXPECT_NEAR(a.z2, e.z2, 1e-9);
    EXPECT_EQ(a.style, e.style);
    EXPECT_EQ(a.color, e.color);
  }
  EXPECT_NEAR(m.nc.State.X, c.x, 1e-9);
  EXPECT_NEAR(m.nc.State.Y, c.y, 1e-9);
  EXPECT_NEAR(m.nc.State.Z, c.z, 1e-9);
  EXPECT_EQ(m.runState, c.runState);
}

INSTANTIATE_TEST_SUITE_P(Blocks, MoveTest, testing::ValuesIn(kMoveCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Execute, G28SetsAbsoluteAgain) {
  Machine m;
  m.Run({"G91", "G28X0Y0", "G00X3."});
  EXPECT_EQ(m.nc.State.Absolute, 1);
  EXPECT_NEAR(m.nc.State.X, 3, 1e-12);
}

// The drilling writer gives R and Z only on the cycle's own line; the later
// holes drill from where the tool stands to R and on to the bottom as well.
// Without G98 each hole returns to R, as a control starts.
TEST(Execute, CycleHolesUntilG80) {
  Machine m;
  m.Run({"G90G00X10.Y10.", "G83R2.Z-10.Q3.F100", "X20.Y10.", "G80", "X30."});
  const std::vector<Seg>& s = m.rec.segs;
  ASSERT_EQ(s.size(), 9u);
  // the cycle line: a hole where the tool stands
  EXPECT_EQ(s[1].style, Dot);
  EXPECT_DOUBLE_EQ(s[2].z1, 10);  // from the tool's height
  EXPECT_DOUBLE_EQ(s[2].z2, 2);
  EXPECT_EQ(s[2].color, Yl);
  EXPECT_DOUBLE_EQ(s[3].z1, 2);
  EXPECT_DOUBLE_EQ(s[3].z2, -10);
  EXPECT_EQ(s[3].style, Sol);
  EXPECT_DOUBLE_EQ(s[4].z2, 2);  // back to R
  EXPECT_EQ(s[4].style, Dot);
  // next hole: a dotted move at the R height, then down to the bottom
  EXPECT_DOUBLE_EQ(s[5].x2, 20);
  EXPECT_DOUBLE_EQ(s[5].z2, 2);
  EXPECT_DOUBLE_EQ(s[6].x1, 20);
  EXPECT_DOUBLE_EQ(s[6].z1, 2);
  EXPECT_DOUBLE_EQ(s[6].z2, -10);
  EXPECT_DOUBLE_EQ(s[7].z2, 2);
  // after G80 an ordinary rapid move, where the cycle left the tool
  EXPECT_DOUBLE_EQ(s[8].x2, 30);
  EXPECT_DOUBLE_EQ(s[8].z2, 2);
}

// Where the tool goes between holes and after G80: G98 back to the height
// it came from (R when that is lower, after first rising to R), G99 to R.
struct RetractCase {
  const char* name;
  std::vector<std::string> lines;
  double between;  // height of the rapid move to the second hole
  double after;    // height of the move after G80
};

const RetractCase kRetractCases[] = {
    {"StartsAsG99", {"G90G00X10.Y10.", "G81R2.Z-5.F100", "X20.", "G80", "X30."}, 2, 2},
    {"G98ToTheStartHeight", {"G90G00X10.Y10.", "G98G81R2.Z-5.F100", "X20.", "G80", "X30."}, 10, 10},
    {"G99AfterG98", {"G98", "G90G00X10.Y10.", "G99G81R2.Z-5.F100", "X20.", "G80", "X30."}, 2, 2},
    {"G98BelowRRisesToR", {"G90G00X10.Y10.Z1.", "G98G81R2.Z-5.F100", "X20.", "G80", "X30."}, 2, 2},
    {"G98KeptForTheNextCycle", {"G98G73R2.Z-5.Q1.F100", "G80", "G00X10.", "G81R2.Z-5.F100", "X20.", "G80", "X30."}, 10,
     10},
};

class RetractTest : public testing::TestWithParam<RetractCase> {};

TEST_P(RetractTest, HeightBetweenHolesAndAfterTheCycle) {
  const RetractCase& c = GetParam();
  Machine m;
  m.Run(c.lines);
  const std::vector<Seg>& s = m.rec.segs;
  const auto to = [&](double x) {
    for (const Seg& seg : s)
      if (seg.x2 == x && seg.x1 != x) return seg;
    ADD_FAILURE() << "no move to X" << x;
    return Seg{};
  };
  EXPECT_DOUBLE_EQ(to(20).z2, c.between);
  EXPECT_DOUBLE_EQ(to(20).z1, c.between);
  EXPECT_DOUBLE_EQ(to(30).z2, c.after);
  // every hole reaches the bottom from R
  int bottoms = 0;
  for (const Seg& seg : s) bottoms += seg.style == Sol && seg.z1 == 2 && seg.z2 == -5;
  EXPECT_GE(bottoms, 2);
  // no move goes below R on its way over the holes
  for (const Seg& seg : s)
    if (seg.x1 != seg.x2 || seg.y1 != seg.y2) EXPECT_GE(std::min(seg.z1, seg.z2), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cycles, RetractTest, testing::ValuesIn(kRetractCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Execute, G00EndsTheCycle) {
  Machine m;
  m.Run({"G81Z-5.R2.", "G00X5."});
  EXPECT_EQ(m.nc.State.CycleMode, 0);
  EXPECT_EQ(m.rec.segs.back().x2, 5);  // a plain move, at the R height the hole left
  EXPECT_EQ(m.rec.segs.back().z2, 2);
}

// ---- arcs ---------------------------------------------------------------------

// Every chord end lies on the circle, chords are at most 5 degrees long and
// the first starts at the position.
void ExpectOnCircle(const std::vector<Seg>& segs, double cx, double cy, double r) {
  ASSERT_FALSE(segs.empty());
  for (const Seg& s : segs) {
    EXPECT_NEAR(std::hypot(s.x2 - cx, s.y2 - cy), r, 1e-9);
    EXPECT_LE(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 2 * r * std::sin(0.0436332313) + 1e-9);
    EXPECT_EQ(s.style, Sol);
  }
}

struct ArcCase {
  const char* name;
  std::vector<std::string> lines;
  double cx, cy, r;
  double midX, midY;  // a point the arc passes near (middle chord end)
  double endX, endY;
};

const ArcCase kArcCases[] = {
    // 10 apart = 2R: the half circle around (5, 0), clockwise over the top
    {"HalfCircleR", {"G90G00Z0", "G02X10.Y0.R5."}, 5, 0, 5, 5, 5, 10, 0},
    {"HalfCircleCCW", {"G90G00Z0", "G03X10.Y0.R5."}, 5, 0, 5, 5, -5, 10, 0},
    // quarter arc with I/J relative to the position
    {"QuarterIJ", {"G90G00X10.Y0Z0", "G03X0Y10.I-10.J0"}, 0, 0, 10, 7.0710678, 7.0710678, 0, 10},
    {"QuarterIncremental", {"G91G00X10.", "G03X-10.Y10.I-10."}, 0, 0, 10, 7.0710678, 7.0710678, 0, 10},
    // positive R: the short arc; negative R: the long one
    {"ShortArcR", {"G90G00X10.Y0Z0", "G03X0Y10.R10."}, 0, 0, 10, 7.0710678, 7.0710678, 0, 10},
    {"LongArcR", {"G90G00X10.Y0Z0", "G03X0Y10.R-10."}, 10, 10, 10, 17.0710678, 17.0710678, 0, 10},
    {"LongArcCW", {"G90G00X10.Y0Z0", "G02X0Y10.R-10."}, 0, 0, 10, -7.0710678, -7.0710678, 0, 10},
};

class ArcTest : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcTest, ChordsOnTheCircle) {
  const ArcCase& c = GetParam();
  Machine m;
  std::vector<std::string> setup(c.lines.begin(), c.lines.end() - 1);
  m.Run(setup);
  m.rec.segs.clear();
  m.Run({c.lines.back()});
  ExpectOnCircle(m.rec.segs, c.cx, c.cy, c.r);
  // passes the expected middle point within a chord's sag
  double best = 1e9;
  for (const Seg& s : m.rec.segs) best = std::min(best, std::hypot(s.x2 - c.midX, s.y2 - c.midY));
  EXPECT_LT(best, c.r * 0.0873);
  EXPECT_NEAR(m.rec.segs.back().x2, c.endX, 1e-9);
  EXPECT_NEAR(m.rec.segs.back().y2, c.endY, 1e-9);
  EXPECT_NEAR(m.nc.State.X, c.endX, 1e-9);
  EXPECT_NEAR(m.nc.State.Y, c.endY, 1e-9);
  EXPECT_EQ(m.rec.segs.front().color, jv::kNcWhite);
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcTest, testing::ValuesIn(kArcCases),
                         [](const auto& i) { return std::string(i.param.name); });

struct FullCircleCase {
  const char* name;
  std::string setup, block;
  double cx, cy, r;
  double x, y;      // the position, before and after
  bool firstDown;   // the first chord runs downwards
};

const FullCircleCase kFullCircleCases[] = {
    // no X and Y: around the point 5 to the right, counter-clockwise from its left end
    {"NoXY", "G90G00X1.Y1.Z0", "G03I5.", 6, 1, 5, 1, 1, true},
    // an end equal to the position: clockwise from the right end
    {"EndAtPosition", "G90G00X1.Y0Z0", "G02X1.Y0I-1.", 0, 0, 1, 1, 0, true},
    {"EndAtPositionCCW", "G90G00X1.Y0Z0", "G03X1.Y0I-1.", 0, 0, 1, 1, 0, false},
};

class FullCircleTest : public testing::TestWithParam<FullCircleCase> {};

TEST_P(FullCircleTest, WholeTurnBackToThePosition) {
  const FullCircleCase& c = GetParam();
  Machine m;
  m.Run({c.setup});
  m.rec.segs.clear();
  m.Run({c.block});
  ExpectOnCircle(m.rec.segs, c.cx, c.cy, c.r);
  ASSERT_GE(m.rec.segs.size(), 72u);  // a whole turn of 5-degree chords
  EXPECT_EQ(m.rec.segs.front().y2 < m.rec.segs.front().y1, c.firstDown);
  EXPECT_NEAR(m.rec.segs.back().x2, c.x, 1e-9);
  EXPECT_NEAR(m.rec.segs.back().y2, c.y, 1e-9);
  EXPECT_DOUBLE_EQ(m.nc.State.X, c.x);
  EXPECT_DOUBLE_EQ(m.nc.State.Y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Arcs, FullCircleTest, testing::ValuesIn(kFullCircleCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Arc, RadiusTooSmallDrawsNothingButMovesOn) {
  Machine m;
  m.Run({"G90G00Z0"});
  m.rec.segs.clear();
  m.Run({"G02X10.Y0R2."});
  EXPECT_TRUE(m.rec.segs.empty());
  EXPECT_EQ(m.nc.Fault, jv::kNcRadiusTooShort);
  // the next block starts where this one ends, as after any other block
  EXPECT_DOUBLE_EQ(m.nc.State.X, 10);
  m.Run({"G01X12."});
  ASSERT_EQ(m.rec.segs.size(), 1u);
  EXPECT_DOUBLE_EQ(m.rec.segs[0].x1, 10);
}

// I and J that put the end off the circle by more than a control allows
// (0.028, and a thousandth of the radius) draw nothing and are told; within
// it the arc is drawn. The fault lasts one block.
struct OffCircleCase {
  const char* name;
  const char* block;  // from (56, -7)
  jv::NcBlockFault fault;
};

const OffCircleCase kOffCircleCases[] = {
    {"EndOffBy034", "G03X50.Y-5.I-6.J-10.", jv::kNcRadiiDiffer},
    // 0.018 off a radius of 10: beyond the relative limit only
    {"EndOffBy0018", "G03X50.Y-5.I-6.03J-8.", jv::kNcNoFault},
    // 0.05 off a radius of 100 is within the relative limit
    {"LargeRadiusRelative", "G03X-144.05Y-6.95I-100.J0.05", jv::kNcNoFault},
    {"ROnTheChord", "G03X50.Y-5.R11.", jv::kNcNoFault},
    {"RShortOfTheChord", "G03X50.Y-5.R3.", jv::kNcRadiusTooShort},
};

class OffCircleTest : public testing::TestWithParam<OffCircleCase> {};

TEST_P(OffCircleTest, BlockIsDrawnOrTold) {
  Machine m;
  m.Run({"G90G00X56.Y-7.Z0"});
  m.rec.segs.clear();
  m.Run({GetParam().block});
  EXPECT_EQ(m.nc.Fault, GetParam().fault);
  EXPECT_EQ(m.rec.segs.empty(), GetParam().fault != jv::kNcNoFault);
  EXPECT_NE(m.nc.State.X, 56);  // on from the block's end either way
  m.Run({"G01X0."});
  EXPECT_EQ(m.nc.Fault, jv::kNcNoFault);
}

INSTANTIATE_TEST_SUITE_P(Arcs, OffCircleTest, testing::ValuesIn(kOffCircleCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A radius to the start or the end below 0.00127 is refused as none, as
// LinuxCNC's rs274 refuses it ("Zero-radius arc"); the circle the words
// G02I0.J0. stood for was drawn as a point before. Nothing is drawn; a
// circle leaves the tool where it is, an arc goes on from its end.
struct ZeroRadiusCase {
  const char* name;
  const char* block;  // from (56, -7)
  jv::NcBlockFault fault;
  double endX;
};

const ZeroRadiusCase kZeroRadiusCases[] = {
    {"CircleOfNoRadius", "G02I0.J0.", jv::kNcZeroRadius, 56},
    {"CircleBelowTheLeast", "G03I0.001J0.", jv::kNcZeroRadius, 56},
    {"CircleJustAboveTheLeast", "G03I0.0013J0.", jv::kNcNoFault, 56},
    {"EndsAlikeWithoutCentre", "G02X56.Y-7.I0.J0.", jv::kNcZeroRadius, 56},
    // R over ends alike gives no centre either
    {"EndsAlikeByR", "G02X56.Y-7.R5.", jv::kNcZeroRadius, 56},
    // the centre on the start: told before the radii that differ
    {"CentreOnTheStart", "G02X60.Y-7.I0.J0.", jv::kNcZeroRadius, 60},
    {"CentreOnTheEnd", "G03X56.001Y-7.I0.0005J0.", jv::kNcZeroRadius, 56.001},
};

class ZeroRadiusTest : public testing::TestWithParam<ZeroRadiusCase> {};

TEST_P(ZeroRadiusTest, BlockIsToldAsAControlRefusesIt) {
  const ZeroRadiusCase& c = GetParam();
  Machine m;
  m.Run({"G90G00X56.Y-7.Z0"});
  m.rec.segs.clear();
  m.Run({c.block});
  EXPECT_EQ(m.nc.Fault, c.fault);
  EXPECT_EQ(m.rec.segs.empty(), c.fault != jv::kNcNoFault);
  EXPECT_DOUBLE_EQ(m.nc.State.X, c.endX);
}

INSTANTIATE_TEST_SUITE_P(Arcs, ZeroRadiusTest, testing::ValuesIn(kZeroRadiusCases),
                         [](const auto& i) { return std::string(i.param.name); });

double PathLength(const std::vector<Seg>& segs) {
  double length = 0;
  for (const Seg& s : segs) length += std::hypot(s.x2 - s.x1, s.y2 - s.y1);
  return length;
}

TEST(Arc, SmallRadiusArcsTakeTheirOwnCentre) {
  Machine m;
  m.Run({"G90G00X0Y0Z0"});
  m.rec.segs.clear();
  // a quarter arc about (0, 0.05), not a half circle over the chord
  m.Run({"G03X0.05Y0.05R0.05"});
  ExpectOnCircle(m.rec.segs, 0, 0.05, 0.05);
  EXPECT_NEAR(PathLength(m.rec.segs), 0.0785398, 0.005 * 0.0785398);
  EXPECT_NEAR(m.rec.segs.back().x2, 0.05, 1e-12);
  EXPECT_NEAR(m.rec.segs.back().y2, 0.05, 1e-12);
  // a chord of 0.006 under a radius of 0.05, clockwise over the top
  m.Run({"G00X1.Y0"});
  m.rec.segs.clear();
  m.Run({"G02X1.006Y0.0R0.05"});
  ASSERT_FALSE(m.rec.segs.empty());
  const double cy = -std::sqrt(0.05 * 0.05 - 0.003 * 0.003);
  ExpectOnCircle(m.rec.segs, 1.003, cy, 0.05);
  EXPECT_GT(m.rec.segs.front().y2, 0);
  m.rec.segs.clear();
  m.Run({"G01X2."});
  ASSERT_EQ(m.rec.segs.size(), 1u);
  EXPECT_NEAR(m.rec.segs[0].x1, 1.006, 1e-12);
  EXPECT_NEAR(m.rec.segs[0].y1, 0, 1e-12);
}

// Records the centre the interpreter tells before the chords.
struct CentreRecorder : Recorder {
  double cx = 0, cy = 0;
  bool clockwise = false;
  void ArcCentre(double x, double y, bool cw) override { cx = x, cy = y, clockwise = cw; }
};

TEST(Arc, RadiusFormCentresAcrossScales) {
  for (double chord : {0.001, 0.005, 0.01, 1.0, 100.0}) {
    for (double radius : {chord / 2 * 1.0001, chord / 2 * 1.3, chord * 20}) {
      for (const char* code : {"G02", "G03"}) {
        for (int sign : {1, -1}) {
          char text[160];
          // a slanted chord from a point off the origin
          std::snprintf(text, sizeof text, "%sX%.12fY%.12fR%.12f", code, 0.3 + chord * 0.8, -0.2 + chord * 0.6,
                        sign * radius);
          SCOPED_TRACE(text);
          CentreRecorder rec;
          jv::NcInterpreter nc;
          nc.Sink = &rec;
          std::int32_t run = jv::kNcRunning;
          nc.ParseBlock("G90G00X0.3Y-0.2Z0");
          nc.ExecuteBlock(run);
          const double sx = nc.State.X, sy = nc.State.Y;
          rec.segs.clear();
          nc.ParseBlock(text);
          const double ex = nc.Block.X, ey = nc.Block.Y, r = std::fabs(nc.Block.R);
          nc.ExecuteBlock(run);
          const double tolerance = 1e-9 * r;
          EXPECT_DOUBLE_EQ(nc.State.X, ex);
          EXPECT_DOUBLE_EQ(nc.State.Y, ey);
          EXPECT_NEAR(std::hypot(rec.cx - sx, rec.cy - sy), r, tolerance);
          EXPECT_NEAR(std::hypot(rec.cx - ex, rec.cy - ey), r, tolerance);
          EXPECT_EQ(rec.clockwise, code[2] == '2');
          ASSERT_FALSE(rec.segs.empty());
          EXPECT_NEAR(rec.segs.back().x2, ex, tolerance);
          EXPECT_NEAR(rec.segs.back().y2, ey, tolerance);
          // a positive R turns at most half a circle, a negative one more
          const double sweep = PathLength(rec.segs) / r;
          if (sign > 0)
            EXPECT_LE(sweep, M_PI * (1 + 1e-6));
          else
            EXPECT_GE(sweep, M_PI * 0.99);
        }
      }
    }
  }
}

TEST(Arc, KeepsZ) {
  Machine m;
  m.Run({"G90G00Z-2.", "G02X10.Y0Z5.R5."});
  EXPECT_DOUBLE_EQ(m.nc.State.Z, -2);
  EXPECT_DOUBLE_EQ(m.rec.segs.back().z2, -2);
}

// ---- projection and clipping --------------------------------------------------

struct ProjectionCase {
  const char* name;
  double alphaDeg, betaDeg;
  double x, y, z;
  double u, v;
};

const ProjectionCase kProjectionCases[] = {
    {"XY", 0, 0, 3, 4, 5, 3, 4},
    {"XZ", -90, 0, 3, 4, 5, 3, 5},
    // -Z to the right, Y up
    {"YZ", 0, -90, 3, 4, 5, -5, 4},
    {"Inclined", -30, 30, 1, 0, 0, 0.8660254, -0.25},
};

class ProjectionTest : public testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectionTest, UV) {
  const ProjectionCase& c = GetParam();
  jv::NcViewTransform t;
  t.Alpha = c.alphaDeg * M_PI / 180;
  t.Beta = c.betaDeg * M_PI / 180;
  double u, v;
  t.ProjectPoint(c.x, c.y, c.z, u, v);
  EXPECT_NEAR(u, c.u, 1e-7);
  EXPECT_NEAR(v, c.v, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(Views, ProjectionTest, testing::ValuesIn(kProjectionCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ViewTransform, ScreenMappingTruncatesAndFlipsV) {
  jv::NcViewTransform t;
  t.Scale = 2;
  t.OriginX = 100;
  t.OriginY = 50;
  std::int32_t px, py;
  t.WorldToScreen(1.7, 2.2, px, py);
  EXPECT_EQ(px, 103);
  EXPECT_EQ(py, 46);
  // far out of the int range after a deep zoom: held, not overflowed
  t.Scale = 1e12;
  t.WorldToScreen(5000, -5000, px, py);
  EXPECT_GT(px, 0);
  EXPECT_GT(py, 0);
}

TEST(ViewTransform, ClipsCohenSutherland) {
  jv::NcViewTransform t;
  t.ClipXMin = 1, t.ClipYMin = 1, t.ClipXMax = 98, t.ClipYMax = 98;
  std::int32_t x1 = -100, y1 = 50, x2 = 200, y2 = 50;
  ASSERT_TRUE(t.ClipLine(x1, y1, x2, y2));
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(x2, 98);
  EXPECT_EQ(y1, 50);
  std::int32_t a = -10, b = -10, c = 200, d = -5;  // wholly above
  EXPECT_FALSE(t.ClipLine(a, b, c, d));
  std::int32_t e = 0, f = 0, g = 99, h = 99;  // the diagonal through the corners
  ASSERT_TRUE(t.ClipLine(e, f, g, h));
  EXPECT_EQ(e, 1);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(g, 98);
  EXPECT_EQ(h, 98);
}

}  // namespace
