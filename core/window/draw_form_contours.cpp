// The drawing window's contour offset handlers: the steps themselves are
// plain functions in core/contours; this file hands them the window.
#include <QApplication>
#include <vector>

#include "platform/ui/error_boxes.h"
#include "core/window/config_settings.h"
#include "core/contours/contour_offset.h"
#include "core/contours/contour_offset_commands.h"
#include "core/machining/stage_list.h"
#include "core/model/element_store.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "core/window/user_notes.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kContourRepairCommand = 9050;

// The hourglass while chaining or offsetting runs.
void SetBusyCursor(bool busy) {
  if (!qApp) return;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

// What the chaining shows on the drawing window.
class FormChainDisplay : public jv::ChainDisplay {
 public:
  explicit FormChainDisplay(TDrawForm& form) : form_(form) {}
  void DrawElement(int index, int colour) override {
    if (index >= 0 && index < static_cast<int>(form_.drawing.Elements.size())) form_.DrawElement(index, colour);
  }
  // The chaining's texts are the program's own, all of which CP932 holds.
  void ShowMessageText(const std::string& text) override { form_.ShowMessageText(jv::Cp932Literal(text)); }
  void SetBusy(bool busy) override { SetBusyCursor(busy); }
  void Beep() override { jv::Ui().Beep(); }
  // A branch or an open end outside the window comes to its centre.
  void BringPointIntoView(double x, double y) override {
    if (form_.view.BringPointIntoView(x, y)) form_.RedrawAll(true);
  }

 private:
  TDrawForm& form_;
};

// One left click while chaining runs, at the current point. Every command
// that chains comes through here, so what the chaining had to say (a chain
// grown too long) is said here, before its event reaches the command, and
// never waits for the next command's pick.
int ChainClick(TDrawForm& form) {
  FormChainDisplay display(form);
  const int event = jv::ChainStep(form.drawing, form.ContourBuffer, form.Chain, form.input.ChainState,
                                  form.input.CurrentPoint.x, form.input.CurrentPoint.y, &display);
  jv::ShowUserNotes(form.drawing.Notes);
  form.drawing.Notes.clear();
  return event;
}

// What the contour steps ask of the window and the main window.
class ContourWindow : public jv::ContourCommandHost {
 public:
  explicit ContourWindow(TDrawForm& form) : form_(form) {}
  void ShowPrompt(int textId) override { form_.ShowPrompt(textId); }
  void SetInputState(int pickMask, int inputFlags) override { form_.SetInputState(pickMask, inputFlags, 0, 0); }
  void Beep() override { jv::Ui().Beep(); }
  void ShowErrorText(int textId) override { jv::ShowErrorText(textId); }
  void ShowCrossingText(int textId, double x, double y) override {
    const jv::LanguageTexts& texts = jv::ProgramTexts();
    jv::ShowErrorMessage(texts.TextById(textId) + texts.TextById(jv::kCrossingPlaceText) + jv::PlaceText(x, y));
  }
  void SetRepeatValue(double value) override {
    if (jv::MainWindowHost) jv::MainWindowHost->OfferRepeatValue(value);
  }
  void SetBusy(bool busy) override { SetBusyCursor(busy); }
  // The left click that runs the first chain step; the handler has set
  // ChainState and does nothing after sending it.
  void SendChainClick() override {
    const int event = ChainClick(form_);
    if (event != jv::kEventBranchWait) form_.ExecuteCommand(event);
  }
  void Restart() override { form_.ExecuteCommand(jv::kEventStart); }

 private:
  TDrawForm& form_;
};

// The step, the remembered distance and the pen live in the main window;
// the step machine works on copies that go back before anything it sends
// (the chaining click, the restart) reaches the dispatcher again, or when
// the step returns without sending anything.
class MainWindowSync : public jv::ContourCommandHost {
 public:
  MainWindowSync(jv::ContourCommandHost& inner, jv::CommandHost& main)
      : inner_(inner), main_(main), step(main.CurrentCommandStep()), distance(main.RememberedOffset()) {}
  void ShowPrompt(int id) override { inner_.ShowPrompt(id); }
  void SetInputState(int mask, int flags) override { inner_.SetInputState(mask, flags); }
  void Beep() override { inner_.Beep(); }
  void ShowErrorText(int id) override { inner_.ShowErrorText(id); }
  void ShowCrossingText(int id, double x, double y) override { inner_.ShowCrossingText(id, x, y); }
  void SetRepeatValue(double v) override { inner_.SetRepeatValue(v); }
  void SetBusy(bool busy) override { inner_.SetBusy(busy); }
  void SendChainClick() override {
    Flush();
    inner_.SendChainClick();
  }
  void Restart() override {
    Flush();
    inner_.Restart();
  }
  void Flush() {
    if (flushed_) return;
    flushed_ = true;
    main_.SetCommandStep(step);
    main_.RememberOffset(distance);
  }

  int step;
  double distance;

 private:
  jv::ContourCommandHost& inner_;
  jv::CommandHost& main_;
  bool flushed_ = false;
};

template <void (*Step)(jv::ContourCommandContext&, int)>
void RunContourStep(TDrawForm& form, int event) {
  jv::CommandHost* main = jv::MainWindowHost;
  if (!main) return;
  // The user's clicks at a branch come back through the mouse handling.
  if (!form.interactionHost.ChainStep) form.interactionHost.ChainStep = [&form] { return ChainClick(form); };
  ContourWindow window(form);
  FormChainDisplay display(form);
  MainWindowSync sync(window, *main);
  jv::ModelSettings colours;
  colours.PenColor = main->PenColorCode();
  if (ConfigSettings) colours.AutoPenLine = ConfigSettings->AutoPenLine;
  jv::ContourCommandContext c{form.drawing,
                                  form.ContourBuffer,
                                  form.Chain,
                                  form.input.ChainState,
                                  sync,
                                  sync.step,
                                  sync.distance,
                                  form.ContourClosed,
                                  form.input.PickedElement,
                                  form.input.CurrentPoint.x,
                                  form.input.CurrentPoint.y,
                                  form.input.TypedValue,
                                  jv::GetLineColor(colours),
                                  main->PenLineTypeCode(),
                                  main->PenLineWidthCode(),
                                  &display,
                                  form.Painter()};
  Step(c, event);
  sync.Flush();
  jv::ShowUserNotes(form.drawing.Notes);
  form.drawing.Notes.clear();
}

}  // namespace

