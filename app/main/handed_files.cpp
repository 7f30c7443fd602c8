// Files handed to the running program from outside: by a later start of the
// program and by a drop on the window. They wait while anything the user has
// open may still act on the drawing it was opened for (a dialog or question
// box, a pop-up menu, a drag, a nested event loop under which such code
// waits) and open from the window's own event loop, one after another.
#include <QApplication>
#include <QThread>
#include <QTimer>

#include "app/main/main_form.h"
#include "app/main/second_start.h"
#include "core/window/draw_form.h"

namespace {

// How often a waiting file looks whether the way is clear.
constexpr int kRetryMs = 50;

}  // namespace

void TMainForm::HandOverFile(const std::string& fileName) {
  handedFiles_.push_back(fileName);
  // The user sees the window that will open it, and the dialog that keeps
  // it waiting.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  if (!handedFileTimer_) {
    handedFileTimer_ = new QTimer(this);
    handedFileTimer_->setInterval(kRetryMs);
    connect(handedFileTimer_, &QTimer::timeout, this, [this] { OpenHandedFiles(); });
  }
  // Never at once: the message or drop that brought it is still being handled.
  handedFileTimer_->start();
}

bool TMainForm::CanOpenHandedFile() const {
  return DrawForm && !openingHandedFile_ && QThread::currentThread()->loopLevel() <= RestLoopLevel &&
         !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
         QGuiApplication::mouseButtons() == Qt::NoButton;
}

void TMainForm::OpenHandedFiles() {
  if (handedFiles_.empty()) {
    handedFileTimer_->stop();
    return;
  }
  if (!CanOpenHandedFile()) return;
  const std::string fileName = handedFiles_.front();
  handedFiles_.pop_front();
  // Its discard question and messages open boxes of their own: meanwhile
  // the next file waits.
  openingHandedFile_ = true;
  OpenDrawingFile(fileName);
  openingHandedFile_ = false;
  if (handedFiles_.empty()) handedFileTimer_->stop();
}

bool TMainForm::CopyDataReceived(int identifier, const std::string& fileName) {
  if (identifier != 1) return false;
  HandOverFile(fileName);
  return true;
}

bool TMainForm::ListenForSecondStarts(const QString& serverName) {
  auto* server = new jv::SecondStartServer(
      serverName, [this](int identifier, const std::string& fileName) { return CopyDataReceived(identifier, fileName); },
      this);
  return server->Listening();
}
