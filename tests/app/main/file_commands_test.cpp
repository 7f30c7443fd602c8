// Opening and saving drawings, the convert menu, dropped files and the
// second start, driven through the main window with recorded answers.
#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "app/main/second_start.h"
#include "second_start_sender.h"
#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "import/panel/early_panel_read.h"
#include "main_window_fixture.h"
#include "platform/memory/copy_budget.h"
#include "platform/text/copies_cut_text.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "tests/tools/block_fan_files.h"
#include "required_inputs.h"

namespace {

constexpr const char* kSystemCaption = " Halvorin System Message";

class FileCommandsTest : public MainWindowTest {
 protected:
  void Start() {
    WriteTestLanguage();
    CreateForms();
    main_->show();
    main_->ShiftKeyDown = [this] { return shift_; };
    DrawForm->drawing.Modified = false;
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  jv::Drawing& D() { return DrawForm->drawing; }
  // A native file holding one line, written by the program's own writer.
  void WriteNative(const std::string& name) {
    jv::Drawing d;
    jv::NewDrawing(d, Path(name), {});
    jv::AddLineElement(d, 1, 0, 1, 0, 0, 10, 10);
    ASSERT_TRUE(jv::SaveDrawingFile(d, Path(name)).ok);
  }
  void MakeModified() {
    jv::AddLineElement(D(), 1, 0, 1, 0, 0, 5, 5);
    D().Modified = true;
  }
  std::string Caption() const { return main_->windowTitle().toStdString(); }
  // A DXF through the convert menu or opened by its extension.
  void ReadDxf(bool menu, const std::string& file) {
    if (menu) {
      ui_.fileNames.push_back(file);
      main_->DXFReadItemClick();
    } else {
      main_->OpenDrawingFile(file);
    }
  }
  static bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
  bool shift_ = false;
};

TEST_F(FileCommandsTest, OpeningADxfFileGivesADrawingNamedAfterItWithTheNativeExtension) {
  Start();
  WriteFile("plan.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n5\r\n 21\r\n5\r\n"
                       "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  main_->OpenDrawingFile(Path("plan.dxf"));
  EXPECT_EQ(D().FileName, Path("plan.jv1"));
  EXPECT_EQ(DrawForm->windowTitle().toStdString(), Path("plan.jv1"));
  EXPECT_TRUE(EndsWith(Caption(), " - " + Path("plan.jv1"))) << Caption();
  ASSERT_FALSE(main_->FileHistory.empty());
  EXPECT_EQ(main_->FileHistory.front(), Path("plan.dxf"));
  EXPECT_EQ(D().Pages[0].PageName, "plan");
  EXPECT_EQ(D().Elements.size(), 1u);
  EXPECT_TRUE(ui_.messages.empty()) << "an unmodified drawing is replaced without a question";
}

// A DXF file of `lines` lines on layer 0, the k-th from (k, 0) to (k, 10).
std::string DxfOfLines(int lines) {
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  for (int k = 0; k < lines; ++k)
    text += "  0\nLINE\n  8\n0\n 10\n" + std::to_string(k) + "\n 20\n0\n 11\n" + std::to_string(k) + "\n 21\n10\n";
  return text + "  0\nENDSEC\n  0\nEOF\n";
}

// The file named at the start is read while the windows are made (as the
// program and the probe do); the open takes that read only when it is the
// same file, unchanged, read without error.
// The file without its last pair: it ends before its EOF.
std::string CutBeforeItsEnd(const std::string& dxf) { return dxf.substr(0, dxf.rfind("  0\nEOF")); }

constexpr int kSyntaxError = -1, kCutAfterThreeLines = -2;
struct EarlyReadRow {
  const char* name;
  int linesAtStart;       // the file as the early read finds it, or one of the damages above
  int linesAtOpen;        // -1: unchanged; else rewritten before the open
  const char* opened;     // the name opened ("plan.dxf" or another file)
  size_t expectedLines;
  bool expectMessage;
};

class EarlyRead : public FileCommandsTest, public testing::WithParamInterface<EarlyReadRow> {};

TEST_P(EarlyRead, OpensWhatTheFileHoldsWhenOpened) {
  const EarlyReadRow& r = GetParam();
  WriteFile("plan.dxf", r.linesAtStart == kSyntaxError ? std::string("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nx\n")
                        : r.linesAtStart == kCutAfterThreeLines ? CutBeforeItsEnd(DxfOfLines(3))
                                                                : DxfOfLines(r.linesAtStart));
  WriteFile("other.dxf", DxfOfLines(2));
  StartEarlyPanelRead(Path("plan.dxf"));
  Start();
  if (r.linesAtOpen >= 0) WriteFile("plan.dxf", DxfOfLines(r.linesAtOpen));
  main_->OpenDrawingFile(Path(r.opened));
  EXPECT_EQ(D().Elements.size(), r.expectedLines);
  EXPECT_EQ(ui_.messages.size(), r.expectMessage ? 1u : 0u);
  if (!r.expectMessage) {
    EXPECT_EQ(D().FileName, Path(std::filesystem::path(r.opened).stem().string() + ".jv1"));
  }
  // The early read is over: a second open of the same file reads it again.
  WriteFile(r.opened, DxfOfLines(4));
  main_->OpenDrawingFile(Path(r.opened));
  EXPECT_EQ(D().Elements.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    FileCommandsTest, EarlyRead,
    testing::Values(EarlyReadRow{"taken", 3, -1, "plan.dxf", 3, false},
                    EarlyReadRow{"file_rewritten_meanwhile", 3, 5, "plan.dxf", 5, false},
                    EarlyReadRow{"another_file_opened", 3, -1, "other.dxf", 2, false},
                    EarlyReadRow{"failed_read_is_done_again_and_said", kSyntaxError, -1, "plan.dxf", 0, true},
                    EarlyReadRow{"cut_read_is_done_again_and_said", kCutAfterThreeLines, -1, "plan.dxf", 3, true}),
    [](const auto& i) { return std::string(i.param.name); });

// The early read of a file whose block copies passed their bound is not
// taken: the DXF-read item reads the file again and says where the copies
// stopped, keeping those that fit.
TEST_F(FileCommandsTest, AnEarlyReadWhoseCopiesWereCutIsReadAgainAndSaid) {
  const std::string dxf = block_fan::DxfArray(100, 100, 10'000);
  WriteFile("plan.dxf", dxf);
  StartEarlyPanelRead(Path("plan.dxf"));
  Start();
  ui_.fileNames.push_back(Path("plan.dxf"));
  main_->DXFReadItemClick();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text,
            Path("plan.dxf") + "\n" + jv::Utf8FromCp932(jv::CopiesCutText("T", block_fan::DxfArrayInsertLine(dxf))));
  const int64_t copies = jv::CopyBudget::kBound.textBytes / 10'000;
  EXPECT_EQ(D().Elements.size(), static_cast<size_t>(copies + 2));
}

// A file of no drawing kind is refused at once, naming the file, with the
// extensions that open: no discard question, the drawing stays.
TEST_F(FileCommandsTest, AnUnknownExtensionSaysWhichFilesOpen) {
  Start();
  MakeModified();
  WriteFile("notes.txt", "text");
  const int beeps = ui_.beeps;
  main_->OpenDrawingFile(Path("notes.txt"));
  EXPECT_EQ(ui_.beeps, beeps + 1);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "T031B\r\n'" + Path("notes.txt") + "'");
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Exclamation);
  EXPECT_TRUE(D().Modified);
  EXPECT_EQ(D().Elements.size(), 1u);
}

// Each way of discarding a modified drawing asks first; a refusal keeps it.
struct DiscardRow {
  const char* name;
  jv::MessageButtons buttons;
  jv::MessageResult refusal;
  void (*act)(TMainForm&, const std::string& folder);
};
class DiscardQuestion : public FileCommandsTest, public testing::WithParamInterface<DiscardRow> {};
TEST_P(DiscardQuestion, AsksWithTheSystemCaptionAndKeepsTheDrawingOnRefusal) {
  Start();
  WriteNative("other.jv1");
  WriteFile("other.dxf", "");
  MakeModified();
  ui_.answers.push_back(GetParam().refusal);
  ui_.fileNames.push_back(Path("other.dxf"));
  GetParam().act(*main_, folder_.string());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "T0301");
  EXPECT_EQ(ui_.messages[0].caption, kSystemCaption);
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Question);
  EXPECT_EQ(ui_.messages[0].buttons, GetParam().buttons);
  EXPECT_TRUE(D().Modified);
  EXPECT_EQ(D().Elements.size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(
    Ways, DiscardQuestion,
    testing::Values(
        DiscardRow{"new_drawing", jv::MessageButtons::YesNo, jv::MessageResult::No,
                   [](TMainForm& m, const std::string&) { m.FileNew(); }},
        DiscardRow{"open_native", jv::MessageButtons::OkCancel, jv::MessageResult::Cancel,
                   [](TMainForm& m, const std::string& f) { m.OpenDrawingFile(f + "/other.jv1"); }},
        DiscardRow{"open_dxf", jv::MessageButtons::OkCancel, jv::MessageResult::Cancel,
                   [](TMainForm& m, const std::string& f) { m.OpenDrawingFile(f + "/other.dxf"); }},
        DiscardRow{"import_dxf", jv::MessageButtons::OkCancel, jv::MessageResult::Cancel,
                   [](TMainForm& m, const std::string&) { m.DXFReadItemClick(); }},
        DiscardRow{"import_dwg", jv::MessageButtons::OkCancel, jv::MessageResult::Cancel,
                   [](TMainForm& m, const std::string&) { m.DWGReadItemClick(); }},
        DiscardRow{"import_jww", jv::MessageButtons::OkCancel, jv::MessageResult::Cancel,
                   [](TMainForm& m, const std::string&) { m.JWWReadItemClick(); }},
        DiscardRow{"exit", jv::MessageButtons::OkCancel, jv::MessageResult::Cancel,
                   [](TMainForm& m, const std::string&) { m.close(); }}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(FileCommandsTest, ANativeFileThatIsRefusedChangesNothing) {
  Start();
  MakeModified();
  WriteFile("broken.jv1", "NOT A DRAWING AT ALL");
  const std::string caption = Caption();
  const auto history = main_->FileHistory;
  ui_.answers.push_back(jv::MessageResult::Ok);
  main_->OpenDrawingFile(Path("broken.jv1"));
  EXPECT_EQ(D().Elements.size(), 1u);
  EXPECT_EQ(Caption(), caption);
  EXPECT_EQ(main_->FileHistory, history);
}

TEST_F(FileCommandsTest, OpeningANativeFileReadsItAndNamesTheWindows) {
  Start();
  WriteNative("part.jv1");
  main_->OpenDrawingFile(Path("part.jv1"));
  EXPECT_EQ(D().Elements.size(), 1u);
  EXPECT_FALSE(D().Modified);
  EXPECT_TRUE(EndsWith(Caption(), Path("part.jv1")));
  EXPECT_EQ(main_->FileHistory.front(), Path("part.jv1"));
}

// A damaged native file: three lines saved, then the file damaged. Opening
// it says so once and keeps what could be read; Save asks before it writes
// over the file, and the close asks as for any change.
struct DamagedFileRow {
  const char* name;
  void (*damage)(std::string& bytes);
  std::size_t linesRead;
};
class DamagedFile : public FileCommandsTest, public testing::WithParamInterface<DamagedFileRow> {
 protected:
  std::string ThreeLinesDamaged() {
    jv::Drawing d;
    jv::NewDrawing(d, Path("a.jv1"), {});
    for (int k = 1; k <= 3; ++k) jv::AddLineElement(d, 1, 0, 1, 0, 0, k, k);
    EXPECT_TRUE(jv::SaveDrawingFile(d, Path("a.jv1")).ok);
    std::string bytes = ReadFile("a.jv1");
    GetParam().damage(bytes);
    WriteFile("a.jv1", bytes);
    return bytes;
  }
};
TEST_P(DamagedFile, IsReportedOnceAndNeverOverwrittenUnasked) {
  Start();
  const std::string damaged = ThreeLinesDamaged();
  main_->OpenDrawingFile(Path("a.jv1"));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, Path("a.jv1") + "\nT0318");
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Exclamation);
  EXPECT_EQ(D().Elements.size(), GetParam().linesRead);
  EXPECT_TRUE(D().Modified);

  ui_.answers.push_back(jv::MessageResult::No);
  main_->AcFileSave->trigger();
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, Path("a.jv1") + "\nT0319");
  EXPECT_EQ(ui_.messages[1].buttons, jv::MessageButtons::YesNo);
  EXPECT_EQ(ReadFile("a.jv1"), damaged);

  // Save As onto the same file asks the same single question.
  ui_.fileNames.push_back(Path("a.jv1"));
  ui_.answers.push_back(jv::MessageResult::No);
  main_->AcFileSaveAs->trigger();
  ASSERT_EQ(ui_.messages.size(), 3u);
  EXPECT_EQ(ui_.messages[2].text, Path("a.jv1") + "\nT0319");
  EXPECT_EQ(ReadFile("a.jv1"), damaged);

  ui_.answers.push_back(jv::MessageResult::Cancel);
  main_->close();
  ASSERT_EQ(ui_.messages.size(), 4u);
  EXPECT_EQ(ui_.messages[3].text, "T0301");

  ui_.answers.push_back(jv::MessageResult::Yes);
  main_->AcFileSave->trigger();
  EXPECT_FALSE(D().Modified);
  jv::Drawing back;
  ASSERT_TRUE(jv::LoadDrawingFile(back, Path("a.jv1"), {}).ok);
  EXPECT_EQ(back.Elements.size(), GetParam().linesRead);
  // The file now holds the drawing: the next save writes without a word.
  main_->AcFileSave->trigger();
  EXPECT_EQ(ui_.messages.size(), 5u);
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    testing::Values(DamagedFileRow{"last_byte_cut", [](std::string& b) { b.pop_back(); }, 2},
                    // the text length of the second line's record
                    DamagedFileRow{"text_length_ffff",
                                   [](std::string& b) {
                                     const std::size_t second = b.size() - 2 * 56;
                                     b[second + 12] = b[second + 13] = '\xFF';
                                   },
                                   1}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(FileCommandsTest, AnIntactNativeFileOpensWithoutAWord) {
  Start();
  WriteNative("whole.jv1");
  main_->OpenDrawingFile(Path("whole.jv1"));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_FALSE(D().Modified);
  main_->AcFileSave->trigger();
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FileCommandsTest, OpenWithAMissingFileSaysSoInTheDialogAndChangesNothing) {
  Start();
  MakeModified();
  ui_.fileNames.push_back(Path("typed.jv1"));
  main_->FileOpen();
  // Said inside the dialog, which stays open (and is cancelled).
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(ui_.notes, std::vector<std::string>{"T0312"});
  EXPECT_EQ(ui_.fileRequests.size(), 1u);
  EXPECT_EQ(ui_.fileRequests.at(0).filter, "T0303");
  EXPECT_EQ(D().Elements.size(), 1u);
  EXPECT_TRUE(main_->FileHistory.empty());
}

TEST_F(FileCommandsTest, SaveOnAFreshDrawingWritesNoNameWithoutAsking) {
  Start();
  main_->FileSave();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "DRAW" / "NoName.jv1"));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(main_->FileHistory.front(), Path("DRAW/NoName.jv1"));
}

TEST_F(FileCommandsTest, SaveAsTakesTheNewNameOnlyAfterASuccessfulWrite) {
  Start();
  MakeModified();
  const std::string caption = Caption();
  // A folder that does not exist: the write fails.
  ui_.fileNames.push_back(Path("nowhere/b.jv1"));
  main_->FileSaveAs();
  EXPECT_EQ(Caption(), caption);
  EXPECT_TRUE(main_->FileHistory.empty());
  EXPECT_TRUE(main_->SaveDialogFolder.empty());
  EXPECT_TRUE(D().Modified);
  // Then a good one, given without its extension.
  ui_.fileNames.push_back(Path("b"));
  main_->FileSaveAs();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "b.jv1"));
  EXPECT_TRUE(EndsWith(Caption(), " - " + Path("b.jv1")));
  EXPECT_EQ(DrawForm->windowTitle().toStdString(), Path("b.jv1"));
  ASSERT_FALSE(main_->FileHistory.empty());
  EXPECT_EQ(main_->FileHistory.front(), Path("b.jv1"));
  EXPECT_EQ(main_->SaveDialogFolder, folder_.string());
  EXPECT_FALSE(D().Modified);
  // The proposal is the name part, the filter text 0x0302.
  EXPECT_EQ(ui_.fileRequests.back().fileName, "NoName.jv1");
  EXPECT_EQ(ui_.fileRequests.back().filter, "T0302");
}

