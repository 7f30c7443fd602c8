// Every number field whose value is kept (by the settings file, or by the
// drawing for the page dialog's), through the real program, read back from
// the file after the program ended: a value taken is kept as typed (blanks
// around it are no part of it), and a text the field refuses never reaches
// the file, which keeps the last value taken.
// A refused CAM page edit was stored as 0 at the exit (a tool diameter of 0
// at the next start); the settings' line-type lengths took "1,5", "５" or
// "-5" as 1 without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace fields_kept {
namespace {

using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Occurrences;
using probe_test::ProbeOutput;
using probe_test::Shell;

// The value of the key in the section of an ini file's text, as it stands.
std::optional<std::string> IniValue(const std::string& ini, const std::string& section, const std::string& key) {
  const std::string header = "[" + section + "]\r\n";
  size_t at = ini.find(header);
  if (at == std::string::npos) return std::nullopt;
  at += header.size();
  while (at < ini.size() && ini[at] != '[') {
    const size_t end = ini.find("\r\n", at);
    const std::string line = ini.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return std::nullopt;
}

// Tool 10, speed 1000, feeds 200 and 50, passes of 3 from 0 to -5: values
// the contour milling's OK takes.
const char* const kCam = "[CAM]\r\nDiameter=10\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\n"
                         "Q=3\r\nXY=4\r\nFA=0.5\r\n";

// Texts no field takes: a decimal comma, full-width digits (the input
// method left on), a hexadecimal number, a number past every range,
// full-width minus five, letters.
const char* const kRefused[] = {"1,5", "５", "0x10", "1e308", "－５", "abc"};

// Where the field stands: the CAM page, the settings dialog, or the page
// dialog, whose values the drawing keeps (read back from the dump).
enum class Where { CamPage, Settings, Page };

struct FieldRow {
  const char* field;    // the edit's object name
  const char* section;  // where the file keeps it ("page" for the dump's page line)
  const char* key;
  const char* typed;    // a value the field takes, typed with a blank before it
  const char* kept;     // as the file keeps it
  Where where;
  int command = 0xB040; // the machining command whose OK checks the edit
};
void PrintTo(const FieldRow& row, std::ostream* os) { *os << row.field; }

const FieldRow kFields[] = {
    {"EditDiameter", "CAM", "Diameter", " 6", "6", Where::CamPage},
    {"EditS", "CAM", "S", " 1200", "1200", Where::CamPage},
    {"EditAZF", "CAM", "AZF", " 5", "5", Where::CamPage},
    {"EditZF", "CAM", "ZF", " 60", "60", Where::CamPage},
    {"EditF", "CAM", "F", " 250", "250", Where::CamPage},
    {"EditIZ", "CAM", "IZ", " 12", "12", Where::CamPage},
    {"EditR", "CAM", "R", " 3", "3", Where::CamPage},
    {"EditBZ", "CAM", "BZ", " -1", "-1", Where::CamPage},
    {"EditQ", "CAM", "Q", " 2", "2", Where::CamPage},
    {"EditEZ", "CAM", "EZ", " -4", "-4", Where::CamPage},
    {"EditXY", "CAM", "XY", " 3", "3", Where::CamPage, 0xB080},
    {"EditFA", "CAM", "FA", " 0.7", "0.7", Where::CamPage},
    {"GridEdit", "CONFIG", "Grid", " 2.5", "2.5", Where::Settings},
    {"ZoomFacEdit", "CONFIG", "ZoomFac", " 1.8", "1.8", Where::Settings},
    {"ScrollFacEdit", "CONFIG", "ScrollFac", " 120", "120", Where::Settings},
    {"FontFacEdit", "CONFIG", "FontFac", " 1.2", "1.2", Where::Settings},
    {"ArrowLenEdit", "DIM", "ArrowLen", " 4.5", "4.5", Where::Settings},
    {"ArrowWidthEdit", "DIM", "ArrowWidth", " 1.5", "1.5", Where::Settings},
    {"DimOutLenEdit", "DIM", "DimOutLen", " 2.5", "2.5", Where::Settings},
    {"DimOverLenEdit", "DIM", "DimOverLen", " 1.5", "1.5", Where::Settings},
    {"DimSpaceEdit", "DIM", "DimSpace", " 0.5", "0.5", Where::Settings},
    {"DimTextShiftEdit", "DIM", "DimTextShift", " 0.7", "0.7", Where::Settings},
    {"DimDotDiaEdit", "DIM", "DimDotDia", " 0.9", "0.9", Where::Settings},
    {"PrintMoveXEdit", "PRINTER", "PrintMoveX", " -20", "-20", Where::Settings},
    {"PrintMoveYEdit", "PRINTER", "PrintMoveY", " 35", "35", Where::Settings},
    {"Dash1Edit", "LINETYPE", "Dash1", " 2.5", "2.5", Where::Settings},
    {"Dash2Edit", "LINETYPE", "Dash2", " 0.1", "0.1", Where::Settings},
    {"Dot1Edit", "LINETYPE", "Dot1", " 100", "100", Where::Settings},
    {"Dot2Edit", "LINETYPE", "Dot2", " 1.5", "1.5", Where::Settings},
    {"DashDot1Edit", "LINETYPE", "DashDot1", " 7", "7", Where::Settings},
    {"DashDot2Edit", "LINETYPE", "DashDot2", " 2", "2", Where::Settings},
    {"DashDot3Edit", "LINETYPE", "DashDot3", " 0.5", "0.5", Where::Settings},
    {"DashDotDot1Edit", "LINETYPE", "DashDotDot1", " 9", "9", Where::Settings},
    {"DashDotDot2Edit", "LINETYPE", "DashDotDot2", " 1.2", "1.2", Where::Settings},
    {"DashDotDot3Edit", "LINETYPE", "DashDotDot3", " 1.3", "1.3", Where::Settings},
    {"DashDotDotDot1Edit", "LINETYPE", "DashDotDotDot1", " 8", "8", Where::Settings},
    {"DashDotDotDot2Edit", "LINETYPE", "DashDotDotDot2", " 2.2", "2.2", Where::Settings},
    {"DashDotDotDot3Edit", "LINETYPE", "DashDotDotDot3", " 0.3", "0.3", Where::Settings},
    {"DxfTextFactorEdit", "CONVERT", "DxfTextFactor", " 0.8", "0.8", Where::Settings},
    {"WakuX", "page", "origin", " 12.5", "12.500000,0.000000", Where::Page},
    {"WakuY", "page", "origin", " -3", "0.000000,-3.000000", Where::Page},
    {"DrawScaleCombo", "page", "scale", " 2", "2.000000", Where::Page},
    {"DimScaleCombo", "page", "factor", " 0.5", "0.500000", Where::Page},
};

class FieldKept : public testing::TestWithParam<FieldRow> {};

// One run a field: the good value typed and taken, then each refused text
// typed and OK pressed; the program ends with the last refused text in the
// field. Each refusal is said once, and the file keeps the value taken.
TEST_P(FieldKept, TakesTheValueAsTypedAndKeepsItPastEveryRefusal) {
  const FieldRow& row = GetParam();
  TempFolder home("jv_probe_fields_kept");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  home.Write("Jorvak.ini", kCam);
  std::vector<std::string> texts{row.typed};
  texts.insert(texts.end(), std::begin(kRefused), std::end(kRefused));
  // An empty CAM edit holds 0, which these edits take.
  const std::string field = row.field;
  const bool camPage = row.where == Where::CamPage;
  const bool zeroTaken = camPage && (field == "EditAZF" || field == "EditIZ" || field == "EditR" ||
                                     field == "EditBZ" || field == "EditEZ" || field == "EditFA");
  if (!zeroTaken) texts.push_back("");
  const char* const dialog = row.where == Where::Page ? "PageDlg" : "ConfigDlg";
  const char* const opens = row.where == Where::Page ? "AcPageSetting" : "ConfigButton";
  std::string script;
  for (const std::string& text : texts) {
    if (camPage)
      script += "command " + std::to_string(row.command) + "\nfield " + field + (text.empty() ? "" : " " + text) +
                "\naction SetCamButton\n";
    else
      script += "fill " + field + (text.empty() ? "" : " " + text) + "\naction " + opens + "\n";
  }
  const ProbeOutput r = probe_test::ProbeScript(script, "--log --dump --home " + Shell(home.Slash()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), texts.size() - 1) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), texts.size() - 1) << r.out;
  // What is no number is said so, with what was typed.
  for (size_t k = 1; k < texts.size(); ++k) {
    const std::string& text = texts[k];
    if (text == "1e308" || text.empty()) continue;
    EXPECT_EQ(Occurrences(r.out, JapaneseText(0x51E) + "\r\n'" + text + "'\""), 1u) << text << "\n" << r.out;
  }
  if (!camPage) {
    EXPECT_EQ(LinesStartingWith(r.out, std::string("dialog ") + dialog + " ok -> closed").size(), 1u) << r.out;
    EXPECT_EQ(LinesStartingWith(r.out, std::string("dialog ") + dialog + " ok -> open").size(), texts.size() - 1)
        << r.out;
  }
  if (row.where == Where::Page) {
    const std::vector<std::string> page = LinesStartingWith(r.out, "page 0 ");
    ASSERT_EQ(page.size(), 1u) << r.out;
    EXPECT_NE(page[0].find(std::string(" ") + row.key + "=" + row.kept + " "), std::string::npos) << page[0];
    return;
  }
  const std::string ini = home.Read("Jorvak.ini");
  EXPECT_EQ(IniValue(ini, row.section, row.key), std::optional<std::string>(row.kept)) << ini;
}

