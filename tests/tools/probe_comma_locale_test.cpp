// The program under a locale whose decimal mark is a comma writes and reads
// every number as under C.UTF-8: the NC program (which was written as
// "G01X25,625", and not at all for a part of 100 mm or more), MTEXT codes
// with a decimal part (\H2.5 was read as 2, \H0.5x as 0), analysis texts,
// typed fields and the settings file. The locale is compiled into the test's
// own folder, so that the machine need not have it installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "probe_compiled_locale.h"
#include "probe_import_samples.h"
#include "probe_runner.h"
#include "rs274_reader.h"
#include "required_inputs.h"
#include "temp_folder.h"

namespace probe_comma_locale {
namespace {

namespace fs = std::filesystem;
using probe_test::CompiledLocale;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

using probe_test::ReadAll;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A 120 x 30 rectangle milled outside, with a tool typed as 6.35: every
// X word from 100 on, and a field with a decimal part.
const char kWidePart[] =
    "view 1 60 15\ncommand 2000\nclick 0 0\nclick 120 0\nclick 120 0\nclick 120 30\nclick 120 30\n"
    "click 0 30\nclick 0 30\nclick 0 0\nfield EditDiameter 6.35\ncommand 0xB040\naction MillArcInOutButton\n"
    "action SetCamButton\nclick 60 0\nclick 60 -20\nanswer ok\naction MillStopButton\n";

// A square of side 10 from (100, 100) measured by the analysis commands,
// one of them with a typed value with a decimal part.
const char kAnalysis[] =
    "command 2000\ntype 100,100\ntype 110,100\ntype 110,100\ntype 110,110\ntype 110,110\ntype 100,110\n"
    "type 100,110\ntype 100,100\ncommand 9010\nclick 105 100.2\nclick 105 109.8\ncommand 9020\nclick 105 100.2\n"
    "command 9030\nclick 105 100.2\ncommand 9040\nclick 105 99.8\ncommand 9050\ntype 0.1\nclick 105 100.2\n";

struct LocaleCase {
  const char* name;
  const char* caseFile;  // the script, or the drawing opened, from system/locale/
  const char* script;    // when not from the cases
  bool camSettings;      // the cases' Jorvak.ini
  bool writesProgram;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

const LocaleCase kCases[] = {
    // the cases' 40 x 30 rectangle milled outside
    {"SmallPart", "cam_small.probe", nullptr, true, true},
    // "100,000" counted seven digits before the point: no program at all
    {"PartPast100", nullptr, kWidePart, true, true},
    // {\H2.5;Big}, {\H0.5x;Half} and {\W1.5;wide}, and a LINE to 10.5
    {"MtextCodes", "mtext_codes.dxf", nullptr, false, false},
    {"AnalysisTexts", nullptr, kAnalysis, false, false},
};

// What a run leaves: the log and dump, the NC program, the settings file.
struct RunResult {
  ProbeOutput probe;
  std::string program;
  std::string settings;
};

class CommaLocale : public testing::TestWithParam<LocaleCase> {
 protected:
  static void SetUpTestSuite() {
    locale_ = std::make_unique<CompiledLocale>("jv_comma_locale", "de_DE", "decimal_point", ",\n");
  }
  static void TearDownTestSuite() { locale_.reset(); }

  // The row under the locale the environment words give (prefixed to the
  // probe's command), in a program folder of its own.
  RunResult Run(const std::string& environment, const fs::path& cases, const std::string& tag) {
    const LocaleCase& c = GetParam();
    const fs::path home = temp_ / tag;
    fs::create_directories(home);
    if (c.camSettings) fs::copy_file(cases / "Jorvak.ini", home / "Jorvak.ini");
    std::string options = "--log --dump --home " + Shell(home.string() + "/");
    std::string script = c.script ? c.script : "";
    if (c.caseFile && std::string(c.caseFile).ends_with(".dxf"))
      options += " --open " + Shell((cases / c.caseFile).string());
    else if (c.caseFile)
      script = ReadAll(cases / c.caseFile);
    std::ofstream(home / "s.probe", std::ios::binary) << script;
    if (c.writesProgram) options += " --nc " + Shell((home / "out.nc").string());
    RunResult r;
    r.probe = Probe(options + " " + Shell((home / "s.probe").string()), environment + " timeout 120 ");
    r.program = ReadAll(home / "out.nc");
    r.settings = ReadAll(home / "Jorvak.ini");
    // The runs' program folders differ by name alone (the window caption
    // names the drawing in it).
    for (std::string* text : {&r.probe.out, &r.settings}) {
      const std::string name = home.string();
      for (size_t at = text->find(name); at != std::string::npos; at = text->find(name, at))
        text->replace(at, name.size(), "HOME");
    }
    return r;
  }

  static std::unique_ptr<CompiledLocale> locale_;
  TempFolder temp_{"jv_comma_locale_row"};
};

std::unique_ptr<CompiledLocale> CommaLocale::locale_;

TEST_P(CommaLocale, NumbersAsUnderCUtf8) {
  // Not a skip: without the locale the row would pass unchecked.
  ASSERT_TRUE(locale_->Made()) << "no comma locale: localedef (Debian package locales, /usr/share/i18n/locales/de_DE) "
                        "made none\n"
                     << locale_->Said();
  const fs::path cases = probe_import::SharedCase("system/locale");
  JV_REQUIRE_INPUT(!cases.empty(), "shared/cases/system/locale beside the test data");
  const RunResult plain = Run("LANG=C.UTF-8 LC_ALL=C.UTF-8", cases, "c");
  const RunResult comma = Run(locale_->Environment(), cases, "de");
  ASSERT_EQ(plain.probe.status, 0) << plain.probe.out;
  ASSERT_EQ(comma.probe.status, 0) << comma.probe.out;
  EXPECT_EQ(Lines(comma.probe.out), Lines(plain.probe.out));
  EXPECT_FALSE(plain.settings.empty());
  EXPECT_EQ(comma.settings, plain.settings);
  if (!GetParam().writesProgram) return;
  EXPECT_FALSE(plain.program.empty()) << plain.probe.out;
  EXPECT_EQ(comma.program, plain.program);
  JV_REQUIRE_INPUT(fs::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  std::string failure;
  const std::vector<nc_trace::Move> moves = rs274_reader::Rs274Moves(Lines(comma.program), temp_ / "rs274", failure);
  EXPECT_EQ(failure, "") << comma.program;
  EXPECT_GT(moves.size(), 4u) << comma.program;
}

INSTANTIATE_TEST_SUITE_P(Probe, CommaLocale, testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace probe_comma_locale
