// A later start of the program hands its file to the program running for
// the same program folder, and the file opens in one window only: in the
// running program when it takes the name, else in the later start itself,
// also when the running program is stopped (a main thread busy for longer
// than the start waits), asking at its exit, or dead with its socket left.
// Both programs are real processes: the running one is the probe listening
// as the program does, the later one the program itself or the probe
// started as the program is, with a file name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

extern char** environ;

namespace {

using probe_test::LinesStartingWith;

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

// What happens to the running program before the later start comes.
enum class Before { Nothing, Stop, Kill };
enum class Later { Program, ProbeAsProgram };

struct SecondStartRow {
  const char* name;
  const char* script;      // of the running program
  const char* readyLine;   // it prints this when the later start may come
  Before before;
  Later later;
  std::vector<std::string> handed;  // how the running program saw the hand-over end
  bool runningOpensIt;
  bool runningEnds;
};

void PrintTo(const SecondStartRow& r, std::ostream* os) { *os << r.name; }

class SecondStart : public testing::TestWithParam<SecondStartRow> {};

TEST_P(SecondStart, OpensTheFileInOneWindowOnly) {
  const SecondStartRow& r = GetParam();
  TempFolder temp("jv_second_start");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  // The drawing handed over: one line, made by the probe.
  temp.Write("line.probe", "command 2000\nclick 0 0\nclick 10 10\n");
  const std::string file = temp.File("handed.jv1");
  ASSERT_EQ(probe_test::Probe("--save " + probe_test::Shell(file) + " " + probe_test::Shell(temp.File("line.probe"))).status,
            0);
  temp.Write("first.probe", r.script);
  const std::vector<std::string> offscreen = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};

  Process running({JORVAK_PROBE, "--listen", "--log", "--dump", "--home", home.string(), temp.File("first.probe")},
                  offscreen);
  ASSERT_TRUE(running.WaitForLine(r.readyLine)) << running.out;
  if (r.before == Before::Stop) running.Signal(SIGSTOP);
  if (r.before == Before::Kill) {
    running.Signal(SIGKILL);
    running.Wait();
  }

  std::vector<std::string> later = {JORVAK_PROGRAM, file};
  if (r.later == Later::ProbeAsProgram)
    later = {JORVAK_PROBE, "--listen", "--log", "--dump", "--home", home.string(), "--start-with", file, "-"};
  Process second(later, offscreen);
  const int secondStatus = second.Wait();
  if (r.before == Before::Stop) running.Signal(SIGCONT);

  const std::string caption = "window caption=\"ジョルヴァク Ver1.20 - " + file + "\"";
  if (r.before != Before::Kill) {
    EXPECT_EQ(running.Wait(), 0) << running.out;
    std::vector<std::string> handed = r.handed;
    for (std::string& line : handed) line.replace(line.find("HANDED"), 6, file);
    EXPECT_EQ(LinesStartingWith(running.out, "handed "), handed) << running.out;
    EXPECT_EQ(running.out.find(caption) != std::string::npos, r.runningOpensIt) << running.out;
    EXPECT_EQ(running.out.find("main window closed") != std::string::npos, r.runningEnds) << running.out;
  }
  EXPECT_EQ(secondStatus, 0) << second.out;
  if (r.later == Later::ProbeAsProgram) {
    // The later start said what it did; opening it itself, it also listens.
    const std::vector<std::string> start = LinesStartingWith(second.out, "start ");
    EXPECT_EQ(start, std::vector<std::string>{r.runningOpensIt ? "start handed over" : "start opens the file itself"})
        << second.out;
    EXPECT_EQ(second.out.find(caption) != std::string::npos, !r.runningOpensIt) << second.out;
    if (!r.runningOpensIt) {
      EXPECT_EQ(LinesStartingWith(second.out, "listening").size(), 1u) << second.out;
    }
  }
}

const SecondStartRow kSecondStartRows[] = {
    {"running_program_takes_it", "serve 1\n", "serving", Before::Nothing, Later::Program,
     {"handed \"HANDED\" taken"}, true, false},
    // stopped past the later start's wait: the start withdraws the name, and
    // the program, continued, drops it
    {"stopped_program_never_opens_a_withdrawn_name", "serve 1\n", "serving", Before::Stop, Later::ProbeAsProgram,
     {"handed \"HANDED\" withdrawn"}, false, false},
    // the exit question open: the name is refused, whatever the answer
    {"closing_program_refuses_it", "command 2000\nclick 0 0\nclick 10 10\nanswer ok after-handover\naction AcExit\n",
     "question open", Before::Nothing, Later::ProbeAsProgram, {"handed \"HANDED\" refused"}, false, true},
    {"cancelled_exit_leaves_it_to_the_start",
     "command 2000\nclick 0 0\nclick 10 10\nanswer cancel after-handover\naction AcExit\n", "question open",
     Before::Nothing, Later::ProbeAsProgram, {"handed \"HANDED\" refused"}, false, false},
    // a program that died left its socket: the start opens the file and
    // listens in its place
    {"dead_program_with_its_socket_left", "serve\n", "serving", Before::Kill, Later::ProbeAsProgram, {}, false, false},
};

INSTANTIATE_TEST_SUITE_P(SecondStart, SecondStart, testing::ValuesIn(kSecondStartRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
