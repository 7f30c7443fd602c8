// The exit asks for every unsaved document the program holds, the drawing
// and the NC program, whether it comes from ファイル ▸ 終了 or from SIGTERM,
// SIGINT (the road of the desktop's log-out) or SIGHUP (the terminal the
// program was started from closed: it ended at once, the drawing lost and
// no settings written); keeping either leaves the program running. Driven
// through the real windows and the real signal road.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "probe_process.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

using probe_test::WholeMessages;

std::string DrawingQuestion(const std::string& answer) {
  return "message caption=\" Halvorin System Message\" text=\"図面が変更されています。変更を破棄してよろしいですか？\" "
         "buttons=ok,cancel -> " + answer;
}
std::string NcQuestion(const std::string& answer) {
  return "message caption=\" Halvorin System Message\" "
         "text=\"noname.nc\nNCプログラムが変更されています。変更を破棄してよろしいですか？\" buttons=yes,no -> " + answer;
}
std::string StagesQuestion(const std::string& answer) {
  return "message caption=\" Halvorin System Message\" text=\"工程一覧に、加工終了を待っている工程があります。"
         "終了すると、これらの工程は失われます。終了してよろしいですか？\" buttons=ok,cancel -> " + answer;
}
std::string DeleteStageQuestion() {
  return "message caption=\"ジョルヴァク\" text=\"工程 0 を削除しますか？\" buttons=yes,no -> yes";
}
std::string MachiningEndQuestion() {
  return "message caption=\" Halvorin System Message\" text=\"加工を終了してNCプログラムを作りますか？\" "
         "buttons=ok,cancel -> ok";
}

#define NC_TYPED "edit G01X10Y10F100\n"
#define LINE_DRAWN "command 2000\nclick 0 0\nclick 10 10\n"
// A mill path along two points: a stage listed, waiting for machining end.
#define STAGE_LISTED "view 10 5 5\ncommand 0xB070\naction SetCamButton\nclick 0 0\nclick 10 0\nkey End\n"
#define CAM_PROGRAM STAGE_LISTED "answer ok\naction MillStopButton\n"

struct ExitRow {
  const char* name;
  const char* script;  // the work, the answers and the request to end
  std::vector<std::string> messages;
  bool ends;
  // A line the program left in the NC editor holds; nullptr: not looked at.
  const char* ncHolds = nullptr;
};

void PrintTo(const ExitRow& r, std::ostream* os) { *os << r.name; }

class ExitAsks : public testing::TestWithParam<ExitRow> {};

