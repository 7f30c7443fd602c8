#pragma once
// A drawing window offscreen with a stand-in for the main window, driven
// the way input drives it: the current point or the typed value is set,
// then the dispatcher gets the event.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/language_texts.h"
#include "app/main/command_table.h"
#include "app/settings/config_dlg.h"
#include "commands/create/command_support.h"
#include "core/interaction/rubber_band.h"
#include "core/model/element_constructors.h"
#include "core/model/undo_history.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "temp_folder.h"

namespace create_test {

class HostDouble : public jv::CommandHost {
 public:
  int32_t command = 0;
  int32_t step = 0;
  std::string hint, caption;
  std::optional<double> repeat;  // the value on the repeat button
  int inputBoxFocus = 0;
  int32_t penColor = -1, penType = 0, penWidth = 1;
  int32_t dimRounding = 2;
  double dimFactor = 1.0;
  int32_t arrowIndex = 1;
  bool textSlant = false, dimCenter = false;
  double textSize = 3.2;
  std::string fontBox;  // empty: the box shows the settings' face
  unsigned comboMode = 0;
  std::string inputBox;  // the text put into the input box for editing
  std::optional<jv::FileDialogRequest> symbolDialog;  // as the symbol commands set it up

  int32_t RunningCommand() const override { return command; }
  void SetCommandStep(int32_t s) override { step = s; }
  void ResetInputBox() override { comboMode = 0; }
  void WithdrawRepeatValue() override { repeat.reset(); }
  void SetMessagePane(const std::string& h, const std::string& c) override {
    hint = h;
    caption = c;
  }
  void SetMessageCaption(const std::string& c) override {
    hint.clear();
    caption = c;
  }
  std::string MessagePaneCaption() const override { return caption; }
  int32_t CurrentCommandStep() const override { return step; }
  void OfferRepeatValue(double v) override { repeat = v; }
  void FocusInputBox() override { ++inputBoxFocus; }
  int32_t PenColorCode() const override { return penColor; }
  int32_t PenLineTypeCode() const override { return penType; }
  int32_t PenLineWidthCode() const override { return penWidth; }
  int32_t DimensionRounding() const override { return dimRounding; }
  double DimensionScale() const override { return dimFactor; }
  int32_t ArrowIndex() const override { return arrowIndex; }
  bool TextSlantDown() const override { return textSlant; }
  bool DimCenterDown() const override { return dimCenter; }
  double TextSizeValue() const override { return textSize; }
  std::string FontBoxName() const override { return fontBox; }
  void SetInputComboMode(unsigned mode) override { comboMode = mode; }
  void SetInputBoxText(const std::string& text) override {
    inputBox = text;
    comboMode = 1;
  }
  void PrepareSymbolOpenDialog(const jv::FileDialogRequest& r) override { symbolDialog = r; }
};

// The settings store of a fresh program folder, for as long as it lives.
class ScopedSettings {
 public:
  ScopedSettings() : dialog_(temp_.Slash()) {
    ConfigDlg = &dialog_;
    ConfigSettings = &dialog_;
  }
  ~ScopedSettings() {
    ConfigDlg = nullptr;
    ConfigSettings = nullptr;
  }
  TConfigDlg& operator*() { return dialog_; }
  TConfigDlg* operator->() { return &dialog_; }

 private:
  TempFolder temp_{"jv_create_settings"};
  TConfigDlg dialog_;
};

struct Pt {
  double x, y;
};

// The application exists before the window member is made.
struct WithApplication {
  WithApplication() { TestApplication(); }
};

class CreateTest : public testing::Test, private WithApplication {
 public:
  CreateTest() {
    jv::MainWindowHost = &host;
    jv::RunValues() = {};
    form.CommandTable = ProgramCommands();
    form.input.CommandAngle = 0;
    // Error boxes show the text of their id; these say which one it was.
    jv::ProgramTexts().SetLines({"(1023)lines", "(1024)line and circle", "(1025)circles", "(1043)count",
                                 "(2053)relative angle", "(0440)no length", "(0441)no size"});
  }
  ~CreateTest() override {
    jv::MainWindowHost = nullptr;
    jv::ProgramTexts().SetLines({});
  }

