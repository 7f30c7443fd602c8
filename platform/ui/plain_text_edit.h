#pragma once
// The program's plain text editor (the NC editor, the CAM page's NC text
// lists, the quick texts, the insert-text box, the read-only texts). Every
// road that brings text in from outside (Ctrl+V, Shift+Insert, the middle
// button's selection, a popup's Paste, a drop) passes through one pair of
// calls here, so one rule holds for all:
// - a paste of nothing pastes nothing. An X11 clipboard nobody owns (none
//   copied since the display started, or the program that copied ended)
//   gives mime data of no format, which Qt 6.4's text control reads past
//   its end: the program ended with a segmentation fault;
// - local files brought in (dropped, or pasted after a file manager's copy)
//   are never written as file:// lines: they go to `FilesBrought`, and an
//   editor without one refuses them (the cursor at a drop, a note at a
//   paste).
#include <QPlainTextEdit>

#include <functional>
#include <string>
#include <vector>

class QMimeData;

namespace jv {

// The text that says files cannot be put into an editor of text.
constexpr int kFilesNotTakenText = 0x0420;

// True for mime data that holds nothing an editor could take (none, or of
// no format at all).
bool HoldsNothingToPaste(const QMimeData* source);

// The local files the mime data brings, by the bytes of their names;
// `others` is set when it also names something that is no local file.
std::vector<std::string> LocalFilesOf(const QMimeData& source, bool& others);

class PlainTextEdit : public QPlainTextEdit {
 public:
  explicit PlainTextEdit(QWidget* parent = nullptr);

  // Takes local files brought into the editor (their names, and whether
  // anything else came with them).
  std::function<void(const std::vector<std::string>& files, bool others)> FilesBrought;

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace jv
