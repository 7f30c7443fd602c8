#include "geometry/toolpath/pocket_contour_parallel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/base/kernel_alloc.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/edge_query.h"
#include "geometry/toolpath/ring_entries.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/pocket_coverage.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

ToolPathOptionsOwner Options(double stepOver, double toolRadius, std::int32_t flagWord) {
  ToolPathOptionsOwner options(NewToolPathOptions());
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

// The pocket of the disc of radius 7.5, step-over 2, entered from start.
ToolPathOwner PocketDiscFrom(Point2 start, ToolPathOptions* options) {
  RegionsOwner regions = Regions({Disc(7.5)});
  SetStartPointOption(options, &start);
  ToolPathOwner path(NewToolPath());
  EXPECT_EQ(PocketContourParallel(regions.get(), options, path.get()), 1);
  return path;
}

using PocketTest = PocketResolutionTest;

TEST_F(PocketTest, StartPointCutsTheRingsAroundItOutwardFirst) {
  ToolPathOptionsOwner options = Options(2, 1, 0);
  ToolPathOwner path = PocketDiscFrom({4.5, 0}, options.get());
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
  ToolPathOptionsOwner options = Options(2, 1, 0);
  ToolPathOwner path = PocketDiscFrom({20, 0}, options.get());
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
  ToolPathOptionsOwner options = Options(2, 1, 0);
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
  ToolPathOptionsOwner options = Options(2, 1, 0);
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

// The start point lies in the second region, two squares of 40 joined by a
// neck that its first inward ring cuts: the first region, cut before, turned
// it into an inner start, but the ring tree of the second is still split at
// it, and the start chain begins at the ring around it (the left square's
// first, of side 32), above the innermost ring of its branch. The tool goes
// in there, not at the innermost ring, which it would leave at once.
TEST_F(PocketTest, StartInALaterRegionEntersWhereItsChainBegins) {
  Contour* dumbbell = Polygon({{0, 0}, {40, 0}, {40, 17}, {46, 17}, {46, 0}, {86, 0}, {86, 40}, {46, 40},
                               {46, 23}, {40, 23}, {40, 40}, {0, 40}});
  RegionsOwner regions = Regions({Region({Square(200, 0, 220, 20)}), Region({dumbbell})});
  ToolPathOptionsOwner options = Options(4, 5, 0);
  const Point2 start{6, 6};
  SetStartPointOption(options.get(), &start);
  SetInnerStartOption(options.get(), 0);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
  const std::vector<int> kinds = Kinds(path.get());
  for (size_t i = 0; i + 1 < kinds.size(); ++i)
    EXPECT_FALSE(kinds[i] == kToolPathPlunge && kinds[i + 1] == kToolPathRetract) << "item " << i;
  // The second region's plunge, then the ring around the start from there.
  size_t plunge = 0;
  for (size_t i = 1; i < kinds.size(); ++i)
    if (kinds[i] == kToolPathPlunge) plunge = i;
  ASSERT_EQ(kinds[plunge + 1], kToolPathContourPass);
  const ToolPathItem* ring = ItemAt(path.get(), int(plunge) + 1);
  const Contour* first = std::get<Contour*>(ring->payload);
  EXPECT_EQ(ClassifyPointInContour(first, &start) == 1, ContourArea(first) < 0);  // around the start
  EXPECT_NEAR(std::fabs(ContourArea(first)), 32 * 32, 3);  // the neck leaves a bump
  EXPECT_POINT(First(ItemAt(path.get(), int(plunge))), First(ring).x, First(ring).y);
}

TEST_F(PocketTest, NoRegionsChangesNothing) {
  ToolPathOptionsOwner options = Options(2, 1, 0);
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
    ToolPathOptionsOwner options = Options(2, 1, 0);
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
  ToolPathOptionsOwner options = Options(2, 1, 0);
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
  ToolPathOptionsOwner options = Options(2, 1, kPocketResidualPass);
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

// Pockets the tool-centre regions with step-over 2 and checks the feed
// moves against the same region described independently: sampled every
// spacing they stay inside it, and rasterised at raster it is all cut.
template <class Region>
void ExpectPocketCovers(PtrList* centres, const Region& region, double tool, double spacing,
                        double raster, double stepOver = 2, const Point2* start = nullptr,
                        std::int32_t flagWord = 0) {
  ToolPathOptionsOwner options = Options(stepOver, tool, flagWord);
  if (start) SetStartPointOption(options.get(), start);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketContourParallel(centres, options.get(), path.get()), 1);
  std::vector<Point2> samples;
  std::vector<Segment> segments;
  FeedMoves(path.get(), spacing, 0.05, &samples, &segments);
  EXPECT_LE(WorstGouge(region, samples), PointTolerance);
  Point2 first{0, 0};
  EXPECT_EQ(UncutPoints(region, segments, tool, raster, &first), 0)
      << "first at " << first.x << " " << first.y;
}

// The pocket of a 100 x 60 rectangle with the case's round islands.
void ExpectRectanglePocketCovers(const CoverageCase& c, double tool, double stepOver, std::int32_t flagWord) {
  SCOPED_TRACE(c.name);
  RectRegion centres{tool, tool, 100 - tool, 60 - tool, {}};
  PtrList* contours = NewPtrList();
  AppendPtrListItem(contours, Square(tool, tool, 100 - tool, 60 - tool));
  for (const CircleHole& h : c.islands) {
    centres.holes.push_back({h.centre, h.radius + tool});
    AppendPtrListItem(contours, Island(h.centre.x, h.centre.y, h.radius + tool));
  }
  RegionsOwner regions = Regions({NewContourSet(contours)});
  ExpectPocketCovers(regions.get(), centres, tool, 0.01, 0.05, stepOver, nullptr, flagWord);
}

// A step-over of 80 % of the diameter: the last ring of the rectangle
// leaves a ridge along its middle, and rings round islands leave the lobes
// between them, unless what no ring reaches gets rings of its own.
TEST_F(PocketTest, AWideStepOverLeavesNothingWhereNoRingReaches) {
  const double tool = 2;
  const CoverageCase cases[] = {
      {"no island", {}},
      {"central island", {{{50, 30}, 10}}},
      {"two islands", {{{25, 30}, 8}, {{70, 25}, 10}}},
  };
  for (const CoverageCase& c : cases) ExpectRectanglePocketCovers(c, tool, 3.2, kPocketReachEverything);
}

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
  for (const CoverageCase& c : cases) ExpectRectanglePocketCovers(c, tool, 2, 0);
}

// Shapes whose ring levels fall apart into two loops near the end: an
// inverted U (notch in the middle and off-centre) and a square island
// standing on the outer wall. Every loop of every level must be cut, with
// or without a start point in either piece.
TEST_F(PocketTest, RegionsThatSplitLateAreCutInEveryPiece) {
  const double tool = 5;
  const struct {
    const char* name;
    std::vector<Point2> outline;
    std::vector<std::vector<Point2>> islands;  // clockwise
  } shapes[] = {
      {"inverted U",
       {{0, 0}, {45, 0}, {45, 30}, {75, 30}, {75, 0}, {120, 0}, {120, 80}, {0, 80}},
       {}},
      {"inverted U, notch off-centre",
       {{0, 0}, {50, 0}, {50, 30}, {80, 30}, {80, 0}, {120, 0}, {120, 80}, {0, 80}},
       {}},
      {"square island on the outer wall",
       {{0, 0}, {120, 0}, {120, 80}, {0, 80}},
       {{{45, 0}, {45, 30}, {75, 30}, {75, 0}}}},
      {"square island on the top wall, off-centre",
       {{0, 0}, {120, 0}, {120, 80}, {0, 80}},
       {{{20, 80}, {50, 80}, {50, 45}, {20, 45}}}},
  };
  const Point2 starts[] = {{20, 60}, {100, 40}};
  for (const auto& shape : shapes) {
    for (const Point2* start : {static_cast<const Point2*>(nullptr), &starts[0], &starts[1]}) {
      ::testing::Message where;
      where << shape.name;
      if (start) where << " from " << start->x << " " << start->y;
      SCOPED_TRACE(where);
      PtrList* contours = NewPtrList();
      AppendPtrListItem(contours, ContourFromPolygon(shape.outline.data(),
                                                     static_cast<int>(shape.outline.size())));
      for (const std::vector<Point2>& island : shape.islands)
        AppendPtrListItem(contours, ContourFromPolygon(island.data(), static_cast<int>(island.size())));
      SetOwner drawn(NewContourSet(contours));
      RegionsOwner centres(OffsetContours(drawn.get(), -tool, nullptr, nullptr));
      ASSERT_EQ(GetPtrListCount(centres.get()), 1);
      ExpectPocketCovers(centres.get(), PolygonRegion(shape.outline, shape.islands, tool), tool,
                         0.05, 0.1, 4, start);
    }
  }
}

// The wavy outline with twenty islands of radius 4, drawn as a fine
// polyline: its rings are offsets of offsets of a polyline with tiny joining
// arcs, and every one of them must be cut.
TEST_F(PocketTest, FineWavyOutlineIsCutToTheMiddle) {
  const double tool = 3;
  std::vector<CircleHole> grown;
  for (double x : {-60, -30, 0, 30, 60})
    for (double y : {-30, -10, 10, 30}) grown.push_back({{x, y}, 4 + tool});
  for (int n : {400, 1000}) {
    SCOPED_TRACE(n);
    const std::vector<Point2> outline = WavyOutline(n);
    PtrList* contours = NewPtrList();
    AppendPtrListItem(contours, ContourFromPolygon(outline.data(), n));
    for (const CircleHole& h : grown)
      AppendPtrListItem(contours, Island(h.centre.x, h.centre.y, h.radius - tool));
    SetOwner shape(NewContourSet(contours));
    RegionsOwner centres(OffsetContours(shape.get(), -tool, nullptr, nullptr));
    ASSERT_EQ(GetPtrListCount(centres.get()), 1);
    ExpectPocketCovers(centres.get(), StarRegion(outline, tool, grown), tool, 0.05, 0.1);
  }
}

}  // namespace

