// The VIEW page's simulation controls driving the NC view: step and run
// actions, pause and stop, the speed buttons, the home button, the view tabs
// and the NC view's caption after a new program.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "cam/ncview/nc_form.h"
#include "platform/text/language_texts.h"
#include "main_window_fixture.h"

namespace {

class NcSimulationTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    WriteTestLanguage();
    CreateForms();
    nc_ = std::make_unique<TNcForm>();
    nc_->resize(200, 200);
    nc_->HomeView();
    main_->EditIZ->setText(QStringLiteral("25"));
    main_->SynEdit->setPlainText(QStringLiteral("%\nG90G01X12.5Y-3.\nG01Z0\nM30"));
  }
  void TearDown() override {
    nc_.reset();
    MainWindowTest::TearDown();
  }
  QToolButton* Button(const char* name) const { return main_->findChild<QToolButton*>(QString::fromLatin1(name)); }
  QAction* Action(const char* name) const { return main_->findChild<QAction*>(QString::fromLatin1(name)); }
  QString Labels() const {
    return main_->LabelX->text() + QLatin1Char(' ') + main_->LabelY->text() + QLatin1Char(' ') +
           main_->LabelZ->text();
  }

  std::unique_ptr<TNcForm> nc_;
};

TEST_F(NcSimulationTest, StepsShowTheToolPositionInTheLabels) {
  main_->AcViewSingleExecute();  // the "%" line
  EXPECT_EQ(Labels(), QStringLiteral("X0 Y0 Z25"));  // the tool starts at the retract height
  main_->AcViewSingleExecute();
  EXPECT_EQ(Labels(), QStringLiteral("X12.5 Y-3 Z25"));
  main_->AcViewSingleExecute();
  EXPECT_EQ(Labels(), QStringLiteral("X12.5 Y-3 Z0"));
  EXPECT_EQ(nc_->RunLine, 3);
  EXPECT_EQ(main_->ProgressBar->value(), 3);
  EXPECT_EQ(main_->SynEdit->textCursor().blockNumber(), 3);
}

// A retract height the edit holds no number for is not taken into the
// view's machine: the tool starts at 0, as the writers would read it.
TEST_F(NcSimulationTest, RetractHeightThatIsNoNumberStartsTheToolAtZero) {
  for (const char* typed : {"nan", "inf", "-inf", "1e400", "25mm"}) {
    main_->EditIZ->setText(QString::fromLatin1(typed));
    main_->AcViewStopExecute();
    main_->AcViewSingleExecute();
    EXPECT_EQ(Labels(), QStringLiteral("X0 Y0 Z0")) << typed;
  }
}

// An arc block the view cannot draw is named on the status line with its
// line; a drawing without one gives the line back to the program's name.
TEST_F(NcSimulationTest, ArcItCannotDrawIsToldOnTheStatusLine) {
  std::vector<std::string> texts = jv::ProgramTexts().Lines();
  for (const char* line : {"(B307)TB307", "(B308)TB308", "(B309)TB309", "(B30A)TB30A"}) texts.push_back(line);
  jv::ProgramTexts().SetLines(texts);
  main_->SynEdit->setPlainText(QStringLiteral("G90G00X56.Y-7.\nG03X50.Y-5.R2.\nG03X44.Y-7.I-6.J-10.\nM30"));
  main_->RedrawNcView();
  EXPECT_EQ(main_->SimpleStat->text(), QStringLiteral("TB307 2: TB308"));
  main_->SynEdit->setPlainText(QStringLiteral("G90G00X56.Y-7.\nG03X50.Y-5.R11.\nG03X44.Y-7.I-6.J-10.\nM30"));
  main_->RedrawNcView();
  EXPECT_EQ(main_->SimpleStat->text(), QStringLiteral("TB307 3: TB309"));
  // a whole circle whose I and J give it no radius, which a control refuses
  main_->SynEdit->setPlainText(QStringLiteral("G90G00X56.Y-7.\nG03X50.Y-5.R11.\nG02I0.J0.\nM30"));
  main_->RedrawNcView();
  EXPECT_EQ(main_->SimpleStat->text(), QStringLiteral("TB307 3: TB30A"));
  main_->SynEdit->setPlainText(QStringLiteral("G90G00X56.Y-7.\nG03X50.Y-5.R11.\nM30"));
  main_->RedrawNcView();
  EXPECT_EQ(main_->SimpleStat->text(), nc_->windowTitle());
}

