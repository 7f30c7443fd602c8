/*
 * Checks how lines, circles and arc pieces meet, first with small fixed examples and then with
 * random shapes compared against textbook formulas. The intersection routines return a hit count
 * and fill parallel arrays, which the tests hold in one Hits record and read up to that count.
 * Three levels are covered: whole carriers, parameter ranges of carriers, and bounded pieces. A
 * result of -1 means both inputs share one carrier, and the overlap routines are then used to find
 * the ends of the common piece. Hits are mostly verified by evaluating both curves at the reported
 * parameters and comparing with the reported point.
 */
#include "geometry/curves/line_arc_intersections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/base/tolerances.h"
#include "random_arcs.h"
#include "tests/pi.h"

namespace {

// The tolerance is absolute and applies to each coordinate separately.
void ExpectHitPoint(const Point2& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

// A bulge of 1 is the tangent of a quarter of the sweep, tan(pi / 4), hence a half circle.
// Parameters 0 to 1 run over the stored upper half and 1 to 2 over the lower half, so the whole
// circle is the range 0 to 2.
BulgeArc Circle(double cx, double cy, double r) {  // stored half from (cx + r, cy), ccw
  BulgeArc a;
  a.x0 = cx + r;
  a.y0 = cy;
  a.b = 1;
  a.x1 = cx - r;
  a.y1 = cy;
  a.degenerate = 0;
  return a;
}

// The sweep is the plain difference of the angles, so to must exceed from for the arc to run
// counter-clockwise.
BulgeArc ArcOnUnitCircle(double from, double to) {  // counter-clockwise, angles in radians
  return BulgeArcOf({{0, 0}, 1, from, to - from});
}

// Output buffers for one call: ta belongs to the first curve passed and tb to the second. Tests
// reuse one record for several calls, so entries at or past the returned count may be left over
// from an earlier call.
struct Hits {
  double ta[4] = {}, tb[4] = {};
  Point2 points[4] = {};
  int codes[4] = {};
  std::uint8_t flags[4] = {};
};

// ------------------------------------------------------------------- lines

struct LineLineCase {
  const char* name;
  LineSeg a, b;
  // 1 for a crossing, 0 for parallel carriers, -1 for one common carrier. The expected parameters
  // below are compared only when this is 1.
  int result;
  double ta, tb;
};
// Found by GoogleTest through argument-dependent lookup, so a failure shows the case name instead
// of the raw bytes of the record.
void PrintTo(const LineLineCase& c, std::ostream* os) { *os << c.name; }

class LineLine : public testing::TestWithParam<LineLineCase> {};

TEST_P(LineLine, CarrierIntersection) {
  const auto& k = GetParam();
  Hits h;
  // A nonzero start value proves that the call itself clears the flag, also when it returns 0 or
  // -1.
  h.flags[0] = 7;
  ASSERT_EQ(IntersectLineSegs(&k.a, &k.b, h.ta, h.tb, h.points, h.codes, h.flags), k.result);
  EXPECT_EQ(h.flags[0], 0);
  if (k.result != 1) return;
  // relative: a nearly parallel pair puts its hit far out
  EXPECT_NEAR(h.ta[0], k.ta, 1e-9 * std::max(1.0, std::fabs(k.ta)));
  EXPECT_NEAR(h.tb[0], k.tb, 1e-9 * std::max(1.0, std::fabs(k.tb)));
  EXPECT_EQ(h.codes[0], HitCrossing);
  // The reported point is compared with B evaluated at its own parameter, which ties points and tb
  // together without a third expected value in the table.
  Point2 onB;
  EvalLineSeg(&k.b, h.tb[0], &onB, nullptr);
  ExpectHitPoint(h.points[0], onB.x, onB.y, 1e-9);
}

// In long_and_short B climbs 1e-6 per unit of its parameter, so it needs -1e6 units to fall from y
// = 1 to 0. It has then moved 1e-3 * -1e6 = -1000 in x, which is -1000 / 1e6 = -1e-3 on A.
const LineLineCase kLineLine[] = {
    {"right_angle", {0, 0, 2, 0}, {1, -1, 1, 1}, 1, 0.5, 0.5},
    // parameters are not limited to the segments
    {"beyond_both_ends", {0, 0, 1, 0}, {3, 1, 3, 2}, 1, 3, -1},
    {"parallel_apart", {0, 0, 1, 0}, {0, 1, 1, 1}, 0, 0, 0},
    {"one_carrier", {0, 0, 1, 0}, {5, 0, 7, 0}, -1, 0, 0},
    // the parallel test is relative: a long and a short line at a tiny angle still cross
    {"long_and_short", {0, 0, 1e6, 0}, {0, 1, 1e-3, 1 + 1e-6}, 1, -1e-3, -1e6},
};
// The case name becomes part of the test name, so it must be unique within the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Intersections, LineLine, testing::ValuesIn(kLineLine),
                         [](const auto& i) { return std::string(i.param.name); });

// The carriers cross at (1, 0), parameter 0.5 on both. Ending A's range at 0.4 or starting B's at
// 0.6 each shuts that hit out, so both ranges must be tested.
TEST(LineRanges, HitsOutsideARangeAreDropped) {
  const LineSeg a{0, 0, 2, 0}, b{1, -1, 1, 1};
  Hits h;
  EXPECT_EQ(IntersectLineRanges(&a, 0, 1, &b, 0, 1, h.ta, h.tb, h.points, h.codes), 1);
  EXPECT_EQ(IntersectLineRanges(&a, 0, 0.4, &b, 0, 1, h.ta, h.tb, h.points, h.codes), 0);
  EXPECT_EQ(IntersectLineRanges(&a, 0, 1, &b, 0.6, 1, h.ta, h.tb, h.points, h.codes), 0);
  // the slack is ParamResolution
  EXPECT_EQ(IntersectLineRanges(&a, 0, 0.5 - 1e-13, &b, 0, 1, h.ta, h.tb, h.points, h.codes), 1);
}

struct OverlapCase {
  const char* name;
  LineSeg a, b;
  // The length of this list is also the expected hit count, and codes must have the same length.
  // An empty list stands for segments with nothing in common.
  std::vector<double> ta;
  std::vector<int> codes;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class LineOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(LineOverlap, EndsOfTheCommonPiece) {
  const auto& k = GetParam();
  Hits h;
  const int n = OverlapLineRanges(&k.a, 0, 1, &k.b, 0, 1, h.ta, h.tb, h.points, h.codes);
  ASSERT_EQ(n, static_cast<int>(k.ta.size()));
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(h.ta[i], k.ta[i], 1e-12) << i;
    EXPECT_EQ(h.codes[i], k.codes[i]) << i;
    // The table holds no expected tb, so B's parameters are checked only here: both segments,
    // evaluated at their own parameters, must give the reported point.
    Point2 onA, onB;
    EvalLineSeg(&k.a, h.ta[i], &onA, nullptr);
    EvalLineSeg(&k.b, h.tb[i], &onB, nullptr);
    ExpectHitPoint(h.points[i], onA.x, onA.y, 1e-12);
    ExpectHitPoint(h.points[i], onB.x, onB.y, 1e-12);
  }
}

// Expected parameters are fractions of A. In half_over A covers x from 0 to 2 and B from 1 to 3,
// so the common piece 1 to 2 gives 1 / 2 = 0.5 and 2 / 2 = 1. A single shared point is HitTouch
// where two segments meet at their ends, but HitOverlapEnd where an input has no length.
const OverlapCase kOverlaps[] = {
    {"end_to_start", {0, 0, 1, 0}, {1, 0, 2, 0}, {1}, {HitTouch}},
    {"half_over", {0, 0, 2, 0}, {1, 0, 3, 0}, {0.5, 1}, {HitOverlapEnd, HitOverlapEnd}},
    // found in the order B start, A end; reported sorted along A
    {"b_inside_a", {0, 0, 4, 0}, {3, 0, 1, 0}, {0.25, 0.75}, {HitOverlapEnd, HitOverlapEnd}},
    {"opposite_end_to_end", {0, 0, 1, 0}, {2, 0, 1, 0}, {1}, {HitTouch}},
    {"apart_on_one_line", {0, 0, 1, 0}, {2, 0, 3, 0}, {}, {}},
    {"point_on_segment", {0, 0, 4, 0}, {1, 0, 1, 0}, {0.25}, {HitOverlapEnd}},
    {"two_points", {1, 1, 1, 1}, {1, 1, 1, 1}, {0}, {HitOverlapEnd}},
};
INSTANTIATE_TEST_SUITE_P(Intersections, LineOverlap, testing::ValuesIn(kOverlaps),
                         [](const auto& i) { return std::string(i.param.name); });

// The key is ta, so the pair at 0.2 moves in front of the one at 0.7 and takes its tb, point and
// code along. SortHits receives no flags array: after a swap, flags kept by index no longer match
// their hits.
TEST(SortHits, MovesEverythingButTheFlags) {
  double ta[2] = {0.7, 0.2}, tb[2] = {1, 2};
  Point2 p[2] = {{7, 7}, {2, 2}};
  int codes[2] = {HitCrossing, HitTangent};
  EXPECT_EQ(SortHits(ta, tb, p, codes, 2), 2);
  EXPECT_EQ(ta[0], 0.2);
  EXPECT_EQ(tb[0], 2);
  EXPECT_EQ(p[0].x, 2);
  EXPECT_EQ(codes[0], HitTangent);
  EXPECT_EQ(codes[1], HitCrossing);
}

// ----------------------------------------------------------------- circles

TEST(CircleLine, TangentAndNearTangentLines) {
  const BulgeArc c = Circle(0, 0, 1);
  Hits h;
  // The line touches the top of the circle at (0, 1), halfway along the segment and halfway along
  // the stored upper half, so both parameters are 0.5.
  const LineSeg touching{-2, 1, 2, 1};
  ASSERT_EQ(IntersectCircleLine(&touching, &c, h.ta, h.tb, h.points, h.codes, h.flags), 1);
  EXPECT_EQ(h.codes[0], HitTangent);
  EXPECT_EQ(h.flags[0], 0);
  ExpectHitPoint(h.points[0], 0, 1, 1e-12);
  EXPECT_NEAR(h.ta[0], 0.5, 1e-12);
  EXPECT_NEAR(h.tb[0], 0.5, 1e-12);
  // half a point tolerance inside: two crossings about 6.3e-6 apart, flagged
  const double y = 1 - 0.5 * PointTolerance;
  const LineSeg grazing{-2, y, 2, y};
  ASSERT_EQ(IntersectCircleLine(&grazing, &c, h.ta, h.tb, h.points, h.codes, h.flags), 2);
  EXPECT_EQ(h.codes[0], HitCrossing);
  EXPECT_EQ(h.codes[1], HitCrossing);
  EXPECT_EQ(h.flags[0], 1);
  EXPECT_EQ(h.flags[1], 1);
  // At depth d the half chord is about sqrt(2 * d). With d half of PointTolerance the gap is 2 *
  // sqrt(PointTolerance), and 6.3e-6 corresponds to a tolerance of about 1e-11. Changing that
  // constant means changing this number.
  EXPECT_NEAR(std::fabs(h.points[0].x - h.points[1].x), 6.3e-6, 0.05e-6);
  // The previous call left flags[0] at 1, so the 0 expected below also shows that an ordinary
  // crossing resets it.
  const LineSeg across{-2, 0.5, 2, 0.5};
  ASSERT_EQ(IntersectCircleLine(&across, &c, h.ta, h.tb, h.points, h.codes, h.flags), 2);
  EXPECT_EQ(h.flags[0], 0);
  const LineSeg missing{-2, 1.001, 2, 1.001};
  EXPECT_EQ(IntersectCircleLine(&missing, &c, h.ta, h.tb, h.points, h.codes, h.flags), 0);
}

TEST(CircleLine, HitsBelowTheSeamHaveParametersAboveOne) {
  const BulgeArc c = Circle(0, 0, 1);
  // The line meets the circle at (0.6, 0.8) and (0.6, -0.8), one hit on each half.
  const LineSeg vertical{0.6, 5, 0.6, -5};
  Hits h;
  ASSERT_EQ(IntersectCircleLine(&vertical, &c, h.ta, h.tb, h.points, h.codes, h.flags), 2);
  for (int i = 0; i < 2; ++i) {
    Point2 p;
    EvalBulgeArc(&c, h.tb[i], &p, nullptr);
    ExpectHitPoint(p, h.points[i].x, h.points[i].y, 1e-12);
    // Checked as an equivalence, so neither the order of the two hits nor their exact parameters
    // matter.
    EXPECT_EQ(h.tb[i] > 1, h.points[i].y < 0);
  }
}

TEST(CircleCircle, ExampleValues) {
  Hits h;
  // Equal radii put the common chord halfway, at x = 3, and its half length is sqrt(25 - 9) = 4.
  // The upper point is expected first.
  const BulgeArc a = Circle(0, 0, 5), b = Circle(6, 0, 5);
  ASSERT_EQ(IntersectArcCircles(&a, &b, h.ta, h.tb, h.points, h.codes, h.flags), 2);
  ExpectHitPoint(h.points[0], 3, 4, 1e-12);
  ExpectHitPoint(h.points[1], 3, -4, 1e-12);
  EXPECT_EQ(h.codes[0], HitCrossing);
  EXPECT_EQ(h.flags[0], 0);
  // touching from outside: one tangent hit at the midpoint of the centres
  const BulgeArc u = Circle(0, 0, 1), v = Circle(2, 0, 1);
  ASSERT_EQ(IntersectArcCircles(&u, &v, h.ta, h.tb, h.points, h.codes, h.flags), 1);
  EXPECT_EQ(h.codes[0], HitTangent);
  ExpectHitPoint(h.points[0], 1, 0, 1e-12);
  EXPECT_NEAR(h.ta[0], 0, 1e-12);  // u's start
  // v's stored half runs from (3, 0) over the top to (1, 0), so the touching point has parameter
  // 1.
  EXPECT_NEAR(h.tb[0], 1, 1e-12);  // the end of v's stored half
  // The chord lies at x = 0.5, and the height follows as sqrt(1 - 0.25) = sqrt(0.75).
  const BulgeArc w = Circle(1, 0, 1);
  ASSERT_EQ(IntersectArcCircles(&u, &w, h.ta, h.tb, h.points, h.codes, h.flags), 2);
  ExpectHitPoint(h.points[0], 0.5, std::sqrt(0.75), 1e-12);
  // touching from inside, and concentric circles
  const BulgeArc big = Circle(0, 0, 3), inner = Circle(1, 0, 2);
  // The centre distance 1 equals the difference of the radii, 3 - 2, so the circles share just the
  // point (3, 0).
  ASSERT_EQ(IntersectArcCircles(&big, &inner, h.ta, h.tb, h.points, h.codes, h.flags), 1);
  ExpectHitPoint(h.points[0], 3, 0, 1e-12);
  // Equal centres alone do not make a common carrier: different radii give 0, and only the
  // identical circle below gives -1.
  const BulgeArc smaller = Circle(0, 0, 2);
  EXPECT_EQ(IntersectArcCircles(&big, &smaller, h.ta, h.tb, h.points, h.codes, h.flags), 0);
  EXPECT_EQ(IntersectArcCircles(&big, &big, h.ta, h.tb, h.points, h.codes, h.flags), -1);
}

TEST(CircleCircle, NearlyTangentPairsAreFlagged) {
  Hits h;
  // The circles overlap by half a PointTolerance, which still yields two separate hits, each
  // marked by its flag.
  const BulgeArc u = Circle(0, 0, 1), v = Circle(2 - 0.5 * PointTolerance, 0, 1);
  const int n = IntersectArcCircles(&u, &v, h.ta, h.tb, h.points, h.codes, h.flags);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(h.flags[0], 1);
  EXPECT_EQ(h.flags[1], 1);
}

// Whole circles at random: every hit lies on both circles, and the count is
// the one the centre distance asks for, away from tangency.
TEST(CircleProperties, RandomLinesAndCircles) {
  RandomArcs gen(424242);
  int checked = 0;
  for (int i = 0; i < 10000; ++i) {
    // Drawing the exponent spreads the radii evenly by magnitude from 0.1 to 10, so small circles
    // come up as often as large ones.
    const double r = std::pow(10.0, gen.Uniform(-1, 1));
    const Point2 c{gen.Uniform(-10, 10), gen.Uniform(-10, 10)};
    const double start = gen.Uniform(0, 2 * kPi);
    // A half circle in either direction: the negative sweep makes the stored half run clockwise,
    // while the carrier circle stays the same.
    const BulgeArc circle = BulgeArcOf({c, r, start, gen.Uniform(0, 1) < 0.5 ? kPi : -kPi});
    const Point2 p{gen.Uniform(-12, 12), gen.Uniform(-12, 12)};
    const double dir = gen.Uniform(0, 2 * kPi), len = gen.Uniform(0.1, 10);
    const LineSeg line{p.x, p.y, p.x + len * std::cos(dir), p.y + len * std::sin(dir)};
    // analytic distance of the centre from the line
    const double h0 = std::fabs((c.x - p.x) * std::sin(dir) - (c.y - p.y) * std::cos(dir));
    Hits h;
    const int n = IntersectCircleLine(&line, &circle, h.ta, h.tb, h.points, h.codes, h.flags);
    // Within 1e-6 of tangency rounding may decide between zero, one and two hits, so the count is
    // not checked there. Hits that are reported still go through the checks below.
    if (std::fabs(h0 - r) > 1e-6) {
      EXPECT_EQ(n, h0 < r ? 2 : 0) << i;
      ++checked;
    }
    for (int k = 0; k < n; ++k) {
      const Point2& x = h.points[k];
      EXPECT_NEAR(std::hypot(x.x - c.x, x.y - c.y), r, 1e-9) << i;
      // The cross product with the line's unit direction is the signed distance from the line, so
      // it also holds for hits beyond the segment's ends.
      EXPECT_NEAR((x.x - p.x) * std::sin(dir) - (x.y - p.y) * std::cos(dir), 0, 1e-9) << i;
      Point2 onLine, onCircle;
      EvalLineSeg(&line, h.ta[k], &onLine, nullptr);
      EvalBulgeArc(&circle, h.tb[k], &onCircle, nullptr);
      ExpectHitPoint(onLine, x.x, x.y);
      ExpectHitPoint(onCircle, x.x, x.y);
    }
  }
  // Guards against a test that passes because nearly every count check was skipped.
  EXPECT_GT(checked, 9000);
}

TEST(CircleProperties, RandomCirclePairs) {
  RandomArcs gen(31337);
  int checked = 0;
  for (int i = 0; i < 10000; ++i) {
    Point2 c[2];
    double r[2];
    BulgeArc circle[2];
    for (int j = 0; j < 2; ++j) {
      c[j] = {gen.Uniform(-5, 5), gen.Uniform(-5, 5)};
      r[j] = std::pow(10.0, gen.Uniform(-1, 1));
      circle[j] = BulgeArcOf({c[j], r[j], gen.Uniform(0, 2 * kPi), gen.Uniform(0, 1) < 0.5 ? kPi : -kPi});
    }
    const double dist = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
    Hits h;
    const int n = IntersectArcCircles(&circle[0], &circle[1], h.ta, h.tb, h.points, h.codes, h.flags);
    // Two circles cross exactly when the distance lies between the difference and the sum of the
    // radii. For radii 5 and 5 at distance 6, outer is -4 and inner is 6, so two hits are
    // expected.
    const double outer = dist - r[0] - r[1], inner = dist - std::fabs(r[0] - r[1]);
    if (std::fabs(outer) > 1e-6 && std::fabs(inner) > 1e-6) {
      EXPECT_EQ(n, outer < 0 && inner > 0 ? 2 : 0) << i;
      ++checked;
    }
    for (int k = 0; k < n; ++k) {
      const Point2& x = h.points[k];
      EXPECT_NEAR(std::hypot(x.x - c[0].x, x.y - c[0].y), r[0], 1e-9) << i;
      EXPECT_NEAR(std::hypot(x.x - c[1].x, x.y - c[1].y), r[1], 1e-9) << i;
      Point2 onA, onB;
      // Each circle is evaluated with its own parameter, so swapped ta and tb would show up here.
      EvalBulgeArc(&circle[0], h.ta[k], &onA, nullptr);
      EvalBulgeArc(&circle[1], h.tb[k], &onB, nullptr);
      ExpectHitPoint(onA, x.x, x.y);
      ExpectHitPoint(onB, x.x, x.y);
    }
  }
  EXPECT_GT(checked, 9000);
}

// Whether the counter-clockwise angle of x from the arc's centre lies inside
// its sweep, by more than a margin from both ends.
int InsideSweep(const ArcSpec& s, const Point2& x, double margin) {
  double off = std::atan2(x.y - s.centre.y, x.x - s.centre.x) - s.startAngle;
  // For a clockwise arc the offset is mirrored, so it always grows along the direction of travel
  // and can be compared with the absolute sweep.
  if (s.sweep < 0) off = -off;
  // fmod keeps the sign of its argument, so one call could leave a negative angle. Adding a full
  // turn and reducing again gives 0 to 2 pi: -pi / 2 becomes 3 pi / 2.
  off = std::fmod(std::fmod(off, 2 * kPi) + 2 * kPi, 2 * kPi);
  if (off > margin && off < std::fabs(s.sweep) - margin) return 1;
  // An offset just short of a full turn lies just before the start, so it is near an end too,
  // although it is far larger than the sweep.
  if (off < std::fabs(s.sweep) + margin || off > 2 * kPi - margin) return -1;  // too near an end
  return 0;
}

// Arc pieces at random against arcs and lines: the hits are exactly the
// circle points that lie inside both pieces.
TEST(ArcPieceProperties, RandomArcPairsAndLines) {
  RandomArcs gen(99);
  for (int i = 0; i < 3000; ++i) {
    ArcSpec s[2];
    ArcGeom g[2];
    for (int j = 0; j < 2; ++j) {
      s[j] = gen.Next();
      // Centre and radius are redrawn in a small region so that many pairs really meet. Start
      // angle and sweep stay as Next() drew them.
      s[j].centre = {gen.Uniform(-1, 1), gen.Uniform(-1, 1)};
      s[j].radius = gen.Uniform(0.3, 2);
      g[j] = ArcOf(s[j]);
    }
    // analytic circle-circle points
    const double dx = s[1].centre.x - s[0].centre.x, dy = s[1].centre.y - s[0].centre.y;
    const double dist = std::hypot(dx, dy);
    // The distance from the first centre to the common chord, found by subtracting the two circle
    // equations. Radii 5 and 5 at distance 6 give (36 + 25 - 25) / 12 = 3, and h2 below becomes 25
    // - 9 = 16.
    const double m = (dist * dist + s[0].radius * s[0].radius - s[1].radius * s[1].radius) / (2 * dist);
    const double h2 = s[0].radius * s[0].radius - m * m;
    if (h2 < 1e-6) continue;  // apart or nearly tangent
    const double hh = std::sqrt(h2);
    const Point2 base{s[0].centre.x + m * dx / dist, s[0].centre.y + m * dy / dist};
    // From base the points lie half a chord to either side, at right angles to the line of
    // centres. With base (3, 0), hh = 4 and centres along x these are (3, 4) and (3, -4).
    const Point2 cand[2] = {{base.x - hh * dy / dist, base.y + hh * dx / dist},
                            {base.x + hh * dy / dist, base.y - hh * dx / dist}};
    int want = 0;
    bool clear = true;
    for (const Point2& x : cand) {
      const int a = InsideSweep(s[0], x, 1e-6), b = InsideSweep(s[1], x, 1e-6);
      // One candidate near an end makes the expected count uncertain, so the whole case is
      // dropped, including the line test further down.
      if (a < 0 || b < 0) clear = false;
      if (a == 1 && b == 1) ++want;
    }
    if (!clear) continue;
    Hits h;
    const int n = IntersectArcs(&g[0], &g[1], h.ta, h.tb, h.points, h.codes);
    ASSERT_EQ(n, want) << i;
    for (int k = 0; k < n; ++k) {
      Point2 onA, onB;
      EvalArc(&g[0], h.ta[k], &onA, nullptr);
      EvalArc(&g[1], h.tb[k], &onB, nullptr);
      ExpectHitPoint(onA, h.points[k].x, h.points[k].y);
      ExpectHitPoint(onB, h.points[k].x, h.points[k].y);
      // Nearly tangent pairs and hits near an end were skipped above, so a plain crossing is the
      // only code left.
      EXPECT_EQ(h.codes[k], HitCrossing);
    }

    // the first arc against a line through two random points
    const Point2 p{gen.Uniform(-2, 2), gen.Uniform(-2, 2)}, q{gen.Uniform(-2, 2), gen.Uniform(-2, 2)};
    const LineSeg line{p.x, p.y, q.x, q.y};
    const double len = std::hypot(q.x - p.x, q.y - p.y);
    // The normal is found by dividing by len, so a line through two nearly equal points is left
    // out.
    if (len < 1e-3) continue;
    const double nx = -(q.y - p.y) / len, ny = (q.x - p.x) / len;
    // Signed distance of the centre from the line. Subtracting it along the normal gives the foot
    // of the perpendicular, and k2 is then the squared half chord.
    const double d0 = (s[0].centre.x - p.x) * nx + (s[0].centre.y - p.y) * ny;
    const double k2 = s[0].radius * s[0].radius - d0 * d0;
    if (std::fabs(k2) < 1e-6) continue;
    int wantLine = 0;
    bool clearLine = true;
    if (k2 > 0) {
      const Point2 foot{s[0].centre.x - d0 * nx, s[0].centre.y - d0 * ny};
      const double k = std::sqrt(k2);
      for (double sign : {1.0, -1.0}) {
        // (ny, -nx) is the unit direction of the line, so the two candidates lie k to either side
        // of the foot.
        const Point2 x{foot.x + sign * k * ny, foot.y - sign * k * nx};
        const int a = InsideSweep(s[0], x, 1e-6);
        if (a < 0) clearLine = false;
        // Only the arc's sweep is tested. Where the candidate falls relative to p and q is
        // ignored, because a crossing counts anywhere on the line's carrier.
        if (a == 1) ++wantLine;
      }
    }
    if (!clearLine) continue;
    const int nl = IntersectArcLine(&g[0], &line, h.ta, h.tb, h.points, h.codes);
    ASSERT_EQ(nl, wantLine) << i;
    for (int k = 0; k < nl; ++k) {
      Point2 onA, onL;
      EvalArc(&g[0], h.ta[k], &onA, nullptr);
      EvalLineSeg(&line, h.tb[k], &onL, nullptr);
      ExpectHitPoint(onA, h.points[k].x, h.points[k].y);
      ExpectHitPoint(onL, h.points[k].x, h.points[k].y);
    }
  }
}

TEST(ArcPieces, ChordLineOfAHalfCircleMeetsItAtBothEnds) {
  // Start point, bulge, end point: the upper half of the unit circle from (1, 0) to (-1, 0). Both
  // hits fall exactly on its ends, which belong to the piece.
  const ArcGeom half{1, 0, 1, -1, 0};
  const LineSeg chord{-3, 0, 3, 0};
  Hits h;
  ASSERT_EQ(IntersectArcLine(&half, &chord, h.ta, h.tb, h.points, h.codes), 2);
  EXPECT_NEAR(h.ta[0], 0, 1e-12);
  EXPECT_NEAR(h.ta[1], 1, 1e-12);
  ExpectHitPoint(h.points[1], -1, 0, 1e-12);
  EXPECT_NEAR(h.tb[1], 1.0 / 3, 1e-12);
  // a tangent line: one double root
  const LineSeg top{-3, 1, 3, 1};
  ASSERT_EQ(IntersectArcLine(&half, &top, h.ta, h.tb, h.points, h.codes), 1);
  EXPECT_EQ(h.codes[0], HitTangent);
  EXPECT_NEAR(h.ta[0], 0.5, 1e-12);
}

TEST(ArcPieces, AStraightPieceOnTheLineOverlaps) {
  // A bulge of 0 makes this a straight piece from (0, 0) to (2, 0).
  const ArcGeom straight{0, 0, 0, 2, 0};
  const LineSeg line{1, 0, 3, 0};
  Hits h;
  // Here the line's own ends matter, unlike for a crossing: the common piece runs from x = 1,
  // where the line starts, to x = 2, where the arc piece ends. The result is the overlap itself,
  // not -1.
  ASSERT_EQ(IntersectArcLine(&straight, &line, h.ta, h.tb, h.points, h.codes), 2);
  EXPECT_NEAR(h.ta[0], 0.5, 1e-12);
  EXPECT_EQ(h.codes[0], HitOverlapEnd);
  EXPECT_NEAR(h.ta[1], 1, 1e-12);
}

// ------------------------------------------------------ arcs of one circle

TEST(ArcOverlap, ArcsOfOneCircleReportTheirCommonPiece) {
  // The arcs cover 0 to 90 and 45 to 135 degrees, so they share 45 to 90: from b's start, tb = 0,
  // to a's end, ta = 1.
  const BulgeArc a = ArcOnUnitCircle(0, kPi / 2), b = ArcOnUnitCircle(kPi / 4, 3 * kPi / 4);
  Hits h;
  // Neither intersection routine lists points for a common circle. The -1 tells the caller to ask
  // an overlap routine instead.
  EXPECT_EQ(IntersectArcCircles(&a, &b, h.ta, h.tb, h.points, h.codes, h.flags), -1);
  EXPECT_EQ(IntersectArcs(&a, &b, h.ta, h.tb, h.points, h.codes), -1);
  ASSERT_EQ(OverlapArcRanges(&a, 0, 1, &b, 0, 1, h.ta, h.tb, h.points, h.codes), 2);
  EXPECT_EQ(h.codes[0], HitOverlapEnd);
  EXPECT_EQ(h.codes[1], HitOverlapEnd);
  EXPECT_LT(h.ta[0], h.ta[1]);
  ExpectHitPoint(h.points[0], std::sqrt(0.5), std::sqrt(0.5), 1e-12);
  ExpectHitPoint(h.points[1], 0, 1, 1e-12);
  EXPECT_NEAR(h.tb[0], 0, 1e-12);
  EXPECT_NEAR(h.ta[1], 1, 1e-12);
  ASSERT_EQ(OverlapArcPieces(&a, &b, h.ta, h.tb, h.points, h.codes), 2);
  ExpectHitPoint(h.points[0], std::sqrt(0.5), std::sqrt(0.5), 1e-12);
  ExpectHitPoint(h.points[1], 0, 1, 1e-12);
}

TEST(ArcOverlap, ArcsMeetingEndToStartTouchOnce) {
  // The only common point is (0, 1), a's end and b's start. A common piece without length is
  // reported as one HitTouch, not as two equal overlap ends.
  const BulgeArc a = ArcOnUnitCircle(0, kPi / 2), b = ArcOnUnitCircle(kPi / 2, kPi);
  Hits h;
  ASSERT_EQ(OverlapArcRanges(&a, 0, 1, &b, 0, 1, h.ta, h.tb, h.points, h.codes), 1);
  EXPECT_EQ(h.codes[0], HitTouch);
  ExpectHitPoint(h.points[0], 0, 1, 1e-12);
  ASSERT_EQ(OverlapArcPieces(&a, &b, h.ta, h.tb, h.points, h.codes), 1);
  EXPECT_EQ(h.codes[0], HitTouch);
}

// Passing one record as both inputs must work, and the common piece is then the whole arc with
// both its ends reported.
TEST(ArcOverlap, TheSameArcTwiceOverlapsEndToEnd) {
  const BulgeArc a = ArcOnUnitCircle(0, 1);
  Hits h;
  ASSERT_EQ(OverlapArcRanges(&a, 0, 1, &a, 0, 1, h.ta, h.tb, h.points, h.codes), 2);
  EXPECT_EQ(h.codes[0], HitOverlapEnd);
  EXPECT_EQ(h.codes[1], HitOverlapEnd);
  ASSERT_EQ(OverlapArcPieces(&a, &a, h.ta, h.tb, h.points, h.codes), 2);
  EXPECT_EQ(h.codes[0], HitOverlapEnd);
  EXPECT_EQ(h.codes[1], HitOverlapEnd);
}

TEST(ArcOverlap, AnArcOnAFullCircle) {
  const BulgeArc circle = Circle(0, 0, 1), a = ArcOnUnitCircle(kPi / 4, 3 * kPi / 4);
  Hits h;
  // The range 0 to 2 takes in the complement of the stored half, so the whole circle takes part.
  // The hits are a's two ends, in order along the circle.
  const int n = OverlapArcRanges(&circle, 0, 2, &a, 0, 1, h.ta, h.tb, h.points, h.codes);
  ASSERT_EQ(n, 2);
  for (int i = 0; i < n; ++i) EXPECT_EQ(h.codes[i], HitOverlapEnd);
  ExpectHitPoint(h.points[0], std::sqrt(0.5), std::sqrt(0.5), 1e-12);
  ExpectHitPoint(h.points[1], -std::sqrt(0.5), std::sqrt(0.5), 1e-12);
}

TEST(ArcRanges, ComplementRangesUseTheWholeCircles) {
  const BulgeArc c = Circle(0, 0, 1);
  const LineSeg vertical{0.6, 5, 0.6, -5};
  Hits h;
  // only the lower hit lies on the range 1..2
  ASSERT_EQ(IntersectArcLineRanges(&vertical, 0, 1, &c, 1, 2, h.ta, h.tb, h.points, h.codes), 1);
  ExpectHitPoint(h.points[0], 0.6, -0.8, 1e-12);
  ASSERT_EQ(IntersectArcLineRanges(&vertical, 0, 1, &c, 0, 1, h.ta, h.tb, h.points, h.codes), 1);
  ExpectHitPoint(h.points[0], 0.6, 0.8, 1e-12);
  // The line drops from y = 5 to -5 and reaches 0.8 at parameter 0.42 and -0.8 at 0.58. A range
  // that stops at 0.4 therefore misses both.
  EXPECT_EQ(IntersectArcLineRanges(&vertical, 0, 0.4, &c, 0, 1, h.ta, h.tb, h.points, h.codes), 0);
  const BulgeArc d = Circle(1, 0, 1);
  ASSERT_EQ(IntersectArcRanges(&c, 0, 2, &d, 0, 2, h.ta, h.tb, h.points, h.codes), 2);
  // The circles meet at (0.5, +-sqrt(0.75)). The range 1 to 2 keeps c's lower half and with it the
  // lower point, while 0 to 1 on both circles keeps the upper one.
  ASSERT_EQ(IntersectArcRanges(&c, 1, 2, &d, 0, 2, h.ta, h.tb, h.points, h.codes), 1);
  EXPECT_LT(h.points[0].y, 0);
  ASSERT_EQ(IntersectArcRanges(&c, 0, 1, &d, 0, 1, h.ta, h.tb, h.points, h.codes), 1);
  EXPECT_GT(h.points[0].y, 0);
}

}  // namespace

