#include "geometry/toolpath/pocket_zigzag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "geometry/base/curve_query.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/region_building.h"
#include "geometry/contours/edge_query.h"
#include "geometry/toolpath/zigzag_cells.h"
#include "geometry/toolpath/zigzag_paths.h"
#include "geometry/toolpath/zigzag_start.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"
#include "tests/outline_families.h"

namespace {

using PocketZigzagTest = PocketResolutionTest;

ToolPathOptionsOwner ZigzagOptions(double radius, double step, double angle, const Point2* start) {
  ToolPathOptionsOwner o(NewToolPathOptions());
  SetToolRadiusOption(o.get(), radius);
  SetStepOverOption(o.get(), step);
  SetAngleOption(o.get(), angle);
  if (start) SetStartPointOption(o.get(), start);
  return o;
}

std::vector<const Contour*> Passes(const ToolPath* path) {
  std::vector<const Contour*> out;
  for (void* item : PtrItems(path->items)) {
    const auto* i = static_cast<const ToolPathItem*>(item);
    if (i->kind == kToolPathContourPass) out.push_back(std::get<Contour*>(i->payload));
  }
  return out;
}

// The points of every edge of the passes, about every step along them.
std::vector<Point2> Samples(const ToolPath* path, double step) {
  std::vector<Point2> out;
  for (const Contour* c : Passes(path)) {
    for (void* item : PtrItems(c->edges)) {
      const auto* e = static_cast<const Edge*>(item);
      const int n = std::max(1, static_cast<int>(std::ceil(CurveLength(e->curve) / step)));
      CurveParam a, b;
      GetEdgeStartParam(e, &a);
      GetEdgeEndParam(e, &b);
      for (int i = 0; i <= n; ++i) {
        const CurveParam t = {a.t + (b.t - a.t) * i / n, a.j};
        Point2 p;
        if (EdgePointAt(e, &t, &p)) out.push_back(p);
      }
    }
  }
  return out;
}

// The straight moves along the pass direction: offset across it and sign.
struct Stroke {
  double offset;
  int direction;
  double length;
};
std::vector<Stroke> Strokes(const ToolPath* path, double angle) {
  const Point2 u = {std::cos(angle), std::sin(angle)};
  std::vector<Stroke> out;
  for (const Contour* c : Passes(path)) {
    for (void* item : PtrItems(c->edges)) {
      const auto* e = static_cast<const Edge*>(item);
      if (e->curve->kind != kCurveLine) continue;
      const Point2 a = StartOf(e), b = EndOf(e);
      const Point2 v = {b.x - a.x, b.y - a.y};
      const double length = VectorLength(&v);
      if (length < 1e-3 || std::fabs(CrossProduct(&u, &v)) > 1e-7 * length) continue;
      out.push_back({u.x * a.y - u.y * a.x, DotProduct(&u, &v) > 0 ? 1 : -1, length});
    }
  }
  return out;
}

TEST_F(PocketZigzagTest, EmptyOrNullListIsRefused) {
  ToolPathOptionsOwner o = ZigzagOptions(3, 2, 0, nullptr);
  ToolPathOwner path(NewToolPath());
  EXPECT_EQ(PocketZigzag(nullptr, o.get(), path.get()), kZigzagNoRegions);
  PtrListOwner empty(NewPtrList());
  EXPECT_EQ(PocketZigzag(empty.get(), o.get(), path.get()), kZigzagNoRegions);
  EXPECT_EQ(GetToolPathItemCount(path.get()), 0);
}

TEST_F(PocketZigzagTest, SuccessEndsWithRetractAndOpenRapid) {
  RegionsOwner regions(NewPtrList());
  AppendPtrListItem(regions.get(), Region({Square(0, 0, 20, 10)}));
  ToolPathOptionsOwner o = ZigzagOptions(1, 2, 0, nullptr);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketZigzag(regions.get(), o.get(), path.get()), 1);
  const std::vector<int> kinds = Kinds(path.get());
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds[kinds.size() - 2], kToolPathRetract);
  EXPECT_EQ(kinds.back(), kToolPathRapid);
  const auto& rapid = std::get<ToolPathSegment>(ItemAt(path.get(), kinds.size() - 1)->payload);
  EXPECT_EQ(rapid.toValid, 0);
}

