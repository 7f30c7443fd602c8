#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/hatch_boundaries.h"

namespace jv::dwg {
namespace {

TFPoint Lerp(const TFPoint& a, const TFPoint& b, double t) {
  return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t};
}

TFPoint DeCasteljau(const std::vector<TFPoint>& c, double t) {
  std::vector<TFPoint> p = c;
  for (size_t n = p.size(); n > 1; --n)
    for (size_t i = 0; i + 1 < n; ++i) p[i] = Lerp(p[i], p[i + 1], t);
  return p[0];
}

void ExpectSameAt(const TFPoint& p, const TFPoint& q, double tol) {
  EXPECT_NEAR(p.X, q.X, tol);
  EXPECT_NEAR(p.Y, q.Y, tol);
  EXPECT_NEAR(p.Z, q.Z, tol);
}

TEST(Splines, ClampedKnotsGiveTheBezierCurve) {
  TcdDXFConverter conv;
  TcdDXFSpline s;
  s.Controls = {{0, 0, 0}, {1, 3, 1}, {4, 3, -1}, {5, 0, 2}};
  for (float k : {0, 0, 0, 0, 1, 1, 1, 1}) s.AddKnot(k);
  s.Loaded(&conv);
  ASSERT_EQ(s.PolyPoints.size(), 26u);
  ExpectSameAt(s.PolyPoints.front(), s.Controls[0], 0);
  ExpectSameAt(s.PolyPoints.back(), s.Controls[3], 0);
  for (int j = 0; j < 24; ++j) ExpectSameAt(s.PolyPoints[j + 1], DeCasteljau(s.Controls, j / 24.0), 1e-12);
  EXPECT_EQ(s.Extrusion.Z, 1);
}

// A spline that gives its control points and no knots was drawn as its
// control polygon, up to 1.48 off the curve in the five-point case below;
// ezdxf and GDAL draw the clamped uniform spline. The points ezdxf gives at
// a quarter, half and three quarters of the knots are frozen here.
struct KnotlessRow {
  const char* name;
  std::vector<TFPoint> controls;
  int degree;
  std::vector<TFPoint> on;  // points of the curve, ends first
};
void PrintTo(const KnotlessRow& r, std::ostream* os) { *os << r.name; }
const KnotlessRow kKnotless[] = {
    // a zigzag 3 wide: knots 0 0 0 0 0.5 1 1 1 1
    {"cubic_of_five", {{0, 0, 0}, {0.5, 3, 0}, {1.5, 0, 0}, {2.5, 3, 0}, {3, 0, 0}}, 3,
     {{0, 0, 0}, {3, 0, 0}, {0.75, 1.875, 0}, {1.5, 1.5, 0}, {2.25, 1.875, 0}}},
    // three points carry no cubic: the quadratic Bezier curve
    {"degree_lowered", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 3, {{0, 0, 0}, {2, 0, 0}, {1, 0.5, 0}}},
};
class KnotlessSpline : public testing::TestWithParam<KnotlessRow> {};
TEST_P(KnotlessSpline, IsTheClampedUniformCurve) {
  const KnotlessRow& row = GetParam();
  TcdDXFSpline s;
  s.Controls = row.controls;
  s.CurveDegree = row.degree;
  s.Loaded(nullptr);
  ASSERT_GE(s.PolyPoints.size(), 3u);
  ExpectSameAt(s.PolyPoints.front(), row.on[0], 1e-12);
  ExpectSameAt(s.PolyPoints.back(), row.on[1], 1e-12);
  for (size_t k = 2; k < row.on.size(); ++k) {
    const TFPoint& p = row.on[k];
    EXPECT_TRUE(std::any_of(s.PolyPoints.begin(), s.PolyPoints.end(), [&](const TFPoint& q) {
      return std::hypot(q.X - p.X, q.Y - p.Y) < 1e-6;
    })) << p.X << "," << p.Y;
  }
  // The same knots draw a hatch's boundary edge of those control points.
  Tcd2DSpline edge;
  for (const TFPoint& c : row.controls) edge.Controls.push_back({c.X, c.Y});
  edge.CurveDegree = row.degree;
  edge.Loaded();
  ASSERT_EQ(edge.Points->size(), s.PolyPoints.size());
  for (size_t k = 0; k < s.PolyPoints.size(); ++k) {
    EXPECT_NEAR((*edge.Points)[k].X, s.PolyPoints[k].X, 1e-9);
    EXPECT_NEAR((*edge.Points)[k].Y, s.PolyPoints[k].Y, 1e-9);
  }
}
INSTANTIATE_TEST_SUITE_P(Splines, KnotlessSpline, testing::ValuesIn(kKnotless),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Splines, ControlPointsOnEachOtherSampleAHundredTimesASpan) {
  for (bool touching : {false, true}) {
    TcdDXFSpline s;
    s.Controls = {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 1, 0}, {touching ? 3.0 : 4.0, 1, 5}, {5, 0, 0}};
    for (float k : {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}) s.AddKnot(k);
    s.Loaded(nullptr);
    EXPECT_EQ(s.PolyPoints.size(), touching ? 302u : 74u);
  }
}

