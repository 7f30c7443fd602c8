// The layer names a read of another program's drawing gives the drawing:
// once kept in the file's bytes ("Wände" of ANSI_1252 shown as "W舅de"),
// merged where only "?" made them alike ("벽", "문", "창" one layer "?"),
// and counted once for every entity on the layer.
#include "core/files/imported_layer_names.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct NamesRow {
  const char* name;
  int codePage;
  bool utf8;
  std::vector<std::string> spelled;  // as the file spells them, each used by an entity
  std::vector<std::string> shown;    // the drawing's names, CP932
  std::size_t replaced;
  std::size_t numbered;
};

void PrintTo(const NamesRow& row, std::ostream* os) { *os << row.name; }

const std::string kE1252 = "\xE9", kEUtf8 = "\xC3\xA9", kGraveUtf8 = "\xC3\xA8";

const NamesRow kRows[] = {
    // layer_names_ansi_1252.dxf of the cases: the bytes read in 1252.
    {"ansi_1252", 1252, false, {"W\xE4nde", "T\xFCren"}, {"W?nde", "T?ren"}, 2, 0},
    // Shift-JIS holds Cyrillic and these Chinese characters: nothing replaced.
    {"ansi_1251", 1251, false, {"\xCF\xF0\xE8"}, {"\x84\x50\x84\x82\x84\x79"}, 0, 0},
    {"ansi_936", 936, false, {"\xD6\xD0\xCE\xC4"}, {"\x92\x86\x95\xB6"}, 0, 0},
    // Three Korean names each "?": kept apart in the order they come.
    {"korean_utf8", 0, true,
     {"\xEB\xB2\xBD", "\xEB\xAC\xB8", "\xEC\xB0\xBD"}, {"?", "?(2)", "?(3)"}, 3, 2},
    {"accents_utf8", 0, true, {"B" + kEUtf8, "B" + kGraveUtf8}, {"B?", "B?(2)"}, 2, 1},
    // One layer used by three entities replaced one character, not three.
    {"used_three_times", 0, true, {"L" + kEUtf8, "L" + kEUtf8, "L" + kEUtf8}, {"L?", "L?", "L?"}, 1, 0},
    {"used_apart", 1252, false, {"L" + kE1252, "A", "L" + kE1252}, {"L?", "A", "L?"}, 1, 0},
    // Two names of one length and last byte, which the look-up keeps in one
    // slot of the names asked for last, and which meet once replaced: used in
    // turn, each is counted once and keeps its number.
    {"one_slot_in_turn", 0, true, {kEUtf8 + "A", kGraveUtf8 + "A", kEUtf8 + "A", kGraveUtf8 + "A"},
     {"?A", "?A(2)", "?A", "?A(2)"}, 2, 1},
    // A name the file gives with "?" itself meets one made so: kept apart.
    {"literal_question_mark_first", 0, true, {"B?", "B" + kEUtf8}, {"B?", "B?(2)"}, 1, 1},
    // A number the file's own names already took is passed over.
    {"number_taken", 0, true, {"\xEB\xB2\xBD", "?(2)", "\xEB\xAC\xB8"}, {"?", "?(2)", "?(3)"}, 2, 1},
    // "\U+" codes are characters of the name; a code and its byte meet
    // without a "?" and stay one name, as before.
    {"unicode_codes", 1252, false, {"Z\\U+00FCrich", "\\U+65E5"}, {"Z?rich", "\x93\xFA"}, 1, 0},
    {"code_and_byte_one_name", 1252, false, {"\\U+00B0", "\xB0"}, {"\x81\x8B", "\x81\x8B"}, 0, 0},
    // A character past U+FFFF, written as its two halves, is one "?".
    {"two_halves", 1252, false, {"A\\U+D83D\\U+DE00B"}, {"A?B"}, 1, 0},
    // Only a well-formed code is one: the rest of the name stays as it is.
    {"code_not_hex", 1252, false, {"A\\U+ZZZZ"}, {"A\\U+ZZZZ"}, 0, 0},
    // In Shift-JIS the backslash after a lead byte is half of 表.
    {"backslash_trail_byte", 0, false, {"\x95\\U+0041"}, {"\x95\\U+0041"}, 0, 0},
    // "\M+" codes (either case) are characters of the name too: 8C41 and
    // 955C of code page 1 (932) are 窟 and 表; they stayed as written.
    {"multi_byte_codes", 1252, false, {"\\M+18C41", "A\\m+1955C"}, {"\x8C\x41", "A\x95\x5C"}, 0, 0},
    // A code of a character Shift-JIS lacks (C7D1 and C7D2 of 949, two
    // Hangul) is "?", and two such names stay two.
    {"multi_byte_lacking_kept_apart", 1252, false, {"\\M+3C7D1", "\\M+3C7D2"}, {"?", "?(2)"}, 2, 1},
    // A code and the character's own bytes meet without a "?": one name.
    {"multi_byte_code_and_bytes_one_name", 932, false, {"\\M+18C41", "\x8C\x41"}, {"\x8C\x41", "\x8C\x41"}, 0, 0},
    // A code of no code page, or cut short, is no code: the name as it stands.
    {"multi_byte_not_a_code", 1252, false, {"A\\M+98C41", "B\\M+18C"}, {"A\\M+98C41", "B\\M+18C"}, 0, 0},
    // A numbered name keeps to the 255 bytes a drawing stores, and stays apart.
    {"long_names", 0, true,
     {[] { std::string s; for (int i = 0; i < 255; ++i) s += kEUtf8; return s; }(),
      [] { std::string s; for (int i = 0; i < 255; ++i) s += kGraveUtf8; return s; }()},
     {std::string(255, '?'), std::string(252, '?') + "(2)"}, 510, 1},
};

class ImportedLayerNamesTest : public testing::TestWithParam<NamesRow> {};

TEST_P(ImportedLayerNamesTest, ConvertsOnceAndKeepsApart) {
  const NamesRow& row = GetParam();
  jv::ImportedLayerNames names(row.codePage, row.utf8);
  std::vector<std::string> shown;
  for (const std::string& s : row.spelled) shown.push_back(names.Of(s));
  EXPECT_EQ(shown, row.shown);
  EXPECT_EQ(names.Replaced(), row.replaced);
  EXPECT_EQ(names.Numbered(), row.numbered);
}

INSTANTIATE_TEST_SUITE_P(Names, ImportedLayerNamesTest, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The file's layer table names its layers first, in its order, so that the
// numbers do not hang on which layer an entity uses first; only the layers
// used count.
TEST(ImportedLayerNames, ListedLayersTakeNumbersInTheFilesOrderAndCountWhenUsed) {
  jv::ImportedLayerNames names(0, true);
  const std::string wall = "\xEB\xB2\xBD", door = "\xEB\xAC\xB8", window = "\xEC\xB0\xBD";
  for (const std::string& listed : {wall, door, window}) names.Of(listed, false);
  EXPECT_EQ(names.Of(window), "?(3)");
  EXPECT_EQ(names.Of(wall), "?");
  EXPECT_EQ(names.Replaced(), 2u);
  EXPECT_EQ(names.Numbered(), 1u);
}

}  // namespace
