/*
 * Checks boolean operations on regions, each a set of contours, by comparing areas and counts with
 * values worked out by hand or computed by Clipper. Small builders make owned rectangle and circle
 * operands. An operation puts its result regions in a list, either the caller's or, when null is
 * passed, a new one, and the helpers measure that list. Operands are not read-only: preparation
 * can move their vertices and remove short edges, so tests that run several operations on one pair
 * rebuild it. Some list folds drain the list they are given while others leave it filled, and the
 * tests pin down which.
 */
#include "geometry/regions/region_boolean.h"

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/contours/star_polygons.h"
#include "tests/geometry/regions/link_fixtures.h"

namespace {

using RegionBooleanTest = PocketResolutionTest;

// The new set holds the contour and the returned owner holds the set, so the caller has nothing to
// free by hand.
SetOwner RectRegion(double x0, double y0, double x1, double y1) {
  return SetOwner(NewContourSetOfContour(Rect(x0, y0, x1, y1)));
}

SetOwner CircleRegion(double cx, double cy, double r) {
  return SetOwner(NewContourSetOfContour(ContourOf({CircleEdge(cx, cy, r)})));
}

// Holes reduce the area of their set: a 4 by 4 square with a 1 by 1 hole adds 15 to the sum.
double TotalArea(const PtrList* regions) {
  double a = 0;
  for (void* item : PtrItems(regions)) a += ContourSetArea(static_cast<ContourSet*>(item));
  return a;
}

// Steps i nodes on from the head, so i = 0 means the first region. An empty list or an index past
// the end gives -1, which no real count can equal.
int ContourCount(const PtrList* regions, int i) {
  PtrNode* n = GetFirstPtrNode(regions);
  while (n && i-- > 0) n = n->next;
  return n ? GetPtrListCount(static_cast<ContourSet*>(n->item)->contours) : -1;
}

using Operation = PtrList* (*)(ContourSet*, ContourSet*, PtrList*);

// One pair of operands with the expected outcome of three operations. The operands are stored as
// factories, not as finished regions, so that a fresh pair can be built for every operation.
struct BoolCase {
  const char* name;
  std::function<SetOwner()> a, b;
  double unionArea, intersectionArea, differenceArea;
  int unionRegions, intersectionRegions, differenceRegions;
  int differenceContours;  // of the first difference region; -1 when none
};

TEST_F(RegionBooleanTest, TwoRegionOperationsGiveTheExpectedAreas) {
  // Overlap of two unit circles whose centres are 1 apart: 2.0943951 - 0.8660254 = 1.2283697. The
  // union is then 2 pi less one lens, and the difference pi less one lens.
  const double lens = 2 * kPi / 3 - std::sqrt(3.0) / 2;
  const std::vector<BoolCase> cases = {
      {"overlapping squares", [] { return RectRegion(0, 0, 1, 1); },
       [] { return RectRegion(0.5, 0, 1.5, 1); }, 1.5, 0.5, 0.5, 1, 1, 1, 1},
      {"identical squares", [] { return RectRegion(0, 0, 1, 1); },
       [] { return RectRegion(0, 0, 1, 1); }, 1, 1, 0, 1, 1, 0, -1},
      {"squares sharing a side", [] { return RectRegion(0, 0, 1, 1); },
       [] { return RectRegion(1, 0, 2, 1); }, 2, 0, 1, 1, 0, 1, 1},
      {"b inside a", [] { return RectRegion(0, 0, 4, 4); },
       [] { return RectRegion(1, 1, 2, 2); }, 16, 1, 15, 1, 1, 1, 2},
      {"disjoint", [] { return RectRegion(0, 0, 1, 1); },
       [] { return RectRegion(3, 0, 4, 1); }, 2, 0, 1, 2, 0, 1, 1},
      {"unit circles at distance 1", [] { return CircleRegion(0, 0, 1); },
       [] { return CircleRegion(1, 0, 1); }, 2 * kPi - lens, lens, kPi - lens, 1, 1, 1, 1},
  };
  for (const BoolCase& c : cases) {
    SCOPED_TRACE(c.name);
    struct Run {
      Operation op;
      double area;
      int regions;
    } runs[] = {{UniteRegions, c.unionArea, c.unionRegions},
                {IntersectRegions, c.intersectionArea, c.intersectionRegions},
                {SubtractRegion, c.differenceArea, c.differenceRegions}};
    for (const Run& r : runs) {
      // A pair used by one operation may come back with snapped vertices, which would shift the
      // input of the next one, so both are built again here.
      SetOwner a = c.a(), b = c.b();
      RegionsOwner out(r.op(a.get(), b.get(), nullptr));
      // A result without regions is still a list: identical squares subtract to a count of 0, not
      // to a null pointer.
      ASSERT_TRUE(out);
      EXPECT_EQ(GetPtrListCount(out.get()), r.regions);
      EXPECT_NEAR(TotalArea(out.get()), r.area, 1e-7);
      // Tells a hole from a notch, which the area alone cannot: the small square inside the large
      // one must leave 2 contours, an outer one and a hole.
      if (r.op == SubtractRegion && c.differenceContours >= 0)
        EXPECT_EQ(ContourCount(out.get(), 0), c.differenceContours);
    }
  }
  // Ties the lens formula to plain decimals, so a slip in the formula cannot quietly move the
  // expected areas along with it.
  EXPECT_NEAR(2 * kPi - lens, 5.0548156, 1e-7);
  EXPECT_NEAR(kPi - lens, 1.9132230, 1e-7);
}

// A circle is one closed edge: snapping its end onto the other operand moves
// the whole circle, and circles that touch unite side by side.
struct CircleSnapCase {
  const char* name;
  std::function<PtrList*()> run;
  double area;
  int maxRegions;  // touching circles may stay two regions side by side
};

// Takes the regions out of the given owners, which are empty afterwards; from then on the list is
// what holds them.
RegionsOwner ListOf(std::initializer_list<SetOwner*> sets) {
  RegionsOwner list(NewPtrList());
  for (SetOwner* s : sets) AppendPtrListItem(list.get(), s->release());
  return list;
}

TEST_F(RegionBooleanTest, CirclesKeepTheirFullTurnWhenSnapped) {
  // The circle at (8, 5) reaches x = 9.9999, which is 1e-4 short of the square's side at x = 10.
  // Snapping must shift it without resizing it: a radius grown to 2 would add about 0.00126 to the
  // area, just over the 1e-3 allowed below.
  const double nearCircle = kPi * 1.9999 * 1.9999;
  const std::vector<CircleSnapCase> cases = {
      {"square less a circle starting at its side",
       [] {
         SetOwner a = RectRegion(0, 0, 10, 10), b = CircleRegion(8, 5, 1.9999);
         return SubtractRegion(a.get(), b.get(), nullptr);
       },
       100 - nearCircle, 1},
      {"square with a circle starting at its side",
       [] {
         SetOwner a = RectRegion(0, 0, 10, 10), b = CircleRegion(8, 5, 1.9999);
         return IntersectRegions(a.get(), b.get(), nullptr);
       },
       nearCircle, 1},
      {"circles a snap apart",
       [] {
         // The left end of a is at x = 1.00005 and the right end of b at x = 1, a gap of 5e-5.
         SetOwner a = CircleRegion(2.00005, 0, 1), b = CircleRegion(0, 0, 1);
         return UniteRegions(a.get(), b.get(), nullptr);
       },
       2 * kPi, 2},
      {"circles touching",
       [] {
         SetOwner a = CircleRegion(2, 0, 1), b = CircleRegion(0, 0, 1);
         return UniteRegions(a.get(), b.get(), nullptr);
       },
       2 * kPi, 2},
      {"circles touching as a list",
       [] {
         SetOwner a = CircleRegion(2, 0, 1), b = CircleRegion(0, 0, 1);
         RegionsOwner list = ListOf({&a, &b});
         return UniteRegionList(list.get(), nullptr);
       },
       2 * kPi, 2},
      {"rectangle less circles 1e-7 apart",
       [] {
         // The circles end at x = 7 and begin at x = 7.0000001, so they all but touch inside the
         // rectangle. Both must still be removed whole, leaving 150 - 6.2831853 = 143.7168147.
         SetOwner a = RectRegion(0, 0, 15, 10), b = CircleRegion(6, 5, 1), c = CircleRegion(8.0000001, 5, 1);
         RegionsOwner list = ListOf({&b, &c});
         return SubtractRegionList(a.get(), list.get(), nullptr);
       },
       150 - 2 * kPi, 1},
      {"rectangle less circles 1e-7 apart in turn",
       [] {
         SetOwner a = RectRegion(0, 0, 15, 10), b = CircleRegion(6, 5, 1), c = CircleRegion(8.0000001, 5, 1);
         RegionsOwner list = ListOf({&b, &c});
         return SubtractRegionsInTurn(a.get(), list.get(), nullptr);
       },
       150 - 2 * kPi, 1},
  };
  for (const CircleSnapCase& c : cases) {
    SCOPED_TRACE(c.name);
    RegionsOwner out(c.run());
    ASSERT_TRUE(out);
    // Losing a circle, or part of its turn, would change the area by far more than this tolerance,
    // while the tiny shifts from snapping stay below it.
    EXPECT_NEAR(TotalArea(out.get()), c.area, 1e-3);
    EXPECT_GE(GetPtrListCount(out.get()), 1);
    EXPECT_LE(GetPtrListCount(out.get()), c.maxRegions);
  }
}

TEST_F(RegionBooleanTest, ResultsAreAppendedToTheCallersList) {
  SetOwner a = RectRegion(0, 0, 1, 1), b = RectRegion(0.5, 0, 1.5, 1);
  RegionsOwner out(NewPtrList());
  // An unrelated region of area 1, far from both operands, stands in the list beforehand. With the
  // union of 1.5 the total must be 2.5, and the count 2 shows that nothing was replaced.
  AppendPtrListItem(out.get(), NewContourSetOfContour(Rect(5, 5, 6, 6)));
  EXPECT_EQ(UniteRegions(a.get(), b.get(), out.get()), out.get());
  EXPECT_EQ(GetPtrListCount(out.get()), 2);
  EXPECT_NEAR(TotalArea(out.get()), 2.5, 1e-7);
}

TEST_F(RegionBooleanTest, ShortEdgesGoFirstAndTheirNeighboursMeet) {
  // The step up at (1,0) is shorter than 100 x ParamResolution (1e-4).
  SetOwner a(NewContourSetOfContour(
      ContourOf({LineEdge(0, 0, 1, 0), LineEdge(1, 0, 1, 5e-5), LineEdge(1, 5e-5, 1, 1),
                 LineEdge(1, 1, 0, 1), LineEdge(0, 1, 0, 0)})));
  SetOwner b = RectRegion(0.5, 0, 1.5, 1);
  RegionsOwner out(UniteRegions(a.get(), b.get(), nullptr));
  // Looks at the operand, not at the result: the short edge is removed from a itself, so its
  // contour goes from five edges to four. The edge that used to start at (1, 5e-5) must now start
  // at (1, 0), or the contour would have a gap.
  auto* c = static_cast<Contour*>(GetFirstPtrListItem(a->contours));
  ASSERT_EQ(GetPtrListCount(c->edges), 4);
  EXPECT_POINT(EndOf(EdgeAt(c, 0)), 1, 0);
  EXPECT_POINT(StartOf(EdgeAt(c, 1)), 1, 0);
  EXPECT_NEAR(TotalArea(out.get()), 1.5, 1e-7);
}

TEST_F(RegionBooleanTest, OuterBoundaryPointsSnapToVerticesIslandPointsOnlyToJoints) {
  {
    // B's left side lies 5e-5 right of A's: snapped, so the union is one.
    SetOwner a = RectRegion(0, 0, 1, 1), b = RectRegion(1 + 5e-5, 0, 2, 1);
    RegionsOwner out(UniteRegions(a.get(), b.get(), nullptr));
    EXPECT_EQ(GetPtrListCount(out.get()), 1);
    // Without the snap the area would be 1 + 0.99995 = 1.99995, well outside the tolerance.
    EXPECT_NEAR(TotalArea(out.get()), 2, 1e-7);
    // The move is made in b itself: its first corner goes from x = 1.00005 to x = 1.
    EXPECT_POINT(StartOf(EdgeAt(static_cast<Contour*>(GetFirstPtrListItem(b->contours)), 0)), 1,
                 0);
  }
  // An island corner 5e-5 (diagonally) from A's vertex stays apart; within
  // 10 x ParamResolution the two meet (A's joints go onto B's first).
  for (const auto& [offset, moved] : {std::pair{5e-5, false}, std::pair{5e-6, true}}) {
    SCOPED_TRACE(offset);
    SetOwner a = RectRegion(0, 0, 1, 1);
    PtrList* contours = NewPtrList();
    AppendPtrListItem(contours, Rect(-5, -5, 5, 5));
    // The false argument reverses the rectangle, making it an island inside the large outer
    // square.
    AppendPtrListItem(contours, Rect(1 + offset, 1 + offset, 2, 2, false));
    SetOwner b(NewContourSet(contours));
    // Runs only the preparation step, so the snapped vertices can be read before any cutting takes
    // place.
    BooleanBins* binsA = NewBooleanBins(a.get());
    BooleanBins* binsB = NewBooleanBins(b.get());
    ASSERT_TRUE(PrepareBooleanOperands(binsA, binsB));
    const Point2 corner =
        StartOf(EdgeAt(static_cast<Contour*>(GetLastPtrListItem(b->contours)), 0));
    // Edge 0 starts at (0, 0) and edge 1 at (1, 0), so edge 2 starts at (1, 1), the vertex nearest
    // the island corner. The diagonal distance is about 7.1e-5 for the first offset and 7.1e-6 for
    // the second, on either side of the 1e-5 limit.
    const Point2 vertex =
        StartOf(EdgeAt(static_cast<Contour*>(GetFirstPtrListItem(a->contours)), 2));
    // The island corner keeps its place in both rounds; when the two points meet, it is the vertex
    // of a that travels.
    EXPECT_POINT(corner, 1 + offset, 1 + offset);
    if (moved) EXPECT_POINT(vertex, corner.x, corner.y);
    else EXPECT_POINT(vertex, 1, 1);
    FreeBooleanBins(binsA);
    FreeBooleanBins(binsB);
  }
}

// A snapshot of the kernel's live object counters. The default initialisers read them at
// construction, so merely declaring a variable records the moment, and two snapshots are equal
// only if all four counts agree.
struct LiveCounts {
  int curves = GetLiveCurveCount();
  int edges = GetLiveEdgeCount();
  int lists = GetLivePtrListCount();
  int nodes = GetLivePtrNodeCount();
  bool operator==(const LiveCounts&) const = default;
};

// Raises the allocation limit by one per round until an operation finishes with nothing refused,
// so that failure strikes at successive points along its path. After each round the tolerances
// must be back to their exact values.
TEST(RegionBooleanToleranceTest, ResolutionIsRestoredExactlyAlsoAfterAnAllocationFailure) {
  for (const double resolution : {1e-6, 1e-8}) {
    KernelToleranceScope scope(resolution);
    // Copies of the globals, compared later with == and not with a margin: restoring by
    // multiplying and dividing could leave a rounding error that would build up over many calls.
    const double point = PointTolerance, param = ParamResolution, fine = FineResolution;
    for (Operation op : {UniteRegions, IntersectRegions, SubtractRegion}) {
      bool completed = false;
      for (int limit = 0; !completed && limit < 20000; ++limit) {
        SetOwner a = CircleRegion(0, 0, 1), b = CircleRegion(1, 0, 1);
        RegionsOwner out(NewPtrList());
        AppendPtrListItem(out.get(), NewContourSetOfContour(Rect(5, 5, 6, 6)));
        // Taken once the operands and the caller's list exist and before the limit applies, so any
        // difference afterwards comes from the operation alone.
        const LiveCounts before;
        SetKernelAllocLimit(limit);
        PtrList* result = op(a.get(), b.get(), out.get());
        const bool refused = KernelAllocWasRefused();
        // Lifts the limit before anything else is built; the next round's operands must not be
        // refused. The refusal flag is read first, while it still describes this operation.
        SetKernelAllocLimit(-1);
        EXPECT_EQ(result, out.get());
        ASSERT_EQ(PointTolerance, point) << resolution << " " << limit;
        ASSERT_EQ(ParamResolution, param);
        ASSERT_EQ(FineResolution, fine);
        if (refused) {
          // After a refusal only the caller's own region may remain in the list; partial results
          // must have been taken out and freed.
          ASSERT_EQ(GetPtrListCount(out.get()), 1) << limit;
          const LiveCounts after;
          ASSERT_TRUE(after == before) << limit << " curves " << after.curves - before.curves
                                       << " edges " << after.edges - before.edges << " lists "
                                       << after.lists - before.lists << " nodes "
                                       << after.nodes - before.nodes;
        }
        completed = !refused;
      }
      // Fails if the limit reached 20000 without a full run, in which case the success path was
      // not exercised.
      EXPECT_TRUE(completed);
    }
  }
}

TEST_F(RegionBooleanTest, ListFolds) {
  {
    SCOPED_TRACE("one region");
    ContourSet* only = NewContourSetOfContour(Rect(0, 0, 1, 1));
    PtrListOwner list(NewPtrList());
    AppendPtrListItem(list.get(), only);
    RegionsOwner out(UniteRegionList(list.get(), nullptr));
    ASSERT_EQ(GetPtrListCount(out.get()), 1);
    // A single region is handed over, not copied: the result holds the very same pointer and the
    // source list is left empty, so it has one holder.
    EXPECT_EQ(GetFirstPtrListItem(out.get()), only);
    EXPECT_EQ(GetPtrListCount(list.get()), 0);
  }
  {
    SCOPED_TRACE("boxes overlap, shapes apart");
    PtrListOwner list(NewPtrList());
    // An L shape of area 4 + 3 = 7. The square at (2, 2) lies within its bounding box but in the
    // open corner, so a box test alone would wrongly join them; the areas add up to 8.
    AppendPtrListItem(list.get(), NewContourSetOfContour(
                                      Polygon({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}})));
    AppendPtrListItem(list.get(), NewContourSetOfContour(Rect(2, 2, 3, 3)));
    RegionsOwner out(UniteRegionList(list.get(), nullptr));
    EXPECT_EQ(GetPtrListCount(out.get()), 2);
    EXPECT_NEAR(TotalArea(out.get()), 8, 1e-7);
  }
  {
    SCOPED_TRACE("a chain of three");
    PtrListOwner list(NewPtrList());
    // The first and third squares share only the side x = 1 and are bridged by the middle one. The
    // union spans x = 0 to 2, area 2.
    for (double x : {0.0, 0.5, 1.0})
      AppendPtrListItem(list.get(), NewContourSetOfContour(Rect(x, 0, x + 1, 1)));
    RegionsOwner out(UniteRegionList(list.get(), nullptr));
    EXPECT_EQ(GetPtrListCount(out.get()), 1);
    EXPECT_NEAR(TotalArea(out.get()), 2, 1e-7);
  }
  {
    SCOPED_TRACE("subtracting nothing");
    SetOwner a = RectRegion(0, 0, 2, 2);
    PtrListOwner empty(NewPtrList());
    RegionsOwner out(SubtractRegionList(a.get(), empty.get(), nullptr));
    ASSERT_EQ(GetPtrListCount(out.get()), 1);
    // With nothing to subtract the result must be a copy, since a still holds its own region and
    // both are freed at the end.
    EXPECT_NE(GetFirstPtrListItem(out.get()), a.get());
    EXPECT_NEAR(TotalArea(out.get()), 4, 1e-9);
  }
  {
    SCOPED_TRACE("subtracting two overlapping holes from a contour");
    ContourOwner k(Rect(0, 0, 10, 10));
    PtrListOwner holes(NewPtrList());
    // The holes overlap in the square from (4, 4) to (5, 5), so together they remove 9 + 4 - 1 =
    // 12 and leave one merged hole contour.
    AppendPtrListItem(holes.get(), NewContourSetOfContour(Rect(2, 2, 5, 5)));
    AppendPtrListItem(holes.get(), NewContourSetOfContour(Rect(4, 4, 6, 6)));
    RegionsOwner out(SubtractRegionListFromContour(k.get(), holes.get(), nullptr));
    EXPECT_EQ(GetPtrListCount(holes.get()), 0);
    ASSERT_EQ(GetPtrListCount(out.get()), 1);
    EXPECT_EQ(ContourCount(out.get(), 0), 2);
    EXPECT_NEAR(TotalArea(out.get()), 100 - 12, 1e-7);
    // The list of holes is used up, but the contour passed in stays whole with its four edges.
    EXPECT_EQ(GetPtrListCount(k->edges), 4);
  }
  {
    SCOPED_TRACE("intersection of a list");
    PtrListOwner list(NewPtrList());
    for (double x : {0.0, 0.5, 0.75})
      AppendPtrListItem(list.get(), NewContourSetOfContour(Rect(x, 0, x + 1, 1)));
    RegionsOwner out(IntersectRegionList(list.get(), nullptr));
    EXPECT_NEAR(TotalArea(out.get()), 0.25, 1e-7);
    // Frees the regions still in the list together with the list itself.
    FreePtrListAndItems(list.release(), FreeContourSetItem);
  }
}

