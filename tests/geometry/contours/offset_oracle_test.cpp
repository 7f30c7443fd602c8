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
    {"Circle2000Tool4", [] { return Ellipse(25, 25, 2000); }, 2, 1.6},
    {"Wavy1000Tool1", [] { return Wavy(1000); }, 0.5, 0.4},
    {"Wavy400Tool4", [] { return Wavy(400); }, 2, 1.6},
};

INSTANTIATE_TEST_SUITE_P(ManyLines, ShrinkingManyLines, testing::ValuesIn(kShrinkCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
