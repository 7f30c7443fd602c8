// Copies of elements of other layers into the current layer: one picked
// element (8160) or a chained contour (8170), in place.
#include "app/controls/error_boxes.h"
#include "commands/edit/chain_session.h"
#include "commands/edit/edit_command_support.h"
#include "commands/edit/transform_selection.h"
#include "core/model/undo_history.h"

namespace {

using namespace jv;
using namespace jv::edit;

bool OnCurrentPageAndLayer(const jorvak::Drawing& d, int i) {
  const jorvak::tgDrawBase& e = d.Elements[i];
  return e.Page == d.CurrentPage && e.Layer == d.CurrentLayer;
}

// The copy of the element at `source` on the current page and layer, drawn
// in its own colour; -1 when the store is full.
int CopyToCurrentLayer(TDrawForm& f, int source) {
  jorvak::Drawing& d = f.drawing;
  // Moved by nothing: a curve or hatching still gets a store entry of its own.
  const auto inPlace = [](jorvak::Drawing& dr, jorvak::tgDrawBase& e) {
    TranslateElement(dr, e, 0, 0);
    return true;
  };
  const int c = CopyElement(d, source, inPlace, false);
  if (c < 0) return -1;
  d.Elements[c].Page = d.CurrentPage;
  d.Elements[c].Layer = d.CurrentLayer;
  f.DrawElement(c, d.Elements[c].Color);
  return c;
}

bool PickedIn(const TDrawForm& f, int event) {
  const int i = f.input.PickedElement;
  return event == kEventPickedElement && i >= 0 && i < static_cast<int>(f.drawing.Elements.size());
}

}  // namespace

void TDrawForm::SingleCopyCommand(int event) {
  if (Step() == 0) {
    ShowPrompt(0x8161);
    SetInputState(0x0FFF, 0, 0, 0);
    SetStep(1);
    return;
  }
  if (!PickedIn(*this, event)) {
    Beep();
    return;
  }
  const int source = input.PickedElement;
  if (OnCurrentPageAndLayer(drawing, source)) {
    ShowErrorText(0x8162);
    return;
  }
  input.PickedElement = -1;
  const int c = CopyToCurrentLayer(*this, source);
  if (c >= 0 && jorvak::RecordUndo(drawing, 0, c)) jorvak::CommitUndoGroup(drawing);
  Restart(*this);
}

void TDrawForm::ContourCopyCommand(int event) {
  switch (Step()) {
    case 0:
      ShowPrompt(0x8171);
      SetInputState(0x0A, 0, 0, 0);
      SetStep(1);
      return;
    case 1: {
      if (!PickedIn(*this, event)) {
        Beep();
        return;
      }
      const int start = input.PickedElement;
      if (OnCurrentPageAndLayer(drawing, start)) {
        ShowErrorText(0x8172);
        return;
      }
      SetInputState(0, 0, 0, 0);
      input.PickedElement = -1;
      SetStep(2);
      if (!StartChaining(*this, start)) {
        SetInputState(0x0A, 0, 0, 0);
        SetStep(1);
      }
      return;
    }
    default:
      if (event == kEventContourClosed || event == kEventContourOpen) {
        RedrawChained(*this);
        const jorvak::ContourBuffer& b = ChainedContour();
        bool any = false;
        for (int k = 0; k < b.ContourCount && k < jorvak::kContourCapacity; ++k) {
          const int i = b[k].Element;
          if (i < 0 || i >= static_cast<int>(drawing.Elements.size())) continue;
          const int c = CopyToCurrentLayer(*this, i);
          if (c < 0) break;
          any = jorvak::RecordUndo(drawing, 10, c) || any;
        }
        if (any) jorvak::CommitUndoGroup(drawing);
        Restart(*this);
      } else if (event == kEventChainAbandoned) {
        RedrawChained(*this);
        Restart(*this);
      }
      return;
  }
}
