// Two programs on one program folder, one with a drawing and one started
// without a file beside it, ended together by SIGTERM as a log-out ends
// them: each saves its settings and history. The first to
// finish took the other's temporary settings file while it was still being
// written, whose rename then failed: "設定を保存できませんでした。" and that
// program's settings and history were lost (7 of 9 runs). Real processes,
// several rounds, as the meeting of the two saves is a matter of timing.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ini/ini_file_turn.h"
#include "probe_process.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace programs_ending_together {

using probe_test::LinesStartingWith;
using probe_test::Process;
using probe_test::Shell;

constexpr int kRounds = 10;

std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".saving-") != std::string::npos) names.push_back(name);
  }
  return names;
}

TEST(ProgramsEndingTogether, EachSavesItsSettingsAndHistory) {
  TempFolder temp("jv_probe_end_together");
  temp.Write("line.probe", "command 2000\nclick 0 0\nclick 10 10\n");
  const std::string file = temp.File("drawing.jv1");
  ASSERT_EQ(probe_test::Probe("--save " + Shell(file) + " " + Shell(temp.File("line.probe"))).status, 0);
  temp.Write("serve.probe", "serve\n");
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder folder("jv_probe_end_together_home");
    const std::filesystem::path home = probe_test::ProgramFolderWithTexts(folder);
    const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};
    Process first({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), "--open", file, temp.File("serve.probe")},
                  env);
    ASSERT_TRUE(first.WaitForLine("serving")) << first.out;
    Process second({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), temp.File("serve.probe")}, env);
    ASSERT_TRUE(second.WaitForLine("serving")) << second.out;

    first.Signal(SIGTERM);
    second.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << first.out;
    EXPECT_EQ(second.Wait(), 0) << second.out;
    for (const Process* p : {&first, &second}) {
      EXPECT_EQ(LinesStartingWith(p->out, "message "), std::vector<std::string>{}) << p->out;
      EXPECT_EQ(LinesStartingWith(p->out, "main window closed").size(), 1u) << p->out;
    }
    // One of the two saves came last and stays whole; nothing half-written
    // is left beside it.
    EXPECT_EQ(TemporaryFiles(home), std::vector<std::string>{});
    const std::string ini = folder.Read("home/Jorvak.ini");
    EXPECT_NE(ini.find("ToolPanelWidth="), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\n", ini.size() - 2), std::string::npos) << ini;
  }
}

}  // namespace programs_ending_together

