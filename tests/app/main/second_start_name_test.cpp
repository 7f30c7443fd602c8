// A second start hands its file only to a program of the same program
// folder (the socket's name follows the folder), and learns whether that
// program took the name.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <string>
#include <vector>

#include "app/main/second_start.h"
#include "platform/paths/private_folder.h"
#include "second_start_sender.h"
#include "qt_test_application.h"

namespace {

TEST(SecondStartServerName, FollowsTheProgramFolder) {
  const QString home = jv::SecondStartServerName("/home/u/.local/share/jorvak/");
  EXPECT_EQ(jv::SecondStartServerName("/home/u/.local/share/jorvak"), home) << "the trailing slash does not count";
  EXPECT_NE(jv::SecondStartServerName("/tmp/other/"), home);
  EXPECT_NE(jv::SecondStartServerName("/home/u/図面/"), jv::SecondStartServerName("/home/u/図表/"));
  // In a folder no other user may write.
  EXPECT_TRUE(QFileInfo(home).fileName().startsWith(QStringLiteral("jorvak-"))) << home.toStdString();
  EXPECT_TRUE(jv::IsPrivateFolder(QFileInfo(home).path().toStdString())) << home.toStdString();
}

std::string ProgramFolderOfTest() {
  return "/tmp/jv-second-start-" + std::to_string(QCoreApplication::applicationPid()) + "/";
}

// A program listening for one folder does not take the file of a start
// meant for another.
TEST(SecondStartServerName, AStartOfAnotherFolderFindsNoListener) {
  TestApplication();
  const std::string folder = ProgramFolderOfTest();
  std::vector<std::string> received;
  jv::SecondStartServer server(jv::SecondStartServerName(folder), [&](int, const std::string& file, jv::HandOverReply reply) {
    received.push_back(file);
    reply.Take();
  });
  ASSERT_TRUE(server.Listening());
  EXPECT_EQ(HandOverWhileServing(jv::SecondStartServerName(folder + "elsewhere/"), "/tmp/a.jv1"),
            jv::HandOver::NoProgram);
  EXPECT_EQ(HandOverWhileServing(jv::SecondStartServerName(folder), "/tmp/a.jv1"), jv::HandOver::Taken);
  EXPECT_EQ(received, std::vector<std::string>{"/tmp/a.jv1"});
}

// What the start learns, and what reaches the program, for names of every
// length the system allows and for names the program does not take.
struct HandOverRow {
  const char* name;
  size_t nameBytes;
  int identifier;
  bool programTakes;  // the program's answer to a name it received
  jv::HandOver expected;
  bool reachesProgram;
};

class HandOverAnswer : public testing::TestWithParam<HandOverRow> {};

TEST_P(HandOverAnswer, TellsTheStartWhetherTheProgramTookTheName) {
  TestApplication();
  const HandOverRow& r = GetParam();
  // A path of the row's length, its folders named in Japanese.
  std::string path = "/tmp";
  while (path.size() + 10 + 6 <= r.nameBytes) path += "/図面図";
  path += "/" + std::string(r.nameBytes - path.size() - 5, 'x') + ".jv1";
  ASSERT_EQ(path.size(), r.nameBytes);
  std::vector<std::string> received;
  const QString name = jv::SecondStartServerName(ProgramFolderOfTest() + r.name);
  jv::SecondStartServer server(name, [&](int identifier, const std::string& file, jv::HandOverReply reply) {
    received.push_back(file);
    if (identifier == 1 && r.programTakes)
      reply.Take();
    else
      reply.Refuse();
  });
  ASSERT_TRUE(server.Listening());
  EXPECT_EQ(HandOverWhileServing(name, path, r.identifier), r.expected);
  if (r.reachesProgram) {
    EXPECT_EQ(received, std::vector<std::string>{path}) << "the name arrives whole";
  } else {
    EXPECT_TRUE(received.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    SecondStart, HandOverAnswer,
    testing::Values(HandOverRow{"short", 20, 1, true, jv::HandOver::Taken, true},
                    HandOverRow{"over_255_bytes", 275, 1, true, jv::HandOver::Taken, true},
                    HandOverRow{"a_thousand_bytes", 1000, 1, true, jv::HandOver::Taken, true},
                    HandOverRow{"longest_path_the_system_opens", jv::kHandedNameMax, 1, true, jv::HandOver::Taken, true},
                    HandOverRow{"longer_than_any_path", jv::kHandedNameMax + 1, 1, true, jv::HandOver::Refused, false},
                    HandOverRow{"another_identifier", 20, 2, true, jv::HandOver::Refused, true},
                    HandOverRow{"program_refuses", 20, 1, false, jv::HandOver::Refused, true}),
    [](const testing::TestParamInfo<HandOverRow>& info) { return std::string(info.param.name); });

}  // namespace
