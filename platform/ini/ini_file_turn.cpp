#include "platform/ini/ini_file_turn.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace jv {

namespace {

constexpr auto kLongestWait = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(10);

}  // namespace

IniFileTurn::IniFileTurn(const std::string& iniFileName) {
  const std::filesystem::path ini(iniFileName);
  const std::filesystem::path lock = ini.parent_path() / ("." + ini.filename().string() + ".lock");
  fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return;  // a folder that takes no file: the write will say so
  const auto until = std::chrono::steady_clock::now() + kLongestWait;
  while (!(taken_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(kPoll);
}

IniFileTurn::~IniFileTurn() {
  if (fd_ < 0) return;
  if (taken_) ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace jv
