/*
 * Checks how loose curves become closed contours and how contours become regions. Composing chains
 * curves end to end, gives the edges their role, orients outer contours counter-clockwise and
 * islands clockwise, and leaves unused curves in the source list. Grouping then assigns holes to
 * the boundaries around them. The remaining tests cover where a chained contour starts, splitting
 * a contour by edge role and copying one from a chosen point.
 */
#include "geometry/regions/region_composition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "tests/geometry/regions/link_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"

namespace {

using RegionCompositionTest = PocketResolutionTest;

// Empties the given owners into a new list, which holds the curves from then on.
PtrList* CurvesOf(std::initializer_list<CurveOwner*> curves) {
  PtrList* list = NewPtrList();
  for (CurveOwner* c : curves) AppendPtrListItem(list, c->release());
  return list;
}

PtrList* ContourListOf(std::initializer_list<Contour*> contours) {
  PtrList* list = NewPtrList();
  for (Contour* c : contours) AppendPtrListItem(list, c);
  return list;
}

// Returns null when i is past the last contour.
Contour* ContourAt(const ContourSet* set, int i) {
  PtrNode* n = GetFirstPtrNode(set->contours);
  while (n && i-- > 0) n = n->next;
  return n ? static_cast<Contour*>(n->item) : nullptr;
}

TEST_F(RegionCompositionTest, RectangleCurvesAndAnIslandCircleMakeOneRegion) {
  // The sides are not drawn head to tail: c2 runs down and c4 runs up, so both must be reversed to
  // close the counter-clockwise outline. The stray line touches none of them.
  CurveOwner c1 = Line(0, 0, 10, 0), c2 = Line(10, 10, 10, 0), c3 = Line(10, 10, 0, 10),
             c4 = Line(0, 0, 0, 10), stray = Line(20, 0, 25, 0), circle = Circle(5, 5, 2);
  CurveListOwner boundary(CurvesOf({&c1, &c2, &c3, &c4, &stray}));
  CurveListOwner islands(CurvesOf({&circle}));
  RegionsOwner out(
      ComposeRegionsFromCurves(boundary.get(), kEdgeRoleBoundary, islands.get(), kEdgeRoleIsland,
                               1e-4, nullptr));
  ASSERT_EQ(GetPtrListCount(out.get()), 1);
  auto* region = static_cast<ContourSet*>(GetFirstPtrListItem(out.get()));
  ASSERT_EQ(GetPtrListCount(region->contours), 2);
  EXPECT_EQ(GetContourOrientation(ContourAt(region, 0)), kCounterClockwise);
  EXPECT_EQ(GetContourOrientation(ContourAt(region, 1)), kClockwise);
  EXPECT_EQ(GetPtrListCount(ContourAt(region, 1)->edges), 2);  // two half arcs
  EXPECT_EQ(GetFirstEdge(ContourAt(region, 1))->roles, kEdgeRoleIsland);
  EXPECT_EQ(GetFirstEdge(ContourAt(region, 0))->roles, kEdgeRoleBoundary);
  // The stray line comes back to the boundary list.
  ASSERT_EQ(GetPtrListCount(boundary.get()), 1);
  // Curves that were used leave their source list, so the circle's list ends up empty.
  EXPECT_EQ(GetPtrListCount(islands.get()), 0);
  Point2 p;
  CurveStartPoint(static_cast<Curve*>(GetFirstPtrListItem(boundary.get())), &p);
  EXPECT_POINT(p, 20, 0);
}

TEST_F(RegionCompositionTest, GroupingDropsLeadingHolesAndGivesHolesToTheirBoundary) {
  {
    // A hole reaching farthest right goes with everything inside or on it.
    PtrList* contours = ContourListOf({Rect(0, 0, 10, 10), Rect(-5, -5, 30, 30, false),
                                Rect(1, 1, 3, 3, false), Rect(-20, 0, -15, 5)});
    RegionsOwner out(GroupContoursIntoRegions(contours, nullptr));
    ASSERT_EQ(GetPtrListCount(out.get()), 1);
    EXPECT_NEAR(ContourSetArea(static_cast<ContourSet*>(GetFirstPtrListItem(out.get()))), 25,
                1e-9);
    // The list is drained even of the contours that were dropped, so only the empty list is left
    // to free.
    EXPECT_EQ(GetPtrListCount(contours), 0);
    FreePtrList(contours);
  }
  {
    PtrList* contours = ContourListOf({Rect(0, 0, 10, 10), Rect(20, 0, 30, 10), Rect(22, 2, 24, 4, false),
                                Rect(2, 2, 5, 5, false)});
    RegionsOwner out(GroupContoursIntoRegions(contours, nullptr));
    ASSERT_EQ(GetPtrListCount(out.get()), 2);
    double areas[2];
    int i = 0;
    for (void* r : PtrItems(out.get())) {
      auto* set = static_cast<ContourSet*>(r);
      EXPECT_EQ(GetPtrListCount(set->contours), 2);
      areas[i++] = ContourSetArea(set);
    }
    // The regions have areas 100 - 4 = 96 and 100 - 9 = 91. Checking the sum 187 and the
    // difference 5 leaves their order open, yet a hole given to the wrong square would still fail.
    EXPECT_NEAR(areas[0] + areas[1], 200 - 4 - 9, 1e-9);
    EXPECT_NEAR(std::fabs(areas[0] - areas[1]), 5, 1e-9);
    FreePtrList(contours);
  }
}

TEST_F(RegionCompositionTest, ChainStartsWhereTheRolesChange) {
  const struct {
    std::uint32_t roles[4];
    double startX, startY;
  } cases[] = {
      {{1, 2, 2, 1}, 10, 0},  // rotated to the first island edge
      {{1, 1, 2, 2}, 0, 0},
  };
  for (const auto& c : cases) {
    PtrList* edges = NewPtrList();
    Edge* list[] = {LineEdge(0, 0, 10, 0), LineEdge(10, 0, 10, 10), LineEdge(10, 10, 0, 10),
                    LineEdge(0, 10, 0, 0)};
    for (int i = 0; i < 4; ++i) {
      list[i]->roles = c.roles[i];
      AppendPtrListItem(edges, list[i]);
    }
    ContourOwner chained(ChainOneContour(nullptr, edges, 1e-4));
    ASSERT_NE(chained, nullptr);
    EXPECT_TRUE(chained->closed);
    EXPECT_POINT(StartOf(GetFirstEdge(chained.get())), c.startX, c.startY);
    // Frees the list alone; the edges belong to the chained contour.
    FreePtrList(edges);
  }
}

TEST_F(RegionCompositionTest, ContoursSplitByRoleAndCopiedFromAPoint) {
  ContourOwner square(Rect(0, 0, 10, 10));
  EdgeAt(square.get(), 0)->roles = kEdgeRoleBoundary;
  EdgeAt(square.get(), 1)->roles = kEdgeRoleIsland;
  EdgeAt(square.get(), 2)->roles = kEdgeRoleIsland;
  EdgeAt(square.get(), 3)->roles = kEdgeRoleBoundary;
  PtrList* parts = SplitContourByRole(square.get(), nullptr);
  // Edges 3 and 0 share a role across the contour's start, so they must form one part. Splitting
  // by position alone would give three.
  ASSERT_EQ(GetPtrListCount(parts), 2);
  auto* boundary = static_cast<Contour*>(GetFirstPtrListItem(parts));
  auto* island = static_cast<Contour*>(GetLastPtrListItem(parts));
  EXPECT_EQ(boundary->attributes, 1u);
  EXPECT_EQ(island->attributes, 2u);
  EXPECT_EQ(GetPtrListCount(boundary->edges), 2);
  // The island part is open and runs from (10, 0) over (10, 10) to (0, 10).
  EXPECT_POINT(StartOf(GetFirstEdge(island)), 10, 0);
  EXPECT_POINT(EndOf(GetLastEdge(island)), 0, 10);
  EXPECT_EQ(island->source, square.get());
  FreePtrListAndItems(parts, FreeContourItem);

  // Lies 0.5 outside the right side. The copy starts at the nearest point of the contour, (10, 5),
  // in the middle of an edge, while the original keeps its start at (0, 0).
  const Point2 p = {10.5, 5};
  ContourOwner copy(CopyContourFrom(square.get(), &p, nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_POINT(StartOf(GetFirstEdge(copy.get())), 10, 5);
  EXPECT_POINT(StartOf(GetFirstEdge(square.get())), 0, 0);
}

TEST_F(RegionCompositionTest, ComposedContoursAreCounterClockwiseAndNotNested) {
  // The circles share a centre, so the smaller lies wholly inside the larger. Composing contours
  // alone does not turn it into a hole: both come back separately and counter-clockwise.
  CurveOwner circle = Circle(0, 0, 2), outer = Circle(0, 0, 5);
  PtrList* curves = CurvesOf({&circle, &outer});
  PtrList* contours = ComposeContoursFromCurves(curves, kEdgeRoleBoundary, nullptr, 0, 1e-4,
                                                nullptr);
  ASSERT_EQ(GetPtrListCount(contours), 2);
  for (void* c : PtrItems(contours))
    EXPECT_EQ(GetContourOrientation(static_cast<Contour*>(c)), kCounterClockwise);
  FreePtrListAndItems(contours, FreeContourItem);
  FreePtrList(curves);
}

}  // namespace
