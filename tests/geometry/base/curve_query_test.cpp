/*
 * Checks the questions that can be asked of a curve: whether it is closed, its arc data,
 * projections, nearness, middle, length, curvature, samples, boxes and extremes. Small helpers
 * build lines and circles, and WithRange narrows them, so that the expected numbers can be worked
 * out by hand. Those numbers rest on two parameter layouts: a line runs over t from 0 to 1, with
 * index 1 for points along it, while a full circle runs from 0 to 2, one half circle per unit,
 * with index 0 or 1 for the half.
 */
#include "geometry/base/curve_query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/bulge_arc.h"
#include "tests/pi.h"

namespace {

CurveOwner QueryLine(double x1, double y1, double x2, double y2) {
  const Point2 p = {x1, y1}, q = {x2, y2};
  return CurveOwner(NewLineCurve(&p, &q));
}

CurveOwner QueryCircle(double cx, double cy, double r) {
  const Point2 c = {cx, cy};
  return CurveOwner(NewCircleCurve(&c, r));
}

CurveOwner WithRange(CurveOwner c, double t1, double t2) {
  SetCurveRangeT(c.get(), t1, t2);
  return c;
}

// make is a plain function pointer, so each curve is built while its test runs and not during
// static initialisation.
struct ClosedCase {
  const char* name;
  CurveOwner (*make)();
  bool closed;
};

class Closed : public testing::TestWithParam<ClosedCase> {};

TEST_P(Closed, ByRangeAndKind) { EXPECT_EQ(IsCurveClosed(GetParam().make().get()), GetParam().closed); }

const ClosedCase kClosed[] = {
    {"circle", [] { return QueryCircle(0, 0, 1); }, true},
    {"circle_piece", [] { return WithRange(QueryCircle(0, 0, 1), 0, 1.5); }, false},
    {"line", [] { return QueryLine(0, 0, 1, 0); }, false},
    // an empty range counts as closed
    {"empty_line", [] { return WithRange(QueryLine(0, 0, 1, 0), 0.3, 0.3); }, true},
    {"corner",
     [] {
       // A corner sits on one point, yet its coinciding ends must not make it count as closed.
       const Point2 p = {0, 0}, u = {1, 0}, v = {0, 1};
       return CurveOwner(NewCornerCurve(&p, &u, &v));
     },
     false},
};
// The names become part of the test names, so they must be unique and free of spaces or
// punctuation other than underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Closed, testing::ValuesIn(kClosed),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CurveQuery, ArcInfoOnlyForArcs) {
  CurveOwner line = QueryLine(0, 0, 1, 0);
  Point2 centre = {7, 7};
  double radius = 7;
  EXPECT_FALSE(GetArcInfo(line.get(), &centre, &radius, nullptr, nullptr, nullptr));
  // The 7s set beforehand survive, so a refused call leaves these outputs alone.
  EXPECT_EQ(centre.x, 7);
  EXPECT_EQ(radius, 7);

  CurveOwner circle = QueryCircle(1, 2, 3);
  EXPECT_TRUE(GetArcInfo(circle.get(), nullptr, &radius, nullptr, nullptr, nullptr));
  EXPECT_NEAR(radius, 3, 1e-12);
  double start, sweep;
  int dir;
  ASSERT_TRUE(GetArcInfo(circle.get(), &centre, &radius, &start, &sweep, &dir));
  EXPECT_NEAR(centre.x, 1, 1e-12);
  EXPECT_NEAR(start, 0, 1e-12);
  EXPECT_NEAR(sweep, 2 * kPi, 1e-12);
  EXPECT_EQ(dir, 1);

  // A collapsed circle reports zero measures and no start angle.
  CurveOwner point = QueryCircle(4, 4, 0);
  EXPECT_TRUE(GetArcInfo(point.get(), &centre, &radius, nullptr, &sweep, &dir));
  EXPECT_NEAR(centre.x, 4, 1e-12);
  EXPECT_EQ(radius, 0);
  EXPECT_EQ(sweep, 0);
  EXPECT_EQ(dir, 0);
  // Asking for the start angle is what turns success into failure here, as a single point has no
  // direction from its centre.
  EXPECT_FALSE(GetArcInfo(point.get(), nullptr, nullptr, &start, nullptr, nullptr));
}

