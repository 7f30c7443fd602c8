// Opening a large DWG drawing: the engine's read into its model (reader and
// converter) on its own, and the whole import into a new drawing (read,
// walk into the drawing, view fit and redraw). The input is the generated
// R2000 file of the test data (200 000 lines, circles, arcs and texts);
// the other sizes are the same file with a new object map that keeps its
// first entities only, or lists every entity again under new handles. The
// time per entity must not grow with the count. The peak memory of the
// whole open of the test file is measured in a child process, as
// `/usr/bin/time -v jorvak-probe --open FILE` measures it.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "bench/bench_windows.h"
#include "bench/import/panel/child_peak.h"
#include "core/window/draw_form.h"
#include "import/dwg/readers/dwg_bits.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string SampleFile() {
  const char* env = std::getenv("JORVAK_TESTDATA");
  const std::string folder = env && *env ? env : JORVAK_TESTDATA_DIR;
  return folder + "/dwg/generated/mixed_200k_r2000.dwg";
}

std::uint32_t U32(const Bytes& d, std::size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (std::uint32_t{d[at + 3]} << 24);
}

void PutU32(Bytes& d, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) d[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

struct MapPair {
  std::int64_t handle, offset;
};

// The object map of an R2000 file: runs of (handle delta, offset delta)
// pairs, each run led by its big-endian size and followed by a check sum.
std::vector<MapPair> ReadMap(const Bytes& d, std::size_t at, std::size_t size) {
  std::vector<MapPair> pairs;
  const std::size_t end = at + size;
  while (at + 2 <= end) {
    const std::size_t run = (std::size_t{d[at]} << 8) | d[at + 1];
    if (run <= 2) break;
    jv::dwg::TdwgBits b(std::span<const std::uint8_t>(d).subspan(0, at + run), (at + 2) * 8);
    std::int64_t handle = 0, offset = 0;
    while (b.Pos() < b.EndPos() && !b.Failed()) {
      handle += b.ReadUMC();
      offset += b.ReadMC();
      if (!b.Failed()) pairs.push_back({handle, offset});
    }
    at += run + 2;
  }
  return pairs;
}

void PutUMC(Bytes& out, std::uint64_t v) {
  do {
    const std::uint8_t low = v & 0x7F;
    v >>= 7;
    out.push_back(v ? low | 0x80 : low);
  } while (v);
}

void PutMC(Bytes& out, std::int64_t v) {
  std::uint64_t m = v < 0 ? static_cast<std::uint64_t>(-v) : static_cast<std::uint64_t>(v);
  while (m >= 0x40) {
    out.push_back(static_cast<std::uint8_t>(0x80 | (m & 0x7F)));
    m >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(m | (v < 0 ? 0x40 : 0)));
}

Bytes WriteMap(const std::vector<MapPair>& pairs) {
  Bytes out;
  std::size_t i = 0;
  while (i < pairs.size()) {
    Bytes run;
    std::int64_t handle = 0, offset = 0;
    for (; i < pairs.size() && run.size() < 2000; ++i) {
      PutUMC(run, static_cast<std::uint64_t>(pairs[i].handle - handle));
      PutMC(run, pairs[i].offset - offset);
      handle = pairs[i].handle;
      offset = pairs[i].offset;
    }
    const std::size_t size = run.size() + 2;
    out.push_back(static_cast<std::uint8_t>(size >> 8));
    out.push_back(static_cast<std::uint8_t>(size));
    out.insert(out.end(), run.begin(), run.end());
    out.push_back(0);
    out.push_back(0);
  }
  out.insert(out.end(), {0, 2, 0, 0});
  return out;
}

// Lines, circles, arcs and texts: the objects that are repeated.
bool IsDrawnEntity(const Bytes& d, std::int64_t offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) + 4 > d.size()) return false;
  jv::dwg::TdwgBits b(std::span<const std::uint8_t>(d).subspan(static_cast<std::size_t>(offset) + 2));
  const int type = b.ReadBS();
  return type == 1 || type == 17 || type == 18 || type == 19;
}

// A folder of the process's own, removed at its end: the files outlive each
// benchmark's windows.
struct FileFolder {
  std::string path = (std::filesystem::temp_directory_path() / "jv_bench_dwg_XXXXXX").string();
  FileFolder() {
    if (!::mkdtemp(path.data())) path = std::filesystem::temp_directory_path().string();
  }
  ~FileFolder() {
    std::error_code ec;
    if (path != std::filesystem::temp_directory_path().string()) std::filesystem::remove_all(path, ec);
  }
};

