/*
 * Checks how a program text is found by number: the id is spelled as a bracketed upper-case hex
 * head, the first line holding that head anywhere is taken, and its first six characters are cut
 * off. The lookup tests each build a fresh sample table, so they share nothing. The error box test
 * instead fills the shared ProgramTexts(), which the boxes read, and records what would be shown.
 */
#include "platform/text/language_texts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/error_boxes.h"
#include "platform/ui/recording_ui_services.h"

namespace jv {
namespace {

struct LookupCase {
  const char* name;
  int id;
  // Empty both for an id no line holds and for a line with nothing after its head; the lookup does
  // not tell them apart.
  const char* expected;
};

// The lines a language file might hold, including the awkward ones.
LanguageTexts Sample() {
  LanguageTexts t;
  // Order counts: the (0400) line must stay ahead of the (0301) lines, or the row for a head
  // inside an earlier line proves nothing.
  t.SetLines({
      "(0000)\x83\x57\x83\x87\x83\x8B\x83\x94\x83\x40\x83\x4E",  // ジョルヴァク
      "(02A0)upper case head",
      "(02a0)lower case head",
      "(b040)lower-case letters are never found",
      "(0400)size prompt, mentions (0301) later",
      "(0301)discard question",
      "(0301)second line with the same head",
      "(0005)",
      "(0006)  blanks belong to the text",
      "(12345)five digits",
      "(01234)five digits led by 0 are no head",
      "x((0302)a head after two brackets",
      "(FFFFFFFF)eight digits",
      "(123456789)nine digits are no head",
  });
  return t;
}

class TextByIdTest : public testing::TestWithParam<LookupCase> {};

TEST_P(TextByIdTest, FindsFirstLineHoldingTheHead) {
  EXPECT_EQ(Sample().TextById(GetParam().id), GetParam().expected);
}

// The cut is six characters whatever the head's length: "(12345)" has seven, so its ")" stays, and
// -1 gives "(FFFFFFFF)", which leaves "FFF)". Both brackets must match, so "(12345678)" is not
// found in "(123456789)".
const LookupCase kLookups[] = {
    {"title", 0x0000, "\x83\x57\x83\x87\x83\x8B\x83\x94\x83\x40\x83\x4E"},
    {"upper_case_hex", 0x2A0, "upper case head"},
    {"lower_case_head_not_found", 0xB040, ""},
    {"unknown_id", 0x7777, ""},
    // The head inside an earlier line wins: that line's own text comes back.
    {"head_inside_earlier_line", 0x0301, "size prompt, mentions (0301) later"},
    {"line_of_only_the_head", 0x0005, ""},
    {"leading_blanks_kept", 0x0006, "  blanks belong to the text"},
    {"five_digit_id_cuts_six", 0x12345, ")five digits"},
    {"zero_led_five_digits_not_found", 0x1234, ""},
    {"head_after_two_brackets", 0x0302, "2)a head after two brackets"},
    {"eight_digits_of_minus_one", -1, "FFF)eight digits"},
    {"nine_digits_not_found", 0x12345678, ""},
};
INSTANTIATE_TEST_SUITE_P(Texts, TextByIdTest, testing::ValuesIn(kLookups),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LanguageTexts, HeadIsUpperCaseHex) {
  EXPECT_EQ(LanguageTexts::Head(0x2A0), "(02A0)");
  EXPECT_EQ(LanguageTexts::Head(0xB040), "(B040)");
}

TEST(LanguageTexts, SplitsEveryKindOfLineEnd) {
  EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // A line end at the very end closes the last line and adds no empty one.
  EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(LanguageTexts, MissingFileGivesEmptyTexts) {
  // Starts from a filled table, so the empty title shows that a failed load drops the old lines.
  LanguageTexts t = Sample();
  EXPECT_FALSE(t.LoadFile("/nonexistent/Lang/Japanese.txt"));
  EXPECT_EQ(t.TextById(0x0000), "");
}

TEST(LanguageTexts, LoadsFileBytes) {
  auto path = std::filesystem::temp_directory_path() / ("jv_lang_" + std::to_string(getpid()) + ".txt");
  // The temporary stream closes with this statement, so the bytes are on disk before LoadFile
  // reads them.
  std::ofstream(path, std::ios::binary) << "(0300)\x83\x57\r\n(0301)b\r\n";
  LanguageTexts t;
  ASSERT_TRUE(t.LoadFile(path.string()));
  EXPECT_EQ(t.TextById(0x300), "\x83\x57");
  EXPECT_EQ(t.TextById(0x301), "b");
  std::filesystem::remove(path);
}

TEST(ErrorBoxes, BeepThenExclamationBoxWithFixedTitle) {
  RecordingUiServices ui;
  ScopedUi scope(ui);
  ProgramTexts().SetLines({"(2003)too short"});
  ShowErrorText(0x2003);
  ShowErrorText(0x2004);  // unknown id: an empty box, still shown
  ShowErrorMessage("x");
  EXPECT_EQ(ui.beeps, 3);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text, "too short");
  EXPECT_EQ(ui.messages[0].caption, "\x83\x49\x83\x79\x83\x8C\x81\x5B\x83\x56\x83\x87\x83\x93\x83\x47\x83\x89\x81\x5B");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(ui.messages[1].text, "");
  // The table outlives this test; emptying it keeps the line from later ones.
  ProgramTexts().SetLines({});
}

}  // namespace
}  // namespace jv
