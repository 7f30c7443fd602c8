// NC text that holds characters CP932 lacks, through the real windows: a
// program opened from a file another tool wrote in UTF-8 or UTF-16, lines
// typed into the NC editor, into the CAM page's text lists and into the
// insert-text box, a list line read from the settings file. Every line
// keeps its words in what is saved (the NC file, the program machining end
// makes, the settings file): what CP932 cannot hold is "?", and each action
// that made "?" says how many, once: a file read in a box, a key typed in
// the status bar. And machining end makes an untitled program: Save does
// not put it over the file opened before; New and Open ask about the
// program the editor holds by its name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/cp932.h"
#include "probe_import_samples.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

std::string Cp932(const char* utf8) { return jv::Cp932FromUtf8(utf8).value(); }

// A rectangle milled by a program from another tool, in UTF-8: Ø and – are
// no CP932 characters, one of them on a move.
const std::string kUtf8Program =
    "%\r\nO0001 (SAMPLE)\r\n(TOOL: \xC3\x98" "10 ENDMILL)\r\nG90 G54 G00 X0. Y0.\r\nG00 Z5.\r\nG01 Z-1. F100\r\n"
    "G01 X50. Y0. F200 (\xC3\x98" "10 \xE2\x80\x93 ROUGH)\r\nG01 X50. Y30.\r\nG01 X0. Y30.\r\nG01 X0. Y0.\r\n"
    "G00 Z50.\r\nM30\r\n%\r\n";
const std::string kCp932Program =
    "%\r\nO0001 (SAMPLE)\r\n(TOOL: ?10 ENDMILL)\r\nG90 G54 G00 X0. Y0.\r\nG00 Z5.\r\nG01 Z-1. F100\r\n"
    "G01 X50. Y0. F200 (?10 ? ROUGH)\r\nG01 X50. Y30.\r\nG01 X0. Y30.\r\nG01 X0. Y0.\r\nG00 Z50.\r\nM30\r\n%\r\n";

// machine/nc_utf16/utf16le_bom.nc as saved: the words of every line kept,
// one "?" for each character CP932 lacks (less-or-equal and euro; Ø, en
// dash, é; an emoji, a zero-width joiner, Arabic, Hebrew and Korean), the
// tab kept; the wave dash and the minus sign are CP932's ～ and －.
const std::string kUtf16Saved =
    "%\r\nO0001 (TEST ? ? " + Cp932("材料") + ")\r\n(TOOL: ?10 ? ENDMILL)\r\nG90 G54 G00 X0. Y0.\r\nG00 Z5.\r\n"
    "G01 Z-1. F100\r\nG01 X50. Y0. F200 (?10 ? ROUGH ? ?)\r\nG01 X50. Y30. (? a?b ???? ????? ???" ")\r\n"
    "G01 X0. Y30.\t(TAB)\r\nG01 X0. Y0. (" + Cp932("φ① ～ － 荒") + ")\r\nG00 Z50.\r\nM30\r\n%\r\n";

// Drilling values; the lists as the settings file keeps them follow.
const std::string kCamValues =
    "[CAM]\r\nDiameter=10\r\nS=1000\r\nF=200\r\nZF=100\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\nQ=3\r\nFA=0\r\n"
    "XY=4\r\nFloatPoint=3\r\nRout=1\r\n";
const std::string kLists =
    "ToolHeader_Count=1\r\nToolHeader_0=M01\r\nToolFooter_Count=1\r\nToolFooter_0=M05\r\nFooter_Count=2\r\n"
    "Footer_0=M30\r\nFooter_1=%\r\n";
const std::string kIni = kCamValues + "Header_Count=1\r\nHeader_0=%\r\n" + kLists;

// One hole at (10, 10), then machining end.
const std::string kDrill = "command 0xB010\naction SetCamButton\ntype 10,10\nkey End\nanswer ok\naction MillStopButton\n";
// The stage it makes, with the tool lists given.
std::string DrillStage(const std::string& toolHeader = "M01") {
  return "(DRILL-10)\r\n" + toolHeader +
         "\r\nG90G00X10.0Y10.0\r\nM03S1000\r\nM08\r\nG00Z10.0\r\nG98G81R2.0Z-5.0F100\r\nG80\r\nM05\r\n\r\n";
}

