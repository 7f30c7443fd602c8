// What the user sets is kept in the settings file, through the real
// program: a second program's exit left the CAM page's start-time values
// over what another program or a hand edit had set meanwhile (a wrong tool
// diameter for every later program); a program folder whose path holds a
// character CP932 lacks refused every OK of the settings dialog; a history
// entry of such a name came back spoilt after a start while its file was
// away; a file name holding a line feed broke its history entry.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_process.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

namespace probe_settings_kept {

namespace fs = std::filesystem;
using probe_test::LinesStartingWith;
using probe_test::Process;
using probe_test::ProbeOutput;
using probe_test::Shell;

// The value of a key of the settings file, "<none>" when it has none.
std::string Value(const std::string& ini, const std::string& key) {
  const std::string start = "\r\n" + key + "=";
  const size_t at = ini.find(start);
  if (at == std::string::npos) return "<none>";
  const size_t begin = at + start.size();
  return ini.substr(begin, ini.find("\r\n", begin) - begin);
}

void Replace(std::string& text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  ASSERT_NE(at, std::string::npos) << what;
  text.replace(at, what.size(), with);
}

// ---- two programs on one folder -----------------------------------------------

const char kCamAtStart[] =
    "[CONFIG]\r\nToolPanelWidth=242\r\n[CAM]\r\nDiameter=10\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\n"
    "BZ=0\r\nEZ=-5\r\nQ=3\r\nXY=0\r\nFA=0\r\nHeader_Count=1\r\nHeader_0=%\r\nToolHeader_Count=1\r\nToolHeader_0=M01\r\n"
    "ToolFooter_Count=1\r\nToolFooter_0=M05\r\nFooter_Count=2\r\nFooter_0=M30\r\nFooter_1=%\r\nFloatPoint=3\r\n"
    "Rout=1\r\n";

// Program B runs from the first state of the file; meanwhile program A
// changes and ends, or the user edits the file; then B ends.
struct TwoProgramsRow {
  const char* name;
  const char* second;  // B's own script before it waits
  const char* other;   // A's script; "" for the hand edit below
  std::vector<std::pair<std::string, std::string>> kept;  // key, value after both
};
void PrintTo(const TwoProgramsRow& r, std::ostream* os) { *os << r.name; }
class TwoPrograms : public testing::TestWithParam<TwoProgramsRow> {};

TEST_P(TwoPrograms, KeepWhatEachChanged) {
  const TwoProgramsRow& r = GetParam();
  TempFolder temp("jv_probe_two_cams");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("home/Jorvak.ini", kCamAtStart);
  temp.Write("b.probe", std::string(r.second) + "serve\n");
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};
  Process second({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), temp.File("b.probe")}, env);
  ASSERT_TRUE(second.WaitForLine("serving")) << second.out;
  if (*r.other) {
    temp.Write("a.probe", r.other);
    const ProbeOutput a = probe_test::Probe("--home " + Shell(home.string()) + " " + Shell(temp.File("a.probe")));
    ASSERT_EQ(a.status, 0) << a.out;
  } else {
    std::string ini = temp.Read("home/Jorvak.ini");
    Replace(ini, "Diameter=10\r\n", "Diameter=6\r\n");
    Replace(ini, "Header_0=%\r\n", "Header_0=O1000\r\n");
    Replace(ini, "ToolPanelWidth=242\r\n", "ToolPanelWidth=300\r\n");
    temp.Write("home/Jorvak.ini", ini);
  }
  second.Signal(SIGTERM);
  ASSERT_EQ(second.Wait(), 0) << second.out;
  EXPECT_EQ(LinesStartingWith(second.out, "message "), std::vector<std::string>{}) << second.out;
  const std::string ini = temp.Read("home/Jorvak.ini");
  for (const auto& [key, value] : r.kept) EXPECT_EQ(Value(ini, key), value) << key << "\n" << ini;
}

