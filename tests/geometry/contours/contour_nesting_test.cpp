/*
 * Checks how loose contours or curves are sorted into regions, each an outer boundary with the
 * islands directly inside it. Nesting moves closed contours out of the input list into the regions
 * and turns outer boundaries counter-clockwise and islands clockwise, so islands show up as
 * negative areas. Ownership moves with them: freeing the regions frees those contours, and the
 * input list is then freed alone unless something stayed in it. The builders that start from
 * curves chain them into contours first.
 */
#include "geometry/contours/contour_nesting.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/base/curve.h"
#include "geometry/contours/contour_classify.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

// The square (x0,y0)-(x0+s,y0+s), counter-clockwise or clockwise.
Contour* Square(double x0, double y0, double s, bool ccw = true) {
  const double x1 = x0 + s, y1 = y0 + s;
  if (ccw)
    return ContourOf({LineEdge(x0, y0, x1, y0), LineEdge(x1, y0, x1, y1), LineEdge(x1, y1, x0, y1),
                      LineEdge(x0, y1, x0, y0)});
  return ContourOf({LineEdge(x0, y0, x0, y1), LineEdge(x0, y1, x1, y1), LineEdge(x1, y1, x1, y0),
                    LineEdge(x1, y0, x0, y0)});
}

PtrList* ListOf(std::initializer_list<Contour*> contours) {
  PtrList* list = NewPtrList();
  for (Contour* c : contours) AppendPtrListItem(list, c);
  return list;
}

// Frees the list and the regions in it, along with the contours nested into them.
void FreeNestedRegions(PtrList* regions) { FreePtrListAndItems(regions, FreeContourSetItem); }

// Each region's contour areas, outer boundary first.
std::vector<std::vector<double>> Areas(const PtrList* regions) {
  std::vector<std::vector<double>> out;
  for (void* r : PtrItems(regions)) {
    out.emplace_back();
    for (void* c : PtrItems(static_cast<ContourSet*>(r)->contours))
      out.back().push_back(ContourArea(static_cast<Contour*>(c)));
  }
  return out;
}

TEST(Nesting, DisjointSquaresMakeOneRegionEachRightmostFirst) {
  PtrList* contours = ListOf({Square(0, 0, 2), Square(10, 0, 1, false)});
  // The small square reaches x = 11 and the other only x = 2, so the small one comes first
  // although it was listed second.
  PtrList* regions = NestContoursIntoRegions(contours, nullptr);
  // The contours now belong to the regions, which is why the list is later freed without its
  // items.
  EXPECT_EQ(GetPtrListCount(contours), 0);
  const auto areas = Areas(regions);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0], (std::vector<double>{1}));  // turned counter-clockwise
  EXPECT_EQ(areas[1], (std::vector<double>{4}));
  FreeNestedRegions(regions);
  FreePtrList(contours);
}

// The square of side 10 is an outer boundary, the one of side 6 its island (-36), and the one of
// side 2 inside that island a region of its own (4). The input order is mixed, so the result
// cannot come from the list order.
TEST(Nesting, SquaresInsideSquaresAlternateRegionAndIsland) {
  PtrList* contours = ListOf({Square(4, 4, 2), Square(0, 0, 10), Square(2, 2, 6)});
  PtrList* regions = NestContoursIntoRegions(contours, nullptr);
  const auto areas = Areas(regions);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0], (std::vector<double>{100, -36}));
  EXPECT_EQ(areas[1], (std::vector<double>{4}));
  FreeNestedRegions(regions);
  FreePtrList(contours);
}

TEST(Nesting, IslandStartingOnTheOuterBoundaryIsStillAnIsland) {
  // the triangle starts at (10,5) on the square's right side
  Contour* triangle = ContourOf({LineEdge(10, 5, 5, 8), LineEdge(5, 8, 5, 2), LineEdge(5, 2, 10, 5)});
  PtrList* contours = ListOf({Square(0, 0, 10), triangle});
  PtrList* regions = NestContoursIntoRegions(contours, nullptr);
  const auto areas = Areas(regions);
  ASSERT_EQ(areas.size(), 1u);
  ASSERT_EQ(areas[0].size(), 2u);
  EXPECT_NEAR(areas[0][1], -15, 1e-9);
  FreeNestedRegions(regions);
  FreePtrList(contours);
}