TEST_F(FileCommandsTest, SaveAsOverAnExistingFileAsksAndNoKeepsIt) {
  Start();
  WriteFile("c.jv1", "old");
  ui_.fileNames.push_back(Path("c.jv1"));
  ui_.answers.push_back(jv::MessageResult::No);
  main_->FileSaveAs();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, Path("c.jv1") + "\nT0304");
  EXPECT_EQ(ui_.messages[0].buttons, jv::MessageButtons::YesNo);
  EXPECT_EQ(ReadFile("c.jv1"), "old");
}

TEST_F(FileCommandsTest, DxfExportProposesThePageNameWithoutForbiddenCharacters) {
  Start();
  D().Pages[0].PageName = "A/B:1";
  ui_.fileNames.push_back(std::nullopt);
  main_->DXFWriteItemClick();
  ASSERT_EQ(ui_.fileRequests.size(), 1u);
  EXPECT_EQ(ui_.fileRequests[0].fileName, "AB1");
  EXPECT_EQ(ui_.fileRequests[0].filter, "T0309");
}

TEST_F(FileCommandsTest, DxfExportWritesOrSaysItCouldNot) {
  Start();
  MakeModified();
  ui_.fileNames.push_back(Path("out"));
  main_->DXFWriteItemClick();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "out.DXF"));
  EXPECT_TRUE(D().Modified);
  EXPECT_TRUE(ui_.messages.empty());
  ui_.fileNames.push_back(Path("nowhere/out.dxf"));
  main_->DXFWriteItemClick();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, Path("nowhere/out.dxf") + "\nT0313\n" + std::strerror(ENOENT));
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Stop);
}

