// Region offsets of random star-shaped polygons against Clipper's offset.
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/base/curve.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/region_building.h"
#include "tests/geometry/contours/star_polygons.h"

namespace {

struct OracleResult {
  double area = 0;
  double perimeter = 0;
};

OracleResult ClipperOffsetArea(const std::vector<Point2>& pts, double d) {
  ClipperLib::Path path;
  for (const Point2& p : pts)
    path.push_back({static_cast<ClipperLib::cInt>(std::llround(p.x * kScale)),
                    static_cast<ClipperLib::cInt>(std::llround(p.y * kScale))});
  ClipperLib::ClipperOffset offset;
  offset.ArcTolerance = 1e-4 * kScale;
  offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  ClipperLib::Paths solution;
  offset.Execute(solution, d * kScale);
  OracleResult r;
  for (const auto& p : solution) {
    r.area += ClipperLib::Area(p) / (kScale * kScale);
    for (size_t i = 0; i < p.size(); ++i) {
      const auto& a = p[i];
      const auto& b = p[(i + 1) % p.size()];
      r.perimeter += std::hypot(double(b.X - a.X), double(b.Y - a.Y)) / kScale;
    }
  }
  return r;
}

double KernelOffsetArea(ContourSet* set, double d) {
  PtrList* out = OffsetContours(set, d, nullptr, nullptr);
  double area = 0;
  for (void* r : PtrItems(out)) area += ContourSetArea(static_cast<ContourSet*>(r));
  FreePtrListAndItems(out, FreeContourSetItem);
  return area;
}

TEST(OffsetOracleTest, StarPolygonsAgreeWithClipper) {
  KernelToleranceScope scope;
  SetResolution(1e-6);
  std::mt19937 rng(20261213);
  for (int i = 0; i < 200; ++i) {
    std::vector<Point2> pts = StarPolygon(rng);
    ContourSet* set = KernelPolygon(&pts);
    for (const double d : {0.5, -0.5, 2.0, -2.0}) {
      const OracleResult oracle = ClipperOffsetArea(pts, d);
      const double area = KernelOffsetArea(set, d);
      ASSERT_NEAR(area, oracle.area, 1e-4 * std::max(oracle.perimeter, 1.0))
          << "polygon " << i << " offset by " << d;
    }
    FreeContourSet(set);
  }
}

}  // namespace

namespace {

// Outlines of many short lines shrunk step by step as a pocket's rings are
// made (the tool radius, then the step-over again and again), against
// Clipper's offset of the outline by the sum: shrinking composes. Where the
// offsets of the lines near a sharp end of the shrunk outline crossed one
// another in a fan, the kernel once kept pieces of the fan, the ring came
// out open and was dropped, and the rings stopped with the middle left.
struct ShrinkCase {
  const char* name;
  std::vector<Point2> (*outline)();
  double radius, step;
};
void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }

std::vector<Point2> Ellipse(double a, double b, int n) {
  std::vector<Point2> pts;
  for (int k = 0; k < n; ++k) {
    const double t = 2 * 3.14159265358979323846 * k / n;
    pts.push_back({std::round(a * std::cos(t) * kScale) / kScale, std::round(b * std::sin(t) * kScale) / kScale});
  }
  return pts;
}

// Bulging seven times round, like a gear of round teeth.
std::vector<Point2> Wavy(int n) {
  std::vector<Point2> pts;
  for (int k = 0; k < n; ++k) {
    const double t = 2 * 3.14159265358979323846 * k / n, m = 1 + 0.06 * std::sin(7 * t);
    pts.push_back({std::round(36 * m * std::cos(t) * kScale) / kScale, std::round(20 * m * std::sin(t) * kScale) / kScale});
  }
  return pts;
}

class ShrinkingManyLines : public testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrinkingManyLines, EveryStepAgreesWithClipperUntilNothingIsLeft) {
  KernelToleranceScope scope;
  SetResolution(1e-6);
  const ShrinkCase& c = GetParam();
  std::vector<Point2> pts = c.outline();
  ContourSet* set = KernelPolygon(&pts);
  PtrList* regions = OffsetContours(set, -c.radius, nullptr, nullptr);
  FreeContourSet(set);
  double d = c.radius;
  int steps = 0;
  for (;; d += c.step, ++steps) {
    SCOPED_TRACE(testing::Message() << "shrunk by " << d);
    const OracleResult oracle = ClipperOffsetArea(pts, -d);
    double area = 0;
    for (void* r : PtrItems(regions)) area += ContourSetArea(static_cast<ContourSet*>(r));
    ASSERT_NEAR(area, oracle.area, 1e-4 * std::max(oracle.perimeter, 1.0));
    if (GetPtrListCount(regions) == 0) break;
    // The rings go on inside the first piece, as the ring tree grows them
    // one region at a time; these outlines stay one piece.
    ASSERT_EQ(GetPtrListCount(regions), 1);
    PtrList* next = OffsetOuterContour(static_cast<ContourSet*>(GetFirstPtrListItem(regions)), -c.step, nullptr, nullptr);
    FreePtrListAndItems(regions, FreeContourSetItem);
    regions = next;
  }
  FreePtrListAndItems(regions, FreeContourSetItem);
  EXPECT_GT(steps, 2);
}

