// A file handed to the running program by a later start while one of its
// dialogs, question boxes, pop-up menus or a drag is open waits until that
// is closed: the dialog ends on the drawing it was opened for, then the file
// opens, with the discard question when that drawing was changed. Driven
// through the real dialogs, the real socket and the window's own event loop.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <ostream>
#include <future>
#include <string>
#include <vector>

#include "app/controls/qt_ui_services.h"
#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "import/panel/cad_file_dialogs.h"
#include "main_window_fixture.h"
#include "platform/text/cp932.h"
#include "platform/ui/tab_strip.h"
#include "second_start_sender.h"

// The mouse as the window system reports it (what QtTest uses), so that the
// application knows a button is held.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

std::string Cp932(const char* utf8) { return jv::Cp932FromUtf8(utf8).value_or(""); }

class HandedFilesTest : public MainWindowTest {
 protected:
  void Start() {
    CreateAndShowForms();
    real_.title = QStringLiteral("Jorvak");
    real_.PreviewDialog = NewCADFileDialog;
    realScope_ = std::make_unique<jv::ScopedUi>(real_);
    server_ = QStringLiteral("jorvak-handed-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(main_->ListenForSecondStarts(server_));
    // The drawing the dialogs work on: five layers, the last current.
    jv::Drawing many;
    jv::NewDrawing(many, Path("many.jv1"), {});
    for (int k = 1; k < 5; ++k) jv::AddLayer(many, "L" + std::to_string(k));
    for (int k = 0; k < 5; ++k) {
      many.CurrentLayer = static_cast<int16_t>(k);
      jv::AddLineElement(many, 1, 0, 1, 0, k, 10, k);
    }
    ASSERT_TRUE(jv::SaveDrawingFile(many, Path("many.jv1")).ok);
    // The drawing handed over: two layers, an outline on each.
    jv::Drawing handed;
    jv::NewDrawing(handed, Path("handed.jv1"), {});
    handed.Pages[0].Layers[0].LayerName = Cp932("外形");
    jv::AddLayer(handed, Cp932("寸法"));
    for (int k = 0; k < 2; ++k) {
      handed.CurrentLayer = static_cast<int16_t>(k);
      jv::AddLineElement(handed, 1, 0, 1, 0, 0, 50, 20 * (k + 1));
    }
    ASSERT_TRUE(jv::SaveDrawingFile(handed, Path("handed.jv1")).ok);
    main_->OpenDrawingFile(Path("many.jv1"));
    ASSERT_EQ(D().FileName, Path("many.jv1"));
    D().CurrentLayer = 4;
    main_->RefreshLayerTabs();
  }
  void TearDown() override {
    realScope_.reset();
    MainWindowTest::TearDown();
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  jv::Drawing& D() { return DrawForm->drawing; }
  std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    for (const jv::tgLayer& l : D().Pages[D().CurrentPage].Layers) names.push_back(l.LayerName);
    return names;
  }
  template <class Done>
  void ServeUntil(Done done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // A press or release of the left button on a layer tab.
  void LeftButtonOnTab(int tab, bool down) {
    jv::TabStrip* bar = main_->LayerTabBar;
    QWindow* window = main_->windowHandle();
    const QPoint local = bar->mapTo(main_, bar->tabRect(tab).center());
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), down ? Qt::LeftButton : Qt::NoButton,
                        Qt::LeftButton, down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                        Qt::NoModifier, 0);
  }

  jv::QtUiServices real_;
  std::unique_ptr<jv::ScopedUi> realScope_;
  QString server_;
};

// Answers every question box as it shows and keeps its text: the first
// with `first`, any later one with OK.
class Answerer {
 public:
  explicit Answerer(QMessageBox::StandardButton first = QMessageBox::Ok) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this, first] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        questions.push_back(box->text());
        box->button(questions.size() == 1 ? first : QMessageBox::Ok)->click();
      }
    });
    timer_.start();
  }
  std::vector<QString> questions;

 private:
  QTimer timer_;
};

void TriggerAction(TMainForm& m, const char* name) {
  if (QAction* a = m.findChild<QAction*>(QString::fromLatin1(name))) a->trigger();
}

// Closes the open dialog as its OK (or Yes) button does; a file dialog is
// cancelled, the name box gets a new name first.
void AcceptModal() {
  QWidget* w = QApplication::activeModalWidget();
  if (auto* box = qobject_cast<QMessageBox*>(w)) {
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    (ok ? ok : box->button(QMessageBox::Yes))->click();
  } else if (w && w->objectName() == QLatin1String("InputQueryNear")) {
    w->findChild<QLineEdit*>(QStringLiteral("ValueEdit"))->setText(QString::fromUtf8("改名後のレイヤ"));
    w->findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
  } else if (auto* files = qobject_cast<QFileDialog*>(w)) {
    files->reject();
  } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
    dialog->accept();
  }
}

