/*
 * Checks how contours are joined up at their corners: closing an open one where its end edges
 * cross, building simple shapes and regions, and rounding corners with arcs. Each result is
 * checked by its area, its joint points or both, since an area alone would miss a shifted corner.
 * Contours are held by ContourOwner, while regions are freed by hand together with the contours in
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

// Open square whose ends overshoot the corner (0,0) by 0.1 each way.
Contour* OvershootingSquare() {
  return ContourOf({LineEdge(-0.1, 0, 10, 0), LineEdge(10, 0, 10, 10), LineEdge(10, 10, 0, 10),
                    LineEdge(0, 10, 0, -0.1)});
}

TEST(CloseByCrossing, EndsWithinTheToleranceMeetAtTheCrossing) {
  ContourOwner c(OvershootingSquare());
  ASSERT_EQ(c->closed, 0);
  // Both ends are cut back to (0,0), where the first and last lines cross, so the area is exactly
  // that of the 10 by 10 square.
  EXPECT_EQ(CloseContourByCrossing(c.get(), 0.2), 1);
  EXPECT_EQ(c->closed, 1);
  EXPECT_POINT(StartOf(GetFirstEdge(c.get())), 0, 0);
  EXPECT_POINT(EndOf(GetLastEdge(c.get())), 0, 0);
  EXPECT_NEAR(ContourArea(c.get()), 100, 1e-9);
}

TEST(CloseByCrossing, EndsTooFarApartOrClosedContourStayAsTheyAre) {
  ContourOwner c(OvershootingSquare());
  EXPECT_EQ(CloseContourByCrossing(c.get(), 0.05), 0);  // ends 0.1 apart in x and in y
  EXPECT_EQ(c->closed, 0);
  EXPECT_POINT(StartOf(GetFirstEdge(c.get())), -0.1, 0);
  EXPECT_POINT(EndOf(GetLastEdge(c.get())), 0, -0.1);
  ContourOwner square(SquareContour(10));
  // A contour that is already closed counts as success and is left alone; null below gives 1 as
  // well.
  EXPECT_EQ(CloseContourByCrossing(square.get(), 0.2), 1);
  EXPECT_POINT(StartOf(GetFirstEdge(square.get())), 0, 0);
  EXPECT_EQ(CloseContourByCrossing(nullptr, 0.2), 1);
}

TEST(Shapes, RegionsOfOneContour) {
  // With a null position the rectangle has its lower left corner at (0,0), as the next corners
  // (4,0) and (4,2) show.
  ContourOwner rect(RectangleContour(nullptr, 4, 2, 0));
  ASSERT_TRUE(rect);
  EXPECT_NEAR(ContourArea(rect.get()), 8, 1e-9);
  EXPECT_POINT(StartOf(EdgeAt(rect.get(), 1)), 4, 0);
  EXPECT_POINT(StartOf(EdgeAt(rect.get(), 2)), 4, 2);

  ContourSet* region = RectangleRegion(nullptr, 4, 2, 0);
  ASSERT_NE(region, nullptr);
  ASSERT_EQ(GetPtrListCount(region->contours), 1);
  auto* boundary = static_cast<Contour*>(GetFirstPtrListItem(region->contours));
  EXPECT_NEAR(ContourArea(boundary), 8, 1e-9);
  // The contour points back to its region, which frees it; the boundary must not be freed
  // separately.
  EXPECT_EQ(boundary->owner, region);
  FreeContourSet(region);

  const Point2 centre = {3, 1};
  ContourSet* disc = CircleRegion(&centre, 2);
  ASSERT_NE(disc, nullptr);
  ASSERT_EQ(GetPtrListCount(disc->contours), 1);
  EXPECT_NEAR(ContourSetArea(disc), 4 * std::numbers::pi, 1e-9);
  FreeContourSet(disc);

  const Point2 triangle[3] = {{0, 0}, {4, 0}, {0, 3}};
  ContourSet* tri = RegionFromPolygon(triangle, 3);
  ASSERT_NE(tri, nullptr);
  EXPECT_NEAR(ContourSetArea(tri), 6, 1e-9);
  FreeContourSet(tri);
}

TEST(Fillets, EveryCornerOfASquareIsRounded) {
  ContourOwner square(SquareContour(10));
  // FilletContour returns a new contour, unlike FilletContourJoints below, which changes the one
  // it is given.
  ContourOwner round(FilletContour(square.get(), 1));
  ASSERT_TRUE(round);
  EXPECT_EQ(GetPtrListCount(round->edges), 8);
  EXPECT_EQ(round->closed, 1);
  // A fillet of radius 1 takes 1 - pi/4 off a square corner. Four of them take 4 - pi off 100,
  // leaving 96 + pi.
  EXPECT_NEAR(ContourArea(round.get()), 96 + std::numbers::pi, 1e-9);
  EXPECT_EQ(GetPtrListCount(square->edges), 4);  // the original stays
  // lines and arcs alternate, each fillet after the line it leaves
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(EdgeAt(round.get(), i)->curve->kind, i % 2 ? kCurveArc : kCurveLine) << i;
  EXPECT_POINT(StartOf(EdgeAt(round.get(), 1)), 9, 0);
  EXPECT_POINT(EndOf(EdgeAt(round.get(), 1)), 10, 1);
}

TEST(Fillets, OpenContourRoundsOnlyItsInnerJoint) {
  ContourOwner corner(ContourOf({LineEdge(0, 0, 10, 0), LineEdge(10, 0, 10, 10)}));
  // At a right angle the arc touches each line one radius from the corner, so radius 2 trims the
  // lines to (8,0) and (10,2). The two free ends have no joint to round.
  ASSERT_EQ(FilletContourJoints(corner.get(), 2), 1);
  ASSERT_EQ(GetPtrListCount(corner->edges), 3);
  EXPECT_POINT(EndOf(EdgeAt(corner.get(), 0)), 8, 0);
  EXPECT_POINT(StartOf(EdgeAt(corner.get(), 2)), 10, 2);
  // a radius too large for the edges fails
  ContourOwner small(ContourOf({LineEdge(0, 0, 1, 0), LineEdge(1, 0, 1, 1)}));
  EXPECT_EQ(FilletContour(small.get(), 50), nullptr);
}

}  // namespace
