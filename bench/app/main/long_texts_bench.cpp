// Texts of many megabytes, as a damaged or hostile drawing may hold them:
// a text drawn on a window-sized canvas, and a layer so named through the
// main window's layer tabs to their layout and paint. Both must cost about
// what a short text costs, whatever the length.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_windows.h"
#include "core/model/pages_layers.h"
#include "platform/gdi/canvas.h"

namespace {

std::string LongText(long long bytes) {
  std::string text;
  text.reserve(static_cast<size_t>(bytes));
  while (static_cast<long long>(text.size()) < bytes) text += "Jorvak \x83\x57\x83\x87\x83\x8B\x83\x94\x83\x41\x83\x4E ";
  return text;
}

void TextOnCanvas(benchmark::State& state) {
  bench::App();
  const std::string text = LongText(state.range(0));
  QImage image = jv::MakeCanvasImage(1200, 800, 0xFFFFFFFF);
  jv::Canvas canvas(&image);
  canvas.Font.Height = 16;
  for (auto _ : state) canvas.TextOut(10, 400, text);
}
BENCHMARK(TextOnCanvas)->Arg(100)->Arg(1 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);

void LayerNamedByMegabytes(benchmark::State& state) {
  BenchWindows w;
  auto& layers = DrawForm->drawing.Pages[DrawForm->drawing.CurrentPage].Layers;
  layers.push_back({LongText(state.range(0)), 1});
  w.main->RefreshLayerTabs();
  QCoreApplication::processEvents();
  int width = w.main->width();
  for (auto _ : state) {
    // A resize lays the tab bar out and paints it again.
    width += width % 2 ? -1 : 1;
    w.main->resize(width, w.main->height());
    QCoreApplication::processEvents();
  }
}
BENCHMARK(LayerNamedByMegabytes)->Arg(100)->Arg(1 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
