// Text typed through the real windows. Kana and kanji typed in the drawing
// window, without a click in the input box, as a kana keyboard or an input
// method delivers them: they were lost until the first ASCII character
// ("部品A 図面テスト" arrived as "A 図面テスト"). And what is typed into the
// input box is what the note gets, whatever quick texts the box lists: the
// box completed "AB" to the quick text "ABCDEF".
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace typed_text {

using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

struct NoteRow {
  const char* name;
  const char* typed;  // the script lines that type the note's text and Enter
  const char* note;   // its text1, UTF-8
};

const NoteRow kNotes[] = {
    {"KanaFirst", "keys テスト\ntype", "テスト"},
    {"KanjiBeforeLatin", "keys 部品A 図面テスト\ntype", "部品A 図面テスト"},
    {"HalfWidthKana", "keys ｶﾀｶﾅ\ntype", "ｶﾀｶﾅ"},
    // The full-width blank only gives the box the focus.
    {"FullWidthBlankFirst", "keys 　注記\ntype", "注記"},
    {"LatinAsBefore", "keys ABC 1\ntype", "ABC 1"},
    // A character CP932 cannot hold becomes "?" where it is typed, and the
    // keys after it go on.
    {"HangulMadeAQuestionMark", "keys 한A\ntype", "?A"},
    // The box lists the quick texts ABCDEF and 部品番号: typing into it,
    // and typing that moves into it, completes nothing.
    {"QuickTextNotCompletedInTheBox", "type AB", "AB"},
    {"QuickTextNotCompletedAfterTheWindow", "keys 部品\ntype", "部品"},
};

// Every row is a note of its own in one run of the program.
const ProbeOutput& NotesTyped() {
  static const ProbeOutput run = [] {
    TempFolder home("jv_probe_typed_home");
    std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                          std::filesystem::copy_options::recursive);
    home.Write("Jorvak.ini", "[TEXT]\r\nQuickTextCount=2\r\nQuickText0=ABCDEF\r\nQuickText1=" +
                                 jv::Cp932FromUtf8("部品番号").value() + "\r\n");
    std::string script;
    for (std::size_t i = 0; i < std::size(kNotes); ++i)
      script += "command 6000\nclick " + std::to_string(10 + 10 * i) + " 50\n" + kNotes[i].typed + "\n";
    return probe_test::ProbeScript(script, "--log --dump --home " + Shell(home.Slash()));
  }();
  return run;
}

class TypedNote : public testing::TestWithParam<NoteRow> {};

TEST_P(TypedNote, HoldsWhatWasTyped) {
  const ProbeOutput& r = NotesTyped();
  ASSERT_EQ(r.status, 0) << r.out;
  std::size_t index = 0;
  while (std::string(kNotes[index].name) != GetParam().name) ++index;
  const std::string start = "element " + std::to_string(index) + " type=32 ";
  bool found = false;
  for (const std::string& line : LinesStartingWith(r.out, start)) {
    found = true;
    EXPECT_NE(line.find(std::string("text1=\"") + GetParam().note + "\""), std::string::npos) << line;
  }
  EXPECT_TRUE(found) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Probe, TypedNote, testing::ValuesIn(kNotes),
                         [](const auto& i) { return std::string(i.param.name); });

// Only the character CP932 cannot hold is said, in the status bar,
// without a beep or a box.
TEST(TypedNotes, OnlyTheCharacterMadeAQuestionMarkIsSaid) {
  const ProbeOutput& r = NotesTyped();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), std::size(kNotes)) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 0u) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), 0u) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "note "),
            std::vector<std::string>{"note text=\"" + probe_test::JapaneseText(0x40E) + "1\""})
      << r.out;
}

}  // namespace typed_text
