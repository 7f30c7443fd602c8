// The trap commands: trapped elements are what the move, copy and work-file
// commands act on. Trapping and releasing are no change of the drawing:
// nothing is recorded for undo and Modified stays as it was.
#include "platform/ui/error_boxes.h"
#include "commands/edit/contour_pick.h"
#include "commands/edit/edit_command_support.h"
#include "core/model/undo_history.h"
#include "core/display/element_drawing.h"

namespace {

using namespace jv;
using namespace jv::edit;


WindowCorners trapCorner;
uint8_t contourStartTrapped = 0;

void SetTrapped(TDrawForm& f, int i, bool trapped) {
  f.drawing.Elements[i].Trapped = trapped ? 1 : 0;
  f.DrawElement(i, trapped ? kColorTrapped : f.drawing.Elements[i].Color);
}

// The yes/no commands 8030-8060 share their steps.
template <class Operation>
void YesNoCommand(TDrawForm& f, int event, int prompt, Operation op) {
  if (Step() == 0) {
    f.ShowPrompt(prompt);
    f.SetInputState(0, kInputYesNo, 0, 0);
    SetStep(1);
    return;
  }
  if (event == kEventYes) {
    op();
    Restart(f);
  } else if (event == kEventNo) {
    Restart(f);
  } else {
    Beep();
  }
}

bool TrappedOnCurrentLayer(const jv::Drawing& d, const jv::tgDrawBase& e) {
  return e.Trapped && OnCurrentLayer(d, e);
}

}  // namespace

void TDrawForm::WindowTrapCommand(int event) {
  if (Step() == 0) {
    ShowPrompt(0x8001);
    SetInputState(kPickFreePoint, 0, 0, 0);
    SetStep(1);
    return;
  }
  TrapWindow w;
  if (!WindowCornerStep(*this, event, 0x8002, trapCorner, w)) return;
  int taken = 0;
  {
    BusyCursor busy;
    for (int i = 0; i < static_cast<int>(drawing.Elements.size()); ++i) {
      if (!WindowCandidate(drawing, drawing.Elements[i], false)) continue;
      if (!TouchesWindow(*this, i, w)) continue;
      SetTrapped(*this, i, true);
      ++taken;
    }
  }
  if (taken == 0) Beep();
  Restart(*this);
}

void TDrawForm::ContourTrapCommand(int event) {
  switch (Step()) {
    case 0:
      ShowPrompt(0x8011);
      SetInputState(0x800A, 0, 0, 0);
      SetStep(1);
      return;
    case 1: {
      if (event != kEventPickedElement || input.PickedElement < 0) {
        Beep();
        return;
      }
      const int start = input.PickedElement;
      contourStartTrapped = drawing.Elements[start].Trapped;
      SetInputState(0, 0, 0, 0);
      input.PickedElement = -1;
      SetStep(2);
      if (!StartChaining(*this, start)) {
        SetInputState(0x800A, 0, 0, 0);
        SetStep(1);
      }
      return;
    }
    default:
      if (event == kEventContourClosed || event == kEventContourOpen) {
        const jv::ContourBuffer& b = ContourBuffer;
        for (int k = 0; k < b.ContourCount && k < jv::kContourCapacity; ++k) {
          const int i = b[k].Element;
          if (i >= 0 && i < static_cast<int>(drawing.Elements.size())) SetTrapped(*this, i, !contourStartTrapped);
        }
        Restart(*this);
      } else if (event == kEventChainAbandoned) {
        RedrawChainedContour(*this);
        Restart(*this);
      }
      return;
  }
}

void TDrawForm::ToggleTrapCommand(int event) {
  if (Step() == 0) {
    ShowPrompt(0x8021);
    SetInputState(0x8FFF, 0, 0, 0);
    SetStep(1);
    return;
  }
  if (event != kEventPickedElement || input.PickedElement < 0) {
    Beep();
    return;
  }
  const int i = input.PickedElement;
  input.PickedElement = -1;  // the highlight goes with the new colour
  SetTrapped(*this, i, !drawing.Elements[i].Trapped);
}

void TDrawForm::ReleaseTrapCommand(int event) {
  YesNoCommand(*this, event, 0x8031, [this] {
    BusyCursor busy;
    for (int i = 0; i < static_cast<int>(drawing.Elements.size()); ++i) {
      const auto& e = drawing.Elements[i];
      if (!e.Deleted && e.Trapped && e.Page == drawing.CurrentPage) SetTrapped(*this, i, false);
    }
  });
}

void TDrawForm::DeleteTrappedCommand(int event) {
  YesNoCommand(*this, event, 0x8041, [this] {
    bool any = false;
    {
      BusyCursor busy;
      for (int i = 0; i < static_cast<int>(drawing.Elements.size()); ++i) {
        if (!TrappedOnCurrentLayer(drawing, drawing.Elements[i])) continue;
        any = jv::RecordUndo(drawing, 11, i) || any;
        // The trapped flag stays with the deleted element: undoing a
        // deletion only clears the deleted flag, and the element is to
        // come back trapped. Nothing looks at the flag of a deleted element.
        drawing.Elements[i].Deleted = 1;
        DrawElement(i, kEraseColour);
      }
    }
    if (any)
      jv::CommitUndoGroup(drawing);
    else
      ShowErrorText(0x8042);
  });
}

// Line type and colour of the trapped elements; `change` gives one element
// its new attribute and returns the colour to draw it in before it is
// trapped again (20 keeps the trap colour).
template <class Change>
static void ChangeTrapped(TDrawForm& f, Change change) {
  bool any = false;
  {
    BusyCursor busy;
    for (int i = 0; i < static_cast<int>(f.drawing.Elements.size()); ++i) {
      if (!TrappedOnCurrentLayer(f.drawing, f.drawing.Elements[i])) continue;
      any = jv::RecordUndo(f.drawing, 12, i) || any;
      auto& e = f.drawing.Elements[i];
      e.Trapped = 0;
      f.DrawElement(i, kEraseColour);
      f.DrawElement(i, change(e));
      e.Trapped = 1;
    }
  }
  if (any)
    jv::CommitUndoGroup(f.drawing);
  else
    Beep();
}

void TDrawForm::TrappedLineTypeCommand(int event) {
  YesNoCommand(*this, event, 0x8051, [this] {
    ChangeTrapped(*this, [](jv::tgDrawBase& e) {
      e.LineType = static_cast<uint8_t>(PenLineType());
      e.LineWidth = static_cast<uint8_t>(PenLineWidth());
      return kColorTrapped;
    });
  });
}

void TDrawForm::TrappedColorCommand(int event) {
  // An element's colour index is 0-15: the automatic colour is refused
  // before anything is recorded.
  if (Step() != 0 && event == kEventYes && PenColor() < 0) {
    Beep();
    return;
  }
  YesNoCommand(*this, event, 0x8061, [this] {
    ChangeTrapped(*this, [](jv::tgDrawBase& e) {
      e.Color = static_cast<uint8_t>(PenColor());
      return static_cast<int>(e.Color);
    });
  });
}
