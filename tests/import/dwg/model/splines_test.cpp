#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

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

void ExpectAt(const TFPoint& p, const TFPoint& q, double tol) {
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
  ExpectAt(s.PolyPoints.front(), s.Controls[0], 0);
  ExpectAt(s.PolyPoints.back(), s.Controls[3], 0);
  for (int j = 0; j < 24; ++j) ExpectAt(s.PolyPoints[j + 1], DeCasteljau(s.Controls, j / 24.0), 1e-12);
  EXPECT_EQ(s.Extrusion.Z, 1);
}

TEST(Splines, WithoutKnotsThePolygon) {
  TcdDXFSpline s;
  s.Controls = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  s.Loaded(nullptr);
  ASSERT_EQ(s.PolyPoints.size(), 3u);
  ExpectAt(s.PolyPoints[1], {1, 1, 0}, 0);
}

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
  ExpectAt(s.PolyPoints.front(), {0, 0, 0}, 0);
  ExpectAt(s.PolyPoints.back(), {6, 0, 0}, 0);
  ExpectAt(s.PolyPoints[24], {1, 2, 0}, 1e-12);  // every span starts on its fit point
  double length = 0;
  for (size_t i = 1; i < s.Fits.size(); ++i) length += DistanceF(s.Fits[i], s.Fits[i - 1]);
  EXPECT_DOUBLE_EQ(s.FitLength, length);
}

TEST(Splines, ZeroTangentsLeaveAndArriveFlat) {
  TcdDXFSpline s;
  s.Fits = {{0, 0, 0}, {10, 10, 10}, {20, 0, 20}};
  s.Loaded(nullptr);
  const auto& p = s.PolyPoints;
  ASSERT_EQ(p.size(), 48u);
  const double chord = DistanceF(s.Fits[0], s.Fits[1]);
  // Flat ends move by the square of the step, not by the step.
  for (double d : {p[1].X - p[0].X, p[1].Y - p[0].Y, p[1].Z - p[0].Z})
    EXPECT_LT(std::fabs(d), 0.02 * chord);
  const TFPoint before = s.PolyPoints[46];
  for (double d : {before.X - 20, before.Y, before.Z - 20}) EXPECT_LT(std::fabs(d), 0.1 * chord);
}

TEST(Splines, CoincidentFitPointsGiveOnePoint) {
  TcdDXFSpline s;
  s.Fits = {{2, 3, 0}, {2, 3, 0}, {2, 3, 0}};
  s.Loaded(nullptr);
  ASSERT_EQ(s.PolyPoints.size(), 1u);
  ExpectAt(s.PolyPoints[0], {2, 3, 0}, 0);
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

void Collect(void* data, const TFPoint& p) { static_cast<std::vector<TFPoint>*>(data)->push_back(p); }

TEST(Splines, AssignAndControlPointsOut) {
  TcdDXFSpline s;
  s.Controls = {{0.1, 0, 0}, {1, 1, 0}};
  s.Fits = {{0, 0, 0}};
  s.AddKnot(2);
  s.BeginTangent = {0, 1, 0};
  std::vector<TFPoint> got;
  s.GetPoints(Collect, &got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0].X, 0.1, 1e-7);
  TcdDXFSpline copy;
  copy.AssignEntity(&s);
  EXPECT_EQ(copy.ControlCount(), 2);
  EXPECT_EQ(copy.Knots, s.Knots);
  EXPECT_EQ(copy.BeginTangent.Y, 1);
  s.Fits.push_back({1, 1, 0});
  got.clear();
  s.GetPoints(Collect, &got);
  EXPECT_TRUE(got.empty());
}

}  // namespace
}  // namespace jv::dwg
