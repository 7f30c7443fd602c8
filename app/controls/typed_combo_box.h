#pragma once
// An editable combo box keeps what is typed: its list offers texts to pick,
// but typing is never completed from the list (a 2 typed where "20.0" is
// listed would be stored as 20).
class QComboBox;

namespace jv {

// Makes the box editable, without completion and without adding typed
// texts to its list.
void KeepTypedText(QComboBox* box);

}  // namespace jv
