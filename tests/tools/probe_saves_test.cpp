// The save roads driven through the real windows: what each writes under a
// name of another kind's extension, under names and paths as long as the
// system takes, what it says when it fails, and the NC editor's Save of an
// untitled program over a file that is there already. Everything saved is
// opened again through File > Open where the program opens that kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/files/figure_file.h"
#include "long_paths.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// Each save starts with a line from (10, 10) to (20, 10) and a circle about
// (15, 15) of radius 2; the NC editor holds one block.
constexpr const char* kDrawing = "command 2000\ntype 10,10\ntype 20,10\ncommand 3000\ntype 15,15\ntype 2\n";
constexpr const char* kNcBlock = "G00X10.Y10.";

// The system's words for an error, as the probe's messages give them: the
// probe runs in a locale whose messages are the C library's own.
constexpr const char* kLocale = "LC_ALL=C.UTF-8 ";

using probe_test::ReadAll;

// The log's lines from the first file dialog of that kind ("save-dialog" or
// "open-dialog") answered with `file` to the next file dialog (or the end):
// what the program said about that file.
std::vector<std::string> Said(const std::string& out, const std::string& dialog, const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    const bool isDialog = line.starts_with("save-dialog ") || line.starts_with("open-dialog ");
    if (inside && isDialog) break;
    if (!inside && line.starts_with(dialog + " ") && line.ends_with(" -> \"" + file + "\"")) inside = true;
    if (inside) lines.push_back(line);
  }
  return lines;
}

