// Stages of the pocket road on outlines drawn as many short lines, as every
// importer delivers curves, each against the same outline with arcs. The
// lines should cost no more than a few times the arcs; each row once took
// from a hundred to several thousand times as long, its edges paired with
// every other edge:
//   rings, wide step: a circle of 2000 lines, a step-over above the tool
//     radius (the areas the rings leave are worked out by region booleans);
//   rings, D: the D of 300 lines with a tool of 1;
//   slot offset: a slot a hair wider than the tool whose ends are 300
//     lines, offset by the tool radius (the offsets of an end's lines all
//     cross one another near its centre);
//   regions: an outline and three islands of 800 lines each, built into a
//     region and offset by the tool radius;
//   rings, nearly vanishing: the ring pocket with tool 4 and step-over 1.6
//     of a circle, a D and a slot of radius 6.801 (the last ring runs round
//     a disk 0.001 across) and of a rectangle whose corners are 0.001
//     rounder than the tool, each offset line crossing nearly every other
//     one (half a minute to four minutes, growing with the third to fourth
//     power of the lines);
//   rings, a thousandth tighter: the D and the slot of radius 6.799, the
//     rectangle with corners of 1.999, and a slot 0.01 long and 4.001
//     wide, whose offset lines cross one another past the centres of the
//     runs (seconds to a quarter of a minute).
// lines_ms, arc_ms and their ratio are the counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "bench/geometry/paired_timing.h"
#include "geometry/base/curve.h"
#include "geometry/base/ptr_list.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/region_building.h"
#include "geometry/toolpath/pocket_contour_parallel.h"
#include "geometry/toolpath/pocket_pass_bound.h"
#include "geometry/toolpath/tool_path_options.h"