namespace {

TEST_F(PocketTest, NarrowRegionIsOnePassEnteredAtItsStart) {
  RegionsOwner regions = Regions({Region({Square(0, 0, 3, 3)})});
  ToolPathOptionsOwner options = Options(2, 1, 0);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
  EXPECT_EQ(Kinds(path.get()), (std::vector<int>{0, 6, 3, 7}));
  EXPECT_POINT(First(ItemAt(path.get(), 0)), 0, 0);
  EXPECT_NEAR(ContourArea(std::get<Contour*>(ItemAt(path.get(), 1)->payload)), 9, 1e-9);
}

TEST_F(PocketTest, SecondBranchIsEnteredAtItsLinkPoint) {
  RegionsOwner regions = Regions({Region({Polygon({{0, 0}, {10, 0}, {10, 4}, {20, 4}, {20, 0},
                                                   {36, 0}, {36, 10}, {20, 10}, {20, 6}, {10, 6},
                                                   {10, 10}, {0, 10}})})});
  ToolPathOptionsOwner options = Options(1.5, 1, 0);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
  // Both halves are cut, each entered by retract, rapid and re-plunge; the
  // tool never feeds across the gap between them.
  const std::vector<int> kinds = Kinds(path.get());
  int replunges = 0;
  for (size_t i = 0; i + 2 < kinds.size(); ++i)
    if (kinds[i] == 3 && kinds[i + 1] == 7 && kinds[i + 2] == 1) ++replunges;
  EXPECT_EQ(replunges, 2);
  bool left = false, right = false;
  for (void* it : PtrItems(path->items)) {
    auto* item = static_cast<ToolPathItem*>(it);
    if (item->kind == kToolPathFeedLink) {
      const auto& s = std::get<ToolPathSegment>(item->payload);
      EXPECT_LT(std::hypot(s.to.x - s.from.x, s.to.y - s.from.y), 1.5 + 1e-6);
    } else if (item->kind == kToolPathContourPass) {
      Point2 p;
      GetContourStartPoint(std::get<Contour*>(item->payload), &p);
      (p.x < 10 ? left : right) = true;
    }
  }
  EXPECT_TRUE(left && right);
}

}  // namespace

