// Region offsets of random star-shaped polygons against Clipper's offset.
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/edge_query.h"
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