TEST_F(RegionBooleanTest, FoldsWithoutACallerKeepTheirOperandsApart) {
  const auto strips = [] {
    PtrList* list = NewPtrList();
    AppendPtrListItem(list, NewContourSetOfContour(Rect(1, -1, 2, 3)));
    AppendPtrListItem(list, NewContourSetOfContour(Rect(5, 1, 6, 3)));
    return list;
  };
  // Shared by the first three blocks below, so their expected areas also depend on a keeping its
  // shape from one fold to the next.
  SetOwner a = RectRegion(0, 0, 4, 2);
  {
    RegionsOwner list(strips());
    RegionsOwner out(UniteRegionsInTurn(a.get(), list.get(), nullptr));
    // The first strip sticks out of a by 1 below and 1 above, adding 2; the second lies apart and
    // adds its full 2. The list must still hold both strips.
    EXPECT_NEAR(TotalArea(out.get()), 8 + 2 + 2, 1e-7);
    EXPECT_EQ(GetPtrListCount(list.get()), 2);
  }
  {
    RegionsOwner list(strips());
    RegionsOwner out(IntersectRegionWithEach(a.get(), list.get(), nullptr));
    // Only the first strip meets a, in a 1 by 2 piece; the second contributes no region at all.
    EXPECT_EQ(GetPtrListCount(out.get()), 1);
    EXPECT_NEAR(TotalArea(out.get()), 2, 1e-7);
  }
  {
    RegionsOwner list(strips());
    // Works in place: the list passed in is also the list returned, and its strips are replaced by
    // their common parts with a.
    EXPECT_EQ(IntersectRegionsInTurn(a.get(), list.get()), list.get());
    EXPECT_NEAR(TotalArea(list.get()), 2, 1e-7);
  }
  {
    ContourOwner k(Rect(0, 0, 4, 2));
    ContoursOwner holes(NewPtrList());
    // The strip crosses the rectangle from bottom to top and cuts it in two, leaving 1 by 2 and 2
    // by 2, area 6 in total.
    AppendPtrListItem(holes.get(), Rect(1, -1, 2, 3));
    RegionsOwner out(SubtractContourListFromContour(k.get(), holes.get(), nullptr));
    EXPECT_EQ(GetPtrListCount(out.get()), 2);
    EXPECT_NEAR(TotalArea(out.get()), 6, 1e-7);
    EXPECT_EQ(GetPtrListCount(holes.get()), 1);
  }
}