// Files are named from the test's folder; the program folder is home/.
struct NcTextRow {
  const char* name;
  std::vector<std::pair<std::string, std::string>> before;  // written before the run
  std::string script;                                         // OUT stands for the test's folder
  std::vector<std::pair<std::string, std::string>> files;    // exactly so after it
  std::vector<std::pair<std::string, std::string>> holds;    // holding that text after it
  std::vector<int> told;  // the counts of the "made ?" messages, in order
  int questions = 0;      // other messages: the questions of the actions
  int asked = 0;          // of them, whether to replace a file
  std::vector<int> noted = {};  // the counts of the "made ?" notes in the status bar
  const char* sharedCase = nullptr;  // a file of the shared cases, written before as in.nc
};

void PrintTo(const NcTextRow& row, std::ostream* os) { *os << row.name; }

std::string Replaced(std::string script, const std::string& out) {
  for (size_t at; (at = script.find("OUT")) != std::string::npos;) script.replace(at, 3, out);
  return script;
}

// Where the log holds the text (a message naming a file spans two lines).
std::vector<size_t> PlacesOfText(const std::string& log, const std::string& text) {
  std::vector<size_t> at;
  for (size_t k = log.find(text); k != std::string::npos; k = log.find(text, k + 1)) at.push_back(k);
  return at;
}

// The count at the end of each text that says characters were made "?",
// where `before` comes just before it: a box names the file on the line
// before, a note in the status bar starts with it.
std::vector<int> ToldCounts(const std::string& log, const std::string& before) {
  const std::string said = JapaneseText(0xB30B);
  std::vector<int> counts;
  for (size_t at : PlacesOfText(log, said))
    if (at >= before.size() && log.compare(at - before.size(), before.size(), before) == 0)
      counts.push_back(std::atoi(log.c_str() + at + said.size()));
  return counts;
}

class NcText : public testing::TestWithParam<NcTextRow> {};

TEST_P(NcText, EveryLineKeepsItsWordsAndTheReplacementsAreTold) {
  const NcTextRow& row = GetParam();
  TempFolder temp("jv_probe_nc_text");
  fs::create_directories(temp / "home" / "NC");
  fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", temp / "home" / "Lang", fs::copy_options::recursive);
  for (const auto& [name, bytes] : row.before) temp.Write(name, bytes);
  if (row.sharedCase) {
    const fs::path file = probe_import::SharedCase(row.sharedCase);
    JV_REQUIRE_INPUT(!file.empty(), std::string("shared/cases/") + row.sharedCase + " beside the test data (JORVAK_TESTDATA)");
    fs::copy_file(file, temp / "in.nc");
  }
  temp.Write("s.probe", Replaced(row.script, temp.Path().string()));
  // The settings file is written when the program ends, after the script.
  const ProbeOutput r = Probe("--log --home " + Shell((temp / "home").string() + "/") + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  for (const auto& [name, bytes] : row.files) EXPECT_EQ(temp.Read(name), bytes) << name << "\n" << r.out;
  for (const auto& [name, text] : row.holds)
    EXPECT_NE(temp.Read(name).find(text), std::string::npos) << name << " lacks\n" << text << "\n" << temp.Read(name);
  EXPECT_EQ(ToldCounts(r.out, "\n"), row.told) << r.out;
  EXPECT_EQ(ToldCounts(r.out, "note text=\""), row.noted) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), row.told.size() + row.questions) << r.out;
  EXPECT_EQ(PlacesOfText(r.out, JapaneseText(0x0304)).size(), static_cast<size_t>(row.asked)) << r.out;
}

const std::string kHeaderTyped = "(\xE6\x9D\x90\xE6\x96\x99 SUS304 \xC3\x98" "50 \xE2\x80\x93 \xE8\x8D\x92)";
const std::string kHeaderKept = Cp932("(材料 SUS304 ?50 ? 荒)");

