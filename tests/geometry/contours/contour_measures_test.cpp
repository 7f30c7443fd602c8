/*
 * Checks distances along contours: the length between two locations, equally spaced points, the
 * order of locations and steps of a given length. Parameters on the line edges run from 0 to 1, so
 * on a side of 10 a distance d is d/10. The stepping functions pass on what is left of a distance
 * from edge to edge, which lets a walk cross corners.
 */
#include "geometry/contours/contour_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/base/tolerances.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

TEST(ContourLength, WholeAndBetweenTwoMiddles) {
  ContourOwner square(SquareContour(10));
  EXPECT_NEAR(ContourLength(square.get(), nullptr, nullptr), 40, 1e-9);
  const ContourLocation from = {EdgeAt(square.get(), 0), {0.5, 1}};
  const ContourLocation to = {EdgeAt(square.get(), 2), {0.5, 1}};
  // From (5,0) over the whole right edge to (5,10): 5 + 10 + 5.
  EXPECT_NEAR(ContourLength(square.get(), &from, &to), 20, 1e-9);
  // the edges keep their ranges
  EXPECT_NEAR(EdgeLength(EdgeAt(square.get(), 0), nullptr, nullptr), 10, 1e-9);
  // Bulge 1 over a chord of 2 is a half circle of radius 1, so its length is pi; travelling it
  // backwards keeps the length positive.
  ContourOwner arc(ContourOf({ArcEdge(1, 0, -1, 0, 1, -1)}));
  EXPECT_NEAR(ContourLength(arc.get(), nullptr, nullptr), std::numbers::pi, 1e-9);
}

TEST(DivideContour, EqualSpacingFromTheStart) {
  ContourOwner square(SquareContour(10));
  Point2 points[5];
  ContourLocation locations[5];
  ASSERT_EQ(DivideContour(square.get(), 5, nullptr, nullptr, points, locations), 1);
  const Point2 expected[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  for (int i = 0; i < 5; ++i) EXPECT_POINT(points[i], expected[i].x, expected[i].y);
  // Five points leave four gaps of 10, so the last falls on the start again. Its location is the
  // end of the last edge, not the beginning of the first.
  EXPECT_EQ(locations[4].edge, EdgeAt(square.get(), 3));

  // nine points: the corners and the middles in between
  Point2 nine[9];
  ASSERT_EQ(DivideContour(square.get(), 9, nullptr, nullptr, nine, nullptr), 1);
  EXPECT_POINT(nine[1], 5, 0);
  EXPECT_POINT(nine[5], 5, 10);

  Point2 onEdge[3];
  CurveParam params[3];
  ASSERT_EQ(DivideEdge(EdgeAt(square.get(), 1), 3, nullptr, nullptr, onEdge, params), 1);
  EXPECT_POINT(onEdge[1], 10, 5);
  EXPECT_NEAR(params[1].t, 0.5, 1e-9);
}

TEST(CompareLocations, EdgeOrderBeforeParameters) {
  KernelToleranceScope scope(1e-6);
  ContourOwner square(SquareContour(10));
  const ContourLocation late = {EdgeAt(square.get(), 0), {0.9, 1}};
  const ContourLocation early = {EdgeAt(square.get(), 1), {0.1, 1}};
  // The result is -1 when the first location comes earlier. The edge decides before the parameter,
  // so 0.9 on edge 0 precedes 0.1 on edge 1.
  EXPECT_EQ(CompareLocations(&late, &early), -1);
  EXPECT_EQ(CompareLocations(&early, &late), 1);
  // The 1e-9 difference is below the tolerance of 1e-6 set above, so the two count as equal.
  const ContourLocation same = {EdgeAt(square.get(), 0), {0.9 + 1e-9, 1}};
  EXPECT_EQ(CompareLocations(&late, &same), 0);
  // on a backward edge the smaller parameter comes later
  Edge* back = LineEdge(10, 0, 0, 0, -1);
  const ContourLocation a = {back, {0.2, 1}}, b = {back, {0.8, 1}};
  EXPECT_EQ(CompareLocations(&a, &b), 1);
  FreeEdge(back);
}

TEST(StepAlongEdges, StepsConsumeAndWalk) {
  ContourOwner square(SquareContour(10));
  Edge* bottom = EdgeAt(square.get(), 0);
  CurveParam out;
  EXPECT_EQ(StepAlongEdge(bottom, nullptr, nullptr, 4, 1, &out), 1);
  EXPECT_NEAR(out.t, 0.4, 1e-9);
  double remaining = 12;
  Point2 p;
  // The edge is only 10 long: it uses up 10 of the 12, leaves 2 and reports its own end. The
  // result 0 says that the distance goes on past it.
  EXPECT_EQ(StepOrConsume(bottom, nullptr, nullptr, &remaining, &p, &out), 0);
  EXPECT_NEAR(remaining, 2, 1e-9);
  EXPECT_NEAR(out.t, 1, 1e-9);
  const ContourLocation from = {bottom, {0.5, 1}};
  ContourLocation at;
  // Starting at (5,0), 5 of the 12 reach the corner and the other 7 climb the right edge to
  // parameter 0.7.
  EXPECT_EQ(WalkAlongContour(square.get(), &from, nullptr, 12, 1, &at), 1);
  EXPECT_EQ(at.edge, EdgeAt(square.get(), 1));
  EXPECT_NEAR(at.param.t, 0.7, 1e-9);
}

}  // namespace

namespace {

TEST(StepAlongEdges, ArcRangeConsumesTheRemainingDistance) {
  Edge* arc = ArcEdge(1, 0, 0, 1, std::tan(std::numbers::pi / 8));
  Edge* line = LineEdge(0, 0, 1, 0);
  const CurveParam p = {0, 0}, q = {1, 1};
  double remaining = 0.5;
  // The quarter arc of radius 1 is pi/2, about 1.57, long. A distance of 0.5 ends on it, giving 1
  // and nothing left; a distance of 2 passes it, giving 0 and about 0.43 left.
  EXPECT_EQ(EdgeArcRangeTest(arc, &p, &q, &remaining), 1);
  EXPECT_NEAR(remaining, 0, 1e-12);
  remaining = 2;
  EXPECT_EQ(EdgeArcRangeTest(arc, &p, &q, &remaining), 0);
  EXPECT_NEAR(remaining, 2 - std::numbers::pi / 2, 1e-9);
  remaining = 0.5;
  // A line also gives 0, but leaves the distance untouched, so 0 alone does not show that any
  // length was used.
  EXPECT_EQ(EdgeArcRangeTest(line, &p, &q, &remaining), 0);
  EXPECT_EQ(remaining, 0.5);
  FreeEdge(arc);
  FreeEdge(line);
}

}  // namespace
