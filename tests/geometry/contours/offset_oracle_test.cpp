// Region offsets of random star-shaped polygons against Clipper's offset.
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/edge_query.h"

namespace {

constexpr double kScale = 1e6;  // Clipper's integer grid: 1e-6 drawing units

std::vector<Point2> StarPolygon(std::mt19937& rng) {
  // One vertex in each of n equal sectors around the centre, which sees
  // the whole boundary.
  std::uniform_int_distribution<int> count(5, 16);
  std::uniform_real_distribution<double> within(0, 0.8);
  std::uniform_real_distribution<double> radius(3, 10);
  const int n = count(rng);
  std::vector<Point2> pts;
  for (int k = 0; k < n; ++k) {
    const double a = (k + within(rng)) / n * 2 * 3.14159265358979323846;
    const double r = radius(rng);
    // Snapped to the grid so that both sides offset the same polygon.
    pts.push_back({std::round(r * std::cos(a) * kScale) / kScale,
                   std::round(r * std::sin(a) * kScale) / kScale});
  }
  return pts;
}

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

// The polygon as a region; its joint repair straightens nearly collinear
// corners, so the oracle is given the repaired corners.
ContourSet* KernelPolygon(std::vector<Point2>* pts) {
  PtrList* edges = NewPtrList();
  for (size_t i = 0; i < pts->size(); ++i)
    AppendPtrListItem(
        edges, NewEdge(nullptr, NewLineCurve(&(*pts)[i], &(*pts)[(i + 1) % pts->size()]), 1));
  Contour* c = NewContour(nullptr, edges);
  CloseContourGaps(c, GetContourToleranceFactor() * PointTolerance);
  pts->clear();
  for (void* e : PtrItems(c->edges)) {
    Point2 p;
    GetEdgeStartPoint(static_cast<Edge*>(e), &p);
    pts->push_back(p);
  }
  return NewContourSetOfContour(c);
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
