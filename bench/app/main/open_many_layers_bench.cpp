// Opening a native drawing whose page holds thousands of layers, through
// the main window to its first redraw: the layer tabs must be built in one
// pass, so that 10 000 layers take well under two seconds.
#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/main/main_form.h"
#include "app/settings/config_dlg.h"
#include "bench/offscreen_application.h"
#include "core/files/drawing_file.h"
#include "core/model/pages_layers.h"
#include "core/window/draw_form.h"
#include "platform/ui/recording_ui_services.h"

namespace {

using bench::App;

void OpenManyLayers(benchmark::State& state) {
  App();
  std::string folder = (std::filesystem::temp_directory_path() / "jv_layers_XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path file = std::filesystem::path(folder) / "layers.jv1";
  {
    jorvak::Drawing d;
    jorvak::NewDrawing(d, file.string(), {});
    auto& layers = d.Pages[0].Layers;
    layers.clear();
    for (int k = 0; k < state.range(0); ++k) layers.push_back({"Layer" + std::to_string(k), 1});
    jorvak::SaveDrawingFile(d, file);
  }
  jv::RecordingUiServices ui;
  {
    jv::ScopedUi scope(ui);
    auto* main = new TMainForm(folder + "/", nullptr);
    auto* config = new TConfigDlg(folder + "/");
    ConfigDlg = config;
    new TDrawForm;
    main->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
      state.PauseTiming();
      main->FileNew();  // one layer: every tab is built anew
      QCoreApplication::processEvents();
      state.ResumeTiming();
      main->OpenDrawingFile(file.string());
      QCoreApplication::processEvents();  // the first redraw
    }
    delete main;
    delete config;
    ConfigDlg = nullptr;
    delete DrawForm;
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(OpenManyLayers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
