// The NC view over an editor: whole-program drawing, single steps and the
// continuous run with its stops, the view tabs, zoom, pan and rotation.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <array>
#include <vector>

#include "cam/ncview/nc_form.h"
#include "platform/text/language_texts.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"

namespace {

struct Position {
  double x, y, z;
};

class NcFormTest : public testing::Test {
 protected:
  void SetUp() override {
    m00.setCheckable(true);
    m01.setCheckable(true);
    for (const char* t : {" XY,I ", " XY ", " XZ ", " YZ "}) tab.addTab(QString::fromLatin1(t));
    NcViewLinks& l = form.Links;
    l.Editor = &editor;
    l.Progress = &progress;
    l.M00Button = &m00;
    l.M01Button = &m01;
    l.ViewTab = &tab;
    l.RetractHeight = [this] { return retract; };
    l.ShowToolPosition = [this](double x, double y, double z) { shown.push_back({x, y, z}); };
    form.resize(200, 200);
    form.HomeView();
    form.StepDelay = 0;
  }
  void Program(const char* text) { editor.setPlainText(QString::fromLatin1(text)); }
  int CaretLine() const { return editor.textCursor().blockNumber() + 1; }
  QRgb Pixel(int x, int y) const { return form.surface.Window.pixel(x, y) & 0xFFFFFF; }
  // Runs a call from inside the first event processing of a run.
  template <class F>
  void DuringRun(F f) {
    QMetaObject::invokeMethod(qApp, f, Qt::QueuedConnection);
  }