struct OpenRow {
  const char* name;
  // Opens it; a dialog's returns only once it is closed.
  void (*open)(HandedFilesTest&, TMainForm&);
  bool (*isOpen)();
  void (*close)(HandedFilesTest&);
};

void PrintTo(const OpenRow& r, std::ostream* os) { *os << r.name; }

bool ModalOpen() { return QApplication::activeModalWidget() != nullptr; }
void CloseModal(HandedFilesTest&) { AcceptModal(); }

class HandedDuring : public HandedFilesTest, public testing::WithParamInterface<OpenRow> {
 public:
  void Press(int tab, bool down) { LeftButtonOnTab(tab, down); }
};

TEST_P(HandedDuring, OpensOnlyAfterItClosedAndOnlyOnItsOwnDrawing) {
  const OpenRow& r = GetParam();
  Start();
  std::future<jv::HandOver> sent;
  bool started = false, closed = false;
  int ticksAfterTaking = 0;
  std::string openedWhileOpen;
  size_t waitingWhileOpen = 0;
  bool answeredWhileOpen = false;
  // While it is open: a later start hands the file over, which waits; some
  // time passes; then it is closed.
  QTimer driver;
  driver.setInterval(20);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (closed) return;
    if (!started) {
      if (!r.isOpen()) return;
      sent = StartHandOver(server_, Path("handed.jv1"));
      started = true;
      return;
    }
    if (main_->HandedFilesWaiting() == 0 || ++ticksAfterTaking < 10) return;
    openedWhileOpen = D().FileName;
    waitingWhileOpen = main_->HandedFilesWaiting();
    answeredWhileOpen = Ready(sent);
    closed = true;
    r.close(*this);
  });
  driver.start();
  r.open(*this, *main_);
  ServeUntil([&] { return closed; });
  driver.stop();
  ASSERT_TRUE(closed);
  EXPECT_EQ(openedWhileOpen, Path("many.jv1")) << "nothing opens while it is open";
  EXPECT_EQ(waitingWhileOpen, 1u);
  EXPECT_FALSE(answeredWhileOpen) << "the start waits until the file opens";

  // Then the file opens, after the discard question when the dialog changed
  // the drawing it was opened for.
  const bool changed = D().Modified;
  std::vector<QString> questions;
  {
    Answerer answerer;
    ServeUntil([&] { return main_->HandedFilesWaiting() == 0 && !QApplication::activeModalWidget(); });
    questions = answerer.questions;
  }
  EXPECT_EQ(D().FileName, Path("handed.jv1"));
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{Cp932("外形"), Cp932("寸法")})) << "the new drawing is whole";
  EXPECT_EQ(D().Elements.size(), 2u);
  EXPECT_FALSE(D().Modified);
  EXPECT_EQ(questions, changed ? std::vector<QString>{QStringLiteral("T0301")} : std::vector<QString>{});
  EXPECT_EQ(sent.get(), jv::HandOver::Taken);
}

const OpenRow kOpenRows[] = {
    {"layer_rename_box", [](HandedFilesTest&, TMainForm& m) { TriggerAction(m, "LayerRenItem"); }, ModalOpen,
     CloseModal},
    {"layer_add_box", [](HandedFilesTest&, TMainForm& m) { TriggerAction(m, "LayerAddItem"); }, ModalOpen,
     CloseModal},
    {"layer_delete_question", [](HandedFilesTest&, TMainForm& m) { TriggerAction(m, "LayerDelItem"); }, ModalOpen,
     CloseModal},
    {"layer_copy_question", [](HandedFilesTest&, TMainForm& m) { TriggerAction(m, "LayerCopyItem"); }, ModalOpen,
     CloseModal},
    {"settings_dialog",
     [](HandedFilesTest&, TMainForm& m) { m.findChild<QToolButton*>(QStringLiteral("ConfigButton"))->click(); },
     ModalOpen, CloseModal},
    {"open_dialog", [](HandedFilesTest&, TMainForm& m) { m.AcFileOpen->trigger(); }, ModalOpen, CloseModal},
    {"save_as_dialog", [](HandedFilesTest&, TMainForm& m) { m.AcFileSaveAs->trigger(); }, ModalOpen, CloseModal},
    {"new_drawing_question",
     [](HandedFilesTest&, TMainForm& m) {
       DrawForm->drawing.Modified = true;
       m.AcFileNew->trigger();
     },
     ModalOpen, CloseModal},
    {"about_box", [](HandedFilesTest&, TMainForm& m) { TriggerAction(m, "AboutItem"); }, ModalOpen, CloseModal},
    {"layer_menu",
     [](HandedFilesTest&, TMainForm& m) {
       // A right click on the current tab opens the layer menu.
       jv::TabStrip* bar = m.LayerTabBar;
       const QPoint p = bar->tabRect(bar->currentIndex()).center();
       for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
         QMouseEvent e(type, QPointF(p), bar->mapToGlobal(QPointF(p)), Qt::RightButton,
                       type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(bar, &e);
       }
     },
     [] { return QApplication::activePopupWidget() != nullptr; },
     [](HandedFilesTest&) { QApplication::activePopupWidget()->close(); }},
    {"layer_tab_drag",
     [](HandedFilesTest& t, TMainForm& m) { static_cast<HandedDuring&>(t).Press(m.LayerTabBar->currentIndex(), true); },
     [] { return QGuiApplication::mouseButtons() != Qt::NoButton; },
     [](HandedFilesTest& t) { static_cast<HandedDuring&>(t).Press(4, false); }},
};

