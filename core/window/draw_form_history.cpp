// Undo and redo as the main window's actions call them: the model takes the
// group back and the window draws what changed.
#include "core/model/event_codes.h"
#include "core/model/undo_history.h"
#include "core/window/draw_form.h"
#include "platform/text/language_texts.h"
#include "platform/ui/ui_services.h"

namespace {

// `nothingText` says why nothing was taken back. Undo and redo come as
// often from Ctrl+Z and Ctrl+A as from their buttons: the reason goes to
// the status bar, where it takes no keys.
void Finish(TDrawForm& form, jv::HistoryStep step, int nothingText) {
  switch (step) {
    case jv::HistoryStep::Beep:
      jv::Ui().Beep();
      [[fallthrough]];
    case jv::HistoryStep::NotFound:
      jv::Ui().Note(jv::ProgramTexts().TextById(nothingText));
      return;
    case jv::HistoryStep::Done:
      // The model marked the drawing modified. The running command may hold
      // elements that are gone now: it starts again.
      form.ExecuteCommand(jv::kEventStart);
      return;
  }
}

}  // namespace

void TDrawForm::UndoEdit() { Finish(*this, jv::UndoEdit(drawing, Painter()), jv::kNothingToUndoText); }

void TDrawForm::RedoEdit() { Finish(*this, jv::RedoEdit(drawing, Painter()), jv::kNothingToRedoText); }
