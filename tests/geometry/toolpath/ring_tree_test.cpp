/*
 * Exercises the ring tree of a pocket region, in which inward offsets of the outline become rings,
 * rings are gathered in nodes, and a node gets children where the region falls apart or an island
 * needs a ring. The first group calls the stages by hand: a root is seeded with the outline,
 * GrowRings adds the rest, and SplitAtStartPoint may then cut the grown tree. The second group
 * goes through BuildRingTree, which also yields link points and residual work. The last one covers
 * entry placement and linking on small hand-made nodes.
 */
#include "geometry/toolpath/ring_tree.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/base/kernel_alloc.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_measures.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/edge_query.h"
#include "geometry/toolpath/ring_entries.h"
#include "geometry/toolpath/ring_residuals.h"
#include "geometry/toolpath/tool_path_options.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

using RingTreeTest = PocketResolutionTest;

// Lets a unique_ptr release a whole tree, so a failed ASSERT that leaves a test early still frees
// it.
struct TreeFree {
  void operator()(RingNode* n) const { FreeRingTree(n); }
};
using TreeOwner = std::unique_ptr<RingNode, TreeFree>;

// The root with a copy of the region's outer contour, grown.
TreeOwner Grow(const ContourSet* region, double stepOver) {
  TreeOwner root(NewRingNode(nullptr));
  // The first contour in the region's list is taken as the outline, so tests must pass it before
  // the islands. It is copied because the region and the tree are freed separately and must not
  // share a contour.
  AppendRing(root.get(),
             CopyContour(static_cast<Contour*>(GetFirstPtrListItem(region->contours)), nullptr,
                         nullptr),
             nullptr);
  // EXPECT, not ASSERT: the ASSERT macros return void and would not compile in a function that
  // returns a tree.
  EXPECT_TRUE(GrowRings(region, root.get(), stepOver));
  return root;
}

// Signed areas, one per ring in list order, so the outline comes first. Counter-clockwise rings
// count positive and clockwise island rings negative, which lets a test tell the two apart.
std::vector<double> Areas(const RingNode* node) {
  std::vector<double> out;
  for (void* r : PtrItems(node->rings)) {
    ContourSet* one = NewContourSetOfContour(static_cast<Ring*>(r)->contour);
    out.push_back(ContourSetArea(one));
    // The temporary set exists just to be measured. Freeing the shell alone leaves the contour
    // with its ring.
    FreeContourSetShell(one);
  }
  return out;
}

TEST_F(RingTreeTest, CircleGivesConcentricRingsEachLinkedToTheOneOutside) {
  const Point2 centre{0, 0};
  SetOwner region(Region({CircleContour(&centre, 7.5)}));
  TreeOwner root = Grow(region.get(), 2);
  const std::vector<double> areas = Areas(root.get());
  // Each radius is the last one less the step-over of 2. A fifth ring would need 1.5 - 2 = -0.5,
  // so the growth stops at four.
  const double radii[] = {7.5, 5.5, 3.5, 1.5};
  ASSERT_EQ(areas.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(areas[i], kPi * radii[i] * radii[i], 1e-6);
  EXPECT_EQ(root->children, nullptr);
  // The outermost ring has no outer ring, hence the null to begin with. After that each ring must
  // point to the one before it in the list.
  Ring* previous = nullptr;
  for (void* r : PtrItems(root->rings)) {
    auto* ring = static_cast<Ring*>(r);
    EXPECT_EQ(ring->node, root.get());
    EXPECT_EQ(ring->outer, previous);
    previous = ring;
  }
  // Without children the deepest-first walk has nothing below the root to begin with, so it begins
  // at the root.
  EXPECT_EQ(DeepestFirstNode(root.get()), root.get());
}

TEST_F(RingTreeTest, NarrowRegionKeepsOnlyItsOutline) {
  SetOwner region(Region({Square(0, 0, 3, 3)}));
  TreeOwner root = Grow(region.get(), 2);
  // One step of 2 from both sides would leave 3 - 4 = -1, so no second ring fits. Exact comparison
  // works because the outline is a plain copy with whole coordinates, not an offset result.
  EXPECT_EQ(Areas(root.get()), std::vector<double>{9});
}

TEST_F(RingTreeTest, UsedUpRegionEndsAroundItsIslands) {
  {
    // The second inward step, (4,4)-(6,6), lies wholly inside the island.
    SetOwner region(Region({Square(0, 0, 10, 10), Island(5, 5, 2)}));
    TreeOwner root = Grow(region.get(), 2);
    const std::vector<double> areas = Areas(root.get());
    ASSERT_EQ(areas.size(), 3u);
    // The first step gives (2,2)-(8,8), 6 by 6. Its sides pass 3 from the island's centre and so
    // clear the radius of 2.
    EXPECT_NEAR(areas[1], 36, 1e-6);
    EXPECT_NEAR(areas[2], -kPi * 4, 1e-6);  // the clockwise island itself
    EXPECT_EQ(root->children, nullptr);
  }
  {
    // Too narrow for one step: each island gets a node of its own. (Exactly
    // twice the step high, the region would keep a line along its middle.)
    SetOwner region(Region({Square(0, 0, 20, 5.9), Island(5, 2.95, 2), Island(15, 2.95, 2)}));
    // Two steps of 3 need a height of 6 and the region has 5.9, so the root is left with its
    // outline.
    TreeOwner root = Grow(region.get(), 3);
    EXPECT_EQ(GetPtrListCount(root->rings), 1);
    ASSERT_EQ(GetPtrListCount(root->children), 2);
    for (void* c : PtrItems(root->children)) {
      auto* child = static_cast<RingNode*>(c);
      // Island nodes sit in the root's child list but have no parent, and their ring has no outer
      // ring. Children made by a split have both, so code that climbs through parent must expect
      // null here.
      EXPECT_EQ(child->parent, nullptr);
      ASSERT_EQ(GetPtrListCount(child->rings), 1);
      EXPECT_EQ(static_cast<Ring*>(GetFirstPtrListItem(child->rings))->outer, nullptr);
    }
  }
}

// Rings that reach an island take it into their outer boundary and would
// run along only the sides they meet: the island gets a ring of its own,
// once, as an island node.
TEST_F(RingTreeTest, IslandTakenIntoTheRingsGetsARingOfItsOwn) {
  // The island is given as a function, not as a contour, so that it is built when its case runs
  // and then goes straight into the region that holds it.
  struct Case {
    const char* name;
    std::function<Contour*()> island;
    double area;
  };
  // The rectangle's corners are listed clockwise, as islands run, so its area is -(50 * 40) =
  // -2000.
  const Case cases[] = {
      {"rectangle", [] { return Polygon({{35, 20}, {35, 60}, {85, 60}, {85, 20}}); }, -50 * 40},
      {"circle", [] { return Island(60, 40, 17); }, -kPi * 17 * 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetOwner region(Region({Square(5, 5, 115, 75), c.island()}));
    TreeOwner root = Grow(region.get(), 4);
    int islandRings = 0;
    // A std::function held by reference lets the lambda call itself. It walks the whole tree,
    // because a second copy of the island's ring could turn up in a node at any depth.
    std::function<void(const RingNode*)> visit = [&](const RingNode* node) {
      for (const double a : Areas(node))
        if (std::fabs(a - c.area) < 1e-6) ++islandRings;
      for (void* child : PtrItems(node->children)) visit(static_cast<const RingNode*>(child));
    };
    visit(root.get());
    EXPECT_EQ(islandRings, 1);
    // The island node is expected at the front of the child list, ahead of children that come from
    // splits.
    ASSERT_GE(GetPtrListCount(root->children), 1);
    const auto* first = static_cast<const RingNode*>(GetFirstPtrListItem(root->children));
    EXPECT_EQ(first->parent, nullptr);
    EXPECT_NEAR(Areas(first).at(0), c.area, 1e-6);
  }
}

// A fine step-over makes tens of thousands of rings: the growth keeps its
// stack depth whatever their number.
TEST_F(RingTreeTest, ManyRingsGrowOnASmallStack) {
  // The thread reports through this struct and the checks follow after the join, since ASSERT
  // cannot be used in a function that returns void*.
  struct Job {
    int rings = 0;
    bool ok = false;
  } job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // The size must be set before the thread is created. Shared among about 25000 rings, 512 KiB is
  // some 21 bytes each, too little for a stack frame per ring, so recursion over the rings would
  // overflow.
  pthread_attr_setstacksize(&attr, 512 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* arg) -> void* {
                  auto* j = static_cast<Job*>(arg);
                  const Point2 centre{0, 0};
                  ContourSet* region = Region({CircleContour(&centre, 10)});
                  RingNode* root = NewRingNode(nullptr);
                  AppendRing(root, CopyContour(static_cast<Contour*>(GetFirstPtrListItem(region->contours)),
                                               nullptr, nullptr),
                             nullptr);
                  // A radius of 10 divided by steps of 0.0004 gives 25000 rings, the outline
                  // included.
                  j->ok = GrowRings(region, root, 0.0004);
                  j->rings = GetPtrListCount(root->rings);
                  // The tree is freed on the small stack too, so the release must keep its depth
                  // as well as the growth.
                  FreeRingTree(root);
                  FreeContourSet(region);
                  return nullptr;
                },
                &job),
            0);
  // The join must come before job is read, and before the function returns, as job lives on this
  // stack.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_TRUE(job.ok);
  EXPECT_GE(job.rings, 24990);  // the last few collapse below the resolution
}

// Two 10 by 10 halves joined by a neck 2 high. A step of 1.5 from both sides needs 3, so the first
// step closes the neck and leaves one piece in each half.
TEST_F(RingTreeTest, SplitMakesOneChildPerPiece) {
  SetOwner region(Region({Polygon({{0, 0}, {10, 0}, {10, 4}, {20, 4}, {20, 0}, {30, 0}, {30, 10},
                                   {20, 10}, {20, 6}, {10, 6}, {10, 10}, {0, 10}})}));
  TreeOwner root = Grow(region.get(), 1.5);
  ASSERT_EQ(GetPtrListCount(root->rings), 1);
  ASSERT_EQ(GetPtrListCount(root->children), 2);
  // The root holds just the outline here, so this is the ring that the first ring of either piece
  // must name as its outer one.
  Ring* inner = GetInnermostRing(root.get());
  for (void* c : PtrItems(root->children)) {
    auto* child = static_cast<RingNode*>(c);
    EXPECT_EQ(child->parent, root.get());
    EXPECT_EQ(static_cast<Ring*>(GetFirstPtrListItem(child->rings))->outer, inner);
    // The halves shrink from 10 to about 7, 4 and 1 across, so there is room for more than the
    // first ring in each child.
    EXPECT_GE(GetPtrListCount(child->rings), 2);
  }
  EXPECT_NE(DeepestFirstNode(root.get()), root.get());
}

// Repeats the growth with a higher allocation limit each time, so that the refusal falls on a
// later allocation in each pass, until one pass gets through without a refusal. The owners release
// the half-grown tree after each pass.
TEST_F(RingTreeTest, RunningOutOfMemoryFailsWithoutLeaks) {
  const Point2 centre{0, 0};
  bool failed = false, finished = false;
  for (int limit = 0; !finished && limit < 100000; ++limit) {
    SetOwner region(Region({CircleContour(&centre, 7.5), Island(0, 0, 1)}));
    TreeOwner root(NewRingNode(nullptr));
    AppendRing(root.get(), CopyContour(static_cast<Contour*>(GetFirstPtrListItem(region->contours)),
                                       nullptr, nullptr),
               nullptr);
    // The limit is in force for GrowRings alone. Region and root are built before it is set, and
    // -1 lifts it before anything else runs.
    const int before = GetKernelAllocFailureCount();
    SetKernelAllocLimit(limit);
    const bool ok = GrowRings(region.get(), root.get(), 2);
    SetKernelAllocLimit(-1);
    // The failure counter, not the result of GrowRings, tells whether the limit was reached in
    // this pass, and the loop ends on the first pass where it was not.
    const bool refused = GetKernelAllocFailureCount() != before;
    if (!ok) failed = true;
    finished = !refused;
  }
  // Both are needed: the first shows that a refusal did make the growth fail, the second that the
  // loop ended by success and not at its cap of 100000.
  EXPECT_TRUE(failed);
  EXPECT_TRUE(finished);
}

TEST_F(RingTreeTest, StartPointSplitsItsNodeBetweenTwoRings) {
  const Point2 centre{0, 0};
  // The rings have radii 7.5, 5.5, 3.5 and 1.5, and those that enclose the start stay in the root.
  // A start at 4.5 keeps two; at 5.5 it lies on the second ring, which still counts as kept; at
  // 0.5 all four stay; at -6 just the outline does.
  struct Case {
    Point2 start;
    int kept;  // rings left in the root; 0: the start lies outside
  } cases[] = {{{4.5, 0}, 2}, {{5.5, 0}, 2}, {{0.5, 0}, 4}, {{-6, 0}, 1}, {{9, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.x);
    SetOwner region(Region({CircleContour(&centre, 7.5)}));
    TreeOwner root = Grow(region.get(), 2);
    // A start outside the region is no failure: the call still succeeds, but leaves the tree uncut
    // and startRing null.
    ASSERT_TRUE(SplitAtStartPoint(root.get(), 2, &c.start));
    if (c.kept == 0) {
      EXPECT_EQ(root->startRing, nullptr);
      EXPECT_EQ(GetPtrListCount(root->rings), 4);
      continue;
    }
    ASSERT_EQ(GetPtrListCount(root->rings), c.kept);
    EXPECT_EQ(root->startRing, GetInnermostRing(root.get()));
    if (c.kept == 4) {
      EXPECT_EQ(root->children, nullptr);
      continue;
    }
    ASSERT_EQ(GetPtrListCount(root->children), 1);
    auto* child = static_cast<RingNode*>(GetFirstPtrListItem(root->children));
    EXPECT_EQ(child->parent, root.get());
    EXPECT_EQ(GetPtrListCount(child->rings), 4 - c.kept);
    // Rings that move to the new child must have their node pointer changed with them, or a climb
    // from a ring would end up in the wrong node.
    for (void* r : PtrItems(child->rings)) EXPECT_EQ(static_cast<Ring*>(r)->node, child);
  }
}

TEST_F(RingTreeTest, StartPointFindsItsBranch) {
  SetOwner region(Region({Polygon({{0, 0}, {10, 0}, {10, 4}, {20, 4}, {20, 0}, {30, 0}, {30, 10},
                                   {20, 10}, {20, 6}, {10, 6}, {10, 10}, {0, 10}})}));
  TreeOwner root = Grow(region.get(), 1.5);
  auto* right = static_cast<RingNode*>(GetLastPtrListItem(root->children));
  Point2 probe;
  GetContourStartPoint(static_cast<Ring*>(GetFirstPtrListItem(right->rings))->contour, &probe);
  // The order of the children is not assumed. The neck runs from x = 10 to 20, so a first ring
  // that starts left of 15 belongs to the left half and the other child is the right one.
  if (probe.x < 15) right = static_cast<RingNode*>(GetFirstPtrListItem(root->children));
  const Point2 start{25, 5};
  ASSERT_TRUE(SplitAtStartPoint(root.get(), 1.5, &start));
  ASSERT_NE(root->startRing, nullptr);
  // The start ring is recorded on the root even when it lies in a deeper node, so climb until the
  // node directly below the root is reached. A null branch, from a ring in the root itself, fails
  // the comparison.
  RingNode* branch = root->startRing->node;
  while (branch && branch->parent != root.get()) branch = branch->parent;
  EXPECT_EQ(branch, right);
}

TEST_F(RingTreeTest, EntryGoesToTheMiddleOfAnIslandEdge) {
  // The edge middles are (5,0), (10,5), (5,10) and (0,5). From (12,6) the second is nearest, about
  // 2.2 away; without a start the first island edge is taken.
  struct Case {
    bool withStart;
    Point2 expected;
  } cases[] = {{true, {10, 5}}, {false, {5, 0}}};
  for (const Case& c : cases) {
    Contour* ring = Square(0, 0, 10, 10);
    for (void* e : PtrItems(ring->edges)) static_cast<Edge*>(e)->roles = kEdgeRoleIsland;
    const Point2 start{12, 6};
    ASSERT_TRUE(PlaceEntryOnEdge(ring, c.withStart ? &start : nullptr));
    Point2 p;
    GetContourStartPoint(ring, &p);
    EXPECT_POINT(p, c.expected.x, c.expected.y);
    FreeContour(ring);
  }
  // Only island edges can take the entry.
  Contour* plain = Square(0, 0, 10, 10);
  EXPECT_FALSE(PlaceEntryOnEdge(plain, nullptr));
  Point2 p;
  // A refused call must leave the contour as it was, still starting at its first corner.
  GetContourStartPoint(plain, &p);
  EXPECT_POINT(p, 0, 0);
  FreeContour(plain);
}

}  // namespace

namespace {

using RingTreeBuildTest = PocketResolutionTest;

// Runs the full builder with defaults for what a test does not care about. The start comes before
// the tool radius here, but after it in BuildRingTree.
TreeOwner Build(const ContourSet* region, double stepOver, const Point2* start = nullptr,
                double toolRadius = 1, std::int32_t flagWord = 0) {
  return TreeOwner(BuildRingTree(region, stepOver, toolRadius, start, false, flagWord));
}

// The shapes of the growth tests again, through the full builder: linking the rings must neither
// drop one nor change an area.
TEST_F(RingTreeBuildTest, SimpleShapes) {
  const Point2 centre{0, 0};
  {
    SetOwner region(Region({CircleContour(&centre, 7.5)}));
    TreeOwner root = Build(region.get(), 2);
    ASSERT_TRUE(root);
    const std::vector<double> areas = Areas(root.get());
    const double radii[] = {7.5, 5.5, 3.5, 1.5};
    ASSERT_EQ(areas.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(areas[i], kPi * radii[i] * radii[i], 1e-6);
    EXPECT_EQ(root->children, nullptr);
    EXPECT_EQ(root->startRing, nullptr);
  }
  {
    SetOwner region(Region({Square(0, 0, 3, 3)}));
    TreeOwner root = Build(region.get(), 2);
    EXPECT_EQ(Areas(root.get()), std::vector<double>{9});
    EXPECT_EQ(root->children, nullptr);
  }
  {
    SetOwner region(Region({Square(0, 0, 10, 10), Island(5, 5, 2)}));
    TreeOwner root = Build(region.get(), 2);
    const std::vector<double> areas = Areas(root.get());
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_NEAR(areas.back(), -kPi * 4, 1e-6);
  }
}

TEST_F(RingTreeBuildTest, SplitChildrenGoNearestFirst) {
  // Asymmetric halves, so that the two distances differ.
  SetOwner region(Region({Polygon({{0, 0}, {10, 0}, {10, 4}, {20, 4}, {20, 0}, {36, 0}, {36, 10},
                                   {20, 10}, {20, 6}, {10, 6}, {10, 10}, {0, 10}})}));
  TreeOwner root = Build(region.get(), 1.5);
  ASSERT_EQ(GetPtrListCount(root->children), 2);
  Point2 s;
  // The children are ranked by how far their link points lie from the start of the root's
  // innermost ring, where the tool has finished that ring.
  GetContourStartPoint(GetInnermostRing(root.get())->contour, &s);
  auto* a = static_cast<RingNode*>(GetFirstPtrListItem(root->children));
  auto* b = static_cast<RingNode*>(GetLastPtrListItem(root->children));
  EXPECT_LE(Point2Distance(&a->linkPoint, &s), Point2Distance(&b->linkPoint, &s));
  // Each child is entered from a point of the root's innermost ring.
  for (RingNode* child : {a, b})
    EXPECT_LE(DistanceToContour(GetInnermostRing(root.get())->contour, &child->linkPoint),
              1.5 + PointTolerance);
}

TEST_F(RingTreeBuildTest, StartPointBetweenRings) {
  const Point2 centre{0, 0};
  SetOwner region(Region({CircleContour(&centre, 7.5)}));
  const Point2 start{4.5, 0};
  TreeOwner root = Build(region.get(), 2, &start);
  ASSERT_EQ(GetPtrListCount(root->rings), 2);
  ASSERT_EQ(GetPtrListCount(root->children), 1);
  EXPECT_EQ(root->startRing, GetInnermostRing(root.get()));
  auto* child = static_cast<RingNode*>(GetFirstPtrListItem(root->children));
  EXPECT_EQ(GetPtrListCount(child->rings), 2);
  // The entry ring starts where it is nearest to the start point.
  Point2 s;
  GetContourStartPoint(root->startRing->contour, &s);
  // The start at 4.5 lies between the rings of radius 5.5 and 3.5. The entry ring is the outer of
  // the two, and its nearest point is straight out along the x axis.
  EXPECT_POINT(s, 5.5, 0);
}

// Residual work shows up in two forms: pieces listed on a node, and ring edges whose corner is
// marked as an excursion. The search covers both in the whole subtree and stops at the first find.
bool HasResidualWork(const RingNode* node) {
  if (node->residuals) return true;
  for (void* r : PtrItems(node->rings))
    for (void* e : PtrItems(static_cast<Ring*>(r)->contour->edges))
      if (static_cast<Edge*>(e)->corner == kCornerExcursion) return true;
  for (void* c : PtrItems(node->children))
    if (HasResidualWork(static_cast<RingNode*>(c))) return true;
  return false;
}

TEST_F(RingTreeBuildTest, CornerExcursionsOnlyWithTheFlagWord) {
  SetOwner region(Region({Square(0, 0, 20, 20)}));
  // The temporary tree lives until the end of the full expression, so the pointer stays valid
  // during the check.
  EXPECT_FALSE(HasResidualWork(Build(region.get(), 2, nullptr, 1, 0).get()));
  TreeOwner root = Build(region.get(), 2, nullptr, 1, kPocketResidualPass);
  ASSERT_TRUE(root);
  Ring* second = static_cast<Ring*>(GetSecondPtrNode(root->rings)->item);
  int marked = 0;
  for (void* e : PtrItems(second->contour->edges)) {
    auto* edge = static_cast<Edge*>(e);
    if (edge->corner != kCornerExcursion) continue;
    ++marked;
    Point2 k;
    // The mark sits on the edge that ends at the corner, so the end point tells which corner the
    // joint point belongs to.
    GetEdgeEndPoint(edge, &k);
    // (2,2)-(18,18) corners go to the matching corners of (1,1)-(19,19).
    EXPECT_POINT(edge->jointPoint, k.x < 10 ? 1 : 19, k.y < 10 ? 1 : 19);
  }
  EXPECT_EQ(marked, 4);
}

TEST_F(RingTreeBuildTest, IslandResidualsWithTheFlagWord) {
  SetOwner region(Region({Square(0, 0, 40, 30), Island(14, 15, 4), Island(28, 15, 3)}));
  TreeOwner plain = Build(region.get(), 2, nullptr, 1, 0);
  EXPECT_FALSE(HasResidualWork(plain.get()));
  TreeOwner residual = Build(region.get(), 2, nullptr, 1, kPocketResidualPass);
  ASSERT_TRUE(residual);
  // Every residual piece runs along an island.
  int pieces = 0;
  // An explicit stack replaces recursion; the order of the visit does not matter, as each piece is
  // checked by itself.
  std::vector<RingNode*> stack{residual.get()};
  while (!stack.empty()) {
    RingNode* n = stack.back();
    stack.pop_back();
    for (void* r : PtrItems(n->residuals)) {
      ++pieces;
      Point2 a, b;
      GetContourStartPoint(static_cast<Contour*>(r), &a);
      GetContourEndPoint(static_cast<Contour*>(r), &b);
      for (const Point2& p : {a, b}) {
        // Distance of the point from the island's circle, inside or outside: (18,15) gives |4 - 4|
        // = 0. Being on either circle is enough.
        const double d1 = std::fabs(std::hypot(p.x - 14, p.y - 15) - 4);
        const double d2 = std::fabs(std::hypot(p.x - 28, p.y - 15) - 3);
        EXPECT_LT(std::min(d1, d2), 1e-6) << p.x << " " << p.y;
      }
    }
    for (void* c : PtrItems(n->children)) stack.push_back(static_cast<RingNode*>(c));
  }
  // Without this the test would pass on a tree that has no pieces at all.
  EXPECT_GT(pieces, 0);
}

TEST_F(RingTreeBuildTest, CornerAllowanceGrowsWithTheTurn) {
  Contour* square = Square(0, 0, 10, 10);
  // The vertex at (5,0) lies in the middle of a straight side, so the turn there is zero and the
  // allowance stays at 2. The square's right angle gives about 3.41.
  Contour* straight = Polygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}});
  EXPECT_NEAR(CornerAllowance(GetFirstEdge(square), GetNextEdge(GetFirstEdge(square)), 2),
              2 * (std::sqrt(0.5) + 1), 1e-12);
  EXPECT_NEAR(CornerAllowance(GetFirstEdge(straight), GetNextEdge(GetFirstEdge(straight)), 2), 2,
              1e-12);
  FreeContour(square);
  FreeContour(straight);
}

}  // namespace

