// The contour-parallel pocket from the drawing's curves to the finished
// tool path (regions, tool-radius offset, ring tree, emission), beside a
// plain polygon offset loop (Clipper: shrink by the tool radius, then by the
// step-over until nothing is left) at the same tolerance, on
//   rectangle: 100 x 60 with a central island of diameter 20;
//   wavy: a 1000-vertex outline with 20 islands.
// Both times, their ratio and both ring counts are reported as counters.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/base/curve.h"
#include "geometry/base/ptr_list.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/region_building.h"
#include "geometry/toolpath/pocket_contour_parallel.h"

namespace {

constexpr double kToolRadius = 3;
constexpr double kStepOver = 2;
constexpr double kGrid = 1e5;          // Clipper units per millimetre (1e-5 grid)
constexpr double kArcTolerance = 1e-3;  // NC resolution at 3 decimals

struct Island {
  Point2 centre;
  double radius;
};

struct Shape {
  std::vector<Point2> outline;  // counter-clockwise
  std::vector<Island> islands;
};

Shape Rectangle() {
  return {{{0, 0}, {100, 0}, {100, 60}, {0, 60}}, {{{50, 30}, 10}}};
}

Shape Wavy() {
  Shape s;
  for (int k = 0; k < 1000; ++k) {
    const double t = 2 * std::numbers::pi * k / 1000;
    const double m = 1 + 0.03 * std::sin(7 * t);
    s.outline.push_back({100 * m * std::cos(t), 60 * m * std::sin(t)});
  }
  for (double x : {-60, -30, 0, 30, 60})
    for (double y : {-30, -10, 10, 30}) s.islands.push_back({{x, y}, 4});
  return s;
}

// The kernel road of a pocket stage: curves, regions, the inward offset by
// the tool radius, the pocket. Returns the ring passes cut.
int KernelPocket(const Shape& shape) {
  PtrList* curves = NewPtrList();
  const size_t n = shape.outline.size();
  for (size_t i = 0; i < n; ++i)
    AppendPtrListItem(curves, NewLineCurve(&shape.outline[i], &shape.outline[(i + 1) % n]));
  for (const Island& island : shape.islands)
    AppendPtrListItem(curves, NewCircleCurve(&island.centre, island.radius));
  PtrList* regions = NewPtrList();
  BuildRegionsFromCurves(curves, nullptr, 0, 1e-4, regions);
  PtrList* centres = OffsetContourSets(regions, -kToolRadius, nullptr, nullptr);
  ToolPathOptions* options = NewToolPathOptions();
  SetToolRadiusOption(options, kToolRadius);
  SetStepOverOption(options, kStepOver);
  SetResidualPassOption(options, 0);
  ToolPath* path = NewToolPath();
  PocketContourParallel(centres, options, path);
  int rings = 0;
  for (void* item : PtrItems(path->items))
    if (static_cast<ToolPathItem*>(item)->kind == kToolPathContourPass) ++rings;
  FreeToolPath(path);
  FreeToolPathOptions(options);
  FreePtrListAndItems(centres, FreeContourSetItem);
  FreePtrListAndItems(regions, FreeContourSetItem);
  FreePtrListAndItems(curves, [](void* c) { FreeCurve(static_cast<Curve*>(c)); });
  return rings;
}

ClipperLib::IntPoint GridPoint(double x, double y) {
  return {static_cast<ClipperLib::cInt>(std::llround(x * kGrid)),
          static_cast<ClipperLib::cInt>(std::llround(y * kGrid))};
}

// The outline and the islands (clockwise, flattened within the arc
// tolerance) on the integer grid.
ClipperLib::Paths ClipperShape(const Shape& shape) {
  ClipperLib::Paths paths(1);
  for (const Point2& p : shape.outline) paths[0].push_back(GridPoint(p.x, p.y));
  for (const Island& island : shape.islands) {
    const double step = 2 * std::acos(1 - kArcTolerance / island.radius);
    const int count = static_cast<int>(std::ceil(2 * std::numbers::pi / step));
    ClipperLib::Path hole;
    for (int k = 0; k < count; ++k) {
      const double t = -2 * std::numbers::pi * k / count;
      hole.push_back(GridPoint(island.centre.x + island.radius * std::cos(t),
                               island.centre.y + island.radius * std::sin(t)));
    }
    paths.push_back(hole);
  }
  return paths;
}

int ClipperOffsetLoop(const ClipperLib::Paths& shape) {
  ClipperLib::Paths current = shape;
  int rings = 0;
  double delta = -kToolRadius * kGrid;
  while (true) {
    ClipperLib::ClipperOffset offset(2.0, kArcTolerance * kGrid);
    offset.AddPaths(current, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths next;
    offset.Execute(next, delta);
    if (next.empty()) break;
    rings += static_cast<int>(next.size());
    current.swap(next);
    delta = -kStepOver * kGrid;
  }
  return rings;
}

void PocketBench(benchmark::State& state, const Shape& shape) {
  SetResolution(1e-6);
  const ClipperLib::Paths clipperShape = ClipperShape(shape);
  using Clock = std::chrono::steady_clock;
  double kernelSeconds = 0, clipperSeconds = 0;
  int kernelRings = 0, clipperRings = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    kernelRings = KernelPocket(shape);
    const auto t1 = Clock::now();
    clipperRings = ClipperOffsetLoop(clipperShape);
    const auto t2 = Clock::now();
    kernelSeconds += std::chrono::duration<double>(t1 - t0).count();
    clipperSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["kernel_ms"] = 1e3 * kernelSeconds / n;
  state.counters["clipper_ms"] = 1e3 * clipperSeconds / n;
  state.counters["ratio"] = clipperSeconds > 0 ? kernelSeconds / clipperSeconds : 0;
  state.counters["kernel_rings"] = kernelRings;
  state.counters["clipper_rings"] = clipperRings;
}

void BM_PocketRectangleWithIsland(benchmark::State& state) { PocketBench(state, Rectangle()); }
void BM_PocketWavyTwentyIslands(benchmark::State& state) { PocketBench(state, Wavy()); }

BENCHMARK(BM_PocketRectangleWithIsland)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocketWavyTwentyIslands)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
