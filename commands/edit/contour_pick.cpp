#include "commands/edit/contour_pick.h"

#include "commands/edit/edit_command_support.h"

namespace jv::edit {

namespace {

// Followed from the pick on only, an open chain picked past its first
// element lost the elements before it: a perimeter too short, a copy or a
// trap of part of the chain, all without a word. The chain is taken whole,
// as the line cut and the offset copies take it.
int ChainWhole(TDrawForm& f, int element) {
  const int started = f.ChainContour(element, f.input.CurrentPoint.x, f.input.CurrentPoint.y);
  if (started == 1) f.Chain.WholeChain = true;
  return started;
}

}  // namespace

bool StartChaining(TDrawForm& f, int element) {
  if (ChainWhole(f, element) != 1) return false;
  f.StartContourChoice();
  return true;
}

bool PickAndChain(TDrawForm& f, int event, int chainStep) {
  const int i = f.input.PickedElement;
  if (event != kEventPickedElement || i < 0 || i >= static_cast<int>(f.drawing.Elements.size())) {
    Beep();
    return false;
  }
  if (ChainWhole(f, i) <= 0) return false;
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
