/*
 * Checks on which side of a boundary a point lies, and the areas, orientations, roles and boxes
 * that go with it. The classifiers answer 0 for the region side, 1 for the other side and 2 for
 * the boundary, and a contour's direction decides which side is which. Fixed shapes pin down the
 * awkward positions, then two larger comparisons run many points: the gridded classifier against
 * the plain one, and the plain one against a winding count worked out here from flattened arcs.
 * Regions come from small functions that hand over a set the test must free.
 */
#include "geometry/contours/contour_classify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <vector>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_roles.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/pi.h"

namespace {

// The region lies to the left of the direction of travel, so reversing the square swaps codes 0
// and 1 for the same two points.
TEST(ClassifyPoint, SquareItsReverseAndItsEdge) {
  ContourOwner square(SquareContour(10));
  const Point2 inside = {5, 5}, outside = {15, 5}, onEdge = {10, 3};
  EXPECT_EQ(ClassifyPointInContour(square.get(), &inside), 0);
  EXPECT_EQ(ClassifyPointInContour(square.get(), &outside), 1);
  EXPECT_EQ(ClassifyPointInContour(square.get(), &onEdge), 2);
  ReverseContour(square.get());
  EXPECT_EQ(ClassifyPointInContour(square.get(), &inside), 1);
  EXPECT_EQ(ClassifyPointInContour(square.get(), &outside), 0);
}

TEST(ClassifyPoint, LevelWithAVertexDecidedByALaterRay) {
  // the first ray from (5,5) runs through the vertex (10,5)
  ContourOwner diamond(ContourOf({LineEdge(5, 0, 10, 5), LineEdge(10, 5, 5, 10),
                                  LineEdge(5, 10, 0, 5), LineEdge(0, 5, 5, 0)}));
  const Point2 inside = {5, 5}, outside = {-3, 5};
  EXPECT_EQ(ClassifyPointInContour(diamond.get(), &inside), 0);
  EXPECT_EQ(ClassifyPointInContour(diamond.get(), &outside), 1);
}

// Beside the joint of two long edges in one line, nearer than a parameter
// step of the long edges is long (1e-6 of 4243 is 4e-3) but farther than
// the point tolerance. Every ray ran through the joint by the parameter, so
// none decided, and ten million directions were tried against every edge:
// a zigzag pass through a cell's cut line took most of a minute.
TEST(ClassifyPoint, BesideTheJointOfTwoLongEdgesInALine) {
  KernelToleranceScope scope(1e-6);
  ContourOwner cell(ContourOf({LineEdge(6000, 6000, 3000, 3000), LineEdge(3000, 3000, 0, 0),
                               LineEdge(0, 0, 6000, 0), LineEdge(6000, 0, 6000, 6000)}));
  // Moves 1.7e-5 down the diagonal from the joint at (3000,3000), then 2e-5 square to it; dividing
  // by the root of 2 splits each length over x and y. The region is the triangle below the
  // diagonal, so adding to x and taking from y goes inside.
  const double along = 3000 - 1.7e-5 / std::sqrt(2), aside = 2e-5 / std::sqrt(2);
  const Point2 on = {along, along}, inside = {along + aside, along - aside}, outside = {along - aside, along + aside};
  EXPECT_EQ(ClassifyPointInContour(cell.get(), &on), 2);
  EXPECT_EQ(ClassifyPointInContour(cell.get(), &inside), 0);
  EXPECT_EQ(ClassifyPointInContour(cell.get(), &outside), 1);
}

// The outer square is first in the list and the island last, and the tests pick them by that
// position.
ContourSet* SquareWithIsland() {
  PtrList* contours = NewPtrList();
  AppendPtrListItem(contours, SquareContour(10));
  // clockwise island 3..7
  AppendPtrListItem(contours, ContourOf({LineEdge(3, 3, 3, 7), LineEdge(3, 7, 7, 7),
                                         LineEdge(7, 7, 7, 3), LineEdge(7, 3, 3, 3)}));
  return NewContourSet(contours);
}

TEST(ClassifyPoint, RegionWithAnIsland) {
  ContourSet* set = SquareWithIsland();
  // The island runs clockwise, so its region side is outside it: (5,5) passes the square but fails
  // the island and gets 1, while (1,1) is on the region side of both.
  const Point2 inIsland = {5, 5}, inRegion = {1, 1}, onIsland = {3, 5}, outside = {11, 1};
  EXPECT_EQ(ClassifyPointInRegion(set, &inIsland), 1);
  EXPECT_EQ(ClassifyPointInRegion(set, &inRegion), 0);
  EXPECT_EQ(ClassifyPointInRegion(set, &onIsland), 2);
  EXPECT_EQ(ClassifyPointInRegion(set, &outside), 1);
  // A list without regions has nothing for the point to lie in, so the answer is 1 until the set
  // is added.
  PtrListOwner sets(NewPtrList());
  EXPECT_EQ(ClassifyPointInRegionList(sets.get(), &inRegion), 1);
  AppendPtrListItem(sets.get(), set);
  EXPECT_EQ(ClassifyPointInRegionList(sets.get(), &inRegion), 0);
  EXPECT_EQ(ClassifyPointInContourList(set->contours, &inRegion), 0);
  EXPECT_EQ(ClassifyPointInContourList(set->contours, &inIsland), 1);
  PtrNode* node = nullptr;
  // Within the clockwise island only the outer square has the point on its region side, so its
  // node is the one found.
  EXPECT_EQ(FindContourAroundPoint(set->contours, &inIsland, &node), 0);
  EXPECT_EQ(node, GetFirstPtrNode(set->contours));
  FreeContourSet(set);
}

// Many points against one region through the grid of its edges: the same
// codes as ClassifyPointInRegion, on edges and vertices, level with
// vertices (the first ray undecided), inside, in islands and outside.
struct ManyPointsCase {
  const char* name;
  ContourSet* (*region)();
};
// GoogleTest finds this by the argument type; without it a failing case would be printed as raw
// bytes.
void PrintTo(const ManyPointsCase& c, std::ostream* os) { *os << c.name; }

// n points round an ellipse bulging seven times, clockwise for an island.
std::vector<Point2> Wavy(int n, Point2 c, double rx, double ry, bool ccw) {
  std::vector<Point2> p;
  for (int k = 0; k < n; ++k) {
    // The factor m runs from 0.94 to 1.06, so a radius of 36 stays below 38.2. A negative t walks
    // the points clockwise.
    const double t = (ccw ? 1 : -1) * 2 * kPi * k / n, m = 1 + 0.06 * std::sin(7 * t);
    p.push_back({c.x + rx * m * std::cos(t), c.y + ry * m * std::sin(t)});
  }
  return p;
}

Contour* PolygonOf(const std::vector<Point2>& p, double bulge) {
  PtrList* edges = NewPtrList();
  for (size_t k = 0; k < p.size(); ++k) {
    const Point2& a = p[k];
    const Point2& b = p[(k + 1) % p.size()];
    // With a bulge, even sides become arcs and odd ones stay straight: 120 points at 0.2 give 60
    // arcs of 4 atan(0.2), about 45 degrees, and 60 lines.
    AppendPtrListItem(edges, bulge == 0 || k % 2 ? LineEdge(a.x, a.y, b.x, b.y) : ArcEdge(a.x, a.y, b.x, b.y, bulge));
  }
  return NewContour(nullptr, edges);
}

ContourSet* WavyWithIslands() {
  PtrList* contours = NewPtrList();
  AppendPtrListItem(contours, PolygonOf(Wavy(1000, {0, 0}, 36, 20, true), 0));
  // The islands reach at most 5.3 from centres 18 apart, so they touch neither each other nor the
  // outer outline. With them the region has 1000 + 3 * 200 = 1600 edges.
  for (double x : {-18, 0, 18}) AppendPtrListItem(contours, PolygonOf(Wavy(200, {x, 0}, 5, 5, false), 0));
  return NewContourSet(contours);
}

ContourSet* LinesAndArcs() {
  PtrList* contours = NewPtrList();
  AppendPtrListItem(contours, PolygonOf(Wavy(120, {0, 0}, 30, 30, true), 0.2));
  return NewContourSet(contours);
}

class ManyPointsInRegion : public testing::TestWithParam<ManyPointsCase> {
 protected:
  // A member, so the tolerance is set before the body builds the region and lasts until the body
  // has ended.
  KernelToleranceScope scope_{1e-6};
};

TEST_P(ManyPointsInRegion, AsEachPointAlone) {
  ContourSet* set = GetParam().region();
  std::vector<Point2> points;
  for (double x = -40; x <= 40; x += 1.37)
    for (double y = -24; y <= 24; y += 0.91) points.push_back({x, y});
  for (void* c : PtrItems(set->contours))
    for (void* e : PtrItems(static_cast<Contour*>(c)->edges)) {
      Point2 a, m;
      GetEdgeStartPoint(static_cast<Edge*>(e), &a);
      CurveMidPoint(static_cast<Edge*>(e)->curve, &m);
      // At -0.5 a level ray to the right runs through the vertex, and at -1e-7 the point is closer
      // to the vertex than the 1e-6 of the scope.
      for (const double dx : {0.0, -0.5, 0.5, -1e-7}) points.push_back({a.x + dx, a.y});
      points.push_back(m);
    }
  // NaN compares false with everything, so no range check sorts this point out by itself; the grid
  // still has to give the code the plain search gives.
  points.push_back({std::nan(""), 0});
  RegionPointClassifier classifier(set);
  int codes[4] = {};
  for (const Point2& p : points) {
    const int expected = ClassifyPointInRegion(set, &p);
    ASSERT_EQ(classifier.Classify(&p), expected) << p.x << " " << p.y;
    // The mask keeps the index within the four slots whatever the code is.
    ++codes[expected & 3];
  }
  // Agreement would also hold if all points were outside, so each of the three codes has to turn
  // up.
  EXPECT_GT(codes[0], 0);
  EXPECT_GT(codes[1], 0);
  EXPECT_GT(codes[2], 0);
  FreeContourSet(set);
}

const ManyPointsCase kManyPointsCases[] = {
    {"WavyLinesWithIslands", WavyWithIslands},
    {"LinesAndArcs", LinesAndArcs},
    // too few edges to grid
    {"SquareWithIsland", SquareWithIsland},
};

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Regions, ManyPointsInRegion, testing::ValuesIn(kManyPointsCases),
                         [](const auto& info) { return info.param.name; });

