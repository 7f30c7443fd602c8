// The drawing window's feel, driven by real mouse, wheel and key events
// offscreen: the highlight follows the cursor, snaps land exactly, the wheel
// and the middle button change the view only when they should, and rubber
// bands, candidates and the paste preview leave no traces.
#include "core/display/marks.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "platform/gdi/pixel_probe.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "stand_in_cursor_pictures.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QResizeEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

using jv::SnapButtons;

constexpr QRgb kScreenColour = 0xFFF0F0F0;
constexpr int kCommand = 10;

class Host : public jv::CommandHost {
 public:
  int32_t command = kCommand;
  int32_t RunningCommand() const override { return command; }
  void SetCommandStep(int32_t) override {}
  void ResetInputBox() override {}
  void WithdrawRepeatValue() override {}
  void SetMessagePane(const std::string&, const std::string&) override {}
  void SetMessageCaption(const std::string&) override {}
  std::string MessagePaneCaption() const override { return {}; }
};

// Events carry devices of the test's own that live to the end of the
// process and are never destroyed: an input device destroyed at exit (the
// platform's defaults, made on first use, included) may outlive the
// registry it unregisters from.
const QPointingDevice* Mouse() {
  static const QPointingDevice* mouse =
      new QPointingDevice("test mouse", 1001, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
                          QInputDevice::Capability::Position, 1, 3);
  return mouse;
}
const QInputDevice* Keyboard() {
  static const QInputDevice* keyboard = new QInputDevice("test keyboard", 1002, QInputDevice::DeviceType::Keyboard);
  return keyboard;
}

// Made before main: the device registry then outlives the application,
// whose own default devices unregister from it when it goes.
[[maybe_unused]] const QInputDevice* const kRegistryFirst = Keyboard();

std::vector<int> g_events;
const jv::CommandEntry kRows[] = {
    {kCommand, [](TDrawForm&, int event) { g_events.push_back(event); }},
};

struct Interaction : testing::Test {
  jv::RecordingUiServices ui;
  jv::ScopedUi scopedUi{ui};
  Host host;
  std::unique_ptr<TDrawForm> owned;
  jv::SnapButtons snaps;

  Interaction() {
    TestApplication();
    InstallStandInCursorPictures();
    g_events.clear();
    jv::MainWindowHost = &host;
    owned = std::make_unique<TDrawForm>();
    TDrawForm& f = form();
    f.CommandTable = kRows;
    for (int i = 0; i < 25; ++i) f.displaySettings.ColorTable[i] = qRgb(10 * i, 200 - 5 * i, (37 * i) % 256);
    f.displaySettings.ColorTable[17] = kScreenColour;
    f.displaySettings.ShowPaperSize = false;
    f.interactionHost.Snaps = [this] { return snaps; };
    const QSize old = f.size();
    f.resize(200, 120);  // world (0, 0) at pixel (100, 60), 0.28 mm a pixel
    QResizeEvent event(QSize(200, 120), old);
    QApplication::sendEvent(&f, &event);
  }
  ~Interaction() override { jv::MainWindowHost = nullptr; }
  TDrawForm& form() { return *owned; }
  QRgb Colour(int index) { return form().displaySettings.ColorTable[index]; }
  QRgb Pixel(int x, int y) { return form().surface.Window.pixel(x, y) & 0xFFFFFF; }
  const QImage& Image() { return form().surface.Window; }
  // Elements are found only once a redraw has shown them.
  void Show() { form().RedrawAll(true); }

  void Move(int x, int y, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, buttons, m, Mouse());
    QApplication::sendEvent(&form(), &e);
  }
  void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), b, b, m, Mouse());
    QApplication::sendEvent(&form(), &e);
  }
  void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x, y), QPointF(x, y), b, Qt::NoButton, Qt::NoModifier, Mouse());
    QApplication::sendEvent(&form(), &e);
  }
  void Click(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    Press(x, y, b);
    Release(x, y, b);
  }
  void Key(int key, const QString& text = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, m, 0, 0, 0, text, false, 1, Keyboard());
    // Straight to the window's event handler: the application's shortcut
    // machinery would make the platform's default keyboard.
    static_cast<QObject&>(form()).event(&e);
  }
  void Wheel(int x, int y, int delta) {
    QWheelEvent e(QPointF(x, y), QPointF(x, y), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, Mouse());
    QApplication::sendEvent(&form(), &e);
  }
};

// ---- highlight ---------------------------------------------------------------