INSTANTIATE_TEST_SUITE_P(Probe, FieldKept, testing::ValuesIn(kFields),
                         [](const auto& i) { return std::string(i.param.field); });

// The cases as they were found: a refused text left in an edit at the exit
// kept the value read at the start, where it was stored as 0.
struct ExitRow {
  const char* name;
  const char* field;
  const char* typed;
  const char* key;
  const char* kept;
};
void PrintTo(const ExitRow& row, std::ostream* os) { *os << row.name; }

const ExitRow kExits[] = {
    {"EndZFullWidthMinusFive", "EditEZ", "－５", "EZ", "-5"},
    {"ToolDecimalComma", "EditDiameter", "1,5", "Diameter", "10"},
    {"ToolFullWidthFive", "EditDiameter", "５", "Diameter", "10"},
    {"ToolHexadecimal", "EditDiameter", "0x10", "Diameter", "10"},
    {"ToolEmpty", "EditDiameter", "", "Diameter", "10"},
};

class CamEditAtTheExit : public testing::TestWithParam<ExitRow> {};

TEST_P(CamEditAtTheExit, KeepsTheValueReadAtTheStart) {
  const ExitRow& row = GetParam();
  TempFolder home("jv_probe_cam_exit");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  home.Write("Jorvak.ini", kCam);
  const std::string typed = *row.typed ? std::string(" ") + row.typed : "";
  const ProbeOutput r = probe_test::ProbeScript(
      std::string("command 0xB040\nfield ") + row.field + typed + "\naction SetCamButton\n",
      "--log --home " + Shell(home.Slash()));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), 1u) << r.out;
  EXPECT_EQ(IniValue(home.Read("Jorvak.ini"), "CAM", row.key), std::optional<std::string>(row.kept));
}

INSTANTIATE_TEST_SUITE_P(Probe, CamEditAtTheExit, testing::ValuesIn(kExits),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace fields_kept
