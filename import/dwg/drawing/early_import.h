// A DWG or DXF drawing named when the program starts is read through the
// engine on a worker thread while the windows are made; its open then takes
// the drawing read instead of reading the file again.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/model/model_settings.h"
#include "import/dwg/drawing/engine_import.h"

namespace jv::dwg {

// What an import through the engine depends on besides the file.
struct EngineImportSettings {
  bool layerMode = true;
  jv::ModelSettings rules;
  bool operator==(const EngineImportSettings&) const = default;
};

class EarlyImport {
 public:
  // Starts reading `fileName` when its extension is .dxf or .dwg (in any
  // case) and the file is there; nothing otherwise, or when no thread can
  // be had. Until the read is taken or dropped the main thread reads
  // nothing through the engine: the engine keeps its loading marks and its
  // glyph cache for the whole process.
  static std::unique_ptr<EarlyImport> Start(const std::string& fileName, const EngineImportSettings& settings);
  // A read not taken is dropped: the worker is told to stop and waited for.
  ~EarlyImport();
  EarlyImport(const EarlyImport&) = delete;
  EarlyImport& operator=(const EarlyImport&) = delete;

  // Waits until the read has ended.
  void Wait();
  // The drawing read, once the read has ended, when it was read from
  // `fileName` as the file is now (its size and time) with `settings` and
  // the engine got to the end of it, whether it took or refused the file.
  // Otherwise nothing: the caller reads the file itself.
  std::unique_ptr<EngineImportResult> Take(const std::string& fileName, const EngineImportSettings& settings);

  // Told whether the read was taken when it is taken or dropped (a test's
  // window into the start).
  std::function<void(bool taken)> Told;

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    bool operator==(const Stamp&) const = default;
  };
  static bool StampOf(const std::string& fileName, Stamp& stamp);

  EarlyImport(const std::string& fileName, const EngineImportSettings& settings, const Stamp& stamp);
  void Read();
  void Tell(bool taken);

  const std::string fileName_;
  const EngineImportSettings settings_;
  const Stamp stamp_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};
  // Written by the worker only, read after it has been joined.
  std::unique_ptr<EngineImportResult> result_;
  bool told_ = false;
  std::thread worker_;
};

}  // namespace jv::dwg
