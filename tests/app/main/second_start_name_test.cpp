// A second start hands its file only to a program of the same program
// folder: the socket's name follows the folder.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/main/second_start.h"
#include "qt_test_application.h"

namespace {

TEST(SecondStartServerName, FollowsTheProgramFolder) {
  const QString home = jv::SecondStartServerName("/home/u/.local/share/jorvak/");
  EXPECT_EQ(jv::SecondStartServerName("/home/u/.local/share/jorvak"), home) << "the trailing slash does not count";
  EXPECT_NE(jv::SecondStartServerName("/tmp/other/"), home);
  EXPECT_NE(jv::SecondStartServerName("/home/u/図面/"), jv::SecondStartServerName("/home/u/図表/"));
  EXPECT_TRUE(home.startsWith(QStringLiteral("jorvak-")));
}

// A program listening for one folder does not take the file of a start
// meant for another.
TEST(SecondStartServerName, AStartOfAnotherFolderFindsNoListener) {
  TestApplication();
  const std::string folder = "/tmp/jv-second-start-" + std::to_string(QCoreApplication::applicationPid()) + "/";
  std::vector<std::string> received;
  jv::SecondStartServer server(jv::SecondStartServerName(folder),
                               [&](int, const std::string& file) { received.push_back(file); });
  ASSERT_TRUE(server.Listening());
  EXPECT_FALSE(jv::HandToRunningProgram(jv::SecondStartServerName(folder + "elsewhere/"), "/tmp/a.jv1"));
  EXPECT_TRUE(jv::HandToRunningProgram(jv::SecondStartServerName(folder), "/tmp/a.jv1"));
}

}  // namespace
