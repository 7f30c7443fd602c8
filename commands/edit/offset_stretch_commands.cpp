// Parallel copies of lines, circles and arcs (8120), and copies of
// elements of other layers into the current layer: one picked element
// (8160) or a chained contour (8170), in place.
#include <cmath>

#include "app/controls/error_boxes.h"
#include "app/main/main_form.h"
#include "app/main/typed_input.h"
#include "app/settings/config_dlg.h"
#include "commands/edit/chain_session.h"
#include "commands/edit/edit_command_support.h"
#include "commands/edit/transform_selection.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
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

// The offset distance lasts for the whole run of the program.
double offsetDistance = 10;

// A typed distance: accepted, it is kept and shown in the offset message.
void TakeOffsetDistance(TDrawForm& f) {
  const double v = f.input.TypedValue;
  if (!(v >= 0.001 && v <= 100000)) {
    ShowErrorText(0x8122);
    return;
  }
  offsetDistance = v;
  f.ShowMessageText(TMainForm::TextById(0x8123) + GeneralNumber(v));
  f.SetInputState(0x0E, kInputValue, 0, 0);
  if (MainForm) MainForm->WithdrawRepeatValue();
  SetStep(2);
}

int OffsetColour() {
  jorvak::ModelSettings s;
  if (ConfigDlg) s.AutoPenLine = ConfigDlg->AutoPenLine;
  s.PenColor = PenColor();
  return jorvak::GetLineColor(s);
}

// The parallel copy of the picked line, circle or arc on the side of the
// click; -1 (after its message, for a circle or arc that would vanish) when
// nothing is made.
int OffsetCopy(TDrawForm& f, const jorvak::tgDrawBase& e, double px, double py, double dist) {
  const int colour = OffsetColour(), type = PenLineType(), width = PenLineWidth();
  if (e.Type == jorvak::kLine) {
    double a = 0, b = 0, c = 0, ux = 0, uy = 0;
    jorvak::LineEquation(e.R(0), e.R(1), e.R(2), e.R(3), a, b, c);
    const double o = a * px + b * py + c >= 0 ? -dist : dist;
    jorvak::UnitVector(e.R(0), e.R(1), e.R(2), e.R(3), ux, uy);
    return jorvak::AddLineElement(f.drawing, colour, type, width, e.R(0) + o * uy, e.R(1) - o * ux,
                                  e.R(2) + o * uy, e.R(3) - o * ux, f.Painter());
  }
  const double r = e.R(2);
  const double nr = jorvak::PointDistance(px, py, e.R(0), e.R(1)) >= r ? r + dist : r - dist;
  if (nr <= 0.00005) {
    ShowErrorText(e.Type == jorvak::kCircle ? 0x8124 : 0x8125);
    return -1;
  }
  if (e.Type == jorvak::kCircle)
    return jorvak::AddCircleElement(f.drawing, colour, type, width, e.R(0), e.R(1), nr, f.Painter());
  return jorvak::AddArcElement(f.drawing, colour, type, width, e.R(0), e.R(1), nr, e.R(3), e.R(4), f.Painter());
}

}  // namespace

void TDrawForm::OffsetCommand(int event) {
  switch (Step()) {
    case 0:
      ShowPrompt(0x8121);
      SetInputState(0, kInputValue, 0, 0);
      if (MainForm) MainForm->OfferRepeatValue(offsetDistance);
      SetStep(1);
      return;
    case 1:
      if (event != kEventTyped) return Beep();
      TakeOffsetDistance(*this);
      return;
    default: {
      if (event == kEventTyped) return TakeOffsetDistance(*this);
      if (!PickedIn(*this, event)) return Beep();
      const jorvak::tgDrawBase picked = drawing.Elements[input.PickedElement];
      if (picked.Type != jorvak::kLine && picked.Type != jorvak::kCircle && picked.Type != jorvak::kArc)
        return Beep();
      const int c = OffsetCopy(*this, picked, input.CurrentPoint.x, input.CurrentPoint.y, offsetDistance);
      if (c >= 0 && jorvak::RecordUndo(drawing, 0, c)) jorvak::CommitUndoGroup(drawing);
      return;
    }
  }
}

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