TEST(ContourArea, SquareAndHalfCircleCap) {
  ContourOwner square(SquareContour(10));
  EXPECT_NEAR(ContourArea(square.get()), 100, 1e-9);
  EXPECT_EQ(GetContourOrientation(square.get()), kCounterClockwise);
  // The arc takes the place of the top side: bulge 1 is a sweep of 4 atan(1), a half turn of
  // radius 5, which adds 25 * pi / 2 = 12.5 pi above the square.
  ContourOwner capped(ContourOf({LineEdge(0, 0, 10, 0), LineEdge(10, 0, 10, 10),
                                 ArcEdge(10, 10, 0, 10, 1), LineEdge(0, 10, 0, 0)}));
  EXPECT_NEAR(ContourArea(capped.get()), 100 + 12.5 * kPi, 1e-9);
  OrientContour(capped.get(), 0);
  EXPECT_NEAR(ContourArea(capped.get()), -100 - 12.5 * kPi, 1e-9);
  EXPECT_EQ(GetContourOrientation(capped.get()), kClockwise);
  // The ends are apart, so there is no enclosed side from which to tell an orientation.
  ContourOwner open(ContourOf({LineEdge(0, 0, 10, 0), LineEdge(10, 0, 10, 10)}));
  EXPECT_EQ(GetContourOrientation(open.get()), kNoOrientation);
  ContourSet* set = SquareWithIsland();
  // The clockwise 4 by 4 island counts as -16, so the signed areas simply add up.
  EXPECT_NEAR(ContourSetArea(set), 100 - 16, 1e-9);
  FreeContourSet(set);
}

