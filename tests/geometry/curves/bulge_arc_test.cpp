#include "geometry/curves/bulge_arc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/ptr_list.h"
#include "geometry/base/tolerances.h"
#include "random_arcs.h"
#include "tests/pi.h"

namespace {

void ExpectPoint(const Point2& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

// Quarter of the unit circle from (1, 0) to (0, 1), counter-clockwise.
ArcGeom Quarter() { return {1, 0, std::tan(kPi / 8), 0, 1}; }

BulgeArc UnitCircle() {  // stored half (1, 0) -> (-1, 0), range 0..2
  BulgeArc a;
  a.x0 = 1;
  a.y0 = 0;
  a.b = 1;
  a.x1 = -1;
  a.y1 = 0;
  a.degenerate = 0;
  return a;
}

TEST(ArcKernel, QuarterArcValues) {
  const ArcGeom q = Quarter();
  EXPECT_NEAR(q.b, 0.414214, 1e-6);
  Point2 p, v;
  EvalArc(&q, 0.5, &p, &v);
  ExpectPoint(p, 0.707107, 0.707107, 1e-6);
  EvalArc(&q, 0, &p, &v);
  ExpectPoint(v, 0, 1.414214, 1e-6);  // along the counter-clockwise tangent
  for (double t : {0.0, 0.1, 0.5, 0.9, 1.0}) {
    EvalArc(&q, t, &p, nullptr);
    double back = -1;
    ASSERT_TRUE(ArcParamOfPoint(&q, &p, &back, nullptr)) << t;
    EXPECT_NEAR(back, t, 1e-12);
  }
  ArcGeom c;
  ASSERT_NE(ComplementArc(&q, &c), nullptr);
  EXPECT_NEAR(c.b, 2.414214, 1e-6);
  EXPECT_EQ(c.x0, 0);
  EXPECT_EQ(c.y0, 1);
  EXPECT_EQ(c.x1, 1);
  EXPECT_EQ(c.y1, 0);
}

TEST(ArcKernel, HalfCircleEndIsFoundWithoutTheFirstFormula) {
  const ArcGeom half{1, 0, 1, -1, 0};
  const Point2 end{-1, 0};
  double t = -1;
  ASSERT_TRUE(ArcParamOfPoint(&half, &end, &t, nullptr));
  EXPECT_NEAR(t, 1, 1e-12);
}

TEST(ArcKernel, CentreProjectsNowhere) {
  const ArcGeom q = Quarter();
  const Point2 centre{0, 0};
  double t = -1;
  EXPECT_FALSE(ArcParamOfPoint(&q, &centre, &t, nullptr));
  EXPECT_EQ(t, 0.5);
  BulgeArc arc;
  static_cast<ArcGeom&>(arc) = q;
  arc.degenerate = 0;
  Point2 foot;
  ASSERT_TRUE(BulgeArcParamOfPoint(&arc, 0.2, 0.6, &centre, &t, &foot));
  EXPECT_NEAR(t, 0.4, 1e-15);
  EXPECT_NEAR(std::hypot(foot.x, foot.y), 1, 1e-12);
}

TEST(ArcKernel, StraightArcHasNoCircle) {
  const ArcGeom line{0, 0, 0, 4, 0};
  Point2 c;
  ExpectPoint(*ArcCentre(&line, &c), 4, 0, 0);
  EXPECT_EQ(ArcRadius(&line), -1);
  EXPECT_NEAR(ArcLength(&line), 4, 1e-15);
  ArcGeom out;
  EXPECT_EQ(ComplementArc(&line, &out), nullptr);
  Point2 p;
  EvalArc(&line, 0.25, &p, nullptr);
  ExpectPoint(p, 1, 0, 1e-15);
  Point2 centre;
  EXPECT_FALSE(GetArcGeomInfo(&line, &centre, &p, nullptr, nullptr, nullptr, nullptr));
  ExpectPoint(p, 4, 0, 0);  // the end is written before the test
}

// Analytic box of an arc: its ends and the quadrant points it passes.
Box2 AnalyticBox(const ArcSpec& s) {
  const Point2 p = PointAtAngle(s, s.startAngle), q = PointAtAngle(s, s.startAngle + s.sweep);
  Box2 b{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
  for (int k = 0; k < 4; ++k) {
    const double a = k * kPi / 2;
    double off = s.sweep > 0 ? a - s.startAngle : s.startAngle - a;
    off = std::fmod(std::fmod(off, 2 * kPi) + 2 * kPi, 2 * kPi);
    if (off > std::fabs(s.sweep)) continue;
    const Point2 e = PointAtAngle(s, a);
    b = {std::min(b.xmin, e.x), std::min(b.ymin, e.y), std::max(b.xmax, e.x), std::max(b.ymax, e.y)};
  }
  return b;
}

// Property checks over arcs of every size, position and turning sense.
TEST(ArcKernel, RandomArcsKeepTheirCircle) {
  RandomArcs gen(20240601);
  for (int i = 0; i < 300; ++i) {
    const ArcSpec s = gen.Next();
    const ArcGeom g = ArcOf(s);
    const double scale = std::max(1.0, std::hypot(s.centre.x, s.centre.y) + s.radius);
    const double tol = 1e-12 * scale / std::min(1.0, std::sin(std::fabs(s.sweep) / 4) * 4);
    SCOPED_TRACE(testing::Message() << "arc " << i << " r=" << s.radius << " sweep=" << s.sweep);

    Point2 c;
    ArcCentre(&g, &c);
    ExpectPoint(c, s.centre.x, s.centre.y, 1e-9 * scale);
    EXPECT_NEAR(ArcRadius(&g), s.radius, 1e-9 * scale);
    EXPECT_NEAR(ArcLength(&g), s.radius * std::fabs(s.sweep), 1e-9 * scale);
    EXPECT_NEAR(ArcSweep(&g, 0, 1), std::fabs(s.sweep), 1e-9);
    EXPECT_EQ(ArcDirection(&g), s.sweep > 0 ? 1 : -1);

    for (int k = 0; k <= 10; ++k) {
      const double t = k / 10.0;
      Point2 p, v;
      EvalArc(&g, t, &p, &v);
      EXPECT_NEAR(std::hypot(p.x - s.centre.x, p.y - s.centre.y), s.radius, 1e-9 * scale);
      // the tangent is square to the radius and turns the arc's way
      const double cross = (p.x - s.centre.x) * v.y - (p.y - s.centre.y) * v.x;
      EXPECT_GT(cross * s.sweep, 0);
      double back = -1;
      ASSERT_TRUE(ArcParamOfPoint(&g, &p, &back, nullptr)) << t;
      EXPECT_NEAR(back, t, 1e-9);
      // the swept angle, counter-clockwise in [0, 2π), and its inverse
      const double angle = ArcGeomAngleAtParam(&g, t);
      const double expected = std::atan2(p.y - s.centre.y, p.x - s.centre.x) - s.startAngle;
      const double diff = std::remainder(angle - expected, 2 * kPi);
      EXPECT_NEAR(diff, 0, 1e-9);
      if (k != 0 && k != 10) {
        EXPECT_NEAR(ArcGeomParamAtAngle(&g, angle), t, 1e-9);
        // a point off the circle projects along its ray from the centre (away
        // from the ends, where rounding may put it just outside the arc)
        const Point2 off{s.centre.x + 1.7 * (p.x - s.centre.x), s.centre.y + 1.7 * (p.y - s.centre.y)};
        ASSERT_TRUE(ArcParamOfPoint(&g, &off, &back, nullptr)) << t;
        EXPECT_NEAR(back, t, 1e-9);
      }
    }

    // derivatives: the second order through the homogeneous form against a
    // central difference of the first
    const double t = gen.Uniform(0.1, 0.9);
    Point2 d[3], v1, v2;
    EvalArcDerivs(&g, t, 2, d);
    Point2 v;
    EvalArc(&g, t, nullptr, &v);
    ExpectPoint(d[1], v.x, v.y, 1e-9 * scale);
    const double h = 1e-5;
    EvalArc(&g, t + h, nullptr, &v2);
    EvalArc(&g, t - h, nullptr, &v1);
    // the difference quotient is good to a few parts in a million of the
    // value, which grows large on nearly full circles
    const double d2tol = 1e-5 * (scale + std::hypot(d[2].x, d[2].y));
    ExpectPoint(d[2], (v2.x - v1.x) / (2 * h), (v2.y - v1.y) / (2 * h), d2tol);

    // the box is the hull of the arc and no bigger
    Box2 box;
    ArcBox(&g, 0, 1, &box);
    const Box2 want = AnalyticBox(s);
    EXPECT_NEAR(box.xmin, want.xmin, 1e-9 * scale);
    EXPECT_NEAR(box.ymin, want.ymin, 1e-9 * scale);
    EXPECT_NEAR(box.xmax, want.xmax, 1e-9 * scale);
    EXPECT_NEAR(box.ymax, want.ymax, 1e-9 * scale);
    for (int k = 0; k <= 200; ++k) {
      Point2 p;
      EvalArc(&g, k / 200.0, &p, nullptr);
      EXPECT_TRUE(p.x >= box.xmin - tol && p.x <= box.xmax + tol && p.y >= box.ymin - tol &&
                  p.y <= box.ymax + tol);
    }

    // the whole circle through the same centre: 2πr around, πr over the middle half
    BulgeArc circle;
    const ArcSpec half{s.centre, s.radius, s.startAngle, s.sweep > 0 ? kPi : -kPi};
    circle = BulgeArcOf(half);
    EXPECT_NEAR(BulgeArcLength(&circle, 0, 2), 2 * kPi * s.radius, 1e-9 * scale);
    EXPECT_NEAR(BulgeArcLength(&circle, 0.5, 1.5), kPi * s.radius, 1e-9 * scale);
    EXPECT_NEAR(ArcSweep(&circle, 0.5, 1.5), kPi, 1e-9);
  }
}

TEST(BulgeArc, FullCircleParametersAboveOneLieOnTheComplement) {
  const BulgeArc c = UnitCircle();
  Point2 p, v;
  EvalBulgeArc(&c, 1.5, &p, &v);
  ExpectPoint(p, 0, -1, 1e-12);
  EXPECT_GT(v.x, 0);  // still counter-clockwise
  EvalBulgeArc(&c, 2.7, &p, nullptr);
  ExpectPoint(p, 1, 0, 1e-12);
  EvalBulgeArc(&c, -0.5, &p, nullptr);
  ExpectPoint(p, 1, 0, 1e-12);
  Point2 d[3];
  EvalBulgeArcDerivs(&c, 1.5, 2, d);
  ExpectPoint(d[0], 0, -1, 1e-12);
  EXPECT_NEAR(std::hypot(d[1].x, d[1].y), std::hypot(v.x, v.y), 1e-9);
  // lengths: the two values that showed the fault on the unit circle
  EXPECT_NEAR(BulgeArcLength(&c, 0, 2), 2 * kPi, 1e-12);
  EXPECT_NEAR(BulgeArcLength(&c, 0.5, 1.5), kPi, 1e-12);
  EXPECT_NEAR(BulgeArcSweep(&c, 0.5, 1.5), kPi, 1e-12);
  EXPECT_NEAR(BulgeArcSweep(&c, 0, 2), 2 * kPi, 1e-12);
  // parameter 1.25 is (-0.8, -0.6): the parameter is not proportional to the angle
  EXPECT_NEAR(BulgeArcLength(&c, 1.25, 2), kPi - std::atan2(0.6, 0.8), 1e-12);
}

TEST(BulgeArc, AnyRangeOverTheSeamGetsTheWholeCircleBox) {
  const BulgeArc c = UnitCircle();
  Box2 box;
  BulgeArcBox(&c, 0.2, 1.4, &box);
  EXPECT_NEAR(box.xmin, -1, 1e-12);
  EXPECT_NEAR(box.ymin, -1, 1e-12);
  EXPECT_NEAR(box.xmax, 1, 1e-12);
  EXPECT_NEAR(box.ymax, 1, 1e-12);
  BulgeArcBox(&c, 0, 0.5, &box);  // the first quarter only
  EXPECT_NEAR(box.xmin, 0, 1e-12);
  EXPECT_NEAR(box.ymin, 0, 1e-12);
  EXPECT_NEAR(box.ymax, 1, 1e-12);
}

TEST(BulgeArc, ProjectionChoosesTheHalfThatHoldsThePoint) {
  const BulgeArc c = UnitCircle();
  const Point2 below{0.6, -0.8};
  double t = -1;
  Point2 foot;
  ASSERT_TRUE(BulgeArcParamOfPoint(&c, 0, 2, &below, &t, &foot));
  EXPECT_GT(t, 1.5);
  ExpectPoint(foot, 0.6, -0.8, 1e-12);
  // outside the asked range
  EXPECT_FALSE(BulgeArcParamOfPoint(&c, 0, 1, &below, &t, &foot));
  const Point2 above{0.6, 0.8};
  ASSERT_TRUE(BulgeArcParamOfPoint(&c, 0, 2, &above, &t, &foot));
  EXPECT_LT(t, 0.5);
  double param = -1, dist = -1;
  const Point2 nearBelow{0.6, -0.801};
  EXPECT_TRUE(TestPointOnBulgeArc(&c, 0, 2, &nearBelow, 0.01, &param, &dist));
  EXPECT_GT(param, 1.5);
  EXPECT_NEAR(dist, std::hypot(0.6, 0.801) - 1, 1e-12);
  EXPECT_FALSE(TestPointOnBulgeArc(&c, 0, 1.2, &nearBelow, 0.01, &param, &dist));
}

TEST(BulgeArc, DegenerateArcIsItsCentre) {
  BulgeArc d = UnitCircle();
  d.degenerate = 1;
  for (double t : {0.0, 0.3, 1.0, 1.7}) {
    Point2 p;
    EvalBulgeArc(&d, t, &p, nullptr);
    ExpectPoint(p, 0, 0, 1e-12);
  }
  Point2 derivs[3];
  EvalBulgeArcDerivs(&d, 0.3, 2, derivs);
  ExpectPoint(derivs[1], 0, 0, 0);
  EXPECT_EQ(BulgeArcLength(&d, 0, 1), 0);
  EXPECT_EQ(BulgeArcRadius(&d), 0);
  EXPECT_EQ(BulgeArcSweep(&d, 0, 1), 0);
  EXPECT_EQ(BulgeArcDirection(&d), 0);
  EXPECT_EQ(BulgeArcBulge(&d), 0);
  double k;
  EXPECT_FALSE(BulgeArcCurvature(&d, &k));
  double param = -1, dist = -1;
  const Point2 nearCentre{0.01, 0};
  EXPECT_TRUE(TestPointOnBulgeArc(&d, 0, 1, &nearCentre, 0.1, &param, &dist));
  EXPECT_EQ(param, 0.5);
  EXPECT_NEAR(dist, 0.01, 1e-15);
  Box2 box;
  BulgeArcBox(&d, 0, 2, &box);
  EXPECT_NEAR(box.xmax - box.xmin, 0, 1e-12);
}

TEST(ArcKernel, SubRangesSplitsAndExtensionsStayOnTheCircle) {
  const ArcGeom q = Quarter();
  ArcGeom sub, back;
  SubArc(&q, 0.25, 0.75, &sub);
  ASSERT_NE(ExtendArc(&sub, 0.25, 0.75, &back), nullptr);
  EXPECT_NEAR(back.x0, 1, 1e-12);
  EXPECT_NEAR(back.y0, 0, 1e-12);
  EXPECT_NEAR(back.x1, 0, 1e-12);
  EXPECT_NEAR(back.y1, 1, 1e-12);
  EXPECT_NEAR(back.b, q.b, 1e-12);
  EXPECT_EQ(ExtendArc(&sub, 0.5, 0.5, &back), nullptr);
  ArcGeom first, second;
  SplitArcInHalves(&q, &first, &second);
  EXPECT_NEAR(first.b, std::tan(kPi / 16), 1e-12);
  EXPECT_NEAR(second.x0, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(ArcLength(&first) + ArcLength(&second), kPi / 2, 1e-12);
  // splitting in place into the first half still gives the right second half
  ArcGeom inPlace = q;
  SplitArcInHalves(&inPlace, &inPlace, &second);
  EXPECT_NEAR(second.x1, 0, 1e-12);
  EXPECT_NEAR(second.y1, 1, 1e-12);
}

TEST(ArcKernel, ClockwiseAnglesRunOntoTheComplement) {
  // clockwise quarter from (1, 0) to (0, -1); the complement goes on clockwise
  const BulgeArc cw = [] {
    BulgeArc a;
    a.x0 = 1;
    a.y0 = 0;
    a.b = -std::tan(kPi / 8);
    a.x1 = 0;
    a.y1 = -1;
    a.degenerate = 0;
    return a;
  }();
  // (-1, 0) lies half way round the complement, at the counter-clockwise
  // angle π from the start
  const double t = BulgeArcParamAtAngle(&cw, kPi);
  Point2 p;
  EvalBulgeArc(&cw, t, &p, nullptr);
  ExpectPoint(p, -1, 0, 1e-12);
  EXPECT_GT(t, 1);
  EXPECT_NEAR(BulgeArcAngleAtParam(&cw, t), kPi, 1e-12);
  // on the stored arc itself
  const double mid = BulgeArcParamAtAngle(&cw, 2 * kPi - kPi / 4);
  EXPECT_NEAR(mid, 0.5, 1e-12);
}

TEST(ArcKernel, CircleFromATangentAndAPoint) {
  const Point2 a{1, 0}, v{0, 3}, p{-1, 0};
  Point2 c;
  ASSERT_TRUE(CircleCentreFromTangent(&a, &v, &p, &c));
  ExpectPoint(c, 0, 0, 1e-12);
  const Point2 along{3, 0};
  const Point2 alongV{1, 0};
  EXPECT_FALSE(CircleCentreFromTangent(&a, &alongV, &along, &c));
  EXPECT_FALSE(CircleCentreFromTangent(&a, &v, &a, &c));
  const Point2 zero{0, 0};
  EXPECT_FALSE(CircleCentreFromTangent(&a, &zero, &p, &c));
}

TEST(ArcKernel, ArcInfoAndTangents) {
  const ArcGeom q = Quarter();
  Point2 centre, end;
  double radius, start, sweep;
  int dir;
  ASSERT_TRUE(GetArcGeomInfo(&q, &centre, &end, &radius, &start, &sweep, &dir));
  ExpectPoint(centre, 0, 0, 1e-12);
  EXPECT_NEAR(radius, 1, 1e-12);
  EXPECT_NEAR(start, 0, 1e-12);
  EXPECT_NEAR(sweep, kPi / 2, 1e-12);
  EXPECT_EQ(dir, 1);
  Point2 t;
  ArcEndTangent(&q, &t);
  ExpectPoint(t, -std::sqrt(2.0), 0, 1e-12);  // the chord's length, pointing along travel
  EXPECT_NEAR(ArcCurvature(&q), 1, 1e-12);
}

}  // namespace

namespace {

TEST(BulgeArc, ExtremesOnTheRange) {
  const BulgeArc c = UnitCircle();
  PtrList* out = NewPtrList();
  ASSERT_NE(out, nullptr);
  // along y over the whole circle: the top on the stored half, the bottom on the complement
  EXPECT_EQ(BulgeArcExtremes(&c, 0, 2, 1, out), 2);
  ASSERT_EQ(GetPtrListCount(out), 2);
  const auto* top = static_cast<const CurveExtreme*>(GetFirstPtrListItem(out));
  const auto* bottom = static_cast<const CurveExtreme*>(GetLastPtrListItem(out));
  EXPECT_NEAR(top->param.t, 0.5, 1e-12);
  EXPECT_EQ(top->param.j, 0);
  EXPECT_NEAR(top->value, 1, 1e-12);
  EXPECT_EQ(top->side, 1);
  EXPECT_NEAR(bottom->param.t, 1.5, 1e-12);
  EXPECT_EQ(bottom->param.j, 1);
  EXPECT_NEAR(bottom->value, -1, 1e-12);
  EXPECT_EQ(bottom->side, -1);
  // only the stored half: the bottom is off the range
  EXPECT_EQ(BulgeArcExtremes(&c, 0, 1, 1, out), 1);
  EXPECT_EQ(GetPtrListCount(out), 3);
  const ArcGeom line{0, 0, 0, 1, 0};
  BulgeArc straight;
  static_cast<ArcGeom&>(straight) = line;
  straight.degenerate = 0;
  EXPECT_EQ(BulgeArcExtremes(&straight, 0, 1, 0, out), 0);
  FreePtrListAndItems(out, KernelFree);
}

}  // namespace