INSTANTIATE_TEST_SUITE_P(
    Roads, NcText,
    testing::Values(
        // cam/nc_text/open_save.probe: the move of the commented line stays
        NcTextRow{"opened_utf8_saved_as",
                  {{"in.nc", kUtf8Program}},
                  "file OUT/in.nc\naction NcOpenButton\nfile OUT/out.nc\naction NcSaveAsButton\n",
                  {{"out.nc", kCp932Program}, {"in.nc", kUtf8Program}},
                  {},
                  {3}},
        // cam/nc_text/typed_save.probe: what is typed is told in the
        // status bar, not in a box that would take the next keys
        NcTextRow{"typed_saved_as",
                  {},
                  "edit G01X50.Y0.F200 (\xC3\x98" "10 ENDMILL)\nfile OUT/out.nc\naction NcSaveAsButton\n",
                  {{"out.nc", "G01X50.Y0.F200 (?10 ENDMILL)\r\n"}},
                  {},
                  {},
                  0,
                  0,
                  {1}},
        // typed into the editor with the caret in it: each key told alone
        NcTextRow{"typed_into_the_editor_field",
                  {},
                  "field SynEdit G01 X50. (\xC3\x98" "10 \xE2\x80\x93 ROUGH)\nfile OUT/out.nc\naction NcSaveAsButton\n",
                  {{"out.nc", "G01 X50. (?10 ? ROUGH)\r\n"}},
                  {},
                  {},
                  0,
                  0,
                  {1, 1}},
        // machine/nc_utf16: Notepad's "Unicode" is read as UTF-16, its 13
        // lines as they are, "?" for what CP932 lacks
        NcTextRow{"opened_utf16_saved_as",
                  {},
                  "file OUT/in.nc\naction NcOpenButton\nfile OUT/out.nc\naction NcSaveAsButton\n",
                  {{"out.nc", kUtf16Saved}},
                  {},
                  {22},
                  0,
                  0,
                  {},
                  "machine/nc_utf16/utf16le_bom.nc"},
        // block numbers keep every line
        NcTextRow{"opened_utf8_numbered",
                  {{"in.nc", "%\r\n(\xC3\x98" "10)\r\nG01 X50. (\xE2\x80\x93)\r\n%\r\n"}},
                  "file OUT/in.nc\naction NcOpenButton\nanswer ok\naction SeqnNoButton\nfile OUT/out.nc\n"
                  "action NcSaveAsButton\n",
                  {{"out.nc", "%\r\nN000(?10)\r\nN001G01 X50. (?)\r\n%\r\n"}},
                  {},
                  {2},
                  1},
        // a file of neither CP932 nor UTF-8: the stray byte is "?"
        NcTextRow{"opened_stray_byte_saved_as",
                  {{"in.nc", "G01 X5. (A \xFD B)\r\nG01 Y5. (\x8D\xDE\x97\xBF)\r\n"}},
                  "file OUT/in.nc\naction NcOpenButton\nfile OUT/out.nc\naction NcSaveAsButton\n",
                  {{"out.nc", "G01 X5. (A ? B)\r\nG01 Y5. (\x8D\xDE\x97\xBF)\r\n"}},
                  {},
                  {1}},
        // the header and tool header lists, typed key by key: the made
        // program and the settings file hold their lines
        NcTextRow{"lists_typed_then_machining_end",
                  {{"home/Jorvak.ini", kIni}},
                  "field Header " + kHeaderTyped + "\nfield ToolHeader M01 (\xC3\x98)\n" + kDrill +
                      "file OUT/out.nc\naction NcSaveAsButton\n",
                  {{"out.nc", kHeaderKept + "\r\n\r\n" + DrillStage("M01 (?)") + "M30\r\n%\r\n"}},
                  {{"home/Jorvak.ini", "Header_Count=1\r\nHeader_0=" + kHeaderKept + "\r\n"},
                   {"home/Jorvak.ini", "ToolHeader_Count=1\r\nToolHeader_0=M01 (?)\r\n"}},
                  {},
                  1,
                  0,
                  {1, 1, 1}},
        // the insert-text box's lines become a stage of their own
        NcTextRow{"insert_text_typed_then_machining_end",
                  {{"home/Jorvak.ini", kIni}},
                  "fill CodeEdit M00 (\xC3\x98" "6 \xE2\x80\x93)\naction InsCodeButton\nanswer ok\naction MillStopButton\n"
                  "file OUT/out.nc\naction NcSaveAsButton\n",
                  {{"out.nc", "%\r\n\r\nM00 (?6 ?)\r\nM30\r\n%\r\n"}},
                  {},
                  {},
                  1,
                  0,
                  {1, 1}},
        // cam/header_line: a byte CP932 does not decode in the settings file
        NcTextRow{"settings_line_with_a_stray_byte",
                  {{"home/Jorvak.ini",
                    kCamValues + "Header_Count=3\r\nHeader_0=%\r\nHeader_1=(PART 12 \xFD HEAD-A)\r\n"
                                 "Header_2=(ASCII LINE)\r\n" + kLists}},
                  kDrill + "file OUT/out.nc\naction NcSaveAsButton\n",
                  {{"out.nc", "%\r\n(PART 12 ? HEAD-A)\r\n(ASCII LINE)\r\n\r\n" + DrillStage() + "M30\r\n%\r\n"}},
                  {{"home/Jorvak.ini", "Header_Count=3\r\nHeader_0=%\r\nHeader_1=(PART 12 ? HEAD-A)\r\n"}},
                  {1},
                  1},
        // the program machining end makes is untitled: Save puts it in the
        // NC folder, not over the program opened before
        NcTextRow{"machining_end_after_open_then_save",
                  {{"home/Jorvak.ini", kIni}, {"in.nc", "%\r\nG91\r\n%\r\n"}},
                  "file OUT/in.nc\naction NcOpenButton\n" + kDrill + "action NcSaveButton\n",
                  {{"in.nc", "%\r\nG91\r\n%\r\n"},
                   {"home/NC/noname.nc", "%\r\n\r\n" + DrillStage() + "M30\r\n%\r\n"}},
                  {},
                  {},
                  1},
        // ... and asks before it replaces a program saved there before
        NcTextRow{"machining_end_then_save_over_an_untitled_one",
                  {{"home/Jorvak.ini", kIni}, {"in.nc", "%\r\nG91\r\n%\r\n"}, {"home/NC/noname.nc", "G00X1.\r\n"}},
                  "file OUT/in.nc\naction NcOpenButton\n" + kDrill + "answer no\naction NcSaveButton\n",
                  {{"in.nc", "%\r\nG91\r\n%\r\n"}, {"home/NC/noname.nc", "G00X1.\r\n"}},
                  {},
                  {},
                  2,
                  1}),
    [](const auto& i) { return std::string(i.param.name); });

