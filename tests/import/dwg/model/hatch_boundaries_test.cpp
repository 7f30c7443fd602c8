/*
 * Tests how the edges of a hatch boundary (arc, ellipse, polyline and spline) are turned into
 * lists of points. The fields, vertices or controls are set first; Loaded then computes the
 * points, which GetCount, GetPoints and the start and end getters read. Calling those before
 * Loaded would miss the data just set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "import/dwg/model/hatch_boundaries.h"

namespace jv::dwg {
namespace {

void Expect2DPoint(const TF2DPoint& p, double x, double y) {
  EXPECT_NEAR(p.X, x, 1e-9);
  EXPECT_NEAR(p.Y, y, 1e-9);
}

TEST(ArcEdge, SamplesFortySevenPointsCounterClockwise) {
  // Clockwise angles are negated and the ends exchanged, so the points still run counterclockwise.
  // Equal angles mean a full turn, where first and last point coincide.
  struct Case {
    bool ccw;
    double start, end;
    TF2DPoint first, last;
  } cases[] = {
      {true, 0, 90, {1, 0}, {0, 1}},
      {false, 0, 90, {0, -1}, {1, 0}},  // clockwise: from -90 to 0
      {true, 30, 30, {std::cos(Radian(30)), std::sin(Radian(30))}, {std::cos(Radian(30)), std::sin(Radian(30))}},
  };
  for (const Case& c : cases) {
    Tcd2DArc arc;
    arc.Radius = 1;
    arc.StartAngle = c.start;
    arc.EndAngle = c.end;
    arc.SetCounterClockWise(c.ccw);
    arc.Loaded();
    ASSERT_EQ(arc.GetCount(), 47);
    Expect2DPoint(arc.GetStartPoint(), c.first.X, c.first.Y);
    Expect2DPoint(arc.GetEndPoint(), c.last.X, c.last.Y);
    Expect2DPoint(arc.GetPoints(46), c.last.X, c.last.Y);
  }
  Tcd2DArc full;  // equal angles: a whole turn, through the far side
  full.Radius = 1;
  full.SetCounterClockWise(true);
  full.Loaded();
  // 47 points make 46 steps, so index 23 is exactly half way round.
  Expect2DPoint(full.GetPoints(23), -1, 0);
}

TEST(EllipseEdge, TrueAngleBecomesItsParameter) {
  Tcd2DEllipse e;
  e.MajorAxis = {2, 0};
  e.Radius = 0.5;
  // The half axes are 2 and 2 * 0.5 = 1, so the parameter t satisfies tan t = 2 * tan 45 = 2,
  // about 63.43 degrees.
  EXPECT_NEAR(e.GetParamByAngle(45), Degree(std::atan(2.0)), 1e-9);
  EXPECT_NEAR(e.GetParamByAngle(135), 180 - Degree(std::atan(2.0)), 1e-9);
  e.SetIsAngleInParam(false);
  EXPECT_EQ(e.GetParamByAngle(45), 45);
  e.SetIsAngleInParam(true);
  e.StartAngle = 0;
  e.EndAngle = 45;
  e.SetCounterClockWise(true);
  e.Loaded();
  const double t = std::atan(2.0);
  Expect2DPoint(e.GetEndPoint(), 2 * std::cos(t), std::sin(t));  // on the 45-degree ray
  EXPECT_NEAR(e.GetEndPoint().X, e.GetEndPoint().Y, 1e-9);
}

TEST(PolylineEdge, BulgeOnTheLastVertexClosesWithAnArc) {
  Tcd2DPolyline p;
  p.AddVertex({0, 0});
  p.AddVertex({2, 0});
  p.AddVertex({2, 2});
  p.AddBulge(1);  // a half circle from (2, 2) back to (0, 0)
  EXPECT_EQ(p.GetBulges(0), 0);
  EXPECT_EQ(p.GetBulges(2), 1);
  p.Loaded();
  // Two points for the straight sides, the vertex (2, 2), 47 arc samples and the closing point
  // make 51. The arc begins at index 3, so 3 + 23 is its middle, at distance sqrt(2) from the
  // centre (1, 1).
  ASSERT_EQ(p.GetCount(), 2 + 1 + 47 + 1);
  Expect2DPoint(p.GetPoints(2), 2, 2);
  Expect2DPoint(p.GetPoints(p.GetCount() - 1), 0, 0);
  const TF2DPoint mid = p.GetPoints(3 + 23);
  EXPECT_NEAR(std::hypot(mid.X - 1, mid.Y - 1), std::sqrt(2.0), 1e-9);
}

// Without knots the clamped uniform curve, as a SPLINE without them: here
// the quadratic Bezier curve, (1.25, 1.25) halfway.
TEST(SplineEdge, WithoutKnotsIsTheClampedUniformCurve) {
  Tcd2DSpline s;
  s.AddControl({0, 0});
  s.AddControl({1, 2});
  s.AddControl({3, 1});
  s.Loaded();
  ASSERT_EQ(s.GetCount(), 1 + 24 + 1);
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25: X = 0.5 * 1 + 0.25 * 3 and Y = 0.5 * 2 + 0.25 *
  // 1, both 1.25.
  Expect2DPoint(s.GetPoints(1 + 12), 1.25, 1.25);
  Expect2DPoint(s.GetEndPoint(), 3, 1);
  // Eight knots fit four controls at degree 3 (4 + 3 + 1). The count after the second Loaded is
  // again 26, so the points are rebuilt and not appended.
  for (float k : {0, 0, 0, 0, 1, 1, 1, 1}) s.AddKnot(k);
  s.AddControl({4, 0});
  s.Loaded();
  EXPECT_EQ(s.GetCount(), 1 + 24 + 1);
  Expect2DPoint(s.GetStartPoint(), 0, 0);
  Expect2DPoint(s.GetEndPoint(), 4, 0);
}

}  // namespace
}  // namespace jv::dwg
