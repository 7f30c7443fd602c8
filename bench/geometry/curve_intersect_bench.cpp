// Intersects a field of random lines, arcs and circles pairwise, pairs
// found through a grid of boxes as a contour engine would find them, and
// reports hits per second: the yardstick for later changes of the kernels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/base/curve.h"
#include "geometry/base/curve_intersect.h"
#include "geometry/base/ptr_list.h"

namespace {

constexpr int kCurveCount = 10000;
constexpr double kField = 1000;  // the curves lie in a square of this side
constexpr int kGrid = 50;        // cells per side
constexpr double kCell = kField / kGrid;

struct Field {
  std::vector<Curve*> curves;
  // per cell, the curves whose box touches it
  std::vector<std::vector<int>> cells;
  std::vector<int> x0, y0;  // each curve's first cell

  Field() {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> pos(0, kField), size(2, 30), angle(0, 2 * std::numbers::pi),
        kind(0, 3);
    for (int i = 0; i < kCurveCount; ++i) {
      const Point2 p{pos(rng), pos(rng)};
      const double s = size(rng), a = angle(rng);
      const double k = kind(rng);
      Curve* c;
      if (k < 1) {
        const Point2 q{p.x + s * std::cos(a), p.y + s * std::sin(a)};
        c = NewLineCurve(&p, &q);
      } else if (k < 2) {
        c = NewArcCurve(&p, s / 2, a, angle(rng), k < 1.5 ? 1 : -1);
      } else {
        c = NewCircleCurve(&p, s / 2);
      }
      curves.push_back(c);
    }
    cells.resize(kGrid * kGrid);
    for (int i = 0; i < kCurveCount; ++i) {
      const Box2& b = curves[i]->box;
      const auto cell = [](double v) { return std::clamp(static_cast<int>(v / kCell), 0, kGrid - 1); };
      x0.push_back(cell(b.xmin));
      y0.push_back(cell(b.ymin));
      for (int cx = cell(b.xmin); cx <= cell(b.xmax); ++cx)
        for (int cy = cell(b.ymin); cy <= cell(b.ymax); ++cy) cells[cx * kGrid + cy].push_back(i);
    }
  }
  ~Field() {
    for (Curve* c : curves) FreeCurve(c);
  }
};

void BM_IntersectCurveField(benchmark::State& state) {
  static Field field;
  PtrList* hits = NewPtrList();
  std::int64_t total = 0, pairs = 0;
  for (auto _ : state) {
    for (int cx = 0; cx < kGrid; ++cx) {
      for (int cy = 0; cy < kGrid; ++cy) {
        const auto& cell = field.cells[cx * kGrid + cy];
        for (std::size_t i = 0; i < cell.size(); ++i) {
          for (std::size_t j = i + 1; j < cell.size(); ++j) {
            const int a = cell[i], b = cell[j];
            // a pair that shares several cells is met once, in the first of them
            if (cx != std::max(field.x0[a], field.x0[b]) || cy != std::max(field.y0[a], field.y0[b]))
              continue;
            ++pairs;
            const int n = IntersectCurves(field.curves[a], field.curves[b], hits);
            if (n > 0) total += n;
          }
        }
      }
    }
    // callers free their hit records; that belongs to the cost
    ForEachPtrListItem(hits, FreeCurveHitItem);
    ClearPtrList(hits);
    benchmark::DoNotOptimize(total);
  }
  FreePtrList(hits);
  state.counters["hits_per_second"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.counters["pairs_per_second"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsRate);
  state.counters["hits_per_pass"] =
      benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IntersectCurveField)->Unit(benchmark::kMillisecond);

}  // namespace
