#pragma once
// The application object of the program, of jorvak-probe and of every test
// program and benchmark that drives windows: Qt's application with numbers
// kept to "." whatever the user's locale (platform/text/number_locale.h),
// and a write past the file-size limit failing as an error of its own.
#include <QApplication>

#include <csignal>

#include "platform/text/number_locale.h"

namespace jv {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) {
    KeepNumbersWithPoint();
    // A file-size limit (ulimit -f, as batch systems and some shells set
    // it) would end the program with SIGXFSZ in the middle of a save, and
    // the unsaved drawing with it. Ignored, the write fails with EFBIG and
    // the save says so as on a full disk. Children inherit it.
    std::signal(SIGXFSZ, SIG_IGN);
  }
};

}  // namespace jv
