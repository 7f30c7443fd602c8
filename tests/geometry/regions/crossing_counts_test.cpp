/*
 * Checks how often a ray from a point crosses a contour or a region, on shapes whose counts can be
 * read off by hand. The default ray runs towards +x, and the directed variants take a direction. A
 * negative result is an answer other than a count.
 */
#include "geometry/regions/crossing_counts.h"

#include <gtest/gtest.h>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_crossings.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

// The diamond (5,0) (10,5) (5,10) (0,5), counter-clockwise.
Contour* Diamond() {
  return ContourOf({LineEdge(5, 0, 10, 5), LineEdge(10, 5, 5, 10), LineEdge(5, 10, 0, 5),
                    LineEdge(0, 5, 5, 0)});
}

TEST(CrossingCounts, ContourAndRegionSums) {
  ContourOwner square(SquareContour(10));
  const Point2 inside = {5, 5}, outside = {-5, 5}, onEdge = {5, 0};
  EXPECT_EQ(CountRayCrossingsOfContour(square.get(), &inside, 1), 1);
  // From x = -5 the ray meets both upright sides, x = 0 and x = 10.
  EXPECT_EQ(CountRayCrossingsOfContour(square.get(), &outside, 1), 2);
  // a point on an edge answers at once, when asked to
  EXPECT_EQ(CountRayCrossingsOfContour(square.get(), &onEdge, 1), kRayOnCurve);
  // upwards from inside: only the top edge
  EXPECT_EQ(CountDirectedCrossingsOfContour(square.get(), &inside, 0, 1, 1), 1);
}

TEST(CrossingCounts, RayThroughASharedVertexAsksForAnotherDirection) {
  ContourOwner diamond(Diamond());
  const Point2 level = {-5, 5};  // the ray passes through (0,5) and (10,5)
  EXPECT_LT(CountRayCrossingsOfContour(diamond.get(), &level, 1), -1);
  EXPECT_EQ(CountDirectedCrossingsOfContour(diamond.get(), &level, 0, 1, 1), 0);

  PtrList* contours = NewPtrList();
  // The first diamond stays with its owner, so the set gets one of its own.
  AppendPtrListItem(contours, Diamond());
  ContourSet* set = NewContourSet(contours);
  EXPECT_LT(CountRayCrossingsInRegion(set, &level, 1), -1);
  // Inside the diamond; straight up at x = 4 only the edge at y = 9 is met.
  const Point2 below = {4, 2};
  EXPECT_EQ(CountDirectedCrossingsInRegion(set, &below, 0, 1, 1), 1);
  FreeContourSet(set);
}

}  // namespace