  QApplication& app = TestApplication();  // before the widgets below
  jv::RecordingUiServices ui;
  jv::ScopedUi scope{ui};
  QPlainTextEdit editor;
  QProgressBar progress;
  QToolButton m00, m01;
  QTabBar tab;
  double retract = 10;
  std::vector<Position> shown;
  TNcForm form;
};

constexpr QRgb kWhite = 0xFFFFFF, kGrey = 0x808080;

TEST_F(NcFormTest, CreatedUntitledInclinedAndIdle) {
  EXPECT_EQ(form.objectName(), QStringLiteral("NcForm"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("noname.nc"));
  EXPECT_DOUBLE_EQ(form.View.Alpha, -0.5);
  EXPECT_DOUBLE_EQ(form.View.Beta, 0.5);
  EXPECT_DOUBLE_EQ(form.View.Scale, 1.0);
  EXPECT_EQ(form.RunState, jv::kNcIdle);
  EXPECT_EQ(form.RunLine, 0);
  EXPECT_EQ(form.Nc.State.Absolute, 1);
  EXPECT_EQ(NcForm, &form);
  // 200 x 200: home centre (99, 99), drawing area 1..198
  EXPECT_EQ(form.HomeCentre, QPoint(99, 99));
  EXPECT_EQ(form.View.OriginX, 99);
  EXPECT_DOUBLE_EQ(form.View.ClipXMax, 198);
}

// The XY view: X to the right, Y up, one pixel per unit around (99, 99).
TEST_F(NcFormTest, DrawProgramSkipsPercentCutsCommentsAndStopsAtM30) {
  form.ViewTabChange(1);
  Program("%\n(HEAD G01Y40.)\nG90G01X50.\nM30\nG01Y40.\n%");
  form.DrawProgram();
  EXPECT_EQ(Pixel(120, 99), kWhite);  // the feed move along X
  EXPECT_EQ(Pixel(149, 80), kGrey);   // nothing after M30
  EXPECT_NE(Pixel(99, 70), kWhite);  // the commented-out move is not drawn
  EXPECT_EQ(Pixel(0, 0), kGrey);
  EXPECT_EQ(form.RunState, jv::kNcIdle);
  EXPECT_EQ(form.RunLine, 0);
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 50);
}

TEST_F(NcFormTest, StepsMoveTheRunLineAndShowThePosition) {
  Program("%\nG90G01X10.Y5.\nG01Z-1.\nM30\nG01X99.");
  form.StepBlock();  // the "%" line counts as a step
  EXPECT_EQ(form.RunState, jv::kNcSingleStep);
  EXPECT_EQ(form.RunLine, 1);
  EXPECT_EQ(progress.maximum(), 5);
  EXPECT_EQ(progress.value(), 1);
  EXPECT_EQ(CaretLine(), 2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_DOUBLE_EQ(shown[0].z, 10);  // the tool starts at the retract height

  form.StepBlock();
  form.StepBlock();
  EXPECT_EQ(form.RunLine, 3);
  EXPECT_EQ(CaretLine(), 4);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_DOUBLE_EQ(shown[1].x, 10);
  EXPECT_DOUBLE_EQ(shown[1].y, 5);
  EXPECT_DOUBLE_EQ(shown[2].z, -1);

  form.StepBlock();  // M30 ends the sequence; the next step starts at the top
  EXPECT_EQ(form.RunState, jv::kNcIdle);
  EXPECT_EQ(form.RunLine, 0);
  EXPECT_EQ(shown.size(), 3u);
  form.StepBlock();
  EXPECT_EQ(form.RunLine, 1);
  ASSERT_FALSE(shown.empty());
  EXPECT_DOUBLE_EQ(shown.back().x, 0);
}

TEST_F(NcFormTest, RepaintDuringStepsRedrawsExactlyTheSteppedLines) {
  form.ViewTabChange(1);
  Program("G90G01X30.\nG01Y30.\nG01X0");
  form.StepBlock();
  form.StepBlock();
  const QImage stepped = form.surface.Window.copy();
  EXPECT_EQ(Pixel(129, 80), kWhite);
  form.FormPaint();
  EXPECT_EQ(form.surface.Window, stepped);
  EXPECT_EQ(form.RunLine, 2);
  EXPECT_EQ(CaretLine(), 3);
}

// The whole-program drawing reads the program from what it kept of the
// editor, the steps line by line from the editor: both draw the same
// pixels, arcs of chords shorter than a pixel and a line with a Japanese
// comment included; and an edit is drawn at the next paint.
TEST_F(NcFormTest, WholeDrawingMatchesTheStepsAndFollowsEdits) {
  form.ViewTabChange(0);
  editor.setPlainText(QString::fromUtf8("%\nG90G00X-30.Y-20.(\u539f\u70b9)\nG01Z-1.F100\nG03X-10.Y0.R20.\n"
                                         "G02X-9.Y1.I1.J0.\nG03X40.Y0.I25.J-1.\nG02I-5.J0.\nG01X0.Y40.\nM30\nG01X99."));
  form.DrawProgram();
  const QImage whole = form.surface.Window.copy();
  for (int k = 0; k < 8; ++k) form.StepBlock();  // up to M30
  EXPECT_EQ(form.RunLine, 8);
  form.DrawProgramToLine();
  EXPECT_EQ(form.surface.Window, whole);
  form.RunLine = 0;
  form.RunState = jv::kNcIdle;

  editor.appendPlainText(QStringLiteral("G01X-40."));
  editor.moveCursor(QTextCursor::Start);
  editor.textCursor().insertText(QStringLiteral("G90G01X50.Y50.\n"));
  form.DrawProgram();
  EXPECT_NE(form.surface.Window, whole);
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 0);  // M30 still ends it
  EXPECT_DOUBLE_EQ(form.Nc.State.Y, 40);
}

TEST_F(NcFormTest, RunGoesToTheEndAndReturnsToTheTop) {
  Program("G90G01X1.\nM00\nG01X2.\nM30\nG01X9.");
  form.RunProgram();  // M00 with its button up does not stop
  EXPECT_EQ(form.RunState, jv::kNcIdle);
  EXPECT_EQ(form.RunLine, 0);
  EXPECT_EQ(progress.value(), 0);
  EXPECT_EQ(CaretLine(), 1);
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 2);
  ASSERT_EQ(shown.size(), 3u);  // not after M30
  EXPECT_DOUBLE_EQ(shown.back().x, 2);
}

TEST_F(NcFormTest, RunStopsAtM00WithItsButtonDownAndContinuesBelow) {
  Program("G90G01X1.\nM00\nG01X2.\nM01\nG01X3.\nM30");
  m00.setChecked(true);
  form.RunProgram();
  EXPECT_EQ(form.RunState, jv::kNcRunning);
  EXPECT_EQ(form.RunLine, 2);
  EXPECT_EQ(CaretLine(), 2);  // the stop line
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 1);
  form.RunProgram();  // M01 with its button up goes on
  EXPECT_EQ(form.RunLine, 0);
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 3);
}

