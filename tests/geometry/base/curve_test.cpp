/*
 * Checks how curves are built, copied, given new ranges and freed. A constructor sets a start and
 * end parameter, each t plus an index, and a box that must agree with them; the tests read these
 * fields directly or evaluate the end points. Range edits return the curve itself, or null when
 * they are refused. CurveOwner holds the curves, except where a test counts live ones and frees
 * them by hand.
 */
#include "geometry/base/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/bulge_arc.h"
#include "tests/pi.h"

namespace {

// Casts without looking at the kind, so call it just for arcs and circles.
const BulgeArc* ArcOf(const Curve* c) { return static_cast<const BulgeArc*>(c->geometry); }

TEST(CurveRecord, LineRangeAndBox) {
  Point2 p = {0, 0}, q = {10, 0};
  CurveOwner line(NewLineCurve(&p, &q));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->kind, kCurveLine);
  EXPECT_EQ(line->start.t, 0);
  // A line starts at index 1 and ends at 2, while arcs count their halves from 0.
  EXPECT_EQ(line->start.j, 1);
  EXPECT_EQ(line->end.t, 1);
  EXPECT_EQ(line->end.j, 2);
  EXPECT_EQ(line->box.xmin, 0);
  EXPECT_EQ(line->box.xmax, 10);
  EXPECT_EQ(line->box.ymin, 0);
  EXPECT_EQ(line->box.ymax, 0);

  // A direction carrier as long as the tolerance ratio (10 at start).
  CurveOwner carrier(NewLineCurveFromAngle(&p, kPi / 2));
  EXPECT_NEAR(CurveLength(carrier.get()), 10, 1e-12);
  Point2 end;
  CurveEndPoint(carrier.get(), &end);
  EXPECT_NEAR(end.y, 10, 1e-12);
}

TEST(CurveRecord, FullCirclesAndNearlyFullArcs) {
  KernelToleranceScope keep;
  // The expected results assume the default tolerances, so settings from another test must not
  // linger.
  ResetKernelTolerances();
  Point2 c = {1, 2};
  CurveOwner full(NewArcCurve(&c, 3, 0, 2 * kPi, 1));
  ASSERT_TRUE(full);
  // A whole turn is stored as two halves, t from 0 to 2, so the end lies in half 1.
  EXPECT_EQ(full->end.t, 2);
  EXPECT_EQ(full->end.j, 1);
  EXPECT_TRUE(IsCurveClosed(full.get()));
  EXPECT_NEAR(full->box.xmin, -2, 1e-12);
  EXPECT_NEAR(full->box.ymax, 5, 1e-12);

  CurveOwner almost(NewArcCurve(&c, 3, 0, 2 * kPi - 1e-6, 1));
  ASSERT_TRUE(almost);
  // A gap of 1e-6 radians is enough to stay one open arc over 0 to 1.
  EXPECT_EQ(almost->end.t, 1);
  EXPECT_EQ(almost->end.j, 0);
  EXPECT_FALSE(IsCurveClosed(almost.get()));

  CurveOwner circle(NewCircleCurve(&c, 3));
  EXPECT_EQ(circle->start.t, 0);
  EXPECT_EQ(circle->end.t, 2);
  EXPECT_TRUE(IsCurveClosed(circle.get()));
  Point2 start;
  CurveStartPoint(circle.get(), &start);
  EXPECT_NEAR(start.x, 4, 1e-12);
  EXPECT_NEAR(start.y, 2, 1e-12);
  EXPECT_NEAR(CurveLength(circle.get()), 6 * kPi, 1e-9);
}

TEST(CurveRecord, ZeroRadiusCircleIsADegenerateCarrier) {
  KernelToleranceScope keep;
  ResetKernelTolerances();
  Point2 c = {5, 5};
  CurveOwner circle(NewCircleCurve(&c, 0));
  ASSERT_TRUE(circle);
  EXPECT_TRUE(IsBulgeArcDegenerate(ArcOf(circle.get())));
  EXPECT_NEAR(ArcRadius(ArcOf(circle.get())), 1, 1e-12);  // 0.1 x the tolerance ratio
  double r = -1;
  ASSERT_TRUE(GetArcRadius(circle.get(), &r));
  // The stored arc has radius 1, but this query reports the zero that was asked for.
  EXPECT_EQ(r, 0);
  Point2 at;
  CurveStartPoint(circle.get(), &at);  // every position is the centre
  EXPECT_NEAR(at.x, 5, 1e-12);
  EXPECT_NEAR(at.y, 5, 1e-12);

  // the same through a point that equals the centre
  CurveOwner through(NewCircleCurveThroughPoint(&c, &c));
  EXPECT_TRUE(IsBulgeArcDegenerate(ArcOf(through.get())));
}

TEST(CurveRecord, CirclesThroughAPoint) {
  // The point fixes the seam: both circles start and end at (0, 2) and not at angle zero.
  Point2 c = {0, 0}, p = {0, 2};
  CurveOwner ccw(NewCircleCurveThroughPoint(&c, &p));
  CurveOwner cw(NewCircleCurveThroughPointDir(&c, &p, -1));
  int dir = 0;
  GetArcDirection(ccw.get(), &dir);
  EXPECT_EQ(dir, 1);
  GetArcDirection(cw.get(), &dir);
  EXPECT_EQ(dir, -1);
  for (const Curve* circle : {ccw.get(), cw.get()}) {
    Point2 s, e;
    CurveStartPoint(circle, &s);
    CurveEndPoint(circle, &e);
    EXPECT_NEAR(s.y, 2, 1e-12);
    EXPECT_NEAR(e.x, 0, 1e-12);
    EXPECT_NEAR(e.y, 2, 1e-12);
    EXPECT_TRUE(IsCurveClosed(circle));
  }
  // equal ends around a centre also give the whole circle
  CurveOwner around(NewArcCurveCentreEnds(&c, &p, &p, 1));
  EXPECT_EQ(around->end.t, 2);
}