namespace {

// Appends the curves of a closed outline: an arc from a to b (counter-
// clockwise about c, sweep s) as one arc or as n lines.
struct OutlineDrawer {
  PtrList* curves;
  bool lines;
  int n;
  void Line(Point2 a, Point2 b) const { AppendPtrListItem(curves, NewLineCurve(&a, &b)); }
  void Arc(Point2 c, double r, double start, double sweep) const {
    if (!lines) {
      AppendPtrListItem(curves, NewArcCurve(&c, r, start, sweep, 1));
      return;
    }
    Point2 from = {c.x + r * std::cos(start), c.y + r * std::sin(start)};
    for (int k = 1; k <= n; ++k) {
      const double a = start + sweep * k / n;
      const Point2 to = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
      Line(from, to);
      from = to;
    }
  }
  void Circle(Point2 c, double r) const {
    if (lines) Arc(c, r, 0, 2 * std::numbers::pi);
    else AppendPtrListItem(curves, NewCircleCurve(&c, r));
  }
};

// The regions of the curves as the pocket command builds them, the curves
// freed.
PtrList* RegionsOf(PtrList* curves) {
  PtrList* regions = NewPtrList();
  BuildRegionsFromCurves(curves, nullptr, 0, 1e-4, regions);
  FreePtrListAndItems(curves, FreeCurveItem);
  for (void* r : PtrItems(regions)) MarkSetBoundary(static_cast<ContourSet*>(r));
  SmoothArcJoints(regions);
  return regions;
}

// The tool-centre regions: the regions offset inward by the tool radius.
PtrList* CentresOf(PtrList* regions, double toolRadius) {
  PtrList* centres = NewPtrList();
  for (void* r : PtrItems(regions)) OffsetContours(static_cast<ContourSet*>(r), -toolRadius, nullptr, centres);
  FreePtrListAndItems(regions, FreeContourSetItem);
  return centres;
}

// The ring pocket of the curves with the pocket command's options; the
// number of rings, or -1 when it failed.
int RingPocketOf(PtrList* curves, double toolRadius, double stepOver, Point2 start) {
  PtrList* centres = CentresOf(RegionsOf(curves), toolRadius);
  benchmark::DoNotOptimize(PocketRingBound(centres, stepOver));
  ToolPathOptions* options = NewToolPathOptions();
  SetStartPointOption(options, &start);
  SetStepOverOption(options, stepOver);
  SetToolRadiusOption(options, toolRadius);
  SetInnerStartOption(options, 1);
  SetAuxFlagOption(options, 1);
  SetResidualPassOption(options, 0);
  SetFlagBitsOption(options, kPocketReachEverything);
  ToolPath* path = NewToolPath();
  int rings = PocketContourParallel(centres, options, path) == 1 ? 0 : -1;
  for (void* item : PtrItems(path->items))
    if (rings >= 0 && static_cast<ToolPathItem*>(item)->kind == kToolPathContourPass) ++rings;
  FreeToolPath(path);
  FreeToolPathOptions(options);
  FreePtrListAndItems(centres, FreeContourSetItem);
  return rings;
}

// The number of tool-centre regions, or -1 when there is none.
int CentreRegionsOf(PtrList* curves, double toolRadius) {
  PtrList* centres = CentresOf(RegionsOf(curves), toolRadius);
  const int n = GetPtrListCount(centres);
  FreePtrListAndItems(centres, FreeContourSetItem);
  return n > 0 ? n : -1;
}

// A circle of radius 17 about the origin.
PtrList* CircleCurves(bool lines) {
  PtrList* curves = NewPtrList();
  OutlineDrawer{curves, lines, 2000}.Circle({0, 0}, 17);
  return curves;
}

// A D, 40 x 50 with a half circle of radius 25.
PtrList* DCurves(bool lines) {
  PtrList* curves = NewPtrList();
  const OutlineDrawer d{curves, lines, 300};
  d.Line({0, 0}, {40, 0});
  d.Arc({40, 25}, 25, -std::numbers::pi / 2, std::numbers::pi);
  d.Line({40, 50}, {0, 50});
  d.Line({0, 50}, {0, 0});
  return curves;
}

// A slot 40 long and 2 r + 0.001 wide, its ends half circles.
constexpr double kSlotToolRadius = 2;
PtrList* SlotCurves(bool lines) {
  PtrList* curves = NewPtrList();
  const double h = kSlotToolRadius + 0.0005;
  const OutlineDrawer d{curves, lines, 300};
  d.Line({0, 0}, {40, 0});
  d.Arc({40, h}, h, -std::numbers::pi / 2, std::numbers::pi);
  d.Line({40, 2 * h}, {0, 2 * h});
  d.Arc({0, h}, h, std::numbers::pi / 2, std::numbers::pi);
  return curves;
}

// An outline 120 x 70 of two half circles joined by lines, and three round
// islands inside it; 800 lines each.
PtrList* IslandsCurves(bool lines) {
  PtrList* curves = NewPtrList();
  const OutlineDrawer d{curves, lines, 399};
  d.Line({-25, -35}, {25, -35});
  d.Arc({25, 0}, 35, -std::numbers::pi / 2, std::numbers::pi);
  d.Line({25, 35}, {-25, 35});
  d.Arc({-25, 0}, 35, std::numbers::pi / 2, std::numbers::pi);
  const OutlineDrawer island{curves, lines, 800};
  for (double x : {-30, 0, 30}) island.Circle({x, 0}, 8);
  return curves;
}

// Shapes whose last ring runs round a disk a thousandth across (the tool
// radius 2 and the step-over 1.6 of the pocket command's usual tool 4):
// a circle of radius 6.801;
PtrList* NearlyVanishingCircleCurves(bool lines, int n) {
  PtrList* curves = NewPtrList();
  OutlineDrawer{curves, lines, n}.Circle({0, 0}, 6.801);
  return curves;
}

// a D 20 long (round at its right end) and a slot 40 long (round at both)
// 13.602 across, each half circle n lines;
PtrList* RoundEndsCurves(bool lines, int n, double length, bool bothEnds, double r = 6.801) {
  PtrList* curves = NewPtrList();
  const OutlineDrawer d{curves, lines, n};
  d.Line({0, 0}, {length, 0});
  d.Arc({length, r}, r, -std::numbers::pi / 2, std::numbers::pi);
  d.Line({length, 2 * r}, {0, 2 * r});
  if (bothEnds) d.Arc({0, r}, r, std::numbers::pi / 2, std::numbers::pi);
  else d.Line({0, 2 * r}, {0, 0});
  return curves;
}
PtrList* NearlyVanishingDCurves(bool lines, int n) { return RoundEndsCurves(lines, n, 20, false); }
PtrList* NearlyVanishingSlotCurves(bool lines, int n) { return RoundEndsCurves(lines, n, 40, true); }
// the D and the slot of radius 6.799, whose half circles' last offset
// vanishes by a thousandth (the offset lines of an end cross one another
// past its centre);
PtrList* VanishedEndDCurves(bool lines, int n) { return RoundEndsCurves(lines, n, 20, false, 6.799); }
PtrList* VanishedEndsSlotCurves(bool lines, int n) { return RoundEndsCurves(lines, n, 40, true, 6.799); }
// a slot 0.01 long and 4.001 wide: the tool-centre region of tool 4 is a
// strip a thousandth wide whose ends are offset lines longer than it.
PtrList* ShortSlotCurves(bool lines, int n) { return RoundEndsCurves(lines, n, 0.01, true, 2.0005); }

// a rectangle 40 x 30 whose corners are quarter circles of radius 2.001
// (the tool-centre region's corners a thousandth round) of n lines each.
PtrList* RoundedRectangleCurves(bool lines, int n, double r = 2.001) {
  PtrList* curves = NewPtrList();
  const double w = 40, h = 30, q = std::numbers::pi / 2;
  const OutlineDrawer d{curves, lines, n};
  d.Line({r, 0}, {w - r, 0});
  d.Arc({w - r, r}, r, -q, q);
  d.Line({w, r}, {w, h - r});
  d.Arc({w - r, h - r}, r, 0, q);
  d.Line({w - r, h}, {r, h});
  d.Arc({r, h - r}, r, q, q);
  d.Line({0, h - r}, {0, r});
  d.Arc({r, r}, r, 2 * q, q);
  return curves;
}
// and its corners of radius 1.999, tighter than the tool: their offset
// lines cross one another past the corners' centres.
PtrList* TightCornersCurves(bool lines, int n) { return RoundedRectangleCurves(lines, n, 1.999); }

struct LinesCase {
  std::function<PtrList*(bool lines)> curves;
  std::function<int(PtrList* curves)> stage;
};

void LinesAgainstArc(benchmark::State& state, const LinesCase& c) {
  KernelToleranceScope scope(1e-6);
  int lineResult = 0, arcResult = 0;
  paired_timing::TimePair(
      state, "lines", [&] { lineResult = c.stage(c.curves(true)); }, "arc", [&] { arcResult = c.stage(c.curves(false)); });
  state.counters["lines_result"] = lineResult;
  state.counters["arc_result"] = arcResult;
  if (lineResult < 0 || arcResult < 0) state.SkipWithError("the stage failed");
}

const LinesCase kRingsWideStepCircle = {CircleCurves, [](PtrList* c) { return RingPocketOf(c, 2, 3.2, {0, 0}); }};
const LinesCase kRingsD = {DCurves, [](PtrList* c) { return RingPocketOf(c, 0.5, 0.4, {20, 25}); }};
const LinesCase kSlotOffset = {SlotCurves, [](PtrList* c) { return CentreRegionsOf(c, kSlotToolRadius); }};
const LinesCase kIslandRegions = {IslandsCurves, [](PtrList* c) { return CentreRegionsOf(c, 2); }};

// The ring pocket of the command's tool 4 and step-over 1.6 on a shape of
// lines drawn by draw(lines, n), started at start.
LinesCase NearlyVanishingRings(PtrList* (*draw)(bool, int), int n, Point2 start) {
  return {[draw, n](bool lines) { return draw(lines, n); },
          [start](PtrList* c) { return RingPocketOf(c, 2, 1.6, start); }};
}

BENCHMARK_CAPTURE(LinesAgainstArc, RingsWideStepCircle2000, kRingsWideStepCircle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, RingsDOf300Tool1, kRingsD)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, OffsetSlotOf300LineEnds, kSlotOffset)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, RegionsOfFour800LineOutlines, kIslandRegions)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(LinesAgainstArc, RingsNearlyVanishingCircle1000,
                  NearlyVanishingRings(NearlyVanishingCircleCurves, 1000, {0.3, 0}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, RingsNearlyVanishingCircle2000,
                  NearlyVanishingRings(NearlyVanishingCircleCurves, 2000, {0.3, 0}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, RingsNearlyVanishingD2000, NearlyVanishingRings(NearlyVanishingDCurves, 2000, {10, 6.8}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, RingsNearlyVanishingSlot1000,
                  NearlyVanishingRings(NearlyVanishingSlotCurves, 1000, {20, 6.8}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, RingsRoundedRectangleCorners700,
                  NearlyVanishingRings([](bool l, int n) { return RoundedRectangleCurves(l, n); }, 700, {20.3, 15.1}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, RingsVanishedEndD2000, NearlyVanishingRings(VanishedEndDCurves, 2000, {10, 6.8}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, RingsVanishedEndsSlot1000, NearlyVanishingRings(VanishedEndsSlotCurves, 1000, {20, 6.8}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, RingsTightCorners700, NearlyVanishingRings(TightCornersCurves, 700, {20.3, 15.1}))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinesAgainstArc, RingsShortSlot300, NearlyVanishingRings(ShortSlotCurves, 300, {0.005, 2.0005}))
    ->Unit(benchmark::kMillisecond);

}  // namespace
