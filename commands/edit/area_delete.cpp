// Area delete: the candidates of a window on the current layer are shown
// highlighted and deleted together after a yes.
#include "commands/edit/edit_command_support.h"
#include "core/model/undo_history.h"

namespace {
// Kept outside the command because it returns to the caller between the events that give the
// window.
jv::edit::WindowCorners areaCorner;
}  // namespace

// Runs as a state machine over Step(), one call per event. The WorkMark flags carry the selection
// from the window step to the answer.
void TDrawForm::AreaDeleteCommand(int event) {
  using namespace jv;
  using namespace jv::edit;
  auto& elements = drawing.Elements;
  const int count = static_cast<int>(elements.size());
  switch (Step()) {
    case 0:
      ShowPrompt(0x7081);
      SetInputState(kPickFreePoint, 0, 0, 0);
      SetStep(1);
      return;
    case 1:
    case 2: {
      TrapWindow w;
      if (!WindowCornerStep(*this, event, 0x7082, areaCorner, w)) return;
      int found = 0;
      for (int i = 0; i < count; ++i) {
        // Cleared before the tests, so a mark left on an element outside the window cannot get it
        // deleted.
        elements[i].WorkMark = 0;
        if (!WindowCandidate(drawing, elements[i], true) || !TouchesWindow(*this, i, w)) continue;
        DrawElement(i, kHighlightColour);
        elements[i].WorkMark = 1;
        ++found;
      }
      if (found == 0) {
        Beep();
        Restart(*this);
        return;
      }
      ShowPrompt(0x7083);
      SetInputState(0, kInputYesNo, 0, 0);
      SetStep(3);
      return;
    }
    default:
      if (event == kEventYes) {
        bool any = false;
        {
          BusyCursor busy;
          for (int i = 0; i < count; ++i) {
            if (!elements[i].WorkMark) continue;
            DrawElement(i, kEraseColour);
            // RecordUndo stands left of the ||, so it runs for each marked element; the other way
            // round it would be skipped after the first success.
            any = jv::RecordUndo(drawing, 11, i) || any;
            // The element is only flagged and stays in the list, so the indices remain valid.
            elements[i].Deleted = 1;
          }
        }
        if (any) jv::CommitUndoGroup(drawing);
      } else if (event == kEventNo) {
        for (int i = 0; i < count; ++i)
          if (elements[i].WorkMark) DrawElement(i, elements[i].Color);
      } else {
        // Any other event leaves step and marks alone, and the question stays open.
        Beep();
        return;
      }
      // The marks have served their purpose; later commands start clean.
      for (auto& e : elements) e.WorkMark = 0;
      Restart(*this);
      return;
  }
}