TEST_F(FileCommandsTest, Qx7ExportProposesTheNameWithItsExtension) {
  Start();
  D().FileName = Path("drawing.jv1");
  ui_.fileNames.push_back(Path("drawing.QX7"));
  main_->QX7SaveItemClick();
  EXPECT_EQ(ui_.fileRequests.at(0).fileName, "drawing.QX7");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "drawing.QX7"));
  EXPECT_EQ(D().FileName, Path("drawing.jv1"));
}

TEST_F(FileCommandsTest, ARefusedDwgImportSaysWhyAndKeepsTheDrawing) {
  Start();
  MakeModified();
  const std::string name = D().FileName;
  WriteFile("house.dwg", std::string("AC1.40") + std::string(40, '\0'));
  ui_.answers.push_back(jv::MessageResult::Ok);
  ui_.fileNames.push_back(Path("house.dwg"));
  main_->DWGReadItemClick();
  EXPECT_EQ(D().FileName, name);
  EXPECT_EQ(D().Elements.size(), 1u);
  ASSERT_FALSE(ui_.messages.empty());
  // In the user's language, with the file's version; once the engine's English.
  EXPECT_EQ(ui_.messages.back().text,
            jv::ReadableCp932(Path("house.dwg")) + "\n" + jv::ProgramTexts().TextById(0x03B1) + "AC1.40");
  EXPECT_EQ(ui_.busyDepth, 0);
}

