#include "platform/ini/ini_file_turn.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

namespace jv {

namespace {

// A turn is held for the milliseconds of a read and a write: a wait longer
// than this is shown to the user.
constexpr auto kQuietWait = std::chrono::seconds(1);
constexpr auto kPoll = std::chrono::milliseconds(10);

}  // namespace

IniFileTurn::IniFileTurn(const std::string& iniFileName, const LongWait& longWait) {
  const std::filesystem::path ini(iniFileName);
  const std::filesystem::path lock = ini.parent_path() / ("." + ini.filename().string() + ".lock");
  fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return;  // a folder that takes no file: the write will say so
  const auto settled = [this] { return TryTake() || noLocks_; };
  const auto quietUntil = std::chrono::steady_clock::now() + kQuietWait;
  while (!settled()) {
    if (longWait && std::chrono::steady_clock::now() >= quietUntil) {
      givenUp_ = !longWait(settled);
      return;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

bool IniFileTurn::TryTake() {
  if (taken_) return true;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return taken_ = true;
  // A file system that keeps no locks (some network folders) has no turns
  // to wait for; the write still goes only onto a read the file still holds.
  if (errno != EWOULDBLOCK && errno != EINTR) noLocks_ = true;
  return false;
}

IniFileTurn::~IniFileTurn() {
  if (fd_ < 0) return;
  if (taken_) ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace jv
