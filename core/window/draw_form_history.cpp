// Undo and redo as the main window's actions call them: the model takes the
// group back and the window draws what changed.
#include "core/model/event_codes.h"
#include "core/model/undo_history.h"
#include "core/window/draw_form.h"
#include "platform/ui/ui_services.h"

namespace {

void Finish(TDrawForm& form, jv::HistoryStep step) {
  switch (step) {
    case jv::HistoryStep::Beep: jv::Ui().Beep(); return;
    case jv::HistoryStep::NotFound: return;
    case jv::HistoryStep::Done:
      // The model marked the drawing modified. The running command may hold
      // elements that are gone now: it starts again.
      form.ExecuteCommand(jv::kEventStart);
      return;
  }
}

}  // namespace

void TDrawForm::UndoEdit() { Finish(*this, jv::UndoEdit(drawing, Painter())); }

void TDrawForm::RedoEdit() { Finish(*this, jv::RedoEdit(drawing, Painter())); }
