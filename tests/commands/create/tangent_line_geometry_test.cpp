// The tangent candidates between points and circles, the bisector of two
// picked lines and the centre cross, on plain values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/create/tangent_line_geometry.h"
#include "core/model/element_constructors.h"

namespace {

using jv::DPoint;
using jv::Segment;

constexpr double kEps = 1e-9;

// Compares the ends in order, so a segment running the other way fails.
void ExpectSegment(const Segment& s, double ax, double ay, double bx, double by, double eps = kEps) {
  EXPECT_NEAR(s.a.x, ax, eps);
  EXPECT_NEAR(s.a.y, ay, eps);
  EXPECT_NEAR(s.b.x, bx, eps);
  EXPECT_NEAR(s.b.y, by, eps);
}

// Each segment touches both circles: its line lies at the radius from both
// centres, and its ends are the touching points.
void ExpectCommonTangent(const Segment& s, DPoint c1, double r1, DPoint c2, double r2) {
  EXPECT_NEAR(std::hypot(s.a.x - c1.x, s.a.y - c1.y), r1, kEps);
  EXPECT_NEAR(std::hypot(s.b.x - c2.x, s.b.y - c2.y), r2, kEps);
  const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
  // A zero product means the radius to the touching point is perpendicular to the segment.
  EXPECT_NEAR((s.a.x - c1.x) * dx + (s.a.y - c1.y) * dy, 0, kEps);
  EXPECT_NEAR((s.b.x - c2.x) * dx + (s.b.y - c2.y) * dy, 0, kEps);
}

TEST(TangentsFromPoint, OutsideGivesTheLeftTouchingPointFirst) {
  std::vector<Segment> out;
  // The squared tangent length is 100 - 25 = 75, so the touching points lie at x = 75 / 10 = 7.5
  // and y = +-sqrt(75 - 56.25).
  jv::TangentsFromPoint({0, 0}, {10, 0}, 5, out);
  ASSERT_EQ(out.size(), 2u);
  ExpectSegment(out[0], 0, 0, 7.5, std::sqrt(18.75));
  ExpectSegment(out[1], 0, 0, 7.5, -std::sqrt(18.75));
}

TEST(TangentsFromPoint, OnTheCircleGivesTheTangentHundredEachSide) {
  std::vector<Segment> out;
  // (10, 5) is the top of the circle, so the tangent is horizontal and runs 100 to either side,
  // from x = 110 to -90.
  jv::TangentsFromPoint({10, 5}, {10, 0}, 5, out);
  ASSERT_EQ(out.size(), 1u);
  ExpectSegment(out[0], 110, 5, -90, 5);
}

TEST(TangentsFromPoint, InsideAndAtTheCentreGiveNothing) {
  std::vector<Segment> out;
  jv::TangentsFromPoint({9, 1}, {10, 0}, 5, out);
  // Both calls append to the same vector, so the one check below covers both.
  jv::TangentsFromPoint({10, 0}, {10, 0}, 5, out);
  EXPECT_TRUE(out.empty());
}

TEST(TangentsOfCircles, SignsOfTheRadiiChooseOuterOrInner) {
  const DPoint c1{0, 0}, c2{10, 0};
  std::vector<Segment> out;
  jv::TangentsOfCircles(c1, 2, c2, 2, out);
  ASSERT_EQ(out.size(), 1u);
  ExpectSegment(out[0], 0, -2, 10, -2);
  // The result is appended after the first one. Opposite signs give the inner tangent, equal signs
  // the outer.
  jv::TangentsOfCircles(c1, -2, c2, 2, out);
  ASSERT_EQ(out.size(), 2u);
  ExpectCommonTangent(out[1], c1, 2, c2, 2);
  // An inner tangent crosses the line of the centres between them.
  EXPECT_LT(out[1].a.y * out[1].b.y, 0);
}

TEST(TangentsOfCircles, FourForCirclesApartTwoForTouchingNoneForConcentric) {
  const auto count = [](DPoint c2, double r2) {
    // The flag tells a circle (true) from a bare point (false).
    return jv::TangentCandidates({{0, 0}, 2, true}, {c2, r2, true}).size();
  };
  EXPECT_EQ(count({10, 0}, 2), 4u);
  // At distance 4 = 2 + 2 the circles touch at (2, 0), where an inner tangent would have both
  // ends; the count drops to two.
  EXPECT_EQ(count({4, 0}, 2), 2u);
  EXPECT_EQ(count({0, 0}, 5), 0u);
  for (const Segment& s : jv::TangentCandidates({{0, 0}, 2, true}, {{10, 3}, 1, true})) {
    const double r2 = std::hypot(s.b.x - 10, s.b.y - 3);
    EXPECT_NEAR(r2, 1, kEps);
  }
}

// Swapping the arguments must change neither the direction of the segments nor their order.
TEST(TangentCandidates, CircleFirstStillRunsFromThePoint) {
  const std::vector<Segment> out = jv::TangentCandidates({{10, 0}, 5, true}, {{0, 0}, 0, false});
  ASSERT_EQ(out.size(), 2u);
  ExpectSegment(out[0], 0, 0, 7.5, std::sqrt(18.75));
}

TEST(NearestCandidate, EqualDistancesKeepTheFirst) {
  const std::vector<Segment> lines = {{{0, 1}, {10, 1}}, {{0, -1}, {10, -1}}, {{0, 0.5}, {10, 0.5}}};
  // The result is a reference into the vector passed in, so comparing addresses shows which entry
  // was chosen, and the vector has to outlive it.
  EXPECT_EQ(&jv::NearestCandidate(lines, {5, 0}), &lines[2]);
  EXPECT_EQ(&jv::NearestCandidate(lines, {5, 3}), &lines[0]);
  const std::vector<Segment> tie = {{{0, 1}, {10, 1}}, {{0, -1}, {10, -1}}};
  EXPECT_EQ(&jv::NearestCandidate(tie, {5, 0}), &tie[0]);
}

TEST(MidLineBisector, HalfwayCounterClockwiseFromTheFirstPickedHalf) {
  jv::tgDrawBase rising, falling;
  // Values 0 to 3 are x1, y1, x2, y2. Both lines pass through the origin, at 45 and 135 degrees.
  rising.SetR(0, -10), rising.SetR(1, -10), rising.SetR(2, 10), rising.SetR(3, 10);
  falling.SetR(0, 10), falling.SetR(1, -10), falling.SetR(2, -10), falling.SetR(3, 10);
  constexpr double kPi = std::numbers::pi;
  struct Row {
    DPoint firstPick, secondPick;
    double angle;
  };
  // The picked halves give the directions. From 45 degrees counter-clockwise to 315 is 270, and
  // half of that added to 45 gives 180, the second row. From 225 to 135 is also 270, which gives
  // 360, or 0, in the third.
  for (const Row& r : {Row{{5, 5}, {-5, 5}, kPi / 2}, Row{{5, 5}, {5, -5}, kPi}, Row{{-5, -5}, {-5, 5}, 0},
                       Row{{-5, -5}, {5, -5}, 3 * kPi / 2}}) {
    const auto b = jv::MidLineBisector(rising, r.firstPick, falling, r.secondPick);
    ASSERT_TRUE(b.has_value());
    EXPECT_NEAR(b->crossing.x, 0, kEps);
    EXPECT_NEAR(b->crossing.y, 0, kEps);
    // remainder() compares the angles modulo a full turn, so 0 and 2 pi count as equal.
    EXPECT_NEAR(std::remainder(b->angle - r.angle, 2 * kPi), 0, kEps) << r.firstPick.x << "," << r.firstPick.y;
  }
  jv::tgDrawBase parallel = rising;
  // Raising both ends by 1 keeps the direction, so there is no crossing and no bisector.
  parallel.SetR(1, -9), parallel.SetR(3, 11);
  EXPECT_FALSE(jv::MidLineBisector(rising, {5, 5}, parallel, {5, 6}).has_value());
}

TEST(CrossLines, HorizontalThenVerticalCentredOnThePoint) {
  // The length is the full arm: 20 gives 10 to each side of the point.
  const std::vector<Segment> cross = jv::CrossLines({3, 4}, 20);
  ASSERT_EQ(cross.size(), 2u);
  ExpectSegment(cross[0], -7, 4, 13, 4);
  ExpectSegment(cross[1], 3, 14, 3, -6);
}

}  // namespace
