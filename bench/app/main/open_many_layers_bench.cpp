// Opening drawings whose page holds thousands of layers, through the main
// window to its first redraw: a native drawing, and a DXF of one line per
// layer (with its layer table, and without one, where the lines name the
// layers) opened as a file, read through the DWG-read item and through the
// DXF-read item's panel reader. Every step that touches the layers (the
// look-up by name, the page's list, the layer tabs) must take each layer
// once: the sweep from 2 500 to 32 768 layers shows the growth, and the
// fitted complexity must come out as N, not N squared.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_windows.h"
#include "core/files/drawing_file.h"
#include "core/model/pages_layers.h"

namespace {

// The layer table of `layers` layers, then one line on each. Without the
// table every line names a layer the reader has not met yet.
std::string ManyLayersDxf(long layers, bool table) {
  std::string text;
  if (table) {
    text += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (long k = 0; k < layers; ++k) text += "0\nLAYER\n2\nL" + std::to_string(k) + "\n62\n1\n";
    text += "0\nENDTAB\n0\nENDSEC\n";
  }
  text += "0\nSECTION\n2\nENTITIES\n";
  for (long k = 0; k < layers; ++k) {
    const std::string x = std::to_string(k);
    text += "0\nLINE\n8\nL" + x + "\n10\n" + x + "\n20\n0\n11\n" + x + "\n21\n1\n";
  }
  return text + "0\nENDSEC\n0\nEOF\n";
}

std::string WriteDxf(const BenchWindows& w, long layers, bool table = true) {
  const std::string path = w.folder + "/layers.dxf";
  std::ofstream(path, std::ios::binary) << ManyLayersDxf(layers, table);
  return path;
}

// Back to a page of one layer, outside the timing, so that every tab and
// every layer is made anew.
void Reset(benchmark::State& state, BenchWindows& w) {
  state.PauseTiming();
  w.main->FileNew();
  QCoreApplication::processEvents();
  state.ResumeTiming();
}

void Report(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.counters["layers"] = static_cast<double>(DrawForm->drawing.Pages[0].Layers.size());
}

void OpenNativeManyLayers(benchmark::State& state) {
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
    Reset(state, w);
    w.main->OpenDrawingFile(file.string());
    QCoreApplication::processEvents();  // the first redraw
  }
  Report(state);
}

void OpenDxf(benchmark::State& state, bool table) {
  BenchWindows w;
  const std::string path = WriteDxf(w, state.range(0), table);
  for (auto _ : state) {
    Reset(state, w);
    w.main->OpenDrawingFile(path);
    QCoreApplication::processEvents();
  }
  Report(state);
}

void OpenDxfManyLayers(benchmark::State& state) { OpenDxf(state, true); }
void OpenDxfLinesNameLayers(benchmark::State& state) { OpenDxf(state, false); }

// The DWG-read item takes a DXF too, through the DWG engine's reader.
void DwgReadItem(benchmark::State& state, bool table) {
  BenchWindows w;
  const std::string path = WriteDxf(w, state.range(0), table);
  for (auto _ : state) {
    Reset(state, w);
    if (!DrawForm->ImportWithConverter(path, true)) state.SkipWithError("the import failed");
    QCoreApplication::processEvents();
  }
  Report(state);
}

void DwgReadItemManyLayers(benchmark::State& state) { DwgReadItem(state, true); }
void DwgReadItemLinesNameLayers(benchmark::State& state) { DwgReadItem(state, false); }

// The DXF-read item: the panel's own reader, then the transfer.
void DxfReadItem(benchmark::State& state, bool table) {
  BenchWindows w;
  const std::string path = WriteDxf(w, state.range(0), table);
  for (auto _ : state) {
    Reset(state, w);
    w.ui.fileNames.push_back(path);
    w.main->DXFReadItemClick();
    QCoreApplication::processEvents();
  }
  Report(state);
}

void DxfReadItemManyLayers(benchmark::State& state) { DxfReadItem(state, true); }
void DxfReadItemLinesNameLayers(benchmark::State& state) { DxfReadItem(state, false); }

void Sweep(benchmark::internal::Benchmark* b) {
  for (long n : {2500, 5000, 10000, 20000, 32768}) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->Iterations(2)->Complexity(benchmark::oAuto);
}

BENCHMARK(OpenNativeManyLayers)->Apply(Sweep);
BENCHMARK(OpenDxfManyLayers)->Apply(Sweep);
BENCHMARK(OpenDxfLinesNameLayers)->Apply(Sweep);
BENCHMARK(DwgReadItemManyLayers)->Apply(Sweep);
BENCHMARK(DwgReadItemLinesNameLayers)->Apply(Sweep);
BENCHMARK(DxfReadItemManyLayers)->Apply(Sweep);
BENCHMARK(DxfReadItemLinesNameLayers)->Apply(Sweep);

}  // namespace