INSTANTIATE_TEST_SUITE_P(HandedFiles, HandedDuring, testing::ValuesIn(kOpenRows),
                         [](const testing::TestParamInfo<OpenRow>& info) { return std::string(info.param.name); });


// A file waiting behind a dialog when the exit comes (SIGTERM closes the
// window under the dialog): a cancelled exit leaves it to open once the
// dialog closes; an exit that goes ahead refuses it, so that the later start
// opens it itself.
struct ExitWhileWaitingRow {
  const char* name;
  QMessageBox::StandardButton answer;  // to the exit's question
  bool ends;
  jv::HandOver heard;
};

void PrintTo(const ExitWhileWaitingRow& r, std::ostream* os) { *os << r.name; }

class ExitWhileWaiting : public HandedFilesTest, public testing::WithParamInterface<ExitWhileWaitingRow> {};

TEST_P(ExitWhileWaiting, OpensTheFileOnlyWhereTheProgramGoesOn) {
  const ExitWhileWaitingRow& r = GetParam();
  Start();
  D().Modified = true;  // the exit asks
  std::future<jv::HandOver> sent;
  bool started = false, exited = false;
  bool closedByExit = false;
  // The first box is the exit's question; any later one the discard
  // question of the file's open.
  Answerer answerer(r.answer);
  QTimer driver;
  driver.setInterval(20);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (exited || !ModalOpen()) return;
    if (!started) {
      sent = StartHandOver(server_, Path("handed.jv1"));
      started = true;
      return;
    }
    if (main_->HandedFilesWaiting() == 0) return;
    exited = true;
    closedByExit = main_->close();
    AcceptModal();  // the dialog
  });
  driver.start();
  TriggerAction(*main_, "AboutItem");
  ServeUntil([&] { return exited && main_->HandedFilesWaiting() == 0 && !QApplication::activeModalWidget() && Ready(sent); });
  driver.stop();
  ASSERT_TRUE(exited);
  ASSERT_TRUE(Ready(sent));
  EXPECT_EQ(closedByExit, r.ends);
  EXPECT_EQ(main_->isVisible(), !r.ends);
  EXPECT_EQ(sent.get(), r.heard);
  const bool opened = r.heard == jv::HandOver::Taken;
  EXPECT_EQ(D().FileName, Path(opened ? "handed.jv1" : "many.jv1"));
  // The exit's question, then the open's discard question for the drawing
  // the exit kept.
  const std::vector<QString> asked(opened ? 2 : 1, QStringLiteral("T0301"));
  EXPECT_EQ(answerer.questions, asked);
}

INSTANTIATE_TEST_SUITE_P(
    HandedFiles, ExitWhileWaiting,
    testing::Values(ExitWhileWaitingRow{"exit_cancelled", QMessageBox::Cancel, false, jv::HandOver::Taken},
                    ExitWhileWaitingRow{"exit_goes_ahead", QMessageBox::Ok, true, jv::HandOver::Refused}),
    [](const testing::TestParamInfo<ExitWhileWaitingRow>& info) { return std::string(info.param.name); });

// A program whose window is gone takes no file: a start whose file it took
// waited, and the file never showed.
TEST_F(HandedFilesTest, AProgramWithoutItsWindowRefusesTheFile) {
  Start();
  main_->hide();
  EXPECT_EQ(HandOverWhileServing(server_, Path("handed.jv1")), jv::HandOver::Refused);
  EXPECT_EQ(main_->HandedFilesWaiting(), 0u);
  EXPECT_EQ(D().FileName, Path("many.jv1"));
}

}  // namespace