// The shared sample through the menu in layer mode: the file's layers, the
// new drawing named after it, and no history entry.
TEST_F(FileCommandsTest, DwgImportMakesTheFileANewDrawingOnItsLayers) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  const std::filesystem::path sample = std::filesystem::path(data ? data : "") / "dwg/libredwg/sample_2000.dwg";
  JV_REQUIRE_INPUT(data && std::filesystem::exists(sample), "shared test data");
  Start();
  config_->ReadLayerOpen = true;
  std::filesystem::copy_file(sample, Path("sample.dwg"));
  ui_.fileNames.push_back(Path("sample.dwg"));
  main_->DWGReadItemClick();
  EXPECT_EQ(D().FileName, Path("sample.jv1"));
  EXPECT_EQ(D().Elements.size(), 9u);
  std::vector<std::string> layers;
  for (const jv::tgLayer& l : D().Pages[D().CurrentPage].Layers) {
    layers.push_back(l.LayerName);
    EXPECT_EQ(l.LayerVisible, 1) << l.LayerName;
  }
  std::sort(layers.begin(), layers.end());
  EXPECT_EQ(layers, (std::vector<std::string>{"0", "Tavolo 1"}));
  EXPECT_TRUE(main_->FileHistory.empty()) << "menu imports do not enter the history";
}

