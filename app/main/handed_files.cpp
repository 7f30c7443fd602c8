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

void TMainForm::HandOverFile(const std::string& fileName, jv::HandOverReply reply) {
  handedFiles_.push_back({fileName, std::move(reply)});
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

bool TMainForm::AtRest() const {
  return QThread::currentThread()->loopLevel() == RestLoopLevel && !QApplication::activeModalWidget() &&
         !QApplication::activePopupWidget();
}

void TMainForm::SayWhenAtRest(std::function<void()> say) {
  if (exitState_ != ExitState::Running) return;
  if (AtRest()) return say();
  QTimer::singleShot(kRetryMs, this, [this, say = std::move(say)]() mutable { SayWhenAtRest(std::move(say)); });
}

bool TMainForm::TakesHandedFiles() const {
  // A program told to end, or without its window, would never show it.
  return exitState_ == ExitState::Running && !closeWanted_ && isVisible();
}

bool TMainForm::CanOpenHandedFile() const {
  return DrawForm && !openingHandedFile_ && TakesHandedFiles() && AtRest() &&
         QGuiApplication::mouseButtons() == Qt::NoButton;
}

void TMainForm::OpenHandedFiles() {
  if (handedFiles_.empty()) {
    handedFileTimer_->stop();
    return;
  }
  if (!CanOpenHandedFile()) return;
  HandedFile file = std::move(handedFiles_.front());
  handedFiles_.pop_front();
  if (handedFiles_.empty()) handedFileTimer_->stop();
  // A start that gave up waiting opens the file itself.
  if (!file.reply.Take()) return;
  // Its discard question and messages open boxes of their own: meanwhile
  // the next file waits.
  openingHandedFile_ = true;
  OpenDrawingFile(file.name);
  openingHandedFile_ = false;
}

void TMainForm::RefuseHandedFiles() {
  std::deque<HandedFile> waiting;
  waiting.swap(handedFiles_);
  for (HandedFile& file : waiting) file.reply.Refuse();
}

bool TMainForm::CopyDataReceived(int identifier, const std::string& fileName, jv::HandOverReply reply) {
  if (identifier != 1 || !TakesHandedFiles()) {
    reply.Refuse();
    return false;
  }
  HandOverFile(fileName, std::move(reply));
  return true;
}

bool TMainForm::ListenForSecondStarts(const QString& serverName) {
  auto* server = new jv::SecondStartServer(
      serverName,
      [this](int identifier, const std::string& fileName, jv::HandOverReply reply) {
        CopyDataReceived(identifier, fileName, std::move(reply));
      },
      this);
  server->ended = [this](const std::string& fileName, jv::HandOverEnd end) {
    if (HandOverEnded) HandOverEnded(fileName, end);
  };
  return server->Listening();
}
