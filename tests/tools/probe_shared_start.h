#pragma once
// The rows of a test program that need no process of their own run from one
// warm start of the probe (`jorvak-probe --serve`, probe_server.h): each in a
// child forked from it, so that a row builds the windows in a fresh program
// folder and ends as a probe of its own would, without paying for the
// libraries, Qt's start and the font database again. A row that starts,
// ends or hands over to another program (--listen, --start-with), reads its
// script from the input, tells the early read or runs under a command of its
// own (`before`) still starts a process of its own, as does every row of
// Probe() when JORVAK_PROBE_FRESH is set.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "probe_server.h"

extern char** environ;

namespace probe_test {

// The words of a probe command line as the tests write it: blanks between
// words, single-quoted parts and backslashed characters (Shell()). Nullopt
// where a shell would read more into it (variables, globs, redirections,
// double quotes): such a line goes to a shell as it is.
inline std::optional<std::vector<std::string>> ShellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '\'') {
      const size_t end = line.find('\'', i + 1);
      if (end == std::string::npos) return std::nullopt;
      word += line.substr(i + 1, end - i - 1);
      inWord = true;
      i = end;
    } else if (c == '\\') {
      if (i + 1 >= line.size() || line[i + 1] == '\n') return std::nullopt;
      word += line[++i];
      inWord = true;
    } else if (std::strchr("\"$`;&|<>()*?[]{}!", c) || ((c == '~' || c == '#') && !inWord)) {
      return std::nullopt;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Rows about the process itself: its start with a file, its exit, a second
// program on the same folder, the early read it begins at start, a script
// on its input.
inline bool NeedsOwnProcess(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    if (w == "--listen" || w == "--start-with" || w == "--tell-early-read" || w == "--replace-after-start" || w == "-")
      return true;
  }
  return false;
}

struct SharedRow {
  int status = -1;
  std::string out;
  double cpuSeconds = -1;  // the row's processor time, user and system
};

class SharedStart {
 public:
  // A row stopped past this: a hang fails its row, and the rows after it
  // still run. Far above the slowest row on a busy machine.
  static constexpr int kRowLimitSeconds = 300;

  // The test program's own warm start.
  static SharedStart& Instance() {
    static SharedStart start;
    return start;
  }

  // A warm start of its own, whose rows stop after `limitSeconds`.
  explicit SharedStart(int limitSeconds = kRowLimitSeconds) : limit_(limitSeconds) {}
  SharedStart(const SharedStart&) = delete;
  SharedStart& operator=(const SharedStart&) = delete;

  // The server's process, while one runs.
  pid_t Server() const { return pid_; }

