// Damaged and replaced files met by the running program: a save never
// replaces a drawing on disk unasked, and a DXF, work file or symbol file
// cut short is used as far as it goes with a message that says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/files/figure_file.h"
#include "core/files/work_file.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

fs::path Samples() {
  const char* data = std::getenv("JORVAK_TESTDATA");
  return data && fs::is_directory(data) ? fs::path(data) : fs::path();
}

// A program folder with the shipped language files and a script beside it.
class ProbeDamagedSources : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home_ / "Lang", fs::copy_options::recursive);
  }
  ProbeOutput Run(const std::string& options, const std::string& script) {
    files_.Write("s.probe", script);
    return Probe("--log --dump --home " + Shell(home_.Slash()) + " " + options + " " + Shell(files_.File("s.probe")));
  }
  static bool Asked(const ProbeOutput& r) { return r.out.find(" buttons=yes,no -> no") != std::string::npos; }
  static bool NamedAfter(const ProbeOutput& r, const std::string& native) {
    const auto window = LinesStartingWith(r.out, "window ");
    return window.size() == 1 && window[0].find(native + "\" history") != std::string::npos;
  }

  TempFolder home_{"jv_probe_damaged_home"};
  TempFolder files_{"jv_probe_damaged"};
};

struct SourceRow {
  const char* name;
  const char* sample;  // under the shared test data, copied as the source
  const char* source;  // its name beside the drawing
  // What the source later becomes: cut to this many bytes, or, when 0,
  // the file `later` (empty: an empty file).
  std::size_t cutTo;
  const char* later;
  // The later source gives a drawing named after it (1), does not (0), or
  // either, as the DWG reader makes of the damage (-1).
  int imported;
};

class SourceReplaced : public ProbeDamagedSources, public testing::WithParamInterface<SourceRow> {};

// An import saved as plan.jv1; later plan.dwg is damaged or replaced, opened
// and saved: the save asks before it replaces plan.jv1 and "no" keeps it.
TEST_P(SourceReplaced, ASaveAsksBeforeItReplacesTheSavedDrawing) {
  const SourceRow& row = GetParam();
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  const std::string source = files_.File(row.source);
  fs::copy_file(data / row.sample, source);
  const std::string native = fs::path(source).replace_extension(".jv1").string();
  const ProbeOutput first = Run("--open " + Shell(source), "command 2000\ntype 0,0\ntype 10,10\naction AcFileSave\n");
  ASSERT_EQ(first.status, 0) << first.out.substr(0, 2000);
  EXPECT_FALSE(Asked(first)) << "no file of that name yet";
  ASSERT_TRUE(fs::exists(native)) << first.out.substr(0, 2000);
  const std::string saved = files_.Read(native);

  const std::string whole = files_.Read(source);
  fs::remove(source);
  if (row.cutTo > 0)
    files_.Write(row.source, whole.substr(0, row.cutTo));
  else if (*row.later)
    fs::copy_file(data / row.later, source);
  else
    files_.Write(row.source, "");
  const ProbeOutput r = Run("--open " + Shell(source), "answer no\naction AcFileSave\n");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(files_.Read(native), saved) << "byte for byte";
  const bool named = NamedAfter(r, native);
  if (row.imported >= 0) EXPECT_EQ(named, row.imported == 1) << r.out.substr(0, 3000);
  EXPECT_EQ(Asked(r), named) << r.out.substr(0, 3000);
  if (named) {
    EXPECT_NE(r.out.find("text=\"" + native + "\n"), std::string::npos) << r.out.substr(0, 3000);
  }
}