TEST_F(Interaction, HoverHighlightsTheLowerIndexInsertStepsAndBeepsAtTheEnd) {
  // two lines 1.12 mm (4 pixels) above and below the cursor
  jv::AddLineElement(form().drawing, 1, 0, 1, -20, 1.12, 20, 1.12);
  jv::AddLineElement(form().drawing, 2, 0, 1, -20, -1.12, 20, -1.12);
  Show();
  form().SetInputState(0x2, 0, 0, 0);
  Move(100, 60);
  EXPECT_EQ(form().input.PickedElement, 0);
  EXPECT_EQ(Pixel(80, 56), Colour(21) & 0xFFFFFF);
  EXPECT_EQ(Pixel(80, 64), Colour(2) & 0xFFFFFF);
  EXPECT_EQ(form().CursorNo, 1);  // two under the cursor
  EXPECT_EQ(form().cursor().shape(), Qt::BitmapCursor);  // the program's own picture
  Key(Qt::Key_Insert);
  EXPECT_EQ(form().input.PickedElement, 1);
  EXPECT_EQ(Pixel(80, 56), Colour(1) & 0xFFFFFF);
  EXPECT_EQ(Pixel(80, 64), Colour(21) & 0xFFFFFF);
  const int beeps = ui.beeps;
  Key(Qt::Key_Insert);
  EXPECT_EQ(ui.beeps, beeps + 1);
  EXPECT_EQ(form().input.PickedElement, 1);
  // a click picks the highlighted element
  Click(100, 60);
  EXPECT_EQ(g_events, std::vector<int>{jv::kEventPickedElement});
  EXPECT_EQ(form().input.PickedElement, 1);
  EXPECT_EQ(Pixel(80, 64), Colour(2) & 0xFFFFFF);
}

// A highlight taken back left its element's colour where a later element
// crosses it; once the event loop has run, the crossing is as a full redraw
// draws it, and the highlight now under the cursor stays.
TEST_F(Interaction, LeavingAHighlightMendsTheCrossingAndKeepsTheNextOne) {
  jv::AddLineElement(form().drawing, 1, 0, 1, 0, -15, 0, 15);  // through pixel column 100
  jv::AddLineElement(form().drawing, 2, 0, 1, -20, 0, 20, 0);  // through pixel row 60
  Show();
  form().SetInputState(0x2, 0, 0, 0);
  Move(100, 30);
  ASSERT_EQ(form().input.PickedElement, 0);
  Move(150, 60);
  QApplication::processEvents();
  EXPECT_EQ(form().input.PickedElement, 1);
  const QImage shown = Image().copy();
  form().RedrawAll(true);
  form().DrawElement(1, jv::kColorHighlight);
  EXPECT_EQ(shown, Image());
  form().RedrawAll(true);
  form().SetInputState(0x2, 0, 0, 0);
  Move(100, 30);
  Move(150, 20);
  QApplication::processEvents();
  const QImage left = Image().copy();
  form().RedrawAll(true);
  EXPECT_EQ(left, Image());
}

TEST_F(Interaction, MovingAwayRemovesTheHighlight) {
  jv::AddLineElement(form().drawing, 1, 0, 1, -20, 1.12, 20, 1.12);
  Show();
  form().SetInputState(0x2, 0, 0, 0);
  Move(100, 60);
  ASSERT_EQ(Pixel(80, 56), Colour(21) & 0xFFFFFF);
  Move(100, 100);
  EXPECT_EQ(form().input.PickedElement, -1);
  EXPECT_EQ(Pixel(80, 56), Colour(1) & 0xFFFFFF);
  Click(100, 100);
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(ui.beeps, 1);  // nothing to pick
}

// ---- snaps ---------------------------------------------------------------------

struct SnapRow {
  const char* name;
  void (*build)(jv::Drawing&);
  int px, py;  // the cursor pixel
  bool SnapButtons::*button;
  int flags;  // input flags besides the snapped point
  jv::DPoint base;
  int event;
  jv::DPoint expected;
};


void Line(jv::Drawing& d) { jv::AddLineElement(d, 1, 0, 1, 0, 0, 10, 0); }

