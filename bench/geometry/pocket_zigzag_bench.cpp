// The zigzag pocket from boundary and island curves to the finished tool
// path, on the contour-parallel pocket's two shapes, against a Clipper
// offset loop clearing the same shapes at equal tolerance.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/base/curve.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/offset_options.h"
#include "geometry/contours/region_building.h"
#include "bench/geometry/paired_timing.h"
#include "bench/geometry/pocket_bench_shapes.h"
#include "geometry/toolpath/pocket_zigzag.h"
#include "geometry/toolpath/tool_path_options.h"

namespace {

using namespace pocket_bench;

constexpr double kAngle = 0.012345 * std::numbers::pi / 180;  // as the pocket command cuts

const Shape& ShapeOf(int index) {
  static const Shape shapes[] = {RectangleWithIsland(), WavyOutlineWithIslands()};
  return shapes[index];
}

// The kernel road: curves (freed here), regions, tool-centre regions,
// zigzag passes.
int ZigzagPocketOf(PtrList* curves, const Point2& start, int* passes, int* chains) {
  PtrList* regions = NewPtrList();
  BuildRegionsFromCurves(curves, nullptr, 0, 1e-4, regions);
  FreePtrListAndItems(curves, FreeCurveItem);
  OffsetOptions* offset = NewOffsetOptions();
  PtrList* centres = OffsetContourSets(regions, -kToolRadius, offset, nullptr);
  FreeOffsetOptions(offset);
  FreePtrListAndItems(regions, FreeContourSetItem);
  ToolPathOptions* options = NewToolPathOptions();
  SetToolRadiusOption(options, kToolRadius);
  SetStepOverOption(options, kStepOver);
  SetAngleOption(options, kAngle);
  SetStartPointOption(options, &start);
  ToolPath* path = NewToolPath();
  const int result = PocketZigzag(centres, options, path);
  // Passes: the straight moves along the pass direction; chains: the
// contour passes of the path.
  *passes = 0;
  *chains = 0;
  const Point2 u = {std::cos(kAngle), std::sin(kAngle)};
  for (void* item : PtrItems(path->items)) {
    const auto* i = static_cast<const ToolPathItem*>(item);
    if (i->kind != kToolPathContourPass) continue;
    ++*chains;
    for (void* e : PtrItems(std::get<Contour*>(i->payload)->edges)) {
      const auto* edge = static_cast<const Edge*>(e);
      Point2 a, b;
      GetEdgeStartPoint(edge, &a);
      GetEdgeEndPoint(edge, &b);
      const Point2 v = {b.x - a.x, b.y - a.y};
      const double length = VectorLength(&v);
      if (edge->curve->kind == kCurveLine && length > 1e-3 &&
          std::fabs(CrossProduct(&u, &v)) <= 1e-7 * length)
        ++*passes;
    }
  }
  FreeToolPath(path);
  FreeToolPathOptions(options);
  FreePtrListAndItems(centres, FreeContourSetItem);
  return result;
}

int ZigzagPocket(const Shape& s, int* passes, int* chains) { return ZigzagPocketOf(ShapeCurves(s), s.start, passes, chains); }

void BM_ZigzagAgainstClipper(benchmark::State& state) {
  KernelToleranceScope scope(1e-6);
  const Shape& s = ShapeOf(static_cast<int>(state.range(0)));
  const ClipperLib::Paths clipperShape = ClipperShape(s);
  int passes = 0, chains = 0, rings = 0, result = 0;
  paired_timing::TimePair(
      state, "zigzag", [&] { result = ZigzagPocket(s, &passes, &chains); }, "clipper",
      [&] { rings = ClipperOffsetLoop(clipperShape); });
  state.counters["passes"] = passes;
  state.counters["chains"] = chains;  // cut moves between two rapids
  state.counters["clipper_rings"] = rings;
  if (result != 1) state.SkipWithError("the zigzag pocket failed");
}
BENCHMARK(BM_ZigzagAgainstClipper)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A D, 40 x 50 with a half circle of radius 25, whose half circle is one
// arc or (as importers give curves) 300 lines; the zigzag starts where the
// program's drawing of it was started. The lines should cost no more than
// a few times the arc: a pass through the start point's cut line beside
// the end of a long edge once took a hundred times as long.
PtrList* DShapeCurves(bool lines) {
  PtrList* curves = NewPtrList();
  const auto line = [&](Point2 a, Point2 b) { AppendPtrListItem(curves, NewLineCurve(&a, &b)); };
  line({0, 0}, {40, 0});
  if (lines) {
    Point2 from = {40, 0};
    for (int k = 1; k <= 300; ++k) {
      const double a = -std::numbers::pi / 2 + std::numbers::pi * k / 300;
      const Point2 to = k == 300 ? Point2{40, 50} : Point2{40 + 25 * std::cos(a), 25 + 25 * std::sin(a)};
      line(from, to);
      from = to;
    }
  } else {
    const Point2 centre = {40, 25};
    AppendPtrListItem(curves, NewArcCurve(&centre, 25, -std::numbers::pi / 2, std::numbers::pi, 1));
  }
  line({40, 50}, {0, 50});
  line({0, 50}, {0, 0});
  return curves;
}

void BM_ZigzagDOfLinesAgainstArc(benchmark::State& state) {
  KernelToleranceScope scope(1e-6);
  const Point2 start = {32.499931462, 25.020917317};
  int passes = 0, chains = 0, result = 1;
  paired_timing::TimePair(
      state, "lines", [&] { result = std::min(result, ZigzagPocketOf(DShapeCurves(true), start, &passes, &chains)); },
      "arc", [&] {
        int arcPasses = 0, arcChains = 0;
        result = std::min(result, ZigzagPocketOf(DShapeCurves(false), start, &arcPasses, &arcChains));
      });
  state.counters["passes"] = passes;
  if (result != 1) state.SkipWithError("the zigzag pocket failed");
}
BENCHMARK(BM_ZigzagDOfLinesAgainstArc)->Unit(benchmark::kMillisecond);

}  // namespace