TEST(Splines, HugeKnotsStillEndTheirSpans) {
  TcdDXFSpline s;
  s.Controls = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}};
  const float big = 1e17f;
  for (float k : {0.0f, 0.0f, 0.0f, 0.0f, big, std::nextafter(big, std::numeric_limits<float>::max())})
    s.AddKnot(k);
  s.Loaded(nullptr);
  // Control point 0, 24 points of the first span, at most 25 of the
  // second, the last control point.
  EXPECT_LE(s.PolyPoints.size(), 1u + 24 + 25 + 1);
  EXPECT_GE(s.PolyPoints.size(), 1u + 24 + 1);
}

TEST(Splines, FitPointsGiveTwentyFourPointsASpan) {
  TcdDXFSpline s;
  s.Fits = {{0, 0, 0}, {1, 2, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 0}, {6, 0, 0}};
  s.BeginTangent = {1, 0, 0};
  s.EndTangent = {1, 0, 0};
  s.Loaded(nullptr);
  EXPECT_EQ(s.FitCount(), 5);  // the duplicate went first
  ASSERT_EQ(s.PolyPoints.size(), 96u);
  ExpectSameAt(s.PolyPoints.front(), {0, 0, 0}, 0);
  ExpectSameAt(s.PolyPoints.back(), {6, 0, 0}, 0);
  ExpectSameAt(s.PolyPoints[24], {1, 2, 0}, 1e-12);  // every span starts on its fit point
  double length = 0;
  for (size_t i = 1; i < s.Fits.size(); ++i) length += DistanceF(s.Fits[i], s.Fits[i - 1]);
  EXPECT_DOUBLE_EQ(s.FitLength, length);
}

// A spline of a real drawing (LibreDWG's 2000/TS1.dxf, handle 225) that
// gives its fit points without end tangents, and the control points and
// knots its program stored for them: the curve through the fit points is
// the stored one, unbent at both ends.
TEST(Splines, FitPointsWithoutTangentsGiveTheStoredCurve) {
  const std::vector<TFPoint> fits = {{25.62621049725817, 12.37189999821604, 0},
                                     {25.62621049725817, 15.76702556299918, 0},
                                     {28.75808309486052, 13.34446201823445, 0},
                                     {29.62509858381896, 16.52739227801822, 0},
                                     {31.65932345994084, 14.49316740189634, 0}};
  TcdDXFSpline stored;
  stored.Controls = {{25.62621049725817, 12.37189999821604, 0}, {25.34885040204111, 14.12682716616591, 0},
                     {24.74802648620394, 17.92839138264598, 0}, {29.5336468321851, 10.72643392370707, 0},
                     {29.05477696649714, 18.25518476135446, 0}, {30.83162019051585, 15.68870531066294, 0},
                     {31.65932345994084, 14.49316740189634, 0}};
  const double end = 13.53033168210706;
  for (double k : {0.0, 0.0, 0.0, 0.0, 3.395125564783143, 7.354600289545956, 10.65350327337877, end, end, end, end})
    stored.AddKnot(static_cast<float>(k));
  stored.Loaded(nullptr);
  TcdDXFSpline s;
  s.Fits = fits;
  s.Loaded(nullptr);
  // Both sample every span at the same 24 steps; the stored curve starts
  // with its first control point.
  ASSERT_EQ(s.PolyPoints.size(), 96u);
  ASSERT_EQ(stored.PolyPoints.size(), 98u);
  for (size_t k = 0; k + 1 < s.PolyPoints.size(); ++k) ExpectSameAt(s.PolyPoints[k], stored.PolyPoints[k + 1], 1e-5);
}

