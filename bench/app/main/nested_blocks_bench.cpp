// Nested block inserts read through the DWG-read item: each level of ten
// inserts multiplies the copies by ten, up to the bound on copies at seven
// levels. The time must follow the copies made (ten times per level), and
// stop growing at the bound.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/bench_windows.h"

namespace {

// `levels` levels of ten inserts over a block of one line.
std::string NestedBlocks(int levels) {
  std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nN0\n70\n0\n10\n0\n20\n0\n"
                    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
  for (int k = 1; k <= levels; ++k) {
    dxf += "0\nBLOCK\n2\nN" + std::to_string(k) + "\n70\n0\n10\n0\n20\n0\n";
    for (int i = 0; i < 10; ++i)
      dxf += "0\nINSERT\n2\nN" + std::to_string(k - 1) + "\n10\n" + std::to_string(2 * i) + "\n20\n0\n";
    dxf += "0\nENDBLK\n";
  }
  return dxf + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nN" + std::to_string(levels) +
         "\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
}

void NestedBlocksThroughDwgReadItem(benchmark::State& state) {
  BenchWindows w;
  const std::string path = w.folder + "/nested.dxf";
  std::ofstream(path, std::ios::binary) << NestedBlocks(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    w.main->FileNew();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    DrawForm->ImportWithConverter(path, true);
    QCoreApplication::processEvents();
  }
  state.counters["elements"] = static_cast<double>(DrawForm->drawing.Elements.size());
}
BENCHMARK(NestedBlocksThroughDwgReadItem)->DenseRange(3, 7, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
