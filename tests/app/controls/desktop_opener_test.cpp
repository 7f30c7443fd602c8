// The desktop's opener is waited for up to a bound: one still running then
// may be the browser it started in the foreground, which is neither ended
// nor said to have failed when it fails later. (The outcomes within the
// bound are tested through the program: probe_help_opener_test.cpp.)
#include "app/controls/desktop_opener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QtCore/qtestsupport_core.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "qt_test_application.h"
#include "temp_folder.h"

namespace {

// Turns the event loop until `done`; bounded, reached only when it never comes.
template <class Done>
bool TurnUntil(Done done) {
  return QTest::qWaitFor(done, 30000);
}

TEST(DesktopOpener, OneStillRunningAtTheBoundIsLeftToShowThePage) {
  TestApplication();
  TempFolder temp("jv_opener");
  // Fails, but only once told to go, long after its bound.
  temp.Write("opener", "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nfor i in $(seq 1 3000); do [ -e go ] && break; sleep 0.01; done\n"
                       "touch done\nexit 3\n");
  ASSERT_EQ(chmod(temp.File("opener").c_str(), 0755), 0);
  int told = 0;
  std::optional<bool> shown;
  jv::OpenWithDesktop(QString::fromStdString(temp.File("opener")), QStringLiteral("file:///nowhere.html"),
                      [&](bool s) {
                        ++told;
                        shown = s;
                      },
                      std::chrono::milliseconds(1));
  ASSERT_TRUE(TurnUntil([&] { return shown.has_value(); }));
  EXPECT_TRUE(*shown);
  std::ofstream(temp.File("go")).put('\n');
  EXPECT_TRUE(TurnUntil([&] { return std::filesystem::exists(temp.Path() / "done"); })) << "the opener was ended";
  EXPECT_EQ(told, 1);
}

}  // namespace