  void Start(int command) {
    host.command = command;
    form.ExecuteCommand(jv::kEventStart);
  }
  void Point(int event, double x, double y) {
    form.input.CurrentPoint = {x, y};
    form.ExecuteCommand(event);
  }
  void Snap(double x, double y) { Point(jv::kEventSnappedPoint, x, y); }
  void Free(double x, double y) { Point(jv::kEventFreePoint, x, y); }
  void TypedXY(double x, double y) { Point(jv::kEventTyped, x, y); }
  void Typed(double v) {
    form.input.TypedValue = v;
    form.ExecuteCommand(jv::kEventTyped);
  }
  void Pick(int element, double x, double y) {
    form.input.PickedElement = element;
    Point(jv::kEventPickedElement, x, y);
  }
  void Event(int event) { form.ExecuteCommand(event); }

  int Line(double x1, double y1, double x2, double y2) {
    return jv::AddLineElement(form.drawing, 1, 0, 1, x1, y1, x2, y2);
  }
  int Circle(double cx, double cy, double r) { return jv::AddCircleElement(form.drawing, 1, 0, 1, cx, cy, r); }
  int Arc(double cx, double cy, double r, double s, double e) {
    return jv::AddArcElement(form.drawing, 1, 0, 1, cx, cy, r, s, e);
  }
  int PointAt(double x, double y) { return jv::AddPointElement(form.drawing, 1, x, y); }

  // Elements made after `from` that are not deleted.
  std::vector<jv::tgDrawBase> Made(size_t from) const {
    std::vector<jv::tgDrawBase> out;
    for (size_t i = from; i < form.drawing.Elements.size(); ++i)
      if (!form.drawing.Elements[i].Deleted) out.push_back(form.drawing.Elements[i]);
    return out;
  }
  // The texts of the message boxes shown, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.text);
    return out;
  }
  std::string Hint(int id) const {
    char b[8];
    std::snprintf(b, sizeof b, "$%04X", static_cast<unsigned>(id));
    return b;
  }

  jv::RecordingUiServices ui;
  jv::ScopedUi scope{ui};
  HostDouble host;
  TDrawForm form;
};

inline constexpr double kEps = 1e-9;

#define EXPECT_POINT(e, px, py)                        \
  do {                                                 \
    EXPECT_EQ((e).Type, jv::kPoint);               \
    EXPECT_NEAR((e).R(0), (px), create_test::kEps);    \
    EXPECT_NEAR((e).R(1), (py), create_test::kEps);    \
  } while (0)

#define EXPECT_LINE(e, ax, ay, bx, by)                 \
  do {                                                 \
    EXPECT_EQ((e).Type, jv::kLine);                \
    EXPECT_NEAR((e).R(0), (ax), create_test::kEps);    \
    EXPECT_NEAR((e).R(1), (ay), create_test::kEps);    \
    EXPECT_NEAR((e).R(2), (bx), create_test::kEps);    \
    EXPECT_NEAR((e).R(3), (by), create_test::kEps);    \
  } while (0)

// Lines that run on from one to the next, each as long as the store
// takes, from `start` to `end`.
inline void ExpectJoinedChain(const std::vector<jv::tgDrawBase>& lines, jv::DPoint start, jv::DPoint end) {
  ASSERT_FALSE(lines.empty());
  EXPECT_NEAR(lines.front().R(0), start.x, kEps);
  EXPECT_NEAR(lines.front().R(1), start.y, kEps);
  for (size_t k = 0; k < lines.size(); ++k) {
    const jv::tgDrawBase& l = lines[k];
    EXPECT_GE(std::hypot(l.R(2) - l.R(0), l.R(3) - l.R(1)), 0.001) << k;
    if (k > 0) EXPECT_TRUE(l.R(0) == lines[k - 1].R(2) && l.R(1) == lines[k - 1].R(3)) << k;
  }
  EXPECT_NEAR(lines.back().R(2), end.x, kEps);
  EXPECT_NEAR(lines.back().R(3), end.y, kEps);
}

}  // namespace create_test
