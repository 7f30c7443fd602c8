#pragma once
// The one QApplication of a test program that creates widgets; offscreen
// unless the environment says otherwise.
#include <QApplication>

#include "platform/ui/application.h"

inline QApplication& TestApplication() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: a static application would be torn down after Qt's own
  // globals at exit and crash there.
  static QApplication* app = new jv::Application(argc, argv);
  return *app;
}