TEST(CurveQuery, StartAngleOnTheSecondHalfOfACircle) {
  // The second half runs from (-1, 0) back to (1, 0) with bulge 1; at its
  // parameter 0.25 the rational parameterisation has turned by
  // atan2(0.6, 0.8) from (-1, 0).
  CurveOwner piece = WithRange(QueryCircle(0, 0, 1), 1.25, 2);
  double angle = 0;
  ASSERT_TRUE(GetArcStartAngle(piece.get(), &angle));
  EXPECT_NEAR(angle, kPi + std::atan2(0.6, 0.8), 1e-12);
  // Together with the next check this pins the angle to the third quadrant, at about 3.785; the
  // equivalent negative angle of about -2.498 would fail.
  EXPECT_GT(angle, kPi);
  EXPECT_LT(angle, 1.5 * kPi);

  // a start beyond the circle is clamped to its seam in the Curve itself
  CurveOwner past = QueryCircle(0, 0, 1);
  // Written straight into the field, past the setters, to leave the start beyond the end at 2.
  past->start.t = 2.5;
  ASSERT_TRUE(GetArcStartAngle(past.get(), &angle));
  EXPECT_EQ(past->start.t, 2);
  EXPECT_NEAR(angle, 0, 1e-12);
}

TEST(CurveQuery, ArcAnglesAndParameters) {
  const Point2 c = {0, 0};
  CurveOwner quarter(NewArcCurve(&c, 1, 0, kPi / 2, 1));
  CurveParam p;
  ASSERT_TRUE(ArcParamOfAngle(quarter.get(), kPi / 4, &p));
  // Half the angle is half the parameter here because an arc is symmetric about its middle;
  // elsewhere angle and t are not proportional.
  EXPECT_NEAR(p.t, 0.5, 1e-12);
  EXPECT_EQ(p.j, 0);
  double angle;
  const CurveParam one = {1, 0};
  ASSERT_TRUE(ArcAngleOfParam(quarter.get(), &one, &angle));
  EXPECT_NEAR(angle, kPi / 2, 1e-12);
  CurveOwner line = QueryLine(0, 0, 1, 0);
  EXPECT_FALSE(ArcParamOfAngle(line.get(), 1, &p));
}

TEST(CurveQuery, ProjectionReportsTheRangeButFillsTheOutputs) {
  CurveOwner line = QueryLine(0, 0, 10, 0);
  CurveParam p = {-1, -1};
  Point2 foot;
  const Point2 beyond = {15, 3};
  EXPECT_FALSE(ProjectPointOnCurve(line.get(), &beyond, &p, &foot));
  // The foot at x = 15 on a line of length 10 gives t = 1.5, outside 0 to 1: hence false, with the
  // outputs still filled.
  EXPECT_DOUBLE_EQ(p.t, 1.5);
  EXPECT_EQ(p.j, 1);
  EXPECT_DOUBLE_EQ(foot.x, 15);
  const Point2 inside = {4, -2};
  EXPECT_TRUE(ProjectPointOnCurve(line.get(), &inside, &p, nullptr));
  EXPECT_DOUBLE_EQ(p.t, 0.4);
  // The same point succeeds here because the curve's range is not applied.
  EXPECT_TRUE(ProjectPointOnGeometry(line.get(), &beyond, &p, nullptr));

  CurveOwner circle = QueryCircle(0, 0, 2);
  const Point2 below = {0, -5};  // on the second half, at its middle
  ASSERT_TRUE(ProjectPointOnCurve(circle.get(), &below, &p, &foot));
  EXPECT_NEAR(p.t, 1.5, 1e-12);
  EXPECT_EQ(p.j, 1);
  EXPECT_NEAR(foot.y, -2, 1e-12);
  CurveOwner upper = WithRange(QueryCircle(0, 0, 2), 0, 1);
  // The foot at t = 1.5 lies outside the remaining range 0 to 1.
  EXPECT_FALSE(ProjectPointOnCurve(upper.get(), &below, &p, &foot));
}

