/*
 * Turns clicks in the drawing window into pocket input and wraps the writing of a stage. A picked
 * circle goes straight into the work buffer, while a line or arc starts a chain that the contour
 * choice then carries on. Page values are copied into the shared CamState, which the stage writing
 * reads.
 */
#include "cam/commands/pocket_window.h"

#include <algorithm>

#include "core/contours/branch_ways.h"
#include "core/contours/contour_chaining.h"
#include "core/contours/neighbour_crossings.h"
#include "core/machining/cam_state.h"
#include "cam/commands/island_pocket_milling.h"
#include "cam/commands/milling_window.h"
#include "cam/commands/pocket_work.h"
#include "core/model/event_codes.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"

namespace jv {
namespace {

// The colour a collected circle is drawn in.
constexpr int kCollectedColour = 20;

}  // namespace

PocketPick PickPocketContour(TDrawForm& form, int event, int choiceStep, PocketContourRole role) {
  const int element = form.input.PickedElement;
  // The range test must come before the type test, which indexes Elements. The mask 0x0E has bits
  // 1 to 3 set, so type 2 (1 << 2 = 4) passes and type 4 (16) is refused.
  if (event != kEventPickedElement || element < 0 || element >= int(form.drawing.Elements.size()) ||
      !(kPickLinesCirclesArcs & (1 << form.drawing.Elements[element].Type))) {
    RefuseEvent(event);
    return PocketPick::Refused;
  }
  const jv::tgDrawBase& e = form.drawing.Elements[element];
  if (e.Type == jv::kCircle) {
    // A full buffer returns before the drawing call, so a circle that was not collected is not
    // shown as collected.
    if (!AppendCircleToPocketWork(form.ContourWorkBuffer, element, e.R(0), e.R(1), e.R(2))) return PocketPick::Full;
    form.DrawElement(element, kCollectedColour);
    return PocketPick::Circle;
  }
  const double x = form.input.CurrentPoint.x, y = form.input.CurrentPoint.y;
  // The island pocket asks only where the ways from a branch differ; its
  // pick on two lines along each other takes the shorter, as its clicks do.
  const bool betweenWays = role != PocketContourRole::Outline;
  const int start = betweenWays ? ShortestAlongAtPick(form.drawing, element, x, y) : element;
  // Leaves before the command step changes, so the user can pick again.
  if (form.ChainContour(start, x, y) == 0) return PocketPick::Refused;
  if (betweenWays) StartBetweenWays(form.drawing, form.ContourBuffer, form.Chain);
  form.SetInputState(0, 0, 0, 0);
  MainWindowHost->SetCommandStep(choiceStep);
  form.StartContourChoice();
  return PocketPick::Chaining;
}

// PocketLevelWriter halves cam.ToolDiameter for its radius, so a diameter of 10 entered on the
// page acts as radius 5 only after this copy.
void TakePocketValues() {
  CamState& cam = Cam();
  const CamPageValues page = MainWindowHost->CamPage();
  cam.ToolDiameter = page.Params.Diameter;
  cam.ToLeft = page.ToLeftDown;
  cam.StartZ = page.Params.BZ;
  cam.EndZ = page.Params.EZ;
}

void AddPocketStage(TDrawForm& form, double px, double py, const std::function<bool()>& write,
                    const std::string& caption) {
  // The stage must exist before write runs, since level lines are appended to the last stage.
  form.AddStage();
  if (write())
    form.AddStageRow(caption, Cam().ToolPosition.x, Cam().ToolPosition.y, px, py);
  else
    form.DropLastStage();
}

}  // namespace jv
