// Outlines whose neighbouring edges cross again just past a sharp corner
// (tip_loops.h): the loop between is thin, and the offsets of such
// outlines once came out empty (a V of two bumps that cross 0.66 past it,
// a notch whose arcs cross 2.15 past it, a tip whose arc crosses its line
// 0.39 on). The offset is measured against the walls as drawn: every point
// of it lies at the distance from them, and a raster of points finds it
// holding exactly the material farther than the distance from every wall.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/base/curve.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/region_building.h"
#include "geometry/contours/tip_loops.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/outline_families.h"

namespace {

using drawn_walls::P2;
using outline_families::Outline;

// The outline's region, chained from its curves as the pockets chain them.
RegionsOwner RegionsOf(const Outline& o) {
  PtrList* curves = NewPtrList();
  for (const outline_families::Loop& loop : o.loops)
    for (const outline_families::Piece& p : loop) {
      const Point2 a{p.a.x, p.a.y}, b{p.b.x, p.b.y}, c{p.c.x, p.c.y};
      AppendPtrListItem(curves, !p.arc ? NewLineCurve(&a, &b) : NewArcCurve(&c, p.r, p.from, p.sweep, 1));
    }
  RegionsOwner regions(NewPtrList());
  EXPECT_GE(BuildRegionsFromCurves(curves, nullptr, 0, 0.0001, regions.get()), 1);
  FreePtrListAndItems(curves, FreeCurveItem);
  return regions;
}

struct LoopOffsetCase {
  const char* name;
  Outline (*outline)();
  double distance;  // negative: into the region
  int regions;
  double nearer;  // how much nearer than the distance a point may come
};
void PrintTo(const LoopOffsetCase& c, std::ostream* os) { *os << c.name; }


const LoopOffsetCase kLoopOffsets[] = {
    // the V between two bumps at (21.0, 40.1): its arcs cross again 0.66 on
    {"DentedInside5", outline_families::Dented, -5, 1, 1e-6},
    {"DentedInside2", outline_families::Dented, -2, 1, 1e-6},
    {"DentedInside12", outline_families::Dented, -12, 1, 1e-6},
    {"DentedOutside5", outline_families::Dented, 5, 1, 1e-6},
    // the notch's arcs cross again 2.15 past it, farther than the distance
    {"StarNotchesInside2", outline_families::StarNotches, -2, 1, 1e-6},
    {"StarNotchesInside5", outline_families::StarNotches, -5, 1, 1e-6},
    // the arms fall apart: three regions
    {"StarNotchesInside8", outline_families::StarNotches, -8, 3, 1e-6},
    {"StarNotchesOutside5", outline_families::StarNotches, 5, 1, 1e-6},
    {"StarTipsInside5", outline_families::StarTips, -5, 1, 1e-6},
    // outward the loop past the tip stays on the contour and its join turns
    // round the tip: nearer the loop's walls by its width
    {"StarTipsOutside2", outline_families::StarTips, 2, 1, 2e-3},
    {"StarTipsOutside5", outline_families::StarTips, 5, 1, 2e-3},
    {"StarTipsOutside8", outline_families::StarTips, 8, 1, 2e-3},
};

class LoopOffsetTest : public PocketResolutionTest, public testing::WithParamInterface<LoopOffsetCase> {};

TEST_P(LoopOffsetTest, KeepsTheDistanceFromEveryWallAndHoldsAllBeyondIt) {
  const LoopOffsetCase& c = GetParam();
  const Outline o = c.outline();
  const std::vector<drawn_walls::Wall> wallList = o.Walls();
  const drawn_walls::Walls walls(wallList, 100);
  const auto wallDistance = [&](P2 p) { return outline_families::LeastWallDistance(wallList, p); };
  RegionsOwner regions = RegionsOf(o);
  ASSERT_EQ(GetPtrListCount(regions.get()), 1);
  RegionsOwner offset(OffsetContours(static_cast<ContourSet*>(GetFirstPtrListItem(regions.get())), c.distance,
                                     nullptr, nullptr));
  ASSERT_EQ(GetPtrListCount(offset.get()), c.regions);
  const double d = std::fabs(c.distance);
  double nearest = std::numeric_limits<double>::infinity(), farthest = 0;
  for (void* r : PtrItems(offset.get())) {
    const auto* set = static_cast<const ContourSet*>(r);
    EXPECT_EQ(GetPtrListCount(set->contours), 1);
    for (void* ci : PtrItems(set->contours))
      for (void* ei : PtrItems(static_cast<Contour*>(ci)->edges)) {
        const auto* e = static_cast<const Edge*>(ei);
        CurveParam a, b;
        ASSERT_TRUE(GetEdgeStartParam(e, &a) && GetEdgeEndParam(e, &b));
        for (int i = 0; i <= 50; ++i) {
          CurveParam t = a;
          t.t = a.t + (b.t - a.t) * i / 50;
          Point2 p;
          ASSERT_TRUE(EdgePointAt(e, &t, &p));
          const double w = wallDistance({p.x, p.y});
          nearest = std::min(nearest, w), farthest = std::max(farthest, w);
        }
      }
  }
  EXPECT_GE(nearest, d - c.nearer);
  EXPECT_LE(farthest, d + 1e-6);
  // The material (inside an odd number of walls) farther than the distance
  // from every wall lies inside, all else outside, but for a band along the
  // offset; rows and columns off round coordinates miss the vertices.
  int wrong = 0;
  P2 first{};
  for (double y = walls.y0 - d - 1.03217; y <= walls.y1 + d + 1; y += 0.5)
    for (double x = walls.x0 - d - 1.0417; x <= walls.x1 + d + 1; x += 0.5) {
      const double w = wallDistance({x, y});
      if (std::fabs(w - d) < 0.05) continue;
      const bool material = walls.Inside({x, y});
      const bool wanted = c.distance < 0 ? material && w > d : material || w < d;
      const Point2 p{x, y};
      const bool held = ClassifyPointInRegionList(offset.get(), &p) == 0;
      if (wanted != held && wrong++ == 0) first = {x, y};
    }
  EXPECT_EQ(wrong, 0) << "first at " << first.x << " " << first.y;
}

INSTANTIATE_TEST_SUITE_P(TipLoops, LoopOffsetTest, testing::ValuesIn(kLoopOffsets),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- where neighbours cross again ------------------------------------------------

Edge* EdgeOf(const outline_families::Piece& p, int sense) {
  const Point2 a{p.a.x, p.a.y}, b{p.b.x, p.b.y}, c{p.c.x, p.c.y};
  return NewEdge(nullptr, !p.arc ? NewLineCurve(&a, &b) : NewArcCurve(&c, p.r, p.from, p.sweep, 1), sense);
}

struct CrossingCase {
  const char* name;
  Edge* (*a)();
  Edge* (*b)();
  double away;  // from the joint to the crossing; negative: none
};
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }


// The star's tip at (-1.74, 37.95): the line arriving, then the arc about
// (-11.37, 28.29) of radius 13.64 leaving it clockwise, which crosses the
// line again at (-1.465, 37.670), 0.393 from the tip.
Edge* TipLine() { return LineEdge(19.314000539, 16.351339717, -1.739197803, 37.951753014); }
Edge* TipArc() {
  outline_families::LoopBuilder b({-1.739197803, 37.951753014});
  b.ArcAbout({-11.368496314, 28.291734171}, -168.35 * kPi / 180);
  return EdgeOf(b.Done()[0], 1);
}
// The line (0, 0)-(10, 0), then an arc of radius 10 leaving its end 2
// degrees off straight back, turning right: from below the line it comes
// back across it 2 * 10 * sin 2 degrees on; from above it turns away.
Edge* Along() { return LineEdge(0, 0, 10, 0); }
Edge* BackFrom(double side) {
  const double a = 2 * kPi / 180;
  outline_families::LoopBuilder b({10, 0});
  b.ArcAbout({10 + side * 10 * std::sin(a), 10 * std::cos(a)}, -kPi / 3);
  return EdgeOf(b.Done()[0], 1);
}
Edge* BackFromBelow() { return BackFrom(-1); }
Edge* BackFromAbove() { return BackFrom(1); }
// Two bumps of the dented outline meeting at (20.96, 40.09): the arc about
// (28.60, 36.16) arriving counter-clockwise, the one about (15.99, 43.27)
// leaving; they cross again at (21.28, 40.66), 0.654 on.
// A counter-clockwise arc of the drawing (degrees).
Edge* DrawnArc(double cx, double cy, double r, double fromDegrees, double toDegrees) {
  const double k = kPi / 180;
  outline_families::LoopBuilder b({cx + r * std::cos(fromDegrees * k), cy + r * std::sin(fromDegrees * k)});
  b.ArcAbout({cx, cy}, (toDegrees - fromDegrees) * k);
  return EdgeOf(b.Done()[0], 1);
}
Edge* BumpIn() { return DrawnArc(28.595458135, 36.161034081, 8.585973846, -15.89770213, 152.770666174); }
Edge* BumpOut() { return DrawnArc(15.992099198, 43.265821205, 5.897300265, -32.587938068, 132.57235564); }
Edge* Up() { return LineEdge(10, 0, 10, 10); }
// A lens of two arcs from (0, 0) to (10, 0) and back: they meet at both
// ends, and cross nowhere else.
Edge* LensLower() { return ArcEdge(0, 0, 10, 0, 0.2); }
Edge* LensUpper() { return ArcEdge(10, 0, 0, 0, 0.2); }

const CrossingCase kCrossings[] = {
    {"StarTip", TipLine, TipArc, 0.393385},
    {"BackFromBelowTheLine", Along, BackFromBelow, 0.697990},
    {"BackFromAboveTheLine", Along, BackFromAbove, -1},
    {"BumpsCrossPastTheirV", BumpIn, BumpOut, 0.653673},
    {"RightAngle", Along, Up, -1},
    {"LensMeetsOnlyAtItsEnds", LensLower, LensUpper, -1},
};

class TipCrossingTest : public PocketResolutionTest, public testing::WithParamInterface<CrossingCase> {};

TEST_P(TipCrossingTest, IsTheCrossingNearestTheJoint) {
  const CrossingCase& c = GetParam();
  Edge* a = c.a();
  Edge* b = c.b();
  Point2 joint;
  ASSERT_TRUE(GetEdgeEndPoint(a, &joint));
  TipCrossing x;
  const bool found = FindTipCrossing(a, b, 100, &x);
  EXPECT_EQ(found, c.away > 0);
  if (found) {
    EXPECT_NEAR(std::hypot(x.point.x - joint.x, x.point.y - joint.y), c.away, 1e-5);
    // Beyond reach it is not found.
    EXPECT_FALSE(FindTipCrossing(a, b, c.away - 0.01, &x));
  }
  FreeEdge(a);
  FreeEdge(b);
}

INSTANTIATE_TEST_SUITE_P(TipLoops, TipCrossingTest, testing::ValuesIn(kCrossings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the loops split off --------------------------------------------------------

struct SplitCase {
  const char* name;
  Outline (*outline)();
  bool inward;
  int parts;           // 0: nothing split off
  bool loopInMaterial;  // the loop lies on the region side: an island
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }


const SplitCase kSplits[] = {
    // the V's loop pokes into the region: split off either way, clockwise
    {"DentedInward", outline_families::Dented, true, 2, true},
    {"DentedOutward", outline_families::Dented, false, 2, true},
    // the tip's loop lies past the crossing, off the region: split off only
    // for an offset into the region, counter-clockwise
    {"StarTipsInward", outline_families::StarTips, true, 2, false},
    {"StarTipsOutward", outline_families::StarTips, false, 0, false},
};

class SplitTipLoopsTest : public PocketResolutionTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(SplitTipLoopsTest, LeavesTheContourWithoutItsLoop) {
  const SplitCase& c = GetParam();
  RegionsOwner regions = RegionsOf(c.outline());
  auto* s = static_cast<Contour*>(GetFirstPtrListItem(static_cast<ContourSet*>(GetFirstPtrListItem(regions.get()))->contours));
  const double area = ContourArea(s);
  ContoursOwner parts(SplitOffTipLoops(s, c.inward));
  EXPECT_EQ(ContourArea(s), area);  // the contour itself is not changed
  if (c.parts == 0) {
    EXPECT_EQ(parts, nullptr);
    return;
  }
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(GetPtrListCount(parts.get()), c.parts);
  const auto* rest = static_cast<const Contour*>(GetFirstPtrListItem(parts.get()));
  const auto* loop = static_cast<const Contour*>(GetLastPtrListItem(parts.get()));
  EXPECT_TRUE(rest->closed && loop->closed);
  EXPECT_EQ(GetContourOrientation(rest), GetContourOrientation(s));
  EXPECT_EQ(GetContourOrientation(loop), c.loopInMaterial ? kClockwise : kCounterClockwise);
  Point2 mid;
  ASSERT_TRUE(GetEdgeMidPoint(GetFirstEdge(loop), &mid));
  EXPECT_EQ(ClassifyPointInContour(rest, &mid), c.loopInMaterial ? 0 : 1);
  // Thin: a few hundredths of a square millimetre.
  EXPECT_LT(std::fabs(ContourArea(loop)), 0.1);
  // The contour's area less the loop's, within the loop's own area.
  EXPECT_NEAR(std::fabs(ContourArea(rest)), std::fabs(area), 0.1);
}

INSTANTIATE_TEST_SUITE_P(TipLoops, SplitTipLoopsTest, testing::ValuesIn(kSplits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
