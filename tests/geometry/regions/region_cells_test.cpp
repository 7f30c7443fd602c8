/*
 * Checks how a region with islands or notches is cut by horizontal lines into simpler cells. Split
 * points are collected on the contours, a pass cuts from them in one x direction, and making the
 * full set of cells also cuts the other way. The helpers gather split points, total the cell areas
 * and pick out cut edges by their role bits, so that the tests can verify position, direction and
 * number of cuts. Since cutting removes no material, the cell areas must add up to the region's
 * area. The last test covers joining smooth neighbouring edges into one curve.
 */
#include "geometry/regions/region_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/edge_query.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

using RegionCellsTest = PocketResolutionTest;

// A clockwise rectangle, as islands run.
Contour* IslandRect(double x0, double y0, double x1, double y1) {
  return Polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

// Copies the points out before freeing the list, whose items are plain kernel allocations and so
// go through KernelFree.
std::vector<Point2> SplitPoints(const Contour* c) {
  PtrList* list = NewPtrList();
  EXPECT_TRUE(CollectSplitPoints(c, 0, true, list));
  std::vector<Point2> out;
  for (void* item : PtrItems(list)) out.push_back(static_cast<SplitPoint*>(item)->point);
  FreePtrListAndItems(list, KernelFree);
  return out;
}

double CellsArea(const PtrList* cells) {
  double a = 0;
  for (void* item : PtrItems(cells)) a += ContourArea(static_cast<Contour*>(item));
  return a;
}

// Every cut edge of the cells, as (start, end) pairs, with its role.
struct CutEdge {
  Point2 from, to;
  std::uint32_t roles;
};
// A cut borders the cell on either side of it, so it is reported twice, normally once in each
// direction.
std::vector<CutEdge> CutEdges(const PtrList* cells) {
  std::vector<CutEdge> out;
  for (void* c : PtrItems(cells)) {
    for (void* item : PtrItems(static_cast<Contour*>(c)->edges)) {
      const auto* e = static_cast<const Edge*>(item);
      // Edges from the original outline carry none of the three cut bits and are passed over.
      if (!(e->roles & (kCellCutTowardsPlusX | kCellCutTowardsMinusX | kCellCutTracing))) continue;
      CutEdge cut;
      GetEdgeStartPoint(e, &cut.from);
      GetEdgeEndPoint(e, &cut.to);
      cut.roles = e->roles;
      out.push_back(cut);
    }
  }
  return out;
}

TEST_F(RegionCellsTest, ConvexRegionIsOneCell) {
  SetOwner region(Region({Square(0, 0, 10, 10)}));
  ContoursOwner cells(MakeRegionCells(region.get(), 0, 0, nullptr));
  ASSERT_TRUE(cells);
  ASSERT_EQ(GetPtrListCount(cells.get()), 1);
  const auto* cell = static_cast<Contour*>(GetFirstPtrListItem(cells.get()));
  EXPECT_EQ(GetPtrListCount(cell->edges), 4);
  EXPECT_NEAR(ContourArea(cell), 100.0, 1e-9);
  // With no split point there is nothing to cut: the outline comes back as one cell with its four
  // edges and no cut role.
  EXPECT_TRUE(CutEdges(cells.get()).empty());
}

TEST_F(RegionCellsTest, IslandCornersAreSplitPointsOuterCornersNot) {
  SetOwner region(Region({Square(0, 0, 20, 10), IslandRect(5, 3, 10, 7)}));
  EXPECT_TRUE(SplitPoints(static_cast<Contour*>(GetFirstPtrListItem(region->contours))).empty());
  const std::vector<Point2> island =
      SplitPoints(static_cast<Contour*>(GetLastPtrListItem(region->contours)));
  std::set<std::pair<double, double>> got;
  for (const Point2& p : island) got.insert({p.x, p.y});
  // A set makes the check independent of the order in which the points were found. The coordinates
  // are compared exactly, so split points must be the corners themselves.
  EXPECT_EQ(got, (std::set<std::pair<double, double>>{{5, 3}, {5, 7}, {10, 3}, {10, 7}}));
}

TEST_F(RegionCellsTest, FirstPassCutsFromTheIslandsRightCornersOnly) {
  SetOwner region(Region({Square(0, 0, 20, 10), IslandRect(5, 3, 10, 7)}));
  ContoursOwner pieces(CutRegionAtSplitPoints(region.get(), 0, true, nullptr));
  ASSERT_TRUE(pieces);
  // The cuts run from (10, 3) and (10, 7) to the right side. They separate the 10 by 4 block
  // beside the island, area 40, from the remaining 140 that wraps around it.
  ASSERT_EQ(GetPtrListCount(pieces.get()), 2);
  std::vector<CutEdge> cuts = CutEdges(pieces.get());
  ASSERT_EQ(cuts.size(), 4u);  // two cuts, once in each piece
  for (const CutEdge& c : cuts) {
    EXPECT_NEAR(std::min(c.from.x, c.to.x), 10.0, 1e-9);
    EXPECT_NEAR(std::max(c.from.x, c.to.x), 20.0, 1e-9);
    EXPECT_TRUE(std::fabs(c.from.y - 3) < 1e-9 || std::fabs(c.from.y - 7) < 1e-9);
  }
  EXPECT_NEAR(CellsArea(pieces.get()), 200.0 - 20.0, 1e-9);
  // The links are gone again.
  for (void* c : PtrItems(region->contours)) EXPECT_EQ(GetPtrListCount(static_cast<Contour*>(c)->links), 0);
}

TEST_F(RegionCellsTest, IslandGivesFourCellsWithDirectedCuts) {
  SetOwner region(Region({Square(0, 0, 20, 10), IslandRect(5, 3, 10, 7)}));
  ContoursOwner cells(MakeRegionCells(region.get(), 0, 0, nullptr));
  ASSERT_TRUE(cells);
  // Below and above the island lie 20 by 3 strips, to its left a 5 by 4 block and to its right a
  // 10 by 4 block: 60 + 60 + 20 + 40 = 180. Four cuts, each seen from both sides, give the eight
  // edges.
  EXPECT_EQ(GetPtrListCount(cells.get()), 4);
  EXPECT_NEAR(CellsArea(cells.get()), 180.0, 1e-9);
  const std::vector<CutEdge> cuts = CutEdges(cells.get());
  EXPECT_EQ(cuts.size(), 8u);
  for (const CutEdge& c : cuts) {
    EXPECT_NEAR(c.from.y, c.to.y, 1e-9);
    EXPECT_EQ(c.roles & kCellCutTracing, 0u);
    // The role follows the direction in which the cell's own outline walks the cut, so the two
    // cells sharing a cut carry opposite roles.
    EXPECT_EQ(c.roles, c.to.x > c.from.x ? kCellCutTowardsPlusX : kCellCutTowardsMinusX);
  }
  for (void* c : PtrItems(cells.get())) {
    const auto* cell = static_cast<Contour*>(c);
    EXPECT_TRUE(cell->closed);
    // All cells must run counter-clockwise, including those bounded partly by the clockwise
    // island.
    EXPECT_EQ(GetContourOrientation(cell), kCounterClockwise);
  }
}

TEST_F(RegionCellsTest, NotchInTheTopIsCutAtItsBottomVertex) {
  // The notch is a triangle 4 wide and 5 deep, area 10, with its lowest point at (10, 5).
  SetOwner region(
      Region({Polygon({{0, 0}, {20, 0}, {20, 10}, {12, 10}, {10, 5}, {8, 10}, {0, 10}})}));
  ContoursOwner pieces(CutRegionAtSplitPoints(region.get(), 0, true, nullptr));
  ASSERT_TRUE(pieces);
  ASSERT_EQ(GetPtrListCount(pieces.get()), 2);
  const std::vector<CutEdge> first = CutEdges(pieces.get());
  ASSERT_EQ(first.size(), 2u);
  for (const CutEdge& c : first) {
    EXPECT_NEAR(c.from.y, 5.0, 1e-9);
    EXPECT_NEAR(std::min(c.from.x, c.to.x), 10.0, 1e-9);
    EXPECT_NEAR(std::max(c.from.x, c.to.x), 20.0, 1e-9);
  }
  // The end of that cut is a right-turn joint where y reverses, so the
  // second pass also cuts from it towards -x.
  ContoursOwner cells(MakeRegionCells(region.get(), 0, 0, nullptr));
  ASSERT_TRUE(cells);
  // The lower half is one cell of area 100, and the notch divides the upper half into two of 45
  // each, together 190.
  EXPECT_EQ(GetPtrListCount(cells.get()), 3);
  EXPECT_NEAR(CellsArea(cells.get()), 200.0 - 10.0, 1e-9);
  for (const CutEdge& c : CutEdges(cells.get())) EXPECT_NEAR(c.from.y, 5.0, 1e-9);
}

TEST_F(RegionCellsTest, SecondSplitPointWithTheSameCutGetsNone) {
  // Two triangle islands touching tip to tip at (10, 5): each tip is a split
  // point, both rays reach the right edge at (20, 5).
  SetOwner region(Region({Square(0, 0, 20, 10), Polygon({{8, 8}, {12, 8}, {10, 5}}),
                          Polygon({{10, 5}, {12, 2}, {8, 2}})}));
  ContoursOwner pieces(CutRegionAtSplitPoints(region.get(), 0, true, nullptr));
  ASSERT_TRUE(pieces);
  int atTips = 0;
  // Counts only cuts at the height of the tips; the triangles' other corners lie at y = 2 and y =
  // 8. A doubled cut would bring the count to 4.
  for (const CutEdge& c : CutEdges(pieces.get()))
    if (std::fabs(c.from.y - 5) < 1e-9) ++atTips;
  EXPECT_EQ(atTips, 2);  // one cut, once in each cell beside it
  // Each triangle is 4 wide and 3 high, area 6, so the two islands take away 12.
  EXPECT_NEAR(CellsArea(pieces.get()), 200.0 - 12.0, 1e-9);
}

TEST_F(RegionCellsTest, CircleIslandSplitsAtItsTopAndBottom) {
  SetOwner region(Region({Square(0, 0, 20, 20), Island(10, 10, 3)}));
  const std::vector<Point2> island =
      SplitPoints(static_cast<Contour*>(GetLastPtrListItem(region->contours)));
  // A circle has no corners, so the points come from where y turns around: (10, 13) and (10, 7).
  // Cuts both ways from them give a cell below, one above and one on either side.
  ASSERT_EQ(island.size(), 2u);
  ContoursOwner cells(MakeRegionCells(region.get(), 0, 0, nullptr));
  ASSERT_TRUE(cells);
  EXPECT_EQ(GetPtrListCount(cells.get()), 4);
  EXPECT_NEAR(CellsArea(cells.get()), 400.0 - kPi * 9, 1e-6);
}

}  // namespace

