#include "platform/ini/ini_file_turn.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "platform/paths/private_folder.h"
#include "platform/text/name_hash.h"

namespace jv {

namespace {

// A turn is held for the milliseconds of a read and a write: a wait longer
// than this is shown to the user.
constexpr auto kQuietWait = std::chrono::seconds(1);
constexpr auto kPoll = std::chrono::milliseconds(10);

// Where the lock of `ini` lies. A lock needs only a read open, so the
// file must be one no other user can open: beside the ini file when its
// folder is the user's and no one else may write it, else in the user's
// private runtime folder under a name of the ini file's path. Nothing
// when neither is to be had: the programs then take no turns.
std::optional<std::filesystem::path> LockPath(const std::filesystem::path& ini) {
  const std::filesystem::path folder = ini.parent_path().empty() ? std::filesystem::path(".") : ini.parent_path();
  struct stat st {};
  // A folder that is not there takes no ini file either: its write says so.
  if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
  if (st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
    return folder / ("." + ini.filename().string() + ".lock");
  const std::optional<std::filesystem::path> own = PrivateRuntimeFolder();
  if (!own) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(ini, ec);
  return *own / ("settings-" + NameHash((ec ? ini : whole).lexically_normal().string()) + ".lock");
}

// The user of the process that holds a lock on the file (device, inode),
// from the system's list of locks; nothing when it cannot be told.
std::optional<uid_t> LockHolder(dev_t device, ino_t inode) {
  std::FILE* locks = std::fopen("/proc/locks", "re");
  if (!locks) return std::nullopt;
  std::optional<uid_t> holder;
  char line[256];
  while (!holder && std::fgets(line, sizeof line, locks)) {
    char kind[16] = {};
    int pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long long node = 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:123456 0 EOF"; a waiter's line
    // starts "1: -> FLOCK" and fails the pattern.
    if (std::sscanf(line, "%*d: %15s %*s %*s %d %x:%x:%llu", kind, &pid, &major, &minor, &node) != 5) continue;
    if (std::string_view(kind) != "FLOCK" || pid <= 0 || node != inode || ::makedev(major, minor) != device)
      continue;
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    if (std::FILE* f = std::fopen(status.c_str(), "re")) {
      char s[256];
      unsigned uid = 0;
      while (!holder && std::fgets(s, sizeof s, f))
        if (std::sscanf(s, "Uid: %*u %u", &uid) == 1) holder = static_cast<uid_t>(uid);
      std::fclose(f);
    }
  }
  std::fclose(locks);
  return holder;
}

}  // namespace

IniFileTurn::IniFileTurn(const std::string& iniFileName, const LongWait& longWait) {
  const std::optional<std::filesystem::path> lock = LockPath(std::filesystem::path(iniFileName));
  if (!lock) return;  // no turns: the write goes on
  // The user's alone: never through a link, and no one else's file.
  fd_ = ::open(lock->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return;  // a folder that takes no file: the write will say so
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || st.st_uid != ::geteuid()) {
    // Another user's file of the name holds no turn of this user's.
    otherUsersLock_ = true;
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // A lock file an earlier version made open to all readers.
  if ((st.st_mode & 077) != 0) ::fchmod(fd_, 0600);
  const auto settled = [this] { return TryTake() || noLocks_ || otherUsersLock_; };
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
  // Held by another user (opened while it was open to all): not a turn of
  // this user's programs, and waiting for it would cost the settings.
  // Looked up once: the list of every lock of the system is no read for
  // each poll of a wait.
  else if (struct stat st {}; errno == EWOULDBLOCK && !std::exchange(holderLooked_, true) && ::fstat(fd_, &st) == 0)
    if (const std::optional<uid_t> holder = LockHolder(st.st_dev, st.st_ino); holder && *holder != ::geteuid())
      otherUsersLock_ = true;
  return false;
}

IniFileTurn::~IniFileTurn() {
  if (fd_ < 0) return;
  if (taken_) ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace jv
