#pragma once
// The application object of the program, of jorvak-probe and of every test
// program and benchmark that drives windows: Qt's application with numbers
// kept to "." whatever the user's locale (platform/text/number_locale.h).
#include <QApplication>

#include "platform/text/number_locale.h"

namespace jv {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) { KeepNumbersWithPoint(); }
};

}  // namespace jv