namespace programs_ending_together {

// The history section of the settings file, in its order.
std::vector<std::string> HistoryOf(const std::string& ini) {
  std::vector<std::string> files;
  for (int n = 1;; ++n) {
    const std::string key = "\r\nFile" + std::to_string(n) + "=";
    const size_t at = ini.find(key);
    if (at == std::string::npos) break;
    const size_t begin = at + key.size();
    files.push_back(ini.substr(begin, ini.find("\r\n", begin) - begin));
  }
  return files;
}

// Whether the settings file was written since the folder's events were
// first watched: the events waiting are read, none is waited for.
bool SettingsWritten(int events) {
  alignas(inotify_event) char buffer[4096];
  for (pollfd p{events, POLLIN, 0}; poll(&p, 1, 0) > 0;) {
    const ssize_t n = read(events, buffer, sizeof buffer);
    if (n <= 0) break;
    for (const char* at = buffer; at < buffer + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(at);
      if ((e->mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) && e->len && std::string(e->name) == "Jorvak.ini") return true;
      at += sizeof(inotify_event) + e->len;
    }
  }
  return false;
}

// Program A opens a.jv1 and then b.jv1, program B opens c.jv1; each writes
// the history at its end. The one that ended last replaced the history
// with its own: the other's files were gone from it. Ending together they
// lost it only when their reads and writes met, which a run may or may not
// bring about; behind a turn the test holds, both always come to the
// settings file at once, and only their turns keep them apart.
enum class Ending { Together, FirstThenSecond, SecondThenFirst, BehindAHeldTurn };
struct HistoryRow {
  const char* name;
  Ending ending;
  std::vector<std::vector<std::string>> histories;  // one of these, by the order of the ends
};
void PrintTo(const HistoryRow& r, std::ostream* os) { *os << r.name; }
class BothHistories : public testing::TestWithParam<HistoryRow> {};

TEST_P(BothHistories, AreKeptNewestFirstForTheLastToEnd) {
  TempFolder temp("jv_probe_histories");
  temp.Write("line.probe", "command 2000\nclick 0 0\nclick 10 10\n");
  ASSERT_EQ(probe_test::Probe("--save " + Shell(temp.File("a.jv1")) + " " + Shell(temp.File("line.probe"))).status, 0);
  for (const char* other : {"b.jv1", "c.jv1"}) std::filesystem::copy_file(temp.File("a.jv1"), temp.File(other));
  temp.Write("serve.probe", "serve\n");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};
  Process first({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), "--open", temp.File("a.jv1"), "--open",
                 temp.File("b.jv1"), temp.File("serve.probe")},
                env);
  ASSERT_TRUE(first.WaitForLine("serving")) << first.out;
  Process second({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), "--open", temp.File("c.jv1"),
                  temp.File("serve.probe")},
                 env);
  ASSERT_TRUE(second.WaitForLine("serving")) << second.out;
  switch (GetParam().ending) {
    case Ending::Together:
      first.Signal(SIGTERM);
      second.Signal(SIGTERM);
      break;
    case Ending::FirstThenSecond:
      first.Signal(SIGTERM);
      EXPECT_EQ(first.Wait(), 0) << first.out;
      second.Signal(SIGTERM);
      break;
    case Ending::SecondThenFirst:
      second.Signal(SIGTERM);
      EXPECT_EQ(second.Wait(), 0) << second.out;
      first.Signal(SIGTERM);
      break;
    case Ending::BehindAHeldTurn: {
      std::optional<jv::IniFileTurn> turn(std::in_place, (home / "Jorvak.ini").string());
      ASSERT_TRUE(turn->Taken());
      const int events = inotify_init1(IN_CLOEXEC);
      ASSERT_GE(events, 0);
      ASSERT_GE(inotify_add_watch(events, home.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
      first.Signal(SIGTERM);
      second.Signal(SIGTERM);
      // Each says that it waits for the turn, and waits.
      EXPECT_TRUE(first.WaitForLine("wait text=")) << first.out;
      EXPECT_TRUE(second.WaitForLine("wait text=")) << second.out;
      EXPECT_FALSE(SettingsWritten(events)) << "the settings file was written while its turn was held";
      close(events);
      turn.reset();
      break;
    }
  }
  EXPECT_EQ(first.Wait(), 0) << first.out;
  EXPECT_EQ(second.Wait(), 0) << second.out;
  std::vector<std::vector<std::string>> expected;
  for (const auto& names : GetParam().histories) {
    expected.emplace_back();
    for (const std::string& name : names) expected.back().push_back(temp.File(name));
  }
  const std::vector<std::string> history = HistoryOf(temp.Read("home/Jorvak.ini"));
  EXPECT_NE(std::find(expected.begin(), expected.end(), history), expected.end())
      << temp.Read("home/Jorvak.ini");
}

const HistoryRow kHistoryRows[] = {
    {"EndedTogether", Ending::Together, {{"c.jv1", "b.jv1", "a.jv1"}, {"b.jv1", "a.jv1", "c.jv1"}}},
    {"FirstEndedFirst", Ending::FirstThenSecond, {{"c.jv1", "b.jv1", "a.jv1"}}},
    {"SecondEndedFirst", Ending::SecondThenFirst, {{"b.jv1", "a.jv1", "c.jv1"}}},
    {"EndedBehindAHeldTurn", Ending::BehindAHeldTurn, {{"c.jv1", "b.jv1", "a.jv1"}, {"b.jv1", "a.jv1", "c.jv1"}}},
};
INSTANTIATE_TEST_SUITE_P(Probe, BothHistories, testing::ValuesIn(kHistoryRows),
                         [](const auto& i) { return std::string(i.param.name); });

// Two programs with untitled drawings, each past its backup interval: both
// copies were DRAW/BACKUP/NoName.jv1, the later replacing the other. The
// first keeps that name, the second takes one of its own.
TEST(UntitledBackups, EachProgramKeepsACopyOfItsOwn) {
  TempFolder temp("jv_probe_backups");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("home/Jorvak.ini", "[CONFIG]\r\nAutoSave=0\r\n");  // a copy every 50 dispatcher calls
  std::string escapes;
  for (int i = 0; i < 60; ++i) escapes += "key Escape\n";
  temp.Write("line.probe", "command 2000\nclick 0 0\nclick 10 10\n" + escapes + "answer ok\nserve\n");
  temp.Write("circle.probe", "command 3000\ntype 50,50\ntype 20\n" + escapes + "answer ok\nserve\n");
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};
  Process first({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), temp.File("line.probe")}, env);
  ASSERT_TRUE(first.WaitForLine("serving")) << first.out;
  Process second({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), temp.File("circle.probe")}, env);
  ASSERT_TRUE(second.WaitForLine("serving")) << second.out;
  first.Signal(SIGTERM);
  second.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0) << first.out;
  EXPECT_EQ(second.Wait(), 0) << second.out;
  // Each copy holds its own program's drawing.
  const std::pair<const char*, const char*> copies[] = {{"NoName.jv1", " type=1 "}, {"NoName-2.jv1", " type=2 "}};
  for (const auto& [name, type] : copies) {
    const std::filesystem::path copy = home / "DRAW" / "BACKUP" / name;
    ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
    const probe_test::ProbeOutput r = probe_test::Probe("--dump --open " + Shell(copy.string()));
    const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
    ASSERT_EQ(elements.size(), 1u) << r.out;
    EXPECT_NE(elements[0].find(type), std::string::npos) << elements[0];
  }
}

}  // namespace programs_ending_together