TEST(CurveQuery, PointOnCurveWithinTolerance) {
  CurveOwner line = QueryLine(0, 0, 10, 0);
  CurveParam p = {0, 0};
  double dist = -1;
  const Point2 near = {5, 0.05};
  EXPECT_TRUE(TestPointOnCurve(line.get(), &near, 0.1, &p, &dist));
  EXPECT_DOUBLE_EQ(p.t, 0.5);
  EXPECT_EQ(p.j, 1);
  EXPECT_NEAR(dist, 0.05, 1e-12);
  const Point2 far = {5, 0.5};
  EXPECT_FALSE(TestPointOnCurve(line.get(), &far, 0.1, &p, &dist));
  CurveOwner circle = QueryCircle(0, 0, 2);
  // Lies 0.01 outside radius 2, straight below the centre and so on the second half.
  const Point2 onLower = {0, -2.01};
  EXPECT_TRUE(TestPointOnCurve(circle.get(), &onLower, 0.1, &p, &dist));
  EXPECT_EQ(p.j, 1);
}

TEST(CurveQuery, MiddleEndsAndLength) {
  CurveOwner piece = WithRange(QueryCircle(0, 0, 1), 0.5, 2);
  CurveParam mid;
  CurveMidParam(piece.get(), &mid);
  EXPECT_EQ(mid.t, 1.25);
  EXPECT_EQ(mid.j, 1);

  CurveOwner line = QueryLine(0, 0, 10, 0);
  Point2 point, tangent;
  ASSERT_TRUE(CurveMidPointAndTangent(line.get(), -1, &point, &tangent));
  EXPECT_EQ(point.x, 5);
  EXPECT_LT(tangent.x, 0);  // backwards
  ASSERT_TRUE(CurveMidPointAndTangent(line.get(), 1, nullptr, &tangent));
  EXPECT_GT(tangent.x, 0);
  EXPECT_NEAR(CurveStartAngle(line.get()), 0, 1e-15);

  CurveOwner circle = QueryCircle(3, 3, 2);
  EXPECT_NEAR(CurveLength(circle.get()), 4 * kPi, 1e-9);
  CurveOwner half = WithRange(QueryCircle(3, 3, 2), 0.5, 1.5);
  // From t = 0.5 to 1.5 is a quarter turn on each half, together pi times the radius 2.
  EXPECT_NEAR(CurveLength(half.get()), 2 * kPi, 1e-9);
  CurveOwner shortLine = WithRange(QueryLine(0, 0, 10, 0), 0.25, 0.75);
  EXPECT_NEAR(CurveLength(shortLine.get()), 5, 1e-12);
}

TEST(CurveQuery, OffsetPointsAndCurvature) {
  CurveOwner line = QueryLine(0, 0, 10, 0);
  // The circle checks below compare curvature and distance from the centre, which are equal all
  // round, so they do not depend on where this parameter falls.
  const CurveParam half = {0.5, 1};
  Point2 p;
  ASSERT_TRUE(EvalOffsetPoint(line.get(), &half, 1, &p));  // right of travel
  EXPECT_DOUBLE_EQ(p.x, 5);
  // Travel is along +x, so the right side is -y.
  EXPECT_DOUBLE_EQ(p.y, -1);
  double k = -1;
  ASSERT_TRUE(CurveCurvature(line.get(), &half, &k));
  EXPECT_EQ(k, 0);

  CurveOwner circle = QueryCircle(0, 0, 2);
  ASSERT_TRUE(CurveCurvature(circle.get(), &half, &k));
  EXPECT_NEAR(k, 0.5, 1e-12);
  // a counter-clockwise circle's right side is the outside
  ASSERT_TRUE(EvalOffsetPoint(circle.get(), &half, 1, &p));
  EXPECT_NEAR(std::hypot(p.x, p.y), 3, 1e-12);
  Point2 derivs[2];
  ASSERT_TRUE(EvalOffsetCurveDerivs(circle.get(), &half, 1, 1, derivs));
  EXPECT_NEAR(std::hypot(derivs[0].x, derivs[0].y), 3, 1e-12);

  const Point2 c = {0, 0}, u = {1, 0}, v = {0, 1};
  CurveOwner corner(NewCornerCurve(&c, &u, &v));
  // A corner is a single point, with neither a curvature nor an offset point to report.
  EXPECT_FALSE(CurveCurvature(corner.get(), &half, &k));
  EXPECT_FALSE(EvalOffsetPoint(corner.get(), &half, 1, &p));
}

