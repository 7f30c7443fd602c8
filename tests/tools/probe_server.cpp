#include "probe_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QPrinter>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/resources/pictograms.h"
#include "platform/ui/application.h"
#include "app/text/stroke_font.h"

namespace probe {
namespace {

// Reads one request; nullopt at the end of the input or on a malformed one.
std::optional<RowRequest> ReadRequest() {
  auto field = []() -> std::optional<std::string> {
    std::string f;
    for (char c; ;) {
      const ssize_t n = read(0, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      if (c == '\0') return f;
      f += c;
    }
  };
  auto number = [](const std::optional<std::string>& f) -> std::optional<int> {
    int n = 0;
    if (!f || f->empty()) return std::nullopt;
    const auto [end, ec] = std::from_chars(f->data(), f->data() + f->size(), n);
    if (ec != std::errc() || end != f->data() + f->size() || n < 0) return std::nullopt;
    return n;
  };
  const std::optional<int> count = number(field());
  if (!count || *count > 10000) return std::nullopt;
  RowRequest r;
  auto folder = field(), output = field();
  const std::optional<int> limit = number(field());
  if (!folder || !output || !limit) return std::nullopt;
  r.folder = *folder;
  r.output = *output;
  r.limitSeconds = *limit;
  for (int i = 0; i < *count; ++i) {
    auto a = field();
    if (!a) return std::nullopt;
    r.arguments.push_back(std::move(*a));
  }
  return r;
}

bool Answer(const std::string& line) {
  const std::string bytes = line + "\n";
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = write(1, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

int Threads() {
  std::error_code ec;
  int threads = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    ++threads;
  return ec ? -1 : threads;
}

// A fork copies only the thread that calls it: a second thread's locks
// would stay taken in the child for good. A thread that was joined may
// still be on its way out for a moment.
bool OnlyThread() {
  for (int wait = 0; wait < 1000; ++wait) {
    if (Threads() == 1) return true;
    usleep(1000);
  }
  return false;
}

std::string applicationSaid;  // what making the application printed

// What every start pays alike, whatever its program folder and script: Qt's
// start, its font database with the faces the windows use, the printer
// support, the pictograms drawn at the sizes of the buttons and menus, the
// stroke font. Nothing here reads the program folder, the settings or the
// language texts: those are each row's own.
void WarmStart() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "jorvak-probe";
  static char* argv[] = {name, nullptr};
  // Qt's start may warn (a missing runtime folder, say): every row says it
  // where a probe of its own makes its application.
  std::FILE* said = std::tmpfile();
  const int error = dup(2);
  if (said && error >= 0) dup2(fileno(said), 2);
  new jv::Application(argc, argv);  // lives as long as the server; each row's child uses it
  std::fflush(stderr);
  if (said && error >= 0) {
    dup2(error, 2);
    std::rewind(said);
    for (int c; (c = std::fgetc(said)) != EOF;) applicationSaid += static_cast<char>(c);
  }
  if (said) std::fclose(said);
  if (error >= 0) close(error);
  QApplication::setApplicationName(QStringLiteral("jorvak"));
  QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromUtf8("図面 Drawing 0123"));
  delete new QFontComboBox;  // every family with its writing systems
  { QPrinter printer; }
  constexpr int kPictogramSizes[] = {16, 24};
  jv::DrawAllPictograms(kPictogramSizes);
  jv::BuiltInStrokeFont();
}

// The child's side of a row: its input from nothing, its output to the
// row's file, its working folder; false when one cannot be had.
bool EnterRow(const RowRequest& r) {
  signal(SIGPIPE, SIG_DFL);
  const int out = open(r.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int none = open("/dev/null", O_RDONLY);
  if (out < 0 || none < 0 || dup2(none, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) return false;
  close(out);
  close(none);
  if (chdir(r.folder.c_str()) != 0) {
    std::fprintf(stderr, "jorvak-probe: cannot enter %s\n", r.folder.c_str());
    return false;
  }
  return true;
}

// Waits for the row's child, at most its time limit; the answer line.
std::string AwaitRow(pid_t pid, const RowRequest& r) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool overdue = false;
  if (pidfd >= 0) {
    // The input is watched too: the test program that ended takes its rows
    // with it.
    pollfd watch[2] = {{pidfd, POLLIN, 0}, {0, 0, 0}};
    const int ms = r.limitSeconds > 0 ? r.limitSeconds * 1000 : -1;
    int n;
    do n = poll(watch, 2, ms);
    while (n < 0 && errno == EINTR);
    if (n == 0) overdue = true;
    if (n > 0 && !(watch[0].revents & POLLIN) && (watch[1].revents & (POLLHUP | POLLERR))) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      std::_Exit(0);
    }
    close(pidfd);
  }
  if (overdue) kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // The row's processor time follows, for those who measure the rows.
  char cpu[64];
  std::snprintf(cpu, sizeof cpu, " cpu %ld.%06ld %ld.%06ld", long(usage.ru_utime.tv_sec), long(usage.ru_utime.tv_usec),
                long(usage.ru_stime.tv_sec), long(usage.ru_stime.tv_usec));
  if (overdue) return std::string("limit") + cpu;
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status)) + cpu;
  return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 255) + cpu;
}

std::vector<char*> RowArgv(const RowRequest& r) {
  static char self[] = "jorvak-probe";
  std::vector<char*> argv{self};
  for (const std::string& a : r.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Ends a row's child with the row's status, its output written out. The
// server's application and libraries are not torn down in each row.
[[noreturn]] void EndRow(int rc) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(rc);
}

// Forks a child for each request until the input ends, then ends the
// process; returns in each row's child, with the row's request and its
// input, output and working folder set.
RowRequest ForkEachRow() {
  // A reader gone is seen at the write, not as a signal.
  signal(SIGPIPE, SIG_IGN);
  bool told = false;
  while (const std::optional<RowRequest> r = ReadRequest()) {
    if (!OnlyThread()) {
      if (!told) std::fprintf(stderr, "jorvak-probe --serve: a thread of the warm start runs; each row starts afresh\n");
      told = true;
      if (!Answer("fresh")) break;
      continue;
    }
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = fork();
    if (pid == 0) {
      if (!EnterRow(*r)) EndRow(126);
      return *r;
    }
    if (!Answer(pid < 0 ? "fresh" : AwaitRow(pid, *r))) break;
  }
  // The application is left for the process's end, as the rows leave it.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

void SayAsTheApplicationStarts() { std::fputs(applicationSaid.c_str(), stderr); }

int ServeRows(RowMain row) {
  WarmStart();
  const RowRequest r = ForkEachRow();
  std::vector<char*> argv = RowArgv(r);
  EndRow(row(static_cast<int>(argv.size() - 1), argv.data()));
}

}  // namespace probe
