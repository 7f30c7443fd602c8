// A program of a million blocks in the milling writers' dialect, parsed,
// executed and drawn into the NC view's image offscreen, as a paint draws it.
// Set JORVAK_NC_BENCH_FILE to also keep the program in that file, so that
// another G-code reader can be timed on the same blocks.
#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "bench/offscreen_application.h"
#include "core/machining/nc_words.h"
#include "cam/ncview/nc_form.h"

namespace {

using bench::App;

// Rectangles of 40 by 20 with corners of radius 2, each a depth pass, the
// arcs in both the R and the I/J form, in blocks as the writers give them.
std::string Program(int blocks) {
  const jv::NcWords w{3, 0, 0, 0};
  std::string text = "G90G00X2.0Y0.0\nM03S1000\nG00Z2.0\n";
  int n = 3;
  for (int pass = 0; n < blocks - 2; ++pass) {
    const double z = -0.001 * (pass % 1000) - 0.1;
    const std::string block[] = {
        "G01" + w.Z(z) + "F50",
        w.X(38) + w.Y(0) + "F200",
        "G03" + w.X(40) + w.Y(2) + w.R(2),
        "G01" + w.X(40) + w.Y(18),
        "G03" + w.X(38) + w.Y(20) + w.I(-2) + w.J(0),
        "G01" + w.X(2) + w.Y(20),
        "G03" + w.X(0) + w.Y(18) + w.R(2),
        "G01" + w.X(0) + w.Y(2),
        "G03" + w.X(2) + w.Y(0) + w.I(2) + w.J(0),
    };
    for (const std::string& b : block) {
      if (n >= blocks - 2) break;
      text += b + '\n';
      ++n;
    }
  }
  text += "G00Z10.0\nM30\n";
  return text;
}

// The view reading the editor's program, drawn into an offscreen image.
struct ViewOnProgram {
  QPlainTextEdit editor;
  TNcForm form;
  explicit ViewOnProgram(const std::string& program) {
    editor.setPlainText(QString::fromLatin1(program.data(), static_cast<qsizetype>(program.size())));
    form.Links.Editor = &editor;
    form.resize(800, 600);
    form.HomeView();
  }
};

// A paint, pan or zoom of an unchanged program: the view reads the program
// once after each edit, which the first drawing below pays.
void DrawMillionBlocks(benchmark::State& state) {
  App();
  const std::string program = Program(static_cast<int>(state.range(0)));
  if (const char* keep = std::getenv("JORVAK_NC_BENCH_FILE")) std::ofstream(keep, std::ios::binary) << program;
  ViewOnProgram view(program);
  view.form.DrawProgram();
  for (auto _ : state) view.form.DrawProgram();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The first drawing after the program changed, its text taken from the
// editor again.
void DrawAfterAnEdit(benchmark::State& state) {
  App();
  const std::string program = Program(static_cast<int>(state.range(0)));
  ViewOnProgram view(program);
  for (auto _ : state) {
    state.PauseTiming();
    view.editor.appendPlainText(QStringLiteral("M30"));
    state.ResumeTiming();
    view.form.DrawProgram();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct CountingSink : jv::NcPathSink {
  long lines = 0;
  void Line3D(double, double, double, double, double, double, std::int32_t, std::uint32_t) override { ++lines; }
};

// Parses and executes the program line by line, as a redraw does.
void ExecuteProgram(const std::string& program, jv::NcPathSink& sink) {
  jv::NcInterpreter nc;
  nc.Sink = &sink;
  nc.StartProgram();
  std::int32_t runState = jv::kNcRunning;
  std::string_view rest = program;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    if (nc.ParseBlock(rest.substr(0, end)) != 0) nc.ExecuteBlock(runState);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
}

// The parser and executor alone, the moves going to a sink that only counts.
void ExecuteMillionBlocks(benchmark::State& state) {
  const std::string program = Program(static_cast<int>(state.range(0)));
  CountingSink counter;
  for (auto _ : state) ExecuteProgram(program, counter);
  benchmark::DoNotOptimize(counter.lines);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

double ChildrenSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor time of one call.
template <class F>
double Seconds(F&& f) {
  const double t = ThreadSeconds();
  f();
  return ThreadSeconds() - t;
}

// Processor time of one rs274 run, program start included; negative when
// it refuses the program. Its canonical calls go to a file, as LinuxCNC's
// own tools ask for them: written to a pipe they cost it several times more.
double Rs274Seconds(const char* rs274, const std::filesystem::path& folder, const std::string& program) {
  std::ofstream(folder / "bench.ngc", std::ios::binary) << program;
  const std::string command = std::string(rs274) + " -g -t " + (folder / "tool.tbl").string() + " " +
                              (folder / "bench.ngc").string() + " " + (folder / "calls.txt").string() +
                              " >/dev/null 2>&1";
  const double before = ChildrenSeconds();
  const int status = std::system(command.c_str());
  const double seconds = ChildrenSeconds() - before;
  return status == 0 ? seconds : -1;
}

// LinuxCNC's stand-alone interpreter on the same program beside the view's
// reader, by processor time, as the machine may be busy with other work.
// rs274 is timed twice: on the program and on an empty one, whose time (its
// start) is taken off to leave its parse and execute. Counters:
//   rs274_process_s  the whole rs274 process on the program
//   rs274_start_s    the whole rs274 process on an empty program
//   view_execute_s, view_first_draw_s, view_redraw_s   the view, per run
//   rs274_run_per_view_execute      rs274 parse+execute / view parse+execute
//   rs274_process_per_view_execute  whole rs274 process / view parse+execute
//   rs274_run_per_view_first_draw   rs274 parse+execute / view draw after an edit
//   rs274_run_per_view_redraw       rs274 parse+execute / view redraw, unchanged
void ReaderBesideRs274(benchmark::State& state) {
  const char* rs274 = "/usr/bin/rs274";
  if (!std::filesystem::exists(rs274)) {
    state.SkipWithError("rs274 (linuxcnc-uspace) is not installed");
    for (auto _ : state) {
    }
    return;
  }
  App();
  const std::string program = Program(static_cast<int>(state.range(0)));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "jv_nc_bench_rs274";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "tool.tbl", std::ios::binary) << "T1 P1 D10 Z0\n";
  const double startSeconds = Rs274Seconds(rs274, folder, "M2\n");
  const double processSeconds = Rs274Seconds(rs274, folder, program);
  std::filesystem::remove_all(folder);
  if (startSeconds < 0 || processSeconds < 0) {
    state.SkipWithError("rs274 refused the program");
    for (auto _ : state) {
    }
    return;
  }
  CountingSink counter;
  ViewOnProgram view(program);
  double execute = 0, redraw = 0, firstDraw = 0;
  for (auto _ : state) {
    execute += Seconds([&] { ExecuteProgram(program, counter); });
    state.PauseTiming();
    view.editor.appendPlainText(QStringLiteral("M30"));
    state.ResumeTiming();
    firstDraw += Seconds([&] { view.form.DrawProgram(); });
    redraw += Seconds([&] { view.form.DrawProgram(); });
  }
  benchmark::DoNotOptimize(counter.lines);
  const double n = static_cast<double>(state.iterations());
  const double run = std::max(processSeconds - startSeconds, 0.0);
  state.counters["rs274_process_s"] = processSeconds;
  state.counters["rs274_start_s"] = startSeconds;
  state.counters["view_execute_s"] = execute / n;
  state.counters["view_first_draw_s"] = firstDraw / n;
  state.counters["view_redraw_s"] = redraw / n;
  state.counters["rs274_run_per_view_execute"] = run / (execute / n);
  state.counters["rs274_process_per_view_execute"] = processSeconds / (execute / n);
  state.counters["rs274_run_per_view_first_draw"] = run / (firstDraw / n);
  state.counters["rs274_run_per_view_redraw"] = run / (redraw / n);
}

BENCHMARK(ExecuteMillionBlocks)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DrawMillionBlocks)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DrawAfterAnEdit)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReaderBesideRs274)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
