/*
 * Checks OffsetRegionIslands on a 10 by 10 square whose edges carry boundary or island roles given
 * by ComposeRegionsFromCurves. Each test composes a region, offsets its island edges and compares
 * the result with areas worked out by hand. Edge ends, edge counts and curve kinds are checked
 * too, because an area alone can't show how moved edges were joined to those that stayed.
 */
#include "geometry/toolpath/island_offset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/regions/region_composition.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"

namespace {

using IslandOffsetTest = PocketResolutionTest;

// The square (0,0)-(10,10) composed from its bottom, right and top sides
// as boundary curves and, optionally, its left side as an island curve.
RegionsOwner ComposedSquare(bool leftIsIsland) {
  PtrList* boundary = NewPtrList();
  PtrList* islands = NewPtrList();
  AppendPtrListItem(boundary, Line(0, 0, 10, 0).release());
  AppendPtrListItem(boundary, Line(10, 0, 10, 10).release());
  AppendPtrListItem(boundary, Line(10, 10, 0, 10).release());
  // The sides run head to tail counter-clockwise and this one closes the loop, so the choice of
  // list changes only its role, not the outline.
  AppendPtrListItem(leftIsIsland ? islands : boundary, Line(0, 10, 0, 0).release());
  RegionsOwner out(ComposeRegionsFromCurves(boundary, kEdgeRoleBoundary, islands,
                                            kEdgeRoleIsland, 1e-4, nullptr));
  FreePtrListAndItems(boundary, FreeCurveItem);
  FreePtrListAndItems(islands, FreeCurveItem);
  return out;
}

ContourSet* FirstSet(const PtrList* l) { return static_cast<ContourSet*>(GetFirstPtrListItem(l)); }

// Reads through the first set, so the list must not be empty; the tests assert its count first.
Contour* Outer(const PtrList* l) {
  return static_cast<Contour*>(GetFirstPtrListItem(FirstSet(l)->contours));
}

// The edge of c from p to q, or null.
const Edge* EdgeBetween(const Contour* c, Point2 p, Point2 q) {
  for (void* item : PtrItems(c->edges)) {
    const auto* e = static_cast<const Edge*>(item);
    const Point2 a = StartOf(e), b = EndOf(e);
    // Direction counts: an edge running from q to p is not a match.
    if (std::hypot(a.x - p.x, a.y - p.y) < 1e-9 && std::hypot(b.x - q.x, b.y - q.y) < 1e-9)
      return e;
  }
  return nullptr;
}

TEST_F(IslandOffsetTest, IslandSideMovesAndIsTiedBackToTheBoundary) {
  for (const bool arcs : {false, true}) {
    SCOPED_TRACE(arcs ? "arc links" : "line links");
    RegionsOwner composed = ComposedSquare(true);
    ASSERT_EQ(GetPtrListCount(composed.get()), 1);
    RegionsOwner out(OffsetRegionIslands(FirstSet(composed.get()), 1, arcs, nullptr));
    ASSERT_EQ(GetPtrListCount(out.get()), 1);
    const Contour* c = Outer(out.get());
    EXPECT_TRUE(c->closed);
    // The left side runs down from (0,10) to (0,0), so its right is towards negative x and a
    // distance of 1 takes it to x = -1.
    EXPECT_NE(EdgeBetween(c, {-1, 10}, {-1, 0}), nullptr);
    const Edge* top = EdgeBetween(c, {0, 10}, {-1, 10});
    const Edge* bottom = EdgeBetween(c, {-1, 0}, {0, 0});
    // Fatal checks, since both pointers are dereferenced below.
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->curve->kind, arcs ? kCurveArc : kCurveLine);
    EXPECT_EQ(bottom->curve->kind, arcs ? kCurveArc : kCurveLine);
    // Half circles of radius 0.5, both bulging out of the region.
    EXPECT_NEAR(ContourSetArea(FirstSet(out.get())), arcs ? 110 + kPi / 4 : 110, 1e-7);
  }
}

TEST_F(IslandOffsetTest, BoundaryOnlyAndZeroDistanceGiveTheRegionBack) {
  for (const double d : {1.0, 0.0}) {
    SCOPED_TRACE(d);
    RegionsOwner composed = ComposedSquare(false);
    RegionsOwner out(OffsetRegionIslands(FirstSet(composed.get()), d, 0, nullptr));
    ASSERT_EQ(GetPtrListCount(out.get()), 1);
    EXPECT_NEAR(ContourSetArea(FirstSet(out.get())), 100, 1e-9);
    // Four edges show that no side was split and no link was added, which the area would miss if a
    // link had no length.
    EXPECT_EQ(GetPtrListCount(Outer(out.get())->edges), 4);
  }
}

TEST_F(IslandOffsetTest, ClosedIslandGetsItsPlainOffset) {
  PtrList* boundary = NewPtrList();
  PtrList* islands = NewPtrList();
  AppendPtrListItem(boundary, Line(0, 0, 10, 0).release());
  AppendPtrListItem(boundary, Line(10, 0, 10, 10).release());
  AppendPtrListItem(boundary, Line(10, 10, 0, 10).release());
  AppendPtrListItem(boundary, Line(0, 10, 0, 0).release());
  AppendPtrListItem(islands, Circle(5, 5, 2).release());
  RegionsOwner composed(ComposeRegionsFromCurves(boundary, kEdgeRoleBoundary, islands,
                                                 kEdgeRoleIsland, 1e-4, nullptr));
  FreePtrList(boundary);
  FreePtrList(islands);
  ASSERT_EQ(GetPtrListCount(composed.get()), 1);
  // A positive distance moves the clockwise island to its right: it shrinks.
  RegionsOwner out(OffsetRegionIslands(FirstSet(composed.get()), 1, 0, nullptr));
  ASSERT_EQ(GetPtrListCount(out.get()), 1);
  EXPECT_EQ(GetPtrListCount(FirstSet(out.get())->contours), 2);
  // The radius goes from 2 to 1, leaving a hole of pi; growing to 3 would leave 100 - 9 * pi.
  EXPECT_NEAR(ContourSetArea(FirstSet(out.get())), 100 - kPi, 1e-7);
  auto* island = static_cast<Contour*>(FirstSet(out.get())->contours->last->item);
  for (void* e : PtrItems(island->edges))
    EXPECT_EQ(static_cast<Edge*>(e)->curve->kind, kCurveArc);  // no link edges
}

}  // namespace
