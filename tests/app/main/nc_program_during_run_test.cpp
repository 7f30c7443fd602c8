// The NC program does not change under a running simulation. The run moves
// the editor's caret to the block it runs and lets events in between
// blocks: keys typed into the editor landed in the running program ("(A1)"
// changed four blocks, and the saved file stopped rs274), and so did the
// editor's undo, paste, replace, block numbers, NC New and Open and the
// machining end that writes the editor. While a run goes, each of these
// leaves the program as it is and the status bar says why; no box comes up
// to take the keys after it. Once the run ends, however it ends, the
// editor takes keys again.
//
// The keys come through the event loop between the blocks of the run, to
// whatever has the focus, and the program's boxes are the real ones: a box
// that came up is counted and closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cam/ncview/nc_form.h"
#include "main_window_fixture.h"
#include "window_waits.h"
#include "noted_ui.h"
#include "platform/dialogs/find_replace_dialog.h"
#include "platform/text/cp932_qt.h"

namespace nc_program_during_run {
namespace {

void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
  QWidget* to = QApplication::focusWidget();
  if (!to) return;
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(type, key, modifiers, text);
    QApplication::sendEvent(to, &e);
  }
}

void Typed(const QString& text) {
  for (const QChar c : text) Key(c == QLatin1Char('\n') ? int(Qt::Key_Return) : int(c.toUpper().unicode()),
                                 Qt::NoModifier, c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c));
}

// A modal window on the screen, whether or not it has become the active one.
QWidget* ModalUp() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isModal()) return w;
  return nullptr;
}

// A program of a few hundred blocks, long enough to outlast the steps.
QString Program(int blocks) {
  QString text = QStringLiteral("%\n");
  for (int i = 1; i < blocks; ++i) text += QStringLiteral("G01X%1.Y%2.F100\n").arg(i).arg(i % 7);
  return text + QStringLiteral("M30");
}

class NcProgramDuringRun : public MainWindowTest {
 public:
  void SetUp() override {
    MainWindowTest::SetUp();
    WriteTestLanguage("(B312)TB312\r\n");
    CreateForms();
    nc_ = std::make_unique<TNcForm>();
    nc_->resize(200, 200);
    nc_->HomeView();
    nc_->StepDelay = 0;
    main_->MainTab->setCurrentIndex(2);
    main_->SynEdit->setPlainText(Program(300));
    ASSERT_TRUE(jv_test::Focus(main_->SynEdit)) << "the editor never got the focus";
    realScope_.emplace(real_);
  }
  void TearDown() override {
    realScope_.reset();
    nc_.reset();
    MainWindowTest::TearDown();
  }

  TMainForm& Main() { return *main_; }
  QToolButton* Button(const char* name) const { return main_->findChild<QToolButton*>(QString::fromLatin1(name)); }
  QAction* Action(const char* name) const { return main_->findChild<QAction*>(QString::fromLatin1(name)); }

  // What the steps met while the run went.
  struct Seen {
    size_t steps = 0;      // the steps taken while the run held the program
    size_t outside = 0;    // the steps taken with no run holding it
    int boxes = 0;         // modal windows found up after a step (closed)
    std::vector<int> caretBlocks;  // the caret's block at each step
  };

  // Starts a run with the run button and takes the steps one to an event
  // pass while it goes: the run lets events in between its blocks. `last`
  // ends the run (none: the run goes to the program's end).
  Seen RunWith(const std::vector<std::function<void()>>& steps, std::function<void()> last = {}) {
    Seen seen;
    size_t next = 0;
    // Each pass a timer of its own: a timer does not fire again while its
    // last call is still running, as it is under a box that call brought
    // up. The timers go with `context` when the run is over.
    QObject context;
    std::function<void()> tick = [&] {
      if (QWidget* box = ModalUp()) {
        ++seen.boxes;
        box->close();
        QTimer::singleShot(0, &context, tick);
        return;
      }
      if (next > steps.size() || (next == steps.size() && !last)) return;
      (nc_ && nc_->HoldsProgram() ? seen.steps : seen.outside) += 1;
      seen.caretBlocks.push_back(main_->SynEdit->textCursor().blockNumber());
      QTimer::singleShot(0, &context, tick);
      if (next < steps.size())
        steps[next++]();
      else
        ++next, last();
    };
    QTimer::singleShot(0, &context, tick);
    Button("NcRunButton")->click();
    // A box a step brought up after the run's last pass.
    for (int k = 0; k < 10; ++k) QApplication::processEvents();
    return seen;
  }
  std::function<void()> Stop() {
    return [this] { Action("AcViewStop")->trigger(); };
  }