TEST_F(FileCommandsTest, ShiftInvertsTheLayerSettingForTheImport) {
  Start();
  config_->ReadLayerOpen = true;
  EXPECT_TRUE(main_->ImportLayerFlag());
  shift_ = true;
  EXPECT_FALSE(main_->ImportLayerFlag());
  config_->ReadLayerOpen = false;
  EXPECT_TRUE(main_->ImportLayerFlag());
}

TEST_F(FileCommandsTest, DroppedFilesOpenInTurnEachWithItsQuestion) {
  Start();
  WriteNative("one.jv1");
  WriteFile("two.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n5\n 21\n5\n  0\nENDSEC\n  0\nEOF\n");
  WriteFile("three.txt", "");
  MakeModified();
  ui_.answers.push_back(jv::MessageResult::Ok);  // only one.jv1 meets a modified drawing
  const std::string name = D().FileName;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("one.jv1"))),
                QUrl::fromLocalFile(QString::fromStdString(Path("two.dxf"))),
                QUrl::fromLocalFile(QString::fromStdString(Path("three.txt")))});
  const int beeps = ui_.beeps;
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Straight to the window's event handler: the application's own drop
  // routing needs a drag in progress.
  static_cast<QObject*>(main_)->event(&drop);
  EXPECT_EQ(D().FileName, name) << "the drop is handled before anything opens";
  QElapsedTimer t;
  t.start();
  while (main_->HandedFilesWaiting() > 0 && t.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The question for one.jv1, then three.txt refused by name.
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "T031B\r\n'" + Path("three.txt") + "'");
  EXPECT_EQ(D().FileName, Path("two.jv1"));
  EXPECT_EQ(ui_.beeps, beeps + 1);
  ASSERT_GE(main_->FileHistory.size(), 2u);
  EXPECT_EQ(main_->FileHistory[0], Path("two.dxf"));
  EXPECT_EQ(main_->FileHistory[1], Path("one.jv1"));
}

TEST_F(FileCommandsTest, ASecondStartHandsItsFileToTheRunningProgram) {
  Start();
  WriteFile("sent.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n5\n 21\n5\n  0\nENDSEC\n  0\nEOF\n");
  const QString name = QStringLiteral("jorvak-test-%1").arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(main_->ListenForSecondStarts(name));
  EXPECT_EQ(HandOverWhileServing(name, Path("sent.dxf"), 2), jv::HandOver::Refused) << "another identifier";
  EXPECT_EQ(main_->HandedFilesWaiting(), 0u);
  EXPECT_EQ(HandOverWhileServing(name, Path("sent.dxf")), jv::HandOver::Taken);
  QElapsedTimer t;
  t.start();
  while (D().FileName != Path("sent.jv1") && t.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(D().FileName, Path("sent.jv1"));
  EXPECT_EQ(main_->FileHistory.size(), 1u);
  EXPECT_EQ(jv::HandToRunningProgram(name + "-none", Path("sent.dxf")), jv::HandOver::NoProgram);
}

// A DXF or JWW read that fails before any record, or gives no element,
// shows why and keeps the open drawing, its caption and the history, by
// either road.
struct FailedReadRow {
  const char* name;
  const char* file;  // under the shared test data, or made by the test
  bool dxf;
  // The expected message; "@" stands for the file's full name.
  const char* message;
};
class FailedRead : public FileCommandsTest, public testing::WithParamInterface<std::tuple<FailedReadRow, bool>> {
 protected:
  // The file of the row: a shared sample, a text file, or Test2.jww cut.
  std::string Prepare(const FailedReadRow& row) {
    const std::string file = row.file;
    const char* data = std::getenv("JORVAK_TESTDATA");
    auto shared = [&](const std::string& rel) { return (std::filesystem::path(data ? data : "") / rel).string(); };
    if (file == "x.jww") {
      WriteFile("x.jww", "this is text, not a drawing\n");
      return Path("x.jww");
    }
    if (file == "missing.dxf") return Path("missing.dxf");
    if (file == "nothing.dxf") {
      WriteFile("nothing.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
      return Path("nothing.dxf");
    }
    if (file == "empty.dxf") {
      WriteFile("empty.dxf", "");
      return Path("empty.dxf");
    }
    if (file == "dxf_cut_in_header") {
      WriteFile("small.dxf", temp_.Read(shared("dxf/ezdxf/small_r13.dxf")).substr(0, 640));
      return Path("small.dxf");
    }
    if (file.rfind("cut", 0) == 0) {
      const std::string whole = temp_.Read(shared("jww/ezjww/Test2.jww"));
      // Inside the header, or 10 bytes before the end: inside the last text.
      WriteFile("Test2.jww", whole.substr(0, file == "cut_header" ? 3000 : whole.size() - 10));
      return Path("Test2.jww");
    }
    return shared(file);
  }
};
TEST_P(FailedRead, ShowsWhyAndKeepsTheOpenDrawing) {
  const auto& [row, menu] = GetParam();
  const char* data = std::getenv("JORVAK_TESTDATA");
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(data), "shared test data");
  Start();
  WriteNative("part.jv1");
  main_->OpenDrawingFile(Path("part.jv1"));
  const std::string file = Prepare(row);
  ASSERT_TRUE(std::string(row.file) == "missing.dxf" || std::filesystem::exists(file)) << file;
  const std::string caption = Caption();
  const auto history = main_->FileHistory;
  const std::string title = DrawForm->windowTitle().toStdString();
  if (menu) {
    ui_.fileNames.push_back(file);
    row.dxf ? main_->DXFReadItemClick() : main_->JWWReadItemClick();
  } else {
    main_->OpenDrawingFile(file);
  }
  std::string expected = row.message;
  if (const auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, file);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, expected);
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Stop);
  EXPECT_EQ(D().FileName, Path("part.jv1"));
  EXPECT_EQ(D().Elements.size(), 1u);
  EXPECT_EQ(Caption(), caption);
  EXPECT_EQ(DrawForm->windowTitle().toStdString(), title);
  EXPECT_EQ(main_->FileHistory, history);
}
const FailedReadRow kFailedReads[] = {
    {"missing_dxf", "missing.dxf", true, "@Is Not Found..."},
    {"binary_r12", "dxf/ezdxf/bin_dxf_r12.dxf", true, "DXF Syntax Error Line is : 1"},
    {"binary_r13", "dxf/ezdxf/bin_dxf_r13.dxf", true, "DXF Syntax Error Line is : 1"},
    {"binary_r14", "dxf/ezdxf/bin_dxf_r14.dxf", true, "DXF Syntax Error Line is : 1"},
    {"binary_r2000", "dxf/ezdxf/bin_dxf_r2000.dxf", true, "DXF Syntax Error Line is : 1"},
    {"binary_ac1009", "dwg/acadsharp/sample_AC1009_binary.dxf", true, "DXF Syntax Error Line is : 1"},
    {"empty_dxf", "empty.dxf", true, "DXF Syntax Error Line is : 0"},
    {"dxf_cut_in_header", "dxf_cut_in_header", true, "DXF Syntax Error Line is : 105"},
    {"text_named_jww", "x.jww", false, "@\nT0315"},
    {"jww_cut_in_header", "cut_header", false, "@\nT031D"},
    {"dxf_of_no_entity", "nothing.dxf", true, "@\nT0317"},
};
INSTANTIATE_TEST_SUITE_P(Roads, FailedRead, testing::Combine(testing::ValuesIn(kFailedReads), testing::Bool()),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "_menu" : "_open");
                         });