TEST_F(PocketZigzagTest, AngleZeroLeavesTheRegionUnturnedAndRightAngleRunsAlongY) {
  SetOwner region(Region({Square(0, 0, 20, 10)}));
  ToolPathOptionsOwner flat = ZigzagOptions(1, 2, 0, nullptr);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(ZigzagRegion(region.get(), flat.get(), path.get()), 1);
  // Not turned: the corners are exactly where they were.
  const auto* outer = static_cast<Contour*>(GetFirstPtrListItem(region->contours));
  EXPECT_EQ(StartOf(EdgeAt(outer, 1)).x, 20.0);
  EXPECT_EQ(StartOf(EdgeAt(outer, 1)).y, 0.0);
  EXPECT_FALSE(Strokes(path.get(), 0).empty());

  ToolPathOptionsOwner upright = ZigzagOptions(1, 2, kPi / 2, nullptr);
  ToolPathOwner turned(NewToolPath());
  ASSERT_EQ(ZigzagRegion(region.get(), upright.get(), turned.get()), 1);
  const std::vector<Stroke> strokes = Strokes(turned.get(), kPi / 2);
  // Passes across the 20 wide rectangle at most 2 apart, along Y.
  std::vector<double> offsets;
  for (const Stroke& s : strokes) offsets.push_back(s.offset);
  std::sort(offsets.begin(), offsets.end());
  ASSERT_GE(offsets.size(), 10u);
  for (size_t i = 1; i < offsets.size(); ++i) EXPECT_LE(offsets[i] - offsets[i - 1], 2 + 1e-6);
}

TEST_F(PocketZigzagTest, StartPointInNoCellLeavesTheRegionUncut) {
  SetOwner region(Region({Square(0, 0, 20, 10)}));
  const Point2 outside = {30, 30};
  ToolPathOptionsOwner o = ZigzagOptions(1, 2, 0, &outside);
  ToolPathOwner path(NewToolPath());
  EXPECT_EQ(ZigzagRegion(region.get(), o.get(), path.get()), 0);
  EXPECT_EQ(GetToolPathItemCount(path.get()), 0);
  RegionsOwner regions(NewPtrList());
  AppendPtrListItem(regions.get(), Region({Square(0, 0, 20, 10)}));
  EXPECT_EQ(PocketZigzag(regions.get(), o.get(), path.get()), 0);
  EXPECT_EQ(o->startValid, 1);
}

// The cells of the tool centre's region of this outline of wide arcs
// include a sliver of no area where two divisions meet at (22.7, 8.7).
// Having no inside, it held every point on its region side, as an island
// does: the start point (-7.9, 3.9) was taken to lie in it, no cell was cut
// and the pocket was refused as though the start lay out of reach.
TEST_F(PocketZigzagTest, StartPointIsFoundInItsCellPastASliverCell) {
  const outline_families::Outline o = outline_families::RandomOutline("WideArcs", 10);
  PtrList* curves = NewPtrList();
  for (const outline_families::Piece& p : o.loops[0]) {
    const Point2 a{p.a.x, p.a.y}, b{p.b.x, p.b.y}, c{p.c.x, p.c.y};
    AppendPtrListItem(curves, !p.arc ? NewLineCurve(&a, &b) : NewArcCurve(&c, p.r, p.from, p.sweep, 1));
  }
  RegionsOwner drawn(NewPtrList());
  ASSERT_GE(BuildRegionsFromCurves(curves, nullptr, 0, 0.0001, drawn.get()), 1);
  FreePtrListAndItems(curves, FreeCurveItem);
  RegionsOwner regions(OffsetContours(static_cast<ContourSet*>(GetFirstPtrListItem(drawn.get())), -5, nullptr,
                                      nullptr));
  ASSERT_EQ(GetPtrListCount(regions.get()), 1);
  const Point2 start = {-7.8992, 3.8586};
  ToolPathOptionsOwner o2 = ZigzagOptions(5, 4, 0.012345 * kPi / 180, &start);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketZigzag(regions.get(), o2.get(), path.get()), 1);
  Point2 first;
  ASSERT_TRUE(GetToolPathFirstPosition(path.get(), &first));
  EXPECT_POINT(first, -7.8992, 3.8586);
  EXPECT_GE(Strokes(path.get(), 0.012345 * kPi / 180).size(), 10u);
}

