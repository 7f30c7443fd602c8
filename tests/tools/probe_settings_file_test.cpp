// The settings file and the fields that feed it, through the real program:
// the language box given a name no language file has, a start whose
// language file is gone, counts of the file's lists far past any list, and
// the vector-font dialog's number fields given nan and inf.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

namespace probe_settings_file {

namespace fs = std::filesystem;
using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::ProbeScript;
using probe_test::Shell;

constexpr char kJapanesePrompt[] = "prompt \"始点を指示してください\"";
constexpr char kEnglishPrompt[] = "prompt \"Indicate the start point\"";

ProbeOutput Start(const fs::path& home, const std::string& script) {
  return ProbeScript(script, "--log --home " + Shell(home.string()));
}

ProbeOutput StartWithScriptFile(const fs::path& home, const fs::path& script) {
  return probe_test::Probe("--log --home " + Shell(home.string()) + " " + Shell(script.string()));
}

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- the language box -------------------------------------------------------

// A name typed into the language box is stored only when a language file
// has it: "Japanese" or "Eng" were stored, and the next start ran with no
// menu titles, captions or prompts. Refused, the box names the files there
// are and what was typed, and the settings file holds no language; the next
// start speaks Japanese without a word.
struct LanguageRow {
  const char* name;
  const char* typed;
  bool taken;
  const char* nextStartPrompt;
};
class LanguageBox : public testing::TestWithParam<LanguageRow> {};
TEST_P(LanguageBox, TakesOnlyANameOfTheLangFolder) {
  const LanguageRow& row = GetParam();
  TempFolder temp("jv_probe_lang_box");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const ProbeOutput r = Start(home, std::string("fill LangCombo ") + row.typed + "\naction ConfigButton\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  const std::string ini = FileBytes(home / "Jorvak.ini");
  if (row.taken) {
    EXPECT_TRUE(messages.empty()) << r.out;
    EXPECT_NE(r.out.find("dialog ConfigDlg ok -> closed"), std::string::npos) << r.out;
    EXPECT_NE(ini.find(std::string("Language=") + row.typed + "\r\n"), std::string::npos) << ini;
  } else {
    ASSERT_EQ(messages.size(), 1u) << r.out;
    EXPECT_NE(messages[0].find(JapaneseText(0x5A0) + "English.txt, Japanese.txt"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("'") + row.typed + "'\" -> ok"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dialog ConfigDlg ok -> open"), std::string::npos) << r.out;
    EXPECT_EQ(ini.find("Language="), std::string::npos) << ini;
  }
  const ProbeOutput next = Start(home, "command 2000\n");
  ASSERT_EQ(next.status, 0) << next.out;
  EXPECT_EQ(LinesStartingWith(next.out, "message ").size(), 0u) << next.out;
  EXPECT_NE(next.out.find(row.nextStartPrompt), std::string::npos) << next.out;
}
const LanguageRow kLanguageRows[] = {
    {"NameWithoutItsExtension", "Japanese", false, kJapanesePrompt},
    {"StartOfAName", "Eng", false, kJapanesePrompt},
    {"AnotherLetterCase", "english.txt", false, kJapanesePrompt},
    {"AFileOfTheFolder", "English.txt", true, kEnglishPrompt},
};
INSTANTIATE_TEST_SUITE_P(Probe, LanguageBox, testing::ValuesIn(kLanguageRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The script the fault was found with.
TEST(LanguageBoxCase, TheTypedNameOfTheCaseIsRefused) {
  const fs::path script = probe_import::SharedCase(fs::path("use") / "lang_box_typed_name.probe");
  JV_REQUIRE_INPUT(!script.empty(), "shared cases");
  TempFolder temp("jv_probe_lang_case");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const ProbeOutput r = StartWithScriptFile(home, script);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("dialog ConfigDlg ok -> open"), std::string::npos) << r.out;
  EXPECT_EQ(FileBytes(home / "Jorvak.ini").find("Language="), std::string::npos);
  const ProbeOutput next = Start(home, "command 2000\n");
  EXPECT_NE(next.out.find(kJapanesePrompt), std::string::npos) << next.out;
}

// ---- a start whose language file is gone ------------------------------------

// The settings name a language file that is not there: the start read the
// shipped Japanese file (from the program folder, or from beside the
// program when the folder has none) and says which name it missed, at every
// start until the settings name a file again; the settings dialog, in
// Japanese, then takes English.txt and the next start speaks English.
struct MissingRow {
  const char* name;
  std::vector<const char*> langFiles;  // copied into the program folder's Lang
};
class MissingLanguageFile : public testing::TestWithParam<MissingRow> {};
TEST_P(MissingLanguageFile, StartsInJapaneseAndSaysSo) {
  TempFolder temp("jv_probe_lang_missing");
  const fs::path home = temp.Path() / "home";
  fs::create_directories(home / "Lang");
  for (const char* file : GetParam().langFiles)
    fs::copy_file(fs::path(JORVAK_SOURCE_DIR) / "Lang" / file, home / "Lang" / file);
  temp.Write("home/Jorvak.ini", "[CONFIG]\r\nLanguage=Deutsch.txt\r\n");
  const std::string said = "message caption=\"ジョルヴァク\" text=\"" + JapaneseText(0x5A1) + "\r\n'Deutsch.txt'\" -> ok";
  for (int start = 0; start < 2; ++start) {
    const ProbeOutput r = Start(home, start == 0 ? "command 2000\n" : "command 2000\nfill LangCombo English.txt\naction ConfigButton\n");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(LinesStartingWith(r.out, "message ").size(), 1u) << r.out;
    EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(kJapanesePrompt), std::string::npos) << r.out;
  }
  const ProbeOutput english = Start(home, "command 2000\n");
  ASSERT_EQ(english.status, 0) << english.out;
  EXPECT_EQ(LinesStartingWith(english.out, "message ").size(), 0u) << english.out;
  EXPECT_NE(english.out.find(kEnglishPrompt), std::string::npos) << english.out;
}
const MissingRow kMissingRows[] = {
    {"JapaneseInTheProgramFolder", {"Japanese.txt", "English.txt"}},
    {"JapaneseOnlyBesideTheProgram", {"English.txt"}},
};
INSTANTIATE_TEST_SUITE_P(Probe, MissingLanguageFile, testing::ValuesIn(kMissingRows),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- counts of the settings file's lists ------------------------------------

// A count of one of the CAM text lists far past any list: every start read,
// and every exit wrote, that many keys, each found by walking the whole
// file (the first exit took minutes, later starts and exits more). The
// list is the lines the file holds; the exit writes their count, and the
// file stays the size of what it holds from one start to the next.
struct CountRow {
  const char* name;
  const char* key;
  const char* count;
  std::vector<const char*> lines;  // the lines the case's file holds for the key
};
class ListCount : public testing::TestWithParam<CountRow> {};
TEST_P(ListCount, ReadsTheLinesThereAndWritesTheirCount) {
  const fs::path iniCase = probe_import::SharedCase(fs::path("use") / "memo_count_header.ini");
  const fs::path script = probe_import::SharedCase(fs::path("use") / "memo_count_draw.probe");
  JV_REQUIRE_INPUT(!iniCase.empty() && !script.empty(), "shared cases");
  const CountRow& row = GetParam();
  // The case's file with the header's count made sound and the row's count
  // put in by hand.
  std::string ini = FileBytes(iniCase);
  const auto setCount = [&ini](const std::string& key, const std::string& count) {
    const size_t at = ini.find("\n" + key + "_Count=");
    ASSERT_NE(at, std::string::npos) << key;
    const size_t end = ini.find_first_of("\r\n", at + 1);
    ini.replace(at + 1, end - at - 1, key + "_Count=" + count);
  };
  setCount("Header", "1");
  setCount(row.key, row.count);
  TempFolder temp("jv_probe_list_count");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("home/Jorvak.ini", ini);

  ASSERT_EQ(StartWithScriptFile(home, script).status, 0);
  const std::string first = FileBytes(home / "Jorvak.ini");
  std::string expected = std::string(row.key) + "_Count=" + std::to_string(row.lines.size()) + "\r\n";
  for (size_t i = 0; i < row.lines.size(); ++i)
    expected += std::string(row.key) + "_" + std::to_string(i) + "=" + row.lines[i] + "\r\n";
  EXPECT_NE(first.find(expected), std::string::npos) << first;
  EXPECT_EQ(first.find(std::string(row.key) + "_" + std::to_string(row.lines.size()) + "="), std::string::npos)
      << first;
  // The file holds what the case's file held, a line or two more at most.
  EXPECT_LE(LinesStartingWith(first, "").size(), 30u) << first;

  ASSERT_EQ(StartWithScriptFile(home, script).status, 0);
  EXPECT_EQ(FileBytes(home / "Jorvak.ini"), first);
}
const CountRow kCountRows[] = {
    {"HeaderPastAnyList", "Header", "2147483647", {"%"}},
    {"ToolHeaderPastAnyList", "ToolHeader", "2147483647", {"M01"}},
    {"ToolFooterPastAnyList", "ToolFooter", "2147483647", {"M05"}},
    {"FooterPastAnyList", "Footer", "2147483647", {"M30", "%"}},
    {"FooterNegative", "Footer", "-1", {"M30", "%"}},
    {"FooterNoNumber", "Footer", "many", {"M30", "%"}},
};
INSTANTIATE_TEST_SUITE_P(Probe, ListCount, testing::ValuesIn(kCountRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The quick texts' count, read and written by the settings dialog.
TEST(ListCountQuickTexts, ACountPastAnyListReadsTheTextsThere) {
  TempFolder temp("jv_probe_quick_count");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("home/Jorvak.ini", "[TEXT]\r\nQuickTextCount=2147483647\r\nQuickText0=M6\r\nQuickText1=G0 X0\r\n");
  const ProbeOutput r = Start(home, "fill GridEdit 1\naction ConfigButton\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("dialog ConfigDlg ok -> closed"), std::string::npos) << r.out;
  const std::string ini = FileBytes(home / "Jorvak.ini");
  EXPECT_NE(ini.find("QuickTextCount=2\r\nQuickText0=M6\r\nQuickText1=G0 X0\r\n"), std::string::npos) << ini;
}

// ---- the vector-font dialog's number fields ---------------------------------

// Each number field refuses nan, inf and numbers outside what it takes, with
// the reason (and the range), and nothing reaches the work file; a number
// it takes is taken (the OK without a drawn preview then says so).
struct VectorRow {
  const char* name;
  const char* field;
  const char* typed;
  const char* range;  // "" for a text that is no number; nullptr when taken
};
class VectorFontNumber : public testing::TestWithParam<VectorRow> {};
TEST_P(VectorFontNumber, IsRefusedWithTheReason) {
  const VectorRow& row = GetParam();
  TempFolder temp("jv_probe_vector_font");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const ProbeOutput r =
      Start(home, std::string("fill ") + row.field + " " + row.typed + "\naction VectorFontItem\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("dialog VectorFontDlg ok -> open"), std::string::npos) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 1u) << r.out;
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  if (!row.range) {
    // Taken: the OK then says that nothing is drawn yet.
    ASSERT_EQ(messages.size(), 1u) << r.out;
    EXPECT_NE(messages[0].find("text=\"" + JapaneseText(0x72B) + "\""), std::string::npos) << r.out;
  } else {
    ASSERT_EQ(messages.size(), 1u) << r.out;
    const std::string reason = *row.range ? JapaneseText(0x54B) + row.range : JapaneseText(0x51E);
    EXPECT_NE(r.out.find("text=\"" + reason + "\r\n'" + row.typed + "'\""), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(home / "WORP.DAT"));
}
const VectorRow kVectorRows[] = {
    {"WidthNan", "WidthEdit", "nan", ""},
    {"HeightInfinite", "HeighEdit", "inf", ""},
    {"SlantMinusInfinite", "SlantEdit", "-inf", ""},
    {"AnglePastTheDoubles", "AnglEdit", "1e999", "-360 - 360"},
    {"PitchNan", "PitchEdit", "nan", ""},
    {"RadiusInfinite", "RadiusEdit", "inf", ""},
    {"StartAngleNan", "SaEdit", "nan", ""},
    {"EndAngleTwoTurns", "EaEdit", "720", "-360 - 360"},
    {"WidthTaken", "WidthEdit", "5", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Probe, VectorFontNumber, testing::ValuesIn(kVectorRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The script the fault was found with.
TEST(VectorFontCase, NanInTheWidthIsRefused) {
  const fs::path script = probe_import::SharedCase(fs::path("use") / "vector_font_nan.probe");
  JV_REQUIRE_INPUT(!script.empty(), "shared cases");
  TempFolder temp("jv_probe_vector_case");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  const ProbeOutput r = StartWithScriptFile(home, script);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("text=\"" + JapaneseText(0x51E) + "\r\n'nan'\""), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(home / "WORP.DAT"));
}

}  // namespace probe_settings_file
