// Fields and prompts that refused what was typed with a beep alone now say
// why, through the real windows: a character Shift-JIS lacks, a number out
// of its range, a text that is no number or no point.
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
};

class ProbeRefusal : public testing::TestWithParam<RefusalRow> {};

TEST_P(ProbeRefusal, SaysWhy) {
  const RefusalRow& row = GetParam();
  TempFolder home("jv_probe_refusal_home");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  const ProbeOutput r = probe_test::ProbeScript(row.script, "--log --dump --home " + Shell(home.Slash()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out;
  EXPECT_NE(messages[0].find("text=\"" + JapaneseText(row.textId) + row.detail), std::string::npos) << messages[0];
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
