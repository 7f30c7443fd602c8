// The VIEW page's simulation controls: single step, run, pause and stop
// (F7 to F10), the three speeds, the home button and the view tabs.
#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTabBar>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>

#include "app/main/main_form.h"
#include "cam/ncview/nc_form.h"
#include "cam/ncview/nc_program_hold.h"
#include "platform/text/path_text.h"

namespace {

// Tells the main window when the NC tool bar is shown or hidden, whether or
// not the window itself is on the screen.
class ToolBarVisibilityWatch : public QObject {
 public:
  // The watch is both child of and filter for whatever its creator picks: parent only settles who
  // deletes it, and nothing is reported until installEventFilter is called.
  ToolBarVisibilityWatch(QObject* parent, std::function<void()> changed)
      : QObject(parent), changed_(std::move(changed)) {}
  // ShowToParent and HideToParent follow the bar's own shown state, so they arrive even while the
  // main window is hidden. Returning false lets the bar go on to handle the event itself.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) changed_();
    return false;
  }

 private:
  std::function<void()> changed_;
};

// delayMs travels as the button's tag: a click on MidButton makes LoButtonClick put 50 into the
// view's StepDelay.
struct SpeedButton {
  const char* name;
  int delayMs;
};
constexpr SpeedButton kSpeedButtons[] = {{"LoButton", 100}, {"MidButton", 50}, {"HiButton", 5}};

}  // namespace

// The buttons, the tabs and the tool bar are looked up here once, so they must exist before this
// call; one that is missing is passed over and the rest still work.
void TMainForm::ConnectNcSimulation() {
  struct ActionRow {
    QAction** action;
    const char* name;
    Qt::Key key;
    const char* button;
    void (TMainForm::*run)();
  };
  // Each row holds the address of the form's action pointer, so the loop can fill in all four
  // members.
  const ActionRow rows[] = {
      {&AcViewSingle, "AcViewSingle", Qt::Key_F7, "NcSingleButton", &TMainForm::AcViewSingleExecute},
      {&AcViewRun, "AcViewRun", Qt::Key_F8, "NcRunButton", &TMainForm::AcViewRunExecute},
      {&AcViewPause, "AcViewPause", Qt::Key_F9, "NcPauseButton", &TMainForm::AcViewPauseExecute},
      {&AcViewStop, "AcViewStop", Qt::Key_F10, "NcStopButton", &TMainForm::AcViewStopExecute},
  };
  for (const ActionRow& r : rows) {
    auto* a = new QAction(QString::fromLatin1(r.name), this);
    a->setObjectName(QString::fromLatin1(r.name));
    a->setShortcut(QKeySequence(r.key));
    // Without being added to the form, an action that sits in no menu would not answer its
    // shortcut key.
    addAction(a);
    // The handler is copied out of the row, because the table is gone when a key is pressed later.
    connect(a, &QAction::triggered, this, [this, run = r.run] { (this->*run)(); });
    // A click goes through the action, so key and button share one path, and disabling the action
    // greys the button too.
    if (auto* b = findChild<QToolButton*>(QString::fromLatin1(r.button))) {
      connect(b, &QToolButton::clicked, a, &QAction::trigger);
      connect(a, &QAction::enabledChanged, b, &QToolButton::setEnabled);
    }
    *r.action = a;
  }
  for (const char* name : {"NcM00Button", "NcM01Button"}) {
    if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name))) b->setCheckable(true);
  }
  auto* speeds = new QButtonGroup(this);
  speeds->setExclusive(true);
  for (const SpeedButton& s : kSpeedButtons) {
    auto* b = findChild<QToolButton*>(QString::fromLatin1(s.name));
    if (!b) continue;
    SetTag(b, s.delayMs);
    b->setCheckable(true);
    speeds->addButton(b);
    connect(b, &QToolButton::clicked, this, [this, b] { LoButtonClick(b); });
  }
  // setChecked emits no clicked signal, so this only shows the choice and does not touch
  // StepDelay.
  if (auto* mid = findChild<QToolButton*>(QStringLiteral("MidButton"))) mid->setChecked(true);
  if (auto* home = findChild<QToolButton*>(QStringLiteral("HomeButton")))
    connect(home, &QToolButton::clicked, this, [this] { HomeButtonClick(); });
  if (ViewTab) connect(ViewTab, &QTabBar::currentChanged, this, [this](int index) { ViewTabChange(index); });
  if (ToolBarNC) ToolBarNC->installEventFilter(new ToolBarVisibilityWatch(this, [this] { AcViewSingleUpdate(); }));
  // The watch reports later changes only, so the starting state is set here, after the loop has
  // made the actions.
  AcViewSingleUpdate();
}

