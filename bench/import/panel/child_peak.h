#pragma once
// The peak memory of an open measured in a child process of the benchmark:
// the child is the benchmark's own program started with `--open-child ROAD
// FILE`, so the figure holds the whole open and nothing the benchmark did
// before.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

extern char** environ;

// Runs this program as a child that opens `file` by `road`; its peak
// resident size in bytes, or -1.
inline double ChildPeakBytes(const char* road, const std::string& file) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const char* argv[] = {self.c_str(), "--open-child", road, file.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) * 1024;
}
