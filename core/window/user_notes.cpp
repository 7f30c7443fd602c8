#include "core/window/user_notes.h"

#include "core/contours/contour_offset.h"
#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui_services.h"

namespace jv {
namespace {

// Notes of the file readers and writers, and of the contour offset, that
// the language files word for the language in use.
struct WordedNote {
  const char* text;
  int id;
};
constexpr WordedNote kWordedNotes[] = {{"保存に失敗しました！", 0x0382},
                                       {"ファイルが開けませんでした！", 0x0383},
                                       {kOffsetPartLeftOutText, kOffsetPartLeftOutTextId},
                                       {kOffsetTooNarrowText, kOffsetTooNarrowTextId},
                                       {kOffsetPastLimitText, kOffsetPastLimitTextId}};

std::string NoteText(const std::string& note) {
  for (const WordedNote& w : kWordedNotes) {
    if (note != w.text) continue;
    const std::string worded = ProgramTexts().TextById(w.id);
    if (!worded.empty()) return worded;
  }
  // The notes are the program's own texts, all of which CP932 holds.
  return Cp932Literal(note);
}

}  // namespace

void ShowUserNotes(const jv::UserNotes& notes) {
  for (const jv::UserNote& note : notes) {
    const std::string text = NoteText(note.text);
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
