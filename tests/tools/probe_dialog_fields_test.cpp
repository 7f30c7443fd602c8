// Numbers typed key by key into the fields of the page dialog and the
// settings dialog, through the real dialogs. The page dialog's boxes
// completed from their lists (2 typed as the dimension scale was stored as
// 20, 1 as 10) and took any finite number (a drawing scale of 0); the
// settings' font size outside 0.5-1.5 was written as 1 without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace dialog_fields {

using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

struct FieldRow {
  const char* name;
  const char* fills;    // script lines queued before the dialog opens
  const char* opens;    // the action that opens it
  const char* holds;    // what the page line of the dump, or the ini file, then holds ("" nothing)
  const char* refusal;  // the range the refusal names, "" when the dialog took the fields
};

const FieldRow kRows[] = {
    {"DimensionScaleTwo", "fill DimScaleCombo 2", "action AcPageSetting", "factor=2.000000", ""},
    {"DimensionScaleOne", "fill DimScaleCombo 1", "action AcPageSetting", "factor=1.000000", ""},
    {"DrawingScaleHalf", "fill DrawScaleCombo 0.5", "action AcPageSetting", "scale=0.500000", ""},
    {"FramePositionAndScalesInOneShowing", "fill WakuX 12.5\nfill WakuY -3\nfill DrawScaleCombo 2\nfill DimScaleCombo 0.5",
     "action AcPageSetting", "origin=12.500000,-3.000000 scale=2.000000 factor=0.500000", ""},
    {"DrawingScaleZeroRefused", "fill DrawScaleCombo 0", "action AcPageSetting", "scale=1.000000", "0.00001 - 10000"},
    {"DimensionScaleHugeRefused", "fill DimScaleCombo 1e300", "action AcPageSetting", "factor=1.000000",
     "0.00001 - 100000"},
    {"FontSizeTwoRefused", "fill FontFacEdit 2", "action ConfigButton", "", "0.5 - 1.5"},
    {"FontSizeTenthRefused", "fill FontFacEdit 0.1", "action ConfigButton", "", "0.5 - 1.5"},
    {"FontSizeTaken", "fill FontFacEdit 1.2", "action ConfigButton", "FontFac=1.2", ""},
    // A language file's name as typed: "Eng" was completed to English.txt.
    // "Eng" itself, a name no language file has, is now refused with its
    // name (probe_settings_file_test).
    {"LanguageNameAsTyped", "fill LangCombo English.txt", "action ConfigButton", "Language=English.txt\r\n", ""},
};

class DialogField : public testing::TestWithParam<FieldRow> {};

TEST_P(DialogField, StoresWhatWasTypedOrSaysTheRange) {
  const FieldRow& row = GetParam();
  TempFolder home("jv_probe_fields_home");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  const ProbeOutput r = probe_test::ProbeScript(std::string(row.fills) + "\n" + row.opens + "\n",
                                                "--log --dump --home " + Shell(home.Slash()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> ok = LinesStartingWith(r.out, "dialog ");
  const bool refused = *row.refusal != '\0';
  bool closedByOk = false;
  for (const std::string& line : ok) closedByOk = closedByOk || line.find(" ok -> closed") != std::string::npos;
  EXPECT_EQ(closedByOk, !refused) << r.out;
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  if (refused) {
    ASSERT_EQ(messages.size(), 1u) << r.out;
    EXPECT_NE(messages[0].find(std::string("範囲：") + row.refusal), std::string::npos) << r.out;
    EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 1u) << r.out;
  } else {
    EXPECT_EQ(messages, std::vector<std::string>{}) << r.out;
  }
  if (std::string(row.opens) == "action AcPageSetting") {
    const std::vector<std::string> page = LinesStartingWith(r.out, "page 0 ");
    ASSERT_EQ(page.size(), 1u) << r.out;
    EXPECT_NE(page[0].find(row.holds), std::string::npos) << page[0];
  } else {
    const std::string ini = home.Read("Jorvak.ini");
    if (refused)
      EXPECT_EQ(ini.find("FontFac="), std::string::npos) << ini;
    else
      EXPECT_NE(ini.find(row.holds), std::string::npos) << ini;
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, DialogField, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A field the next dialog does not have fails the run, as a menu item the
// next menu does not offer does; so does an item to press it lacks.
TEST(DialogFields, AFieldTheDialogLacksFailsTheRun) {
  const ProbeOutput r = probe_test::ProbeScript("fill NoSuchEdit 1\naction AcPageSetting\n");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("the dialog PageDlg has no field NoSuchEdit"), std::string::npos) << r.out;
  const ProbeOutput press = probe_test::ProbeScript("press NoSuchItem\naction AcPrint\n");
  EXPECT_EQ(press.status, 2) << press.out;
  EXPECT_NE(press.out.find("the dialog PrintForm has no item NoSuchItem"), std::string::npos) << press.out;
}

}  // namespace dialog_fields