// A CAM value the page's OK takes: the settings keep only such.
#define TAKEN(field) "command 0xB040\n" field "action SetCamButton\n"

const TwoProgramsRow kTwoProgramsRows[] = {
    // the fault as found: B never touched the CAM page
    {"OtherSetTheDiameter", "", TAKEN("field EditDiameter 6\n"), {{"Diameter", "6"}, {"S", "1000"}}},
    {"HandEditWhileRunning", "", "",
     {{"Diameter", "6"}, {"Header_Count", "1"}, {"Header_0", "O1000"}, {"ToolPanelWidth", "300"}}},
    {"EachChangedAnother", TAKEN("field EditS 2000\n"), TAKEN("field EditDiameter 6\n"),
     {{"Diameter", "6"}, {"S", "2000"}}},
    // a value both changed: the one that ended last
    {"BothChangedTheDiameter", TAKEN("field EditDiameter 8\n"), TAKEN("field EditDiameter 6\n"), {{"Diameter", "8"}}},
    // a list is one setting, written whole
    {"OtherSetTheHeader", "field Footer M02\n", "field Header O1000\n",
     {{"Header_Count", "1"}, {"Header_0", "O1000"}, {"Footer_Count", "1"}, {"Footer_0", "M02"}}},
};
#undef TAKEN
INSTANTIATE_TEST_SUITE_P(Probe, TwoPrograms, testing::ValuesIn(kTwoProgramsRows),
                         [](const auto& i) { return std::string(i.param.name); });

// Without a settings file the first exit writes the CAM page whole, with
// its first NC lines, so that the next start finds them.
TEST(SettingsFileMissing, TheFirstExitWritesTheCamPageWhole) {
  TempFolder temp("jv_probe_first_cam");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const ProbeOutput r = probe_test::ProbeScript("command 2000\n", "--home " + Shell(home.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string ini = temp.Read("home/Jorvak.ini");
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"ToolPanelWidth", "242"}, {"Diameter", "10"}, {"Header_0", "%"}, {"Footer_1", "%"}, {"Rout", "1"}})
    EXPECT_EQ(Value(ini, key), value) << key << "\n" << ini;
}

// ---- paths CP932 lacks ----------------------------------------------------------

// A program folder "Prog é" holding the shipped language files and NC/.
fs::path AccentedProgramFolder(const TempFolder& temp) {
  const fs::path home = temp.Path() / "Prog \xC3\xA9";
  fs::create_directories(home / "NC");
  fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang", fs::copy_options::recursive);
  return home;
}