TEST_F(NcFormTest, RunChecksPauseAndStopBetweenBlocks) {
  Program("G90G01X1.\nG01X2.\nG01X3.");
  DuringRun([this] { form.RunState = jv::kNcPauseRequested; });
  form.RunProgram();
  EXPECT_EQ(form.RunState, jv::kNcRunning);
  EXPECT_EQ(form.RunLine, 1);  // the block under way was finished
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 1);
  DuringRun([this] {
    form.RunLine = 0;
    form.RunState = jv::kNcIdle;
  });
  form.RunProgram();
  EXPECT_EQ(form.RunLine, 0);
  EXPECT_EQ(form.RunState, jv::kNcIdle);
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 2);
  EXPECT_EQ(CaretLine(), 1);
}

// Every drawing starts rapid and absolute, whatever the last block left.
TEST_F(NcFormTest, EveryPaintDrawsTheProgramAlike) {
  form.ViewTabChange(1);
  Program("G01X10.\nX20.\nG91X1.");
  for (int paint = 0; paint < 3; ++paint) {
    form.FormPaint();
    EXPECT_DOUBLE_EQ(form.Nc.State.X, 21) << paint;
    EXPECT_EQ(Pixel(99 + 15, 99), kWhite) << paint;
    EXPECT_NE(Pixel(99 + 25, 99), kWhite) << paint;
  }
}

TEST_F(NcFormTest, PanDuringARunKeepsAPendingPause) {
  Program("G90G01X1.\nG01X2.\nG01X3.\nG01X4.");
  form.Links.ShowToolPosition = [this](double x, double y, double z) {
    shown.push_back({x, y, z});
    if (shown.size() != 1) return;
    DuringRun([this] {
      form.RunState = jv::kNcPauseRequested;
      form.FormMouseDown(Qt::MiddleButton, QPoint(100, 100));
      form.FormMouseMove(Qt::MiddleButton, QPoint(110, 100));
      form.FormMouseUp();
    });
  };
  form.RunProgram();
  EXPECT_EQ(form.View.OriginX, 109);  // the pan took place
  // the run stops after the block under way, as it does without the pan
  EXPECT_EQ(form.RunState, jv::kNcRunning);
  EXPECT_EQ(form.RunLine, 2);
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_DOUBLE_EQ(shown[0].x, 1);
}

TEST_F(NcFormTest, PanAfterAStopAtM00DoesNotStopTheRunAgain) {
  Program("G90G01X1.\nM00\nG01X2.\nG01X3.\nG01X4.");
  m00.setChecked(true);
  form.RunProgram();
  ASSERT_EQ(form.RunLine, 2);
  form.Links.ShowToolPosition = [this](double x, double y, double z) {
    shown.push_back({x, y, z});
    if (x != 2) return;
    DuringRun([this] {
      form.FormMouseDown(Qt::MiddleButton, QPoint(100, 100));
      form.FormMouseMove(Qt::MiddleButton, QPoint(110, 100));
      form.FormMouseUp();
    });
  };
  form.RunProgram();
  EXPECT_EQ(form.View.OriginX, 109);
  EXPECT_EQ(form.RunState, jv::kNcIdle);
  EXPECT_EQ(form.RunLine, 0);
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 4);
}

// Closing the program during a run must not leave it playing the rest of the
// program, with its delays, after the window is gone.
TEST_F(NcFormTest, RunStopsWhenTheLastWindowCloses) {
  Program("G90G01X1.\nG01X2.\nG01X3.");
  DuringRun([] { emit qGuiApp->lastWindowClosed(); });
  form.RunProgram();
  EXPECT_EQ(form.RunLine, 0);
  EXPECT_EQ(form.RunState, jv::kNcIdle);
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 1);
}