const SnapRow kSnapRows[] = {
    // pixel (134, 59) is (9.52, 0.28) mm
    {"end_point", Line, 134, 59, &SnapButtons::Side, 0, {}, jv::kEventSnappedPoint, {10, 0}},
    {"intersection",
     [](jv::Drawing& d) {
       jv::AddLineElement(d, 1, 0, 1, -10, 0, 10, 0);
       jv::AddLineElement(d, 1, 0, 1, 1, -10, 1, 10);
     },
     102, 58, &SnapButtons::Cross, 0, {}, jv::kEventSnappedPoint, {1, 0}},
    // the cursor 0.56 mm outside a circle of radius 20 mm: the centre is far
    {"centre_from_the_far_side", [](jv::Drawing& d) { jv::AddCircleElement(d, 1, 0, 1, 0, 0, 20); }, 26,
     60, &SnapButtons::Centre, 0, {}, jv::kEventSnappedPoint, {0, 0}},
    {"quadrant_point_of_an_arc",
     [](jv::Drawing& d) { jv::AddArcElement(d, 1, 0, 1, 0, 0, 10, 0, std::numbers::pi / 2); }, 100, 25,
     &SnapButtons::Pole, 0, {}, jv::kEventSnappedPoint, {0, 10}},
    {"perpendicular_with_a_base_point", Line, 111, 58, &SnapButtons::Vert, jv::kInputBasePoint, {3, 5},
     jv::kEventSnappedPoint, {3, 0}},
    // without a base point the perpendicular snap is off: a free grid point
    {"perpendicular_without_a_base_point", Line, 111, 58, &SnapButtons::Vert, 0, {}, jv::kEventFreePoint, {3, 1}},
    {"on_point_of_a_line", Line, 115, 57, &SnapButtons::On, 0, {}, jv::kEventSnappedPoint, {4.2, 0}},
};

struct Snaps : Interaction, testing::WithParamInterface<SnapRow> {};

