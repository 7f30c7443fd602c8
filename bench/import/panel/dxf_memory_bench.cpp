// The memory an open of a large DXF drawing takes: a file of a million lines
// is opened in a child process of this program by each of the two roads (the
// import panel's reader, as Open does, and the engine's reader, as the DWG
// read item does), and the child's peak resident size is reported over the
// file's size ("peak_over_file") and over a child that opens nothing
// ("over_empty_MB").
#include <unistd.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_windows.h"
#include "bench/import/panel/child_peak.h"

namespace {

namespace fs = std::filesystem;

constexpr long kLines = 1'000'000;

fs::path LinesPath() { return fs::temp_directory_path() / ("jv_bench_lines_" + std::to_string(::getpid()) + ".dxf"); }

// A million lines on one layer over a site of 10 km, as a plain writer lays
// them out; made once, removed when the benchmarks end.
const fs::path& LinesFile() {
  static const fs::path file = [] {
    const fs::path path = LinesPath();
    std::ofstream out(path, std::ios::binary);
    out << "0\nSECTION\n2\nENTITIES\n";
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 10000), step(-20, 20);
    char buf[160];
    for (long i = 0; i < kLines; ++i) {
      const double x = at(random), y = at(random);
      const int n = std::snprintf(buf, sizeof buf, "0\nLINE\n8\n0\n10\n%.4f\n20\n%.4f\n11\n%.4f\n21\n%.4f\n", x, y,
                                  x + step(random), y + step(random));
      out.write(buf, n);
    }
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
  }();
  return file;
}

// The child: the program's windows, then the open by the road asked for.
int OpenInChild(const std::string& road, const std::string& file) {
  BenchWindows w;
  if (road == "panel") {
    w.main->OpenDrawingFile(file);
  } else if (road == "engine") {
    w.ui.fileNames.push_back(file);
    w.main->DWGReadItemClick();
  }
  QCoreApplication::processEvents();
  const bool opened = road == "none" || DrawForm->drawing.Elements.size() >= static_cast<size_t>(kLines);
  return opened ? 0 : 1;
}

void BM_DxfOpenPeakMemory(benchmark::State& state) {
  const char* road = state.range(0) == 0 ? "panel" : "engine";
  const fs::path& file = LinesFile();
  const double fileBytes = static_cast<double>(fs::file_size(file));
  double peak = 0, empty = 0;
  for (auto _ : state) {
    peak = bench::ChildPeakBytes(road, file.string());
    empty = bench::ChildPeakBytes("none", file.string());
    if (peak < 0 || empty < 0) state.SkipWithError("the child did not open the file");
  }
  state.SetLabel(road);
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["over_empty_MB"] = (peak - empty) / 1e6;
  state.counters["peak_over_file"] = peak / fileBytes;
}

BENCHMARK(BM_DxfOpenPeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::ChildOrBenchmarks(argc, argv, OpenInChild, [] {
    std::error_code ec;
    fs::remove(LinesPath(), ec);
  });
}
