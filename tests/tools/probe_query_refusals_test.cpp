// A value an input query or a file dialog refuses is refused inside it: the
// reason is said there, without a box, and the query stays open for the
// next answer, which it takes. A box brought up once the query had closed
// took the keys typed after the refused value (the next value and its
// Enter), and the value stayed as it was: the text size stayed 3.2 after
// "3,5" and "3.5", a symbol name refused left the status bar asking for a
// file while the command wanted a corner point.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/figure_file.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace query_refusals {
namespace {

using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

struct QueryRow {
  const char* name;
  std::string script;  // HOME stands for the program folder
  const char* asked;   // the log's word for the query: input, open-dialog, save-dialog
  std::string refused, taken;  // the answers as the log quotes them (HOME as above)
  int textId;                  // the reason said of the refused one
  std::string result;          // in the dump once the taken answer went in
  const char* written = "";    // a file the taken answer wrote, below HOME
};

void PrintTo(const QueryRow& row, std::ostream* os) { *os << row.name; }

std::string WithHome(std::string text, const std::string& home) {
  for (size_t at; (at = text.find("HOME")) != std::string::npos;) text.replace(at, 4, home);
  return text;
}

// A note 3.5 high at (10, 10), once the size is taken.
#define NOTE_AT_10 "command 6000\nclick 10 10\ntype AB\n"
#define LINE_10 "command 2000\ntype 10,10\ntype 20,10\n"

// 128 full-width characters, 256 bytes: longer than a drawing keeps.
std::string LongName() {
  std::string name;
  for (int i = 0; i < 128; ++i) name += "\u56f3";
  return name;
}
const std::string kLongName = LongName();

const QueryRow kRows[] = {
    {"TextSizeWithAComma", "input 3,5\ninput 3.5\naction TextSizeButton\n" NOTE_AT_10, "input", "\"3,5\"",
     "\"3.5\"", 0x51E, "geom=10.000000,10.000000,0.000000,3.500000"},
    {"TextSizeZero", "input 0\ninput 3.5\naction TextSizeButton\n" NOTE_AT_10, "input", "\"0\"", "\"3.5\"", 0x54B,
     "geom=10.000000,10.000000,0.000000,3.500000"},
    {"LayerNameTooLong", "input " + kLongName + "\ninput Walls\naction LayerAddItem\n", "input",
     "\"" + kLongName + "\"", "\"Walls\"", 0x407, "name=\"Walls\""},
    // A symbol file name the drawing cannot keep (no "é" in Shift-JIS).
    {"SymbolSaveUnkeptName",
     LINE_10 "file HOME/SYMBOL/café\nfile HOME/SYMBOL/good\ncommand 4080\ntype 10,10\ntype 5,5\ntype 30,30\n",
     "save-dialog", "\"HOME/SYMBOL/café\"", "\"HOME/SYMBOL/good\"", 0x400C, "state command=4080 step=1",
     "SYMBOL/good.jvs"},
    {"SymbolBrowsedUnkeptName",
     "file HOME/SYMBOL/café.jvs\nfile HOME/SYMBOL/S.jvs\ncommand 4000\naction CommDlgButton\ntype 0\ntype 50,50\n",
     "open-dialog", "\"HOME/SYMBOL/café.jvs\"", "\"HOME/SYMBOL/S.jvs\"", 0x400C, "text1=\"S.JVS\""},
    {"FrameBrowsedUnkeptName", LINE_10 "file HOME/TITLE/café\nfile HOME/TITLE/good\ncommand 7170\naction CommDlgButton\n",
     "save-dialog", "\"HOME/TITLE/café\"", "\"HOME/TITLE/good\"", 0x400C, "", "TITLE/good.jvw"},
};

class ProbeQueryRefusal : public testing::TestWithParam<QueryRow> {};

TEST_P(ProbeQueryRefusal, IsSaidInsideTheQueryWhichTakesTheNextAnswer) {
  const QueryRow& row = GetParam();
  TempFolder home("jv_probe_query_refusal");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(home / "SYMBOL");
  std::filesystem::create_directories(home / "TITLE");
  jv::Figure line;
  line.type = jv::kFigureLine;
  line.reals = {0, 0, 10, 0, 0};
  const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{line});
  home.Write("SYMBOL/S.jvs", std::string(bytes.begin(), bytes.end()));
  home.Write("SYMBOL/café.jvs", std::string(bytes.begin(), bytes.end()));
  const std::string at = home.Path().string();
  home.Write("s.probe", WithHome(row.script, at));
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;

  // No box: neither the refusal nor anything after it.
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out;
  // One query, answered twice: the refused answer, its reason, the next.
  const std::string refused = " -> " + WithHome(row.refused, at);
  const std::string taken = " -> " + WithHome(row.taken, at);
  const std::vector<std::string> asked = LinesStartingWith(r.out, std::string(row.asked) + " ");
  ASSERT_EQ(asked.size(), 2u) << r.out;
  EXPECT_NE(asked[0].find(refused), std::string::npos) << asked[0];
  EXPECT_NE(asked[1].find(taken), std::string::npos) << asked[1];
  const size_t first = r.out.find(asked[0]), note = r.out.find("note text=\"" + JapaneseText(row.textId));
  ASSERT_NE(note, std::string::npos) << r.out;
  EXPECT_LT(first, note);
  EXPECT_LT(note, r.out.find(asked[1]));
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 1u) << r.out;
  EXPECT_NE(r.out.find(row.result), std::string::npos) << row.result << "\n" << r.out;
  if (*row.written) EXPECT_TRUE(std::filesystem::exists(home / row.written)) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeQueryRefusal, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The overwrite question of a symbol save answered Cancel keeps the window
// step: the status bar asks for the second corner again, as the band shows,
// and a point typed then is taken as one.
TEST(ProbeSymbolSave, AfterTheOverwriteCancelledAsksForTheCorner) {
  TempFolder home("jv_probe_symbol_save_again");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(home / "SYMBOL");
  home.Write("SYMBOL/S.jvs", "kept");
  home.Write("s.probe", WithHome(LINE_10 "file HOME/SYMBOL/S\nanswer cancel\ncommand 4080\ntype 10,10\ntype 5,5\n"
                                 "type 30,30\nfile HOME/SYMBOL/T\ntype 30,30\n",
                                 home.Path().string()));
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_NE(r.out.find("buttons=ok,cancel -> cancel"), std::string::npos) << r.out;
  // The file's name was asked for while the dialog was up, and no longer.
  EXPECT_EQ(r.out.find("prompt \"" + JapaneseText(0x4085) + "\""), std::string::npos) << r.out;
  EXPECT_EQ(home.Read("SYMBOL/S.jvs"), "kept");
  EXPECT_TRUE(std::filesystem::exists(home / "SYMBOL/T.jvs")) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "beep").empty()) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "note ").empty()) << r.out;
}

#undef NOTE_AT_10
#undef LINE_10

}  // namespace
}  // namespace query_refusals