TEST_F(NcSimulationTest, StopReturnsToTheTopAndPauseRequestsAPause) {
  main_->AcViewSingleExecute();
  main_->AcViewSingleExecute();
  main_->AcViewPauseExecute();
  EXPECT_EQ(nc_->RunState, 3);
  main_->AcViewStopExecute();
  EXPECT_EQ(nc_->RunLine, 0);
  EXPECT_EQ(nc_->RunState, 0);
  EXPECT_EQ(main_->ProgressBar->value(), 0);
  EXPECT_EQ(main_->SynEdit->textCursor().blockNumber(), 0);
}

TEST_F(NcSimulationTest, RunReleasesItsButton) {
  Button("NcRunButton")->setDown(true);
  main_->AcViewRunExecute();
  EXPECT_FALSE(Button("NcRunButton")->isDown());
  EXPECT_EQ(nc_->RunLine, 0);
  EXPECT_DOUBLE_EQ(nc_->Nc.State.X, 12.5);
}

// The progress bar shows the line reached all through a run started with
// the run button, which is down while the run goes and up after it; a new
// program starts the bar at 0 again.
TEST_F(NcSimulationTest, ProgressFollowsTheRunAndANewProgram) {
  QString program = QStringLiteral("%\n");
  for (int i = 1; i < 40; ++i) program += QStringLiteral("G90G01X%1.\n").arg(i);
  main_->SynEdit->setPlainText(program + QStringLiteral("M30"));
  const int lines = main_->SynEdit->document()->blockCount();
  main_->MainTab->setCurrentIndex(2);
  QToolButton* run = Button("NcRunButton");
  std::vector<int> shown;
  std::vector<bool> downWhileShown;
  QObject::connect(main_->ProgressBar, &QProgressBar::valueChanged, [&](int v) {
    shown.push_back(v);
    downWhileShown.push_back(run->isDown());
  });
  nc_->StepDelay = 0;
  run->click();
  EXPECT_FALSE(run->isDown());
  EXPECT_EQ(main_->ProgressBar->maximum(), lines);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.back(), 0);  // the run ended at the top
  // Every line reached was shown, in order, up to the last, while the
  // button was down.
  EXPECT_EQ(shown[shown.size() - 2], lines - 1);
  for (size_t k = 1; k + 1 < shown.size(); ++k) EXPECT_EQ(shown[k], shown[k - 1] + 1) << k;
  for (size_t k = 0; k + 1 < downWhileShown.size(); ++k) EXPECT_TRUE(downWhileShown[k]) << k;
  EXPECT_EQ(main_->ProgressBar->value(), 0);

  main_->AcViewSingleExecute();
  main_->AcViewSingleExecute();
  EXPECT_EQ(main_->ProgressBar->value(), 2);
  main_->SynEdit->setPlainText(QStringLiteral("G90G01X5.\nM30"));
  main_->RedrawNcView();
  EXPECT_EQ(main_->ProgressBar->value(), 0);
}

// The CAM page writes its program into the editor while steps of the old
// one may be under way: the bar measures what the editor holds now.
TEST_F(NcSimulationTest, ProgressMeasuresTheProgramInTheEditorNow) {
  main_->AcViewSingleExecute();  // one of the four lines: 1 of 4
  EXPECT_EQ(main_->ProgressBar->maximum(), 4);
  QString program;
  for (int i = 0; i < 30; ++i) program += QStringLiteral("G90G01X%1.\n").arg(i);
  main_->SynEdit->setPlainText(program + QStringLiteral("M30"));
  int highest = 0;
  QObject::connect(main_->ProgressBar, &QProgressBar::valueChanged, [&](int v) { highest = std::max(highest, v); });
  nc_->StepDelay = 0;
  main_->AcViewRunExecute();
  EXPECT_EQ(main_->ProgressBar->maximum(), 31);
  EXPECT_EQ(highest, 30);  // the last line reached was shown, not dropped as out of range
  EXPECT_EQ(main_->ProgressBar->value(), 0);
}