  std::unique_ptr<TNcForm> nc_;
  NotedUi real_;
  std::optional<jv::ScopedUi> realScope_;
};

// ---- every road that would change the program during a run ----------------------

struct RoadRow {
  const char* name;
  std::function<void(TMainForm&)> prepare;  // before the run
  std::function<void(TMainForm&)> road;     // during it
};
void PrintTo(const RoadRow& r, std::ostream* os) { *os << r.name; }

class ProgramDuringRun : public NcProgramDuringRun, public testing::WithParamInterface<RoadRow> {};

TEST_P(ProgramDuringRun, StaysAsItIsAndTheStatusBarSaysWhy) {
  const RoadRow& row = GetParam();
  if (row.prepare) row.prepare(*main_);
  ASSERT_TRUE(jv_test::Focus(main_->SynEdit));
  const QString before = main_->SynEdit->toPlainText();
  const Seen seen = RunWith({[this, &row] { row.road(*main_); }}, Stop());
  EXPECT_EQ(seen.steps, 2u) << "the run ended before the steps";
  EXPECT_EQ(seen.boxes, 0) << "a box came up";
  EXPECT_EQ(main_->SynEdit->toPlainText(), before);
  ASSERT_FALSE(real_.notes.empty());
  EXPECT_EQ(real_.notes.back(), "TB312");
  EXPECT_EQ(main_->statusBar()->currentMessage(), QStringLiteral("TB312"));
}

void ClickButton(TMainForm& m, const char* name) {
  if (auto* b = m.findChild<QToolButton*>(QString::fromLatin1(name))) b->click();
}

void TriggerAction(TMainForm& m, const char* name) {
  if (auto* a = m.findChild<QAction*>(QString::fromLatin1(name))) a->trigger();
}

// Text dragged from elsewhere and dropped onto the editor.
void DropText(TMainForm& m) {
  QWidget* viewport = m.SynEdit->viewport();
  QMimeData data;
  data.setText(QStringLiteral("(DROPPED)\n"));
  const QPointF at(5, 5);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
}

// An edit the editor's undo takes back, and one its redo makes again.
void EditToUndo(TMainForm& m) {
  QTextCursor c(m.SynEdit->document());
  c.insertText(QStringLiteral("(UNDO ME)\n"));
}
void EditToRedo(TMainForm& m) {
  EditToUndo(m);
  m.SynEdit->undo();
}