// A JWW cut inside its records imports what came before the cut and says
// that only a part was read, by either road.
TEST_F(FileCommandsTest, AJwwCutInItsRecordsImportsWhatCameBefore) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(data), "shared test data");
  Start();
  const std::string whole = temp_.Read((std::filesystem::path(data) / "jww/ezjww/Test2.jww").string());
  WriteFile("Test2.jww", whole.substr(0, whole.size() - 10));
  for (bool menu : {true, false}) {
    SCOPED_TRACE(menu);
    WriteNative("part.jv1");
    main_->OpenDrawingFile(Path("part.jv1"));
    ui_.messages.clear();
    if (menu) {
      ui_.fileNames.push_back(Path("Test2.jww"));
      main_->JWWReadItemClick();
    } else {
      main_->OpenDrawingFile(Path("Test2.jww"));
    }
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, Path("Test2.jww") + "\nT0318");
    EXPECT_EQ(D().FileName, Path("Test2.jv1"));
    EXPECT_GT(D().Elements.size(), 1u);
  }
}

// What follows EOF is no part of the drawing: both roads read the drawing
// up to its EOF, whole, and say nothing of the rubbish after it.
TEST_F(FileCommandsTest, ADxfWithRubbishAfterItsEofImportsItWholeInSilence) {
  Start();
  WriteFile("trash.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 40\n1.5\n  0\nENDSEC\n"
                         "  0\nEOF\nrubbish\n");
  for (bool menu : {true, false}) {
    SCOPED_TRACE(menu);
    ui_.messages.clear();
    ReadDxf(menu, Path("trash.dxf"));
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_EQ(D().FileName, Path("trash.jv1"));
    ASSERT_EQ(D().Elements.size(), 1u);
    EXPECT_EQ(D().Elements[0].Type, jv::kCircle);
  }
}

// A DXF cut inside its entities imports what was read before the cut and
// says so, by either road: the DXF-read item's panel reader names the line
// where it stopped; File > Open takes the CAD engine's read, which gave
// more of it, and says the file is damaged. Both name the TEXT the cut
// falls in as left out.
TEST_F(FileCommandsTest, ACutDxfImportsWhatWasReadAndSaysWhere) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(data), "shared test data");
  Start();
  WriteFile("dup.dxf", temp_.Read((std::filesystem::path(data) / "dxf/ezdxf/duplicate_handles.dxf").string())
                           .substr(0, 23983));
  for (bool menu : {true, false}) {
    SCOPED_TRACE(menu);
    ui_.messages.clear();
    ReadDxf(menu, Path("dup.dxf"));
    // The panel's reader draws the dimension whose block the cut took
    // away from its points, as a dimension of the drawing.
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[0].text, menu ? "DXF Syntax Error Line is : 4722" : Path("dup.dxf") + "\nT0318");
    EXPECT_EQ(ui_.messages[0].icon, menu ? jv::MessageIcon::Stop : jv::MessageIcon::Exclamation);
    EXPECT_EQ(ui_.messages[1].text, "TEXT 1");
    EXPECT_EQ(D().FileName, Path("dup.jv1"));
    EXPECT_EQ(D().Elements.size(), menu ? 123u : 137u);
  }
}

