// The end of the program: ファイル ▸ 終了, the window's close, SIGTERM,
// SIGINT, SIGHUP (the terminal closed) and the desktop's log-out all ask for
// every unsaved document and the stages waiting for machining end first; a
// program that is asking or ending refuses names handed over by later
// starts, so that each opens its file itself.
#include <QCloseEvent>
#include <QTimer>

#include "app/controls/settings_file_write.h"
#include "app/main/main_form.h"

bool TMainForm::ConfirmExit() {
  // A second request while the questions are open (a signal, the log-out)
  // waits for their answers.
  if (exitState_ != ExitState::Running) return false;
  exitState_ = ExitState::Asking;
  const bool agreed = ConfirmDiscard() && MayDropStages() && MayDropNcProgram();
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

void TMainForm::CloseWhenAtRest() {
  // A wait for another program's settings turn, the exit's or a dialog's,
  // would hold the program past its end.
  jv::EndSettingsWaits(exitState_ == ExitState::Ended);
  // The exit's own questions are open: their answers answer this request.
  if (exitState_ != ExitState::Running) return;
  // Under a box the window would go and the box stay; once the boxes are
  // answered the program would run on with no window, its socket taking
  // the files of later starts.
  closeWanted_ = true;
  if (!closeTimer_) {
    closeTimer_ = new QTimer(this);
    closeTimer_->setInterval(50);
    connect(closeTimer_, &QTimer::timeout, this, [this] { CloseIfWanted(); });
  }
  closeTimer_->start();
  CloseIfWanted();
}

void TMainForm::CloseIfWanted() {
  if (closeWanted_ && !AtRest()) return;
  closeTimer_->stop();
  if (!closeWanted_) return;
  closeWanted_ = false;
  if (!close()) jv::KeepSettingsWaits();
}