const ShrinkCase kShrinkCases[] = {
    // the ellipse of the report: 500 lines, semi-axes 40 and 18, tool 1
    {"Ellipse500Tool1", [] { return Ellipse(40, 18, 500); }, 0.5, 0.4},
    {"Ellipse500Tool4", [] { return Ellipse(40, 18, 500); }, 2, 1.6},
    {"Ellipse100Tool1", [] { return Ellipse(30, 12, 100); }, 0.5, 0.4},
    {"Ellipse1000Tool10", [] { return Ellipse(40, 18, 1000); }, 5, 4},
    {"Circle1000Tool4", [] { return Ellipse(25, 25, 1000); }, 2, 1.6},
    {"Wavy1000Tool1", [] { return Wavy(1000); }, 0.5, 0.4},
    {"Wavy400Tool4", [] { return Wavy(400); }, 2, 1.6},
};

INSTANTIATE_TEST_SUITE_P(ManyLines, ShrinkingManyLines, testing::ValuesIn(kShrinkCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// An outline with islands, all of many short lines, built into regions as
// the pocket builds them and shrunk as its rings are: the region less the
// tool radius, then each piece's outer contour again and again by the
// step-over (the islands staying as they are until the outer contour runs
// into them), against Clipper doing the same, step by step. The numbers
// are those of a drawing far from the origin moved near it, as the pocket
// works on them: a hair off those of the same drawing near the origin,
// enough for the offsets' fans to cross otherwise. There, the kernel once
// kept runs of a fan that lay a few hundred-thousandths inside the
// distance, and the rings stopped with the middle uncut.
struct IslandShrinkCase {
  const char* name;
  double radius, step, far;
};
void PrintTo(const IslandShrinkCase& c, std::ostream* os) { *os << c.name; }

// n lines round (c + (a·m·cos t, b·m·sin t)), m = 1 + w·sin 7t, counter-
// clockwise; each point as a drawing `far` out holds it, moved back.
std::vector<Point2> FarRound(Point2 c, double a, double b, int n, double w, double far) {
  std::vector<Point2> pts;
  for (int k = 0; k < n; ++k) {
    const double t = 2 * 3.14159265358979323846 * k / n, m = 1 + w * std::sin(7 * t);
    pts.push_back({(c.x + a * m * std::cos(t) + far) - far, c.y + b * m * std::sin(t)});
  }
  return pts;
}

ClipperLib::Path ClipperPath(const std::vector<Point2>& pts, bool reversed) {
  ClipperLib::Path path;
  for (const Point2& p : pts)
    path.push_back({static_cast<ClipperLib::cInt>(std::llround(p.x * kScale)),
                    static_cast<ClipperLib::cInt>(std::llround(p.y * kScale))});
  if (reversed) std::reverse(path.begin(), path.end());
  return path;
}

// A region as Clipper holds it: its outer path and its holes.
struct ClipperRegion {
  ClipperLib::Path outer;
  ClipperLib::Paths holes;
};

std::vector<ClipperRegion> ClipperRegionsOf(const ClipperLib::PolyTree& tree) {
  std::vector<ClipperRegion> regions;
  for (ClipperLib::PolyNode* n = tree.GetFirst(); n; n = n->GetNext()) {
    if (n->IsHole()) continue;
    ClipperRegion r{n->Contour, {}};
    for (const ClipperLib::PolyNode* h : n->Childs) r.holes.push_back(h->Contour);
    regions.push_back(r);
  }
  return regions;
}

std::vector<ClipperRegion> ClipperShrink(const ClipperLib::Paths& outerOnly, const ClipperLib::Paths& holes, double by) {
  ClipperLib::ClipperOffset offset;
  offset.ArcTolerance = 1e-4 * kScale;
  offset.AddPaths(outerOnly, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  ClipperLib::Paths shrunk;
  offset.Execute(shrunk, -by * kScale);
  ClipperLib::Clipper clip;
  clip.AddPaths(shrunk, ClipperLib::ptSubject, true);
  clip.AddPaths(holes, ClipperLib::ptClip, true);
  ClipperLib::PolyTree tree;
  clip.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return ClipperRegionsOf(tree);
}

double ClipperArea(const std::vector<ClipperRegion>& regions, double* perimeter) {
  double area = 0;
  for (const ClipperRegion& r : regions) {
    ClipperLib::Paths all = r.holes;
    all.push_back(r.outer);
    for (const ClipperLib::Path& p : all) {
      area += ClipperLib::Area(p) / (kScale * kScale);
      for (size_t i = 0; i < p.size(); ++i)
        *perimeter += std::hypot(double(p[(i + 1) % p.size()].X - p[i].X), double(p[(i + 1) % p.size()].Y - p[i].Y)) /
                      kScale;
    }
  }
  return area;
}

class ShrinkingManyLinesWithIslands : public testing::TestWithParam<IslandShrinkCase> {};

TEST_P(ShrinkingManyLinesWithIslands, EveryStepAgreesWithClipperUntilNothingIsLeft) {
  KernelToleranceScope scope;
  SetResolution(1e-6);
  const IslandShrinkCase& c = GetParam();
  const std::vector<std::vector<Point2>> loops = {FarRound({0, 0}, 48, 28, 600, 0, c.far),
                                                  FarRound({-20, 0}, 7, 7, 200, 0, c.far),
                                                  FarRound({18, 2}, 12, 6, 300, 0.05, c.far)};
  PtrList* curves = NewPtrList();
  for (const std::vector<Point2>& pts : loops)
    for (size_t i = 0; i < pts.size(); ++i) AppendPtrListItem(curves, NewLineCurve(&pts[i], &pts[(i + 1) % pts.size()]));
  PtrList* walls = NewPtrList();
  ASSERT_GT(BuildRegionsFromCurves(curves, nullptr, 0, 0.0001, walls), 0);
  FreePtrListAndItems(curves, FreeCurveItem);
  ASSERT_EQ(GetPtrListCount(walls), 1);
  PtrList* level = OffsetContours(static_cast<ContourSet*>(GetFirstPtrListItem(walls)), -c.radius, nullptr, nullptr);
  FreePtrListAndItems(walls, FreeContourSetItem);
  // Clipper: the islands as holes, the whole shrunk by the radius first.
  ClipperLib::Paths all = {ClipperPath(loops[0], false), ClipperPath(loops[1], true), ClipperPath(loops[2], true)};
  std::vector<ClipperRegion> oracle;
  {
    ClipperLib::ClipperOffset offset;
    offset.ArcTolerance = 1e-4 * kScale;
    offset.AddPaths(all, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::PolyTree tree;
    offset.Execute(tree, -c.radius * kScale);
    oracle = ClipperRegionsOf(tree);
  }
  int steps = 0;
  for (;; ++steps) {
    SCOPED_TRACE(testing::Message() << "step " << steps);
    double perimeter = 0;
    const double expected = ClipperArea(oracle, &perimeter);
    double area = 0;
    for (void* r : PtrItems(level)) area += ContourSetArea(static_cast<ContourSet*>(r));
    ASSERT_NEAR(area, expected, 1e-4 * std::max(perimeter, 1.0));
    if (GetPtrListCount(level) == 0) break;
    PtrList* next = NewPtrList();
    for (void* r : PtrItems(level)) OffsetOuterContour(static_cast<ContourSet*>(r), -c.step, nullptr, next);
    FreePtrListAndItems(level, FreeContourSetItem);
    level = next;
    std::vector<ClipperRegion> shrunk;
    for (const ClipperRegion& r : oracle)
      for (const ClipperRegion& piece : ClipperShrink({r.outer}, r.holes, c.step)) shrunk.push_back(piece);
    oracle = shrunk;
  }
  FreePtrListAndItems(level, FreeContourSetItem);
  EXPECT_GT(steps, 2);
}

const IslandShrinkCase kIslandShrinkCases[] = {
    {"Tool4", 2, 1.6, 0},
    // the pocket of the report's shapes at x = 3000
    {"Tool4Far3000", 2, 1.6, 3000},
    {"Tool10Far3000", 5, 4, 3000},
};

INSTANTIATE_TEST_SUITE_P(ManyLines, ShrinkingManyLinesWithIslands, testing::ValuesIn(kIslandShrinkCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