TEST(CurveRecord, ArcConstructorsAndComplement) {
  Point2 s = {1, 0}, m = {0, 1}, e = {-1, 0};
  CurveOwner half(NewArcCurveThrough3(&s, &m, &e));
  ASSERT_TRUE(half);
  // over the top from (1, 0) to (-1, 0): the counter-clockwise half circle
  EXPECT_NEAR(ArcOf(half.get())->b, 1, 1e-12);
  CurveOwner complement(NewComplementArcCurve(half.get()));
  ASSERT_TRUE(complement);
  Point2 start;
  CurveStartPoint(complement.get(), &start);
  // The complement starts where the given arc ends, at (-1, 0).
  EXPECT_NEAR(start.x, -1, 1e-12);
  Point2 up = {0, 1};
  CurveOwner tangent(NewArcCurveStartTangent(&s, &up, &e));
  ASSERT_TRUE(tangent);
  EXPECT_NEAR(ArcOf(tangent.get())->b, 1, 1e-12);
  EXPECT_EQ(NewArcCurveStartTangent(&s, &up, &s), nullptr);
  Point2 a = {0, 0}, b = {10, 0};
  CurveOwner line(NewLineCurve(&a, &b));
  EXPECT_EQ(NewComplementArcCurve(line.get()), nullptr);
}

TEST(CurveRecord, CopiesOwnTheirGeometry) {
  // Results are compared with this count, since other curves may already be alive.
  const int liveBefore = GetLiveCurveCount();
  Point2 a = {0, 0}, b = {10, 0};
  Curve* line = NewLineCurve(&a, &b);
  Curve* copy = CopyCurve(line);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->geometry, line->geometry);
  EXPECT_EQ(GetLiveCurveCount(), liveBefore + 2);
  // The copy goes first; reading the original's end afterwards shows that its geometry was not
  // freed with it.
  FreeCurve(copy);
  Point2 end;
  CurveEndPoint(line, &end);
  EXPECT_EQ(end.x, 10);
  FreeCurve(line);
  FreeCurve(nullptr);
  EXPECT_EQ(GetLiveCurveCount(), liveBefore);
}

TEST(CurveRecord, RangeCopiesAndEdits) {
  Point2 a = {0, 0}, b = {10, 0};
  CurveOwner line(NewLineCurve(&a, &b));
  const CurveParam s = {0.4, 1}, almost = {0.4 + 1e-12, 1};
  // A range of 1e-12 is too short to copy, though the checked setter below accepts equal ends.
  EXPECT_EQ(CopyCurveWithRange(line.get(), &s, &almost), nullptr);
  const CurveParam e = {0.6, 1};
  CurveOwner piece(CopyCurveWithRange(line.get(), &s, &e));
  ASSERT_TRUE(piece);
  EXPECT_NEAR(piece->box.xmin, 4, 1e-12);
  EXPECT_NEAR(piece->box.xmax, 6, 1e-12);
  EXPECT_EQ(CopyCurveWithRangeT(line.get(), 0.7, 0.2), nullptr);

  const CurveParam beyond = {0.9, 1};
  EXPECT_EQ(SetCurveStartChecked(piece.get(), &beyond), nullptr);
  // 0.9 lies past the end at 0.6, so the new start is refused and the old one stays.
  EXPECT_EQ(piece->start.t, 0.4);
  EXPECT_EQ(SetCurveEndChecked(piece.get(), &s), piece.get());  // equal is allowed
  EXPECT_EQ(SetCurveRange(piece.get(), &e, &s), nullptr);
  // Both ends change together, so the new range may lie wholly before the old one; the box
  // follows, with 0.3 x 10 = 3 as its right edge.
  ASSERT_EQ(SetCurveRangeT(piece.get(), 0.1, 0.3), piece.get());
  EXPECT_EQ(piece->start.j, 1);
  EXPECT_NEAR(piece->box.xmax, 3, 1e-12);

  Point2 c = {0, 0};
  CurveOwner circle(NewCircleCurve(&c, 1));
  SetCurveStartT(circle.get(), 1.25);
  // On a circle the index is the whole part of t: 1.25 gives 1, as 1.7 does below.
  EXPECT_EQ(circle->start.j, 1);
  CurveParam p = {1.7, 0};
  EXPECT_EQ(SetParamIndex(&p)->j, 1);
}

TEST(CurveRecord, CornerIsAPoint) {
  Point2 p = {3, 4}, tin = {1, 0}, tout = {0, 1};
  CurveOwner corner(NewCornerCurve(&p, &tin, &tout));
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->kind, kCurveCorner);
  // A corner keeps a parameter range of length 1 although its length in the plane is 0.
  EXPECT_EQ(corner->end.t, 1);
  EXPECT_EQ(corner->end.j, 0);
  EXPECT_EQ(corner->box.xmin, 3);
  EXPECT_EQ(corner->box.ymax, 4);
  EXPECT_EQ(CurveLength(corner.get()), 0);
  CurveParam keep = {0.5, 0};
  DeriveParamIndex(corner.get(), &keep);
  // On a line the same t would carry index 1.
  EXPECT_EQ(keep.j, 0);
}

}  // namespace
