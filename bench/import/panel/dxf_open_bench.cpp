// Opening a large DXF drawing in its three steps, each timed on its own:
// the read into the import panel, the import into a new drawing and the
// first full redraw; and the read with the import together beside ezdxf's
// readfile. Files of 20 000, 200 000 and 1 000 000 entities (lines,
// circles, arcs and texts on ten layers, as an R2000 writer lays them out)
// are made in memory; the time per entity must not grow with the count.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

#include "bench/bench_windows.h"
#include "core/window/draw_form.h"
#include "import/panel/cad_panel.h"
#include "import/panel/panel_dxf_reader.h"

namespace {

class DxfText {
 public:
  void Group(int code, const std::string& value) { out_ << code << "\n" << value << "\n"; }
  void Real(int code, double value) { out_ << code << "\n" << value << "\n"; }
  void Entity(const char* type, int layer, const char* subclass) {
    Group(0, type);
    out_ << "5\n" << std::hex << ++handle_ << std::dec << "\n";
    Group(100, "AcDbEntity");
    Group(8, "LAYER" + std::to_string(layer));
    Group(100, subclass);
  }
  std::string Take() { return out_.str(); }

 private:
  std::ostringstream out_;
  long handle_ = 0x100;
};

// An R2000 file of `count` entities over a site of 10 km.
std::string MakeDxf(long count) {
  DxfText f;
  f.Group(0, "SECTION");
  f.Group(2, "HEADER");
  f.Group(9, "$ACADVER");
  f.Group(1, "AC1015");
  f.Group(9, "$EXTMIN");
  f.Real(10, 0);
  f.Real(20, 0);
  f.Group(0, "ENDSEC");
  f.Group(0, "SECTION");
  f.Group(2, "TABLES");
  f.Group(0, "TABLE");
  f.Group(2, "LAYER");
  for (int k = 0; k < 10; ++k) {
    f.Group(0, "LAYER");
    f.Group(100, "AcDbSymbolTableRecord");
    f.Group(100, "AcDbLayerTableRecord");
    f.Group(2, "LAYER" + std::to_string(k));
    f.Group(70, "0");
    f.Group(62, std::to_string(1 + k));
    f.Group(6, "CONTINUOUS");
  }
  f.Group(0, "ENDTAB");
  f.Group(0, "ENDSEC");
  f.Group(0, "SECTION");
  f.Group(2, "ENTITIES");
  std::mt19937 random(11);
  std::uniform_real_distribution<double> at(0, 10000), step(-20, 20), size(0.5, 20), angle(0, 360);
  for (long i = 0; i < count; ++i) {
    const int layer = static_cast<int>(i % 10);
    const double x = at(random), y = at(random);
    switch (i % 4) {
      case 0:
        f.Entity("LINE", layer, "AcDbLine");
        f.Real(10, x), f.Real(20, y), f.Real(30, 0);
        f.Real(11, x + step(random)), f.Real(21, y + step(random)), f.Real(31, 0);
        break;
      case 1:
        f.Entity("CIRCLE", layer, "AcDbCircle");
        f.Real(10, x), f.Real(20, y), f.Real(30, 0), f.Real(40, size(random));
        break;
      case 2:
        f.Entity("ARC", layer, "AcDbCircle");
        f.Real(10, x), f.Real(20, y), f.Real(30, 0), f.Real(40, size(random));
        f.Group(100, "AcDbArc");
        f.Real(50, angle(random)), f.Real(51, angle(random));
        break;
      default:
        f.Entity("TEXT", layer, "AcDbText");
        f.Real(10, x), f.Real(20, y), f.Real(30, 0), f.Real(40, 2.5);
        f.Group(1, "P" + std::to_string(i));
        f.Group(100, "AcDbText");
        break;
    }
  }
  f.Group(0, "ENDSEC");
  f.Group(0, "EOF");
  return f.Take();
}

// Reads a text in place, as a file stream reads its file block by block:
// the runs time the reader, not a copy of the whole text.
class TextBuffer : public std::streambuf {
 public:
  explicit TextBuffer(const std::string& text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

const std::string& DxfOf(long count) {
  static std::map<long, std::string> files;
  auto& text = files[count];
  if (text.empty()) text = MakeDxf(count);
  return text;
}

void BM_DxfRead(benchmark::State& state) {
  const std::string& text = DxfOf(state.range(0));
  for (auto _ : state) {
    TPanelStore panel;
    TextBuffer buffer(text);
    std::istream in(&buffer);
    const std::string error = ReadPanelDxf(panel, in);
    if (!error.empty()) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(panel.RecordLength());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(text.size());
}

// The panel read once; each run imports it into a new drawing (which fits
// the view and redraws the window once, as an open does).
void BM_DxfImport(benchmark::State& state) {
  BenchWindows w;
  TCADPanel panel;
  std::istringstream in(DxfOf(state.range(0)));
  ReadPanelDxf(panel, in);
  for (auto _ : state) {
    DrawForm->ImportFromPanel(panel, w.folder + "/site.dxf", true);
    benchmark::DoNotOptimize(DrawForm->drawing.Elements.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DxfFirstRedraw(benchmark::State& state) {
  BenchWindows w;
  TCADPanel panel;
  std::istringstream in(DxfOf(state.range(0)));
  ReadPanelDxf(panel, in);
  DrawForm->ImportFromPanel(panel, w.folder + "/site.dxf", true);
  for (auto _ : state) {
    DrawForm->RedrawAll(false);
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Seconds of ezdxf's readfile on the same text, the best of three runs;
// 0 when the Python has no ezdxf (CI machines need none).
double EzdxfSeconds(const std::string& text) {
  const std::string path = (std::filesystem::temp_directory_path() / "jv_bench_ezdxf.dxf").string();
  std::ofstream(path, std::ios::binary) << text;
  double best = 0;
  // Debian's Python, where python3-ezdxf installs; PYTHON names another.
  const char* python = std::getenv("PYTHON");
  const std::string command = std::string(python && *python ? python : "/usr/bin/python3") + " -c 'import ezdxf, sys; ezdxf.readfile(sys.argv[1])' " + path + " 2>/dev/null";
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) break;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = run == 0 ? took.count() : std::min(best, took.count());
  }
  std::filesystem::remove(path);
  return best;
}

// Read plus import, as an open does after the program's start, beside
// ezdxf's readfile of the same text where ezdxf is at hand (up to 200 000
// entities; a million takes it most of a minute).
void BM_DxfOpen(benchmark::State& state) {
  BenchWindows w;
  const std::string& text = DxfOf(state.range(0));
  double best = 1e300;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TCADPanel panel;
    TextBuffer buffer(text);
    std::istream in(&buffer);
    ReadPanelDxf(panel, in);
    DrawForm->ImportFromPanel(panel, w.folder + "/site.dxf", true);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["seconds"] = best;
  state.counters["ns_per_entity"] = best * 1e9 / static_cast<double>(state.range(0));
  if (state.range(0) <= 200000) {
    if (const double ezdxf = EzdxfSeconds(text); ezdxf > 0) {
      state.counters["ezdxf_seconds"] = ezdxf;
      state.counters["share_of_ezdxf"] = best / ezdxf;
    }
  }
}

BENCHMARK(BM_DxfRead)->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImport)->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DxfFirstRedraw)->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DxfOpen)->Arg(20000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