TEST_F(NcSimulationTest, SpeedButtonsSetTheDelay) {
  EXPECT_TRUE(Button("MidButton")->isChecked());
  EXPECT_EQ(nc_->StepDelay, 20);  // until a speed is chosen
  const std::pair<const char*, int> rows[] = {{"LoButton", 100}, {"HiButton", 5}, {"MidButton", 50}};
  for (const auto& [name, delay] : rows) {
    Button(name)->click();
    EXPECT_EQ(nc_->StepDelay, delay) << name;
    EXPECT_TRUE(Button(name)->isChecked()) << name;
  }
  EXPECT_FALSE(Button("LoButton")->isChecked());
}

TEST_F(NcSimulationTest, ActionsWorkOnlyWhileTheNcToolBarIsShown) {
  const char* names[] = {"AcViewSingle", "AcViewRun", "AcViewPause", "AcViewStop"};
  const QKeySequence keys[] = {QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F9),
                               QKeySequence(Qt::Key_F10)};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(Action(names[i]), nullptr) << names[i];
    EXPECT_EQ(Action(names[i])->shortcut(), keys[i]);
    EXPECT_FALSE(Action(names[i])->isEnabled()) << names[i];
  }
  EXPECT_FALSE(Button("NcSingleButton")->isEnabled());
  main_->MainTab->setCurrentIndex(2);
  for (const char* n : names) EXPECT_TRUE(Action(n)->isEnabled()) << n;
  EXPECT_TRUE(Button("NcSingleButton")->isEnabled());
  main_->MainTab->setCurrentIndex(0);
  for (const char* n : names) EXPECT_FALSE(Action(n)->isEnabled()) << n;
}

TEST_F(NcSimulationTest, ViewTabsReachTheViewAndAreRefusedDuringSteps) {
  QTabBar* tabs = main_->ViewTab;
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(0).trimmed(), QStringLiteral("XY,I"));
  EXPECT_EQ(tabs->tabText(3).trimmed(), QStringLiteral("YZ"));
  tabs->setCurrentIndex(2);
  EXPECT_EQ(nc_->ViewIndex, 2);
  main_->AcViewSingleExecute();
  tabs->setCurrentIndex(1);
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(tabs->currentIndex(), 2);
  EXPECT_EQ(nc_->ViewIndex, 2);
}

TEST_F(NcSimulationTest, HomeButtonCentresAndDrawsTheWholeProgram) {
  main_->AcViewSingleExecute();
  nc_->View.OriginX = 5;
  Button("HomeButton")->click();
  EXPECT_EQ(nc_->View.OriginX, 99);
  EXPECT_EQ(nc_->RunLine, 0);  // a whole-program drawing ends the step sequence
  EXPECT_DOUBLE_EQ(nc_->Nc.State.Z, 0);
}

TEST_F(NcSimulationTest, NewProgramRedrawsAndTitlesTheView) {
  main_->NcFileName = "/tmp/part.nc";
  main_->RedrawNcView();
  EXPECT_EQ(nc_->windowTitle(), QStringLiteral("/tmp/part.nc"));
  EXPECT_DOUBLE_EQ(nc_->Nc.State.X, 12.5);
}

