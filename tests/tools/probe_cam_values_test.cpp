// Numbers typed into the CAM page's edits (or read from the ini file), the
// points the machining commands take and the work they cut, through the real
// program: a text that is no number is refused at OK as such, a value
// outside what its edit takes with the range, a loop that would run past its bound is refused before it starts,
// and no word of the NC program holds a number past its room. Every run
// ends; the NC program holds the stages of the values taken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cam/ncview/nc_interpreter.h"
#include "probe_cam_run.h"
#include "probe_runner.h"
#include "temp_folder.h"

// Named: the probe's tests may be compiled as one file.
namespace cam_values_test {
namespace {

using probe_test::DxfDrawing;
using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

// The rectangle (0, 0)-(100, 60).
std::string Rectangle() { return DxfDrawing({{0, 0, 100, 0}, {100, 0, 100, 60}, {100, 60, 0, 60}, {0, 60, 0, 0}}, {}); }

// Tool 10, speed 1000, feeds 200 and 50, rapid approach to 2, passes of 3
// from 0 to -5, retract 10, step-over 4, allowance 0.5.
const char* const kGoodCam = "Diameter=10\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\nQ=3\r\n"
                             "XY=4\r\nFA=0.5\r\n";

struct CamRun {
  ProbeOutput probe;
  std::vector<std::vector<std::string>> stages;
};

// The script in a program folder of its own with the CAM section, the
// drawing opened first and machining end after it.
CamRun CamProbe(const std::string& script, const std::string& camSection, const std::string& dxf) {
  TempFolder temp("jv_probe_cam_values");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", temp / "Lang",
                        std::filesystem::copy_options::recursive);
  temp.Write("Jorvak.ini", "[CAM]\r\n" + camSection);
  temp.Write("drawing.dxf", dxf);
  temp.Write("s.probe", script + "answer ok\naction MillStopButton\n");
  CamRun r;
  r.probe = probe_test::Probe("--home " + Shell(temp.Slash()) + " --log --open " + Shell(temp.File("drawing.dxf")) +
                                  " --nc " + Shell(temp.File("out.nc")) + " " + Shell(temp.File("s.probe")),
                              "timeout 600 ");
  r.stages = probe_test::NcStages(temp / "out.nc");
  return r;
}

// What the log said in order, its boxes and its notes in the status bar
// (where a refusal a typed value brought goes), each on one line as the
// status bar shows it.
std::vector<std::string> Messages(const std::string& log) {
  std::vector<std::string> texts;
  for (size_t at = 0; at < log.size();) {
    const bool said = log.compare(at, 16, "message caption=") == 0 || log.compare(at, 10, "note text=") == 0;
    if (const size_t text = said ? log.find("text=\"", at) : std::string::npos; text != std::string::npos) {
      size_t end = text + 6;
      while (end < log.size() && !(log[end] == '"' && log[end - 1] != '\\')) ++end;
      std::string shown = log.substr(text + 6, end - text - 6);
      for (size_t cr = shown.find("\r\n"); cr != std::string::npos; cr = shown.find("\r\n", cr))
        shown.replace(cr, 2, " ");
      texts.push_back(shown);
      at = end;
    }
    const size_t next = log.find('\n', at);
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return texts;
}

std::string OutOfRange(const std::string& range, const std::string& typed) {
  return JapaneseText(0x054B) + range + " '" + typed + "'";
}

// ---- every edit with every number --------------------------------------------

// What OK does with a value: refuses it as no number, refuses it with the
// edit's range, refuses it with one of the page's own checks, or takes it,
// and the stage is cut.
struct Outcome {
  char kind;  // 'n' no number, 'r' range, 't' text, 'c' cut
  int text = 0;
};
constexpr Outcome N{'n'}, R{'r'}, C{'c'};
constexpr Outcome T(int text) { return {'t', text}; }

// No number in any edit: said so, not as a value out of a range it may lie
// in (full-width digits were refused with the range).
const char* const kNoNumbers[] = {"nan", "inf", "１", "１２００"};
const char* const kValues[] = {"1e308", "1e-300", "0", "-0", "2147483648", "9223372036854775808"};

struct Extra {
  const char* value;
  Outcome outcome;
};

struct FieldRow {
  const char* field;
  int command;
  const char* range;
  std::vector<Outcome> outcomes;  // one for each of kValues
  std::vector<Extra> extra;       // the values of the faults found
};

const FieldRow kFields[] = {
    {"EditDiameter", 0xB040, "0.001 - 300", {T(0x900), R, T(0x900), T(0x900), T(0x900), T(0x900)},
     {{"1e-9", R}, {"0.001", C}}},
    {"EditS", 0xB040, "1 - 999999", {R, R, T(0x901), T(0x901), R, R}, {{"3000000000", R}, {"999999", C}}},
    {"EditAZF", 0xB040, "0 - 999999", {R, C, C, C, R, R}, {{"-1", R}, {"999999", C}}},
    {"EditZF", 0xB040, "1 - 999999", {R, R, T(0x903), T(0x903), R, R}, {{"0.5", R}}},
    {"EditF", 0xB040, "1 - 999999", {R, R, T(0x902), T(0x902), R, R}, {{"5000000000", R}}},
    {"EditIZ", 0xB040, "-999999.999 - 999999.999", {R, C, C, C, R, R}, {{"1e300", R}, {"999999.999", C}}},
    {"EditR", 0xB040, "-999999.999 - 999999.999", {R, C, C, C, R, R}, {{"-1000000", R}}},
    {"EditBZ", 0xB040, "-999999.999 - 999999.999", {T(0x905), C, C, C, T(0x905), T(0x905)}, {}},
    {"EditQ", 0xB040, "0.001 - 999999.999", {R, R, T(0x907), T(0x907), R, R}, {{"0.0001", R}}},
    {"EditEZ", 0xB040, "-999999.999 - 999999.999", {T(0x906), T(0x906), C, C, T(0x906), T(0x906)},
     {{"-1e300", R}}},
    {"EditXY", 0xB080, "0.001 - 300", {T(0x908), R, T(0x908), T(0x908), T(0x908), T(0x908)}, {{"2", C}}},
    {"EditFA", 0xB040, "0 - 300", {R, C, C, C, R, R}, {{"-5", R}, {"1e9", R}}},
};

class CamField : public testing::TestWithParam<FieldRow> {};

// One run of the program for the edit: each value typed into it, then OK;
// a value taken is machined at once (the rectangle picked on its bottom,
// approached from below or, for a pocket, started inside).
TEST_P(CamField, EveryValueIsRefusedWithItsRangeOrMachined) {
  const FieldRow& row = GetParam();
  std::vector<std::pair<std::string, Outcome>> values;
  for (const char* typed : kNoNumbers) values.push_back({typed, N});
  for (size_t k = 0; k < std::size(kValues); ++k) values.push_back({kValues[k], row.outcomes[k]});
  for (const Extra& e : row.extra) values.push_back({e.value, e.outcome});
  const std::string cut = row.command == 0xB080 ? "click 50 0.5\nclick 50 30\n" : "click 50 0.5\nclick 50 -20\n";
  std::string script = "view 2 50 30\n";
  std::vector<std::string> expected;
  size_t cutCount = 0;
  for (const auto& [value, outcome] : values) {
    script += "command " + std::to_string(row.command) + "\nfield " + row.field + " " + value + "\naction SetCamButton\n";
    if (outcome.kind == 'c') {
      script += cut;
      ++cutCount;
    } else {
      expected.push_back(outcome.kind == 'n'   ? JapaneseText(0x051E) + " '" + value + "'"
                         : outcome.kind == 'r' ? OutOfRange(row.range, value)
                                               : JapaneseText(outcome.text));
    }
  }
  const CamRun r = CamProbe(script, kGoodCam, Rectangle());
  ASSERT_EQ(r.probe.status, 0) << r.probe.out;
  std::vector<std::string> messages = Messages(r.probe.out);
  // machining end asks, or says there is nothing to end
  ASSERT_FALSE(messages.empty());
  messages.pop_back();
  ASSERT_EQ(messages.size(), expected.size()) << r.probe.out;
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(messages[k], expected[k]) << k;
  EXPECT_EQ(r.stages.size(), cutCount);
  for (const auto& stage : r.stages) EXPECT_GT(stage.size(), 8u) << stage[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, CamField, testing::ValuesIn(kFields),
                         [](const auto& i) { return std::string(i.param.field); });

// ---- the ini file --------------------------------------------------------------

// Values read from the program folder's ini file fill the edits as they
// stand, and OK refuses them as typed ones: an allowance of 1e9 (its
// contour's offset went on in steps of 2 for ever) and speeds past the int
// range (once written wrapped, M03S-2147483648). Nothing is machined.
TEST(ProbeCamValues, ValuesFromTheIniFileAreRefusedAtOk) {
  const std::string base = "Diameter=10\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\nQ=3\r\n";
  const std::string script = "view 2 50 30\ncommand 0xB040\naction SetCamButton\nclick 50 0.5\nclick 50 -20\n";
  const CamRun allowance = CamProbe(script, base + "S=1000\r\nF=200\r\nFA=1e9\r\n", Rectangle());
  ASSERT_EQ(allowance.probe.status, 0) << allowance.probe.out;
  EXPECT_EQ(Messages(allowance.probe.out),
            (std::vector<std::string>{OutOfRange("0 - 300", "1000000000"), JapaneseText(0xB300)}));
  const CamRun speed = CamProbe(script, base + "S=3000000000\r\nF=200\r\nFA=0\r\n", Rectangle());
  EXPECT_EQ(Messages(speed.probe.out),
            (std::vector<std::string>{OutOfRange("1 - 999999", "3000000000"), JapaneseText(0xB300)}));
  const CamRun feed = CamProbe(script, base + "S=1000\r\nF=-5000000000\r\nFA=0\r\n", Rectangle());
  EXPECT_EQ(Messages(feed.probe.out), (std::vector<std::string>{JapaneseText(0x902), JapaneseText(0xB300)}));
}

// ---- what the settings keep -------------------------------------------------------

// The CAM section at the exit holds each edit's value last taken: read at
// the start or taken by an OK, whose check of the whole page decides. A
// value OK refused for another edit (a step-over or an allowance not below
// the tool, a start above the retract or below the end, a drilling end above
// the approach) was once written all the same, and the next start showed it
// for OK to refuse again.
struct KeptRow {
  const char* name;
  std::string script;
  int refusal;        // the text OK said, 0 when it took the values
  const char* kept;   // lines the section holds at the exit
};

void PrintTo(const KeptRow& row, std::ostream* os) { *os << row.name; }

const KeptRow kKept[] = {
    // the pocket's step-over equal to and above the tool of 10
    {"StepOverOfTheTool", "command 0xB080\nfield EditXY 10\naction SetCamButton\n", 0x908, "XY=4"},
    {"StepOverPastTheTool", "command 0xB080\nfield EditXY 12\naction SetCamButton\n", 0x908, "XY=4"},
    {"AllowanceOfTheTool", "command 0xB080\nfield EditFA 10\naction SetCamButton\n", 0x909, "FA=0.5"},
    {"StartAboveRetract", "command 0xB040\nfield EditBZ 20\naction SetCamButton\n", 0x905, "BZ=0"},
    {"StartBelowEnd", "command 0xB040\nfield EditBZ -10\naction SetCamButton\n", 0x906, "BZ=0"},
    {"DrillingEndAboveApproach", "command 0xB010\nfield EditEZ 3\naction SetCamButton\n", 0x904, "EZ=-5"},
    // a value outside its own range
    {"SpeedBelowItsRange", "command 0xB040\nfield EditS 0.5\naction SetCamButton\n", 0x54B, "S=1000"},
    // a refused OK takes nothing, not even the edits that were right
    {"RightEditOfARefusedOk",
     "command 0xB040\nfield EditS 2000\nfield EditBZ 20\naction SetCamButton\n", 0x905, "S=1000\r\nF=200"},
    // typed and never confirmed
    {"TypedWithoutOk", "command 0xB040\nfield EditS 2000\nfield EditBZ 3\n", 0, "S=1000\r\nF=200"},
    // taken by one OK, then a value refused with it by the next
    {"TakenThenRefusedBeside",
     "command 0xB040\nfield EditDiameter 6\naction SetCamButton\nkey Escape\n"
     "command 0xB080\nfield EditXY 7\naction SetCamButton\n",
     0x908, "Diameter=6"},
    // taken: written, cut toward zero where whole
    {"Taken", "command 0xB040\nfield EditS 2000.9\nfield EditBZ 5\naction SetCamButton\n", 0, "S=2000"},
};

class CamKept : public testing::TestWithParam<KeptRow> {};

TEST_P(CamKept, TheSettingsHoldTheValuesLastTaken) {
  const KeptRow& row = GetParam();
  TempFolder temp("jv_probe_cam_kept");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  std::ofstream(home / "Jorvak.ini", std::ios::binary) << "[CAM]\r\n" << kGoodCam;
  temp.Write("s.probe", "view 2 50 30\n" + row.script);
  const ProbeOutput r = probe_test::Probe("--log --home " + Shell(home.string()) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> said = Messages(r.out);
  if (row.refusal) {
    ASSERT_EQ(said.size(), 1u) << r.out;
    EXPECT_EQ(said[0].rfind(JapaneseText(row.refusal), 0), 0u) << said[0];
  } else {
    EXPECT_TRUE(said.empty()) << r.out;
  }
  const std::string ini = probe_test::ReadAll(home / "Jorvak.ini");
  EXPECT_NE(ini.find(std::string("\r\n") + row.kept + "\r\n"), std::string::npos) << ini;
  // A refused value is written nowhere in the section.
  if (row.refusal) {
    const std::string typed = row.script.substr(row.script.rfind("field ") + 6);
    const std::string key = typed.substr(4, typed.find(' ') - 4);
    const std::string value = typed.substr(typed.find(' ') + 1, typed.find('\n') - typed.find(' ') - 1);
    EXPECT_EQ(ini.find("\r\n" + key + "=" + value + "\r\n"), std::string::npos) << ini;
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, CamKept, testing::ValuesIn(kKept),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- loops bounded before they start ---------------------------------------------

// Z-level milling of a square with the profile from (20, 0) down to
// (23, -10): a step of 0.001 would cut 10 000 levels and is refused when
// the profile is picked, and so is a profile 1 000 wide; a step of 0.0001
// does not pass OK. A step of 0.01 cuts the thousand levels.
TEST(ProbeCamValues, ZLevelRefusesMoreLevelsThanAStageCuts) {
  const std::string square = DxfDrawing({{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0},
                                         {20, 0, 23, -10}, {30, 0, 1030, -10}},
                                        {});
  const auto zLevel = [](const std::string& step, const std::string& profile) {
    return "command 0xB110\nfield EditQ " + step + "\naction SetCamButton\nclick 5 0.2\nclick 5 -10\n" + profile;
  };
  const std::string script = "view 10 10 0\n" + zLevel("0.001", "click 21.5 -5\n") +
                             zLevel("1", "view 0.5 500 0\nclick 530 -5\nview 10 10 0\n") +
                             "command 0xB110\nfield EditQ 0.0001\naction SetCamButton\n" +
                             zLevel("0.01", "click 21.5 -5\n");
  const std::string cam = "Diameter=4\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nQ=0.001\r\n";
  const CamRun r = CamProbe(script, cam, square);
  ASSERT_EQ(r.probe.status, 0) << r.probe.out;
  EXPECT_EQ(Messages(r.probe.out),
            (std::vector<std::string>{JapaneseText(0xB141) + "10000 > 1000", JapaneseText(0xB142) + "1002 > 1000",
                                      OutOfRange("0.001 - 999999.999", "0.0001"), JapaneseText(0xB301)}));
  ASSERT_EQ(r.stages.size(), 1u);
  std::set<std::string> levels;
  for (const std::string& line : r.stages[0])
    if (line.rfind("G01Z", 0) == 0) levels.insert(line);
  EXPECT_EQ(levels.size(), 1000u);
  EXPECT_EQ(levels.count("G01Z-10.0F50"), 1u);
}

// The drilling of like circles measures every hole against those left: a
// stage of more than 20 000 is refused before the tour, with the number.
TEST(ProbeCamValues, LikeHolesPastTheBoundAreRefusedBeforeTheTour) {
  std::ostringstream dxf;
  dxf << "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 20001; ++i)
    dxf << "0\nCIRCLE\n8\n0\n10\n" << (i % 200) * 5 << "\n20\n" << (i / 200) * 5 << "\n40\n1\n";
  dxf << "0\nENDSEC\n0\nEOF\n";
  const CamRun r = CamProbe("view 1 0 0\ncommand 0xB020\naction SetCamButton\nclick 1 0\n", kGoodCam, dxf.str());
  ASSERT_EQ(r.probe.status, 0) << r.probe.out;
  EXPECT_EQ(Messages(r.probe.out),
            (std::vector<std::string>{JapaneseText(0xB144) + "20001 > 20000", JapaneseText(0xB300)}));
}

// ---- words past their room ---------------------------------------------------------

// Points typed far off and work drawn far from the machining origin: each
// command refuses its stage with the number its words could not hold (or,
// for a pocket, the first coordinate of its work past them), the tool stays
// where it was, and a machining origin far off is refused with its range.
TEST(ProbeCamValues, StagesWithNumbersPastTheWordsAreRefused) {
  const std::string dxf = DxfDrawing({{0, 0, 100, 0}, {100, 0, 100, 60}, {100, 60, 0, 60}, {0, 60, 0, 0},
                                      {1999990, 0, 2000010, 0}, {0, 100, 50, 100}, {50, 100, 50, 150},
                                      {1999980, 20, 2000020, 20}, {2000020, 20, 2000020, 60},
                                      {2000020, 60, 1999980, 60}, {1999980, 60, 1999980, 20}},
                                     {});
  const std::string script =
      "view 2 50 30\n"
      // contour milling approached from far below, outside the words
      "command 0xB040\naction SetCamButton\nclick 50 0.5\ntype 50,-1e300\n"
      "command 0xB040\naction SetCamButton\nclick 50 0.5\ntype 50,-1000000\n"
      // a pocket started far off
      "command 0xB080\naction SetCamButton\nclick 50 0.5\ntype 1e300,30\n"
      // the open chain of two lines milled from a start point far off
      "view 1 25 120\ncommand 0xB050\naction SetCamButton\nclick 25 100.5\ntype -1e7,100\nclick 50 160\n"
      // a line cut of a line 2 000 000 from the origin
      "view 2 2000000 30\ncommand 0xB060\naction SetCamButton\nclick 2000000 0\n"
      // a pocket of a square there, refused before its rings are made
      "command 0xB080\naction SetCamButton\nclick 2000000 20.5\nclick 2000000 40\nview 2 50 30\n"
      // a mouse-mill path and a hole far off
      "command 0xB070\naction SetCamButton\nclick 0 0\ntype 1e300,0\nkey End\n"
      "command 0xB010\naction SetCamButton\ntype 0,1e300\nkey End\n"
      // the machining origin
      "command 0xB120\ntype 1e300,0\ntype 1000000,0\n"
      // and the contour from near the origin once more: cut
      "command 0xB040\naction SetCamButton\nclick 50 0.5\nclick 50 -20\n";
  const CamRun r = CamProbe(script, kGoodCam, dxf);
  ASSERT_EQ(r.probe.status, 0) << r.probe.out;
  const auto past = [](const std::string& number) {
    return JapaneseText(0xB140) + "-999999.999 - 999999.999 '" + number + "'";
  };
  EXPECT_EQ(Messages(r.probe.out),
            (std::vector<std::string>{past("-1e+300"), past("-1000000"), past("1e+300"), past("-10000000"),
                                      past("1999990"), past("2000000"), past("1e+300"), past("1e+300"),
                                      OutOfRange("-999999.999 - 999999.999", "1e+300, 0"),
                                      OutOfRange("-999999.999 - 999999.999", "1000000, 0"), JapaneseText(0xB301)}));
  // only the contour near the origin is machined
  ASSERT_EQ(r.stages.size(), 1u);
  EXPECT_EQ(r.stages[0][1], "G90G00X50.0Y-20.0");
}

// Numbers at the edge of the words read back the same: each word of the
// program, as the NC view parses it, is the number its text gives.
TEST(ProbeCamValues, WordsAtTheEdgeReadBackInTheNcViewAsWritten) {
  const std::string dxf = DxfDrawing({{999000, 0, 999900, 0}, {999900, 0, 999900, 600}, {999900, 600, 999000, 600},
                                      {999000, 600, 999000, 0}},
                                     {});
  const std::string cam = "Diameter=10\r\nS=999999\r\nF=999999\r\nZF=999999\r\nAZF=999999\r\nIZ=999999.999\r\n"
                          "R=999999.998\r\nBZ=0\r\nEZ=-999999.999\r\nQ=999999.999\r\nXY=4\r\nFA=0.5\r\n";
  const std::string script =
      "view 0.2 999450 300\ncommand 0xB040\naction MillArcInOutButton\naction SetCamButton\nclick 999450 0.5\n"
      "type 999450,-200\ncommand 0xB010\naction G841\naction SetCamButton\ntype 999994.5,-999999.999\nkey End\n";
  const CamRun r = CamProbe(script, cam, dxf);
  ASSERT_EQ(r.probe.status, 0) << r.probe.out;
  ASSERT_EQ(r.stages.size(), 2u) << r.probe.out;
  jv::NcInterpreter view;
  size_t words = 0;
  for (const auto& stage : r.stages)
    for (const std::string& line : stage) {
      const auto block = jv::PrepareBlockText(line);
      if (!block || block->empty()) continue;
      view.ParseBlock(*block);
      // the words' texts, as the program wrote them
      std::vector<std::string> texts;
      for (char c : *block) {
        if (c >= 'A' && c <= 'Z') texts.emplace_back();
        else if (!texts.empty()) texts.back() += c;
      }
      ASSERT_EQ(static_cast<size_t>(view.Block.WordCount), texts.size()) << line;
      for (size_t k = 0; k < texts.size(); ++k, ++words) {
        EXPECT_LE(texts[k].find('.') == std::string::npos ? texts[k].size() : texts[k].find('.'), 7u) << line;
        EXPECT_EQ(view.Block.Words[k].Value, std::strtod(texts[k].c_str(), nullptr)) << line;
      }
    }
  EXPECT_GT(words, 50u);
  const std::string program = r.stages[0][2] + " " + r.stages[1][2];
  EXPECT_NE(program.find("M03S999999"), std::string::npos) << program;
}

}  // namespace
}  // namespace cam_values_test
