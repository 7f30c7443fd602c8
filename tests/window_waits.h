#pragma once
// A window system maps, activates and focuses a window some time after the
// program asked, later still on a busy machine: a test that needs one of
// them waits for it, bounded, before it acts, and fails when it never came.
#include <QApplication>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>

namespace jv_test {

// Long enough for a loaded machine; reached only when the window system
// never gives what was asked.
inline constexpr int kWindowWaitMs = 20000;

// Whether `w` holds the application's focus, itself or through the widget
// it hands the focus to.
inline bool HasAppFocus(const QWidget* w) {
  const QWidget* f = QApplication::focusWidget();
  return f && (f == w || f == w->focusProxy());
}

// Waits for the focus a step of the program gave `w`.
[[nodiscard]] inline bool WaitForFocus(const QWidget* w) {
  return QTest::qWaitFor([w] { return HasAppFocus(w); }, kWindowWaitMs);
}

// `w`'s window shown, raised and active.
[[nodiscard]] inline bool ShowActive(QWidget* w) {
  QWidget* window = w->window();
  window->show();
  window->raise();
  window->activateWindow();
  return QTest::qWaitForWindowActive(window, kWindowWaitMs);
}

// `w` given the focus in its active window, as a click or Tab gives it.
[[nodiscard]] inline bool Focus(QWidget* w, Qt::FocusReason reason = Qt::OtherFocusReason) {
  if (!ShowActive(w)) return false;
  w->setFocus(reason);
  return WaitForFocus(w);
}

}  // namespace jv_test