// A DXF the CAD engine refused goes to the panel's reader with what the
// engine found: the file is said damaged, with the engine's text where the
// panel's reader met nothing wrong, or with the line where it did; a read
// of nothing keeps the open drawing.
TEST_F(FileCommandsTest, AFileTheEngineRefusedIsSaidDamagedOnThePanelsRoad) {
  Start();
  WriteFile("two.dxf", DxfOfLines(2));
  WriteFile("cut.dxf", CutBeforeItsEnd(DxfOfLines(2)));
  WriteFile("none.dxf", DxfOfLines(0));
  const std::string failure = "DXF read error on line 5: LINE\r\nrefused";
  const struct {
    const char* file;
    bool opened;
    std::string said;  // after the file's name and a line break
    size_t elements;
  } rows[] = {{"two.dxf", true, "T0318\n" + failure, 2},
              {"cut.dxf", true, "T0318\nDXF Syntax Error Line is : 30", 2},
              {"none.dxf", false, "T0316\n" + failure, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    main_->OpenDrawingFile(Path("two.dxf"));
    const size_t before = D().Elements.size();
    ui_.messages.clear();
    EXPECT_EQ(main_->OpenThroughPanel(Path(row.file), true, true, true, 0, failure), row.opened);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, Path(row.file) + "\n" + row.said);
    EXPECT_EQ(D().Elements.size(), row.opened ? row.elements : before);
  }
}

// The open dialog enters a file in the history only when it gave a drawing.
TEST_F(FileCommandsTest, AFileOpenedThroughTheDialogThatGivesNothingStaysOutOfTheHistory) {
  Start();
  WriteNative("part.jv1");
  ui_.fileNames.push_back(Path("part.jv1"));
  main_->FileOpen();
  const auto history = main_->FileHistory;
  ASSERT_EQ(history, std::vector<std::string>{Path("part.jv1")});
  const std::string caption = Caption();
  WriteFile("cut.dxf", CutBeforeItsEnd(DxfOfLines(0)));
  ui_.fileNames.push_back(Path("cut.dxf"));
  main_->FileOpen();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text.rfind("DXF Syntax Error Line is : ", 0), 0u) << ui_.messages[0].text;
  EXPECT_EQ(main_->FileHistory, history);
  EXPECT_EQ(Caption(), caption);
  EXPECT_EQ(D().Elements.size(), 1u);
}

// File > Open enters no file it did not open: one the user kept from
// replacing the modified drawing, or one of no drawing kind.
struct NotOpenedRow {
  const char* name;
  const char* file;
  bool modified;
  size_t boxes;  // the discard question, or the refusal of a file of no drawing kind
  int beeps;
};
class NotOpened : public FileCommandsTest, public testing::WithParamInterface<NotOpenedRow> {};
TEST_P(NotOpened, StaysOutOfTheHistory) {
  const NotOpenedRow& r = GetParam();
  Start();
  WriteNative("part.jv1");
  WriteNative("other.jv1");
  WriteFile("notes.txt", "text");
  ui_.fileNames.push_back(Path("part.jv1"));
  main_->AcFileOpen->trigger();
  ASSERT_EQ(main_->FileHistory, std::vector<std::string>{Path("part.jv1")});
  if (r.modified) MakeModified();
  const size_t elements = D().Elements.size();
  const int beeps = ui_.beeps;
  ui_.answers.push_back(jv::MessageResult::Cancel);
  ui_.fileNames.push_back(Path(r.file));
  main_->AcFileOpen->trigger();
  EXPECT_EQ(ui_.messages.size(), r.boxes);
  EXPECT_EQ(ui_.beeps, beeps + r.beeps);
  EXPECT_EQ(main_->FileHistory, std::vector<std::string>{Path("part.jv1")});
  EXPECT_EQ(D().FileName, Path("part.jv1"));
  EXPECT_EQ(D().Elements.size(), elements);
}
INSTANTIATE_TEST_SUITE_P(FileCommands, NotOpened,
                         testing::Values(NotOpenedRow{"discard_question_cancelled", "other.jv1", true, 1, 0},
                                         NotOpenedRow{"no_drawing_kind", "notes.txt", false, 1, 1}),
                         [](const testing::TestParamInfo<NotOpenedRow>& info) { return std::string(info.param.name); });