// ---- Against an independent winding count on flattened boundaries

struct Seg {
  Point2 a, b;
  // Tangent of a quarter of the sweep, positive for counter-clockwise; 0 is a straight line.
  double bulge;
};

// Points of the arc from a to b with the given bulge, at most tol off it.
std::vector<Point2> Flatten(const Seg& s, double tol) {
  if (s.bulge == 0) return {s.a, s.b};
  const double chord = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
  const double sweep = 4 * std::atan(s.bulge);
  // For a chord of 1 and a bulge of 0.25 the sweep is 0.98 rad and r is 1.0625. The chord must not
  // be zero, since it divides below.
  const double r = chord / (2 * std::sin(std::fabs(sweep) / 2));
  // the centre lies left of the chord for a counter-clockwise arc under a half turn
  const Point2 mid = {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
  // Signed distance from the chord to the centre, 0.9375 in that example. At a half turn rounding
  // can leave r * r just below chord * chord / 4, and the max keeps the root from giving NaN.
  const double h = std::sqrt(std::max(0.0, r * r - chord * chord / 4)) * (s.bulge > 0 ? 1 : -1) *
                   (std::fabs(sweep) < kPi ? 1 : -1);
  const Point2 c = {mid.x - h * (s.b.y - s.a.y) / chord, mid.y + h * (s.b.x - s.a.x) / chord};
  const double a0 = std::atan2(s.a.y - c.y, s.a.x - c.x);
  // A chord over the angle 2 acos(1 - tol / r) strays exactly tol from the arc. With r = 1.0625
  // and tol = 1e-7 that is 8.7e-4 rad, so a sweep of 0.98 takes about 1130 pieces.
  const int n = static_cast<int>(std::ceil(std::fabs(sweep) / (2 * std::acos(1 - tol / r)))) + 1;
  std::vector<Point2> pts;
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + sweep * i / n;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  // The given ends replace the computed ones, so neighbouring pieces share a vertex exactly. With
  // a rounding gap between them, a ray at that level could miss a crossing or count it twice.
  pts.front() = s.a;
  pts.back() = s.b;
  return pts;
}

struct Flat {
  std::vector<Point2> pts;
  // Must enclose pts, because the winding count and the distance skip a piece by its box alone.
  Box2 box;
};

// Sends a ray from p towards larger x and adds 1 for a piece crossing it upwards, -1 for one
// crossing downwards. In the region the outer ring gives 1; in an island the clockwise ring brings
// it back to 0.
int Winding(const std::vector<Flat>& flats, const Point2& p) {
  int w = 0;
  for (const Flat& f : flats) {
    // A box wholly to the right is not skipped, since the ray runs into it.
    if (p.y < f.box.ymin || p.y > f.box.ymax || p.x > f.box.xmax) continue;
    for (std::size_t i = 0; i + 1 < f.pts.size(); ++i) {
      const Point2& a = f.pts[i];
      const Point2& b = f.pts[i + 1];
      // An end level with p counts as below, so a path through a vertex on the ray is counted
      // once. Level pieces drop out here too, which keeps the division below from being by zero.
      if ((a.y > p.y) == (b.y > p.y)) continue;
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x > p.x) w += b.y > a.y ? 1 : -1;
    }
  }
  return w;
}

