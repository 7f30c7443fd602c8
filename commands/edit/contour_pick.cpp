#include "commands/edit/contour_pick.h"

#include "commands/edit/edit_command_support.h"

namespace jv::edit {

bool StartChaining(TDrawForm& f, int element) {
  if (f.ChainContour(element, f.input.CurrentPoint.x, f.input.CurrentPoint.y) != 1) return false;
  f.StartContourChoice();
  return true;
}

bool PickAndChain(TDrawForm& f, int event, int chainStep) {
  const int i = f.input.PickedElement;
  if (event != kEventPickedElement || i < 0 || i >= static_cast<int>(f.drawing.Elements.size())) {
    Beep();
    return false;
  }
  if (f.ChainContour(i, f.input.CurrentPoint.x, f.input.CurrentPoint.y) <= 0) return false;
  f.SetInputState(0, 0, 0, 0);
  SetStep(chainStep);
  f.StartContourChoice();
  return true;
}

void RedrawChainedContour(TDrawForm& f) {
  const jv::ContourBuffer& b = f.ContourBuffer;
  for (int k = 0; k < b.ContourCount && k < jv::kContourCapacity; ++k) {
    const int i = b[k].Element;
    if (i >= 0 && i < static_cast<int>(f.drawing.Elements.size())) f.DrawElement(i, f.drawing.Elements[i].Color);
  }
}

}  // namespace jv::edit