TEST_P(Snaps, ClickSendsTheExactPoint) {
  const SnapRow& r = GetParam();
  r.build(form().drawing);
  Show();
  snaps.*r.button = true;
  form().SetInputState(0, jv::kInputSnappedPoint | r.flags, r.base.x, r.base.y);
  Move(r.px, r.py);
  Click(r.px, r.py);
  ASSERT_EQ(g_events, std::vector<int>{r.event});
  EXPECT_NEAR(form().input.CurrentPoint.x, r.expected.x, 1e-9);
  EXPECT_NEAR(form().input.CurrentPoint.y, r.expected.y, 1e-9);
  if (r.event == jv::kEventSnappedPoint) {
    EXPECT_EQ(form().input.PickedElement, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Interaction, Snaps, testing::ValuesIn(kSnapRows),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Interaction, SnapMarkComesAndGoesWithoutTraces) {
  Line(form().drawing);
  Show();
  const QImage clean = Image();
  snaps.Side = true;
  form().SetInputState(0, jv::kInputSnappedPoint, 0, 0);
  Move(134, 59);
  EXPECT_NE(Image(), clean);
  Move(100, 100);  // nothing near: the mark goes
  EXPECT_EQ(Image(), clean);
}

TEST_F(Interaction, ShiftGivesTheExactCursorPointInsteadOfTheGridPoint) {
  form().SetInputState(0, jv::kInputSnappedPoint, 0, 0);
  Move(111, 58);  // (3.08, 0.56) mm
  Click(111, 58);
  EXPECT_EQ(form().input.CurrentPoint.x, 3);
  EXPECT_EQ(form().input.CurrentPoint.y, 1);
  Move(113, 57);  // the move right after a click is skipped
  Move(112, 57, Qt::NoButton, Qt::ShiftModifier);
  Press(112, 57, Qt::LeftButton, Qt::ShiftModifier);
  const jv::DPoint exact = form().view.ScreenToWorld(112, 57);
  EXPECT_EQ(form().input.CurrentPoint.x, exact.x);
  EXPECT_EQ(form().input.CurrentPoint.y, exact.y);
  EXPECT_EQ(g_events, (std::vector<int>{jv::kEventFreePoint, jv::kEventFreePoint}));
}

// ---- wheel, pan and keys ----------------------------------------------------------

TEST_F(Interaction, FourWheelNotificationsDoNothingTheFifthZoomsAboutTheCursor) {
  const jv::DPoint under = form().view.ScreenToWorld(40, 30);
  for (int i = 0; i < 4; ++i) Wheel(40, 30, 120);
  EXPECT_EQ(form().view.ViewScale, 1.0);
  Wheel(40, 30, 120);
  EXPECT_DOUBLE_EQ(form().view.ViewScale, 1.5);
  const jv::DPoint now = form().view.ScreenToWorld(40, 30);
  EXPECT_NEAR(now.x, under.x, 0.28 / 1.5);
  EXPECT_NEAR(now.y, under.y, 0.28 / 1.5);
}

TEST_F(Interaction, MiddleDragOfFourPixelsDoesNotPanFivePixelsDo) {
  const jv::IPoint start = form().view.ViewOffset;
  Press(100, 60, Qt::MiddleButton);
  Move(101, 60, Qt::MiddleButton);  // the move right after a click is skipped
  Move(104, 60, Qt::MiddleButton);
  EXPECT_EQ(form().view.ViewOffset, start);
  Move(105, 60, Qt::MiddleButton);
  EXPECT_EQ(form().view.ViewOffset, (jv::IPoint{start.x + 5, start.y}));
  Release(105, 60, Qt::MiddleButton);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(Interaction, TypingADigitFillsAndFocusesTheInputBox) {
  QLineEdit box;
  form().interactionHost.TypeIntoInputBox = [&](const std::string& t) {
    box.setText(QString::fromStdString(t));
    box.setFocus();
    box.end(false);
  };
  form().SetInputState(0, jv::kInputValue, 0, 0);
  Key(Qt::Key_5, QStringLiteral("5"));
  // The box gets the text once the key's event is over.
  QApplication::processEvents();
  EXPECT_EQ(box.text(), QStringLiteral("5"));
  EXPECT_EQ(box.cursorPosition(), 1);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(Interaction, KeysSendTheirEvents) {
  form().SetInputState(0, jv::kInputYesNo, 0, 0);
  Key(Qt::Key_Y, QStringLiteral("y"));
  Key(Qt::Key_End);
  Key(Qt::Key_Backspace, QStringLiteral("\b"));
  Key(Qt::Key_Escape, QStringLiteral("\x1b"));
  EXPECT_EQ(g_events, (std::vector<int>{jv::kEventYes, jv::kEventEnd, jv::kEventBackspace, jv::kEventStart}));
}

// ---- rubber bands, candidates, paste ---------------------------------------------

TEST_F(Interaction, RubberBandStartedAndEndedLeavesTheImageIdentical) {
  jv::AddLineElement(form().drawing, 1, 0, 1, -20, 3, 20, -3);
  Show();
  const QImage clean = Image();
  form().SetInputState(0, jv::kInputSnappedPoint, 0, 0);
  form().PreviewLine(0, 0, jv::kPreviewStart | jv::kPreviewDraw);
  for (QPoint p : {QPoint(150, 30), QPoint(40, 90), QPoint(120, 100)}) Move(p.x(), p.y());
  EXPECT_NE(Image(), clean);
  form().EndPreview();
  EXPECT_EQ(Image(), clean);
}

TEST_F(Interaction, FullRedrawDuringABandShowsItOnce) {
  Show();
  form().SetInputState(0, jv::kInputSnappedPoint, 0, 0);
  form().PreviewLine(0, 0, jv::kPreviewStart | jv::kPreviewDraw);
  Move(150, 30);
  const QImage once = Image();
  form().RedrawAll(true);
  EXPECT_EQ(Image(), once);
  form().RedrawAll(false);
  EXPECT_EQ(Image(), once);
}

TEST_F(Interaction, BoxZoomDuringALineRemovesTheBandAndRestoresIt) {
  Show();
  const QImage clean = Image();
  form().SetInputState(0, jv::kInputSnappedPoint, 0, 0);
  form().PreviewLine(0, 0, jv::kPreviewStart | jv::kPreviewDraw);
  Move(150, 30);
  const QImage withBand = Image();
  // the main window saves the kind and starts the temporary command
  const int saved = form().input.PreviewKind;
  host.command = -1;
  form().ExecuteCommand(jv::kEventStart);
  EXPECT_EQ(Image(), clean);
  form().PreviewZoomBox(-5, -5, jv::kPreviewStart | jv::kPreviewDraw);
  Move(60, 90);
  // Escape ends the temporary command: its band goes, the line's comes back
  form().interactionHost.ResumeCommand = [&] {
    host.command = kCommand;
    form().input.PreviewKind = saved;
    form().RedrawPreview(jv::kPreviewRemove);
  };
  Key(Qt::Key_Escape, QStringLiteral("\x1b"));
  EXPECT_EQ(Image(), withBand);
  form().EndPreview();
  EXPECT_EQ(Image(), clean);
}

TEST_F(Interaction, NineCandidatesAreCutToEightAndTheStartEventRemovesThem) {
  Show();
  const QImage clean = Image();
  for (int i = 0; i < 9; ++i) form().AddCandidate(2, 0, 0, 2 + 2 * i, 0, 0);
  EXPECT_EQ(form().candidates.Count, 8);
  form().DrawCandidates();
  // radius 16 mm (the eighth) is 57 pixels right of the centre; 18 mm (the ninth) is not drawn
  EXPECT_NE(RowText(Image(), 60, 155, 159, kScreenColour).find('#'), std::string::npos);
  EXPECT_EQ(RowText(Image(), 60, 162, 166, kScreenColour), ".....");
  form().RedrawAll(true);  // the redraw shows them again, once
  EXPECT_NE(RowText(Image(), 60, 155, 159, kScreenColour).find('#'), std::string::npos);
  form().ExecuteCommand(jv::kEventStart);
  EXPECT_EQ(form().candidates.Count, 0);
  EXPECT_EQ(Image(), clean);
}

TEST_F(Interaction, HandMadeWorkFileWithADashedLineIsPreviewedDashedAtTheCursor) {
  // one record: 24-byte head (type 1, line type 1 dashed, width 1), no texts,
  // the line from the base point to (20, 0)
  std::vector<uint8_t> bytes(24 + 32, 0);
  const int16_t type = 1, lineType = 1, width = 1;
  std::memcpy(&bytes[0], &type, 2);
  std::memcpy(&bytes[8], &lineType, 2);
  std::memcpy(&bytes[10], &width, 2);
  const double payload[4] = {0, 0, 20, 0};
  std::memcpy(&bytes[24], payload, 32);
  const auto path = std::filesystem::path(testing::TempDir()) / "WORP.DAT";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  form().rubberBand.WorkFile = path;

  Show();
  const QImage clean = Image();
  form().SetInputState(0, jv::kInputSnappedPoint, 0, 0);
  form().PreviewPaste(0, 0, jv::kPreviewStart | jv::kPreviewDraw);
  Move(30, 20);  // the base point follows the cursor: (-19.6, 11.2) mm, grid-rounded to (-20, 11)
  const jv::DPoint s = form().view.WorldToScreenRounded(-20, 11);
  const int row = int(s.y), x0 = int(s.x);
  const std::string line = RowText(Image(), row, x0, x0 + 70, kScreenColour);
  EXPECT_NE(line.find('#'), std::string::npos);
  EXPECT_NE(line.find('.'), std::string::npos) << "dashed: " << line;
  const QRgb xorOnScreen = ~(Colour(22) ^ kScreenColour) & 0xFFFFFF;
  EXPECT_EQ(Pixel(x0, row), xorOnScreen);
  form().EndPreview();
  EXPECT_EQ(Image(), clean);
}

}  // namespace

namespace {

TEST_F(Interaction, HiddenElementIsNotPickedAndComesBackInItsColourOnRestart) {
  jv::AddLineElement(form().drawing, 3, 0, 1, -20, 1.12, 20, 1.12);
  Show();
  form().SetInputState(0x2, 0, 0, 0);
  form().input.HiddenElement = 0;
  form().DrawElement(0, 17);  // a move command erased it from the screen
  Move(100, 60);
  EXPECT_EQ(form().input.PickedElement, -1);
  form().ExecuteCommand(jv::kEventStart);
  EXPECT_EQ(Pixel(80, 56), Colour(3) & 0xFFFFFF);
  EXPECT_EQ(form().input.HiddenElement, -1);
}

}  // namespace

namespace {

TEST_F(Interaction, RightClickStepsThroughElementsOrOpensTheMenu) {
  int menus = 0;
  form().interactionHost.OpenPopupMenu = [&] { ++menus; };
  jv::AddLineElement(form().drawing, 1, 0, 1, -20, 1.12, 20, 1.12);
  jv::AddLineElement(form().drawing, 2, 0, 1, -20, -1.12, 20, -1.12);
  Show();
  form().SetInputState(0x2, 0, 0, 0);
  Move(100, 60);
  Click(100, 60, Qt::RightButton);
  EXPECT_EQ(form().input.PickedElement, 1);
  EXPECT_EQ(menus, 0);
  Move(101, 100);  // skipped after the click
  Move(100, 100);  // nothing under the cursor
  Click(100, 100, Qt::RightButton);
  EXPECT_EQ(menus, 1);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(Interaction, RightClickWhileASnapMarkShowsDoesNothing) {
  int menus = 0;
  form().interactionHost.OpenPopupMenu = [&] { ++menus; };
  Line(form().drawing);
  Show();
  snaps.Side = true;
  form().SetInputState(0, jv::kInputSnappedPoint, 0, 0);
  Move(134, 59);
  ASSERT_EQ(form().input.PickedElement, -2);
  Click(134, 59, Qt::RightButton);
  EXPECT_EQ(menus, 0);
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(form().input.PickedElement, -2);
}

}  // namespace