// A tangent the file gives sets the direction at its end; the other end,
// without one, leaves unbent.
TEST(Splines, OneTangentGivenSetsItsEndOnly) {
  TcdDXFConverter conv;
  conv.NumberOfPartsInSpline = 1000;  // short chords follow the curve's direction
  TcdDXFSpline s;
  s.Fits = {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {30, 10, 0}};
  s.EndTangent = {0, -3, 0};  // not a unit vector: only its direction counts
  s.Loaded(&conv);
  const auto& p = s.PolyPoints;
  ASSERT_EQ(p.size(), 3000u);
  // The curve comes down onto the end point.
  const double dx = p[2999].X - p[2998].X, dy = p[2999].Y - p[2998].Y;
  EXPECT_LT(dy, 0);
  EXPECT_LT(std::fabs(dx), 0.01 * std::fabs(dy));
  // At the start the second difference vanishes to the step's cube.
  const double bend = std::hypot(p[0].X - 2 * p[1].X + p[2].X, p[0].Y - 2 * p[1].Y + p[2].Y);
  const double step = std::hypot(p[1].X - p[0].X, p[1].Y - p[0].Y);
  EXPECT_LT(bend, 0.01 * step);
}

TEST(Splines, CoincidentFitPointsGiveOnePoint) {
  TcdDXFSpline s;
  s.Fits = {{2, 3, 0}, {2, 3, 0}, {2, 3, 0}};
  s.Loaded(nullptr);
  ASSERT_EQ(s.PolyPoints.size(), 1u);
  ExpectSameAt(s.PolyPoints[0], {2, 3, 0}, 0);
}

TEST(Splines, DashedSplinesCutTheirCurve) {
  TcdDXFSpline s;
  s.Controls = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  TcdLines dashed;
  dashed.Ticks = {1, -1};
  s.SetFLines(dashed);
  s.Loaded(nullptr);
  ASSERT_NE(s.DottedList, &s.PolyPoints);
  EXPECT_GT(s.DottedList->size(), 4u);
}

// How far a sample lies from the exact curve, whatever parameter it had.
double DistanceToCurve(const TFPoint& p, const std::function<TFPoint(double)>& curve) {
  double best = 1e300;
  for (int i = 0; i <= 4000; ++i) best = std::min(best, DistanceF(p, curve(i / 4000.0)));
  return best;
}

// Curves whose exact form is known: every sample lies on it and both ends
// are where the curve starts and ends.
struct KnownCurve {
  const char* name;
  int degree;
  std::vector<TFPoint> controls;
  std::vector<float> knots;
  std::vector<double> weights;
  std::function<TFPoint(double)> exact;  // over 0 ... 1
};

