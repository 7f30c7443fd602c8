#include "import/dwg/drawing/early_import.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "core/window/import_drawing.h"
#include "import/dwg/fonts/font_paths.h"
#include "platform/text/ascii_case.h"
#include "platform/ui/ui_services.h"

namespace jv::dwg {
namespace {

// Thrown through the engine's read to end it; no engine handler takes it
// for damage, as it is no std::exception.
struct ReadStopped {};

bool IsEngineName(const std::string& fileName) {
  const std::string ext = jv::ToAsciiLower(std::filesystem::path(fileName).extension().string());
  return ext == ".dxf" || ext == ".dwg";
}

}  // namespace

bool EarlyImport::StampOf(const std::string& fileName, Stamp& stamp) {
  std::error_code ec;
  stamp.size = std::filesystem::file_size(fileName, ec);
  if (ec) return false;
  stamp.time = std::filesystem::last_write_time(fileName, ec);
  return !ec;
}

EarlyImport::EarlyImport(const std::string& fileName, const EngineImportSettings& settings, const Stamp& stamp)
    : fileName_(fileName), settings_(settings), stamp_(stamp) {}

std::unique_ptr<EarlyImport> EarlyImport::Start(const std::string& fileName, const EngineImportSettings& settings) {
  Stamp stamp;
  if (!IsEngineName(fileName) || !StampOf(fileName, stamp)) return nullptr;
  LoadFontConfiguration();
  std::unique_ptr<EarlyImport> early(new EarlyImport(fileName, settings, stamp));
  try {
    early->worker_ = std::thread([e = early.get()] { e->Read(); });
  } catch (const std::system_error&) {
    return nullptr;  // no thread to be had: the open reads as usual
  }
  return early;
}

EarlyImport::~EarlyImport() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  Tell(false);
}

void EarlyImport::Read() {
  // Ends the read at the next entity once the read is dropped; only while
  // it runs, never from the read's own clearing up.
  const TProgressEvent watch = [this](TGraphic&, TProgressStage stage, uint8_t, bool, const TRect&,
                                      const std::string&) {
    if (stage == TProgressStage::psRunning && stop_.load(std::memory_order_relaxed) &&
        std::uncaught_exceptions() == 0)
      throw ReadStopped{};
  };
  try {
    auto made = std::make_unique<EngineImportResult>();
    jv::NewImportDrawing(made->drawing, fileName_, settings_.rules);
    made->read = ImportThroughEngine(fileName_, made->drawing, settings_.rules, settings_.layerMode, watch);
    // Out of memory here need not be out of memory there: the open tries.
    if (made->read.end != EngineImport::End::OutOfMemory) result_ = std::move(made);
  } catch (...) {
    // Stopped, or failed outside the engine's read: the open reads itself.
  }
  ended_ = true;
}

void EarlyImport::Wait() {
  if (!worker_.joinable()) return;
  // As the read through the engine on this thread would show it.
  const bool busy = !ended_;
  if (busy) Ui().SetBusy(true);
  worker_.join();
  if (busy) Ui().SetBusy(false);
}

void EarlyImport::Tell(bool taken) {
  if (told_) return;
  told_ = true;
  if (Told) Told(taken);
}

std::unique_ptr<EngineImportResult> EarlyImport::Take(const std::string& fileName,
                                                      const EngineImportSettings& settings) {
  Wait();
  Stamp now;
  const bool same = result_ && fileName == fileName_ && settings == settings_ && StampOf(fileName, now) && now == stamp_;
  Tell(same);
  if (!same) {
    result_.reset();
    return nullptr;
  }
  return std::move(result_);
}

}  // namespace jv::dwg