namespace {

// Collapsed arcs keep carrier circles; their pieces and complements are
// intersected one by one, and the seams are not found twice.
TEST(CircleCircle, DegenerateArcsMeetThroughTheirCarriers) {
  BulgeArc a = Circle(0, 0, 1), b = Circle(1, 0, 1);
  // Only the flag changes. Centre and radius can still be derived from the stored fields, so the
  // same two points as for plain circles are expected.
  a.degenerate = 1;
  b.degenerate = 1;
  Hits h;
  ASSERT_EQ(IntersectArcCircles(&a, &b, h.ta, h.tb, h.points, h.codes, h.flags), 2);
  const double y = std::sqrt(0.75);
  // Either order of the two hits is accepted: the heights are compared by size and then as
  // opposites.
  EXPECT_NEAR(std::fabs(h.points[0].y), y, 1e-12);
  EXPECT_NEAR(h.points[0].y, -h.points[1].y, 1e-12);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(h.points[i].x, 0.5, 1e-12);
    // the lower hit lies on the second half of both carriers
    EXPECT_EQ(h.ta[i] > 1, h.points[i].y < 0);
    EXPECT_EQ(h.tb[i] > 1, h.points[i].y < 0);
  }
  EXPECT_EQ(IntersectArcCircles(&a, &a, h.ta, h.tb, h.points, h.codes, h.flags), -1);
}

}  // namespace

