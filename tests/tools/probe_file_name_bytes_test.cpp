// File names that are no UTF-8, as a zip of Japanese Windows leaves them
// (図面.jv1 is 90 7D 96 CA 2E 6A 76 31) or an older archive in Latin-1,
// through the real windows. The drawing window's caption held the name as a
// QString, which spells every such byte U+FFFD: File > Save wrote a new file
// of that spelling beside the opened one, which kept the old drawing, and
// said nothing; 平面図.jv1 and 立面図.jv1 were saved into one file. A folder
// or a program folder of such a name took no Save at all. Every road now
// keeps the path's bytes; only the caption reads it as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/pages_layers.h"
#include "probe_process.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace file_name_bytes {
namespace {

namespace fs = std::filesystem;
using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// In CP932: 図面, 平面図, 立面図 (Qt spells these two alike), ポンプ (its
// first character's second byte is '|') and フォルダ, プログラム.
const std::string kZumen = "\x90\x7D\x96\xCA";
const std::string kHeimen = "\x95\xBD\x96\xCA\x90\x7D";
const std::string kRitsumen = "\x97\xA7\x96\xCA\x90\x7D";
const std::string kPonpu = "\x83\x7C\x83\x93\x83\x76";
const std::string kForuda = "\x83\x74\x83\x48\x83\x8B\x83\x5F";
const std::string kPuroguramu = "\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80";
// In Latin-1: pièce, Größe.
const std::string kPiece = "pi\xE8" "ce";
const std::string kGrosse = "Gr\xF6\xDF" "e";

// A line from (0, Y) to (50, Y), then File > Save.
std::string LineAndSave(int y) {
  return "command 2000\ntype 0," + std::to_string(y) + "\ntype 50," + std::to_string(y) + "\naction AcFileSave\n";
}

// The y of each line the drawing file holds; nothing when it does not read.
std::vector<double> LineHeights(const fs::path& file) {
  jv::Drawing d;
  if (!jv::LoadDrawingFile(d, file, {}).ok) return {};
  std::vector<double> ys;
  for (const jv::tgDrawBase& e : d.Elements)
    if (e.Type == 1) ys.push_back(e.R(1));
  return ys;
}

void WriteEmptyDrawing(const fs::path& file) {
  fs::create_directories(file.parent_path());
  jv::Drawing d;
  jv::NewDrawing(d, file.string(), {});
  ASSERT_TRUE(jv::SaveDrawingFile(d, file).ok) << file;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Caption(const std::string& shown) { return "window caption=\"ジョルヴァク Ver1.20 - " + shown + "\""; }

// ---- File > Save of a drawing opened under such a name ----------------------

struct SaveRow {
  const char* name;
  std::string folder;  // below the test's folder; may be empty
  std::string opened;  // the file opened
  std::string saved;   // the file Save writes: the opened one, or the drawing beside an import
  std::string shown;   // the folder and name as the caption reads them
};

void PrintTo(const SaveRow& r, std::ostream* os) { *os << r.name; }

class SavedIntoItsOwnFile : public testing::TestWithParam<SaveRow> {};

TEST_P(SavedIntoItsOwnFile, AndNowhereElse) {
  const SaveRow& row = GetParam();
  TempFolder temp("jv_probe_name_bytes");
  // The script lies apart from the drawing's folder.
  const fs::path folder = temp.Path() / "in" / row.folder;
  const fs::path opened = folder / row.opened;
  if (opened.extension() == ".dxf") {
    fs::create_directories(folder);
    temp.Write((fs::path("in") / row.folder / row.opened).string(),
               "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n5\n 21\n0\n  0\nENDSEC\n  0\nEOF\n");
  } else {
    ASSERT_NO_FATAL_FAILURE(WriteEmptyDrawing(opened));
  }
  temp.Write("s.probe", LineAndSave(10));
  const ProbeOutput r = Probe("--log --dump --open " + Shell(opened.string()) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), 0u) << "nothing asked, nothing failed\n" << r.out;
  const fs::path saved = folder / row.saved;
  const std::vector<double> ys = LineHeights(saved);
  EXPECT_EQ(std::count(ys.begin(), ys.end(), 10.0), 1) << "the line went into " << saved;
  std::vector<std::string> expected = {row.opened, row.saved};
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(Names(folder), expected) << "no file of another name beside it";
  EXPECT_NE(r.out.find(Caption(temp.Slash() + "in/" + row.shown)), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" history \"" + saved.string() + "\""), std::string::npos) << r.out;
}

