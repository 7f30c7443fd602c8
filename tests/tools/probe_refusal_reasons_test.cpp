// Fields, prompts and buttons that refused with a beep alone now say why,
// through the real windows: a character Shift-JIS lacks, a number out of its
// range, a text that is no number or no point, a typed point that passes the
// doubles from its origin, a file of no drawing kind on each road that
// opens one, the browse button with no step asking for a file, a stage
// deleted from an empty list.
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

struct RefusalRow {
  const char* name;
  const char* script;
  int textId;          // the reason's text
  const char* detail;  // what follows it: the range, the characters ("" none)
  // A file of that name written into the program folder, and the option
  // that opens it there (--open as File > Open does, --start-with as a
  // start with it does); none when empty.
  const char* file = "";
  const char* road = "";
};

// A square whose hatching asks for its angle next.
#define HATCHED_SQUARE "command 2030\ntype 130,120\ntype 150,140\ncommand 7090\nclick 140 120\nkey n\n"

const RefusalRow kRows[] = {
    // The page dialog's frame name: the drawing keeps it in Shift-JIS.
    {"FrameNameOutsideShiftJis", "fill WakuNameCombo caf\xC3\xA9\naction AcPageSetting\n", 0x409, "U+00E9"},
    // A note text, or anything typed into the input box.
    {"InputBoxOutsideShiftJis", "command 2000\ntype caf\xC3\xA9\n", 0x409, "U+00E9"},
    {"HatchAngleOutOfRange", HATCHED_SQUARE "type 95\n", 0x7096, "-90 - 90"},
    {"HatchPitchOutOfRange", HATCHED_SQUARE "type 45\ntype 200\n", 0x7098, "0.1 - 100"},
    {"HatchAngleNoNumber", HATCHED_SQUARE "type abc\n", 0x51E, ""},
    {"LineEndNoPoint", "command 2000\ntype abc\n", 0x40A, ""},
    // From a local origin at x = 1.7e308 a typed x of 1.7e308 passes the
    // doubles: the range a point has, then the origin, are said.
    {"PointPastTheDoublesFromTheLocalOrigin", "command 2000\ncommand -5\ntype 1.7e308,0\ntype 1.7e308,0\n", 0x40B,
     "-1.79769313486232E308 - 1.79769313486232E308\r\n入力の原点：1.7E308, 0"},
    // A file whose extension opens no drawing, on the dialog's road and
    // on the start's: the drawing stays.
    {"OpenNoDrawingKind", "", 0x31B, "", "notes.txt", "--open"},
    {"StartWithNoDrawingKind", "", 0x31B, "", "notes.txt", "--start-with"},
    // The browse button outside the symbol commands, and in a step of one
    // that asks for no file.
    {"BrowseWithNoCommand", "action CommDlgButton\n", 0x40D, ""},
    {"BrowseAtAStepAskingNoFile", "command 4010\naction CommDlgButton\n", 0x40D, ""},
    {"DeleteStageFromAnEmptyList", "action ProcDelButton\n", 0xB310, ""},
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
  // read whole, with the file refused named on a line of its own.
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out;
  const std::string said = "text=\"" + JapaneseText(row.textId) + row.detail;
  EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
  if (*row.file) EXPECT_NE(r.out.find(said + "\r\n'" + home.File(row.file) + "'"), std::string::npos) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 1u) << r.out;
  // Nothing was taken: the frame name stays empty, no hatching, no line.
  EXPECT_NE(r.out.find("frame=\"\""), std::string::npos) << r.out;
  for (const std::string& e : LinesStartingWith(r.out, "element "))
    EXPECT_EQ(e.find(" type=7 "), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeRefusal, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

#undef HATCHED_SQUARE

}  // namespace refusal_reasons
