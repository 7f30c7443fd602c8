#include "core/window/user_notes.h"

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui_services.h"

namespace jv {

void ShowUserNotes(const jv::UserNotes& notes) {
  for (const jv::UserNote& note : notes) {
    // The notes are the program's own texts, all of which CP932 holds.
    const std::string text = Cp932Literal(note.text);
    const std::string caption = ProgramTexts().TextById(0x0300);
    switch (note.kind) {
      case jv::NoteKind::PlainMessage:
        Ui().ShowMessage(text);
        break;
      case jv::NoteKind::StopBox:
        Ui().MessageBox(text, caption, MessageIcon::Stop, MessageButtons::Ok);
        break;
      case jv::NoteKind::ExclamationBox:
        Ui().MessageBox(text, caption, MessageIcon::Exclamation, MessageButtons::Ok);
        break;
      case jv::NoteKind::ErrorBox:
        ShowErrorMessage(text);
        break;
      case jv::NoteKind::Beep:
        Ui().Beep();
        break;
    }
  }
}

}  // namespace jv