// The case's script: only the grid changed, the folders as the program
// filled them. Every OK was refused on the drawing folder.
TEST(ProgramFolderCp932Lacks, TheSettingsDialogTakesItsOwnFolders) {
  const fs::path script = probe_import::SharedCase(fs::path("kept") / "settings_ok.probe");
  JV_REQUIRE_INPUT(!script.empty(), "shared cases");
  TempFolder temp("jv_probe_accented_home");
  const fs::path home = AccentedProgramFolder(temp);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    const ProbeOutput r =
        probe_test::Probe("--log --dump --home " + Shell(home.string() + "/") + " " + Shell(script.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(LinesStartingWith(r.out, "message "), std::vector<std::string>{}) << r.out;
    EXPECT_NE(r.out.find("dialog ConfigDlg ok -> closed"), std::string::npos) << r.out;
    // The drawing folder as read at the start names the untitled drawing.
    EXPECT_NE(r.out.find("Prog \xC3\xA9/DRAW/NoName.jv1\""), std::string::npos) << r.out;
  }
  const std::string ini = temp.Read("Prog \xC3\xA9/Jorvak.ini");
  EXPECT_EQ(Value(ini, "Grid"), "5") << ini;
  EXPECT_NE(Value(ini, "Jv1Folder").find("/Prog \xC3\xA9/DRAW"), std::string::npos) << ini;
}

// A drawing folder typed with characters CP932 lacks is stored and is the
// drawing folder of the next start.
struct TypedFolderRow {
  const char* name;
  const char* folder;  // under the test's folder
};
void PrintTo(const TypedFolderRow& r, std::ostream* os) { *os << r.name; }
class TypedFolder : public testing::TestWithParam<TypedFolderRow> {};
TEST_P(TypedFolder, IsTheDrawingFolderOfTheNextStart) {
  TempFolder temp("jv_probe_typed_folder");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const std::string folder = temp.File(GetParam().folder);
  const ProbeOutput r =
      probe_test::ProbeScript("fill JV1FolderEdit " + folder + "\naction ConfigButton\n", "--log --home " + Shell(home.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message "), std::vector<std::string>{}) << r.out;
  EXPECT_NE(r.out.find("dialog ConfigDlg ok -> closed"), std::string::npos) << r.out;
  EXPECT_EQ(Value(temp.Read("home/Jorvak.ini"), "Jv1Folder"), folder);
  const ProbeOutput next = probe_test::ProbeScript("", "--dump --home " + Shell(home.string()));
  ASSERT_EQ(next.status, 0) << next.out;
  EXPECT_NE(next.out.find(folder + "/NoName.jv1\""), std::string::npos) << next.out;
}
const TypedFolderRow kTypedFolders[] = {
    {"Accented", "Dossier \xC3\xA9t\xC3\xA9"},
    {"Hangul", "\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99"},
    {"SimplifiedChinese", "\xE7\xAE\x80\xE4\xBD\x93"},
};
INSTANTIATE_TEST_SUITE_P(Probe, TypedFolder, testing::ValuesIn(kTypedFolders),
                         [](const auto& i) { return std::string(i.param.name); });

// A drawing opened, a start while its file is away, the file back: the
// history entry opens it. An entry CP932 could not hold was read as CP932
// at the second start and written back spoilt; a line feed ended the
// entry at the first.
struct HistoryRow {
  const char* name;
  const char* file;
};
void PrintTo(const HistoryRow& r, std::ostream* os) { *os << r.name; }
class HistoryEntry : public testing::TestWithParam<HistoryRow> {};
TEST_P(HistoryEntry, OpensItsFileAfterAStartWhileTheFileWasAway) {
  TempFolder temp("jv_probe_history_names");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const std::string file = temp.File(GetParam().file);
  const std::string away = temp.File("away.jv1");
  temp.Write("line.probe", "command 2000\nclick 0 0\nclick 10 10\n");
  temp.Write("open.probe", "action MRUItem1\n");
  temp.Write("none.probe", "");
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};
  // Arguments go to the probe as they are: a name may hold a line feed.
  const auto run = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), JORVAK_PROBE);
    Process p(arguments, env);
    ProbeOutput r;
    r.status = p.Wait();
    r.out = p.out;
    return r;
  };
  ASSERT_EQ(run({"--save", file, temp.File("line.probe")}).status, 0);
  ASSERT_EQ(run({"--home", home.string(), "--open", file, temp.File("none.probe")}).status, 0);
  fs::rename(file, away);
  ASSERT_EQ(run({"--home", home.string(), temp.File("none.probe")}).status, 0);
  fs::rename(away, file);
  const ProbeOutput r = run({"--log", "--dump", "--home", home.string(), temp.File("open.probe")});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message "), std::vector<std::string>{}) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 1u) << r.out;
}
const HistoryRow kHistoryRows[] = {
    {"Hangul", "\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99.jv1"},
    {"SimplifiedChinese", "\xE7\xAE\x80\xE4\xBD\x93.jv1"},
    {"Accented", "caf\xC3\xA9.jv1"},
    {"LineFeed", "a\nb.jv1"},
};
INSTANTIATE_TEST_SUITE_P(Probe, HistoryEntry, testing::ValuesIn(kHistoryRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_settings_kept
