// The rows of a test program run from one warm start of the probe
// (probe_shared_start.h): each still means what a probe of its own meant,
// and a row that hangs or crashes fails alone.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::NeedsOwnProcess;
using probe_test::SharedRow;
using probe_test::SharedStart;
using probe_test::Shell;
using probe_test::ShellWords;

struct WordsRow {
  const char* name;
  std::string line;
  std::optional<std::vector<std::string>> words;  // nullopt: left to a shell
};

const WordsRow kWords[] = {
    {"plain", "--dump --log s.probe", std::vector<std::string>{"--dump", "--log", "s.probe"}},
    {"quoted_blanks", "--open '/tmp/a b/c.dxf' --dump", std::vector<std::string>{"--open", "/tmp/a b/c.dxf", "--dump"}},
    {"quote_inside", Shell("it's.jv1") + " --dump", std::vector<std::string>{"it's.jv1", "--dump"}},
    {"blanks_around", "  --dump\t--count \n", std::vector<std::string>{"--dump", "--count"}},
    {"empty_word", "--home '' --dump", std::vector<std::string>{"--home", "", "--dump"}},
    {"variable", "--home $HOME", std::nullopt},
    {"redirection", "--dump > out.txt", std::nullopt},
    {"command_list", "--dump; rm x", std::nullopt},
    {"glob", "--open *.dxf", std::nullopt},
    {"double_quotes", "--open \"a.dxf\"", std::nullopt},
    {"unclosed_quote", "--open 'a.dxf", std::nullopt},
    {"home_folder", "--open ~/a.dxf", std::nullopt},
};

class ShellWordsTest : public testing::TestWithParam<WordsRow> {};

// What a shell would read as more than words goes to a shell as before.
TEST_P(ShellWordsTest, SplitsAsAShellWouldOrLeavesItToOne) { EXPECT_EQ(ShellWords(GetParam().line), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(ProbeSharedStart, ShellWordsTest, testing::ValuesIn(kWords),
                         [](const auto& i) { return std::string(i.param.name); });

// The rows about the process itself keep a process of their own.
TEST(ProbeSharedStart, RowsOfAStartAnExitOrASecondProgramKeepTheirOwnProcess) {
  for (const char* own : {"--listen", "--start-with", "--tell-early-read", "--replace-after-start", "-"})
    EXPECT_TRUE(NeedsOwnProcess({"--log", own, "x"})) << own;
  EXPECT_FALSE(NeedsOwnProcess({"--home", "h/", "--open", "a.dxf", "--no-early-read", "--dump", "s.probe"}));
}

// The temporary program folder's name, which differs in every start.
std::string Steady(const std::string& out) {
  return std::regex_replace(out, std::regex("jorvak-probe-[A-Za-z0-9]{6}"), "jorvak-probe-XXXXXX");
}

// Everything a row can leave behind in a process: the language and the
// settings of its program folder, a file in the history, a radius typed
// (the repeat button offers it), the NC editor's text, an undo step. The
// next row from the same start sees none of it: it prints what a probe of
// its own prints.
TEST(ProbeSharedStart, ARowSeesNothingTheRowBeforeLeft) {
  TempFolder temp("jv_probe_shared");
  const std::string home = temp.File("home");
  std::filesystem::create_directories(home);
  temp.Write("home/Jorvak.ini", "[CONFIG]\r\nLanguage=English.txt\r\n");
  temp.Write("a.probe", "command 3000\ntype 0,0\ntype 7\nedit G01X10Y10\n");
  ASSERT_EQ(probe_test::Probe("--save " + Shell(temp.File("a.jv1")) + " " + Shell(temp.File("a.probe"))).status, 0);
  temp.Write("b.probe", "command 3000\ntype 0,0\naction RepeatButton\n");
  const std::string before = "--home " + Shell(home + "/") + " --open " + Shell(temp.File("a.jv1")) + " --log " +
                             Shell(temp.File("a.probe"));
  const std::string after = "--log --dump --nc " + Shell(temp.File("b.nc")) + " " + Shell(temp.File("b.probe"));
  SharedStart start;
  const std::optional<SharedRow> a = start.Run(before);
  ASSERT_TRUE(a && start.Server() > 0) << "no warm start";
  ASSERT_EQ(a->status, 0) << a->out;
  const std::optional<SharedRow> b = start.Run(after);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->status, 0) << b->out;
  const std::string shared = Steady(b->out), sharedNc = temp.Read("b.nc");
  const probe_test::ProbeOutput own = probe_test::Probe(after, "exec ");
  ASSERT_EQ(own.status, 0) << own.out;
  EXPECT_EQ(shared, Steady(own.out));
  EXPECT_EQ(sharedNc, temp.Read("b.nc"));
  EXPECT_EQ(sharedNc, "");
  EXPECT_EQ(LinesStartingWith(shared, "element "),
            std::vector<std::string>{probe_test::ElementLine(0, 2, "geom=0.000000,0.000000,5.000000,0.000000,6.283185")});
  EXPECT_EQ(LinesStartingWith(shared, "state "),
            std::vector<std::string>{"state command=3000 step=1 modified=1 undo=1 redo=0"});
  EXPECT_EQ(LinesStartingWith(shared, "prompt ").at(0), "prompt \"" + probe_test::JapaneseText(0x3001) + "\"");
  EXPECT_NE(shared.find(" history\n"), std::string::npos) << shared;
}

// A row that hangs is stopped at the limit and a row that crashes ends
// alone; each says so, and the rows after them run from the same start.
TEST(ProbeSharedStart, AHungOrCrashedRowFailsAloneAndTheNextRuns) {
  TempFolder temp("jv_probe_shared_fail");
  temp.Write("hang.probe", "serve\n");  // until the main window closes, which nothing does
  temp.Write("line.probe", "command 2000\nclick 0 0\nclick 10 20\n");
  SharedStart start(3);
  const std::optional<SharedRow> hung = start.Run("--log " + Shell(temp.File("hang.probe")));
  ASSERT_TRUE(hung) << "no warm start";
  EXPECT_EQ(hung->status, -1);
  EXPECT_NE(hung->out.find("serving\n"), std::string::npos) << hung->out;
  EXPECT_NE(hung->out.find("the row ran past 3 s and was stopped"), std::string::npos) << hung->out;
  const pid_t server = start.Server();

  // The crash: the row's own process is killed as a fault would end it.
  std::thread killer([server] {
    for (int tries = 0; tries < 200; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::ifstream children("/proc/" + std::to_string(server) + "/task/" + std::to_string(server) + "/children");
      pid_t row = 0;
      if (children >> row && row > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(row, SIGSEGV);
        return;
      }
    }
  });
  const std::optional<SharedRow> crashed = start.Run("--log " + Shell(temp.File("hang.probe")));
  killer.join();
  ASSERT_TRUE(crashed);
  EXPECT_EQ(crashed->status, -1);
  EXPECT_NE(crashed->out.find("ended by signal 11"), std::string::npos) << crashed->out;

  const std::optional<SharedRow> next = start.Run("--dump " + Shell(temp.File("line.probe")));
  ASSERT_TRUE(next);
  EXPECT_EQ(start.Server(), server);
  EXPECT_EQ(next->status, 0) << next->out;
  EXPECT_EQ(LinesStartingWith(next->out, "element "),
            std::vector<std::string>{probe_test::ElementLine(0, 1, "geom=0.000000,0.000000,10.000000,20.000000")});
}

}  // namespace