TEST_F(PocketZigzagTest, RegionHoldingTheStartIsCutFirst) {
  RegionsOwner regions(NewPtrList());
  AppendPtrListItem(regions.get(), Region({Square(0, 0, 10, 10)}));
  AppendPtrListItem(regions.get(), Region({Square(20, 0, 30, 10)}));
  const Point2 start = {25, 5};
  ToolPathOptionsOwner o = ZigzagOptions(1, 2, 0, &start);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketZigzag(regions.get(), o.get(), path.get()), 1);
  EXPECT_EQ(o->startValid, 1);
  Point2 first;
  ASSERT_TRUE(GetToolPathFirstPosition(path.get(), &first));
  EXPECT_POINT(first, 25, 5);
  // Both regions are cut: strokes on both sides of x = 15.
  bool left = false, right = false;
  for (const Point2& p : Samples(path.get(), 1.0)) (p.x < 15 ? left : right) = true;
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
}

TEST_F(PocketZigzagTest, AngledRectangleIsCutInParallelAlternatingPasses) {
  const double angle = 0.012345 * kPi / 180;
  SetOwner check(Region({Square(0, 0, 40, 20)}));
  RegionsOwner regions(NewPtrList());
  AppendPtrListItem(regions.get(), Region({Square(0, 0, 40, 20)}));
  const Point2 start = {10, 10};
  ToolPathOptionsOwner o = ZigzagOptions(3, 3, angle, &start);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketZigzag(regions.get(), o.get(), path.get()), 1);
  std::vector<Stroke> strokes = Strokes(path.get(), angle);
  std::sort(strokes.begin(), strokes.end(),
            [](const Stroke& a, const Stroke& b) { return a.offset < b.offset; });
  // The move from the start point to the nearer end of its pass runs along
  // that pass: one stroke per level, the longest.
  std::vector<Stroke> levels;
  for (const Stroke& s : strokes) {
    if (!levels.empty() && s.offset - levels.back().offset < 1e-6) {
      if (s.length > levels.back().length) levels.back() = s;
    } else {
      levels.push_back(s);
    }
  }
  strokes = levels;
  ASSERT_GE(strokes.size(), 7u);
  for (size_t i = 1; i < strokes.size(); ++i) {
    EXPECT_LE(strokes[i].offset - strokes[i - 1].offset, 3 + 1e-6) << i;
    EXPECT_NE(strokes[i].direction, strokes[i - 1].direction) << i;
  }
  for (const Point2& p : Samples(path.get(), 0.01))
    ASSERT_NE(ClassifyPointInRegion(check.get(), &p), 1) << p.x << " " << p.y;
}

// A start point inside a rectangle splits it into two cells along its pass
// line. The upper cell comes first: its cut carries the mark that the tool
// stands at its start, so the line is run from the left and the passes
// begin at the far right; after the top edge the tool comes back down to
// the line's right end and cuts the lower cell from there, downward. From
// the corner it ends at, it runs once round the rectangle in a pass of its
// own.
TEST_F(PocketZigzagTest, StartCellsAreCutInTheDirectionsOfTheirMarks) {
  RegionsOwner regions(NewPtrList());
  AppendPtrListItem(regions.get(), Region({Square(0, 0, 40, 20)}));
  const Point2 start = {30, 10};
  ToolPathOptionsOwner o = ZigzagOptions(1, 3, 0, &start);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketZigzag(regions.get(), o.get(), path.get()), 1);
  EXPECT_EQ(Passes(path.get()).size(), 2u);
  const std::vector<int> kinds = Kinds(path.get());
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kToolPathRetract), 1);  // the last one
  struct Expected {
    double level;
    int direction;
    double length;
  };
  const std::vector<Expected> expected = {{10, -1, 30}, {10, 1, 40}, {13, -1, 40}, {16, 1, 40},
                                          {19, -1, 40}, {20, 1, 40}, {7, -1, 40},  {4, 1, 40},
                                          {1, -1, 40},  {0, 1, 40},  {20, -1, 40}, {0, 1, 40}};
  const std::vector<Stroke> strokes = Strokes(path.get(), 0);
  ASSERT_EQ(strokes.size(), expected.size());
  for (size_t i = 0; i < strokes.size(); ++i) {
    EXPECT_NEAR(strokes[i].offset, expected[i].level, 1e-9) << i;
    EXPECT_EQ(strokes[i].direction, expected[i].direction) << i;
    EXPECT_NEAR(strokes[i].length, expected[i].length, 1e-9) << i;
  }
}