  // The row's status and output, or nullopt when it needs a process of its
  // own (or no warm start could be had).
  std::optional<SharedRow> Run(const std::string& arguments) {
    std::optional<std::vector<std::string>> words = ShellWords(arguments);
    if (!words || NeedsOwnProcess(*words)) return std::nullopt;
    // Rows started side by side (from threads of a test) do not wait for
    // each other: the server takes one row at a time, the others start
    // afresh.
    std::unique_lock<std::mutex> hold(lock_, std::try_to_lock);
    if (!hold.owns_lock()) return std::nullopt;
    // A forked test (a check without privileges) starts its rows itself.
    if (owner_ != 0 && owner_ != getpid()) return std::nullopt;
    if (pid_ > 0 && Environment() != environment_) Stop();
    if (pid_ <= 0 && !Start()) return std::nullopt;
    std::error_code ec;
    probe::RowRequest request;
    request.folder = std::filesystem::current_path(ec).string();
    request.output = (folder_ / "row.out").string();
    request.limitSeconds = limit_;
    request.arguments = *words;
    std::filesystem::remove(request.output, ec);
    const std::string answer = Ask(probe::EncodeRequest(request));
    if (answer == "fresh") return std::nullopt;
    SharedRow row;
    row.out = ReadWhole(request.output);
    if (const size_t cpu = answer.find(" cpu "); cpu != std::string::npos) {
      double user = 0, system = 0;
      if (std::sscanf(answer.c_str() + cpu, " cpu %lf %lf", &user, &system) == 2) row.cpuSeconds = user + system;
    }
    if (answer.rfind("exit ", 0) == 0) {
      row.status = std::atoi(answer.c_str() + 5);
    } else if (answer.rfind("signal ", 0) == 0) {
      const int signal = std::atoi(answer.c_str() + 7);
      row.out += "jorvak-probe: ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")\n";
    } else if (answer.rfind("limit", 0) == 0) {
      row.out += "jorvak-probe: the row ran past " + std::to_string(limit_) + " s and was stopped\n";
    } else {
      // The server itself ended or stopped answering: the next row gets a
      // new one.
      Stop();
      row.out += "jorvak-probe --serve ended during this row\n";
    }
    return row;
  }

  ~SharedStart() {
    Stop();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

 private:

  // In one piece: a row may print a drawing of a million elements.
  static std::string ReadWhole(const std::string& path) {
    std::string bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) return bytes;
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
  }

  // The test program's environment; the server's memory comes in huge
  // pages and freed memory stays with it. A page fault cost tens of
  // microseconds on the CI machine, and a row touched some 20 MB in 4 kB
  // pages: a third of its processor time. Only how memory is had changes;
  // the rows that measure memory run as processes of their own.
  static std::vector<std::string> ServerEnvironment() {
    constexpr char kTunables[] =
        "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=268435456";
    std::vector<std::string> all;
    std::string tunables = std::string("GLIBC_TUNABLES=") + kTunables;
    for (char** e = environ; *e; ++e) {
      // Tunables set for the test program come last and win.
      if (std::strncmp(*e, "GLIBC_TUNABLES=", 15) == 0) tunables += std::string(":") + (*e + 15);
      else all.emplace_back(*e);
    }
    all.push_back(tunables);
    return all;
  }

  static std::string Environment() {
    std::string all;
    for (char** e = environ; *e; ++e) (all += *e) += '\n';
    return all;
  }

  bool Start() {
    if (folder_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "jv_probe_rows_XXXXXX").string();
      if (!mkdtemp(pattern.data())) return false;
      folder_ = pattern;
    }
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // A group of its own: a server that stops answering goes with its row.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char serve[] = "--serve";
    std::string probe = JORVAK_PROBE;
    char* argv[] = {probe.data(), serve, nullptr};
    std::vector<std::string> environment = ServerEnvironment();
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, probe.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(in[0]);
    close(out[1]);
    if (spawned != 0) {
      pid_ = -1;
      close(in[1]);
      close(out[0]);
      return false;
    }
    to_ = in[1];
    from_ = out[0];
    owner_ = getpid();
    environment_ = Environment();
    return true;
  }

  void Stop() {
    if (to_ >= 0) close(to_);
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (from_ >= 0) close(from_);
    to_ = from_ = -1;
    pid_ = -1;
  }

  // Sends the request and reads the answer line; empty when the server
  // ended or did not answer in time.
  std::string Ask(const std::string& request) {
    for (size_t at = 0; at < request.size();) {
      const ssize_t n = send(request.data() + at, request.size() - at);
      if (n <= 0) return {};
      at += static_cast<size_t>(n);
    }
    std::string line;
    for (;;) {
      pollfd p{from_, POLLIN, 0};
      const int ready = poll(&p, 1, (limit_ + 60) * 1000);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return {};
      char c;
      const ssize_t n = read(from_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return {};
      if (c == '\n') return line;
      line += c;
    }
  }

  // A write to a server that ended fails here instead of ending the test
  // program with SIGPIPE.
  ssize_t send(const char* data, size_t size) {
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    ssize_t n;
    do n = write(to_, data, size);
    while (n < 0 && errno == EINTR);
    sigaction(SIGPIPE, &before, nullptr);
    return n;
  }

  const int limit_;
  std::mutex lock_;
  pid_t pid_ = -1;
  pid_t owner_ = 0;
  int to_ = -1, from_ = -1;
  std::string environment_;
  std::filesystem::path folder_;
};

}  // namespace probe_test
