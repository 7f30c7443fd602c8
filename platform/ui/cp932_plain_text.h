#pragma once
// A plain text edit whose lines are kept and used as CP932 bytes (the NC
// editor, the NC text lists): what comes into it that CP932 lacks becomes
// "?" as it comes, so that no road that takes its lines out loses one.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace jv {

// The edit's lines as CP932 bytes; an empty edit has none. A character
// CP932 lacks, which a kept edit never holds, is written "?".
std::vector<std::string> Cp932Lines(const QPlainTextEdit& edit);

// Puts the lines of CP932 bytes into the edit (its undo history starts
// anew). A byte sequence CP932 does not decode becomes "?"; the result is
// how many did.
std::size_t SetCp932Lines(QPlainTextEdit& edit, const std::vector<std::string>& lines);

// From now on every character CP932 lacks that comes into the edit (typed,
// pasted, dropped, set, undone) becomes "?" as it comes, in the same undo
// step; `told` hears how many, once per change that replaced any.
void KeepToCp932(QPlainTextEdit& edit, std::function<void(std::size_t replaced)> told);

// The text that says characters of NC text were made "?"; the count follows.
constexpr int kNcTextReplacedText = 0xB30B;

// KeepToCp932 for an editor of NC text (the NC editor, the CAM page's lists,
// the insert-text box), where a control character other than the tab (one
// pasted from a terminal or a PDF) becomes "?" as well, as the machine's
// control would choke on it: each change that made "?" says how many in the
// status bar. No box comes up: the next keys go on into the editor.
void KeepNcTextToCp932(QPlainTextEdit& edit);

}  // namespace jv