namespace {

TEST(ArcPieces, TouchingArcsGiveOneDoubleRoot) {
  const double q = kPi / 4;
  // a quarter of the unit circle about (1, 0), and one of the circle about (2, 0) facing it
  const ArcGeom a{std::cos(-q), std::sin(-q), std::tan(kPi / 8), std::cos(q), std::sin(q)};
  // The first arc runs from -45 to 45 degrees about the origin and this one from 135 to 225
  // degrees about (2, 0). The middle of each is (1, 0), so both parameters are 0.5. The bulge
  // tan(pi / 8) is that of a quarter turn.
  const ArcGeom b{2 + std::cos(3 * q), std::sin(3 * q), std::tan(kPi / 8), 2 + std::cos(5 * q),
                  std::sin(5 * q)};
  Hits h;
  ASSERT_EQ(IntersectArcs(&a, &b, h.ta, h.tb, h.points, h.codes), 1);
  EXPECT_EQ(h.codes[0], HitTangent);
  ExpectHitPoint(h.points[0], 1, 0, 1e-12);
  EXPECT_NEAR(h.ta[0], 0.5, 1e-9);
  EXPECT_NEAR(h.tb[0], 0.5, 1e-9);
}

}  // namespace

namespace {

// A long arc grazed near one of its ends, a few thousandths deep, by a
// small arc (from outside or inside its circle) or by a line. The root
// solver takes a coefficient within a relative 1e-5 of zero for a root at
// an end; along a long arc that once reported the end itself, hundredths
// away from the other curve, as the only hit, and a raw offset lost the
// point it is trimmed at. Grazing curves run within the tolerance of each
// other along a stretch: a hit may lie anywhere on it, but on both curves,
// and no grazing point inside both pieces is missed.
TEST(ArcPieceProperties, GrazingNearAnEndHitsWhereBothRun) {
  KernelToleranceScope scope(1e-6);
  RandomArcs gen(112);
  int checked = 0;
  for (int i = 0; i < 4000; ++i) {
    const double turn = gen.Uniform(0, 1) < 0.5 ? -1 : 1;
    const ArcSpec a{{gen.Uniform(-50, 50), gen.Uniform(-50, 50)}, gen.Uniform(10, 60), gen.Uniform(0, 2 * kPi),
                    turn * gen.Uniform(0.5, 3.0)};
    const bool nearEnd = gen.Uniform(0, 1) < 0.5;
    // The grazing direction lies within 0.02 radians of the start or the end, on either side of
    // it, so the contact falls partly inside the piece and partly beyond it.
    const double phi = (nearEnd ? a.startAngle + a.sweep : a.startAngle) + turn * gen.Uniform(-0.02, 0.02);
    const Point2 u{std::cos(phi), std::sin(phi)};
    // About 3.2e-5 to 5e-3, spread evenly by magnitude.
    const double depth = std::pow(10.0, gen.Uniform(-4.5, -2.3));
    const ArcGeom ga = ArcOf(a);
    // The other curve's two points on A's circle, at m along u and +-k across.
    double m = 0, k = 0;
    std::function<double(const Point2&)> offOther;
    Hits h;
    int n = 0;
    if (gen.Uniform(0, 1) < 0.3) {
      m = a.radius - depth;
      k = std::sqrt(a.radius * a.radius - m * m);
      const Point2 foot{a.centre.x + m * u.x, a.centre.y + m * u.y};
      // The line is perpendicular to u and reaches 3 units to either side of foot. The half chord
      // is at most about sqrt(2 * 60 * 0.005) = 0.77, so both crossings lie well within it.
      const LineSeg line{foot.x - 3 * u.y, foot.y + 3 * u.x, foot.x + 3 * u.y, foot.y - 3 * u.x};
      // The captures are copies, because foot goes out of scope before offOther is called in the
      // checks at the end.
      offOther = [=](const Point2& p) { return std::fabs((p.x - foot.x) * u.x + (p.y - foot.y) * u.y); };
      n = IntersectArcLine(&ga, &line, h.ta, h.tb, h.points, h.codes);
    } else {
      const double rb = gen.Uniform(0.5, 5);
      const bool outside = gen.Uniform(0, 1) < 0.6;
      // From outside, the circles overlap by depth. From inside, the small circle pokes out of A's
      // circle by depth.
      const double dist = outside ? a.radius + rb - depth : a.radius - rb + depth;
      // B faces A: its middle lies at the grazing points.
      const double middle = phi + (outside ? kPi : 0), sweepB = gen.Uniform(0, 1) < 0.5 ? -2.4 : 2.4;
      const ArcSpec b{{a.centre.x + dist * u.x, a.centre.y + dist * u.y}, rb, middle - sweepB / 2, sweepB};
      m = (dist * dist + a.radius * a.radius - rb * rb) / (2 * dist);
      // Rounding could push the difference just below zero, and sqrt would then return NaN.
      k = std::sqrt(std::max(0.0, a.radius * a.radius - m * m));
      offOther = [=](const Point2& p) { return std::fabs(std::hypot(p.x - b.centre.x, p.y - b.centre.y) - rb); };
      const ArcGeom gb = ArcOf(b);
      n = IntersectArcs(&ga, &gb, h.ta, h.tb, h.points, h.codes);
    }
    int want = 0;
    bool clear = true;
    for (const double side : {-1.0, 1.0}) {
      const Point2 x{a.centre.x + m * u.x - side * k * u.y, a.centre.y + m * u.y + side * k * u.x};
      // Only A's sweep needs testing. B reaches 1.2 radians to either side of its middle, far more
      // than the short grazing chord takes up.
      const int in = InsideSweep(a, x, 1e-6);
      if (in < 0) clear = false;
      if (in == 1) ++want;
    }
    if (!clear) continue;
    ++checked;
    // A lower bound only: further hits along the grazing stretch are allowed, as long as they pass
    // the distance checks below.
    EXPECT_GE(n, want) << i;
    for (int j = 0; j < n; ++j) {
      const Point2& p = h.points[j];
      EXPECT_LE(std::fabs(std::hypot(p.x - a.centre.x, p.y - a.centre.y) - a.radius), 2 * PointTolerance) << i;
      EXPECT_LE(offOther(p), 2 * PointTolerance) << i << " hit " << p.x << " " << p.y;
    }
  }
  // Many cases have a candidate too close to A's end and are skipped. This makes sure enough
  // remain.
  EXPECT_GT(checked, 1500);
}

}  // namespace