// Messages and beeps among those lines.
std::vector<std::string> Remarks(const std::vector<std::string>& said) {
  std::vector<std::string> r;
  for (const std::string& l : said)
    if (l.starts_with("message ") || l.starts_with("beep")) r.push_back(l);
  return r;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The dialog of that kind was answered with `file`, and nothing was said
// about it: no message, no beep. `what` names the step when it fails.
void ExpectSaidNothing(const std::string& out, const std::string& dialog, const std::string& file, const char* what) {
  const std::vector<std::string> said = Said(out, dialog, file);
  ASSERT_FALSE(said.empty()) << out;
  EXPECT_EQ(Joined(Remarks(said)), "") << what;
}

// ---- roads, and what each wrote ----------------------------------------------

enum class Road { SaveAs, Qx7, Dxf, NcSaveAs, Symbol };

// The script lines that save under the file queued before them.
std::string SaveLines(Road road) {
  switch (road) {
    case Road::SaveAs: return "action AcFileSaveAs\n";
    case Road::Qx7: return "action QX7SaveItem\n";
    case Road::Dxf: return "action DXFWriteItem\n";
    case Road::NcSaveAs: return "action NcSaveAsButton\n";
    // the base point and the window about the line and the circle
    case Road::Symbol: return "command 4080\ntype 10,10\ntype 5,5\ntype 30,30\nkey Escape\n";
  }
  return "";
}

// File > Open takes the drawing kinds by their extension.
bool OpensAsADrawing(Road road) { return road == Road::SaveAs || road == Road::Qx7 || road == Road::Dxf; }

// Whether the file holds what its road writes: the line and the circle
// drawn, or the NC block.
void ExpectHoldsWhatWasSaved(Road road, const fs::path& file) {
  const std::string bytes = ReadAll(file);
  switch (road) {
    case Road::SaveAs:
    case Road::Qx7: {
      jv::Drawing d;
      const jv::FileResult r =
          road == Road::SaveAs ? jv::LoadDrawingFile(d, file, {}) : jv::LoadSiblingFile(d, file, {});
      ASSERT_TRUE(r.ok) << file;
      ASSERT_EQ(d.Elements.size(), 2u) << file;
      EXPECT_EQ(d.Elements[0].Type, 1);
      EXPECT_EQ(d.Elements[1].Type, 2);
      break;
    }
    case Road::Dxf:
      EXPECT_NE(bytes.find("\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"), std::string::npos) << file;
      EXPECT_NE(bytes.find("\r\nLINE\r\n"), std::string::npos) << file;
      EXPECT_NE(bytes.find("\r\nCIRCLE\r\n"), std::string::npos) << file;
      break;
    case Road::NcSaveAs:
      EXPECT_EQ(bytes, std::string(kNcBlock) + "\r\n") << file;
      break;
    case Road::Symbol: {
      const auto symbol = jv::ReadFigureFile(file, jv::FigureFileKind::Symbol);
      EXPECT_EQ(symbol.status, jv::FigureFileStatus::Read) << file;
      EXPECT_EQ(symbol.figures.size(), 2u) << file;
      break;
    }
  }
}

// One program run that saves every row's file, then opens each drawing it
// wrote again through File > Open, with everything it said logged.
struct SaveRun {
  TempFolder home{"jv_probe_saves"};
  fs::path out;
  ProbeOutput r;
};

template <class Row>
std::unique_ptr<SaveRun> RunSaves(const std::vector<Row>& rows, const std::string& extraSetUp = "") {
  auto run = std::make_unique<SaveRun>();
  run->out = run->home / "OUT";
  fs::create_directories(run->out / "SYMBOL");
  std::filesystem::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", run->home / "Lang", fs::copy_options::recursive);
  std::string script = std::string(kDrawing) + "edit " + kNcBlock + "\n" + extraSetUp;
  for (const Row& row : rows) script += "file " + row.Chosen(*run) + "\n" + SaveLines(row.road);
  for (const Row& row : rows)
    if (OpensAsADrawing(row.road) && row.Opens()) script += "file " + row.Written(*run) + "\naction AcFileOpen\n";
  run->home.Write("s.probe", script);
  run->r = Probe("--log --dump --home " + Shell(run->home.Slash()) + " " + Shell(run->home.File("s.probe")),
                 kLocale);
  return run;
}

// A suite whose rows are all saved by one run, made before its first test
// and kept until its last.
template <class Row, const std::vector<Row>& kRows>
class OneSaveRunPerSuite : public testing::TestWithParam<Row> {
 protected:
  static void SetUpTestSuite() { run_ = RunSaves(kRows).release(); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static inline SaveRun* run_ = nullptr;
};

// ---- a name of another kind's extension --------------------------------------

// Save As "plan.dxf" wrote the native drawing into plan.dxf, which opened
// as nothing; the DXF and QX7 writes did the same into ".jv1" names. What a
// save writes now carries its kind's extension, and opens again.
struct NameRow {
  const char* name;
  Road road;
  const char* chosen;   // in the folder OUT
  const char* written;  // the file that holds it
  std::string Chosen(const SaveRun& run) const { return (run.out / chosen).string(); }
  std::string Written(const SaveRun& run) const { return (run.out / written).string(); }
  bool Opens() const { return true; }
};

void PrintTo(const NameRow& row, std::ostream* os) { *os << row.name; }

const std::vector<NameRow> kNameRows = {
    {"save_as_dxf_name", Road::SaveAs, "plan.dxf", "plan.dxf.jv1"},
    {"save_as_qx7_name", Road::SaveAs, "q.QX7", "q.QX7.jv1"},
    {"save_as_no_kind", Road::SaveAs, "plan.v2", "plan.v2.jv1"},
    {"save_as_own_upper", Road::SaveAs, "own.JV1", "own.JV1"},
    {"save_as_bare", Road::SaveAs, "bare", "bare.jv1"},
    {"save_as_final_dot", Road::SaveAs, "dot.", "dot.jv1"},
    {"qx7_jv1_name", Road::Qx7, "q.jv1", "q.jv1.QX7"},
    {"qx7_own", Road::Qx7, "r.qx7", "r.qx7"},
    {"dxf_jv1_name", Road::Dxf, "p.jv1", "p.jv1.DXF"},
    {"dxf_qx7_name", Road::Dxf, "p.qx7", "p.qx7.DXF"},
    {"dxf_own", Road::Dxf, "s.Dxf", "s.Dxf"},
    {"nc_jv1_name", Road::NcSaveAs, "n.jv1", "n.jv1.nc"},
    {"nc_own_ending", Road::NcSaveAs, "n.tap", "n.tap"},
    {"nc_bare", Road::NcSaveAs, "n", "n.nc"},
    {"symbol_jv1_name", Road::Symbol, "SYMBOL/y.jv1", "SYMBOL/y.jv1.jvs"},
};

class SavedUnderAName : public OneSaveRunPerSuite<NameRow, kNameRows> {};

TEST_P(SavedUnderAName, CarriesItsKindsExtensionAndOpensAgain) {
  const NameRow& row = GetParam();
  const SaveRun& run = *run_;
  ASSERT_EQ(run.r.status, 0) << run.r.out;
  const fs::path written = row.Written(run);
  ASSERT_TRUE(fs::is_regular_file(written)) << run.r.out;
  if (std::string(row.chosen) != row.written) {
    EXPECT_FALSE(fs::exists(row.Chosen(run))) << "nothing of another kind";
  }
  ExpectHoldsWhatWasSaved(row.road, written);
  ASSERT_NO_FATAL_FAILURE(ExpectSaidNothing(run.r.out, "save-dialog", row.Chosen(run), "the save says nothing"));
  if (OpensAsADrawing(row.road)) {
    ExpectSaidNothing(run.r.out, "open-dialog", written.string(), "File > Open takes it without a word");
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, SavedUnderAName, testing::ValuesIn(kNameRows),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- names and paths as long as the system takes -----------------------------

// A name of 80 Japanese characters and ".jv1" (244 bytes), or a path of
// 4 082 to 4 095 bytes, was refused: the temporary file was 14 bytes longer.
struct LongRow {
  const char* name;
  Road road;
  const char* extension;
  std::size_t nameBytes;  // of the file's name, its extension included
  std::size_t pathBytes;  // of its whole path; 0: a folder of OUT
  std::string Name() const {
    std::string n;
    const std::size_t ext = std::strlen(extension);
    while (n.size() + 3 + ext <= nameBytes) n += "図";
    return n + std::string(nameBytes - ext - n.size(), 'n') + extension;
  }
  fs::path Folder(const SaveRun& run) const {
    const fs::path base = run.out / name;
    if (!pathBytes) {
      fs::create_directories(base);
      return base;
    }
    return jv::test::DeepFolderFor(base, pathBytes, nameBytes);
  }
  std::string Chosen(const SaveRun& run) const { return (Folder(run) / Name()).string(); }
  std::string Written(const SaveRun& run) const { return Chosen(run); }
  bool Opens() const { return true; }
};

void PrintTo(const LongRow& row, std::ostream* os) { *os << row.name; }

const std::vector<LongRow> kLongRows = {
    {"save_as_80_japanese", Road::SaveAs, ".jv1", 244, 0},
    {"qx7_80_japanese", Road::Qx7, ".qx7", 244, 0},
    {"dxf_80_japanese", Road::Dxf, ".dxf", 244, 0},
    {"nc_80_japanese", Road::NcSaveAs, ".nc", 243, 0},
    {"save_as_name_255", Road::SaveAs, ".jv1", 255, 0},
    {"save_as_path_4082", Road::SaveAs, ".jv1", 40, 4082},
    {"save_as_path_4095", Road::SaveAs, ".jv1", 40, 4095},
    {"qx7_path_4095", Road::Qx7, ".qx7", 40, 4095},
    {"dxf_path_4095", Road::Dxf, ".dxf", 40, 4095},
    {"nc_path_4095", Road::NcSaveAs, ".nc", 40, 4095},
};

class SavedUnderALongName : public OneSaveRunPerSuite<LongRow, kLongRows> {};

TEST_P(SavedUnderALongName, IsWrittenWholeAndOpensAgain) {
  const LongRow& row = GetParam();
  const SaveRun& run = *run_;
  ASSERT_EQ(run.r.status, 0) << run.r.out;
  const fs::path file = row.Written(run);
  if (row.pathBytes) {
    ASSERT_EQ(file.string().size(), row.pathBytes);
  }
  ASSERT_EQ(file.filename().string().size(), row.nameBytes);
  ASSERT_NO_FATAL_FAILURE(ExpectSaidNothing(run.r.out, "save-dialog", file.string(), "the save says nothing"));
  ASSERT_TRUE(fs::is_regular_file(file));
  ExpectHoldsWhatWasSaved(row.road, file);
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file left";
  if (OpensAsADrawing(row.road)) {
    ExpectSaidNothing(run.r.out, "open-dialog", file.string(), "File > Open takes it without a word");
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, SavedUnderALongName, testing::ValuesIn(kLongRows),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- why a save failed -------------------------------------------------------

// A failed save said only that it failed ("保存に失敗しました！", "…を書き
// 込めませんでした。"), never why. Each road's message now ends in the
// system's reason. One run: each save is refused in its own way; the work
// file and the settings file are folders in the way.
struct FailureRow {
  const char* name;
  Road road;
  const char* chosen;  // in the folder OUT; empty: the row has no dialog
  int textId;          // of the road's message
  int error;           // the system's reason it gives
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

const std::vector<FailureRow> kFailureRows = {
    {"save_as_folder_missing", Road::SaveAs, "nowhere/a.jv1", 0x0382, ENOENT},
    {"save_as_name_256", Road::SaveAs, nullptr, 0x0382, ENAMETOOLONG},
    {"qx7_folder_missing", Road::Qx7, "nowhere/a.qx7", 0x0382, ENOENT},
    {"dxf_folder_missing", Road::Dxf, "nowhere/a.dxf", 0x0313, ENOENT},
    {"dxf_path_4096", Road::Dxf, nullptr, 0x0313, ENAMETOOLONG},
    {"nc_folder_missing", Road::NcSaveAs, "nowhere/a.nc", 0xB305, ENOENT},
    {"symbol_folder_missing", Road::Symbol, "nowhere/s.jvs", 0x4089, ENOENT},
    {"work_file_in_the_way", Road::Symbol, "", 0x0A51, EISDIR},
    {"settings_in_the_way", Road::Symbol, "", 0x0381, EISDIR},
};

std::string FailureTarget(const FailureRow& row, const fs::path& out) {
  if (row.chosen) return (out / row.chosen).string();
  if (row.error == ENAMETOOLONG && row.road == Road::SaveAs) return (out / (std::string(252, 'n') + ".jv1")).string();
  return (jv::test::DeepFolderFor(out / "deep", 4096, 5) / "a.dxf").string();
}

class SaveFailures : public testing::TestWithParam<FailureRow> {
 protected:
  static void SetUpTestSuite() {
    run_ = new SaveRun;
    const fs::path& home = run_->home.Path();
    run_->out = home / "OUT";
    fs::create_directories(run_->out);
    fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang", fs::copy_options::recursive);
    fs::create_directories(home / "WORP.DAT" / "in the way");
    fs::create_directories(home / "Jorvak.ini" / "in the way");
    std::string script = std::string(kDrawing) + "edit " + kNcBlock + "\n";
    for (const FailureRow& row : kFailureRows)
      if (!row.chosen || *row.chosen) script += "file " + FailureTarget(row, run_->out) + "\n" + SaveLines(row.road);
    // Copy, of the whole layer: the work file.
    script += "answer yes\naction ClipCopyButton\nclick 0 0\n";
    run_->home.Write("s.probe", script);
    run_->r = Probe("--log --home " + Shell(run_->home.Slash()) + " " + Shell(run_->home.File("s.probe")), kLocale);
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static SaveRun* run_;
};
SaveRun* SaveFailures::run_ = nullptr;

TEST_P(SaveFailures, SayTheSystemsReason) {
  const FailureRow& row = GetParam();
  const SaveRun& run = *run_;
  ASSERT_EQ(run.r.status, 0) << run.r.out;
  const std::string expected = JapaneseText(row.textId);
  const std::string reason = std::strerror(row.error);
  const std::vector<std::string> said =
      !row.chosen || *row.chosen ? Said(run.r.out, "save-dialog", FailureTarget(row, run.out))
                                 : LinesStartingWith(run.r.out, "");
  // The message's text runs over its lines: the road's own, then the reason;
  // in the status bar, where a typed corner brought it (the symbol's
  // window), on one line.
  const std::string text = Joined(said);
  const std::size_t at = text.find(expected);
  ASSERT_NE(at, std::string::npos) << expected << "\n" << text;
  EXPECT_TRUE(text.find("\n" + reason + "\" -> ok", at) != std::string::npos ||
              text.find(expected + " " + reason + "\"", at) != std::string::npos)
      << reason << "\n" << text;
  if (row.chosen && *row.chosen) {
    EXPECT_FALSE(fs::exists(FailureTarget(row, run.out)));
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, SaveFailures, testing::ValuesIn(kFailureRows),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the case scripts ----------------------------------------------------------

// Save As "plan.dxf", New, then the history's first item: it opened as
// nothing ("DXF Syntax Error Line is : 1"). And Save As "plan.dxf" over the
// DXF that was open, answered Yes: the DXF was replaced by a native file.
struct ScriptRow {
  const char* name;
  bool openPlanDxf;  // the run starts with OUT/plan.dxf, a DXF of one line, open
  const char* script;
};

void PrintTo(const ScriptRow& row, std::ostream* os) { *os << row.name; }

class SaveAsUnderADxfName : public testing::TestWithParam<ScriptRow> {};

constexpr const char* kPlanDxf =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n5\r\n 21\r\n5\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

TEST_P(SaveAsUnderADxfName, WritesANativeDrawingBesideIt) {
  const ScriptRow& row = GetParam();
  TempFolder home("jv_probe_save_as_dxf");
  fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang", fs::copy_options::recursive);
  const fs::path out = home / "OUT";
  fs::create_directories(out);
  if (row.openPlanDxf) home.Write("OUT/plan.dxf", kPlanDxf);
  std::string script = row.script;
  for (std::size_t at = 0; (at = script.find("OUT/", at)) != std::string::npos; at += out.string().size())
    script.replace(at, 3, out.string());
  home.Write("s.probe", script);
  const std::string open = row.openPlanDxf ? "--open " + Shell((out / "plan.dxf").string()) + " " : "";
  const ProbeOutput r =
      Probe("--log --dump " + open + "--home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Joined(Remarks(LinesStartingWith(r.out, ""))), "") << r.out;
  const fs::path native = out / "plan.dxf.jv1";
  ExpectHoldsWhatWasSaved(Road::SaveAs, native);
  if (row.openPlanDxf) {
    EXPECT_EQ(ReadAll(out / "plan.dxf"), kPlanDxf) << "the DXF stays";
  } else {
    EXPECT_FALSE(fs::exists(out / "plan.dxf"));
    // The history's first item opened it again: the line and the circle.
    EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 2u) << r.out;
  }
  const std::vector<std::string> window = LinesStartingWith(r.out, "window ");
  ASSERT_EQ(window.size(), 1u) << r.out;
  EXPECT_NE(window[0].find(" history \"" + native.string() + "\""), std::string::npos) << window[0];
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SaveAsUnderADxfName,
    testing::Values(
        // files/sa_mru.txt, with a circle besides the line
        ScriptRow{"then_opened_from_the_history", false,
                  "command 2000\nclick 10 10\nclick 50 50\ncommand 3000\ntype 15,15\ntype 2\n"
                  "file OUT/plan.dxf\naction AcFileSaveAs\naction AcFileNew\naction MRUItem1\n"},
        // files/sa_over.txt, with the DXF of a line open and a circle added
        ScriptRow{"over_the_open_dxf", true,
                  "command 3000\ntype 15,15\ntype 2\nfile OUT/plan.dxf\nanswer yes\naction AcFileSaveAs\n"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- the NC editor's Save of an untitled program -------------------------------

// Save of an untitled NC program wrote NC/noname.nc without a word: a
// program saved there before, by another program on the same folder or by
// this one before New, was gone. It asks now, as Save As does; the
// editor's own file is saved again without a question.
struct NcRow {
  const char* name;
  std::vector<std::string> runs;  // scripts of programs one after another on one folder
  const char* kept;               // what NC/noname.nc holds at the end
  int questions;                  // replace questions asked, over all runs
};

void PrintTo(const NcRow& row, std::ostream* os) { *os << row.name; }

class UntitledNcSave : public testing::TestWithParam<NcRow> {};

TEST_P(UntitledNcSave, AsksBeforeReplacingAFileThatIsThere) {
  const NcRow& row = GetParam();
  TempFolder home("jv_probe_nc_untitled");
  fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang", fs::copy_options::recursive);
  const fs::path file = home / "NC" / "noname.nc";
  const std::string question = file.string() + "\n" + JapaneseText(0x0304);
  int questions = 0;
  for (std::size_t k = 0; k < row.runs.size(); ++k) {
    home.Write("s.probe", row.runs[k]);
    const ProbeOutput r = Probe("--log --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
    ASSERT_EQ(r.status, 0) << r.out;
    // Every message of the run is that question.
    int asked = 0;
    for (std::size_t at = 0; (at = r.out.find("text=\"" + question + "\" buttons=yes,no -> ", at)) != std::string::npos;
         ++at)
      ++asked;
    EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), static_cast<std::size_t>(asked)) << r.out;
    questions += asked;
  }
  EXPECT_EQ(questions, row.questions);
  EXPECT_EQ(ReadAll(file), row.kept);
}

// use/nc_untitled_save_A.probe, _B.probe and _one_program.probe
const std::string kSaveA = "edit G00X10.Y10.\naction NcSaveButton\n";
const std::string kSaveB = "edit G00X99.Y99.\naction NcSaveButton\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, UntitledNcSave,
    testing::Values(
        NcRow{"two_programs", {kSaveA, kSaveB}, "G00X10.Y10.\r\n", 1},
        NcRow{"two_programs_second_says_yes", {kSaveA, "answer yes\n" + kSaveB}, "G00X99.Y99.\r\n", 1},
        NcRow{"one_program_after_new", {kSaveA + "action NcNewButton\n" + kSaveB}, "G00X10.Y10.\r\n", 1},
        NcRow{"one_program_after_new_says_yes",
              {kSaveA + "action NcNewButton\nanswer yes\n" + kSaveB},
              "G00X99.Y99.\r\n",
              1},
        // its own file: saved again as it stands
        NcRow{"one_program_saves_twice", {kSaveA + "edit Z5.\naction NcSaveButton\n"}, "G00X10.Y10.Z5.\r\n", 0}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
