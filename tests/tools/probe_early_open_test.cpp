// The drawing named at the start is read while the windows are made: its
// open gives the drawing and the messages an open of the file alone gives,
// and a file changed before the open is read anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace {

namespace fs = std::filesystem;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

std::string EarlySampleBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The output without the probe's word on the early read.
std::string WithoutEarlyWord(const std::string& out) {
  std::string kept;
  size_t from = 0;
  while (from < out.size()) {
    size_t end = out.find('\n', from);
    end = end == std::string::npos ? out.size() : end + 1;
    if (out.compare(from, 11, "early-read ") != 0) kept.append(out, from, end - from);
    from = end;
  }
  return kept;
}

// One program folder for the runs of a test, emptied before each run (the
// window's caption names it; a run writes its ini file at the end).
class ProbeEarlyOpen : public testing::Test {
 protected:
  ProbeOutput Run(const std::string& options, const std::string& ini = "") {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(home_.Path(), ec)) fs::remove_all(e.path(), ec);
    if (!ini.empty()) home_.Write("Jorvak.ini", ini);
    return Probe("--log --dump --tell-early-read --home " + Shell(home_.Slash()) + " " + options);
  }
  TempFolder home_{"jv_probe_early_home"};
  TempFolder files_{"jv_probe_early"};
};

struct EarlyRow {
  const char* name;
  const char* sample;  // under the shared test data
  size_t keep;         // bytes kept of it; 0 all
  const char* file;    // the name it is opened under
  const char* ini;     // the settings file; "" none
  const char* shows;   // the start of a line the open prints
};

class ProbeEarlyOpenSame : public ProbeEarlyOpen, public testing::WithParamInterface<EarlyRow> {};

// Whatever the open then does with the drawing read (keep it, say what it
// lacks, hand the file to the panel's reader), it does as it would with
// the file read by the open itself.
TEST_P(ProbeEarlyOpenSame, GivesWhatTheOpenAloneGives) {
  const EarlyRow& row = GetParam();
  const fs::path data = probe_import::Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  std::string bytes = EarlySampleBytes(data / row.sample);
  ASSERT_FALSE(bytes.empty()) << row.sample;
  if (row.keep > 0) bytes.resize(row.keep);
  files_.Write(row.file, bytes);
  const std::string open = "--open " + Shell(files_.File(row.file));
  const ProbeOutput alone = Run("--no-early-read " + open, row.ini);
  const ProbeOutput early = Run(open, row.ini);
  ASSERT_EQ(early.status, 0) << early.out.substr(0, 3000);
  EXPECT_EQ(LinesStartingWith(early.out, "early-read "), std::vector<std::string>{"early-read taken"});
  EXPECT_TRUE(LinesStartingWith(alone.out, "early-read ").empty());
  EXPECT_EQ(early.status, alone.status);
  EXPECT_FALSE(LinesStartingWith(alone.out, row.shows).empty()) << alone.out.substr(0, 3000);
  EXPECT_EQ(WithoutEarlyWord(early.out), alone.out);
}

// Layers off, colours 0 and 7 kept and another automatic pen: the start
// reads the settings the open uses, or its read would be dropped.
constexpr const char* kOtherSettings =
    "[CONFIG]\nAutoPenLine=5\nBlackConvert=0\nWhiteConvert=0\nPaperSize=3\nPaperDirection=0\n"
    "[CONVERT]\nReadLayerOpen=0\n";

const EarlyRow kEarlyRows[] = {
    {"dxf_on_its_layers", "dwg/acadsharp/sample_AC1015_ascii.dxf", 0, "site.dxf", "", "element "},
    {"dxf_with_other_settings", "dwg/acadsharp/sample_AC1015_ascii.dxf", 0, "site.dxf", kOtherSettings, "element "},
    {"dwg_r2000", "dwg/acadsharp/sample_AC1015.dwg", 0, "plan.dwg", "", "element "},
    {"dwg_r2004", "dwg/acadsharp/sample_AC1018.dwg", 0, "plan.DWG", kOtherSettings, "element "},
    {"dwg_r11", "dwg/libredwg/r11/entities-2d.dwg", 0, "old.dwg", "", "element "},
    // Read short: the engine's part or the panel's, with the damage said.
    {"dxf_cut_in_its_entities", "dwg/acadsharp/sample_AC1015_ascii.dxf", 1'800'000, "site.dxf", "", "は壊れています。読み込めたところまでを開きました。"},
    // Binary: the engine reads nothing and hands it on; the panel's reader
    // says it cannot read it.
    {"dxf_binary", "dxf/ezdxf/bin_dxf_r12.dxf", 0, "bin.dxf", "", "message caption=\"ジョルヴァク\" text=\"DXF Syntax Error"},
};
INSTANTIATE_TEST_SUITE_P(Probe, ProbeEarlyOpenSame, testing::ValuesIn(kEarlyRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A file replaced after the start began to read it is read anew at its
// open: the drawing is the new file's.
TEST_F(ProbeEarlyOpen, AFileChangedBeforeItsOpenIsReadAnew) {
  const fs::path data = probe_import::Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const std::string first = (data / "dwg/acadsharp/sample_AC1015_ascii.dxf").string();
  const std::string second = (data / "dwg/libredwg/r11/entities-2d.dxf").string();
  const std::string open = "--open " + Shell(files_.File("site.dxf"));
  files_.Write("site.dxf", EarlySampleBytes(first));
  const ProbeOutput replaced = Run("--replace-after-start " + Shell(second) + " " + open);
  files_.Write("site.dxf", EarlySampleBytes(second));
  const ProbeOutput alone = Run("--no-early-read " + open);
  ASSERT_EQ(replaced.status, 0) << replaced.out.substr(0, 3000);
  EXPECT_EQ(LinesStartingWith(replaced.out, "early-read "), std::vector<std::string>{"early-read dropped"});
  EXPECT_FALSE(LinesStartingWith(alone.out, "element ").empty()) << alone.out.substr(0, 3000);
  EXPECT_EQ(WithoutEarlyWord(replaced.out), alone.out);
}

}  // namespace