// Links the NC view to this form on first use and returns null while there is no view, which
// callers must test. Links.Editor doubles as the mark that linking is done: a newly made view does
// not hold SynEdit yet, so it is linked again.
TNcForm* TMainForm::NcView() {
  TNcForm* nc = NcForm;
  if (!nc) return nullptr;
  NcViewLinks& l = nc->Links;
  if (l.Editor == SynEdit) return nc;
  l.Editor = SynEdit;
  l.Progress = ProgressBar;
  l.M00Button = findChild<QToolButton*>(QStringLiteral("NcM00Button"));
  l.M01Button = findChild<QToolButton*>(QStringLiteral("NcM01Button"));
  l.ViewTab = ViewTab;
  // Read as the writers read the page: a number, or 0 where none is typed.
  l.RetractHeight = [this] { return ParameterValues().IZ; };
  l.ShowToolPosition = [this](double x, double y, double z) { ShowToolPosition(x, y, z); };
  l.ShowStatus = [this](const QString& text) { SimpleStat->setText(text); };
  return nc;
}

// Reports the hold itself when it returns true, so callers just return. The editing commands ask
// it first, before any question about unsaved changes.
bool TMainForm::NcProgramHeld() {
  const TNcForm* nc = NcForm;
  if (!nc || !nc->HoldsProgram()) return false;
  jv::SayNcProgramHeld();
  return true;
}

void TMainForm::AcViewSingleExecute() {
  SynEdit->setFocus();
  if (TNcForm* nc = NcView()) nc->StepBlock();
}

void TMainForm::AcViewRunExecute() {
  SynEdit->setFocus();
  // The run button shows down while the run goes, however it was started,
  // and comes up when the run returns.
  const QPointer<QToolButton> button = findChild<QToolButton*>(QStringLiteral("NcRunButton"));
  // The guarded pointer turns null if the button is deleted while RunProgram is working, so the
  // line after the run cannot touch a dead button.
  if (button) button->setDown(true);
  if (TNcForm* nc = NcView()) nc->RunProgram();
  if (button) button->setDown(false);
}

// Only leaves a request in RunState and returns at once; nothing here waits for a run to halt.
void TMainForm::AcViewPauseExecute() {
  if (TNcForm* nc = NcView()) nc->RunState = jv::kNcPauseRequested;
}

void TMainForm::AcViewStopExecute() {
  if (TNcForm* nc = NcView()) {
    nc->RunLine = 0;
    nc->RunState = jv::kNcIdle;
  }
  SynEdit->moveCursor(QTextCursor::Start);
  // Scrolls to the cursor, so the cursor has to be moved first.
  SynEdit->centerCursor();
  ProgressBar->setValue(0);
}

void TMainForm::AcViewSingleUpdate() {
  // isHidden tells whether the bar itself was hidden; isVisible would also be false while the main
  // window is not yet on the screen.
  const bool enabled = ToolBarNC && !ToolBarNC->isHidden();
  for (QAction* a : {AcViewSingle, AcViewRun, AcViewPause, AcViewStop})
    if (a) a->setEnabled(enabled);
}

void TMainForm::LoButtonClick(QAbstractButton* button) {
  if (TNcForm* nc = NcView()) nc->StepDelay = TagOf(button);
}

void TMainForm::ViewTabChange(int index) {
  if (TNcForm* nc = NcView()) nc->ViewTabChange(index);
}

void TMainForm::HomeButtonClick() {
  if (TNcForm* nc = NcView()) {
    // The view is reset before drawing, so that the drawing uses the home position.
    nc->HomeView();
    nc->DrawProgram();
  }
}

void TMainForm::ShowNcFileName() {
  if (TNcForm* nc = NcView()) nc->setWindowTitle(jv::QStringFromPath(NcFileName));
  if (SimpleStat) SimpleStat->setText(jv::QStringFromPath(NcFileName));
}

// Callers set the editor's text and NcFileName first, since both are shown from here.
void TMainForm::RedrawNcView() {
  ShowNcFileName();
  if (TNcForm* nc = NcView()) nc->DrawProgram();
}