const SaveRow kSaveRows[] = {
    {"cp932_name", "", kZumen + ".jv1", kZumen + ".jv1", "図面.jv1"},
    {"cp932_name_with_a_bar_byte", "", kPonpu + ".jv1", kPonpu + ".jv1", "ポンプ.jv1"},
    {"latin1_name", "", kPiece + ".jv1", kPiece + ".jv1", "pi鐵e.jv1"},
    {"cp932_folder", kForuda, "plan.jv1", "plan.jv1", "フォルダ/plan.jv1"},
    {"latin1_folder", kGrosse, "plan.jv1", "plan.jv1", "Größe/plan.jv1"},
    {"cp932_folder_and_name", kForuda, kZumen + ".jv1", kZumen + ".jv1", "フォルダ/図面.jv1"},
    // an import is saved as a native drawing beside it, of the same name
    {"dxf_of_a_cp932_name", "", kZumen + ".dxf", kZumen + ".jv1", "図面.jv1"},
};

INSTANTIATE_TEST_SUITE_P(Names, SavedIntoItsOwnFile, testing::ValuesIn(kSaveRows),
                         [](const auto& i) { return std::string(i.param.name); });

// 平面図.jv1 and 立面図.jv1 in CP932 became one name: the second Save asked to
// overwrite it, and the plan's edit was gone from every file.
TEST(TwoNamesQtSpellsAlike, EachDrawingKeepsItsOwnEdit) {
  TempFolder temp("jv_probe_two_names");
  const fs::path plan = temp.Path() / (kHeimen + ".jv1");
  const fs::path elevation = temp.Path() / (kRitsumen + ".jv1");
  ASSERT_NO_FATAL_FAILURE(WriteEmptyDrawing(plan));
  ASSERT_NO_FATAL_FAILURE(WriteEmptyDrawing(elevation));
  temp.Write("s.probe", LineAndSave(10) + "key Escape\nfile " + elevation.string() + "\naction AcFileOpen\n" +
                            LineAndSave(20));
  const ProbeOutput r = Probe("--log --open " + Shell(plan.string()) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), 0u) << r.out;
  EXPECT_EQ(LineHeights(plan), std::vector<double>{10});
  EXPECT_EQ(LineHeights(elevation), std::vector<double>{20});
  EXPECT_EQ(Names(temp.Path()).size(), 3u) << "the two drawings and the script";
}

// ---- the untitled drawing of a program folder of such a name -----------------

// Every File > Save ended in 保存に失敗しました！ with no reason; it saves
// into DRAW/NoName.jv1. Where it cannot (DRAW is a file), it says why.
struct UntitledRow {
  const char* name;
  bool drawIsAFile;
};

void PrintTo(const UntitledRow& r, std::ostream* os) { *os << r.name; }

class UntitledInAProgramFolder : public testing::TestWithParam<UntitledRow> {};

TEST_P(UntitledInAProgramFolder, SavesOrSaysWhy) {
  TempFolder temp("jv_probe_untitled_bytes");
  const fs::path home = temp.Path() / kPuroguramu;
  fs::create_directories(home);
  fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang", fs::copy_options::recursive);
  if (GetParam().drawIsAFile) temp.Write(kPuroguramu + "/DRAW", "");
  temp.Write("s.probe", LineAndSave(10));
  const ProbeOutput r =
      Probe("--log --dump --home " + Shell(home.string()) + " " + Shell(temp.File("s.probe")), "LC_ALL=C.UTF-8 ");
  ASSERT_EQ(r.status, 0) << r.out;
  const fs::path untitled = home / "DRAW" / "NoName.jv1";
  if (GetParam().drawIsAFile) {
    const std::string failed = "message caption=\"オペレーションエラー\" text=\"" + JapaneseText(0x0382) + "\n" +
                               std::strerror(ENOTDIR) + "\" -> ok";
    EXPECT_NE(r.out.find(failed), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\" history\n"), std::string::npos) << "a failed save goes into no history\n" << r.out;
  } else {
    EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), 0u) << r.out;
    EXPECT_EQ(LineHeights(untitled), std::vector<double>{10});
    EXPECT_NE(r.out.find(Caption(temp.Slash() + "プログラム/DRAW/NoName.jv1")), std::string::npos) << r.out;
  }
}

const UntitledRow kUntitledRows[] = {
    {"saves_into_its_drawing_folder", false},
    {"drawing_folder_a_file_says_why", true},
};