TFPoint QuadraticBezier(const TFPoint& a, const TFPoint& b, const TFPoint& c, double t) {
  return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

TEST(Splines, EveryDegreeAndWeightsGiveTheirCurve) {
  const std::vector<KnownCurve> curves = {
      {"quadratic_of_three", 2, {{130, 0, 0}, {130, 20, 0}, {150, 20, 0}}, {0, 0, 0, 1, 1, 1}, {},
       [](double t) { return QuadraticBezier({130, 0, 0}, {130, 20, 0}, {150, 20, 0}, t); }},
      // Two quadratic pieces meeting at the middle of the inner leg.
      {"quadratic_of_four", 2, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, {0, 0, 0, 1, 2, 2, 2}, {},
       [](double t) {
         return t < 0.5 ? QuadraticBezier({0, 0, 0}, {0, 10, 0}, {5, 10, 0}, 2 * t)
                        : QuadraticBezier({5, 10, 0}, {10, 10, 0}, {10, 0, 0}, 2 * t - 1);
       }},
      {"rational_quarter_circle", 2, {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 0, 0, 1, 1, 1},
       {1, std::sqrt(0.5), 1}, [](double t) {
         const double a = t * M_PI / 2;
         return TFPoint{10 * std::cos(a), 10 * std::sin(a), 0};
       }},
      {"first_degree", 1, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {0, 0, 1, 2, 2}, {},
       [](double t) { return t < 0.5 ? TFPoint{8 * t, 0, 0} : TFPoint{4, 6 * t - 3, 0}; }},
      {"cubic_unchanged", 3, {{0, 0, 0}, {1, 3, 1}, {4, 3, -1}, {5, 0, 2}}, {0, 0, 0, 0, 1, 1, 1, 1}, {},
       [](double t) { return DeCasteljau({{0, 0, 0}, {1, 3, 1}, {4, 3, -1}, {5, 0, 2}}, t); }},
  };
  for (const KnownCurve& k : curves) {
    SCOPED_TRACE(k.name);
    TcdDXFSpline s;
    s.CurveDegree = k.degree;
    s.Controls = k.controls;
    s.Weights = k.weights;
    for (float v : k.knots) s.AddKnot(v);
    s.Loaded(nullptr);
    ASSERT_GT(s.PolyPoints.size(), 20u);
    ExpectSameAt(s.PolyPoints.front(), k.exact(0), 1e-9);
    ExpectSameAt(s.PolyPoints.back(), k.exact(1), 1e-9);
    for (const TFPoint& p : s.PolyPoints) EXPECT_LT(DistanceToCurve(p, k.exact), 0.01) << p.X << "," << p.Y;
  }
}

// A closed periodic cubic: its control points wrap round and its knots are
// uniform, so the curve starts and ends on the same point off the control
// points, and comes nowhere near a corner of the control square.
TEST(Splines, PeriodicCubicClosesWithoutVisitingItsControlPoints) {
  TcdDXFSpline s;
  s.CurveDegree = 3;
  const std::vector<TFPoint> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  s.Controls = square;
  s.Controls.insert(s.Controls.end(), square.begin(), square.begin() + 3);
  for (int k = 0; k < 11; ++k) s.AddKnot(static_cast<float>(k));
  s.SetClosed(true);
  s.Loaded(nullptr);
  ASSERT_GT(s.PolyPoints.size(), 50u);
  ExpectSameAt(s.PolyPoints.front(), s.PolyPoints.back(), 1e-9);
  // Of the square's centre the curve keeps 4.58 (mid-span) to 4.71 (knots);
  // a corner lies 7.07 away.
  for (const TFPoint& p : s.PolyPoints) {
    const double r = std::hypot(p.X - 5, p.Y - 5);
    EXPECT_GT(r, 4.5);
    EXPECT_LT(r, 4.8) << p.X << "," << p.Y;
  }
}

// A leader's spline path runs through every vertex, in the directions of
// its end legs.
TEST(Splines, SplineLeaderPassesThroughItsVertices) {
  TcdDXFLeader l;
  l.HasArrow = 0;
  l.SplinePath = 1;
  l.Controls = {{9.574, 10.070, 0}, {12.438, 12.754, 0}, {15.391, 12.754, 0}};
  l.Loaded(nullptr);
  ASSERT_GT(l.PolyPoints.size(), 10u);
  for (const TFPoint& v : l.Controls) {
    double best = 1e300;
    for (const TFPoint& p : l.PolyPoints) best = std::min(best, DistanceF(p, v));
    EXPECT_LT(best, 1e-9) << v.X;
  }
  ExpectSameAt(l.PolyPoints.front(), l.Controls.front(), 0);
  ExpectSameAt(l.PolyPoints.back(), l.Controls.back(), 0);
  // Without the spline path the legs are straight.
  TcdDXFLeader straight;
  straight.HasArrow = 0;
  straight.Controls = l.Controls;
  straight.Loaded(nullptr);
  EXPECT_EQ(straight.PolyPoints.size(), 3u);
}

void CollectSplinePoint(void* data, const TFPoint& p) { static_cast<std::vector<TFPoint>*>(data)->push_back(p); }

TEST(Splines, AssignAndControlPointsOut) {
  TcdDXFSpline s;
  s.Controls = {{0.1, 0, 0}, {1, 1, 0}};
  s.Fits = {{0, 0, 0}};
  s.AddKnot(2);
  s.BeginTangent = {0, 1, 0};
  std::vector<TFPoint> got;
  s.GetPoints(CollectSplinePoint, &got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0].X, 0.1, 1e-7);
  TcdDXFSpline copy;
  copy.AssignEntity(&s);
  EXPECT_EQ(copy.ControlCount(), 2);
  EXPECT_EQ(copy.Knots, s.Knots);
  EXPECT_EQ(copy.BeginTangent.Y, 1);
  s.Fits.push_back({1, 1, 0});
  got.clear();
  s.GetPoints(CollectSplinePoint, &got);
  EXPECT_TRUE(got.empty());
}

}  // namespace
}  // namespace jv::dwg
