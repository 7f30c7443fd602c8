// Two programs on one program folder write the settings file, one of them
// held while it has the file's turn (stopped in a terminal, held by a
// debugger, a slow folder) after it read the file. The other gave up after
// 5 s and wrote; once the first went on, it wrote its older read over that:
// the other's spindle speed and history, or its grid from the settings
// dialog's OK, were gone. The other now waits, saying so, while the holder
// lives, and writes onto what the holder wrote; or the user stops waiting,
// and it says that its settings were not saved. The settings dialog's OK
// counted a setting the file never held, or held in other digits than the
// dialog writes, as changed: B's OK wrote the value its dialog showed over
// A's. It now writes only what the user changed in it. Real processes: A is the
// probe stopping itself in its turn, B the probe that comes to the file
// while A is stopped.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "probe_process.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace settings_turn {

using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Process;
using probe_test::Shell;

// Where each program writes the settings file: at its exit (SIGTERM, as a
// log-out ends it) or at the settings dialog's OK.
#define AT_EXIT(change) change "signal TERM\n"
// A CAM value the page's OK takes (the settings keep only such), with the
// step the file lacks.
#define CAM_TAKEN(field) "command 0xB040\nfield EditQ 1\n" field "action SetCamButton\n"
#define AT_DIALOG_OK(fill) fill "action ConfigButton\n"

struct TurnRow {
  const char* name;
  const char* a;  // A's script: changes a setting and writes
  const char* b;  // B's script, run while A is stopped in its turn
  bool bWaits;    // else the user stops B's wait
  std::vector<std::string> kept;  // lines the settings file holds at the end
  std::vector<std::string> lost;  // lines it does not hold
  bool bHistory = true;           // B's drawing is in the history
  // The file both programs read at their start; null: one that holds every
  // setting the scripts change.
  const char* ini = nullptr;
  // A stays stopped this long after B began to wait: longer than any wait
  // that gives up on the holder after a few seconds.
  std::chrono::milliseconds held{0};
};
void PrintTo(const TurnRow& r, std::ostream* os) { *os << r.name; }

class HeldTurn : public testing::TestWithParam<TurnRow> {};

