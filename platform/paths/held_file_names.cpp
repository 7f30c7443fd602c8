#include "platform/paths/held_file_names.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/paths/numbered_file_name.h"

namespace jv {

namespace {

// More programs than this on one folder at once do not happen; the last
// name is shared past it.
constexpr int kMostPrograms = 64;

// True when this program now holds `name` in `folder`. The descriptor stays
// open for the rest of the run: closing it would let the lock go.
bool Hold(const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path lock = folder / ("." + name + ".lock");
  // The user's alone: another user could otherwise hold every name.
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  ::close(fd);
  return false;
}

}  // namespace

std::string HeldFileName(const std::filesystem::path& folder, const std::string& name) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, std::string> held;
  const std::lock_guard lock(mutex);
  const auto key = std::make_pair(folder.lexically_normal().string(), name);
  if (const auto it = held.find(key); it != held.end()) return it->second;
  for (int n = 1; n <= kMostPrograms; ++n) {
    const std::string candidate = NumberedFileName(name, n);
    if (Hold(folder, candidate)) return held[key] = candidate;
    // A folder that takes no lock file takes no copy either; the name as
    // it is lets the write say so.
    std::error_code ec;
    if (n == 1 && !std::filesystem::exists(folder / ("." + candidate + ".lock"), ec)) return name;
  }
  return NumberedFileName(name, kMostPrograms);
}

}  // namespace jv
