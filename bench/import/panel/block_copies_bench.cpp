// Small files whose blocks fan out into billions of copies, opened whole by
// the program's roads in a child process: the time of the child's run (its
// start, the read up to the bound on what copies weigh, the view fit and
// the redraw) and its peak memory. Files of 30 kB or less should open in
// seconds and well under 1 GB; before the bound weighed text bytes, the
// 10 000-byte text fan grew past 3 GB.
#include <QCoreApplication>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_windows.h"
#include "bench/import/panel/child_peak.h"
#include "core/window/draw_form.h"
#include "platform/memory/copy_budget.h"
#include "tests/tools/block_fan_files.h"

namespace {

namespace fs = std::filesystem;
using block_fan::Leaf;
using block_fan::TextFan;

struct FanFile {
  const char* name;  // with the extension the road reads by
  std::string (*make)();
  const char* road;  // "open", "dxf-item", "jww-item", "dwg-item"
};


const FanFile kFiles[] = {
    {"text10k_fan.dxf", [] { return block_fan::Dxf(TextFan(10'000)); }, "open"},
    {"text1000_fan.dxf", [] { return block_fan::Dxf(TextFan(1000)); }, "open"},
    {"text10_fan.dxf", [] { return block_fan::Dxf(TextFan(10)); }, "open"},
    {"mtext10k_fan.dxf", [] { return block_fan::Dxf(TextFan(10'000, 6, 10, Leaf::MText)); }, "open"},
    {"line_fan.dxf", [] { return block_fan::Dxf(TextFan(0, 8, 10, Leaf::Line)); }, "open"},
    {"attribute_fan.dxf", [] { return block_fan::Dxf(block_fan::AttributeFan(300)); }, "open"},
    {"text10k_array.dxf", [] { return block_fan::DxfArray(1000, 1000, 10'000); }, "dxf-item"},
    {"text10k_fan.jww", [] { return block_fan::Jww(TextFan(10'000)); }, "open"},
    {"text1000_fan.jww", [] { return block_fan::Jww(TextFan(1000)); }, "jww-item"},
    {"text10_fan.jww", [] { return block_fan::Jww(TextFan(10)); }, "open"},
    {"line_fan.jww", [] { return block_fan::Jww(TextFan(0, 8, 10, Leaf::Line)); }, "open"},
    {"text10k_fan.dwg", [] { return block_fan::DwgR12File(TextFan(10'000, 5, 16)); }, "open"},
    {"line_fan.dwg", [] { return block_fan::DwgR12File(TextFan(0, 5, 20, Leaf::Line)); }, "dwg-item"},
};

fs::path Folder() {
  static const fs::path folder = [] {
    std::string t = (fs::temp_directory_path() / "jv_bench_fans_XXXXXX").string();
    if (!::mkdtemp(t.data())) t = fs::temp_directory_path().string();
    return fs::path(t);
  }();
  return folder;
}

// The child: the program's windows, then the open by the road asked for.
// It fails where the drawing passed the bound or holds nothing.
int OpenInChild(const std::string& road, const std::string& file) {
  BenchWindows w;
  if (road == "open") {
    w.main->OpenDrawingFile(file);
  } else {
    w.ui.fileNames.push_back(file);
    if (road == "dxf-item") w.main->DXFReadItemClick();
    if (road == "jww-item") w.main->JWWReadItemClick();
    if (road == "dwg-item") w.main->DWGReadItemClick();
  }
  QCoreApplication::processEvents();
  const jv::Drawing& d = DrawForm->drawing;
  int64_t bytes = 0;
  for (size_t i = 0; i < d.Elements.size(); ++i)
    if (const int32_t t = d.Elements[i].Text1; t >= 0 && t < static_cast<int32_t>(d.Strings.size()))
      bytes += static_cast<int64_t>(d.Strings[t].size());
  const jv::CopyWeight bound = jv::CopyBudget::kBound;
  const bool within = d.Elements.size() > 0 && static_cast<int64_t>(d.Elements.size()) <= bound.elements + 10 &&
                      bytes <= bound.textBytes;
  return within ? 0 : 1;
}

void BM_BlockFanOpen(benchmark::State& state) {
  const FanFile& f = kFiles[state.range(0)];
  const fs::path file = Folder() / f.name;
  if (!fs::exists(file)) std::ofstream(file, std::ios::binary) << f.make();
  double peak = 0;
  for (auto _ : state) {
    peak = bench::ChildPeakBytes(f.road, file.string());
    if (peak < 0) state.SkipWithError("the child failed, or its drawing passed the bound");
  }
  state.SetLabel(std::string(f.name) + " " + f.road);
  state.counters["file_kB"] = static_cast<double>(fs::file_size(file)) / 1e3;
  state.counters["peak_MB"] = peak / 1e6;
}

BENCHMARK(BM_BlockFanOpen)->DenseRange(0, std::size(kFiles) - 1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::ChildOrBenchmarks(argc, argv, OpenInChild, [] {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
  });
}