TEST_F(NcFormTest, ViewTabsRefusedWhileStepsAreUnderWay) {
  Program("G01X1.\nG01X2.\nG01X3.");
  struct Row {
    int tab;
    double alphaDeg, betaDeg;
  };
  for (const Row& r : {Row{1, 0, 0}, Row{2, -90, 0}, Row{3, 0, -90}, Row{0, -30, 30}}) {
    form.ViewTabChange(r.tab);
    EXPECT_NEAR(form.View.Alpha, r.alphaDeg * M_PI / 180, 1e-12);
    EXPECT_NEAR(form.View.Beta, r.betaDeg * M_PI / 180, 1e-12);
  }
  jv::ProgramTexts().SetLines({"(B311)Stop first."});
  struct Reset {
    ~Reset() { jv::ProgramTexts().SetLines({}); }
  } reset;
  form.StepBlock();
  tab.setCurrentIndex(2);
  form.ViewTabChange(2);
  EXPECT_EQ(ui.beeps, 1);
  // The tab springs back, and the user is told why.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Stop first.");
  EXPECT_EQ(tab.currentIndex(), 0);
  EXPECT_EQ(form.ViewIndex, 0);
  form.RunLine = 0;  // what the stop command does
  form.RunState = jv::kNcIdle;
  form.ViewTabChange(2);
  EXPECT_EQ(form.ViewIndex, 2);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(NcFormTest, EveryFifthWheelNotificationZoomsAboutTheHomeCentre) {
  form.View.OriginX = 109;  // 10 pixels right of the home centre
  for (int i = 0; i < 4; ++i) form.FormMouseWheel(120);
  EXPECT_DOUBLE_EQ(form.View.Scale, 1.0);
  form.FormMouseWheel(120);
  EXPECT_DOUBLE_EQ(form.View.Scale, 1.2);
  EXPECT_EQ(form.View.OriginX, 111);  // 99 + trunc(10 * 1.2)
  EXPECT_EQ(form.View.OriginY, 99);
  form.View.Scale = 0.009;  // below 0.01: no further zooming out
  for (int i = 0; i < 5; ++i) form.FormMouseWheel(-120);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_DOUBLE_EQ(form.View.Scale, 0.009);
}

TEST_F(NcFormTest, PanWaitsForFivePixels) {
  form.FormMouseDown(Qt::MiddleButton, QPoint(100, 100));
  form.FormMouseMove(Qt::MiddleButton, QPoint(102, 103));
  EXPECT_EQ(form.View.OriginX, 99);
  form.FormMouseMove(Qt::MiddleButton, QPoint(106, 101));  // 6 from the kept point
  EXPECT_EQ(form.View.OriginX, 105);
  EXPECT_EQ(form.View.OriginY, 100);
  form.FormMouseUp();
}

TEST_F(NcFormTest, RotationStopsShortOfAQuarterTurn) {
  form.ViewTabChange(1);
  form.FormMouseDown(Qt::LeftButton, QPoint(100, 5));
  form.FormMouseMove(Qt::LeftButton, QPoint(101, 195));  // 95 degrees about X, 0 about Y
  EXPECT_DOUBLE_EQ(form.View.Alpha, 1.5707463267948965);
  EXPECT_DOUBLE_EQ(form.View.Beta, 0);
  form.FormMouseMove(Qt::LeftButton, QPoint(11, 195));  // -45 degrees about Y
  EXPECT_NEAR(form.View.Beta, -M_PI / 4, 1e-12);
}

// A line holding characters CP932 lacks (a program from another tool) is
// read with "?" in their place: its move is drawn, by the whole-program
// drawing and by single steps alike.
TEST_F(NcFormTest, ALineWithCharactersCp932LacksKeepsItsMove) {
  editor.setPlainText(QString::fromUtf8("G90G01X0.Y0.\nG01 X50. Y0. F200 (\xC3\x98" "10 \xE2\x80\x93 ROUGH)\n"
                                        "G01 Y30. (\xE6\x9D\x90\xE6\x96\x99)"));
  form.DrawProgram();
  EXPECT_DOUBLE_EQ(form.Nc.State.X, 50);
  EXPECT_DOUBLE_EQ(form.Nc.State.Y, 30);
  for (int k = 0; k < 2; ++k) form.StepBlock();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_DOUBLE_EQ(shown[1].x, 50);
}

}  // namespace
