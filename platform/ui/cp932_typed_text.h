#pragma once
// Fields whose text becomes the drawing's texts and names (the command
// input box, the note and dimension texts of the dialogs, layer names, the
// quick texts): a character CP932 lacks becomes "?" as it is typed, and
// the status bar says how many did. No box comes up, so the keys typed
// after it go on into the field.
#include <cstddef>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace jv {

// The text that says characters typed were made "?"; the count follows.
constexpr int kTypedCharactersReplacedText = 0x040E;

// That note, for `count` characters (nothing for none).
void SayTypedCharactersReplaced(std::size_t count);

// From now on every character CP932 lacks that comes into the edit (typed,
// pasted, dropped, set) becomes "?" as it comes, the caret staying after
// what was typed; `told` hears how many, once per change that replaced any.
void KeepToCp932(QLineEdit& edit, std::function<void(std::size_t replaced)> told);

// KeepToCp932 with the note above, for a line edit, the line edit of an
// editable combo box, and a plain text edit of one text a line.
void KeepTypedTextToCp932(QLineEdit& edit);
void KeepTypedTextToCp932(QComboBox& box);
void KeepTypedTextToCp932(QPlainTextEdit& edit);

}  // namespace jv
