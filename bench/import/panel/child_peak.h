#pragma once
// The peak memory of an open measured in a child process of the benchmark:
// the child is the benchmark's own program started with `--open-child ROAD
// FILE`, so the figure holds the whole open and nothing the benchmark did
// before. The child tells its own high-water mark: the kernel's figure for
// a spawned child also holds the parent's memory, shared until the exec.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace bench {

constexpr int kPeakChannel = 3;  // the child's descriptor for its figure

// In the child at its end: its peak resident size in kB, to the parent.
inline void TellOwnPeak() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      const std::string kb = line.substr(6);
      if (::write(kPeakChannel, kb.data(), kb.size()) < 0) return;
      return;
    }
  }
}

// In a child started by ChildPeakBytes: opens, tells the peak and gives
// true with the child's exit code in Result.
inline bool RunAsChild(int argc, char** argv, int (*Open)(const std::string&, const std::string&), int& Result) {
  if (argc != 4 || std::strcmp(argv[1], "--open-child") != 0) return false;
  Result = Open(argv[2], argv[3]);
  TellOwnPeak();
  return true;
}

// The benchmark program's main: the child's open when started as one,
// else the benchmarks, then `Tidy` (may be null) for what they left.
inline int ChildOrBenchmarks(int argc, char** argv, int (*Open)(const std::string&, const std::string&),
                             void (*Tidy)()) {
  if (int result = 0; RunAsChild(argc, argv, Open, result)) return result;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (Tidy) Tidy();
  return 0;
}

// Runs this program as a child that opens `file` by `road`; its peak
// resident size in bytes, or -1.
inline double ChildPeakBytes(const char* road, const std::string& file) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const char* argv[] = {self.c_str(), "--open-child", road, file.c_str(), nullptr};
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The reading end may itself be the channel's number: closed first.
  posix_spawn_file_actions_addclose(&actions, channel[0]);
  posix_spawn_file_actions_adddup2(&actions, channel[1], kPeakChannel);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(channel[1]);
  std::string told;
  char buf[64];
  for (ssize_t n; spawned == 0 && (n = ::read(channel[0], buf, sizeof buf)) > 0;) told.append(buf, static_cast<size_t>(n));
  ::close(channel[0]);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  double kb = 0;
  if (std::sscanf(told.c_str(), "%lf", &kb) != 1) return -1;
  return kb * 1024;
}

}  // namespace bench