// Exact only up to the margin: pieces whose box lies farther off are skipped, and 1e300 comes back
// when none is near.
double DistanceToFlat(const std::vector<Flat>& flats, const Point2& p, double margin) {
  double best = 1e300;
  for (const Flat& f : flats) {
    if (p.x < f.box.xmin - margin || p.x > f.box.xmax + margin || p.y < f.box.ymin - margin ||
        p.y > f.box.ymax + margin)
      continue;
    for (std::size_t i = 0; i + 1 < f.pts.size(); ++i) {
      const Point2& a = f.pts[i];
      const Point2& b = f.pts[i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
      // Place of the nearest point along the piece, held between its ends; a piece of no length
      // uses its start.
      const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
      best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
  }
  return best;
}

// A star-shaped ring of n lines and arcs about c, counter-clockwise or not.
std::vector<Seg> Ring(std::mt19937& rng, Point2 c, double rmin, double rmax, int n, bool ccw) {
  std::uniform_real_distribution<double> radius(rmin, rmax), bulge(-0.25, 0.25), turn(0, 2 * kPi);
  std::uniform_int_distribution<int> kind(0, 2);
  const double phase = turn(rng);
  std::vector<Point2> v;
  for (int i = 0; i < n; ++i) {
    const double a = phase + 2 * kPi * i / n, r = radius(rng);
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  // Turned before the bulges are drawn, so a positive bulge means a counter-clockwise arc in
  // either kind of ring.
  if (!ccw) std::reverse(v.begin(), v.end());
  std::vector<Seg> segs;
  for (int i = 0; i < n; ++i) segs.push_back({v[i], v[(i + 1) % n], kind(rng) == 0 ? 0 : bulge(rng)});
  return segs;
}

// At the start resolution, so that the on-boundary band (ten point
// tolerances) lies well within the 1e-6 left out around the boundary.
TEST(ClassifyPoint, RegionsAgreeWithAWindingCount) {
  KernelToleranceScope scope;
  ResetKernelTolerances();
  // The fixed seed repeats the engine's sequence, but the distributions may differ between
  // standard libraries, so the totals at the end can only be bounded.
  std::mt19937 rng(20261213);
  std::uniform_real_distribution<double> coord(-3.3, 3.3);
  int tested = 0, inside = 0;
  for (int region = 0; region < 50; ++region) {
    // The outer ring stays more than 1.9 from the origin, arcs included, and the islands reach at
    // most 1.62 from it with centres 2 apart. The rings therefore never touch, and a nonzero
    // winding means inside the region.
    std::vector<std::vector<Seg>> rings = {Ring(rng, {0, 0}, 2.4, 3, 7, true),
                                           Ring(rng, {-1, 0}, 0.3, 0.6, 4, false),
                                           Ring(rng, {1, 0.2}, 0.3, 0.6, 5, false)};
    PtrList* contours = NewPtrList();
    std::vector<Flat> flats;
    for (const auto& ring : rings) {
      PtrList* edges = NewPtrList();
      for (const Seg& s : ring) {
        AppendPtrListItem(edges, ArcEdge(s.a.x, s.a.y, s.b.x, s.b.y, s.bulge));
        Flat f{Flatten(s, 1e-7), {}};
        f.box = {f.pts[0].x, f.pts[0].y, f.pts[0].x, f.pts[0].y};
        for (const Point2& q : f.pts) {
          f.box.xmin = std::min(f.box.xmin, q.x);
          f.box.ymin = std::min(f.box.ymin, q.y);
          f.box.xmax = std::max(f.box.xmax, q.x);
          f.box.ymax = std::max(f.box.ymax, q.y);
        }
        flats.push_back(std::move(f));
      }
      AppendPtrListItem(contours, NewContour(nullptr, edges));
    }
    ContourSet* set = NewContourSet(contours);
    for (int i = 0; i < 200; ++i) {
      const Point2 p = {coord(rng), coord(rng)};
      // The flattened arcs are off by up to 1e-7 and points this near may get code 2, so the strip
      // is left out and only 0 or 1 can be expected.
      if (DistanceToFlat(flats, p, 1e-6) <= 1e-6) continue;
      const int expected = Winding(flats, p) != 0 ? 0 : 1;
      ASSERT_EQ(ClassifyPointInRegion(set, &p), expected)
          << "region " << region << " point " << p.x << " " << p.y;
      ++tested;
      inside += expected == 0;
    }
    FreeContourSet(set);
  }
  EXPECT_GT(tested, 9900);
  EXPECT_GT(inside, 2000);
}

}  // namespace

namespace {

TEST(ContourRoles, BoundaryIslandAndBoxes) {
  ContourSet* set = SquareWithIsland();
  AddRoleToSet(set, 8);
  MarkSetIsland(set);
  // Marking as boundary has to replace the island role and leave the unrelated role 8 in place.
  MarkSetBoundary(set);
  for (void* c : PtrItems(set->contours))
    for (void* e : PtrItems(static_cast<Contour*>(c)->edges))
      EXPECT_EQ(static_cast<Edge*>(e)->roles, 8u | kEdgeRoleBoundary);
  EXPECT_EQ(FindSetEdgeWithRole(set, 8), GetFirstEdge(static_cast<Contour*>(GetFirstPtrListItem(set->contours))));
  ClearSetRoles(set);
  // The mask has all bits set, so null means that no edge kept any role.
  EXPECT_EQ(FindSetEdgeWithRole(set, ~0u), nullptr);
  AddAttributeToSet(set, 4);
  EXPECT_EQ(static_cast<Contour*>(GetLastPtrListItem(set->contours))->attributes, 4u);
  ClearSetAttributes(set);
  EXPECT_EQ(static_cast<Contour*>(GetLastPtrListItem(set->contours))->attributes, 0u);

  auto* island = static_cast<Contour*>(GetLastPtrListItem(set->contours));
  // A wrong box to start from: merely growing it would leave xmin at 0 instead of 3.
  island->box = {0, 0, 0, 0};
  RecomputeContourBox(island);
  EXPECT_EQ(island->box.xmin, 3);
  EXPECT_EQ(island->box.ymax, 7);
  Box2 all;
  BoxOfContours(set->contours, &all);
  EXPECT_EQ(all.xmax, 10);
  EXPECT_EQ(all.ymin, 0);
  // the outer square's middle lies on the island's region side (outside it)
  auto* outer = static_cast<Contour*>(GetFirstPtrListItem(set->contours));
  EXPECT_EQ(FindInnerContour(outer, island), outer);
  FreeContourSet(set);
}

}  // namespace
