// SIGTERM or SIGINT while a box of the program is open (a read's messages,
// a save's question): the main window went and the box stayed, and once the
// boxes were answered the program ran on with no window, its socket taking
// the files of later starts (paths/boxes_at_read.dxf, started with it and
// ended at its first box). The box is answered first; then the window
// closes the ordinary way, asking for unsaved work as it does without a
// box, or stays when the user keeps that work. The probe holds its first
// box open, as one on screen, until the signal came from outside.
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

namespace end_under_a_box {

namespace fs = std::filesystem;
using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Process;

// The drawing whose read shows four boxes.
fs::path BoxesAtRead() { return probe_import::SharedCase("paths/boxes_at_read.dxf"); }

// Fills the script's BOXES and SAVED in.
std::string Filled(std::string script, const std::string& boxes, const std::string& saved) {
  for (const auto& [word, value] : {std::pair<std::string, std::string>{"BOXES", boxes}, {"SAVED", saved}})
    for (size_t at; (at = script.find(word)) != std::string::npos;) script.replace(at, word.size(), value);
  return script;
}

#define LINE_DRAWN "command 2000\nclick 0 0\nclick 10 10\n"

struct BoxRow {
  const char* name;
  bool openAtStart;    // BOXES is the drawing the program starts with
  const char* script;  // brings up the first box
  const char* heldBox;  // what the held box or dialog is, as the probe says it (UTF-8)
  bool asksForTheDrawing;  // the exit's discard question comes after the box
  bool ends;
  bool inHistory = false;  // BOXES is the history's first file
};

void PrintTo(const BoxRow& r, std::ostream* os) { *os << r.name; }

class SignalUnderABox : public testing::TestWithParam<BoxRow> {};

TEST_P(SignalUnderABox, IsAnsweredFirstAndTheWindowNeverGoesAlone) {
  const BoxRow& r = GetParam();
  const fs::path boxes = BoxesAtRead();
  JV_REQUIRE_INPUT(!boxes.empty(), "shared cases");
  TempFolder temp("jv_probe_end_under_box");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("saved.jv1", "");
  if (r.inHistory) temp.Write("home/Jorvak.ini", "[FileHistory]\r\nFile1=" + boxes.string() + "\r\n");
  temp.Write("s.probe", Filled(r.script, boxes.string(), temp.File("saved.jv1")));
  // A message box is told by its text; any other is a dialog.
  const bool messageBox = std::string(r.heldBox).starts_with("text=");
  std::vector<std::string> arguments = {JORVAK_PROBE,
                                        "--listen",
                                        "--log",
                                        messageBox ? "--hold-box-until-signal" : "--hold-dialog-until-signal",
                                        "--home",
                                        home.string()};
  if (r.openAtStart) arguments.insert(arguments.end(), {"--open", boxes.string()});
  arguments.push_back(temp.File("s.probe"));
  Process program(arguments, {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()});
  ASSERT_TRUE(program.WaitForLine("box held")) << program.out;
  program.Signal(SIGTERM);
  EXPECT_EQ(program.Wait(), 0) << program.out;

  const std::vector<std::string> held = LinesStartingWith(program.out, "box held ");
  ASSERT_EQ(held.size(), 1u) << program.out;
  const std::string heldBox = Filled(r.heldBox, boxes.string(), temp.File("saved.jv1"));
  EXPECT_EQ(held[0].rfind("box held " + heldBox, 0), 0u) << held[0];
  EXPECT_EQ(LinesStartingWith(program.out, "box released "),
            std::vector<std::string>{"box released main-window=shown"})
      << "the window stays while its box is open\n" << program.out;
  // The exit comes after the box and the work it was part of.
  const size_t released = program.out.find("box released");
  const size_t question = program.out.find(JapaneseText(0x0301), released);
  const size_t closed = program.out.find("main window closed");
  EXPECT_EQ(question != std::string::npos, r.asksForTheDrawing) << program.out;
  EXPECT_EQ(closed != std::string::npos, r.ends) << program.out;
  if (r.ends) EXPECT_LT(released, closed) << program.out;
  if (r.asksForTheDrawing && r.ends) EXPECT_LT(question, closed) << program.out;
}

const BoxRow kBoxRows[] = {
    {"start_up_read", true, "", "text=\"BOXES", false, true},
    {"file_open", false, "file BOXES\naction AcFileOpen\n", "text=\"BOXES", false, true},
    {"dxf_read_item", false, "file BOXES\naction DXFReadItem\n", "text=\"BOXES", false, true},
    {"file_history", false, "action MRUItem1\n", "text=\"BOXES", false, true, true},
    // the save's question held, then the unsaved line asked for
    {"save_as_question_unsaved_drawing_kept", false,
     LINE_DRAWN "file SAVED\nanswer no\nanswer cancel\naction AcFileSaveAs\n", "text=\"SAVED", true, false},
    {"save_as_question_unsaved_drawing_dropped", false,
     LINE_DRAWN "file SAVED\nanswer no\nanswer ok\naction AcFileSaveAs\n", "text=\"SAVED", true, true},
    // saved over the old file: nothing left to ask for
    {"save_as_question_saved", false, LINE_DRAWN "file SAVED\nanswer yes\naction AcFileSaveAs\n", "text=\"SAVED",
     false, true},
    // dialogs that are no message box: closed unanswered, then the exit
    {"save_dialog_unsaved_drawing_dropped", false, LINE_DRAWN "answer ok\naction AcFileSaveAs\n", "save-dialog",
     true, true},
    {"settings_dialog_unsaved_drawing_kept", false, LINE_DRAWN "answer cancel\naction ConfigButton\n",
     "dialog ConfigDlg", true, false},
    {"print_dialog", false, "action PrintButton\n", "dialog PrintForm", false, true},
    {"vector_font_dialog", false, "action VectorFontItem\n", "dialog VectorFontDlg", false, true},
};

INSTANTIATE_TEST_SUITE_P(Probe, SignalUnderABox, testing::ValuesIn(kBoxRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace end_under_a_box
