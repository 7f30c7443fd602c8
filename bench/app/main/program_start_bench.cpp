// What a start of the program costs, and what of it every start pays again:
// - ProbeStart: the probe (the real windows, offscreen) started with an
//   empty script as a process of its own: the libraries, Qt's start, the
//   forms, their first showing and the end, as every test row paid it.
// - ServedRow: the same run from the probe's server of test rows
//   (`jorvak-probe --serve`): a child forked from a warm start, which has
//   Qt, the font database, the printer support and the pictograms already.
// - Forms: the twelve forms made, shown and destroyed in this process after
//   a first round: what stays in every start whatever it shares.
// The time is the wall time of a start; the counters give the processor
// time the started programs took (user and system) per start. Quote the
// figures with the machine, its load and the build.
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main/program_start.h"
#include "bench/offscreen_application.h"
#include "platform/ui/recording_ui_services.h"
#include "tests/tools/probe_server.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "jv_bench_start_XXXXXX").string();
    path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    std::ofstream(path / "empty.probe");
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void SetCounters(benchmark::State& state, double user, double system) {
  const double n = static_cast<double>(state.iterations());
  state.counters["user_s"] = user / n;
  state.counters["sys_s"] = system / n;
  state.counters["cpu_s"] = (user + system) / n;
}

// Starts the program at `argv` with its output thrown away; its exit status.
pid_t Spawn(const std::vector<std::string>& arguments, int in = -1, int out = -1) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void ProbeStart(benchmark::State& state) {
#ifdef JORVAK_PROBE
  Folder folder;
  double user = 0, system = 0;
  for (auto _ : state) {
    const pid_t pid = Spawn({JORVAK_PROBE, "--dump", (folder.path / "empty.probe").string()});
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the probe did not start and end");
      return;
    }
    user += Seconds(usage.ru_utime);
    system += Seconds(usage.ru_stime);
  }
  SetCounters(state, user, system);
#else
  state.SkipWithError("built without the probe (JORVAK_TESTS off)");
#endif
}

// A server of rows: started, one row run untimed, then `rows()` for each
// further row; the processor time of the server and all its rows.
struct Served {
  double user = 0, system = 0;
  bool ok = false;
};

template <class EachRow>
Served Serve(const Folder& folder, EachRow eachRow) {
  Served s;
#ifdef JORVAK_PROBE
  int to[2], from[2];
  if (pipe2(to, O_CLOEXEC) != 0 || pipe2(from, O_CLOEXEC) != 0) return s;
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  const pid_t server = Spawn({JORVAK_PROBE, "--serve"}, to[0], from[1]);
  close(to[0]);
  close(from[1]);
  probe::RowRequest row;
  row.folder = folder.path.string();
  row.output = (folder.path / "row.out").string();
  row.limitSeconds = 300;
  row.arguments = {"--dump", (folder.path / "empty.probe").string()};
  const std::string request = probe::EncodeRequest(row);
  auto ask = [&] {
    if (write(to[1], request.data(), request.size()) != static_cast<ssize_t>(request.size())) return false;
    std::string answer;
    for (char c; read(from[0], &c, 1) == 1 && c != '\n';) answer += c;
    return answer.rfind("exit 0 ", 0) == 0;
  };
  s.ok = server > 0 && ask() && eachRow(ask);
  close(to[1]);
  close(from[0]);
  if (server > 0) waitpid(server, nullptr, 0);
  getrusage(RUSAGE_CHILDREN, &after);
  s.user = Seconds(after.ru_utime) - Seconds(before.ru_utime);
  s.system = Seconds(after.ru_stime) - Seconds(before.ru_stime);
#endif
  return s;
}

void ServedRow(benchmark::State& state) {
#ifdef JORVAK_PROBE
  Folder folder;
  // The warm start and the first row alone, taken off the figures below.
  const Served alone = Serve(folder, [](auto&) { return true; });
  const Served rows = Serve(folder, [&](auto& ask) {
    for (auto _ : state)
      if (!ask()) return false;
    return true;
  });
  if (!alone.ok || !rows.ok) {
    state.SkipWithError("the server did not run the rows");
    return;
  }
  SetCounters(state, rows.user - alone.user, rows.system - alone.system);
#else
  state.SkipWithError("built without the probe (JORVAK_TESTS off)");
#endif
}

void Forms(benchmark::State& state) {
  Folder home;
  std::error_code ec;
  fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home.path / "Lang", fs::copy_options::recursive, ec);
  // The program folder is read once, at the first form.
  setenv("JORVAK_HOME", home.path.c_str(), 1);
  bench::App();
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  auto round = [&] {
    // As the program: the settings read once for the making and showing.
    std::unique_ptr<jv::SharedIniRead> settings = ReadSettingsForTheStart();
    std::vector<QWidget*> forms = CreateForms();
    forms.front()->show();
    settings.reset();
    QApplication::processEvents();
    std::vector<QPointer<QWidget>> guarded(forms.begin(), forms.end());
    for (auto& f : guarded) delete f.data();
    // A start without settings, as the first one.
    fs::remove(home.path / "Jorvak.ini", ec);
  };
  round();
  for (auto _ : state) round();
}

BENCHMARK(ProbeStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(ServedRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(Forms)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
