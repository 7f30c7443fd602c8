// Messages that the drawing's operations leave for the window to show.
#pragma once

#include <string>
#include <vector>

namespace jv {

enum class NoteKind {
  PlainMessage,    // a plain message box
  StopBox,         // stop icon, titled with the message-box caption
  ExclamationBox,  // exclamation icon, titled with the message-box caption
  ErrorBox,        // beep and the error box "オペレーションエラー"
  Beep,            // a beep alone
};

// The text is UTF-8: these are the program's own fixed texts, never bytes
// taken from a drawing, and the window hands them straight to Qt.
struct UserNote {
  NoteKind kind = NoteKind::PlainMessage;
  std::string text;
  // The system's words on why an operation failed (UTF-8), shown on a line
  // of their own after the text; empty for most notes.
  std::string reason = {};
  bool operator==(const UserNote&) const = default;
};
using UserNotes = std::vector<UserNote>;

}  // namespace jv
