// Filling a square hatch with ever finer spacing: the fill stops at the
// read's cap on segments, so that from the spacing where the cap is reached on the time
// stays flat however many lines the spacing asks for. Far from the origin
// the spacing falls below the precision of the coordinates; that must stop
// the same way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/hatches.h"

namespace {

using namespace jv::dwg;

std::unique_ptr<Tcd2DCurve> Edge(double x1, double y1, double x2, double y2) {
  auto l = std::make_unique<Tcd2DLine>();
  l->SetStartPoint({x1, y1});
  l->SetEndPoint({x2, y2});
  return l;
}

// A square of side `size` at (origin, origin), hatched with horizontal lines
// `spacing` apart.
void FillSquare(benchmark::State& state, double origin, double size) {
  const double spacing = std::pow(10.0, -static_cast<double>(state.range(0)));
  TcdDXFConverter conv;
  size_t segments = 0;
  for (auto _ : state) {
    conv.PatternFills = {};  // each fill is a read of its own
    TcdCADHatch h;
    h.BoundaryData = std::make_unique<std::vector<std::unique_ptr<Tcd2DBoundaryList>>>();
    auto b = std::make_unique<Tcd2DBoundaryList>();
    b->Edges.push_back(Edge(origin, origin, origin + size, origin));
    b->Edges.push_back(Edge(origin + size, origin, origin + size, origin + size));
    b->Edges.push_back(Edge(origin + size, origin + size, origin, origin + size));
    b->Edges.push_back(Edge(origin, origin + size, origin, origin));
    h.BoundaryData->push_back(std::move(b));
    auto p = std::make_unique<TcdPatternLine>();
    p->BasePoint = {origin, origin, 0};
    p->Offset = {0, spacing, 0};
    h.PatternLines.push_back(std::move(p));
    h.PatternLineCount = 1;
    h.Loaded(&conv);
    segments = h.FillSegments.size() / 2;
  }
  state.counters["segments"] = static_cast<double>(segments);
  state.counters["cap"] = static_cast<double>(TcdCADHatch::kMaxFillSegments);
}

// A square of 10 000 units: 10^-k spacing asks for 10^(4+k) lines.
void HatchFillNearOrigin(benchmark::State& state) { FillSquare(state, 0, 1e4); }
// Ten units at 10^9: below 10^-7 the spacing is under the coordinates' step.
void HatchFillFarOut(benchmark::State& state) { FillSquare(state, 1e9, 10); }

BENCHMARK(HatchFillNearOrigin)->DenseRange(-2, 9, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(HatchFillFarOut)->DenseRange(0, 9, 1)->Unit(benchmark::kMillisecond);

}  // namespace
