#pragma once
// The one QApplication of a test program that creates widgets; offscreen
// unless the environment says otherwise. A modal window the test does not
// work is closed and fails the test (modal_watchdog.h).
#include <QApplication>

#include "modal_watchdog.h"
#include "platform/ui/application.h"

inline QApplication& TestApplication() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: a static application would be torn down after Qt's own
  // globals at exit and crash there.
  static QApplication* app = [] {
    auto* made = new jv::Application(argc, argv);
    jv_test::InstallModalWatchdog(*made);
    return made;
  }();
  return *app;
}
