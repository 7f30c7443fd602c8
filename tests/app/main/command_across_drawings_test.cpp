// A command half made in one drawing ends when another drawing takes the
// window's place, by any road that replaces it: the Line command's first
// point of the old drawing neither shows as a rubber band in the new one
// nor becomes the start of its next line. The second start is a real
// second process of the program.
#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "app/main/second_start.h"
#include "core/model/element_constructors.h"
#include "main_window_fixture.h"
#include "one_line_drawing.h"
#include "required_inputs.h"

namespace {

constexpr const char* kDxfLine =
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n5\n 21\n5\n  0\nENDSEC\n  0\nEOF\n";

class CommandAcrossDrawings : public MainWindowTest {
 protected:
  void Start() {
    CreateAndShowForms();
    WriteOneLineDrawing(Path("other.jv1"), 10);
    WriteFile("other.dxf", kDxfLine);
    DrawForm->drawing.Modified = false;
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  jv::Drawing& D() { return DrawForm->drawing; }
  // The Line command with its first point typed: it waits for the end
  // point with a rubber band from (10, 10).
  void StartLine() {
    PressCommand(2000);
    Type(QStringLiteral("10,10"));
    ASSERT_EQ(main_->CommandStep, 2) << "the Line command waits for its end point";
    ASSERT_NE(DrawForm->input.PreviewKind, 0) << "the rubber band runs from the first point";
  }
  // Serves the event loop until `done` or a minute has passed.
  static void ServeUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  void Drop(const std::string& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's handler: Qt's drop routing needs a drag.
    static_cast<QObject*>(main_)->event(&drop);
    ServeUntil([this] { return main_->HandedFilesWaiting() == 0; });
  }
  // The program started again with the file, as a user starts it: it hands
  // the name to this running program and ends. Its exit status.
  int SecondStart(const std::string& file) {
    EXPECT_TRUE(main_->ListenForSecondStarts(jv::SecondStartServerName(Folder())));
    QProcess start;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JORVAK_HOME"), QString::fromStdString(Folder()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    start.setProcessEnvironment(env);
    start.start(QStringLiteral(JORVAK_PROGRAM), {QString::fromStdString(file)});
    EXPECT_TRUE(start.waitForStarted(30000));
    // This program answers from its event loop while the other waits.
    ServeUntil([&] { return start.state() == QProcess::NotRunning; });
    ServeUntil([this] { return main_->HandedFilesWaiting() == 0; });
    return start.exitStatus() == QProcess::NormalExit ? start.exitCode() : -1;
  }
};

enum class Road { Dialog, History, Drop, SecondStart, New };

struct ReplaceRow {
  const char* name;
  Road road;
  // The file it opens: under the test's folder, or under the shared test
  // data when `sample` (the test is skipped where they are absent).
  const char* file;
  bool sample;
  const char* action;  // of the dialog road
  // The drawing's name afterwards, under the test's folder ("": New's).
  const char* drawingName;
  // A temporary command (the box zoom) runs on top of the Line command.
  bool underTemporary;
};

void PrintTo(const ReplaceRow& r, std::ostream* os) { *os << r.name; }

class ReplacedDrawing : public CommandAcrossDrawings, public testing::WithParamInterface<ReplaceRow> {};

TEST_P(ReplacedDrawing, EndsTheCommandInProgressAsEscapeDoes) {
  const ReplaceRow& r = GetParam();
  std::string file = Path(r.file);
  if (r.sample) {
    const char* data = std::getenv("JORVAK_TESTDATA");
    JV_REQUIRE_INPUT(data && std::filesystem::is_directory(data), "shared test data");
    file = Path(std::filesystem::path(r.file).filename().string());
    std::filesystem::copy_file(std::filesystem::path(data) / r.file, file);
  }
  Start();
  if (r.road == Road::History) main_->AddFileHistory(file);
  StartLine();
  if (r.underTemporary) {
    main_->AcBoxZoom->trigger();
    ASSERT_LT(main_->CommandNo, 0);
  }

  switch (r.road) {
    case Road::Dialog:
      ui_.fileNames.push_back(file);
      main_->findChild<QAction*>(QString::fromLatin1(r.action))->trigger();
      break;
    case Road::History: main_->findChild<QAction*>(QStringLiteral("MRUItem1"))->trigger(); break;
    case Road::Drop: Drop(file); break;
    case Road::SecondStart: EXPECT_EQ(SecondStart(file), 0) << "the second start handed its file over"; break;
    case Road::New: main_->AcFileNew->trigger(); break;
  }
  const std::string expected = *r.drawingName ? Path(r.drawingName) : config_->DrawingFolderPath("NewFile.jv1");
  ASSERT_EQ(D().FileName, expected);
  EXPECT_EQ(main_->CommandNo, 2000) << "the Line command goes on";
  EXPECT_EQ(main_->CommandStep, 1) << "from its start";
  EXPECT_EQ(DrawForm->input.PreviewKind, 0) << "no rubber band from the old drawing's point";
  EXPECT_EQ(main_->MessageStat->toolTip(), QStringLiteral("$2001")) << "it asks for a first point";

  // The next two points make a line of their own in the new drawing.
  const size_t before = D().Elements.size();
  Type(QStringLiteral("50,50"));
  EXPECT_EQ(D().Elements.size(), before) << "the first point typed is a first point";
  Type(QStringLiteral("60,70"));
  ASSERT_EQ(D().Elements.size(), before + 1);
  const jv::tgDrawBase& line = D().Elements.back();
  EXPECT_EQ(line.Type, jv::kLine);
  EXPECT_DOUBLE_EQ(line.R(0), 50);
  EXPECT_DOUBLE_EQ(line.R(1), 50);
  EXPECT_DOUBLE_EQ(line.R(2), 60);
  EXPECT_DOUBLE_EQ(line.R(3), 70);
}

const ReplaceRow kRoads[] = {
    {"file_open_native", Road::Dialog, "other.jv1", false, "AcFileOpen", "other.jv1", false},
    {"file_open_dxf", Road::Dialog, "other.dxf", false, "AcFileOpen", "other.jv1", false},
    {"file_history", Road::History, "other.jv1", false, "", "other.jv1", false},
    {"drop", Road::Drop, "other.jv1", false, "", "other.jv1", false},
    {"drop_under_a_temporary_command", Road::Drop, "other.dxf", false, "", "other.jv1", true},
    {"second_start", Road::SecondStart, "other.jv1", false, "", "other.jv1", false},
    {"second_start_under_a_temporary_command", Road::SecondStart, "other.jv1", false, "", "other.jv1", true},
    {"new_drawing", Road::New, "", false, "", "", false},
    {"dxf_import_menu", Road::Dialog, "other.dxf", false, "DXFReadItem", "other.jv1", false},
    {"jww_import_menu", Road::Dialog, "jww/ezjww/Test2.jww", true, "JWWReadItem", "Test2.jv1", false},
    {"dwg_import_menu_under_a_temporary_command", Road::Dialog, "dwg/libredwg/example_r14.dwg", true, "DWGReadItem",
     "example_r14.jv1", true},
};

INSTANTIATE_TEST_SUITE_P(Roads, ReplacedDrawing, testing::ValuesIn(kRoads),
                         [](const testing::TestParamInfo<ReplaceRow>& info) { return std::string(info.param.name); });

// A road that leaves the drawing as it was leaves the command as it was:
// the user goes on where the question or the refused file found them.
struct KeptRow {
  const char* name;
  bool modified;             // the drawing has unsaved changes
  jv::MessageResult answer;  // to the discard question, when one comes
  const char* file;          // chosen in File > Open; "" for File > New
};

void PrintTo(const KeptRow& r, std::ostream* os) { *os << r.name; }

class KeptDrawing : public CommandAcrossDrawings, public testing::WithParamInterface<KeptRow> {};

TEST_P(KeptDrawing, KeepsTheCommandInProgress) {
  const KeptRow& r = GetParam();
  Start();
  WriteFile("garbage.jv1", "not a drawing at all");
  WriteFile("empty.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  WriteFile("notes.txt", "");
  if (r.modified) {
    jv::AddLineElement(D(), 1, 0, 1, 0, 0, 5, 5);
    D().Modified = true;
  }
  StartLine();
  ui_.answers.push_back(r.answer);
  const std::string name = D().FileName;
  if (*r.file) {
    ui_.fileNames.push_back(Path(r.file));
    main_->AcFileOpen->trigger();
  } else {
    main_->AcFileNew->trigger();
  }
  ASSERT_EQ(D().FileName, name);
  EXPECT_EQ(main_->CommandStep, 2);
  EXPECT_NE(DrawForm->input.PreviewKind, 0);
  const size_t before = D().Elements.size();
  Type(QStringLiteral("20,10"));
  ASSERT_EQ(D().Elements.size(), before + 1);
  EXPECT_DOUBLE_EQ(D().Elements.back().R(0), 10) << "the line starts at the point typed before";
  EXPECT_DOUBLE_EQ(D().Elements.back().R(2), 20);
}

const KeptRow kKeptRows[] = {
    {"discard_declined", true, jv::MessageResult::Cancel, "other.jv1"},
    {"new_drawing_declined", true, jv::MessageResult::No, ""},
    {"unreadable_native", false, jv::MessageResult::Ok, "garbage.jv1"},
    {"dxf_giving_nothing", false, jv::MessageResult::Ok, "empty.dxf"},
    {"unknown_extension", false, jv::MessageResult::Ok, "notes.txt"},
};

INSTANTIATE_TEST_SUITE_P(Roads, KeptDrawing, testing::ValuesIn(kKeptRows),
                         [](const testing::TestParamInfo<KeptRow>& info) { return std::string(info.param.name); });

}  // namespace