void TDrawForm::DrawChainState() {
  FormChainDisplay display(*this);
  jv::DrawChainState(ContourBuffer, Chain, display);
}

void TDrawForm::ContourOffsetCommand(int event) { RunContourStep<&jv::ContourOffsetCommand>(*this, event); }

void TDrawForm::ContourOffsetCornerCommand(int event) {
  RunContourStep<&jv::ContourOffsetCornerCommand>(*this, event);
}

int TDrawForm::ChainContour(int element, double x, double y) {
  FormChainDisplay display(*this);
  SetBusyCursor(true);
  // The contour repair bridges wider gaps than the chaining's own.
  const bool repairing = jv::MainWindowHost && jv::MainWindowHost->RunningCommand() == kContourRepairCommand;
  const double gap = repairing ? jv::MainWindowHost->RepairGap() : jv::kChainTolerance;
  const int result = jv::ChainContour(drawing, ContourBuffer, Chain, element, x, y, &display, gap);
  SetBusyCursor(false);
  jv::ShowUserNotes(drawing.Notes);
  drawing.Notes.clear();
  return result;
}

void TDrawForm::StartContourChoice() {
  input.ChainState = jv::kChaining;
  interactionHost.ChainStep = [this] { return ChainClick(*this); };
  input.PickedElement = -1;
  // The press and release of the pick itself: an unbranched chain ends here.
  const int event = ChainClick(*this);
  if (event != jv::kEventBranchWait) ExecuteCommand(event);
}

bool TDrawForm::OffsetContour(double distance, int tooNarrowText) {
  SetBusyCursor(true);
  const bool done = jv::OffsetContour(ContourBuffer, distance, drawing.Notes);
  SetBusyCursor(false);
  // The command's own words, where it has them, for a contour too narrow.
  const auto tooNarrow = [&](const jv::UserNote& n) {
    return tooNarrowText != 0 && n.text == jv::kOffsetTooNarrowText;
  };
  const bool told = std::erase_if(drawing.Notes, tooNarrow) > 0;
  jv::ShowUserNotes(drawing.Notes);
  drawing.Notes.clear();
  if (told) jv::ShowErrorText(tooNarrowText);
  return done;
}
