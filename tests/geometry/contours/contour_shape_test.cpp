/*
 * Checks measurements and searches on contours built from line and circle edges: joint turns, near
 * points between two contours, interior points, extremes, monotone turns and edge ordering.
 * Contours handed to an owner object are released at scope end, while contour sets and bare edges
 * are freed by hand. Expected values follow from simple coordinates, so a failure can be checked
 * on paper.
 */
#include "geometry/contours/contour_shape.h"

#include <gtest/gtest.h>

#include <numbers>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_edits.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/pi.h"

namespace {

TEST(MinJointTurn, LeftTurnsAndRightTurns) {
  ContourOwner square(SquareContour(10));
  Edge* at = nullptr;
  EXPECT_NEAR(MinJointTurn(square.get(), &at), kPi / 2, 1e-9);
  // The four corners turn equally, so this pins which edge is reported on a tie.
  EXPECT_EQ(at, EdgeAt(square.get(), 0));
  ReverseContour(square.get());
  // A right turn counts as 3/2 pi, not as -pi/2, so reversing the square raises the minimum.
  EXPECT_NEAR(MinJointTurn(square.get(), nullptr), 3 * kPi / 2, 1e-9);
  // A lone line has no joint between two edges, and the result is then a full 2 pi.
  ContourOwner single(ContourOf({LineEdge(0, 0, 1, 0)}));
  EXPECT_NEAR(MinJointTurn(single.get(), nullptr), 2 * kPi, 1e-12);
}

TEST(NearPoints, ParallelLinesMeetAtTheirMiddles) {
  ContourOwner a(ContourOf({LineEdge(0, 0, 10, 0)}));
  ContourOwner b(ContourOf({LineEdge(0, 1, 10, 1)}));
  Point2 pa, pb;
  ContourLocation la, lb;
  // The lines lie 1 apart: a limit of 1.5 finds a pair, 0.5 finds none. Every x from 0 to 10 is
  // equally near, and the middles are reported.
  ASSERT_EQ(FindNearPointPair(a.get(), b.get(), 1.5, false, &pa, &pb, &la, &lb), 1);
  EXPECT_POINT(pa, 5, 0);
  EXPECT_POINT(pb, 5, 1);
  EXPECT_EQ(la.edge, GetFirstEdge(a.get()));
  EXPECT_EQ(lb.edge, GetFirstEdge(b.get()));
  EXPECT_EQ(FindNearPointPair(a.get(), b.get(), 0.5, false, &pa, &pb, &la, &lb), 0);
}

TEST(InteriorPoints, SquareRegionAndContour) {
  ContourSet* set = NewContourSetOfContour(ContourOf({LineEdge(0, 0, 6, 0), LineEdge(6, 0, 6, 6),
                                                      LineEdge(6, 6, 0, 6), LineEdge(0, 6, 0, 0)}));
  // Starts outside the square, so an output left unwritten fails the check.
  Point2 p = {-9, -9};
  ASSERT_EQ(InteriorPointOfRegion(set, &p), 1);
  EXPECT_POINT(p, 3, 3);
  // the contour's probe starts from its last edge, (0,6) -> (0,0)
  ASSERT_EQ(InteriorPointOfContour(static_cast<Contour*>(GetFirstPtrListItem(set->contours)), &p), 1);
  EXPECT_POINT(p, 3, 3);
  FreeContourSet(set);
}

TEST(ContourShape, ExtremesIterationAndOrdering) {
  ContourOwner square(SquareContour(10));
  double v = 0;
  // The second argument picks the axis and the third the direction: 0, 1 gives the largest x, 10,
  // and 1, -1 the smallest y, 0.
  ASSERT_EQ(ContourExtremeCoordinate(square.get(), 0, 1, 0, &v), 1);
  EXPECT_NEAR(v, 10, 1e-9);
  ASSERT_EQ(ContourExtremeCoordinate(square.get(), 1, -1, 0, &v), 1);
  EXPECT_NEAR(v, 0, 1e-9);
  EXPECT_EQ(ContourExtremeCoordinate(square.get(), 1, -1, 8, &v), 0);

  PtrListOwner turns(NewPtrList());
  // x grows along the bottom edge only
  EXPECT_EQ(FindMonotoneTurns(square.get(), 0, turns.get()), 1);
  // Released first, so that the owner does not free the list again.
  FreePtrListAndItems(turns.release(), FreeMonotoneTurnItem);

  ContourOwner circle(ContourOf({CircleEdge(0, 0, 2)}));
  Point2 centre;
  double r = 0;
  EXPECT_EQ(IsArcContour(circle.get(), &centre, &r), 1);
  EXPECT_NEAR(r, 2, 1e-9);
  EXPECT_EQ(IsArcContour(square.get(), &centre, &r), 0);

  ContourSet* set = NewContourSetOfContour(SquareContour(4));
  AppendPtrListItem(set->contours, ContourOf({LineEdge(0, 0, 1, 0)}));
  EdgeIterator it;
  ResetEdgeIterator(&it);
  int n = 0;
  while (NextIteratedEdge(set, &it)) ++n;
  // Four edges of the square plus the one line: iteration carries on into the next contour.
  EXPECT_EQ(n, 5);
  FreeContourSet(set);

  PtrListOwner edges(NewPtrList());
  // The farther edge goes in first, so the sort has to reorder the list.
  Edge* far = LineEdge(5, 0, 6, 0);
  Edge* near = LineEdge(1, 0, 2, 0);
  AppendPtrListItem(edges.get(), far);
  AppendPtrListItem(edges.get(), near);
  const Point2 origin = {0, 0};
  SortEdgesByNearest(edges.get(), &origin);
  EXPECT_EQ(GetFirstPtrListItem(edges.get()), near);
  FreeEdge(far);
  FreeEdge(near);
}

}  // namespace
