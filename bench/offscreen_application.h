#pragma once
// The one application object of a benchmark that drives windows: offscreen
// unless the caller names a platform.
#include <QApplication>

#include "platform/ui/application.h"

namespace bench {

inline QApplication& App() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new jv::Application(argc, argv);  // never destroyed, as Qt wants at exit
  return *app;
}

}  // namespace bench
