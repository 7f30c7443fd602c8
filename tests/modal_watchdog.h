#pragma once
// A widget test that meets a modal window it does not work (a message box,
// a question, a dialog, a popup menu) would wait in that window's loop until
// the test runner kills the program, and the tests after it would never
// run. The watchdog, on the application of every widget test, closes such
// a window once it has stood unchanged long past anything a test's own
// driver takes to work it, and fails the running test with what it said.
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace jv_test {

class ModalWatchdog : public QObject {
 public:
  // A test's own driver works its windows within milliseconds; this is
  // reached only by a window nobody works.
  static constexpr int kPatienceMs = 30000;

  explicit ModalWatchdog(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ModalWatchdog"));
    auto* timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, [this] { Look(); });
    timer->start();
  }

  // For the watchdog's own test.
  void SetPatience(int ms) { patienceMs_ = ms; }
  int Closed() const { return closed_; }

  static ModalWatchdog* Of(QCoreApplication* app) {
    return app ? app->findChild<ModalWatchdog*>(QStringLiteral("ModalWatchdog"), Qt::FindDirectChildrenOnly)
               : nullptr;
  }

 private:
  static QWidget* Blocking() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // Modal, shown, and not yet made the active window.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->isModal()) return w;
    return nullptr;
  }

  static std::string Describe(QWidget* w) {
    std::string s = w->metaObject()->className();
    if (!w->objectName().isEmpty()) s += " '" + w->objectName().toStdString() + "'";
    if (!w->windowTitle().isEmpty()) s += " titled '" + w->windowTitle().toStdString() + "'";
    if (auto* box = qobject_cast<QMessageBox*>(w)) s += " saying '" + box->text().toStdString() + "'";
    return s;
  }

  void Look() {
    QWidget* w = Blocking();
    if (w != seen_.data()) {
      seen_ = w;
      since_ = QDeadlineTimer(patienceMs_);
      return;
    }
    if (!w || !since_.hasExpired()) return;
    ++closed_;
    ADD_FAILURE() << "a modal window nobody expected stood in the way, closed: " << Describe(w);
    if (auto* dialog = qobject_cast<QDialog*>(w))
      dialog->done(QDialog::Rejected);
    else
      w->close();
    if (w->isVisible()) w->hide();  // a window that refuses to close still ends its loop
    seen_ = nullptr;
  }

  QPointer<QWidget> seen_;
  QDeadlineTimer since_;
  int patienceMs_ = kPatienceMs;
  int closed_ = 0;
};

inline void InstallModalWatchdog(QApplication& app) {
  if (!ModalWatchdog::Of(&app)) new ModalWatchdog(&app);
}

}  // namespace jv_test
