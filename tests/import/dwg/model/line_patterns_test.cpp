#include "import/dwg/model/line_patterns.h"

#include <gtest/gtest.h>

#include <limits>

namespace jv::dwg {
namespace {

TcdLines Pattern(std::initializer_list<float> ticks) {
  TcdLines l;
  for (float t : ticks) l.AddTick(t);
  return l;
}

// The X values of the output along a line on the X axis.
std::vector<double> Xs(const std::vector<TFPoint>& pts) {
  std::vector<double> x;
  for (const TFPoint& p : pts) x.push_back(p.X);
  return x;
}

void ExpectXs(const std::vector<TFPoint>& pts, const std::vector<double>& expected) {
  const std::vector<double> got = Xs(pts);
  ASSERT_EQ(got.size(), expected.size()) << testing::PrintToString(got);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << "point " << i;
}

struct LineCase {
  const char* name;
  std::vector<float> ticks;
  double length;
  std::vector<double> xs;  // dash ends, in pairs
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineTest, DashEnds) {
  const LineCase& c = GetParam();
  TcdLines l;
  for (float t : c.ticks) l.AddTick(t);
  std::vector<TFPoint> out;
  l.Line({0, 0, 0}, {c.length, 0, 0}, out);
  ExpectXs(out, c.xs);
}

const LineCase kLines[] = {
    // two whole patterns, remainder 2 split into end dashes of 6
    {"centred_remainder", {10, -5}, 32, {0, 6, 11, 21, 26, 32}},
    // shorter than one pattern: one dash
    {"shorter_than_pattern", {10, -5}, 8, {0, 8}},
    // exactly two patterns: end dashes are (10 + 0) / 2 = 5
    {"whole_patterns", {10, -5}, 30, {0, 5, 10, 20, 25, 30}},
    // dot inside the pattern gives a pair of equal points
    {"dash_gap_dot_gap", {10, -2, 0, -2}, 28, {0, 5, 7, 7, 9, 19, 21, 21, 23, 28}},
    // a dotted pattern begins and ends with a dot
    {"dots", {0, -5}, 12, {0, 0, 6, 6, 12, 12}},
    {"dots_one_pattern", {0, -5}, 7, {0, 0, 7, 7}},
    // more than 1000 repeats is drawn solid
    {"too_many_repeats", {0.01f, -0.01f}, 100, {0, 100}},
    // damaged ticks from a file: no length to repeat, drawn solid
    {"zero_ticks_only", {0, 0}, 10, {0, 10}},
    {"not_a_number_tick", {std::numeric_limits<float>::quiet_NaN(), -1}, 10, {0, 10}},
    {"infinite_tick", {std::numeric_limits<float>::infinity(), -1}, 10, {0, 10}},
};
INSTANTIATE_TEST_SUITE_P(Patterns, LineTest, testing::ValuesIn(kLines),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Lines, ScaleDividesTheMeasuredLength) {
  TcdLines l = Pattern({10, -5});
  l.SetScale(2);  // a 64 long line measures 32 pattern units
  std::vector<TFPoint> out;
  l.Line({0, 0, 0}, {64, 0, 0}, out);
  ExpectXs(out, {0, 12, 22, 42, 52, 64});
}

TEST(Lines, ZeroLengthLineIsItsPointTwice) {
  TcdLines l = Pattern({10, -5});
  std::vector<TFPoint> out;
  l.Line({1, 2, 3}, {1, 2, 3}, out);
  ExpectXs(out, {1, 1});
}

// Runs f and expects the pattern error with the given text.
template <class F> void ExpectError(F f, const char* text) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const ELineTypeError& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(Lines, Errors) {
  TcdLines solid = Pattern({10});
  TcdLines l = Pattern({10, -5});
  std::vector<TFPoint> empty, full(1), pts{{0, 0, 0}, {1, 0, 0}};
  const TFPoint a{0, 0, 0}, b{1, 0, 0};
  ExpectError([&] { solid.Line(a, b, empty); }, "TcdLines.Line: FTicks.Count <= 1");
  ExpectError([&] { l.Line(a, b, full); }, "TcdLines.Line: DottedSingPts.Count > 0");
  ExpectError([&] { solid.Poly(pts, empty, false); }, "TcdLines.Poly: FTicks.Count <= 1");
  ExpectError([&] { l.Poly(pts, full, false); }, "TcdLines.Poly: DottedSingPts.Count > 0");
  ExpectError([&] { solid.Curve(pts, empty, false); }, "TcdLines.Curve: FTicks.Count <= 1");
  ExpectError([&] { l.Curve(pts, full, false); }, "TcdLines.Curve: DottedSingPts.Count > 0");
  ExpectError([&] { solid.HatchLine(a, b, {}, empty); }, "TcdLines.Line: FTicks.Count <= 1");
  ExpectError([&] { l.HatchLine(a, b, {}, full); }, "TcdLines.Line: DottedSingPts.Count > 0");
}

TEST(Patterns, FloorHoldsHugeValuesAtTheIntegerRange) {
  EXPECT_EQ(TcdLines::CDFloor(-0.5), -1);
  EXPECT_EQ(TcdLines::CDFloor(2.99), 2);
  EXPECT_EQ(TcdLines::CDFloor(1e300), std::numeric_limits<int>::max());
  EXPECT_EQ(TcdLines::CDFloor(-1e300), std::numeric_limits<int>::min());
  EXPECT_EQ(TcdLines::CDFloor(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Patterns, CheckScaleAndAssign) {
  TcdLines zeros = Pattern({0, 0, 0});
  zeros.Check();
  EXPECT_TRUE(zeros.IsSolid());
  TcdLines kept = Pattern({0, -1});
  kept.Check();
  EXPECT_EQ(kept.Count(), 2);
  TcdLines s;
  s.SetScale(-2);
  EXPECT_EQ(s.GetScale(), 2);
  s.SetScale(0);
  EXPECT_EQ(s.GetScale(), 1);
  TcdLines a = Pattern({3, -1});
  a.SetScale(4);
  a.NoCentering = true;
  TcdLines b;
  b.Assign(a);
  EXPECT_EQ(b.Count(), 2);
  EXPECT_EQ(b.GetScale(), 4);
  EXPECT_FALSE(b.NoCentering);
}

TEST(Poly, EachSegmentStartsThePatternAfresh) {
  TcdLines l = Pattern({10, -5});
  std::vector<TFPoint> pts{{0, 0, 0}, {8, 0, 0}, {8, 0, 0}, {40, 0, 0}};
  std::vector<TFPoint> out;
  l.Poly(pts, out, false);
  // [0,8] is one dash; [8,40] is 32 long: ends 8+{0,6,11,21,26,32}
  ExpectXs(out, {0, 8, 8, 14, 19, 29, 34, 40});
}

TEST(Curve, PatternRunsOnAcrossVerticesAndDashesBend) {
  // An L of 16 + 16: like a 32 long line, dashes [0,6] [11,21] [26,32];
  // the middle dash bends at the corner (16 along).
  TcdLines l = Pattern({10, -5});
  std::vector<TFPoint> pts{{0, 0, 0}, {16, 0, 0}, {16, 16, 0}};
  std::vector<TFPoint> out;
  l.Curve(pts, out, false);
  ASSERT_EQ(out.size(), 8u);
  const TFPoint expected[] = {{0, 0, 0}, {6, 0, 0},  {11, 0, 0},  {16, 0, 0},
                              {16, 0, 0}, {16, 5, 0}, {16, 10, 0}, {16, 16, 0}};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(out[i].X, expected[i].X, 1e-9) << i;
    EXPECT_NEAR(out[i].Y, expected[i].Y, 1e-9) << i;
  }
}

TEST(Curve, GapsDoNotBendAndOnePointIsADot) {
  // The corner at 8 falls in the gap [6, 11]: it is not emitted.
  TcdLines l = Pattern({10, -5});
  std::vector<TFPoint> pts{{0, 0, 0}, {8, 0, 0}, {8, 24, 0}};
  std::vector<TFPoint> out;
  l.Curve(pts, out, false);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_NEAR(out[1].X, 6, 1e-9);
  EXPECT_NEAR(out[2].X, 8, 1e-9);
  EXPECT_NEAR(out[2].Y, 3, 1e-9);
  std::vector<TFPoint> one{{1, 1, 0}, {1, 1, 0}};
  out.clear();
  l.Curve(one, out, false);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].X, 1);
  EXPECT_EQ(out[1].X, 1);
}

TEST(HatchLine, SegmentsOfOneLineKeepThePhaseOfTheBasePoint) {
  // Pattern from the base at 0: dashes [0,10] [15,25] [30,40] ...
  TcdLines l = Pattern({10, -5});
  std::vector<TFPoint> out;
  l.HatchLine({2, 0, 0}, {20, 0, 0}, {0, 0, 0}, out);
  ExpectXs(out, {2, 10, 15, 20});
  out.clear();
  l.HatchLine({40, 0, 0}, {20, 0, 0}, {0, 0, 0}, out);  // ends given reversed
  ExpectXs(out, {20, 25, 30, 40});
  // Base beyond the segment: moved back by whole patterns.
  out.clear();
  l.HatchLine({47, 0, 0}, {58, 0, 0}, {90, 0, 0}, out);
  ExpectXs(out, {47, 55});  // from 45: dash [45,55], then a gap past 58
}

TEST(HatchLine, RunsTowardsIncreasingY) {
  TcdLines l = Pattern({10, -5});
  std::vector<TFPoint> out;
  l.HatchLine({0, 12, 0}, {0, -3, 0}, {0, 0, 0}, out);
  // the lower end -3 starts; base moved to -15: dash [-15,-5], gap [-5,0],
  // dash [0,10], gap [10,15]
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NEAR(out[0].Y, 0, 1e-9);
  EXPECT_NEAR(out[1].Y, 10, 1e-9);
}

}  // namespace
}  // namespace jv::dwg

