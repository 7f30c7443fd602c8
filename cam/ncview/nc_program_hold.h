#pragma once
// While a run of the NC view reads the editor's program between events, the
// program stays as it is: the editor shows the block that runs and takes no
// edit, and a key or a drop that would change the text is refused with a
// note in the status bar (no box: the next keys go where they went).
#include <QPointer>
#include <memory>

class QObject;
class QPlainTextEdit;

namespace jv {

class NcProgramHold {
 public:
  // `holds` counts the holds under way; the outermost one locks the editor
  // and gives it back as it was.
  NcProgramHold(QPlainTextEdit* editor, std::shared_ptr<int> holds);
  ~NcProgramHold();
  NcProgramHold(const NcProgramHold&) = delete;
  NcProgramHold& operator=(const NcProgramHold&) = delete;

 private:
  std::shared_ptr<int> holds_;
  QPointer<QPlainTextEdit> editor_;
  QPointer<QObject> refusal_;
  int flags_ = 0;
  bool inputMethod_ = false;
};

// The note a refused change of the held program gives.
void SayNcProgramHeld();

}  // namespace jv