// Clipper works on integers, so coordinates are scaled up and rounded to the nearest unit.
ClipperLib::Path ClipperPath(const std::vector<Point2>& pts) {
  ClipperLib::Path path;
  for (const Point2& p : pts)
    path.push_back({static_cast<ClipperLib::cInt>(std::llround(p.x * kScale)),
                    static_cast<ClipperLib::cInt>(std::llround(p.y * kScale))});
  return path;
}

// Computes the reference area of one operation, with a as subject and b as clip. The order matters
// for the difference.
double ClipperArea(const std::vector<Point2>& a, const std::vector<Point2>& b,
                   ClipperLib::ClipType type) {
  ClipperLib::Clipper clipper;
  clipper.AddPath(ClipperPath(a), ClipperLib::ptSubject, true);
  clipper.AddPath(ClipperPath(b), ClipperLib::ptClip, true);
  ClipperLib::Paths solution;
  clipper.Execute(type, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  double area = 0;
  // Clipper gives holes a negative area, so a plain sum is the net area. The scale is divided out
  // twice because area grows with its square.
  for (const auto& p : solution) area += ClipperLib::Area(p) / (kScale * kScale);
  return area;
}

double Perimeter(const std::vector<Point2>& pts) {
  double s = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Point2& p = pts[i];
    // The modulo joins the last point back to the first: a unit square given as four points yields
    // 4, not 3.
    const Point2& q = pts[(i + 1) % pts.size()];
    s += std::hypot(q.x - p.x, q.y - p.y);
  }
  return s;
}