TEST(Nesting, SameRightmostXPutsTheLargerSignedAreaFirst) {
  // both reach x = 10; neither lies inside the other
  Contour* low = Square(8, 0, 2);
  Contour* high = Square(7, 5, 3, false);
  PtrList* contours = ListOf({low, high});
  // Sorting only makes records about the contours. The list keeps them, so records and contours
  // are both freed below.
  PtrList* records = SortContoursForNesting(contours);
  ASSERT_EQ(GetPtrListCount(records), 2);
  auto* first = static_cast<NestingRecord*>(GetFirstPtrListItem(records));
  // A record leads to its contour through the edge that holds the rightmost point.
  EXPECT_EQ(first->where.edge->owner, low);  // +4 before -9
  EXPECT_NEAR(first->rightmostX, 10, 1e-9);
  FreePtrListAndItems(records, [](void* r) { FreeNestingRecord(static_cast<NestingRecord*>(r)); });
  FreePtrListAndItems(contours, FreeContourItem);
}

TEST(Nesting, OpenContoursStayInTheList) {
  Contour* open = ContourOf({LineEdge(20, 0, 30, 0)});
  PtrList* contours = ListOf({Square(0, 0, 2), open});
  PtrList* regions = NestContoursIntoRegions(contours, nullptr);
  EXPECT_EQ(GetPtrListCount(regions), 1);
  ASSERT_EQ(GetPtrListCount(contours), 1);
  // The open contour is still the list's, so this list is freed together with its items.
  EXPECT_EQ(GetFirstPtrListItem(contours), open);
  FreeNestedRegions(regions);
  FreePtrListAndItems(contours, FreeContourItem);
}

// Appends to the given list and returns it, so calls can be nested; the inner call's curves come
// first. The index wraps at 4 to close the square.
PtrList* SquareCurves(double x0, double s, PtrList* list) {
  const Point2 p[4] = {{x0, 0}, {x0 + s, 0}, {x0 + s, s}, {x0, s}};
  for (int i = 0; i < 4; ++i) AppendPtrListItem(list, NewLineCurve(&p[i], &p[(i + 1) % 4]));
  return list;
}

TEST(Nesting, OuterRegionFromCurvesHandsTheRestBack) {
  PtrList* curves = SquareCurves(0, 2, SquareCurves(10, 1, NewPtrList()));
  // Only the region reaching farthest right is built, here the square from x = 10 to 11. The
  // curves it used leave the list.
  ContourSet* region = BuildOuterRegionFromCurves(curves, nullptr, 1e-6);
  ASSERT_NE(region, nullptr);
  ASSERT_EQ(GetPtrListCount(region->contours), 1);
  auto* outer = static_cast<Contour*>(GetFirstPtrListItem(region->contours));
  EXPECT_NEAR(ContourArea(outer), 1, 1e-9);
  EXPECT_NEAR(outer->box.xmax, 11, 1e-9);
  EXPECT_EQ(GetPtrListCount(curves), 4);  // the left square's curves
  FreeContourSet(region);
  // the next region comes from what was handed back
  ContourSet* next = BuildOuterRegionFromCurves(curves, nullptr, 1e-6);
  ASSERT_NE(next, nullptr);
  EXPECT_NEAR(ContourSetArea(next), 4, 1e-9);
  EXPECT_EQ(GetPtrListCount(curves), 0);
  FreeContourSet(next);
  FreePtrList(curves);
}

TEST(Nesting, ChainedCurvesBecomeRegionsAndOpenOnesAreDropped) {
  PtrList* curves = SquareCurves(0, 10, SquareCurves(2, 2, NewPtrList()));
  const Point2 a = {20, 0}, b = {30, 5};
  AppendPtrListItem(curves, NewLineCurve(&a, &b));
  // The single line closes nothing and yields no region, yet it is taken from the list too, so the
  // list ends up empty.
  PtrList* regions = ChainCurvesIntoRegions(curves, nullptr, 1e-6, nullptr);
  const auto areas = Areas(regions);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0], (std::vector<double>{100, -4}));
  EXPECT_EQ(GetPtrListCount(curves), 0);
  FreeNestedRegions(regions);
  FreePtrList(curves);
}

}  // namespace
