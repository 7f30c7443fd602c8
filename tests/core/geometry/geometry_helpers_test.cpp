// Expected values are worked out by hand from the rules of each helper.
#include "core/geometry/geometry_helpers.h"
#include "tests/pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace jv {
namespace {

// For a diagonal the angle within its quadrant is 45 degrees, and the pseudo angle uses the
// tangent of half of that.
constexpr double kSqrt2m1 = 0.41421356237309503;  // tan(pi / 8)

struct PseudoCase {
  const char* name;
  double x1, y1, x2, y2;
  double expected;
};

class PseudoAngleTest : public testing::TestWithParam<PseudoCase> {};

// The whole part counts the quadrants passed and the rest is the tangent of half the remaining
// angle, running from 0 to 1. So 135 degrees is one quadrant plus 45 degrees, giving 1.4142.
// Values grow with the direction, which is taken from point 1 to point 2.
TEST_P(PseudoAngleTest, GivesQuadrantPlusHalfTangent) {
  const auto& c = GetParam();
  EXPECT_NEAR(PseudoAngle(c.x1, c.y1, c.x2, c.y2), c.expected, 1e-12);
}

// The directions close to an axis are checked to 1e-12, so they must snap: unsnapped, near_plus_y
// would give about 0.999992 instead of 1. Two equal points have no direction and give 1.
const PseudoCase kPseudoCases[] = {
    {"plus_x_axis", 0, 0, 1, 0, 0.0},
    // just below +x within the axis tolerance snaps to 4, not to near 0
    {"just_below_plus_x", 0, 0, 1, -0.00004, 4.0},
    {"near_plus_y", 0, 0, 0.00004, 5, 1.0},
    {"minus_x_axis", 0, 0, -1, 0, 2.0},
    {"minus_y_axis", 0, 0, 0, -1, 3.0},
    {"same_point", 3, 3, 3, 3, 1.0},
    {"diagonal_q0", 0, 0, 1, 1, kSqrt2m1},
    {"diagonal_q1", 0, 0, -1, 1, 1 + kSqrt2m1},
    {"diagonal_q2", 1, 1, 0, 0, 2 + kSqrt2m1},
    {"diagonal_q3", 0, 0, 1, -1, 3 + kSqrt2m1},
};
INSTANTIATE_TEST_SUITE_P(Directions, PseudoAngleTest, testing::ValuesIn(kPseudoCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PseudoAngleConversion, RadiansToPseudoAngleAndBack) {
  EXPECT_EQ(RadToPseudoAngle(2 * kPi), 4.0);  // a full turn is 4, not 0
  EXPECT_EQ(RadToPseudoAngle(-1e-13), 0.0);   // tiny negative angles count as 0
  EXPECT_NEAR(RadToPseudoAngle(kPi / 2), 1.0, 1e-15);
  EXPECT_NEAR(RadToPseudoAngle(kPi / 4), kSqrt2m1, 1e-15);
  EXPECT_NEAR(RadToPseudoAngle(-kPi / 2), 3.0, 1e-15);
  EXPECT_NEAR(RadToPseudoAngle(2 * kPi + kPi / 4), kSqrt2m1, 1e-12);  // one turn taken off

  // The way back is not exact at the full turn: 2 pi becomes 4, but 4 becomes 0, so a full
  // circle's end angle does not survive the round trip.
  EXPECT_EQ(PseudoAngleToRad(4.0), 0.0);
  // Quadrant 1 gives pi / 2, and the remaining 0.5 is a half tangent, undone by twice its arc
  // tangent.
  EXPECT_NEAR(PseudoAngleToRad(1.5), kPi / 2 + 2 * std::atan(0.5), 1e-15);
  EXPECT_NEAR(PseudoAngleToRad(kSqrt2m1), kPi / 4, 1e-15);
  EXPECT_EQ(PseudoAngleToRad(-1.5), 0.0);  // below -1: no quadrant
}

TEST(PseudoAngleConversion, PointAtPseudoAngleFollowsTheQuadrant) {
  double x, y;
  // The centre comes first, then the radius. Pseudo angle 0 lies 2 to the right of (1, 1), and 1.0
  // lies 2 above it.
  PointAtPseudoAngle(1, 1, 2, 0.0, x, y);
  EXPECT_NEAR(x, 3, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  PointAtPseudoAngle(1, 1, 2, 1.0, x, y);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 3, 1e-12);
  PointAtPseudoAngle(0, 0, 2, 2 + kSqrt2m1, x, y);  // 225 degrees
  EXPECT_NEAR(x, -std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(y, -std::sqrt(2.0), 1e-12);
  PointAtPseudoAngle(0, 0, 2, 4.0, x, y);  // 4 is the same as 0
  EXPECT_NEAR(x, 2, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
}

TEST(ArcTests, BoundsAreExcludedUnlessTolerant) {
  // quarter arc from 0 to pi/2 about the origin
  EXPECT_FALSE(AngleInArc(0, 0, 0, kPi / 2, 1, 0));
  // The strict test leaves out both ends of the arc, so a point exactly on an end needs the
  // tolerant one.
  EXPECT_FALSE(AngleInArc(0, 0, 0, kPi / 2, 0, 1));
  EXPECT_TRUE(AngleInArcTolerant(0, 0, 0, kPi / 2, 1, 0));
  EXPECT_TRUE(AngleInArcTolerant(0, 0, 0, kPi / 2, 0, 1));
  EXPECT_TRUE(AngleInArc(0, 0, 0, kPi / 2, 1, 1));
  // Tolerance widens the ends only slightly; the opposite direction is still outside.
  EXPECT_FALSE(AngleInArcTolerant(0, 0, 0, kPi / 2, -1, -1));
  // an arc through direction 0: 270 degrees to 90 degrees
  EXPECT_TRUE(AngleInArc(0, 0, 1.5 * kPi, kPi / 2, 1, 0));
  // When the start is greater than the end, the sweep runs counterclockwise through 0, so pi falls
  // in the part left out.
  EXPECT_FALSE(AngleInArc(0, 0, 1.5 * kPi, kPi / 2, -1, 0));
}

TEST(ArcTests, DistanceToArcOutsideTheSweepUsesTheNearerEnd) {
  // The point lies below the quarter arc, whose ends are (10, 0) and (0, 10). The distances are
  // sqrt(125) and 15, and the smaller counts.
  EXPECT_NEAR(DistanceToArc(0, 0, 10, 0, kPi / 2, 0, -5), std::sqrt(125.0), 1e-9);
  // Here (3, 4) is within the sweep and 5 from the centre, so the distance is the gap to the
  // radius, 10 - 5.
  EXPECT_NEAR(DistanceToArc(0, 0, 10, 0, kPi / 2, 3, 4), 5.0, 1e-12);
  EXPECT_NEAR(DistanceToCircle(0, 0, 10, 0, -5), 5.0, 1e-12);
  double sx, sy, ex, ey;
  ArcEndPoints(1, 1, 2, 0, kPi, sx, sy, ex, ey);
  EXPECT_NEAR(sx, 3, 1e-12);
  EXPECT_NEAR(sy, 1, 1e-12);
  EXPECT_NEAR(ex, -1, 1e-12);
  EXPECT_NEAR(ey, 1, 1e-12);
}

TEST(PointTests, DistancesAndTies) {
  EXPECT_EQ(PointDistance(0, 0, 0.000009, 0), 0.0);  // squared distance below 1e-10
  EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4), 5.0);
  double ux, uy;
  // Equal points give a small length instead of 0, with a zero vector, so a caller that divides by
  // the length does not divide by zero.
  EXPECT_EQ(UnitVector(2, 2, 2, 2, ux, uy), 0.00001);
  EXPECT_EQ(ux, 0.0);
  EXPECT_EQ(uy, 0.0);
  EXPECT_DOUBLE_EQ(UnitVector(0, 0, 3, 4, ux, uy), 5.0);
  EXPECT_DOUBLE_EQ(ux, 0.6);
  EXPECT_DOUBLE_EQ(uy, 0.8);
  double x, y;
  NearerPoint(-1, 0, 1, 0, 0, 5, x, y);  // equal distances: the second point
  EXPECT_EQ(x, 1);
  NearerPoint(-1, 0, 1, 0, -0.5, 5, x, y);
  EXPECT_EQ(x, -1);
  // A quarter turn of (2, 1) about (1, 1): one to the right of the centre becomes one above it.
  RotatePoint(2, 1, 1, 1, kPi / 2, x, y);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  // Halves move away from zero on both sides, so -2.5 gives -3 and not -2.
  EXPECT_EQ(RoundHalfAway(2.5), 3.0);
  EXPECT_EQ(RoundHalfAway(-2.5), -3.0);
  EXPECT_EQ(RoundHalfAway(2.4999), 2.0);
  EXPECT_NEAR(DegToRad(180), kPi, 1e-15);
  EXPECT_NEAR(RadToDeg(kPi / 2), 90, 1e-12);
}

TEST(SegmentTests, ProjectionsAndDistances) {
  // a segment shorter than sqrt(0.00005): inside for one test, not on it for the other
  EXPECT_TRUE(ProjectsInsideSegment(0, 0, 0.005, 0, 3, 3));
  EXPECT_FALSE(ProjectsOnSegment(0, 0, 0.005, 0, 0.001, 0));
  EXPECT_FALSE(ProjectsInsideSegment(0, 0, 10, 0, 0, 1));  // ends excluded
  // The same point above the segment's start is accepted here and refused by the strict test
  // before it. Callers have to choose by whether an end counts.
  EXPECT_TRUE(ProjectsOnSegment(0, 0, 10, 0, 0, 1));
  EXPECT_TRUE(ProjectsOnSegment(0, 0, 10, 0, 10.0004, 0));  // t = 1.00004
  // The parameter is 1.0001 here, so the tolerance ends somewhere between this and the case
  // before.
  EXPECT_FALSE(ProjectsOnSegment(0, 0, 10, 0, 10.001, 0));
  // Returns -1 before the start, 1 past the end and 0 in between. A segment too short to have a
  // direction also gives 0, so 0 alone does not prove that the point is alongside.
  EXPECT_EQ(SegmentParameterSide(0, 0, 10, 0, -1, 3), -1);
  EXPECT_EQ(SegmentParameterSide(0, 0, 10, 0, 11, 3), 1);
  EXPECT_EQ(SegmentParameterSide(0, 0, 10, 0, 5, 3), 0);
  EXPECT_EQ(SegmentParameterSide(0, 0, 0.0001, 0, 5, 3), 0);  // degenerate
  EXPECT_DOUBLE_EQ(PointSegmentDistance(0, 0, 10, 0, 5, 3), 3);
  // The foot would fall before the start, so the distance to the end point (0, 0) is used: 3 and 4
  // give 5.
  EXPECT_DOUBLE_EQ(PointSegmentDistance(0, 0, 10, 0, -3, 4), 5);
  EXPECT_DOUBLE_EQ(PointSegmentDistance(0, 0, 10, 0, 13, 4), 5);
  // Positive is to the left of the direction from the first point to the second.
  EXPECT_DOUBLE_EQ(SignedLineDistance(0, 0, 10, 0, 5, 2), 2);
  EXPECT_DOUBLE_EQ(SignedLineDistance(0, 0, 10, 0, 5, -2), -2);
  EXPECT_TRUE(PointSideOfLine(0, 0, 10, 0, 5, 2));
  // A point on the line itself counts as not on the side asked for.
  EXPECT_FALSE(PointSideOfLine(0, 0, 10, 0, 5, 0));
  double fx, fy;
  ASSERT_EQ(PerpendicularFoot(0, 0, 10, 10, 10, 0, fx, fy), 1);
  EXPECT_NEAR(fx, 5, 1e-12);
  EXPECT_NEAR(fy, 5, 1e-12);
  double a, b, c, dx, dy;
  // The line y = 1 comes back as (0, 1), its point nearest the origin, with a direction of length
  // 1.
  LineEquation(0, 1, 1, 1, a, b, c);
  LineFootAndDirection(a, b, c, fx, fy, dx, dy);
  EXPECT_NEAR(fx, 0, 1e-15);
  EXPECT_NEAR(fy, 1, 1e-15);
  EXPECT_NEAR(dx, 1, 1e-15);
  EXPECT_NEAR(dy, 0, 1e-15);
}

TEST(Intersections, Lines) {
  // Values no case can produce, so that an output left alone can be told from one written.
  double x = 99, y = 99;
  ASSERT_EQ(IntersectLines(0, 0, 2, 2, 0, 2, 2, 0, x, y), 1);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  x = y = 99;
  EXPECT_EQ(IntersectLines(0, 0, 10, 0, 0, 1, 10, 1, x, y), 0);  // parallel
  EXPECT_EQ(x, 99);  // nothing written
  // meeting at 0.002 degrees: |sin| = 3.5e-5 counts as parallel
  const double t = std::tan(0.002 * kPi / 180);
  EXPECT_EQ(IntersectLines(0, 0, 100, 0, 0, 1, 100, 1 + 100 * t, x, y), 0);
  // at 0.01 degrees they meet
  const double t2 = std::tan(0.01 * kPi / 180);
  // The sine is about 1.7e-4 here, so the limit for parallel lies between this and the 3.5e-5
  // above.
  EXPECT_EQ(IntersectLines(0, 0, 100, 0, 0, 1, 100, 1 + 100 * t2, x, y), 1);
}

TEST(Intersections, LineAndCircle) {
  double x1, y1, x2, y2;
  ASSERT_EQ(IntersectLineCircle(-10, 5, 10, 5, 0, 0, 5, x1, y1, x2, y2), 1);  // tangent
  EXPECT_NEAR(x1, 0, 1e-12);
  EXPECT_NEAR(y1, 5, 1e-12);
  ASSERT_EQ(IntersectLineCircle(-10, 0, 10, 0, 0, 0, 5, x1, y1, x2, y2), 2);
  EXPECT_NEAR(x1, -5, 1e-12);  // the point nearer P1's end first
  EXPECT_NEAR(x2, 5, 1e-12);
  // Swapping the line's ends swaps the order of the two points, so callers can rely on the first
  // belonging to P1.
  ASSERT_EQ(IntersectLineCircle(10, 0, -10, 0, 0, 0, 5, x1, y1, x2, y2), 2);
  EXPECT_NEAR(x1, 5, 1e-12);
  EXPECT_EQ(IntersectLineCircle(-10, 6, 10, 6, 0, 0, 5, x1, y1, x2, y2), 0);
}

TEST(Intersections, Circles) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // radii 5 and 3, centres 2 apart: circle 2 touches circle 1 from inside
  ASSERT_EQ(IntersectCircles(0, 0, 5, 2, 0, 3, x1, y1, x2, y2), 1);
  EXPECT_NEAR(x1, 5, 1e-12);
  EXPECT_NEAR(y1, 0, 1e-12);
  // the other way round: circle 1 inside circle 2
  ASSERT_EQ(IntersectCircles(2, 0, 3, 0, 0, 5, x1, y1, x2, y2), 1);
  EXPECT_NEAR(x1, 5, 1e-12);
  // Equal circles share every point, but no single one can be named, so the count is 0, as for
  // circles that miss each other.
  EXPECT_EQ(IntersectCircles(1, 1, 4, 1, 1, 4, x1, y1, x2, y2), 0);  // equal and concentric
  ASSERT_EQ(IntersectCircles(0, 0, 2, 5, 0, 3, x1, y1, x2, y2), 1);  // outer touch
  EXPECT_NEAR(x1, 2, 1e-12);
  // Equal radii put the crossing halfway, at x = 4, and the height is sqrt(25 - 16) = 3.
  ASSERT_EQ(IntersectCircles(0, 0, 5, 8, 0, 5, x1, y1, x2, y2), 2);
  EXPECT_NEAR(x1, 4, 1e-12);  // first left of M1 -> M2
  EXPECT_NEAR(y1, 3, 1e-12);
  EXPECT_NEAR(x2, 4, 1e-12);
  EXPECT_NEAR(y2, -3, 1e-12);
  EXPECT_EQ(IntersectCircles(0, 0, 1, 8, 0, 1, x1, y1, x2, y2), 0);  // apart
}

struct ArcAngleCase {
  const char* name;
  double start, end;
  double expStart, expEnd;
};

class NormalizeArcAnglesTest : public testing::TestWithParam<ArcAngleCase> {};

// Both angles are changed in place, and only by whole turns, so the arc's ends keep their
// positions.
TEST_P(NormalizeArcAnglesTest, Orders) {
  const auto& c = GetParam();
  double s = c.start, e = c.end;
  NormalizeArcAngles(s, e);
  EXPECT_NEAR(s, c.expStart, 1e-12);
  EXPECT_NEAR(e, c.expEnd, 1e-12);
}

// The start ends up below the end with a sweep of at most a full turn, give or take rounding. From
// -6 to 1 is 7 radians, more than 2 pi, so the start moves up to 0.283. A sweep of one whole turn
// must stay, or a circle would shrink to nothing.
const ArcAngleCase kArcAngleCases[] = {
    {"start_above_end", 3.0, 1.0, 3.0 - 2 * kPi, 1.0},
    {"already_ordered", -kPi / 2, kPi / 2, -kPi / 2, kPi / 2},
    {"end_past_full_turn", 7.0, 8.0, 7.0 - 2 * kPi, 8.0 - 2 * kPi},
    {"start_below_minus_turn", -7.0, -6.5, -7.0 + 2 * kPi, -6.5 + 2 * kPi},
    {"full_circle_kept", 0.0, 2 * kPi, 0.0, 2 * kPi},
    // An arc from 30 to 750 degrees about (175, 0), turned through the
    // walk's matrix: a turn and a rounding apart. It became 30 to 30.
    {"whole_turn_past_by_rounding", -5.759586531581287, 0.5235987755983, 0.5235987755983 - 2 * kPi,
     0.5235987755983},
    {"past_a_turn_loses_a_turn", -6.0, 1.0, -6.0 + 2 * kPi, 1.0},
};
INSTANTIATE_TEST_SUITE_P(Arcs, NormalizeArcAnglesTest, testing::ValuesIn(kArcAngleCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv
