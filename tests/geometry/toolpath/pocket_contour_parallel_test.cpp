#include "geometry/toolpath/pocket_contour_parallel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/base/kernel_alloc.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/edge_query.h"
#include "geometry/toolpath/ring_entries.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/pocket_coverage.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

struct PocketOptionsFree {
  void operator()(ToolPathOptions* o) const { FreeToolPathOptions(o); }
};
using PocketOptionsOwner = std::unique_ptr<ToolPathOptions, PocketOptionsFree>;

PocketOptionsOwner Options(double stepOver, double toolRadius, std::int32_t flagWord) {
  PocketOptionsOwner options(NewToolPathOptions());
  SetStepOverOption(options.get(), stepOver);
  SetToolRadiusOption(options.get(), toolRadius);
  SetResidualPassOption(options.get(), 0);
  SetFlagBitsOption(options.get(), flagWord);
  return options;
}

RegionsOwner Regions(std::initializer_list<ContourSet*> sets) {
  RegionsOwner list(NewPtrList());
  for (ContourSet* s : sets) AppendPtrListItem(list.get(), s);
  return list;
}

ContourSet* Disc(double r) {
  const Point2 centre{0, 0};
  return Region({CircleContour(&centre, r)});
}

Point2 First(const ToolPathItem* item) {
  Point2 p{NAN, NAN};
  GetToolPathItemFirstPosition(item, &p);
  return p;
}

double PassRadius(const ToolPathItem* item) {
  return std::sqrt(std::fabs(ContourArea(std::get<Contour*>(item->payload))) / kPi);
}

using PocketTest = PocketResolutionTest;

TEST_F(PocketTest, StartPointCutsTheRingsAroundItOutwardFirst) {
  RegionsOwner regions = Regions({Disc(7.5)});
  PocketOptionsOwner options = Options(2, 1, 0);
  const Point2 start{4.5, 0};
  SetStartPointOption(options.get(), &start);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
  const std::vector<int> kinds{0, 5, 6, 5, 6, 3, 7, 1, 5, 6, 5, 6, 3, 7};
  ASSERT_EQ(Kinds(path.get()), kinds);
  EXPECT_POINT(First(ItemAt(path.get(), 0)), 4.5, 0);
  const struct {
    int index;
    double radius;
    bool clockwise;
  } passes[] = {{2, 5.5, true}, {4, 7.5, true}, {9, 3.5, false}, {11, 1.5, false}};
  for (const auto& p : passes) {
    const ToolPathItem* item = ItemAt(path.get(), p.index);
    EXPECT_NEAR(PassRadius(item), p.radius, 1e-6);
    EXPECT_EQ(ContourArea(std::get<Contour*>(item->payload)) < 0, p.clockwise) << p.radius;
  }
  const auto& open = std::get<ToolPathSegment>(ItemAt(path.get(), 13)->payload);
  EXPECT_EQ(open.toValid, 0);
  EXPECT_EQ(options->startValid, 1);
  EXPECT_EQ(options->innerStart, 0);
}

TEST_F(PocketTest, StartOutsideTurnsIntoAnInnerStart) {
  RegionsOwner regions = Regions({Disc(7.5)});
  PocketOptionsOwner options = Options(2, 1, 0);
  const Point2 start{20, 0};
  SetStartPointOption(options.get(), &start);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
  EXPECT_EQ(options->startValid, 0);
  EXPECT_EQ(options->innerStart, 1);
  // Kind 0 on the innermost ring, then the rings outward.
  const std::vector<int> kinds{0, 6, 5, 6, 5, 6, 5, 6, 3, 7};
  ASSERT_EQ(Kinds(path.get()), kinds);
  const Point2 entry = First(ItemAt(path.get(), 0));
  EXPECT_NEAR(std::hypot(entry.x, entry.y), 1.5, 1e-6);
  EXPECT_NEAR(PassRadius(ItemAt(path.get(), 1)), 1.5, 1e-6);
  EXPECT_NEAR(PassRadius(ItemAt(path.get(), 7)), 7.5, 1e-6);
}

TEST_F(PocketTest, SquareWithoutStartEntersOnItsBoundary) {
  RegionsOwner regions = Regions({Region({Square(0, 0, 20, 20)})});
  PocketOptionsOwner options = Options(2, 1, 0);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
  const std::vector<int> kinds = Kinds(path.get());
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds.front(), kToolPathPlunge);
  // Every ring one pass, outermost first, (0,0)-(20,20) to (8,8)-(12,12).
  std::vector<double> areas;
  for (void* it : PtrItems(path->items))
    if (static_cast<ToolPathItem*>(it)->kind == kToolPathContourPass)
      areas.push_back(ContourArea(std::get<Contour*>(static_cast<ToolPathItem*>(it)->payload)));
  const std::vector<double> expected{400, 256, 144, 64, 16};
  ASSERT_EQ(areas.size(), expected.size());
  for (size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], expected[i], 1e-6);
}

TEST_F(PocketTest, PathWithMovesIsLeftBeforeTheNewPocket) {
  RegionsOwner regions = Regions({Disc(3)});
  PocketOptionsOwner options = Options(2, 1, 0);
  ToolPathOwner path(NewToolPath());
  const Point2 a{50, 50}, b{60, 50};
  AddToolPathPointItem(path.get(), false, kToolPathPlunge, &a);
  AddToolPathSegmentItem(path.get(), false, kToolPathFeedLink, &a, &b);
  ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
  const std::vector<int> kinds = Kinds(path.get());
  ASSERT_GE(kinds.size(), 5u);
  EXPECT_EQ(std::vector<int>(kinds.begin() + 2, kinds.begin() + 5), (std::vector<int>{3, 7, 0}));
  EXPECT_POINT(std::get<ToolPathPoint>(ItemAt(path.get(), 2)->payload).point, 60, 50);
  EXPECT_POINT(std::get<ToolPathSegment>(ItemAt(path.get(), 3)->payload).from, 60, 50);
}

TEST_F(PocketTest, NoRegionsChangesNothing) {
  PocketOptionsOwner options = Options(2, 1, 0);
  const Point2 start{20, 0};
  SetStartPointOption(options.get(), &start);
  ToolPathOwner path(NewToolPath());
  RegionsOwner empty(NewPtrList());
  EXPECT_EQ(PocketContourParallel(nullptr, options.get(), path.get()), kPocketNoRegions);
  EXPECT_EQ(PocketContourParallel(empty.get(), options.get(), path.get()), kPocketNoRegions);
  EXPECT_EQ(GetToolPathItemCount(path.get()), 0);
  EXPECT_EQ(options->startValid, 1);
  EXPECT_EQ(options->innerStart, 0);
}

TEST_F(PocketTest, RunningOutOfMemoryBuildingTheTreeFailsCleanly) {
  bool sawFailure = false, finished = false;
  for (int limit = 0; !finished && limit < 200000; limit += 1 + limit / 50) {
    RegionsOwner regions = Regions({Region({Square(0, 0, 20, 12), Island(10, 6, 2)})});
    PocketOptionsOwner options = Options(2, 1, 0);
    ToolPathOwner path(NewToolPath());
    const int before = GetKernelAllocFailureCount();
    SetKernelAllocLimit(limit);
    RingNode* tree = BuildRingTree(static_cast<ContourSet*>(GetFirstPtrListItem(regions.get())), 2,
                                   1, nullptr, false, 0);
    SetKernelAllocLimit(-1);
    const bool refused = GetKernelAllocFailureCount() != before;
    if (!tree) {
      EXPECT_TRUE(refused);
      sawFailure = true;
      SetKernelAllocLimit(limit);
      const int result = PocketContourParallel(regions.get(), options.get(), path.get());
      SetKernelAllocLimit(-1);
      EXPECT_EQ(result, kPocketNoRingTree);
    }
    FreeRingTree(tree);
    finished = !refused;
  }
  EXPECT_TRUE(sawFailure);
  EXPECT_TRUE(finished);
}

TEST_F(PocketTest, WithoutResidualWorkEveryRingIsOnePass) {
  RegionsOwner regions = Regions({Region({Square(0, 0, 40, 30), Island(12, 15, 3), Island(28, 15, 3)})});
  PocketOptionsOwner options = Options(2, 1, 0);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
  int passes = 0;
  for (void* it : PtrItems(path->items)) {
    auto* item = static_cast<ToolPathItem*>(it);
    if (item->kind != kToolPathContourPass) continue;
    ++passes;
    Contour* c = std::get<Contour*>(item->payload);
    EXPECT_TRUE(c->closed);
    for (void* e : PtrItems(c->edges)) EXPECT_NE(static_cast<Edge*>(e)->corner, 4);
  }
  RingNode* tree = BuildRingTree(static_cast<ContourSet*>(GetFirstPtrListItem(regions.get())), 2, 1,
                                 nullptr, false, 0);
  int rings = 0;
  std::vector<RingNode*> stack{tree};
  while (!stack.empty()) {
    RingNode* n = stack.back();
    stack.pop_back();
    rings += GetPtrListCount(n->rings);
    EXPECT_EQ(n->residuals, nullptr);
    for (void* c : PtrItems(n->children)) stack.push_back(static_cast<RingNode*>(c));
  }
  FreeRingTree(tree);
  EXPECT_EQ(passes, rings);
}

TEST_F(PocketTest, CornerExcursionsLeaveEveryCornerAndComeBack) {
  RegionsOwner regions = Regions({Region({Square(0, 0, 20, 20)})});
  PocketOptionsOwner options = Options(2, 1, kPocketResidualPass);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
  // The second ring, (2,2)-(18,18): each corner K is left by a line to the
  // matching corner of (1,1)-(19,19) and rejoined by a feed link.
  const Point2 corners[][2] = {
      {{18, 2}, {19, 1}}, {{18, 18}, {19, 19}}, {{2, 18}, {1, 19}}, {{2, 2}, {1, 1}}};
  for (const auto& c : corners) {
    bool found = false;
    for (PtrNode* n = GetFirstPtrNode(path->items); n && n->next && !found; n = n->next) {
      auto* item = static_cast<ToolPathItem*>(n->item);
      auto* next = static_cast<ToolPathItem*>(n->next->item);
      if (item->kind != kToolPathContourPass || next->kind != kToolPathFeedLink) continue;
      Edge* out = GetLastEdge(std::get<Contour*>(item->payload));
      Point2 k, j;
      GetEdgeStartPoint(out, &k);
      GetEdgeEndPoint(out, &j);
      const auto& back = std::get<ToolPathSegment>(next->payload);
      found = PointsEqual(&k, &c[0]) && PointsEqual(&j, &c[1]) && PointsEqual(&back.from, &c[1]) &&
              PointsEqual(&back.to, &c[0]) && out->curve->kind == 0;
    }
    EXPECT_TRUE(found) << c[0].x << " " << c[0].y;
  }
}

struct CoverageCase {
  const char* name;
  std::vector<CircleHole> islands;  // of the pocket, before the tool radius
};

TEST_F(PocketTest, NeitherGougesNorLeavesMaterial) {
  const double tool = 3;
  const CoverageCase cases[] = {
      {"central island", {{{50, 30}, 10}}},
      {"no island", {}},
      {"one island", {{{30, 25}, 6}}},
      {"two islands", {{{25, 30}, 8}, {{70, 25}, 10}}},
      {"three islands", {{{22, 22}, 6}, {{50, 38}, 7}, {{78, 22}, 5}}},
      {"four islands", {{{22, 20}, 5}, {{22, 42}, 5}, {{55, 30}, 8}, {{82, 40}, 6}}},
  };
  for (const CoverageCase& c : cases) {
    SCOPED_TRACE(c.name);
    RectRegion centres{tool, tool, 100 - tool, 60 - tool, {}};
    PtrList* contours = NewPtrList();
    AppendPtrListItem(contours, Square(tool, tool, 100 - tool, 60 - tool));
    for (const CircleHole& h : c.islands) {
      centres.holes.push_back({h.centre, h.radius + tool});
      AppendPtrListItem(contours, Island(h.centre.x, h.centre.y, h.radius + tool));
    }
    RegionsOwner regions = Regions({NewContourSet(contours)});
    PocketOptionsOwner options = Options(2, tool, 0);
    ToolPathOwner path(NewToolPath());
    ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
    std::vector<Point2> samples;
    std::vector<Segment> segments;
    FeedMoves(path.get(), 0.01, 0.05, &samples, &segments);
    EXPECT_LE(WorstGouge(centres, samples), PointTolerance);
    Point2 first{0, 0};
    EXPECT_EQ(UncutPoints(centres, segments, tool, 0.05, &first), 0)
        << "first at " << first.x << " " << first.y;
  }
}

}  // namespace
