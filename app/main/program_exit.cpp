// The end of the program: ファイル ▸ 終了, the window's close, SIGTERM and
// the desktop's log-out all ask for every unsaved document first; a program
// that is asking or ending refuses names handed over by later starts, so
// that each opens its file itself.
#include <QCloseEvent>

#include "app/main/main_form.h"

bool TMainForm::ConfirmExit() {
  // A second request while the questions are open (a signal, the log-out)
  // waits for their answers.
  if (exitState_ != ExitState::Running) return false;
  exitState_ = ExitState::Asking;
  const bool agreed = ConfirmDiscard() && MayDropNcProgram();
  exitState_ = ExitState::Running;
  return agreed;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (exitState_ == ExitState::Asking || !ConfirmExit()) {
    event->ignore();
    return;
  }
  exitState_ = ExitState::Ended;
  // Files still waiting here are never opened by this program: their starts
  // open them.
  RefuseHandedFiles();
  event->accept();
}