INSTANTIATE_TEST_SUITE_P(Untitled, UntitledInAProgramFolder, testing::ValuesIn(kUntitledRows),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the names proposed, the history, the settings file and the backups -----

// The name the log's first save dialog proposed, as bytes.
std::string ProposedName(const std::string& out) {
  const std::vector<std::string> dialogs = LinesStartingWith(out, "save-dialog ");
  return dialogs.empty() ? std::string("no dialog") : probe_test::DumpField(dialogs.front(), "name");
}

struct ProposalRow {
  const char* name;
  const char* action;
  std::string proposed;  // the name the dialog proposes, as bytes
};

void PrintTo(const ProposalRow& r, std::ostream* os) { *os << r.name; }

class ProposedForAn : public testing::TestWithParam<ProposalRow> {};

// Qt's proposal of ポンプ.QX7 lost the character's second byte '|' and
// wrote another name, or U+FFFD in place of each byte.
TEST_P(ProposedForAn, ExportKeepsTheDrawingsBytes) {
  const ProposalRow& row = GetParam();
  TempFolder temp("jv_probe_proposals");
  const fs::path opened = temp.Path() / (kPonpu + ".jv1");
  ASSERT_NO_FATAL_FAILURE(WriteEmptyDrawing(opened));
  temp.Write("s.probe", std::string("file ") + temp.File("out") + "\naction " + row.action + "\n");
  const ProbeOutput r = Probe("--log --open " + Shell(opened.string()) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ProposedName(r.out), row.proposed) << r.out;
}

const ProposalRow kProposalRows[] = {
    {"save_as", "AcFileSaveAs", kPonpu + ".jv1"},
    {"qx7", "QX7SaveItem", kPonpu + ".QX7"},
};

INSTANTIATE_TEST_SUITE_P(Roads, ProposedForAn, testing::ValuesIn(kProposalRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The NC editor's program of such a name: Save writes into it.
TEST(NcProgramOfACp932Name, IsSavedIntoItself) {
  TempFolder temp("jv_probe_nc_bytes");
  const fs::path nc = temp.Path() / (kZumen + ".nc");
  temp.Write(kZumen + ".nc", "G00X0.Y0.\r\n");
  temp.Write("s.probe", "file " + nc.string() + "\naction NcOpenButton\nedit G01X5.\naction NcSaveButton\n"
                        "file " + temp.File("as.nc") + "\naction NcSaveAsButton\n");
  const ProbeOutput r = Probe("--log --dump " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), 0u) << r.out;
  EXPECT_NE(temp.Read(kZumen + ".nc").find("G01X5."), std::string::npos);
  EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"as.nc", "s.probe", kZumen + ".nc"}));
  EXPECT_EQ(ProposedName(r.out), nc.string()) << r.out;
}

// The history and the settings file keep the name's bytes; the next start
// opens it from the history, and a backup copy takes the same bytes.
TEST(HistoryAndBackupOfACp932Name, KeepItsBytes) {
  TempFolder temp("jv_probe_history_bytes");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  // a backup copy every 50 calls of the dispatcher
  temp.Write("home/Jorvak.ini", "[CONFIG]\r\nAutoSave=0\r\n");
  const fs::path drawing = temp.Path() / (kZumen + ".jv1");
  ASSERT_NO_FATAL_FAILURE(WriteEmptyDrawing(drawing));
  temp.Write("first.probe", "command 2000\ntype 0,10\ntype 50,10\n" + probe_test::EnoughCallsForABackup());
  const ProbeOutput first =
      Probe("--log --home " + Shell(home.string()) + " --open " + Shell(drawing.string()) + " " +
            Shell(temp.File("first.probe")));
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(LineHeights(home / "DRAW" / "BACKUP" / (kZumen + ".jv1")), std::vector<double>{10})
      << "the copy takes the drawing's name";
  EXPECT_EQ(Names(home / "DRAW" / "BACKUP").size(), 2u) << "the copy and its lock";

  temp.Write("second.probe", "action MRUItem1\n");
  const ProbeOutput second =
      Probe("--log --dump --home " + Shell(home.string()) + " " + Shell(temp.File("second.probe")));
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_EQ(LinesStartingWith(second.out, "message ").size(), 0u) << second.out;
  EXPECT_NE(second.out.find(Caption(temp.Slash() + "図面.jv1")), std::string::npos) << second.out;
}

// A later start hands such a name to the running program, which opens it
// and saves into it.
TEST(HandedCp932Name, IsOpenedAndSavedByItsBytes) {
  TempFolder temp("jv_probe_handed_bytes");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const fs::path drawing = temp.Path() / (kHeimen + ".jv1");
  ASSERT_NO_FATAL_FAILURE(WriteEmptyDrawing(drawing));
  temp.Write("first.probe", "serve 1\n" + LineAndSave(10));
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};
  probe_test::Process running(
      {JORVAK_PROBE, "--listen", "--log", "--dump", "--home", home.string(), temp.File("first.probe")}, env);
  ASSERT_TRUE(running.WaitForLine("serving")) << running.out;
  probe_test::Process later({JORVAK_PROGRAM, drawing.string()}, env);
  EXPECT_EQ(later.Wait(), 0) << later.out;
  EXPECT_EQ(running.Wait(), 0) << running.out;
  EXPECT_EQ(LinesStartingWith(running.out, "handed "), std::vector<std::string>{"handed \"" + drawing.string() + "\" taken"});
  EXPECT_EQ(LinesStartingWith(running.out, "message ").size(), 0u) << running.out;
  EXPECT_EQ(LineHeights(drawing), std::vector<double>{10});
  EXPECT_EQ(Names(temp.Path()).size(), 3u) << "the drawing, the script and the program folder";
}

}  // namespace
}  // namespace file_name_bytes
