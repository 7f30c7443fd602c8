#pragma once
// A note said while a dialog is in front: a line inside that dialog, by
// the field that has the focus, where the user is looking. It takes no key
// and no click, and goes by itself after a while or with the dialog.
class QString;
class QWidget;

namespace jv {

// The object name of the note's label, for tests.
inline constexpr const char* kDialogNoteName = "DialogNote";

void ShowDialogNote(QWidget* dialog, const QString& text);

}  // namespace jv