namespace {

// Runs a single pass to the left, so the cuts go from the island's left corners at x = 5 to the
// side at x = 0. That yields two pieces, where the full cutting yields four.
TEST_F(RegionCellsTest, MirroredPassCutsTowardsMinusX) {
  SetOwner region(Region({Square(0, 0, 20, 10), IslandRect(5, 3, 10, 7)}));
  ContoursOwner cells(MakeRegionCellsMirrored(region.get(), 0, nullptr));
  ASSERT_TRUE(cells);
  ASSERT_EQ(GetPtrListCount(cells.get()), 2);
  for (const CutEdge& c : CutEdges(cells.get())) {
    EXPECT_NEAR(std::min(c.from.x, c.to.x), 0.0, 1e-9);
    EXPECT_NEAR(std::max(c.from.x, c.to.x), 5.0, 1e-9);
  }
  // The region is back where it was.
  const auto* outer = static_cast<Contour*>(GetFirstPtrListItem(region->contours));
  EXPECT_NEAR(outer->box.xmin, 0.0, 1e-9);
  EXPECT_NEAR(outer->box.xmax, 20.0, 1e-9);
}

TEST_F(RegionCellsTest, SmoothRunsMergeIntoOneCurve) {
  // Two collinear lines, then a corner.
  ContourOwner path(Polygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // The run starts at the first edge and stops at the first corner: the two collinear lines become
  // one from (0, 0) to (10, 0), and the turn at (10, 0) ends it.
  CurveOwner line(MergeSmoothRun(path.get(), nullptr, 1e-6));
  ASSERT_TRUE(line);
  Point2 a, b;
  CurveStartPoint(line.get(), &a);
  CurveEndPoint(line.get(), &b);
  EXPECT_POINT(a, 0, 0);
  EXPECT_POINT(b, 10, 0);
  // Arcs of one circle all around give the full circle.
  ContourOwner circle(ContourOf({ArcEdge(1, 0, -1, 0, 1), ArcEdge(-1, 0, 1, 0, 1)}));
  CurveOwner full(MergeSmoothRun(circle.get(), nullptr, 1e-6));
  ASSERT_TRUE(full);
  EXPECT_NEAR(CurveLength(full.get()), 2 * kPi, 1e-9);
  ContourOwner arcs(ContourOf({ArcEdge(1, 0, 0, 1, std::tan(kPi / 8)), ArcEdge(0, 1, -1, 0, std::tan(kPi / 8)),
                               LineEdge(-1, 0, 1, 0)}));
  // The two quarter arcs merge to length pi; the closing line leaves (-1, 0) at a right angle to
  // the arc and must stay out of the run.
  CurveOwner half(MergeSmoothRun(arcs.get(), nullptr, 1e-6));
  ASSERT_TRUE(half);
  EXPECT_NEAR(CurveLength(half.get()), kPi, 1e-9);
}

}  // namespace