// Every point of the region on a raster lies within radius of the path.
void ExpectCovered(const ContourSet* region, const ToolPath* path, double radius, double pitch) {
  const std::vector<Point2> samples = Samples(path, pitch / 2);
  const double cell = radius;
  std::map<std::pair<int, int>, std::vector<Point2>> buckets;
  for (const Point2& p : samples)
    buckets[{static_cast<int>(std::floor(p.x / cell)), static_cast<int>(std::floor(p.y / cell))}]
        .push_back(p);
  const auto* outer = static_cast<const Contour*>(GetFirstPtrListItem(region->contours));
  int missed = 0;
  for (double x = outer->box.xmin; x <= outer->box.xmax; x += pitch) {
    for (double y = outer->box.ymin; y <= outer->box.ymax; y += pitch) {
      const Point2 p = {x, y};
      if (ClassifyPointInRegion(region, &p) == 1) continue;
      const int bx = static_cast<int>(std::floor(x / cell)), by = static_cast<int>(std::floor(y / cell));
      bool near = false;
      for (int i = -1; i <= 1 && !near; ++i) {
        for (int j = -1; j <= 1 && !near; ++j) {
          auto it = buckets.find({bx + i, by + j});
          if (it == buckets.end()) continue;
          for (const Point2& q : it->second) {
            if (Point2DistanceSquared(&p, &q) <= (radius + pitch / 4) * (radius + pitch / 4)) {
              near = true;
              break;
            }
          }
        }
      }
      if (!near && ++missed < 5) ADD_FAILURE() << "not reached: " << x << " " << y;
    }
  }
  EXPECT_EQ(missed, 0);
}

// An L split at its step and at the start point: the middle cell's passes
// end on its left, so neither they nor its side connections run along the
// step; it is followed at the end of the cell, on from the end of the
// division line the tool has just run.
TEST_F(PocketZigzagTest, LevelLinesLeftUncutAreFollowedAtTheEnd) {
  auto lShape = [] {
    return Polygon({{0, 0}, {40, 0}, {40, 10}, {20, 10}, {20, 20}, {0, 20}});
  };
  SetOwner check(Region({lShape()}));
  RegionsOwner regions(NewPtrList());
  AppendPtrListItem(regions.get(), Region({lShape()}));
  const Point2 start = {10, 5};
  ToolPathOptionsOwner o = ZigzagOptions(1, 1.5, 0, &start);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketZigzag(regions.get(), o.get(), path.get()), 1);
  int steps = 0;
  for (const Stroke& s : Strokes(path.get(), 0))
    if (std::fabs(s.offset - 10) < 1e-9 && std::fabs(s.length - 20) < 1e-9 && s.direction == 1) ++steps;
  EXPECT_EQ(steps, 2);
  for (const Point2& p : Samples(path.get(), 0.05))
    ASSERT_NE(ClassifyPointInRegion(check.get(), &p), 1) << p.x << " " << p.y;
  ExpectCovered(check.get(), path.get(), 1.0, 0.1);
}

