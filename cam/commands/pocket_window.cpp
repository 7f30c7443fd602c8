#include "cam/commands/pocket_window.h"

#include <algorithm>
#include <vector>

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

// Where the island picked meets another island (a side or corner they
// share) the chain takes the loop the pick lies in, when the pick lies in
// one: the loop on its side, running round it counter-clockwise and no
// part of the outer contour. Else the pick lies beside the island, and the
// chain takes the loop on the other side. Asking there would take the
// user's pick of the next island as the answer.
BranchChoice IslandBranch(TDrawForm& form, int element, double x, double y) {
  const std::vector<tgContour> loop = FollowClosedContour(form.drawing, element, x, y, kChainTolerance,
                                                          BranchChoice::PickSide);
  if (loop.empty() || HeldArea(loop) <= 0) return BranchChoice::FarSide;
  std::vector<char> outer(form.drawing.Elements.size(), 0);
  const std::span<const tgContour> work(form.ContourWorkBuffer.Entries.data(),
                                        size_t(std::clamp(form.ContourWorkBuffer.ContourCount, 0, kContourCapacity)));
  const std::vector<std::span<const tgContour>> collected = WorkContours(work);
  if (!collected.empty())
    for (const tgContour& e : collected.front())
      if (e.Element >= 0 && e.Element < int(outer.size())) outer[size_t(e.Element)] = 1;
  for (const tgContour& e : loop)
    if (e.Element >= 0 && e.Element < int(outer.size()) && outer[size_t(e.Element)]) return BranchChoice::FarSide;
  return BranchChoice::PickSide;
}

// The outline of a pocket with islands is its outermost loop: where an
// island drawn against the outline meets it at a corner, the chain goes on
// round the outline. Picked inside, the chain runs counter-clockwise, and
// the sharpest turn away from the pick keeps to the outside of the drawing;
// picked outside, it runs clockwise and the sharpest turn towards the pick
// does. A loop that does not come back the way that tells it is the
// outside (or does not close) leaves the choice to the user.
BranchChoice OutlineBranch(TDrawForm& form, int element, double x, double y) {
  std::vector<tgContour> loop = FollowClosedContour(form.drawing, element, x, y, kChainTolerance,
                                                    BranchChoice::FarSide);
  if (!loop.empty() && HeldArea(loop) > 0) return BranchChoice::FarSide;
  loop = FollowClosedContour(form.drawing, element, x, y, kChainTolerance, BranchChoice::PickSide);
  if (!loop.empty() && HeldArea(loop) < 0) return BranchChoice::PickSide;
  return BranchChoice::Ask;
}

}  // namespace

PocketPick PickPocketContour(TDrawForm& form, int event, int choiceStep, PocketContourRole role) {
  const int element = form.input.PickedElement;
  if (event != kEventPickedElement || element < 0 || element >= int(form.drawing.Elements.size()) ||
      !(kPickLinesCirclesArcs & (1 << form.drawing.Elements[element].Type))) {
    RefuseEvent(event);
    return PocketPick::Refused;
  }
  const jv::tgDrawBase& e = form.drawing.Elements[element];
  if (e.Type == jv::kCircle) {
    if (!AppendCircleToPocketWork(form.ContourWorkBuffer, element, e.R(0), e.R(1), e.R(2))) return PocketPick::Full;
    form.DrawElement(element, kCollectedColour);
    return PocketPick::Circle;
  }
  const double x = form.input.CurrentPoint.x, y = form.input.CurrentPoint.y;
  const BranchChoice branch = role == PocketContourRole::Island           ? IslandBranch(form, element, x, y)
                              : role == PocketContourRole::IslandsOutline ? OutlineBranch(form, element, x, y)
                                                                          : BranchChoice::Ask;
  if (form.ChainContour(element, x, y) == 0) return PocketPick::Refused;
  form.Chain.Branch = branch;
  form.SetInputState(0, 0, 0, 0);
  MainWindowHost->SetCommandStep(choiceStep);
  form.StartContourChoice();
  return PocketPick::Chaining;
}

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
  form.AddStage();
  if (write())
    form.AddStageRow(caption, Cam().ToolPosition.x, Cam().ToolPosition.y, px, py);
  else
    form.DropLastStage();
}

}  // namespace jv
