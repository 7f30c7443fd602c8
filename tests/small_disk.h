#pragma once
// A small file system of its own (tmpfs) mounted on a folder, for tests of
// a disk that fills: the real system's ENOSPC, not an imitation of it.
// Mounting needs root: CI runs as root and must mount it; elsewhere a test
// that cannot skips.
// Unmounted when it goes, before its folder is removed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "required_inputs.h"

class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& at, std::size_t kilobytes) : at_(at) {
    std::filesystem::create_directories(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                       ("size=" + std::to_string(kilobytes) + "k,mode=0755").c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::filesystem::path& Path() const { return at_; }

  // Fills what is left with a file of its own, until the disk says it is full.
  void Fill() {
    const int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const int error = errno;
    ::close(fd);
    ASSERT_EQ(error, ENOSPC);
  }
  // Frees what Fill took.
  void Free() { std::filesystem::remove(at_ / "filler"); }
  // Makes the disk larger, keeping what it holds: space freed.
  bool Grow(std::size_t kilobytes) {
    return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV,
                   ("size=" + std::to_string(kilobytes) + "k").c_str()) == 0;
  }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

// The first line of a test that needs one.
#define JV_REQUIRE_SMALL_DISK(disk) JV_REQUIRE_INPUT((disk).Mounted(), "a small tmpfs mounted (needs root)")