const SourceRow kSources[] = {
    {"dwg_replaced", "dwg/acadsharp/sample_AC1015.dwg", "plan.dwg", 0, "dwg/acadsharp/sample_AC1018.dwg", 1},
    {"dwg_damaged", "dwg/acadsharp/sample_AC1015.dwg", "plan.dwg", 956'926, "", -1},
    {"dwg_emptied", "dwg/acadsharp/sample_AC1015.dwg", "plan.dwg", 0, "", -1},
    {"dxf_cut_inside_its_entities", "dwg/acadsharp/sample_AC1015_ascii.dxf", "site.dxf", 1'800'000, "", 1},
    // Nothing read: the open drawing stays, and site.jv1 is not its name.
    {"dxf_cut_inside_its_header", "dwg/acadsharp/sample_AC1015_ascii.dxf", "site.dxf", 2000, "", 0},
    {"dxf_emptied", "dwg/acadsharp/sample_AC1015_ascii.dxf", "site.dxf", 0, "", 0},
};
INSTANTIATE_TEST_SUITE_P(Probe, SourceReplaced, testing::ValuesIn(kSources),
                         [](const auto& i) { return std::string(i.param.name); });

// A DXF named at the start is read early; cut short, it says so all the
// same, and a read of nothing leaves the start's drawing and caption.
TEST_F(ProbeDamagedSources, ACutDxfNamedAtTheStartSaysSo) {
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  files_.Write("small.dxf", files_.Read((data / "dxf/ezdxf/small_r13.dxf").string()).substr(0, 640));
  const ProbeOutput alone = Run("", "");
  const ProbeOutput r = Run("--open " + Shell(files_.File("small.dxf")), "");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out;
  EXPECT_NE(messages[0].find("text=\"DXF Syntax Error Line is : 105\""), std::string::npos) << messages[0];
  for (const char* kind : {"element ", "page ", "window "})
    EXPECT_EQ(LinesStartingWith(r.out, kind), LinesStartingWith(alone.out, kind)) << kind;
}

// A work file whose second record is cut short pastes its first and says so.
TEST_F(ProbeDamagedSources, ADamagedWorkFilePastesWhatCameBeforeAndSaysSo) {
  jv::ElementRecord line;
  line.head.type = 1;
  line.head.lineWidth = 1;
  const double g[4] = {0, 0, 10, 0};
  std::memcpy(line.geometry.data(), g, sizeof g);
  const std::vector<jv::ElementRecord> two = {line, line};
  const std::vector<uint8_t> bytes = jv::WorkFileBytes(std::span(two));
  home_.Write("WORP.DAT", std::string(bytes.begin(), bytes.end() - 20));
  const ProbeOutput r = Run("", "command 2000\nkey ctrl+v\ntype 100,50\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 1u) << r.out;
  EXPECT_NE(elements[0].find("geom=100.000000,50.000000,110.000000,50.000000"), std::string::npos) << elements[0];
  EXPECT_EQ(LinesStartingWith(r.out, "message "),
            std::vector<std::string>{"message caption=\"オペレーションエラー\" "
                                     "text=\"作業ファイルが壊れています。読み込めたところまでを貼り付けました。\" -> ok"});
}

// A symbol file cut inside its second record: placing it says so once, and
// the symbol is placed.
TEST_F(ProbeDamagedSources, PlacingACutSymbolSaysSo) {
  jv::Figure a, b;
  a.type = b.type = jv::kFigureLine;
  a.reals = {0, 0, 10, 0, 0};
  b.reals = {0, 0, 0, 10, 0};
  const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{a, b});
  fs::create_directories(home_ / "SYMBOL");
  home_.Write("SYMBOL/CUT.jvs", std::string(bytes.begin(), bytes.end() - 10));
  const ProbeOutput r = Run("", "command 4000\ntype CUT\ntype 0\ntype 100,100\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message "),
            std::vector<std::string>{"message caption=\"オペレーションエラー\" "
                                     "text=\"シンボルファイルが途中で切れています。読み込めた部分だけを使います。\" -> ok"});
  const auto elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 1u) << r.out;
  EXPECT_NE(elements[0].find("type=4 "), std::string::npos) << elements[0];
}

}  // namespace