// New and Open over a program the editor holds unsaved ask about it by its
// name (not with the drawing's question); the status bar of the VIEW page
// then names the program the editor holds.
struct QuestionRow {
  const char* name;
  std::string script;  // OUT stands for the test's folder, which holds a.nc
  std::string asked;   // the program the question names; empty: no question
  std::string nc;      // the dump's line of the NC program after it
};

void PrintTo(const QuestionRow& row, std::ostream* os) { *os << row.name; }

class NcProgramQuestion : public testing::TestWithParam<QuestionRow> {};

TEST_P(NcProgramQuestion, NamesTheProgramAndTheStatusBarFollows) {
  const QuestionRow& row = GetParam();
  TempFolder temp("jv_probe_nc_question");
  temp.Write("a.nc", "%\r\nG91\r\n%\r\n");
  temp.Write("s.probe", Replaced(row.script, temp.Path().string()));
  const ProbeOutput r = Probe("--log --dump " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), row.asked.empty() ? 0u : 1u) << r.out;
  if (!row.asked.empty()) {
    const std::string question =
        "text=\"" + Replaced(row.asked, temp.Path().string()) + "\n" + JapaneseText(0x0305) + "\" buttons=yes,no";
    EXPECT_NE(r.out.find(question), std::string::npos) << r.out;
  }
  EXPECT_EQ(r.out.find(JapaneseText(0x0301)), std::string::npos) << "the drawing's question\n" << r.out;
  const std::vector<std::string> nc = LinesStartingWith(r.out, "nc ");
  ASSERT_EQ(nc.size(), 1u) << r.out;
  EXPECT_EQ(nc[0], Replaced(row.nc, temp.Path().string()));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, NcProgramQuestion,
    testing::Values(
        QuestionRow{"new_over_a_typed_program_kept", "edit G90\nanswer no\naction NcNewButton\n", "noname.nc",
                    "nc name=\"noname.nc\" status=\"\" modified=1"},
        QuestionRow{"new_over_an_opened_program_changed",
                    "file OUT/a.nc\naction NcOpenButton\nedit G90\nanswer yes\naction NcNewButton\n", "OUT/a.nc",
                    "nc name=\"noname.nc\" status=\"noname.nc\" modified=0"},
        // nothing to lose: no question, and the opened file's name goes
        QuestionRow{"new_after_open", "file OUT/a.nc\naction NcOpenButton\naction NcNewButton\n", "",
                    "nc name=\"noname.nc\" status=\"noname.nc\" modified=0"},
        QuestionRow{"open_over_an_opened_program_changed_kept",
                    "file OUT/a.nc\naction NcOpenButton\nedit G90\nanswer no\naction NcOpenButton\n", "OUT/a.nc",
                    "nc name=\"OUT/a.nc\" status=\"OUT/a.nc\" modified=1"},
        QuestionRow{"open_over_a_typed_program", "edit G90\nanswer yes\nfile OUT/a.nc\naction NcOpenButton\n",
                    "noname.nc", "nc name=\"OUT/a.nc\" status=\"OUT/a.nc\" modified=0"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