TEST_P(ExitAsks, ForEveryUnsavedDocumentBeforeTheProgramEnds) {
  const ExitRow& r = GetParam();
  TempFolder temp("jv_probe_exit");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("home/Jorvak.ini",
             "[CAM]\r\nDiameter=4\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\nQ=3\r\n"
             "FA=0\r\n");
  temp.Write("s.probe", r.script);
  const ProbeOutput out = Probe("--listen --log --home " + Shell(home.string()) + " --nc " +
                                Shell(temp.File("left.nc")) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(out.status, 0) << out.out;
  EXPECT_EQ(WholeMessages(out.out), r.messages) << out.out;
  EXPECT_EQ(out.out.find("main window closed") != std::string::npos, r.ends) << out.out;
  if (r.ncHolds) EXPECT_NE(temp.Read("left.nc").find(r.ncHolds), std::string::npos) << temp.Read("left.nc");
}

const ExitRow kExitRows[] = {
    {"typed_program_kept_at_the_menu_exit", NC_TYPED "answer no\naction AcExit\n", {NcQuestion("no")}, false},
    {"typed_program_dropped_at_the_menu_exit", NC_TYPED "answer yes\naction AcExit\n", {NcQuestion("yes")}, true},
    {"typed_program_kept_at_sigterm", NC_TYPED "answer no\nsignal TERM\n", {NcQuestion("no")}, false},
    {"typed_program_dropped_at_sigterm", NC_TYPED "answer yes\nsignal TERM\n", {NcQuestion("yes")}, true},
    {"typed_program_dropped_at_sigint", NC_TYPED "answer yes\nsignal INT\n", {NcQuestion("yes")}, true},
    {"typed_program_kept_at_sighup", NC_TYPED "answer no\nsignal HUP\n", {NcQuestion("no")}, false},
    {"drawing_and_program_dropped_at_sighup", LINE_DRAWN NC_TYPED "answer ok\nanswer yes\nsignal HUP\n",
     {DrawingQuestion("ok"), NcQuestion("yes")}, true},
    // asked again after it was kept once
    {"second_sigterm_asks_again", NC_TYPED "answer no\nsignal TERM\nanswer yes\nsignal TERM\n",
     {NcQuestion("no"), NcQuestion("yes")}, true},
    {"program_of_the_cam_commands", CAM_PROGRAM "answer yes\naction AcExit\n",
     {MachiningEndQuestion(), NcQuestion("yes")}, true},
    {"drawing_and_program_both_dropped", LINE_DRAWN NC_TYPED "answer ok\nanswer yes\naction AcExit\n",
     {DrawingQuestion("ok"), NcQuestion("yes")}, true},
    // the first document kept: nothing more is asked
    {"drawing_kept_program_not_asked", LINE_DRAWN NC_TYPED "answer cancel\naction AcExit\n",
     {DrawingQuestion("cancel")}, false},
    {"drawing_dropped_program_kept", LINE_DRAWN NC_TYPED "answer ok\nanswer no\nsignal TERM\n",
     {DrawingQuestion("ok"), NcQuestion("no")}, false},
    // The stages waiting for machining end are asked for on every road;
    // kept, they stay listed and machining end writes them.
    {"stages_kept_at_the_menu_exit", STAGE_LISTED "answer cancel\naction AcExit\nanswer ok\naction MillStopButton\n",
     {StagesQuestion("cancel"), MachiningEndQuestion()}, false, "X10.0Y0.0F200"},
    {"stages_dropped_at_the_menu_exit", STAGE_LISTED "answer ok\naction AcExit\n", {StagesQuestion("ok")}, true},
    {"stages_kept_at_sigterm", STAGE_LISTED "answer cancel\nsignal TERM\nanswer ok\naction MillStopButton\n",
     {StagesQuestion("cancel"), MachiningEndQuestion()}, false, "X10.0Y0.0F200"},
    {"stages_dropped_at_sigterm", STAGE_LISTED "answer ok\nsignal TERM\n", {StagesQuestion("ok")}, true},
    {"stages_kept_at_sighup", STAGE_LISTED "answer cancel\nsignal HUP\n", {StagesQuestion("cancel")}, false},
    {"stages_dropped_at_sigint", STAGE_LISTED "answer ok\nsignal INT\n", {StagesQuestion("ok")}, true},
    // after the drawing, before the NC program; kept, the program is not asked for
    {"drawing_stages_and_program_dropped", LINE_DRAWN STAGE_LISTED NC_TYPED "answer ok\nanswer ok\nanswer yes\nsignal HUP\n",
     {DrawingQuestion("ok"), StagesQuestion("ok"), NcQuestion("yes")}, true},
    {"stages_kept_program_not_asked", STAGE_LISTED NC_TYPED "answer cancel\naction AcExit\n",
     {StagesQuestion("cancel")}, false},
    // a stage whose row was deleted waits for nothing
    {"deleted_stage_asks_nothing", STAGE_LISTED "answer yes\naction ProcDelButton\naction AcExit\n",
     {DeleteStageQuestion()}, true},
    {"saved_program_asks_nothing", NC_TYPED "action NcSaveButton\naction AcExit\n", {}, true},
    {"nothing_changed_asks_nothing", "action AcExit\n", {}, true},
};

INSTANTIATE_TEST_SUITE_P(Exit, ExitAsks, testing::ValuesIn(kExitRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The terminal closed under a running program with a changed drawing: a
// real SIGHUP from outside asks, and the settings are written at the end.
// Kept, the program runs on until a later SIGTERM.
struct HangUpRow {
  const char* name;
  const char* answers;
  std::vector<std::string> messages;
};

void PrintTo(const HangUpRow& r, std::ostream* os) { *os << r.name; }

class HangUp : public testing::TestWithParam<HangUpRow> {};

TEST_P(HangUp, AsksForTheDrawingAndWritesTheSettings) {
  const HangUpRow& r = GetParam();
  TempFolder temp("jv_probe_hang_up");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("s.probe", std::string(LINE_DRAWN) + r.answers + "serve\n");
  probe_test::Process program({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), temp.File("s.probe")},
                              {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()});
  ASSERT_TRUE(program.WaitForLine("serving")) << program.out;
  program.Signal(SIGHUP);
  if (r.messages.size() > 1) {
    ASSERT_TRUE(program.WaitForLine("message ")) << program.out;
    program.Signal(SIGTERM);
  }
  ASSERT_EQ(program.Wait(), 0) << "ended by the signal itself\n" << program.out;
  EXPECT_EQ(WholeMessages(program.out), r.messages) << program.out;
  EXPECT_NE(program.out.find("main window closed"), std::string::npos) << program.out;
  EXPECT_TRUE(std::filesystem::is_regular_file(home / "Jorvak.ini")) << "no settings written";
}

const HangUpRow kHangUpRows[] = {
    {"drawing_dropped", "answer ok\n", {DrawingQuestion("ok")}},
    {"drawing_kept_until_sigterm", "answer cancel\nanswer ok\n", {DrawingQuestion("cancel"), DrawingQuestion("ok")}},
};

INSTANTIATE_TEST_SUITE_P(Exit, HangUp, testing::ValuesIn(kHangUpRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