TEST(CurveQuery, SamplesAtEqualSteps) {
  CurveOwner line = QueryLine(0, 0, 8, 0);
  Point2 pts[5], t0, t1;
  ASSERT_TRUE(SampleCurve(line.get(), nullptr, nullptr, 5, pts, &t0, &t1));
  // Five points make four steps of 8 / 4 = 2, both ends included.
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(pts[i].x, 2 * i);
  EXPECT_EQ(t1.x, 8);
  const double to = 0.5;
  ASSERT_TRUE(SampleCurve(line.get(), nullptr, &to, 3, pts, nullptr, nullptr));
  EXPECT_DOUBLE_EQ(pts[2].x, 4);
  EXPECT_FALSE(SampleCurve(line.get(), nullptr, nullptr, 1, pts, nullptr, nullptr));
}

TEST(CurveQuery, BoxesOfListsAndRangeTests) {
  PtrListOwner curves(NewPtrList());
  Box2 box;
  EXPECT_FALSE(BoxOfCurveList(curves.get(), &box));
  CurveOwner a = QueryLine(0, 0, 1, 1), b = QueryCircle(5, 0, 2);
  AppendPtrListItem(curves.get(), a.get());
  AppendPtrListItem(curves.get(), b.get());
  ASSERT_TRUE(BoxOfCurveList(curves.get(), &box));
  // The circle spans 3 to 7 in x and -2 to 2 in y; the line's 0 to 1 supplies the left edge.
  EXPECT_NEAR(box.xmin, 0, 1e-12);
  EXPECT_NEAR(box.xmax, 7, 1e-12);
  EXPECT_NEAR(box.ymin, -2, 1e-12);
  EXPECT_NEAR(box.ymax, 2, 1e-12);

  CurveOwner piece = WithRange(QueryLine(0, 0, 1, 0), 0.2, 0.6);
  EXPECT_EQ(CompareParamToRange(piece.get(), 0.1), -1);
  // Rounding noise at the ends is tolerated: 1e-13 below the start still counts as inside.
  EXPECT_EQ(CompareParamToRange(piece.get(), 0.2 - 1e-13), 0);
  EXPECT_EQ(CompareParamToRange(piece.get(), 0.7), 1);
  EXPECT_TRUE(IsParamInRange(piece.get(), 0.5));

  Point2 s, e;
  double bulge = 7;
  ASSERT_TRUE(GetCurveChord(piece.get(), &s, &e, &bulge));
  EXPECT_DOUBLE_EQ(s.x, 0.2);
  EXPECT_DOUBLE_EQ(e.x, 0.6);
  EXPECT_EQ(bulge, 0);
}

}  // namespace

namespace {

TEST(CurveExtremes, InteriorExtremesOfArcs) {
  // The circle piece 0.5..1.5 about the origin, radius 2, runs from (0, 2)
  // over (-2, 0) to (0, -2): its only interior x extreme is the minimum -2.
  CurveOwner piece = WithRange(QueryCircle(0, 0, 2), 0.5, 1.5);
  PtrListOwner extremes(NewPtrList());
  ASSERT_EQ(CurveAxisExtremes(piece.get(), 0, extremes.get()), 1);
  const auto* e = static_cast<const CurveExtreme*>(GetFirstPtrListItem(extremes.get()));
  EXPECT_NEAR(e->value, -2, 1e-12);
  EXPECT_EQ(e->side, -1);
  // The extremes belong to the caller and are freed one by one before the list is passed on again.
  ForEachPtrListItem(extremes.get(), KernelFree);

  double v = 0;
  ASSERT_TRUE(CurveExtremeCoordinate(piece.get(), 0, 0, &v));
  EXPECT_NEAR(v, -2, 1e-12);
  ASSERT_TRUE(CurveExtremeCoordinate(piece.get(), 0, 1, &v));
  // Unlike CurveAxisExtremes, this call also weighs the end points, both at x = 0.
  EXPECT_NEAR(v, 0, 1e-12);  // the end points
  ASSERT_TRUE(CurveExtremeCoordinate(piece.get(), 1, 1, &v));
  EXPECT_NEAR(v, 2, 1e-12);

  CurveOwner line = QueryLine(1, 5, 3, -1);
  EXPECT_EQ(CurveAxisExtremes(line.get(), 1, extremes.get()), 0);
  // A line has no interior extreme, so the minimum comes from its end at (3, -1).
  ASSERT_TRUE(CurveExtremeCoordinate(line.get(), 1, 0, &v));
  EXPECT_EQ(v, -1);
}

}  // namespace