namespace jv::dwg {
namespace {

void Record(void* data, const TPoint* p, int n) {
  static_cast<std::vector<std::vector<TPoint>>*>(data)->emplace_back(p, p + n);
}

TEST(Drawing, DashesDotsAndPolylines) {
  std::vector<std::vector<TPoint>> drawn;
  // a dash, a dot, the same dot again (drawn once), another dot
  TcdLines::DrawPolyPolyLine(Record, &drawn, {{0, 0}, {5, 0}, {7, 7}, {7, 7}, {7, 7}, {7, 7}, {9, 9}, {9, 9}});
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0][1].X, 5);
  EXPECT_EQ(drawn[1][0].Y, 7);
  EXPECT_EQ(drawn[1][1].Y, 8);  // one pixel downwards
  EXPECT_EQ(drawn[2][0].X, 9);
  drawn.clear();
  TcdLines::DrawPolyLine(Record, &drawn, {{0, 0}, {0, 0}, {3, 4}, {3, 4}, {0, 0}});
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].size(), 3u);
}

}  // namespace
}  // namespace jv::dwg

namespace jv::dwg {
namespace {

TEST(HatchLine, DamagedBasePointStillEnds) {
  TcdLines l = Pattern({10, -5});
  std::vector<TFPoint> out;
  l.HatchLine({0, 0, 0}, {30, 0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0, 0}, out);
  ExpectXs(out, {0, 10, 15, 25});  // the phase starts at the lower end
}

}  // namespace
}  // namespace jv::dwg
