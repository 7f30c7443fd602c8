#include "geometry/contours/contour_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/list_owners.h"
#include "geometry/contours/raw_offset.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/region_building.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"

namespace {

using ContourOffsetTest = PocketResolutionTest;

Contour* SquareFromCorners(double x0, double y0, double x1, double y1) {
  return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

ContourSet* Region(std::initializer_list<Contour*> contours) {
  PtrList* list = NewPtrList();
  for (Contour* c : contours) AppendPtrListItem(list, c);
  return NewContourSet(list);
}

Contour* Island(double cx, double cy, double r) {
  const Point2 c = {cx, cy};
  Contour* island = CircleContour(&c, r);
  OrientContour(island, 0);  // clockwise
  return island;
}

double TotalArea(const PtrList* regions) {
  double a = 0;
  for (void* r : PtrItems(regions)) a += ContourSetArea(static_cast<ContourSet*>(r));
  return a;
}

TEST_F(ContourOffsetTest, SquareOffsetByCornerStyle) {
  const struct {
    double d;
    int style;
    double area;
  } cases[] = {
      {1, 0, 140 + kPi},
      {1, 1, 144},
      {1, 2, 140 + 8 * std::tan(kPi / 8)},
      {-1, 0, 64},
      {-1, 1, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << " style " << c.style);
    SetOwner set(Region({SquareFromCorners(0, 0, 10, 10)}));
    OptionsOwner options(SetOffsetCornerStyle(nullptr, static_cast<std::uint8_t>(c.style)));
    RegionsOwner out(OffsetContours(set.get(), c.d, options.get(), nullptr));
    ASSERT_EQ(GetPtrListCount(out.get()), 1);
    EXPECT_NEAR(TotalArea(out.get()), c.area, 1e-7);
    auto* result = static_cast<ContourSet*>(GetFirstPtrListItem(out.get()));
    auto* outer = static_cast<Contour*>(GetFirstPtrListItem(result->contours));
    EXPECT_EQ(GetContourOrientation(outer), kCounterClockwise);
    if (c.d < 0) {
      EXPECT_EQ(GetPtrListCount(outer->edges), 4);  // no joins
      Box2 box = outer->box;
      EXPECT_NEAR(box.xmin, 1, 1e-9);
      EXPECT_NEAR(box.ymax, 9, 1e-9);
    }
  }
}

TEST_F(ContourOffsetTest, RegionWithIslandShrinksAndVanishes) {
  const struct {
    double d;
    int regions;
    double area;
  } cases[] = {{-1, 1, 64 - 9 * kPi}, {-4, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    SetOwner set(Region({SquareFromCorners(0, 0, 10, 10), Island(5, 5, 2)}));
    RegionsOwner out(OffsetContours(set.get(), c.d, nullptr, nullptr));
    EXPECT_EQ(GetPtrListCount(out.get()), c.regions);
    EXPECT_NEAR(TotalArea(out.get()), c.area, 1e-7);
  }
}

// The rounded corner of one island's offset passes exactly through the
// outline offset's corner: the island offset after it, well inside, stays.
TEST_F(ContourOffsetTest, IslandInsideStaysBesideAnIslandThatTakesTheOutlinesCorner) {
  SetOwner set(Region({Polygon({{0, 0}, {100, 0}, {100, 80}, {0, 80}}),
                       Polygon({{30, 24}, {30, 27}, {43, 27}, {43, 24}}),
                       Polygon({{8, 58}, {8, 71}, {18, 71}, {18, 58}})}));
  RegionsOwner out(OffsetContours(set.get(), -5, nullptr, nullptr));
  ASSERT_EQ(GetPtrListCount(out.get()), 1);
  auto* result = static_cast<ContourSet*>(GetFirstPtrListItem(out.get()));
  ASSERT_EQ(GetPtrListCount(result->contours), 2);
  const Box2 island = static_cast<Contour*>(result->contours->last->item)->box;
  EXPECT_NEAR(island.xmin, 25, 1e-9);
  EXPECT_NEAR(island.ymin, 19, 1e-9);
  EXPECT_NEAR(island.xmax, 48, 1e-9);
  EXPECT_NEAR(island.ymax, 32, 1e-9);
}

TEST_F(ContourOffsetTest, OuterContourMovesAloneAndKeepsItsIslands) {
  SetOwner set(Region({SquareFromCorners(0, 0, 10, 10), Island(5, 5, 2)}));
  RegionsOwner out(OffsetOuterContour(set.get(), -1, nullptr, nullptr));
  ASSERT_EQ(GetPtrListCount(out.get()), 1);
  auto* result = static_cast<ContourSet*>(GetFirstPtrListItem(out.get()));
  EXPECT_EQ(GetPtrListCount(result->contours), 2);
  EXPECT_NEAR(TotalArea(out.get()), 64 - 4 * kPi, 1e-7);
  // The source keeps its orientation.
  EXPECT_EQ(GetContourOrientation(static_cast<Contour*>(GetFirstPtrListItem(set->contours))),
            kCounterClockwise);
}

TEST_F(ContourOffsetTest, CircleRegionShrinksToNothing) {
  const Point2 centre = {0, 0};
  {
    SetOwner set(Region({CircleContour(&centre, 5)}));
    RegionsOwner out(OffsetContours(set.get(), -4.9, nullptr, nullptr));
    ASSERT_EQ(GetPtrListCount(out.get()), 1);
    EXPECT_NEAR(TotalArea(out.get()), kPi * 0.01, 1e-7);
  }
  {
    SetOwner set(Region({CircleContour(&centre, 5)}));
    RegionsOwner out(OffsetContours(set.get(), -5, nullptr, nullptr));
    EXPECT_EQ(GetPtrListCount(out.get()), 0);
  }
}

// Every edge of the result starts and passes its middle at the distance.
void ExpectAtDistance(const Contour* source, const Contour* result, double d) {
  for (void* item : PtrItems(result->edges)) {
    auto* e = static_cast<Edge*>(item);
    Point2 start, mid;
    ASSERT_TRUE(GetEdgeStartPoint(e, &start) && GetEdgeMidPoint(e, &mid));
    EXPECT_TRUE(IsAtOffsetDistance(source, d, nullptr, &start)) << start.x << " " << start.y;
    EXPECT_TRUE(IsAtOffsetDistance(source, d, nullptr, &mid)) << mid.x << " " << mid.y;
  }
}

// A line turning slightly right into an arc of radius 3 that sweeps 0.0016:
// offset outward by 2, the two offsets touch along a short stretch running
// the same way, which must not cut the result open. With the line last the
// joint is the closing one and the stretch lies within one piece.
Contour* LineIntoSmallArc(double kink, int lineSense, bool lineFirst) {
  const double sweep = 0.0016, l = 10;
  const Point2 p0 = {3 + l * std::sin(kink), -l * std::cos(kink)}, p1 = {3, 0};
  const Point2 q = {3 * std::cos(sweep), 3 * std::sin(sweep)};
  const Point2 r = {q.x - l * std::sin(sweep), q.y + l * std::cos(sweep)};
  Edge* line = lineSense > 0 ? LineEdge(p0.x, p0.y, p1.x, p1.y)
                             : LineEdge(p1.x, p1.y, p0.x, p0.y, -1);
  Contour* c = ContourOf({ArcEdge(p1.x, p1.y, q.x, q.y, std::tan(sweep / 4)),
                          LineEdge(q.x, q.y, r.x, r.y), LineEdge(r.x, r.y, -10, r.y),
                          LineEdge(-10, r.y, -10, p0.y), LineEdge(-10, p0.y, p0.x, p0.y)});
  AddEdgeToContour(c, line, lineFirst);
  return c;
}

TEST_F(ContourOffsetTest, LineIntoSmallArcAtASlightRightTurnStaysClosed) {
  for (bool lineFirst : {true, false}) {
    for (int sense : {1, -1}) {
      for (double kink : {1e-4, 2e-4, 1e-3}) {
        SCOPED_TRACE(std::to_string(lineFirst) + " " + std::to_string(sense) + " " +
                     std::to_string(kink));
        ContourOwner source(LineIntoSmallArc(kink, sense, lineFirst));
        UpdateContourClosed(source.get());
        ContoursOwner out(OffsetSingleContour(source.get(), 2, nullptr, nullptr));
        ASSERT_EQ(GetPtrListCount(out.get()), 1);
        auto* result = static_cast<Contour*>(GetFirstPtrListItem(out.get()));
        EXPECT_TRUE(result->closed);
        ExpectAtDistance(source.get(), result, 2);
      }
    }
  }
}

// A fine polyline offset inward keeps its vertices at the distance, so the
// result can be offset again: first by 3, then twice by 2.
TEST_F(ContourOffsetTest, FinePolylineShrinksAgainAndAgain) {
  for (int n : {400, 1000}) {
    SCOPED_TRACE(n);
    const std::vector<Point2> pts = WavyOutline(n);
    SetOwner set(Region({ContourFromPolygon(pts.data(), n)}));
    RegionsOwner current(OffsetOuterContour(set.get(), -3, nullptr, nullptr));
    ASSERT_EQ(GetPtrListCount(current.get()), 1);
    auto* first = static_cast<ContourSet*>(GetFirstPtrListItem(current.get()));
    ExpectAtDistance(static_cast<Contour*>(GetFirstPtrListItem(set->contours)),
                     static_cast<Contour*>(GetFirstPtrListItem(first->contours)), -3);
    for (int step = 0; step < 2; ++step) {
      RegionsOwner next(OffsetOuterContour(
          static_cast<ContourSet*>(GetFirstPtrListItem(current.get())), -2, nullptr, nullptr));
      ASSERT_EQ(GetPtrListCount(next.get()), 1) << "step " << step;
      EXPECT_TRUE(static_cast<Contour*>(GetFirstPtrListItem(
                      static_cast<ContourSet*>(GetFirstPtrListItem(next.get()))->contours))
                      ->closed);
      current = std::move(next);
    }
  }
}

// A disk of 2000 lines shrunk by about its radius, as a pocket's last ring
// round the middle is: by its radius or more nothing is left; less leaves
// the small polygon of the same lines. Shrunk by its radius, every offset
// line crossed nearly every other near the middle, and the offset took
// minutes.
struct LastRingCase {
  const char* name;
  double apothem, by;
};
void PrintTo(const LastRingCase& c, std::ostream* os) { *os << c.name; }
class ShrunkDiskOfManyLines : public PocketResolutionTest, public testing::WithParamInterface<LastRingCase> {};

TEST_P(ShrunkDiskOfManyLines, LeavesWhatIsLeftOfIt) {
  constexpr int n = 2000;
  const LastRingCase& c = GetParam();
  std::vector<Point2> pts;
  const double r = c.apothem / std::cos(kPi / n);
  for (int k = 0; k < n; ++k) pts.push_back({r * std::cos(2 * kPi * k / n), r * std::sin(2 * kPi * k / n)});
  SetOwner set(Region({ContourFromPolygon(pts.data(), n)}));
  RegionsOwner out(OffsetOuterContour(set.get(), -c.by, nullptr, nullptr));
  const double left = std::max(c.apothem - c.by, 0.0);
  EXPECT_NEAR(TotalArea(out.get()), n * left * left * std::tan(kPi / n), 1e-6);
  EXPECT_EQ(GetPtrListCount(out.get()), left > 0 ? 1 : 0);
}

const LastRingCase kLastRings[] = {
    {"ByItsRadius", 4, 4},
    // the last ring of a 2000-gon of radius 17 pocketed with a tool of 10
    // and a step-over of 4
    {"ByTheRadiusOfARing", 4 - 17 * (1 - std::cos(kPi / 2000)), 4},
    {"ByMoreThanItsRadius", 4, 4.3},
    {"ByHalfItsRadius", 4, 2},
    {"ToAnEighthOfItsRadius", 4, 3.5},
};
INSTANTIATE_TEST_SUITE_P(ContourOffset, ShrunkDiskOfManyLines, testing::ValuesIn(kLastRings),
                         [](const auto& info) { return info.param.name; });

TEST_F(ContourOffsetTest, DumbbellSplitsAtItsNeck) {
  SetOwner set(Region({Polygon({{0, 0}, {10, 0}, {10, 4}, {20, 4}, {20, 0}, {30, 0}, {30, 10},
                                {20, 10}, {20, 6}, {10, 6}, {10, 10}, {0, 10}})}));
  RegionsOwner out(OffsetContours(set.get(), -1.5, nullptr, nullptr));
  ASSERT_EQ(GetPtrListCount(out.get()), 2);
  const double each = 49 + 2 * (1.5 - std::sqrt(1.25) / 2 - 1.125 * std::asin(2.0 / 3));
  for (void* r : PtrItems(out.get()))
    EXPECT_NEAR(ContourSetArea(static_cast<ContourSet*>(r)), each, 1e-7);
}

// An inverted U whose band above the notch is exactly twice the distance
// high: the two pieces touch along a line, and both are kept, whether the
// offset is made at once or step by step as a pocket's rings are.
TEST_F(ContourOffsetTest, RegionFallingApartAlongALineKeepsBothPieces) {
  for (const std::vector<double>& steps : {std::vector<double>{25}, std::vector<double>{5, 4, 4, 4, 4, 4}}) {
    SCOPED_TRACE(steps.size());
    RegionsOwner regions(NewPtrList());
    AppendPtrListItem(regions.get(), Region({Polygon({{0, 0}, {45, 0}, {45, 30}, {75, 30}, {75, 0},
                                                      {120, 0}, {120, 80}, {0, 80}})}));
    for (double d : steps) {
      ASSERT_EQ(GetPtrListCount(regions.get()), 1);
      RegionsOwner next(OffsetOuterContour(static_cast<ContourSet*>(GetFirstPtrListItem(regions.get())),
                                           -d, nullptr, nullptr));
      regions = std::move(next);
    }
    ASSERT_EQ(GetPtrListCount(regions.get()), 2);
    int left = 0, right = 0;
    for (void* r : PtrItems(regions.get())) {
      const Box2& box = static_cast<Contour*>(GetFirstPtrListItem(static_cast<ContourSet*>(r)->contours))->box;
      EXPECT_NEAR(box.ymax, 55, 1e-2);
      EXPECT_NEAR(box.ymin, 45, 1e-2);
      (box.xmax < 60 ? left : right) += 1;
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
  }
}

// Round lobes of radius r about (-c, 0) and (c, 0) joined by a straight
// neck 2h wide, counter-clockwise.
Contour* RoundLobes(double c, double r, double h) {
  const double a = std::asin(h / r), x = c - r * std::cos(a), bulge = std::tan((kPi - a) / 2);
  return ContourOf({LineEdge(-x, -h, x, -h), ArcEdge(x, -h, x, h, bulge), LineEdge(x, h, -x, h),
                    ArcEdge(-x, h, -x, -h, bulge)});
}

// The walls of a pocket: round lobes of radius r whose centres lie `gap`
// apart beyond a straight neck as wide as the tool plus k step-overs each
// side, as a drawing holds them (arcs by their angles in degrees). Its
// tool-centre region (the walls less the tool radius) shrunk k times by
// the step-over, as the pocket's rings are made, pinches in the neck.
struct FittingNeckCase {
  const char* name;
  double gap, r, toolRadius, step;
  int k;
};
void PrintTo(const FittingNeckCase& c, std::ostream* os) { *os << c.name; }
class FittingNeck : public PocketResolutionTest, public testing::WithParamInterface<FittingNeckCase> {};

// Where the neck is exactly twice the distance wide, the offsets of its
// walls meet along its middle, and the raw offset once traced nothing at
// all: the pocket's rings stopped there and the lobes beyond were never
// cut. Both lobes are kept, pinched into one loop touching itself in the
// neck or apart; a hair farther they are apart.
TEST_P(FittingNeck, LeavesBothLobes) {
  const FittingNeckCase& p = GetParam();
  const double h = p.toolRadius + p.k * p.step, degrees = std::asin(h / p.r) * 180 / kPi;
  const double x = p.gap / 2, c = x + p.r * std::cos(degrees * kPi / 180);
  CurveListOwner curves(NewPtrList());
  const Point2 right{c, 0}, left{-c, 0}, corners[] = {{-x, -h}, {x, -h}, {x, h}, {-x, h}};
  const double sweep = (360 - 2 * degrees) * kPi / 180;
  AppendPtrListItem(curves.get(), NewLineCurve(&corners[0], &corners[1]));
  AppendPtrListItem(curves.get(), NewArcCurve(&right, p.r, (180 + degrees) * kPi / 180, sweep, 1));
  AppendPtrListItem(curves.get(), NewLineCurve(&corners[2], &corners[3]));
  AppendPtrListItem(curves.get(), NewArcCurve(&left, p.r, degrees * kPi / 180, sweep, 1));
  RegionsOwner walls(NewPtrList());
  ASSERT_GT(BuildRegionsFromCurves(curves.get(), nullptr, 0, 0.0001, walls.get()), 0);
  SmoothArcJoints(walls.get());
  ASSERT_EQ(GetPtrListCount(walls.get()), 1);
  RegionsOwner ring(OffsetContours(static_cast<ContourSet*>(GetFirstPtrListItem(walls.get())), -p.toolRadius,
                                   nullptr, nullptr));
  for (int i = 0; i < p.k; ++i) {
    ASSERT_EQ(GetPtrListCount(ring.get()), 1) << "ring " << i;
    RegionsOwner next(OffsetOuterContour(static_cast<ContourSet*>(GetFirstPtrListItem(ring.get())), -p.step, nullptr,
                                         nullptr));
    ring = std::move(next);
  }
  ASSERT_GE(GetPtrListCount(ring.get()), 1);
  double xmin = 0, xmax = 0;
  for (void* r : PtrItems(ring.get())) {
    const Box2& box = static_cast<Contour*>(GetFirstPtrListItem(static_cast<ContourSet*>(r)->contours))->box;
    xmin = std::min(xmin, box.xmin), xmax = std::max(xmax, box.xmax);
  }
  const double lobe = p.r - h;
  EXPECT_NEAR(xmin, -c - lobe, 1e-3);
  EXPECT_NEAR(xmax, c + lobe, 1e-3);
  EXPECT_GT(TotalArea(ring.get()), 2 * 0.9 * kPi * lobe * lobe);
}

const FittingNeckCase kFittingNecks[] = {
    // rows whose pockets once left the lobes uncut: the region itself
    // pinched (k 0), or its first or second ring
    {"tool_4_step_1_6_ring_1", 8, 12, 2, 1.6, 1},
    {"tool_6_step_1_6_ring_2", 8, 12, 3, 1.6, 2},
    {"tool_6_step_2_ring_1", 8, 12, 3, 2, 1},
    {"tool_10_region", 8, 12, 5, 2, 0},
    // the pocket of the report: lobes of 14.78 joined by a neck 10.4 wide
    {"report", 24.867484100, 14.776038914, 2, 1.6, 2},
};
INSTANTIATE_TEST_SUITE_P(ContourOffset, FittingNeck, testing::ValuesIn(kFittingNecks),
                         [](const auto& i) { return std::string(i.param.name); });

// A slot L long whose ends are half circles of n lines each, 2r + extra
// wide, offset inward by r as the pocket commands make its tool-centre
// region. The offsets of an end's lines all cross within a hair of its
// centre; the region once ran 0.013 into a 60-line end (its offset pieces
// traced past the short runs there and closed across them), cut 0.09 into
// a 300-line end (the runs shorter than the tolerance dropped and the
// neighbours made to meet where their lines cross) or was lost.
struct ShortLineEndsCase {
  const char* name;
  int n;
  double extra, r;
};
void PrintTo(const ShortLineEndsCase& c, std::ostream* os) { *os << c.name; }
class SlotOfShortLineEnds : public PocketResolutionTest, public testing::WithParamInterface<ShortLineEndsCase> {};

TEST_P(SlotOfShortLineEnds, StaysTheRadiusOffEveryWallAndRunsItsLength) {
  const ShortLineEndsCase& c = GetParam();
  constexpr double kLength = 40;
  const double w = 2 * c.r + c.extra, h = w / 2;
  std::vector<Point2> p = {{0, 0}, {kLength, 0}};
  for (int k = 1; k < c.n; ++k) {
    const double a = -kPi / 2 + kPi * k / c.n;
    p.push_back({kLength + h * std::cos(a), h + h * std::sin(a)});
  }
  p.push_back({kLength, w});
  p.push_back({0, w});
  for (int k = 1; k < c.n; ++k) {
    const double a = kPi / 2 + kPi * k / c.n;
    p.push_back({h * std::cos(a), h + h * std::sin(a)});
  }
  CurveListOwner curves(NewPtrList());
  for (size_t i = 0; i < p.size(); ++i) AppendPtrListItem(curves.get(), NewLineCurve(&p[i], &p[(i + 1) % p.size()]));
  RegionsOwner walls(NewPtrList());
  ASSERT_GT(BuildRegionsFromCurves(curves.get(), nullptr, 0, 0.0001, walls.get()), 0);
  ASSERT_EQ(GetPtrListCount(walls.get()), 1);
  auto* wall = static_cast<ContourSet*>(GetFirstPtrListItem(walls.get()));
  MarkSetBoundary(wall);
  SmoothArcJoints(walls.get());
  RegionsOwner centres(OffsetContours(wall, -c.r, nullptr, nullptr));
  ASSERT_EQ(GetPtrListCount(centres.get()), 1);
  const auto wallDistance = [&](const Point2& q) {
    double d = HUGE_VAL;
    for (size_t i = 0; i < p.size(); ++i) {
      const Point2 a = p[i], b = p[(i + 1) % p.size()];
      const double t = std::clamp(((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) /
                                      ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)),
                                  0.0, 1.0);
      d = std::min(d, std::hypot(q.x - a.x - t * (b.x - a.x), q.y - a.y - t * (b.y - a.y)));
    }
    return d;
  };
  double nearest = HUGE_VAL, xmin = HUGE_VAL, xmax = -HUGE_VAL;
  Point2 at{0, 0};
  for (void* item : PtrItems(static_cast<ContourSet*>(GetFirstPtrListItem(centres.get()))->contours))
    for (void* e : PtrItems(static_cast<Contour*>(item)->edges)) {
      Point2 q[2];
      GetEdgeStartPoint(static_cast<Edge*>(e), &q[0]);
      GetEdgeMidPoint(static_cast<Edge*>(e), &q[1]);
      for (const Point2& x : q) {
        if (const double d = wallDistance(x); d < nearest) nearest = d, at = x;
        xmin = std::min(xmin, x.x), xmax = std::max(xmax, x.x);
      }
    }
  EXPECT_GE(nearest, c.r - 1e-4) << "at " << at.x << " " << at.y;
  // Where the tool centre can go along the slot's middle ends (the slot is
  // symmetric about its middle).
  double inside = kLength / 2, outside = kLength + h;
  while (outside - inside > 1e-7) {
    const double x = (inside + outside) / 2;
    (wallDistance({x, h}) >= c.r ? inside : outside) = x;
  }
  EXPECT_LE(xmin, kLength - inside + 0.002);
  EXPECT_GE(xmax, inside - 0.002);
}

const ShortLineEndsCase kShortLineEnds[] = {
    // the slot of the report: 1.001 wide, tool 1, 60 lines an end
    {"SixtyLinesToolOne", 60, 0.001, 0.5},
    {"ThreeHundredLinesToolOne", 300, 0.001, 0.5},
    // a hair wider than the tool: the end's runs are all shorter than the tolerance
    {"ThreeHundredLinesTenthOfAHundredth", 300, 1e-4, 2},
    {"OneHundredLinesToolFour", 100, 0.001, 2},
    // the region was lost whole
    {"TwoHundredLinesToolTen", 200, 0.001, 5},
    // exactly the tool wide: the region is a line along the middle, a hair wide
    {"TwoHundredLinesExactly", 200, 0, 0.5},
    // few lines an end leave no short runs: it always kept its ends
    {"EightLines", 8, 0.001, 0.5},
};
INSTANTIATE_TEST_SUITE_P(ContourOffset, SlotOfShortLineEnds, testing::ValuesIn(kShortLineEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// A rectangle exactly twice the distance high: what is left is a strip a
// hair high along its whole middle. Its trace once closed a corner early
// and left a triangle of half the strip.
TEST_F(ContourOffsetTest, RectangleExactlyTwiceTheDistanceLeavesItsMiddle) {
  Contour* rectangle = SquareFromCorners(0, 0, 20, 6);
  ContoursOwner out(OffsetSingleContour(rectangle, -3, nullptr, nullptr));
  FreeContour(rectangle);
  ASSERT_EQ(GetPtrListCount(out.get()), 1);
  const auto* strip = static_cast<Contour*>(GetFirstPtrListItem(out.get()));
  EXPECT_EQ(GetPtrListCount(strip->edges), 4);
  // 14 long and 4 tolerances high (the offset made a hair nearer)
  EXPECT_NEAR(std::fabs(ContourArea(strip)), 14 * 4 * PointTolerance, 1e-6);
}

TEST_F(ContourOffsetTest, OpenLineOffsetAloneIsARegionOfItsOwn) {
  SetOwner set(Region({ContourOf({LineEdge(0, 0, 10, 0)})}));
  RegionsOwner out(OffsetContours(set.get(), 1, nullptr, nullptr));
  ASSERT_EQ(GetPtrListCount(out.get()), 1);
  auto* result = static_cast<ContourSet*>(GetFirstPtrListItem(out.get()));
  ASSERT_EQ(GetPtrListCount(result->contours), 1);
  auto* c = static_cast<Contour*>(GetFirstPtrListItem(result->contours));
  EXPECT_FALSE(c->closed);
  ASSERT_EQ(GetPtrListCount(c->edges), 1);
  EXPECT_POINT(StartOf(GetFirstEdge(c)), 0, -1);
  EXPECT_POINT(EndOf(GetLastEdge(c)), 10, -1);
}

TEST_F(ContourOffsetTest, HowEachContoursResultsAreGrouped) {
  const struct {
    const char* name;
    double d;
    std::vector<double> areas;  // per region
  } cases[] = {
      // About zero: copies, grouped as usual.
      {"tiny distance", 1e-6, {100 - 4}},
      // The open island's results are dropped: the boundary is closed.
      {"open island", -0.5, {81 - (9 + 6 + 0.25 * kPi)}},
      // The counter-clockwise second contour grows into a region of its own.
      {"second boundary", 0.5, {120 + 0.25 * kPi, 4 + 8 * 0.5 + 0.25 * kPi}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    SetOwner set(name == "open island"
                     ? Region({SquareFromCorners(0, 0, 10, 10), Polygon({{4, 4}, {4, 7}, {7, 7}, {7, 4}}),
                               ContourOf({LineEdge(1, 1, 3, 1)})})
                 : name == "tiny distance"
                     ? Region({SquareFromCorners(0, 0, 10, 10), Polygon({{4, 4}, {4, 6}, {6, 6}, {6, 4}})})
                     : Region({SquareFromCorners(0, 0, 10, 10), SquareFromCorners(20, 0, 22, 2)}));
    RegionsOwner out(OffsetContours(set.get(), c.d, nullptr, nullptr));
    ASSERT_EQ(GetPtrListCount(out.get()), static_cast<int>(c.areas.size()));
    int i = 0;
    for (void* r : PtrItems(out.get()))
      EXPECT_NEAR(ContourSetArea(static_cast<ContourSet*>(r)), c.areas[i++], 1e-7);
  }
}

TEST_F(ContourOffsetTest, OverridesByContourAndByEdge) {
  {
    SetOwner set(Region({SquareFromCorners(0, 0, 10, 10)}));
    OptionsOwner options(NewOffsetOptions());
    AddDistanceOverride(GetFirstPtrListItem(set->contours), nullptr, 2, &options->distances);
    RegionsOwner out(OffsetContours(set.get(), -1, options.get(), nullptr));
    EXPECT_NEAR(TotalArea(out.get()), 36, 1e-7);
  }
  {
    SetOwner set(Region({SquareFromCorners(0, 0, 10, 10)}));
    auto* square = static_cast<Contour*>(GetFirstPtrListItem(set->contours));
    OptionsOwner options(NewOffsetOptions());
    AddDistanceOverride(GetFirstEdge(square), nullptr, 3, &options->distances);
    RegionsOwner out(OffsetContours(set.get(), -1, options.get(), nullptr));
    EXPECT_NEAR(TotalArea(out.get()), 8 * 6, 1e-7);
  }
}

TEST_F(ContourOffsetTest, OverrideQueries) {
  PtrList* list = nullptr;
  int key = 0;
  AddDistanceOverride(&key, nullptr, -3, &list);
  const Point2 where = {1, 2};
  AddDistanceOverride(nullptr, &where, 5, &list);
  double out = 0;
  EXPECT_NE(FindDistanceOverride(list, &key, -1, &out), nullptr);
  EXPECT_EQ(out, -3);
  FindDistanceOverride(list, &key, 1, &out);
  EXPECT_EQ(out, 3);
  FindDistanceOverride(list, &key, 0, &out);
  EXPECT_EQ(out, -3);
  EXPECT_EQ(FindDistanceOverride(list, &out, 7, &out), nullptr);
  EXPECT_EQ(out, 7);
  EXPECT_EQ(MaxOverrideDistance(1, list), 5);
  EXPECT_EQ(MaxOverrideDistance(-1, list), -5);
  EXPECT_EQ(MaxOverrideDistance(0, list), 5);
  FreePtrListAndItems(list, FreeDistanceOverrideItem);
}

// Checked for leaks by the sanitizer build: every refused allocation must
// leave nothing behind, whatever part of the result was already made.
TEST_F(ContourOffsetTest, RunningOutOfMemoryLeavesNothingBehind) {
  const Point2 centre = {0, 0};
  bool finished = false;
  for (int limit = 0; !finished && limit < 100000; ++limit) {
    SetOwner set(Region({CircleContour(&centre, 7.5), Island(0, 0, 1)}));
    const int before = GetKernelAllocFailureCount();
    SetKernelAllocLimit(limit);
    RegionsOwner out(OffsetOuterContour(set.get(), -2, nullptr, nullptr));
    SetKernelAllocLimit(-1);
    finished = GetKernelAllocFailureCount() == before;
    if (finished) {
      EXPECT_EQ(GetPtrListCount(out.get()), 1);
    }
  }
  EXPECT_TRUE(finished);
}

}  // namespace