TEST_F(PocketZigzagTest, RectangleWithCentralIslandIsCutInFull) {
  for (const Point2 start : {Point2{10, 10}, Point2{-45, 0}}) {
    SetOwner check(Region({Square(-47, -27, 47, 27), Island(0, 0, 13)}));
    RegionsOwner regions(NewPtrList());
    AppendPtrListItem(regions.get(), Region({Square(-47, -27, 47, 27), Island(0, 0, 13)}));
    ToolPathOptionsOwner o = ZigzagOptions(3, 2, 0, &start);
    ToolPathOwner path(NewToolPath());
    ASSERT_EQ(PocketZigzag(regions.get(), o.get(), path.get()), 1);
    for (const Point2& p : Samples(path.get(), 0.05))
      ASSERT_NE(ClassifyPointInRegion(check.get(), &p), 1) << p.x << " " << p.y;
    ExpectCovered(check.get(), path.get(), 3.0, 0.05);
  }
}

// The tool-centre regions of a wavy outline with twenty round islands,
// built from curves as the pocket command builds them.
RegionsOwner WavyToolCentreRegions() {
  PtrList* curves = NewPtrList();
  std::vector<Point2> outline;
  for (int k = 0; k < 1000; ++k) {
    const double t = 2 * kPi * k / 1000, m = 1 + 0.03 * std::sin(7 * t);
    outline.push_back({100 * m * std::cos(t), 60 * m * std::sin(t)});
  }
  for (size_t i = 0; i < outline.size(); ++i)
    AppendPtrListItem(curves, NewLineCurve(&outline[i], &outline[(i + 1) % outline.size()]));
  for (double x : {-60, -30, 0, 30, 60}) {
    for (double y : {-30, -10, 10, 30}) {
      const Point2 c = {x, y};
      AppendPtrListItem(curves, NewCircleCurve(&c, 4));
    }
  }
  RegionsOwner regions(NewPtrList());
  BuildRegionsFromCurves(curves, nullptr, 0, 1e-4, regions.get());
  FreePtrListAndItems(curves, FreeCurveItem);
  OptionsOwner offset(NewOffsetOptions());
  return RegionsOwner(OffsetContourSets(regions.get(), -3, offset.get(), nullptr));
}

TEST_F(PocketZigzagTest, WavyOutlineWithIslandsIsCutInFull) {
  RegionsOwner regions = WavyToolCentreRegions();
  RegionsOwner check = WavyToolCentreRegions();
  ASSERT_EQ(GetPtrListCount(regions.get()), 1);
  const Point2 start = {-45, 0};
  ToolPathOptionsOwner o = ZigzagOptions(3, 2, 0.012345 * kPi / 180, &start);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(PocketZigzag(regions.get(), o.get(), path.get()), 1);
  const auto* region = static_cast<ContourSet*>(GetFirstPtrListItem(check.get()));
  for (const Point2& p : Samples(path.get(), 0.25))
    ASSERT_NE(ClassifyPointInRegion(region, &p), 1) << p.x << " " << p.y;
  ExpectCovered(region, path.get(), 3.0, 0.5);
}

TEST_F(PocketZigzagTest, WithoutStartTheFirstCellIsSplitInside) {
  SetOwner region(Region({Square(-47, -27, 47, 27), Island(0, 0, 13)}));
  SetOwner check(Region({Square(-47, -27, 47, 27), Island(0, 0, 13)}));
  ToolPathOptionsOwner o = ZigzagOptions(3, 2, 0.3, nullptr);
  ToolPathOwner path(NewToolPath());
  ASSERT_EQ(ZigzagRegion(region.get(), o.get(), path.get()), 1);
  ExpectCovered(check.get(), path.get(), 3.0, 0.25);
}