// The sample with `count` entities, written once.
std::string FileOf(long count) {
  static FileFolder folder;
  static std::map<long, std::string> files;
  std::string& path = files[count];
  if (!path.empty()) return path;
  std::ifstream in(SampleFile(), std::ios::binary);
  Bytes d{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (d.size() < 25) return {};
  std::size_t mapAt = 0;
  for (std::size_t i = 0, n = U32(d, 0x15); i < n && 25 + 9 * (i + 1) <= d.size(); ++i)
    if (d[25 + 9 * i] == 2) mapAt = 25 + 9 * i;
  if (mapAt == 0) return {};
  std::vector<MapPair> others, drawn;
  std::int64_t last = 0;
  for (const MapPair& p : ReadMap(d, U32(d, mapAt + 1), U32(d, mapAt + 5))) {
    (IsDrawnEntity(d, p.offset) ? drawn : others).push_back(p);
    last = std::max(last, p.handle);
  }
  std::vector<MapPair> pairs = others;
  for (long k = 0; k < count; ++k) {
    const MapPair& p = drawn[static_cast<std::size_t>(k) % drawn.size()];
    const std::int64_t round = k / static_cast<long>(drawn.size());
    pairs.push_back({round == 0 ? p.handle : last + 1 + k, p.offset});
  }
  std::sort(pairs.begin(), pairs.end(), [](const MapPair& a, const MapPair& b) { return a.handle < b.handle; });
  const Bytes map = WriteMap(pairs);
  PutU32(d, mapAt + 1, static_cast<std::uint32_t>(d.size()));
  PutU32(d, mapAt + 5, static_cast<std::uint32_t>(map.size()));
  d.insert(d.end(), map.begin(), map.end());
  path = folder.path + "/mixed_" + std::to_string(count) + ".dwg";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
  return path;
}

// The best of the runs, as seconds and as nanoseconds per entity, of the
// wall clock and of the process's processor time: on a busy machine the
// best run is the one least disturbed, and processor time leaves out the
// waits for other programs.
class BestRun {
 public:
  void Start() {
    start_ = std::chrono::steady_clock::now();
    cpu_start_ = std::clock();
  }
  void Stop() {
    const std::chrono::duration<double> run = std::chrono::steady_clock::now() - start_;
    best_ = std::min(best_, run.count());
    cpu_best_ = std::min(cpu_best_, static_cast<double>(std::clock() - cpu_start_) / CLOCKS_PER_SEC);
  }
  void Report(benchmark::State& state) const {
    const double count = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["seconds"] = best_;
    state.counters["ns_per_entity"] = best_ * 1e9 / count;
    state.counters["cpu_seconds"] = cpu_best_;
    state.counters["cpu_ns_per_entity"] = cpu_best_ * 1e9 / count;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  std::clock_t cpu_start_ = 0;
  double best_ = 1e300, cpu_best_ = 1e300;
};

void BM_DwgRead(benchmark::State& state) {
  BenchWindows w;
  const std::string path = FileOf(state.range(0));
  if (path.empty()) return state.SkipWithError("the sample DWG is missing");
  std::size_t entities = 0;
  BestRun best;
  for (auto _ : state) {
    best.Start();
    auto picture = jv::dwg::LoadPicture(path, [](jv::dwg::TcdDXFImage& p) {
      p.Converter->ImportMode = jv::dwg::TcdImportMode::imImport;
      p.Converter->ExpandInserts = 1;
    });
    best.Stop();
    entities = static_cast<std::size_t>(picture->Converter->GetCount(jv::dwg::csEntities));
  }
  state.counters["entities"] = static_cast<double>(entities);
  best.Report(state);
}

// Read, walk into a new drawing, fit and first redraw: what an open does
// after the program's start.
void BM_DwgImport(benchmark::State& state) {
  BenchWindows w;
  const std::string path = FileOf(state.range(0));
  if (path.empty()) return state.SkipWithError("the sample DWG is missing");
  BestRun best;
  for (auto _ : state) {
    best.Start();
    if (!DrawForm->ImportWithConverter(path, true)) state.SkipWithError("the import failed");
    best.Stop();
  }
  state.counters["elements"] = static_cast<double>(DrawForm->drawing.Elements.size());
  best.Report(state);
}

// The child: the program's windows, then an open as File > Open does it.
int OpenInChild(const std::string& road, const std::string& file) {
  BenchWindows w;
  if (road == "open") w.main->OpenDrawingFile(file);
  QCoreApplication::processEvents();
  return road == "none" || !DrawForm->drawing.Elements.empty() ? 0 : 1;
}

// Peak resident size of a process that opens the test file, and over one
// that opens nothing.
void BM_DwgOpenPeakMemory(benchmark::State& state) {
  double peak = 0, empty = 0;
  for (auto _ : state) {
    peak = bench::ChildPeakBytes("open", SampleFile());
    empty = bench::ChildPeakBytes("none", SampleFile());
    if (peak < 0 || empty < 0) state.SkipWithError("the child did not open the file");
  }
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_kB"] = peak / 1024;  // as `/usr/bin/time -v` gives it
  state.counters["over_empty_MB"] = (peak - empty) / 1e6;
}

BENCHMARK(BM_DwgRead)->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DwgImport)->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DwgOpenPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return bench::ChildOrBenchmarks(argc, argv, OpenInChild, nullptr); }