const RoadRow kRoads[] = {
    // the report's keys: a comment typed where the caret stood
    {"TypedComment", nullptr, [](TMainForm&) { Typed(QStringLiteral("(A1)")); }},
    {"EnterBackspaceDelete", nullptr,
     [](TMainForm&) {
       Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
       Key(Qt::Key_Backspace);
       Key(Qt::Key_Delete);
     }},
    {"PasteKey", [](TMainForm&) { QApplication::clipboard()->setText(QStringLiteral("X99.")); },
     [](TMainForm&) { Key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")); }},
    {"UndoKey", EditToUndo, [](TMainForm&) { Key(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a")); }},
    {"PopupPaste", [](TMainForm&) { QApplication::clipboard()->setText(QStringLiteral("X99.")); },
     [](TMainForm& m) { TriggerAction(m, "EditPasteItem"); }},
    {"PopupCut", nullptr,
     [](TMainForm& m) {
       TriggerAction(m, "EditSelectAllItem");
       TriggerAction(m, "EditCutItem");
     }},
    {"UndoButton", EditToUndo, [](TMainForm& m) { ClickButton(m, "NcUndoButton"); }},
    {"RedoButton", EditToRedo, [](TMainForm& m) { ClickButton(m, "NcRedoButton"); }},
    {"ReplaceAll", nullptr,
     [](TMainForm& m) {
       m.ReplaceDialog->SetFindText(QStringLiteral("G01"));
       m.ReplaceDialog->SetReplaceText(QStringLiteral("G00"));
       m.ReplaceDialog->OnReplace();
     }},
    // each asks first, in a box that would take the keys after it
    {"BlockNumbers", nullptr, [](TMainForm& m) { ClickButton(m, "SeqnNoButton"); }},
    {"NcNew", [](TMainForm& m) { m.SynEdit->document()->setModified(true); },
     [](TMainForm& m) { ClickButton(m, "NcNewButton"); }},
    {"NcOpen", nullptr, [](TMainForm& m) { ClickButton(m, "NcOpenButton"); }},
    {"MachiningEnd", nullptr, [](TMainForm& m) { ClickButton(m, "MillStopButton"); }},
    {"TextDropped", nullptr, DropText},
};

INSTANTIATE_TEST_SUITE_P(Roads, ProgramDuringRun, testing::ValuesIn(kRoads),
                         [](const auto& i) { return std::string(i.param.name); });

// The caret still follows the block that runs.
TEST_F(NcProgramDuringRun, CaretFollowsTheRunningBlock) {
  const Seen seen = RunWith({[] {}, [] {}, [] {}}, Stop());
  ASSERT_EQ(seen.caretBlocks.size(), 4u);
  EXPECT_GT(seen.caretBlocks[3], seen.caretBlocks[0]);
}

// ---- however the run ends, the editor takes keys again ------------------------------

struct EndRow {
  const char* name;
  const char* program;  // nothing: the long program
  std::function<void(NcProgramDuringRun&)> last;  // ends the run, or nothing
};
void PrintTo(const EndRow& r, std::ostream* os) { *os << r.name; }

class EditableAfterTheRun : public NcProgramDuringRun, public testing::WithParamInterface<EndRow> {};

TEST_P(EditableAfterTheRun, TakesKeysAgain) {
  const EndRow& row = GetParam();
  if (row.program) main_->SynEdit->setPlainText(QString::fromLatin1(row.program));
  if (QToolButton* m00 = Button("NcM00Button")) m00->setChecked(true);
  const Seen seen = RunWith({[] {}}, row.last ? std::function<void()>([this, &row] { row.last(*this); }) : nullptr);
  EXPECT_GE(seen.steps, 1u);
  EXPECT_FALSE(nc_ && nc_->HoldsProgram());
  EXPECT_EQ(main_->SynEdit->textInteractionFlags(), Qt::TextEditorInteraction);
  EXPECT_FALSE(main_->SynEdit->isReadOnly());
  ASSERT_TRUE(jv_test::Focus(main_->SynEdit)) << "the editor never got the focus back";
  main_->SynEdit->moveCursor(QTextCursor::Start);
  Typed(QStringLiteral("(B2)"));
  EXPECT_TRUE(main_->SynEdit->toPlainText().startsWith(QStringLiteral("(B2)"))) << main_->SynEdit->toPlainText().left(40).toStdString();
}

const EndRow kEnds[] = {
    // the program's end, reached during the steps
    {"ProgramEnd", "%\nG01X1.\nG01X2.\nG01X3.\nM30", nullptr},
    {"Stopped", nullptr, [](NcProgramDuringRun& t) { t.Stop()(); }},
    {"Paused", nullptr, [](NcProgramDuringRun& t) { TriggerAction(t.Main(), "AcViewPause"); }},
    // an M00 with the optional stop button down returns from the run
    {"StopAtM00", "%\nG01X1.\nG01X2.\nM00\nG01X3.\nG01X4.\nM30", nullptr},
    // the view goes while its run is under way
    {"ViewClosed", nullptr, [](NcProgramDuringRun& t) { t.nc_.reset(); }},
};

INSTANTIATE_TEST_SUITE_P(Ends, EditableAfterTheRun, testing::ValuesIn(kEnds),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace nc_program_during_run