TEST_P(HeldTurn, IsWaitedForAndNothingIsWrittenFromAnOlderRead) {
  const TurnRow& r = GetParam();
  TempFolder temp("jv_probe_settings_turn");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  // Settings both programs read at their start, as any earlier exit and OK
  // leave them.
  temp.Write("home/Jorvak.ini", r.ini ? r.ini : "[CONFIG]\r\nGrid=1\r\nFontFac=1\r\n[CAM]\r\nS=1000\r\n");
  temp.Write("line.probe", "command 2000\nclick 0 0\nclick 10 10\n");
  ASSERT_EQ(probe_test::Probe("--save " + Shell(temp.File("a.jv1")) + " " + Shell(temp.File("line.probe"))).status, 0);
  std::filesystem::copy_file(temp.File("a.jv1"), temp.File("b.jv1"));
  temp.Write("a.probe", r.a);
  temp.Write("b.probe", std::string(r.bWaits ? "" : "answer cancel\n") + r.b);
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};

  Process a({JORVAK_PROBE, "--listen", "--log", "--stop-in-settings-turn", "--home", home.string(), "--open",
             temp.File("a.jv1"), temp.File("a.probe")},
            env);
  ASSERT_TRUE(a.WaitForLine("stopped in the settings turn")) << a.out;
  Process b({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), "--open", temp.File("b.jv1"),
             temp.File("b.probe")},
            env);
  const bool bSaidItWaits = b.WaitForLine("wait text=");
  if (r.held.count() > 0 && bSaidItWaits) {
    std::this_thread::sleep_for(r.held);
    b.ReadWaiting();
    EXPECT_TRUE(b.Running()) << "B still waits for A's turn\n" << b.out;
    EXPECT_EQ(LinesStartingWith(b.out, "wait -> "), std::vector<std::string>{}) << b.out;
  }
  a.Signal(SIGCONT);
  EXPECT_EQ(a.Wait(), 0) << a.out;
  EXPECT_EQ(b.Wait(), 0) << b.out;
  EXPECT_TRUE(bSaidItWaits) << b.out;
  const std::string waitEnd = r.bWaits ? "wait -> done" : "wait -> stopped";
  EXPECT_EQ(LinesStartingWith(b.out, "wait -> "), std::vector<std::string>{waitEnd}) << b.out;
  EXPECT_EQ(LinesStartingWith(a.out, "message "), std::vector<std::string>{}) << a.out;
  const std::vector<std::string> said = LinesStartingWith(b.out, "message ");
  if (r.bWaits) {
    EXPECT_EQ(said, std::vector<std::string>{}) << b.out;
  } else {
    ASSERT_EQ(said.size(), 1u) << b.out;
    EXPECT_NE(b.out.find(JapaneseText(0x0386)), std::string::npos) << "the reason is said\n" << b.out;
  }
  const std::string ini = temp.Read("home/Jorvak.ini");
  const auto holds = [&ini](const std::string& line) { return ini.find("\r\n" + line + "\r\n") != std::string::npos; };
  for (const std::string& line : r.kept) EXPECT_TRUE(holds(line)) << line << "\n" << ini;
  for (const std::string& line : r.lost) EXPECT_FALSE(holds(line)) << line << "\n" << ini;
  // The history holds the drawing of each program that wrote at its exit.
  EXPECT_NE(ini.find("=" + temp.File("a.jv1") + "\r\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("=" + temp.File("b.jv1") + "\r\n") != std::string::npos, r.bHistory) << ini;
}

const TurnRow kTurnRows[] = {
    {"exit_behind_an_exit", AT_EXIT(CAM_TAKEN("field EditF 300\n")), AT_EXIT(CAM_TAKEN("field EditS 12000\n")), true,
     {"F=300", "S=12000"}, {}},
    {"dialog_ok_behind_a_dialog_ok", AT_DIALOG_OK("fill FontFacEdit 1.2\n"), AT_DIALOG_OK("fill GridEdit 2.5\n"), true,
     {"FontFac=1.2", "Grid=2.5"}, {"Grid=1"}},
    {"exit_behind_a_dialog_ok", AT_DIALOG_OK("fill FontFacEdit 1.2\n"), AT_EXIT(CAM_TAKEN("field EditS 12000\n")), true,
     {"FontFac=1.2", "S=12000"}, {}},
    {"dialog_ok_behind_an_exit", AT_EXIT(CAM_TAKEN("field EditF 300\n")), AT_DIALOG_OK("fill GridEdit 2.5\n"), true,
     {"F=300", "Grid=2.5"}, {}},
    // the user stops waiting: said, and nothing of B's written over A's
    {"exit_stops_waiting", AT_EXIT(CAM_TAKEN("field EditF 300\n")), AT_EXIT(CAM_TAKEN("field EditS 12000\n")), false,
     {"F=300", "S=1000"}, {"S=12000"}, false},
    {"dialog_ok_stops_waiting", AT_EXIT(CAM_TAKEN("field EditF 300\n")), AT_DIALOG_OK("fill GridEdit 2.5\n"), false,
     {"F=300", "Grid=1"}, {"Grid=2.5"}},
    // settings the file never held: B's dialog left the font size as it
    // showed it, and its OK does not write that over A's
    {"dialog_ok_behind_a_dialog_ok_on_unheld_settings", AT_DIALOG_OK("fill FontFacEdit 1.4\n"),
     AT_DIALOG_OK("fill GridEdit 2.5\n"), true, {"FontFac=1.4", "Grid=2.5"}, {"FontFac=1", "Grid=1"}, true,
     "[CAM]\r\nS=1000\r\n"},
    // a value written by hand in digits of its own ("1.40"), shown as 1.4
    {"dialog_ok_behind_a_dialog_ok_on_hand_written_digits", AT_DIALOG_OK("fill FontFacEdit 1.2\n"),
     AT_DIALOG_OK("fill GridEdit 2.5\n"), true, {"FontFac=1.2", "Grid=2.5"}, {"FontFac=1.4", "FontFac=1.40"}, true,
     "[CONFIG]\r\nGrid=1\r\nFontFac=1.40\r\n[CAM]\r\nS=1000\r\n"},
    // A held for longer than a wait of a few seconds would last: B waits on
    {"exit_behind_an_exit_held_long", AT_EXIT(CAM_TAKEN("field EditF 300\n")), AT_EXIT(CAM_TAKEN("field EditS 12000\n")), true,
     {"F=300", "S=12000"}, {}, true, nullptr, std::chrono::milliseconds(6500)},
};
INSTANTIATE_TEST_SUITE_P(Probe, HeldTurn, testing::ValuesIn(kTurnRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A program told to end (SIGTERM, SIGINT) while it waits for a held turn
// went on waiting, its box up or its window gone, until the holder let go:
// the signal came to an exit already under way. It now stops waiting, as
// the box's Cancel does, writes nothing and ends; it says so on standard
// error and in a note, for no box is answered then.
struct EndRow {
  const char* name;
  const char* b;  // B's script, which comes to the turn A holds
  std::vector<std::string> lost;  // B's changes, never written
};
void PrintTo(const EndRow& r, std::ostream* os) { *os << r.name; }

class EndWhileWaiting : public testing::TestWithParam<EndRow> {};

TEST_P(EndWhileWaiting, EndsWithoutWritingAndSaysWhy) {
  const EndRow& r = GetParam();
  TempFolder temp("jv_probe_settings_turn_end");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  const std::string before = "[CONFIG]\r\nGrid=1\r\n[CAM]\r\nS=1000\r\n";
  temp.Write("home/Jorvak.ini", before);
  temp.Write("a.probe", AT_EXIT(CAM_TAKEN("field EditF 300\n")));
  temp.Write("b.probe", r.b);
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string(),
                                        "LC_ALL=C.UTF-8"};
  Process a({JORVAK_PROBE, "--listen", "--log", "--stop-in-settings-turn", "--home", home.string(), temp.File("a.probe")},
            env);
  ASSERT_TRUE(a.WaitForLine("stopped in the settings turn")) << a.out;
  Process b({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), temp.File("b.probe")}, env);
  ASSERT_TRUE(b.WaitForLine("wait text=")) << b.out;
  b.Signal(SIGTERM);
  // B ends while A is still stopped in its turn, and A's file is untouched.
  EXPECT_EQ(b.Wait(), 0) << b.out;
  EXPECT_EQ(temp.Read("home/Jorvak.ini"), before);
  a.Signal(SIGCONT);
  EXPECT_EQ(a.Wait(), 0) << a.out;

  EXPECT_EQ(LinesStartingWith(b.out, "message "), std::vector<std::string>{}) << "no box waits\n" << b.out;
  // Each is said in one line on standard error, then in a note of its own lines.
  const std::string why = JapaneseText(0x0386);
  const std::vector<std::string> errors = LinesStartingWith(b.out, "jorvak: ");
  ASSERT_FALSE(errors.empty()) << "standard error says it\n" << b.out;
  EXPECT_NE(errors[0].find(why), std::string::npos) << b.out;
  const size_t note = b.out.find("note text=");
  ASSERT_NE(note, std::string::npos) << b.out;
  EXPECT_NE(b.out.find(why, note), std::string::npos) << b.out;
  const std::string ini = temp.Read("home/Jorvak.ini");
  EXPECT_NE(ini.find("\r\nF=300\r\n"), std::string::npos) << ini;
  for (const std::string& line : r.lost) EXPECT_EQ(ini.find("\r\n" + line + "\r\n"), std::string::npos) << ini;
}

const EndRow kEndRows[] = {
    // the exit waits, its window gone: the signal ends it
    {"at_exit", AT_EXIT(CAM_TAKEN("field EditS 12000\n")), {"S=12000"}},
    // the dialog's OK waits: the dialog stays, then the window closes as
    // under any dialog, and the exit waits for nothing
    {"at_dialog_ok", AT_DIALOG_OK("fill GridEdit 2.5\n"), {"Grid=2.5"}},
};
INSTANTIATE_TEST_SUITE_P(Probe, EndWhileWaiting, testing::ValuesIn(kEndRows),
                         [](const auto& i) { return std::string(i.param.name); });

#undef CAM_TAKEN

}  // namespace settings_turn