TEST_F(PocketZigzagTest, PiecesJoinWhereTheyMeet) {
  PtrList* paths = NewPtrList();
  ContoursOwner owner(paths);
  ASSERT_TRUE(AppendEdgeToPath(paths, LineEdge(0, 0, 1, 0)));
  ASSERT_TRUE(AppendEdgeToPath(paths, LineEdge(1, 0, 1, 1)));
  EXPECT_EQ(GetPtrListCount(paths), 1);
  // A take-back connection is dropped when the next piece starts with it.
  Edge* back = LineEdge(1, 1, 5, 1);
  back->roles = kZigzagTakeBack;
  ASSERT_TRUE(AppendEdgeToPath(paths, back));
  ASSERT_TRUE(AppendEdgeToPath(paths, LineEdge(1, 1, 0, 1)));
  EXPECT_EQ(GetPtrListCount(static_cast<Contour*>(GetFirstPtrListItem(paths))->edges), 3);
  // Apart pieces: new chains, merged when one ends where another ends.
  ASSERT_TRUE(AppendEdgeToPath(paths, LineEdge(5, 5, 6, 5)));
  ASSERT_TRUE(AppendEdgeToPath(paths, LineEdge(0, 2, 6, 5)));
  ASSERT_TRUE(AppendEdgeToPath(paths, LineEdge(0, 1, 0, 2)));
  EXPECT_EQ(GetPtrListCount(paths), 4);
  MergePaths(paths);
  ASSERT_EQ(GetPtrListCount(paths), 1);
  Point2 end;
  GetContourEndPoint(static_cast<Contour*>(GetFirstPtrListItem(paths)), &end);
  EXPECT_POINT(end, 5, 5);
}

TEST_F(PocketZigzagTest, MirroredContoursKeepTheirOrientation) {
  ContourOwner square(Square(0, 0, 2, 1));
  MirrorContourByType(square.get(), 1);
  EXPECT_EQ(GetContourOrientation(square.get()), kCounterClockwise);
  const Point2 corner = StartOf(GetFirstEdge(square.get()));
  EXPECT_LE(corner.x, 0.0);
  const AffineTransform m = MirrorTransform(3);
  EXPECT_EQ(m.d, -1);
  EXPECT_EQ(m.a, 1);
}

TEST_F(PocketZigzagTest, IslandRolesChooseTheStartVertex) {
  // The left and bottom sides are island edges: their corner is the
  // lowest vertex between two island edges.
  Contour* outer = Square(0, 0, 10, 10);
  for (int i = 0; i < 4; ++i) EdgeAt(outer, i)->roles = (i == 0 || i == 3) ? 2 : 1;
  SetOwner region(Region({outer}));
  PtrList* cells = NewPtrList();
  ContoursOwner owner(cells);
  AppendPtrListItem(cells, Square(0, 5, 10, 10));
  AppendPtrListItem(cells, Square(0, 0, 10, 5));
  Point2 v;
  ASSERT_EQ(ChooseStartCell(region.get(), cells, nullptr, &v), 1);
  EXPECT_POINT(v, 0, 0);
  auto* first = static_cast<Contour*>(GetFirstPtrListItem(cells));
  EXPECT_TRUE(first->attributes & kCellStart);
  EXPECT_POINT(StartOf(GetFirstEdge(first)), 0, 0);
  EXPECT_TRUE(GetFirstEdge(first)->roles & kZigzagStartMark);
  // An island arc round the rightmost point has no vertex between island
  // edges until it is split at its extreme in x.
  const double c = 5 * std::sqrt(3.0);
  Contour* bulged = ContourOf({LineEdge(-10, -5, c, -5), ArcEdge(c, -5, c, 5, std::tan(kPi / 12)),
                               LineEdge(c, 5, -10, 5), LineEdge(-10, 5, -10, -5)});
  for (int i = 0; i < 4; ++i) EdgeAt(bulged, i)->roles = i == 1 ? 2 : 1;
  SetOwner round(Region({bulged}));
  PtrList* roundCells = NewPtrList();
  ContoursOwner roundOwner(roundCells);
  AppendPtrListItem(roundCells, Polygon({{-10, -5}, {c, -5}, {10, 0}, {c, 5}, {-10, 5}}));
  ASSERT_EQ(ChooseStartCell(round.get(), roundCells, nullptr, &v), 1);
  EXPECT_POINT(v, 10, 0);
  EXPECT_POINT(StartOf(GetFirstEdge(static_cast<Contour*>(GetFirstPtrListItem(roundCells)))), 10, 0);
  // Without island roles there is no start cell.
  SetOwner plain(Region({Square(0, 0, 10, 10)}));
  EXPECT_EQ(ChooseStartCell(plain.get(), cells, nullptr, &v), 0);
}

}  // namespace
