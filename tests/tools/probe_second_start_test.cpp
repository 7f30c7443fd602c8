// A later start of the program hands its file to the program running for
// the same program folder, and the file opens in one window only: in the
// running program when it takes the name, else in the later start itself,
// also when the running program is stopped (a main thread busy for longer
// than the start waits), asking at its exit, or dead with its socket left.
// Both programs are real processes: the running one is the probe listening
// as the program does, the later one the program itself or the probe
// started as the program is, with a file name. A start waits a few seconds
// at most: a running program whose box stays open (its read's messages,
// paths/boxes_at_read.dxf) left it waiting for as long as the box was up.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_process.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using probe_test::LinesStartingWith;
using probe_test::Process;

// What happens to the running program before the later start comes.
enum class Before { Nothing, Stop, Kill };
enum class Later { Program, ProbeAsProgram };

struct SecondStartRow {
  const char* name;
  const char* script;      // of the running program
  const char* readyLine;   // it prints this when the later start may come
  Before before;
  Later later;
  std::vector<std::string> handed;  // how the running program saw the hand-over end
  bool runningOpensIt;
  bool runningEnds;
  // The running program's first box stays open (BOXES in the script is the
  // drawing whose read shows boxes) until SIGTERM, sent once the later
  // start ended.
  bool heldBox = false;
};

void PrintTo(const SecondStartRow& r, std::ostream* os) { *os << r.name; }

class SecondStart : public testing::TestWithParam<SecondStartRow> {};

TEST_P(SecondStart, OpensTheFileInOneWindowOnly) {
  const SecondStartRow& r = GetParam();
  TempFolder temp("jv_second_start");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  // The drawing handed over: one line, made by the probe.
  temp.Write("line.probe", "command 2000\nclick 0 0\nclick 10 10\n");
  const std::string file = temp.File("handed.jv1");
  ASSERT_EQ(probe_test::Probe("--save " + probe_test::Shell(file) + " " + probe_test::Shell(temp.File("line.probe"))).status,
            0);
  std::string script = r.script;
  std::vector<std::string> running_arguments = {JORVAK_PROBE, "--listen", "--log", "--dump", "--home", home.string()};
  if (r.heldBox) {
    const fs::path boxes = probe_import::SharedCase("paths/boxes_at_read.dxf");
    JV_REQUIRE_INPUT(!boxes.empty(), "shared cases");
    script.replace(script.find("BOXES"), 5, boxes.string());
    running_arguments.push_back("--hold-box-until-signal");
  }
  temp.Write("first.probe", script);
  running_arguments.push_back(temp.File("first.probe"));
  const std::vector<std::string> offscreen = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};

  Process running(running_arguments, offscreen);
  ASSERT_TRUE(running.WaitForLine(r.readyLine)) << running.out;
  if (r.before == Before::Stop) running.Signal(SIGSTOP);
  if (r.before == Before::Kill) {
    running.Signal(SIGKILL);
    running.Wait();
  }

  std::vector<std::string> later = {JORVAK_PROGRAM, file};
  if (r.later == Later::ProbeAsProgram)
    later = {JORVAK_PROBE, "--listen", "--log", "--dump", "--home", home.string(), "--start-with", file, "-"};
  Process second(later, offscreen);
  const int secondStatus = second.Wait();
  if (r.before == Before::Stop) running.Signal(SIGCONT);
  if (r.heldBox) running.Signal(SIGTERM);

  const std::string caption = "window caption=\"ジョルヴァク Ver1.20 - " + file + "\"";
  if (r.before != Before::Kill) {
    EXPECT_EQ(running.Wait(), 0) << running.out;
    std::vector<std::string> handed = r.handed;
    for (std::string& line : handed) line.replace(line.find("HANDED"), 6, file);
    EXPECT_EQ(LinesStartingWith(running.out, "handed "), handed) << running.out;
    EXPECT_EQ(running.out.find(caption) != std::string::npos, r.runningOpensIt) << running.out;
    EXPECT_EQ(running.out.find("main window closed") != std::string::npos, r.runningEnds) << running.out;
  }
  EXPECT_EQ(secondStatus, 0) << second.out;
  if (r.later == Later::ProbeAsProgram) {
    // The later start said what it did; opening it itself, it also listens,
    // unless the program before it still lives (stopped, its socket still
    // takes connections): that one keeps its place.
    const std::vector<std::string> start = LinesStartingWith(second.out, "start ");
    EXPECT_EQ(start, std::vector<std::string>{r.runningOpensIt ? "start handed over" : "start opens the file itself"})
        << second.out;
    EXPECT_EQ(second.out.find(caption) != std::string::npos, !r.runningOpensIt) << second.out;
    if (!r.runningOpensIt) {
      const char* listens = r.before == Before::Stop || r.heldBox ? "not listening" : "listening";
      EXPECT_EQ(LinesStartingWith(second.out, listens).size(), 1u) << second.out;
    }
  }
}

const SecondStartRow kSecondStartRows[] = {
    {"running_program_takes_it", "serve 1\n", "serving", Before::Nothing, Later::Program,
     {"handed \"HANDED\" taken"}, true, false},
    // stopped past the later start's wait: the start withdraws the name, and
    // the program, continued, drops it
    {"stopped_program_never_opens_a_withdrawn_name", "serve 1\n", "serving", Before::Stop, Later::ProbeAsProgram,
     {"handed \"HANDED\" withdrawn"}, false, false},
    // the exit question open: the name is refused, whatever the answer
    {"closing_program_refuses_it", "command 2000\nclick 0 0\nclick 10 10\nanswer ok after-handover\naction AcExit\n",
     "question open", Before::Nothing, Later::ProbeAsProgram, {"handed \"HANDED\" refused"}, false, true},
    {"cancelled_exit_leaves_it_to_the_start",
     "command 2000\nclick 0 0\nclick 10 10\nanswer cancel after-handover\naction AcExit\n", "question open",
     Before::Nothing, Later::ProbeAsProgram, {"handed \"HANDED\" refused"}, false, false},
    // a program that died left its socket: the start opens the file and
    // listens in its place
    {"dead_program_with_its_socket_left", "serve\n", "serving", Before::Kill, Later::ProbeAsProgram, {}, false, false},
    // a box open past the start's wait: the start opens the file itself,
    // and the program drops the name once the box is answered
    {"box_open_past_the_starts_wait", "file BOXES\naction AcFileOpen\n", "box held", Before::Nothing,
     Later::ProbeAsProgram, {"handed \"HANDED\" withdrawn"}, false, true, true},
};

INSTANTIATE_TEST_SUITE_P(SecondStart, SecondStart, testing::ValuesIn(kSecondStartRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
