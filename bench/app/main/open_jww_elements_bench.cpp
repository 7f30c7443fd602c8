// Opening a JWW drawing through the main window to its first redraw, with
// lines spread over all 256 layers a JWW drawing has (16 groups of 16, met
// on the page's 16 layers). The layer count is bounded, so the sweep goes
// over the number of lines: every step from the read to the page's layers
// must take each line once, and the fitted complexity must come out as N.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_windows.h"
#include "import/panel/jww_reader.h"
#include "import/panel/jww_writer.h"

namespace {

void OpenJwwOnAllLayers(benchmark::State& state) {
  BenchWindows w;
  const std::string path = (std::filesystem::path(w.folder) / "lines.jww").string();
  {
    TJwwDrawing d;
    for (long k = 0; k < state.range(0); ++k) {
      CDataSen line;
      line.PenColor = 1;
      line.Layer = static_cast<uint16_t>(k % 16);
      line.LayerGroup = static_cast<uint16_t>(k / 16 % 16);
      line.StartX = line.EndX = static_cast<double>(k);
      line.EndY = 1;
      d.JWWSen.push_back(line);
    }
    if (!jwwSave(path, d)) state.SkipWithError("the drawing was not written");
  }
  for (auto _ : state) {
    state.PauseTiming();
    w.main->FileNew();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    w.main->OpenDrawingFile(path);
    QCoreApplication::processEvents();  // the first redraw
  }
  state.SetComplexityN(state.range(0));
  state.counters["elements"] = static_cast<double>(DrawForm->drawing.Elements.size());
}

BENCHMARK(OpenJwwOnAllLayers)
    ->Arg(20000)
    ->Arg(80000)
    ->Arg(320000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity(benchmark::oAuto);

}  // namespace
