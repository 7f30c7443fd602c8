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
#include "bench/geometry/pocket_bench_shapes.h"
#include "geometry/toolpath/pocket_contour_parallel.h"

namespace {

using namespace pocket_bench;

// The kernel road of a pocket stage: curves, regions, the inward offset by
// the tool radius, the pocket. Returns the ring passes cut.
int KernelPocket(const Shape& shape) {
  PtrList* curves = ShapeCurves(shape);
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

void BM_PocketRectangleWithIsland(benchmark::State& state) { PocketBench(state, RectangleWithIsland()); }
void BM_PocketWavyTwentyIslands(benchmark::State& state) { PocketBench(state, WavyOutlineWithIslands()); }

BENCHMARK(BM_PocketRectangleWithIsland)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocketWavyTwentyIslands)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