namespace {

TEST_F(PocketTest, ResidualPiecesAreCutAfterTheBranches) {
  RegionsOwner regions =
      Regions({Region({Square(0, 0, 40, 30), Island(14, 15, 4), Island(28, 15, 3)})});
  // A tool wide enough for every corner: the only open passes are residuals.
  ToolPathOptionsOwner options = Options(2, 1.5, kPocketResidualPass);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketContourParallel(regions.get(), options.get(), path.get()), 1);
  // A residual piece is an open pass entered by retract, rapid, re-plunge
  // and (unless the re-plunge is on the piece) a feed link to its start.
  int residuals = 0;
  const std::vector<int> kinds = Kinds(path.get());
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] != kToolPathContourPass) continue;
    if (std::get<Contour*>(ItemAt(path.get(), static_cast<int>(i))->payload)->closed) continue;
    ++residuals;
    const size_t plunge = kinds[i - 1] == kToolPathFeedLink ? i - 2 : i - 1;
    ASSERT_GE(plunge, 2u);
    EXPECT_EQ(kinds[plunge], kToolPathReplunge);
    EXPECT_EQ(kinds[plunge - 1], kToolPathRapid);
    EXPECT_EQ(kinds[plunge - 2], kToolPathRetract);
  }
  EXPECT_GT(residuals, 0);
}

}  // namespace