// The NC file commands keep the view's caption on the program's file name
// and draw the program they load.
TEST_F(NcSimulationTest, FileCommandsTitleAndRedrawTheView) {
  std::filesystem::create_directories(folder_ / "NC");
  config_->NcFolder = (folder_ / "NC").string();
  main_->SynEdit->document()->setModified(false);
  main_->NcNewButtonClick();
  EXPECT_EQ(nc_->windowTitle(), QStringLiteral("noname.nc"));
  main_->SynEdit->setPlainText(QStringLiteral("G90G01X7.Y2."));
  main_->NcSaveButtonClick();
  EXPECT_EQ(nc_->windowTitle().toStdString(), config_->NcFolder + "/noname.nc");

  WriteFile("NC/b.nc", "%\r\nG90G01X4.Y5.\r\nM30\r\n%\r\n");
  main_->SynEdit->document()->setModified(false);
  ui_.fileNames.push_back((folder_ / "NC/b.nc").string());
  main_->NcOpenButtonClick();
  EXPECT_EQ(nc_->windowTitle().toStdString(), (folder_ / "NC/b.nc").string());
  EXPECT_DOUBLE_EQ(nc_->Nc.State.X, 4);
  EXPECT_DOUBLE_EQ(nc_->Nc.State.Y, 5);

  const std::string target = (folder_ / "NC/c.nc").string();
  ui_.fileNames.push_back(target);
  main_->NcSaveAsButtonClick();
  EXPECT_EQ(nc_->windowTitle().toStdString(), target);
}

// A long program paused deep in its run: each move of the view drew the
// lines run so far again and let events in between those lines, so the
// next moves of a drag each started a redraw inside the last (40 moves
// kept the window busy for 40 s). A move now costs one redraw of the lines
// run, no more than a move with no run costs, and none starts inside
// another. Counted in lines interpreted, not in time.
TEST_F(NcSimulationTest, ViewMovesDuringAPausedRunRedrawOnceEach) {
  constexpr int kLines = 20000, kPauseAt = 15000, kMoves = 40;
  QString program = QStringLiteral("%\nG90\n");
  for (int i = 3; i < kLines; ++i)
    program += i == kPauseAt ? QStringLiteral("M00\n") : QStringLiteral("G01X%1.Y%2.F200\n").arg(i % 97).arg(i % 89);
  main_->SynEdit->setPlainText(program + QStringLiteral("M30"));
  main_->RedrawNcView();
  nc_->show();
  nc_->StepDelay = 0;
  // A drag of the left button across the view: its events all queued, as
  // they come while the view is busy.
  const auto drag = [&] {
    QApplication::processEvents();  // the paints of the showing and of the run
    const std::int64_t before = nc_->LinesRedrawn;
    const QPointF start(40, 40);
    QApplication::postEvent(nc_.get(), new QMouseEvent(QEvent::MouseButtonPress, start, nc_->mapToGlobal(start),
                                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    for (int k = 1; k <= kMoves; ++k) {
      const QPointF at(40 + 2 * k, 40 + 3 * k);
      QApplication::postEvent(nc_.get(), new QMouseEvent(QEvent::MouseMove, at, nc_->mapToGlobal(at), Qt::NoButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    }
    const QPointF end(40 + 2 * kMoves, 40 + 3 * kMoves);
    QApplication::postEvent(nc_.get(), new QMouseEvent(QEvent::MouseButtonRelease, end, nc_->mapToGlobal(end),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QApplication::processEvents();
    return nc_->LinesRedrawn - before;
  };
  const std::int64_t idle = drag();
  EXPECT_EQ(idle, std::int64_t{kMoves} * kLines);  // the whole program, once a move

  Button("NcM00Button")->setChecked(true);
  main_->AcViewRunExecute();
  ASSERT_EQ(nc_->RunLine, kPauseAt);  // paused after the M00
  const std::int64_t paused = drag();
  EXPECT_EQ(nc_->RedrawsInsideAnother, 0);
  EXPECT_EQ(paused, std::int64_t{kMoves} * kPauseAt);
  EXPECT_LE(paused, idle);
  EXPECT_EQ(nc_->RunLine, kPauseAt);  // the run stays where it paused
  EXPECT_NE(nc_->RunState, 0);
}

}  // namespace