namespace {

using RingEntryTest = PocketResolutionTest;

TEST_F(RingEntryTest, EntryPrefersIslandEdgesNearTheTarget) {
  // The inner ring is (0,0)-(10,10) and the step-over 2. The target (7,-1) is 1 from the ring, so
  // its nearest point is used. The target (13,7) is 3 from (10,7), beyond the step-over, but the
  // nearest edge middle, (10,5), is about 3.6 away.
  struct Case {
    const char* name;
    bool islandEdges;
    Point2 target;
    bool useTarget;
    Point2 expected;
  } cases[] = {
      {"smooth point near the target", true, {7, -1}, true, {7, 0}},
      // Too far for a smooth entry, but still nearer than any edge middle.
      {"target too far", true, {13, 7}, true, {10, 7}},
      {"no target: middle of the last island edge", true, {0, 0}, false, {0, 5}},
      // Without island edges: the first edge middle whose outer ring is near.
      {"plain ring", false, {0, 0}, false, {5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreeOwner root(NewRingNode(nullptr));
    // The outer ring lies 2 outside the inner one, just the step-over, so an edge middle of the
    // plain ring has it within reach.
    Ring* outer = AppendRing(root.get(), Square(-2, -2, 12, 12), nullptr);
    Contour* inner = Square(0, 0, 10, 10);
    if (c.islandEdges)
      for (void* e : PtrItems(inner->edges)) static_cast<Edge*>(e)->roles = kEdgeRoleIsland;
    Ring* ring = AppendRing(root.get(), inner, outer);
    PlaceRingEntry(ring, 2, &c.target, c.useTarget);
    Point2 s;
    GetContourStartPoint(inner, &s);
    EXPECT_POINT(s, c.expected.x, c.expected.y);
  }
}

TEST_F(RingEntryTest, RingsTooFarApartBecomeABranch) {
  // The inner ring lies 4 away from the outer one on every side: with a
  // step-over of 2 no short link exists, so the inner ring moves into a child
  // entered from its own start.
  TreeOwner root(NewRingNode(nullptr));
  Ring* outer = AppendRing(root.get(), Square(0, 0, 20, 20), nullptr);
  AppendRing(root.get(), Square(4, 4, 16, 16), outer);
  ASSERT_TRUE(LinkNodeRings(root.get(), 2, nullptr, false));
  ASSERT_EQ(GetPtrListCount(root->rings), 1);
  ASSERT_EQ(GetPtrListCount(root->children), 1);
  auto* child = static_cast<RingNode*>(GetFirstPtrListItem(root->children));
  Ring* moved = GetInnermostRing(child);
  // As with a split at the start point, the ring's node pointer must follow it into the child.
  EXPECT_EQ(moved->node, child);
  Point2 s;
  GetContourStartPoint(moved->contour, &s);
  EXPECT_POINT(child->linkPoint, s.x, s.y);
}

}  // namespace