// A drawing that was not read from its own name (an import, a new drawing)
// meets a file of that name at its first save: Save asks as Save As does,
// "no" keeps the file byte for byte, "yes" replaces it, and from then on
// the file is the drawing's own and saves go without a word.
struct FirstSaveRow {
  const char* name;
  const char* sample;  // copied as plan.<its extension>; "" when the test makes the files
  void (*bring)(TMainForm&, const std::string& folder);
};
class FirstSave : public FileCommandsTest, public testing::WithParamInterface<FirstSaveRow> {};
TEST_P(FirstSave, AsksBeforeItReplacesAFileAndNoKeepsIt) {
  const FirstSaveRow& row = GetParam();
  const char* data = std::getenv("JORVAK_TESTDATA");
  const std::filesystem::path sample = std::filesystem::path(data ? data : "") / row.sample;
  JV_REQUIRE_INPUT(!*row.sample || (data && std::filesystem::exists(sample)), "shared test data");
  Start();
  WriteNative("plan.jv1");
  WriteFile("plan.dxf", DxfOfLines(2));
  jv::Drawing sibling;
  jv::NewDrawing(sibling, Path("plan.qx7"), {});
  jv::AddLineElement(sibling, 1, 0, 1, 0, 0, 20, 20);
  ASSERT_TRUE(jv::SaveSiblingFile(sibling, Path("plan.qx7")).ok);
  if (*row.sample) std::filesystem::copy_file(sample, Path("plan" + sample.extension().string()));
  ui_.fileNames.push_back(Path("plan" + (*row.sample ? sample.extension().string() : std::string(".dxf"))));
  row.bring(*main_, folder_.string());
  const std::string target = DrawForm->windowTitle().toStdString();
  if (!std::filesystem::exists(target)) {
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    WriteNative(std::filesystem::path(target).lexically_relative(folder_).string());
  }
  const std::string before = temp_.Read(target);
  ui_.messages.clear();

  ui_.answers.push_back(jv::MessageResult::No);
  main_->AcFileSave->trigger();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, target + "\nT0304");
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Question);
  EXPECT_EQ(ui_.messages[0].buttons, jv::MessageButtons::YesNo);
  EXPECT_EQ(temp_.Read(target), before);

  ui_.answers.push_back(jv::MessageResult::Yes);
  main_->AcFileSave->trigger();
  ASSERT_EQ(ui_.messages.size(), 2u);
  jv::Drawing back;
  ASSERT_TRUE(jv::LoadDrawingFile(back, target, {}).ok);
  EXPECT_EQ(back.Elements.size(), D().Elements.size());
  main_->AcFileSave->trigger();
  EXPECT_EQ(ui_.messages.size(), 2u);
}
INSTANTIATE_TEST_SUITE_P(
    Roads, FirstSave,
    testing::Values(
        FirstSaveRow{"dxf_opened", "", [](TMainForm& m, const std::string& f) { m.OpenDrawingFile(f + "/plan.dxf"); }},
        FirstSaveRow{"dxf_imported", "", [](TMainForm& m, const std::string&) { m.DXFReadItemClick(); }},
        FirstSaveRow{"dxf_opened_after_its_namesake",
                     "",
                     [](TMainForm& m, const std::string& f) {
                       m.OpenDrawingFile(f + "/plan.jv1");
                       m.OpenDrawingFile(f + "/plan.dxf");
                     }},
        FirstSaveRow{"qx7_opened", "", [](TMainForm& m, const std::string& f) { m.OpenDrawingFile(f + "/plan.qx7"); }},
        FirstSaveRow{"dwg_opened", "dwg/libredwg/sample_2000.dwg",
                     [](TMainForm& m, const std::string& f) { m.OpenDrawingFile(f + "/plan.dwg"); }},
        FirstSaveRow{"dwg_imported", "dwg/libredwg/sample_2000.dwg",
                     [](TMainForm& m, const std::string&) { m.DWGReadItemClick(); }},
        FirstSaveRow{"jww_opened", "jww/ezjww/Test2.jww",
                     [](TMainForm& m, const std::string& f) { m.OpenDrawingFile(f + "/plan.jww"); }},
        FirstSaveRow{"new_drawing", "", [](TMainForm& m, const std::string&) { m.FileNew(); }}),
    [](const auto& i) { return std::string(i.param.name); });

struct MessageRow {
  const char* name;
  QByteArray bytes;
  bool ok;
  int id;
  std::string file;
};
class CopyDataMessages : public testing::TestWithParam<MessageRow> {};
TEST_P(CopyDataMessages, AreReadWithinTheirBounds) {
  int id = -1;
  std::string file;
  EXPECT_EQ(jv::ParseCopyDataMessage(GetParam().bytes, id, file), GetParam().ok);
  if (!GetParam().ok) return;
  EXPECT_EQ(id, GetParam().id);
  EXPECT_EQ(file, GetParam().file);
}
INSTANTIATE_TEST_SUITE_P(
    Bytes, CopyDataMessages,
    testing::Values(MessageRow{"open", jv::CopyDataMessage(1, "/a/b.jv1"), true, 1, "/a/b.jv1"},
                    MessageRow{"other_id", jv::CopyDataMessage(2, "x"), true, 2, "x"},
                    MessageRow{"longest", jv::CopyDataMessage(1, std::string(jv::kHandedNameMax, 'n')), true, 1,
                               std::string(jv::kHandedNameMax, 'n')},
                    MessageRow{"too_long", jv::CopyDataMessage(1, std::string(jv::kHandedNameMax + 1, 'n')), false, 0, ""},
                    MessageRow{"no_zero", QByteArray("\x01\x00\x00\x00" "abc", 7), false, 0, ""},
                    MessageRow{"cut_head", QByteArray("\x01\x00", 2), false, 0, ""}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
