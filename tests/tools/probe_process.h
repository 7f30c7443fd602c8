#pragma once
// A program running beside a test (the probe or the program itself), its
// output read as it comes, for tests of several programs at once.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace probe_test {

// A program running beside the test, its output read as it comes.
class Process {
 public:
  Process(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);  // the first of a name counts
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // A probe's script "-" reads its input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    fd_ = fds[0];
  }
  ~Process() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Reads until a line begins with `start`; false at the end of the output
  // or when nothing came for a minute (a hang).
  bool WaitForLine(const std::string& start) {
    for (;;) {
      for (size_t at = 0; at < out.size();) {
        const size_t end = out.find('\n', at);
        if (end == std::string::npos) break;
        if (out.compare(at, start.size(), start) == 0 && seen_.insert(at).second) return true;
        at = end + 1;
      }
      if (!Read()) return false;
    }
  }
  // Reads to the end and returns the exit status (-1: killed by a signal
  // or hung).
  int Wait() {
    while (Read()) {
    }
    if (pid_ <= 0) return -1;
    if (status_ < 0) {
      if (!ended_) kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_ < 128 ? status_ : -1;
  }
  void Signal(int signal) { kill(pid_, signal); }
  // Reads what the program printed so far, without waiting for more.
  void ReadWaiting() {
    pollfd p{fd_, POLLIN, 0};
    while (fd_ >= 0 && !ended_ && poll(&p, 1, 0) > 0) {
      char buffer[4096];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) {
        ended_ = true;
        return;
      }
      out.append(buffer, static_cast<size_t>(n));
    }
  }
  // True while the program has not ended.
  bool Running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }

  std::string out;

 private:
  bool Read() {
    pollfd p{fd_, POLLIN, 0};
    if (fd_ < 0 || poll(&p, 1, 60000) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  int status_ = -1;
  bool ended_ = false;
  std::set<size_t> seen_;
};

}  // namespace probe_test
