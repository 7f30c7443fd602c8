/*
 * Exercises the line segment routines with small hand-computed cases: projection, length, offset,
 * derivatives, point tests, chords, boxes, maps and allocation. Parameters run from 0 at the first
 * end to 1 at the second and are not clamped. Most routines write through an output pointer, and
 * where the result is also returned as a pointer the tests check it directly. Several cases reuse
 * the input as output or preset outputs with marker values, to pin down what is written and what
 * is left alone.
 */
#include "geometry/curves/line_seg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "geometry/base/tolerances.h"

namespace {

LineSeg Seg(double x1, double y1, double x2, double y2) { return {x1, y1, x2, y2}; }

void ExpectSeg(const LineSeg& s, double x1, double y1, double x2, double y2, double tol = 1e-12) {
  EXPECT_NEAR(s.x1, x1, tol);
  EXPECT_NEAR(s.y1, y1, tol);
  EXPECT_NEAR(s.x2, x2, tol);
  EXPECT_NEAR(s.y2, y2, tol);
}

TEST(LineSeg, ParamOfPointIsUnboundedAndSafeOnPointLikeSegments) {
  const LineSeg s = Seg(0, 0, 10, 0);
  Point2 foot;
  Point2 beyond{12, 3};
  EXPECT_NEAR(LineSegParamOfPoint(&s, &beyond, &foot), 1.2, 1e-15);
  EXPECT_NEAR(foot.x, 12, 1e-12);
  EXPECT_NEAR(foot.y, 0, 1e-12);
  Point2 before{-5, -1};
  EXPECT_NEAR(LineSegParamOfPoint(&s, &before, nullptr), -0.5, 1e-15);
  // shorter than PointTolerance: never divides by the tiny length
  const LineSeg dot = Seg(1, 1, 1 + 1e-12, 1);
  Point2 far{7, 7};
  // The comparison is exact: for a point-like segment the result is the fixed parameter 0 with the
  // start as foot, however far the point is.
  EXPECT_EQ(LineSegParamOfPoint(&dot, &far, &foot), 0.0);
  EXPECT_EQ(foot.x, 1.0);
  EXPECT_EQ(foot.y, 1.0);
}

TEST(LineSeg, LengthOfARangeIsProportional) {
  const LineSeg s = Seg(1, 2, 4, 6);
  EXPECT_NEAR(LineSegLength(&s, 0, 1), 5, 1e-12);
  EXPECT_NEAR(LineSegLength(&s, 0.25, 0.75), 2.5, 1e-12);
}

TEST(LineSeg, OffsetMovesToTheRightOfTravel) {
  const LineSeg s = Seg(0, 0, 10, 0);
  LineSeg out;
  ExpectSeg(*OffsetLineSeg(&s, 1, &out), 0, -1, 10, -1);
  ExpectSeg(*OffsetLineSeg(&s, -1, &out), 0, 1, 10, 1);
  // a slanted segment moves by the distance, not by the raw difference vector
  LineSeg slanted = Seg(0, 0, 3, 4);
  // The unit direction is (0.6, 0.8) and its right-hand normal (0.8, -0.6), so a distance of 5
  // shifts by (4, -3). Input and output are the same record, so both ends must come from the old
  // values.
  OffsetLineSeg(&slanted, 5, &slanted);
  ExpectSeg(slanted, 4, -3, 7, 1);
}

TEST(LineSeg, DerivativesHaveAConstantFirstAndZeroHigherOrders) {
  const LineSeg s = Seg(1, 1, 3, 5);
  Point2 out[5];
  // Marker values show which entries the call writes.
  for (auto& p : out) p = {99, 99};
  EvalLineSegDerivs(&s, 0.5, 3, out);
  EXPECT_NEAR(out[0].x, 2, 1e-15);
  EXPECT_NEAR(out[0].y, 3, 1e-15);
  // The first derivative is the full difference of the ends, (2, 4), not a unit vector.
  EXPECT_EQ(out[1].x, 2);
  EXPECT_EQ(out[1].y, 4);
  EXPECT_EQ(out[2].x, 0);
  EXPECT_EQ(out[3].y, 0);
  EXPECT_EQ(out[4].x, 99);  // only n + 1 entries are written
  out[1] = {99, 99};
  EvalLineSegDerivs(&s, 0.5, 0, out);
  EXPECT_EQ(out[1].x, 99);
}

struct OnSegCase {
  const char* name;
  Point2 p;
  bool on;
  std::optional<double> param;  // nullopt: param left unwritten
};
void PrintTo(const OnSegCase& c, std::ostream* os) { *os << c.name; }

class PointOnSeg : public testing::TestWithParam<OnSegCase> {};

TEST_P(PointOnSeg, ParameterToleranceThenDistance) {
  const auto& k = GetParam();
  const LineSeg s = Seg(0, 0, 10, 0);
  // -99 cannot result from these points, so it reveals an output that was never written.
  double param = -99, dist = -99;
  EXPECT_EQ(TestPointOnLineSeg(&s, 0, 1, &k.p, 0.1, &param, &dist), k.on);
  if (k.param) {
    EXPECT_NEAR(param, *k.param, 1e-12);
  } else {
    EXPECT_EQ(param, -99);
  }
  // The distance is specified only for a positive answer.
  if (k.on) {
    EXPECT_NEAR(dist, std::fabs(k.p.y), 1e-12);
  }
}

// The distance tolerance 0.1 on a length of 10 becomes 0.01 in the parameter. x = 10.05 gives
// 1.005 and passes, while 10.2 gives 1.02 and is rejected before param is written.
const OnSegCase kOnSeg[] = {
    // parameter 1.005 lies within the parameter tolerance 0.01 of the end
    {"just_past_end", {10.05, 0.05}, true, 1.005},
    {"too_far_past_end", {10.2, 0}, false, std::nullopt},
    // within the range, too far off the line: the parameter is still reported
    {"too_far_aside", {5, 0.2}, false, 0.5},
    {"on_the_middle", {5, 0.05}, true, 0.5},
};
INSTANTIATE_TEST_SUITE_P(LineSeg, PointOnSeg, testing::ValuesIn(kOnSeg),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LineSeg, PointTestOnAZeroLengthSegmentIsADistanceTest) {
  const LineSeg s = Seg(2, 2, 2, 2);
  Point2 near{2.05, 2}, far{3, 2};
  double param = -1, dist = -1;
  EXPECT_TRUE(TestPointOnLineSeg(&s, 0, 1, &near, 0.1, &param, &dist));
  EXPECT_NEAR(dist, 0.05, 1e-12);
  EXPECT_FALSE(TestPointOnLineSeg(&s, 0, 1, &far, 0.1, &param, &dist));
  // Even on a negative answer the parameter must not come from a division by the zero length.
  EXPECT_TRUE(std::isfinite(param));
}

TEST(LineSeg, ReverseTwiceGivesTheSameRecordAlsoInPlace) {
  LineSeg s = Seg(1, 2, 3, 4);
  LineSeg r;
  ReverseLineSeg(&s, &r);
  ExpectSeg(r, 3, 4, 1, 2, 0);
  ReverseLineSeg(&r, &r);
  ExpectSeg(r, 1, 2, 3, 4, 0);
}

TEST(LineSeg, ChordAndBoxOfARange) {
  const LineSeg s = Seg(0, 10, 10, 0);
  Point2 p, q;
  double bulge = 7;
  // The range ends are (2, 8) and (6, 4). y falls along the segment, so the box below has to order
  // its limits itself. The preset 7 shows that bulge is really set to 0.
  LineSegChord(&s, 0.2, 0.6, &p, &q, &bulge);
  EXPECT_NEAR(p.x, 2, 1e-12);
  EXPECT_NEAR(q.y, 4, 1e-12);
  EXPECT_EQ(bulge, 0);
  Box2 box;
  LineSegBox(&s, 0.2, 0.6, &box);
  EXPECT_NEAR(box.xmin, 2, 1e-12);
  EXPECT_NEAR(box.xmax, 6, 1e-12);
  EXPECT_NEAR(box.ymin, 4, 1e-12);
  EXPECT_NEAR(box.ymax, 8, 1e-12);
}

TEST(LineSeg, RigidAndAffineMaps) {
  const LineSeg s = Seg(1, 0, 2, 0);
  LineSeg out;
  const Point2 v{1, 1};
  ExpectSeg(*TranslateLineSeg(&s, &v, &out), 2, 1, 3, 1);
  // Scaling is about the origin and v is added afterwards: (1, 0) becomes (2, 0) and then (3, 1).
  ExpectSeg(*ScaleLineSeg(&s, &v, 2, &out), 3, 1, 5, 1);
  const Point2 origin{0, 0}, ny{0, 1};
  // The second vector is the normal of the mirror line, not its direction. With (0, 1) the mirror
  // is the x axis, and the segment stays where it is.
  ExpectSeg(*MirrorLineSeg(&s, &origin, &ny, &out), 1, 0, 2, 0);
  const Point2 nx{1, 0};
  ExpectSeg(*MirrorLineSeg(&s, &origin, &nx, &out), -1, 0, -2, 0);
  ExpectSeg(*RotateLineSeg(&s, &origin, 0, 1, &out), 0, 1, 0, 2);
  // The first three numbers give x and the last three y: (1, 0) maps to x = 0 * 1 - 1 * 0 + 5 = 5
  // and y = 1.
  const AffineTransform m{0, -1, 5, 1, 0, 0};  // quarter turn, then 5 along x
  ExpectSeg(*TransformLineSeg(&s, &m, &out), 5, 1, 5, 2);
}

TEST(LineSeg, RecordsComeAndGoThroughTheKernelAllocator) {
  const Point2 a{1, 2}, b{3, 4};
  LineSeg* s = NewLineSeg(&a, &b);
  ASSERT_NE(s, nullptr);
  LineSeg* copy = DuplicateLineSeg(s);
  ASSERT_NE(copy, nullptr);
  ExpectSeg(*copy, 1, 2, 3, 4, 0);
  // The copy is a record of its own, so each of the two is freed once.
  FreeLineSeg(s);
  FreeLineSeg(copy);
}

}  // namespace
