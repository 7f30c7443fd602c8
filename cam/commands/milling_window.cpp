/*
 * Carries the steps that milling commands share on the drawing window, from the parameter prompt
 * to a finished or refused stage. A command starts at step 1, confirms the parameters, has a path
 * chained from a pick and waits for the contour choice; the chained entries then reach a writer
 * through RunStageWriter. The writer works on the last stage, so that stage must be added
 * beforehand: if a number does not fit its word, the last stage is dropped and the tool position
 * restored.
 */
#include "cam/commands/milling_window.h"

#include <QGuiApplication>

#include <algorithm>

#include "platform/text/language_texts.h"
#include "platform/ui/error_boxes.h"
#include "core/machining/cam_state.h"
#include "core/machining/stage_list.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "platform/ui/ui_services.h"

namespace jv {
namespace {

// A stage whose words would hold a number past their room.
constexpr int kPastWordsText = 0xB140;

}  // namespace

void WindowStageOutput::Move(int kind, double d1, double d2, double d3, double d4, double d5, double d6) {
  form_.RecordCutterMove(kind, kMillingPathColour, d1, d2, d3, d4, d5, d6);
}

void WindowStageOutput::Rapid(double x1, double y1, double x2, double y2) {
  form_.display.SelectPen(kMillingPathColour, 1, 1);
  form_.DrawArrowLine(x1, y1, x2, y2);
}

// Qt keeps override cursors on a stack, so each one set here needs exactly one restore, which the
// destructor gives. Without an application object both do nothing.
BusyCursor::BusyCursor() {
  if (qGuiApp) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
  if (qGuiApp) QGuiApplication::restoreOverrideCursor();
}

void SayPastWords(double number) {
  ShowErrorMessage(ProgramTexts().TextById(kPastWordsText) + GeneralNumberText(-kNcWordMax) + " - " +
                   GeneralNumberText(kNcWordMax) + "\r\n'" + GeneralNumberText(number) + "'");
}

void RefuseStagePastWords(TDrawForm& form, const NcWordWatch& watch, CamPoint toolBefore) {
  Cam().ToolPosition = toolBefore;
  form.RedrawAll(false);
  SayPastWords(watch.First());
}

bool StageWithinWords(TDrawForm& form, const NcWordWatch& watch, CamPoint toolBefore) {
  if (!watch.Passed()) return true;
  // The stage is dropped before the refusal redraws the drawing, or its moves would be drawn
  // again.
  DropLastStage(Cam());
  RefuseStagePastWords(form, watch, toolBefore);
  return false;
}

bool RunStageWriter(TDrawForm& form, const std::function<bool(const CamPageValues&, NcStageOutput&)>& write) {
  if (!MainWindowHost) return false;
  // Taken before the writer runs, because the writer moves the tool and a refused stage must leave
  // it where it was.
  const CamPoint toolBefore = Cam().ToolPosition;
  NcWordWatch watch;
  bool complete = true;
  {
    // The block ends before any message is shown, so the wait cursor is gone by the time the user
    // has to answer.
    BusyCursor busy;
    WindowStageOutput out(form);
    complete = write(MainWindowHost->CamPage(), out);
  }
  if (!StageWithinWords(form, watch, toolBefore)) return false;
  // Passes cut short only bring a message: the stage stands and the result is still true.
  if (!complete) ShowErrorText(0xB049);
  return true;
}

// The span points into the form's own buffer, so it must not be used after that buffer is
// refilled. A negative count gives an empty span.
std::span<const jv::tgContour> BufferedContour(const TDrawForm& form) {
  return {form.ContourBuffer.Entries.data(), size_t(std::max(form.ContourBuffer.ContourCount, 0))};
}

void RefuseEvent(int event) {
  if (event >= 0) Ui().Beep();
}

bool GivenPoint(TDrawForm& form, int event, double& x, double& y) {
  // Both coordinates are overwritten even when the event is then refused.
  x = form.input.CurrentPoint.x, y = form.input.CurrentPoint.y;
  if (event == kEventPickedElement) return form.PickedEndPoint(x, y);
  if (event == kEventTyped || event == kEventSnappedPoint || event == kEventFreePoint) return true;
  RefuseEvent(event);
  return false;
}

bool ParametersConfirmed(int event) {
  if (event != kEventCamParameters) {
    RefuseEvent(event);
    return false;
  }
  Cam().ToolPosition = Cam().MachiningOrigin;
  return true;
}

void ChainPickedPath(TDrawForm& form, int event, int choiceStep) {
  const int element = form.input.PickedElement;
  // The index is checked before the element is read. The type is tested as a bit of the mask: 0x0A
  // has bits 1 and 3 set, so only elements of Type 1 or 3 pass.
  if (!MainWindowHost || event != kEventPickedElement || element < 0 ||
      element >= int(form.drawing.Elements.size()) || !(kPickLinesArcs & (1 << form.drawing.Elements[element].Type)))
    return RefuseEvent(event);
  CamState& cam = Cam();
  const CamParameters p = MainWindowHost->CamPage().Params;
  // These values stay in the shared CAM state even when the chaining below finds nothing; the
  // command then keeps its step, so another element can be picked.
  cam.ToolDiameter = p.Diameter;
  cam.StartZ = p.BZ;
  cam.EndZ = p.EZ;
  cam.ToLeft = true;  // the chain keeps the pick on its left, so the tool goes to that side
  if (form.ChainContour(element, form.input.CurrentPoint.x, form.input.CurrentPoint.y) == 0) return;
  form.SetInputState(0, 0, 0, 0);
  // The step is set before the choice starts, so that its outcome meets the command at choiceStep.
  MainWindowHost->SetCommandStep(choiceStep);
  form.StartContourChoice();
}

bool ContourChoiceEnded(TDrawForm& form, int event) {
  if (event != kEventContourClosed && event != kEventContourOpen && event != kEventChainAbandoned) return false;
  RedrawChainedElements(form);
  return true;
}

void RedrawChainedElements(TDrawForm& form) {
  // Entries whose Element is not an index into the drawing's list are skipped.
  for (int k = 0; k < form.ContourBuffer.ContourCount; ++k) {
    const int i = form.ContourBuffer[k].Element;
    if (i >= 0 && i < int(form.drawing.Elements.size())) form.DrawElement(i, form.drawing.Elements[i].Color);
  }
}

}  // namespace jv

// Uses the main window host without a check, so callers must have made sure that it exists. Input
// stays closed until the parameters are confirmed at step 1.
void TDrawForm::StartMachiningCommand(int promptId) {
  jv::CommandHost* main = jv::MainWindowHost;
  InitToolPosition();
  ShowPrompt(promptId);
  SetInputState(0, 0, 0, 0);
  main->WithdrawRepeatValue();
  main->EnableCamParameters(true);
  main->SetCommandStep(1);
}
