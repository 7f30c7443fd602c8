/*
 * Construction sets up process-wide globals such as ConfigDlg, and destruction deletes the windows
 * and clears the settings pointers, so instances must follow one another, not overlap.
 */
#pragma once
// The main window, its settings and the drawing window of a benchmark,
// shown offscreen, in a temporary folder removed afterwards.
#include <QCoreApplication>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/main/main_form.h"
#include "app/settings/config_dlg.h"
#include "core/window/draw_form.h"
#include "platform/ui/recording_ui_services.h"
#include "bench/offscreen_application.h"

struct BenchWindows {
  std::string folder = (std::filesystem::temp_directory_path() / "jv_bench_XXXXXX").string();
  jv::RecordingUiServices ui;
  // Declared after ui, so it is destroyed before the object it refers to, and after the destructor
  // body has deleted the windows.
  std::unique_ptr<jv::ScopedUi> scope;
  TMainForm* main = nullptr;
  TConfigDlg* config = nullptr;

  BenchWindows() {
    bench::App();
    // mkdtemp overwrites the XXXXXX inside folder itself, so later paths use the created name.
    if (!::mkdtemp(folder.data())) folder = std::filesystem::temp_directory_path().string();
    scope = std::make_unique<jv::ScopedUi>(ui);
    main = new TMainForm(folder + "/", nullptr);
    config = new TConfigDlg(folder + "/");
    ConfigDlg = config;
    ConfigSettings = config;
    new TDrawForm;
    main->show();
    // Handles the pending show events here, before a benchmark's timed loop.
    QCoreApplication::processEvents();
  }
  ~BenchWindows() {
    delete main;
    delete config;
    ConfigDlg = nullptr;
    ConfigSettings = nullptr;
    delete DrawForm;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};
