// Fields, prompts and buttons that refused with a beep alone now say why,
// through the real windows: a character Shift-JIS lacks, a number out of its
// range, a text that is no number or no point, a typed point that passes the
// doubles from its origin, a file of no drawing kind on each road that
// opens one, the browse button with no step asking for a file, a stage
// deleted from an empty list, an ellipse picked as a hatching boundary, the
// repeat button with no value, a value typed at a step that takes none,
// undo and redo with nothing to take back, a typed window past the view.
// What is refused at a key (Enter in the input box) is said in the status
// bar, where it takes none of the keys typed after it; the rest in the box.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace refusal_reasons {

using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

// Where the reason is said: in the operation-error box with its beep, or,
// for what a key brought, in the status bar with the beep; a note alone
// says what was done besides, without a beep.
enum class Said { Box, Note, NoteAlone };

struct RefusalRow {
  const char* name;
  const char* script;
  int textId;          // the reason's text
  const char* detail;  // what follows it: the range, the characters ("" none)
  Said said = Said::Box;
  // A file of that name written into the program folder, and the option
  // that opens it there (--open as File > Open does, --start-with as a
  // start with it does); none when empty.
  const char* file = "";
  const char* road = "";
};

// A square whose hatching asks for its angle next.
#define HATCHED_SQUARE "command 2030\ntype 130,120\ntype 150,140\ncommand 7090\nclick 140 120\nkey n\n"

// An ellipse of axes 10 and 5 at (140,120), and the lines of a square
// from (120,100) to (160,140) with the view short of its right edge.
#define ELLIPSE "command 3060\ntype 140,120\ntype 10\ntype 5\ntype 0\n"
#define SQUARE_PAST_THE_VIEW \
  "command 2030\ntype 120,100\ntype 160,140\nview 4 125 120\n"

const RefusalRow kRows[] = {
    // The page dialog's frame name: the drawing keeps it in Shift-JIS.
    {"FrameNameOutsideShiftJis", "fill WakuNameCombo caf\xC3\xA9\naction AcPageSetting\n", 0x409, "U+00E9"},
    {"HatchAngleOutOfRange", HATCHED_SQUARE "type 95\n", 0x7096, "-90 - 90", Said::Note},
    {"HatchPitchOutOfRange", HATCHED_SQUARE "type 45\ntype 200\n", 0x7098, "0.1 - 100", Said::Note},
    {"HatchAngleNoNumber", HATCHED_SQUARE "type abc\n", 0x51E, " 'abc'", Said::Note},
    {"LineEndNoPoint", "command 2000\ntype abc\n", 0x40A, " 'abc'", Said::Note},
    // From a local origin at x = 1.7e308 a typed x of 1.7e308 passes the
    // doubles: the range a point has, then the origin, are said.
    {"PointPastTheDoublesFromTheLocalOrigin", "command 2000\ncommand -5\ntype 1.7e308,0\ntype 1.7e308,0\n", 0x40B,
     "-1.79769313486232E308 - 1.79769313486232E308 入力の原点：1.7E308, 0 '1.7e308,0'", Said::Note},
    // The delete takes a pick: a typed value is not dropped unsaid.
    {"ValueAtAStepTakingNone", "command 7070\ntype 12\n", 0x40F, " '12'", Said::Note},
    // A file whose extension opens no drawing, on the dialog's road and
    // on the start's: the drawing stays.
    {"OpenNoDrawingKind", "", 0x31B, "", Said::Box, "notes.txt", "--open"},
    {"StartWithNoDrawingKind", "", 0x31B, "", Said::Box, "notes.txt", "--start-with"},
    // The browse button outside the symbol commands, and in a step of one
    // that asks for no file.
    {"BrowseWithNoCommand", "action CommDlgButton\n", 0x40D, ""},
    {"BrowseAtAStepAskingNoFile", "command 4010\naction CommDlgButton\n", 0x40D, ""},
    {"DeleteStageFromAnEmptyList", "action ProcDelButton\n", 0xB310, ""},
    // Picked, not typed: the box.
    {"HatchBoundaryEllipse", ELLIPSE "command 7090\nclick 145 120\n", 0x709C, ""},
    {"RepeatWithNoValue", "action RepeatButton\n", 0x410, ""},
    // Ctrl+Z and Ctrl+A as often as the buttons: the status bar either way.
    {"UndoWithNothing", "action AcUndo\n", 0x273, "", Said::Note},
    {"RedoWithNothing", "action AcRedo\n", 0x274, "", Said::Note},
    // A typed window that reaches past the view takes what the screen shows
    // and says how many it left: the square's right edge.
    {"StretchPastTheView", SQUARE_PAST_THE_VIEW "command 8150\ntype 110,90\ntype 170,150\n", 0x8155, "1",
     Said::Note},
    {"SymbolSavePastTheView",
     SQUARE_PAST_THE_VIEW "command 4080\ntype 120,100\ntype 110,90\ntype 170,150\n", 0x408E, "1", Said::Note},
};

class ProbeRefusal : public testing::TestWithParam<RefusalRow> {};

TEST_P(ProbeRefusal, SaysWhy) {
  const RefusalRow& row = GetParam();
  TempFolder home("jv_probe_refusal_home");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  std::string options = "--log --dump --home " + Shell(home.Slash());
  if (*row.file) {
    home.Write(row.file, "text");
    options += std::string(" ") + row.road + " " + Shell(home.File(row.file));
  }
  const ProbeOutput r = probe_test::ProbeScript(row.script, options);
  ASSERT_EQ(r.status, 0) << r.out;
  // The box's text runs over lines: the reason and what follows it are
  // read whole, with the file refused named on a line of its own; in the
  // status bar they stand on one line.
  const std::vector<std::string> said = LinesStartingWith(r.out, row.said == Said::Box ? "message " : "note ");
  ASSERT_EQ(said.size(), 1u) << r.out;
  const std::string reason = "text=\"" + JapaneseText(row.textId) + row.detail;
  EXPECT_NE(r.out.find(reason), std::string::npos) << r.out;
  if (*row.file) EXPECT_NE(r.out.find(reason + "\r\n'" + home.File(row.file) + "'"), std::string::npos) << r.out;
  if (row.said != Said::Box) EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), 0u) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), row.said == Said::NoteAlone ? 0u : 1u) << r.out;
  // Nothing was taken: the frame name stays empty, no hatching, no line
  // moved past the square.
  EXPECT_NE(r.out.find("frame=\"\""), std::string::npos) << r.out;
  for (const std::string& e : LinesStartingWith(r.out, "element ")) {
    EXPECT_EQ(e.find(" type=7 "), std::string::npos) << e;
    EXPECT_EQ(e.find("170.000000"), std::string::npos) << e;
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeRefusal, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

#undef HATCHED_SQUARE
#undef ELLIPSE
#undef SQUARE_PAST_THE_VIEW

}  // namespace refusal_reasons
