#pragma once
// The file list of the program's file dialogs: sizes and dates in the
// language in use, the program's own kinds of file named by their texts,
// and columns as wide as what they show.
class QFileDialog;

// Puts the list's words and widths in place; before the dialog is shown.
void SetUpFileList(QFileDialog& dialog);
