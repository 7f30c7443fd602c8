// What a new user met in the real program: a pop-up item owned by the main
// window, a renamed layer at exit, the CAM choice groups and a program
// folder that takes no drawing folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::ProbeScript;
using probe_test::Shell;

#define LINE_2000 "command 2000\nclick 50 50\nclick 100 80\n"

// The colour button's items belong to the main window; the chosen one is
// taken, and an item the menu does not offer fails the run.
TEST(ProbeRound, ChooseTakesMainWindowItemsAndFailsOnAMissingOne) {
  const ProbeOutput taken = ProbeScript("choose ColorItem3\naction ColorButton\n" LINE_2000);
  ASSERT_EQ(taken.status, 0) << taken.out;
  const std::vector<std::string> elements = LinesStartingWith(taken.out, "element 0 ");
  ASSERT_EQ(elements.size(), 1u) << taken.out;
  EXPECT_NE(elements[0].find(" color=3 "), std::string::npos) << elements[0];

  const ProbeOutput missed = ProbeScript("choose NoSuchItem\naction ColorButton\n");
  EXPECT_EQ(missed.status, 2) << missed.out;
  EXPECT_NE(missed.out.find("no item NoSuchItem"), std::string::npos) << missed.out;
}

// A renamed layer is a change: the exit asks before it is lost.
TEST(ProbeRound, ExitAsksAfterALayerRename) {
  const ProbeOutput r = ProbeScript("input 外形線\naction LayerRenItem\nanswer cancel\naction AcExit\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> asked = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(asked.size(), 1u) << r.out;
  EXPECT_NE(asked[0].find("変更を破棄"), std::string::npos) << asked[0];
  const std::vector<std::string> layers = LinesStartingWith(r.out, "layer 0.0 ");
  ASSERT_EQ(layers.size(), 1u) << r.out;
  EXPECT_NE(layers[0].find("name=\"外形線\""), std::string::npos) << layers[0];
  EXPECT_NE(r.out.find(" modified=1 "), std::string::npos) << r.out;
}

// A program folder that takes neither the language files nor a drawing
// folder nor the settings: the shipped texts are read from beside the
// program, the user is told once that nothing can be saved there, and the
// program ends without an error box.
TEST(ProbeRound, AProgramFolderThatTakesNothingStillSpeaksAndEndsQuietly) {
  TempFolder temp("jv_probe_round");
  const std::filesystem::path home = temp.Path() / "図面 フォルダ";
  std::filesystem::create_directories(home / "Jorvak.ini");  // the settings cannot be written
  temp.Write("図面 フォルダ/Lang", "not a folder");
  temp.Write("図面 フォルダ/DRAW", "not a folder");
  const ProbeOutput r = ProbeScript("command 2000\n", "--log --dump --home " + Shell(home.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out;
  EXPECT_NE(messages[0].find("図面も設定も保存できません"), std::string::npos) << messages[0];
  EXPECT_NE(r.out.find(home.string()), std::string::npos) << r.out;  // on the message's next line
  EXPECT_NE(r.out.find("prompt \"始点を指示してください\""), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Exceptio"), std::string::npos) << r.out;
}

// A grid pitch in the settings file that no grid can have (0 sent every
// free click to the origin, and a line from two clicks was refused) is the
// default pitch: the clicks land where they were made.
class AbsurdGridPitch : public testing::TestWithParam<const char*> {};
TEST_P(AbsurdGridPitch, LeavesFreeClicksWhereTheyWereMade) {
  TempFolder temp("jv_probe_grid");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("home/Jorvak.ini", std::string("[CONFIG]\r\nGrid=") + GetParam() + "\r\n");
  const ProbeOutput r = ProbeScript(LINE_2000, "--log --dump --home " + Shell(home.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("beep"), std::string::npos) << r.out;
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element 0 ");
  ASSERT_EQ(elements.size(), 1u) << r.out;
  EXPECT_NE(elements[0].find("geom=50.000000,50.000000,100.000000,80.000000"), std::string::npos) << elements[0];
}
INSTANTIATE_TEST_SUITE_P(ProbeRound, AbsurdGridPitch, testing::Values("0", "-5", "0.0001", "1e-9", "1e9", "abc"),
                         [](const auto& i) {
                           std::string name;
                           for (char c : std::string(i.param)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// The main window sized down in the middle of a line (to its smallest, or
// to nothing) and up again: the command goes on from the first point.
class ResizedMidLine : public testing::TestWithParam<const char*> {};
TEST_P(ResizedMidLine, KeepsTheFirstPoint) {
  const ProbeOutput r = ProbeScript(std::string("command 2000\nclick 50 50\nresize ") + GetParam() +
                                    "\nresize 1200 800\nview fit\nclick 100 80\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element 0 ");
  ASSERT_EQ(elements.size(), 1u) << r.out;
  EXPECT_NE(elements[0].find("geom=50.000000,50.000000,100.000000,80.000000"), std::string::npos) << elements[0];
}
INSTANTIATE_TEST_SUITE_P(ProbeRound, ResizedMidLine, testing::Values("340 273", "1 1", "600 400"),
                         [](const auto& i) {
                           std::string name = i.param;
                           std::replace(name.begin(), name.end(), ' ', 'x');
                           return name;
                         });

// A drawing named on the command line by a relative name goes into the
// history under its whole path: a start from another folder opens it from
// there (it failed, the entry naming it relative to the first folder).
TEST(ProbeRound, AStartNameRelativeToItsFolderIsKeptWhole) {
  TempFolder temp("jv_probe_relative");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  std::filesystem::create_directories(temp.Path() / "work" / "sub");
  const std::filesystem::path drawing = temp.Path() / "work" / "sub" / "wall.jv1";
  ASSERT_EQ(ProbeScript(LINE_2000, "--save " + Shell(drawing.string())).status, 0);

  const std::string options = "--log --dump --home " + Shell(home.string());
  temp.Write("empty.probe", "");
  const ProbeOutput first = Probe(options + " --start-with sub/wall.jv1 " + Shell(temp.File("empty.probe")),
                                  "cd " + Shell((temp.Path() / "work").string()) + " && ");
  ASSERT_EQ(first.status, 0) << first.out;
  const std::vector<std::string> window = LinesStartingWith(first.out, "window ");
  ASSERT_EQ(window.size(), 1u) << first.out;
  EXPECT_NE(window[0].find("history \"" + drawing.string() + "\""), std::string::npos) << window[0];

  temp.Write("again.probe", "action MRUItem1\n");
  const ProbeOutput second = Probe(options + " " + Shell(temp.File("again.probe")), "cd / && ");
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_EQ(LinesStartingWith(second.out, "element 0 ").size(), 1u) << second.out;
  EXPECT_EQ(second.out.find("message "), std::string::npos) << second.out;
}

}  // namespace
