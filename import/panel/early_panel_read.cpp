#include "import/panel/early_panel_read.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <system_error>

#include "core/model/draw_base.h"
#include "import/panel/panel_dxf_reader.h"
#include "platform/memory/large_blocks.h"
#include "platform/text/ascii_case.h"

namespace {

struct FileStamp {
  std::uintmax_t size;
  std::filesystem::file_time_type time;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& fileName) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(fileName, ec);
  if (ec) return std::nullopt;
  const auto time = std::filesystem::last_write_time(fileName, ec);
  if (ec) return std::nullopt;
  return FileStamp{size, time};
}

bool IsDxfName(const std::string& fileName) {
  return jv::AsciiEqualNoCase(std::filesystem::path(fileName).extension().string(), ".dxf");
}

// Room for the elements a new drawing starts with besides the imported ones.
constexpr std::size_t kSpareElements = 256;

struct EarlyRead {
  std::string fileName;
  FileStamp stamp{};
  std::unique_ptr<TPanelStore> store = std::make_unique<TPanelStore>();
  std::future<std::string> error;  // the reader's error text, "" when whole
};

// Only the main thread starts and takes; the worker touches its own store.
std::optional<EarlyRead>& Pending() {
  static std::optional<EarlyRead> pending;
  return pending;
}

}  // namespace

void StartEarlyPanelRead(const std::string& fileName) {
  Pending().reset();
  if (!IsDxfName(fileName)) return;
  const std::optional<FileStamp> stamp = StampOf(fileName);
  if (!stamp) return;
  EarlyRead& read = Pending().emplace();
  read.fileName = fileName;
  read.stamp = *stamp;
  try {
    read.error = std::async(std::launch::async, [store = read.store.get(), fileName] {
      std::string error = ReadPanelDxfFile(*store, fileName);
      // The import puts about one element per record into the drawing's
      // store: its memory is made ready here, off the main thread.
      if (error.empty()) {
        jv::PrepareLargeBlock((static_cast<std::size_t>(store->RecordLength()) + kSpareElements) *
                              sizeof(jv::tgDrawBase));
      }
      return error;
    });
  } catch (const std::system_error&) {
    Pending().reset();  // no thread to be had: the open reads as usual
  }
}

bool TakeEarlyPanelRead(TPanelStore& panel, const std::string& fileName) {
  std::optional<EarlyRead>& pending = Pending();
  if (!pending) return false;
  EarlyRead read = std::move(*pending);
  pending.reset();
  // Waits for the read even when it is not wanted: its store goes with it.
  std::string error;
  try {
    error = read.error.get();
  } catch (const std::exception&) {
    return false;
  }
  // A read whose block copies stopped at their bound is read again by the
  // open, which says where they stopped.
  if (read.fileName != fileName || !error.empty() || read.store->Copies.Budget.Cut() ||
      StampOf(fileName) != read.stamp)
    return false;
  panel.TakeRecordsOf(std::move(*read.store));
  return true;
}