TEST_F(RegionBooleanTest, StarPolygonsAgreeWithClipper) {
  // The fixed seed repeats the same sequence of pairs, so a failing pair number can be run again.
  std::mt19937 rng(5312);
  std::uniform_real_distribution<double> shift(-8, 8);
  const struct {
    Operation op;
    ClipperLib::ClipType type;
  } ops[] = {{UniteRegions, ClipperLib::ctUnion},
             {IntersectRegions, ClipperLib::ctIntersection},
             {SubtractRegion, ClipperLib::ctDifference}};
  for (int i = 0; i < 200; ++i) {
    // The kernel's chaining straightens nearly collinear corners; Clipper is
    // given the straightened ones.
    std::vector<Point2> pa = StarPolygon(rng);
    std::vector<Point2> pb = StarPolygon(rng, {shift(rng), shift(rng)});
    // Called for its effect on the points, which it rewrites through the pointer; the region it
    // returns is not needed and is freed at once.
    FreeContourSet(KernelPolygon(&pa));
    FreeContourSet(KernelPolygon(&pb));
    // Moving a boundary by d changes the area by roughly d times its length, so the margin grows
    // with the perimeters: a combined length of 100 allows 1e-4.
    const double tol = 1e-6 * (Perimeter(pa) + Perimeter(pb));
    for (const auto& o : ops) {
      SetOwner a(NewContourSetOfContour(ContourFromPolygon(pa.data(), int(pa.size()))));
      SetOwner b(NewContourSetOfContour(ContourFromPolygon(pb.data(), int(pb.size()))));
      RegionsOwner out(o.op(a.get(), b.get(), nullptr));
      ASSERT_NEAR(TotalArea(out.get()), ClipperArea(pa, pb, o.type), tol)
          << "pair " << i << " operation " << o.type;
    }
  }
}

}  // namespace
