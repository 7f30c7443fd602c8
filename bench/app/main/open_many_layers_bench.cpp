// Opening a native drawing whose page holds thousands of layers, through
// the main window to its first redraw: the layer tabs must be built in one
// pass, so that 10 000 layers take well under two seconds.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_windows.h"
#include "core/files/drawing_file.h"
#include "core/model/pages_layers.h"

namespace {

void OpenManyLayers(benchmark::State& state) {
  BenchWindows w;
  const std::filesystem::path file = std::filesystem::path(w.folder) / "layers.jv1";
  {
    jv::Drawing d;
    jv::NewDrawing(d, file.string(), {});
    auto& layers = d.Pages[0].Layers;
    layers.clear();
    for (int k = 0; k < state.range(0); ++k) layers.push_back({"Layer" + std::to_string(k), 1});
    jv::SaveDrawingFile(d, file);
  }
  for (auto _ : state) {
    state.PauseTiming();
    w.main->FileNew();  // one layer: every tab is built anew
    QCoreApplication::processEvents();
    state.ResumeTiming();
    w.main->OpenDrawingFile(file.string());
    QCoreApplication::processEvents();  // the first redraw
  }
}
BENCHMARK(OpenManyLayers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
