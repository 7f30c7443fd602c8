/*
 * Pins the conversions that turn a drawing's raw bytes into text: code page lookup, single-byte
 * decoding, control codes, UTF-8 to CP932, and the search, line and number helpers of the reader.
 * Most are plain calls with a fixed answer. The line readers instead move the caller's pointer
 * forward, so their tests check the position as well as the text. The substitution list is shared
 * between calls and has to be emptied after use.
 */
#include "import/dwg/model/text_codepages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace jv::dwg {
namespace {

struct CodePageCase {
  const char* name;
  const char* text;
  int expected;
};
void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.name; }
class CodePageTest : public testing::TestWithParam<CodePageCase> {};
TEST_P(CodePageTest, Number) {
  EXPECT_EQ(GetDWGCodePageByName(GetParam().text), GetParam().expected);
}
// An 8859 name adds its part to 28590, so part 5 gives 28595; other ISO names give the number
// before the dash. An unknown name or a missing number gives 0.
const CodePageCase kCodePages[] = {
    {"iso_8859_5", "ISO8859-5", 28595},
    {"iso_8859_1", "ISO8859-1", 28591},
    {"ansi_lower_case", "ansi_1251", 1251},
    {"ansi_upper_case", "ANSI_1252", 1252},
    {"dos", "DOS932", 932},
    {"ansi_not_a_number", "ANSI_X", 0},
    {"iso_other_number", "ISO646-1", 646},
    {"no_rule", "UTF8", 0},
};
// The lambda makes each row's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Names, CodePageTest, testing::ValuesIn(kCodePages),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(StrToUnicode, SingleByteTablesAndUndefinedBytes) {
  EXPECT_EQ(StrToUnicode(1252, "A\x80\xE9"), u"A\u20AC\u00E9");
  EXPECT_EQ(StrToUnicode(1251, "\xC0"), u"\u0410");
  // 0x81 is left undefined by code page 1252, 0xA1 by 874.
  EXPECT_EQ(StrToUnicode(1252, "a\x81z"), std::u16string(u"a\0z", 3));
  // 0xA1 becomes U+0E01 and 0xDB becomes the NUL. The explicit length of 2 keeps that NUL in the
  // expected string, which would otherwise end before it.
  EXPECT_EQ(StrToUnicode(874, "\xA1\xDB"), std::u16string(u"\u0E01\0", 2));
  // Code page 932 has no single-byte table here, so even plain ASCII comes back empty.
  EXPECT_EQ(StrToUnicode(932, "abc"), u"");
}

struct ControlCase {
  const char* name;
  std::string in, out;
};
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }
class ControlCodesTest : public testing::TestWithParam<ControlCase> {};
TEST_P(ControlCodesTest, Replaced) { EXPECT_EQ(ReplaceControlCodes(GetParam().in), GetParam().out); }
// Underline switches between \x01 (on) and \x02 (off), overline between \x03 and \x04, so a third
// %%u gives \x01 again. Literals are split after a hex escape because a following digit or letter
// such as "b" would be read as part of it. Degree and plus-minus become single bytes, while the
// diameter becomes the seven characters \U+2205.
const ControlCase kControls[] = {
    {"underline_toggles", "a%%ub%%uc%%ud", "a\x01" "b\x02" "c\x01" "d"},
    {"upper_case_code", "%%Ux%%U", "\x01x\x02"},
    {"overline_toggles", "%%o1%%O2", "\x03" "1\x04" "2"},
    {"degree_and_plus_minus", "90%%d %%P1", "90\xB0 \xB1" "1"},
    {"diameter_before_digits", "%%c20", "\\U+2205" "20"},
    {"three_percent_left_alone", "%%%", "%%%"},
    {"lone_n_is_diameter", "n", "\\U+2205"},
    {"upper_N_stays", "N", "N"},
};
INSTANTIATE_TEST_SUITE_P(Texts, ControlCodesTest, testing::ValuesIn(kControls),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ControlCodes, SubstitutionsComeFirstAndNeedAnEqualsSign) {
  // The key matches in any case: "xaby" first becomes "x%%dy", and only then does %%d turn into
  // the degree byte. The entry without an equals sign is skipped.
  TextSubstitutions() = {"AB=%%d", "skip me"};
  EXPECT_EQ(ReplaceControlCodes("xaby"), "x\xB0y");
  // The list outlives this test, and an entry left in it would change what later calls return.
  TextSubstitutions().clear();
}

// UTF-8 in, CP932 bytes out: "?" only for what CP932 lacks or what is no
// UTF-8, never a NUL.
TEST(Utf8TextToCp932, CharactersCp932HoldsAndTheRest) {
  // The number of question marks depends on the error: a sequence cut short gives one for each of
  // its bytes, an overlong pair or a whole four-byte character gives just one.
  const struct {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE5\xAD\x97",
       "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8E\x9A"},
      {"ascii_unchanged", "A-1 %%c", "A-1 %%c"},
      {"half_width_katakana", "\xEF\xBD\xB1", "\xB1"},
      {"degree_and_plus_minus", "\xC2\xB0\xC2\xB1", "\x81\x8B\x81\x7D"},
      {"not_in_cp932", "a\xC3\xA9" "b", "a?b"},
      {"beyond_the_first_plane", "\xF0\x9F\x98\x80", "?"},
      {"broken_sequence", "x\xE6\x97y", "x??y"},
      {"stray_continuation", "\x80z", "?z"},
      {"overlong_nul", "\xC0\x80", "?"},
      {"nul", std::string("a\0b", 3), "a?b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8TextToCp932(c.in), c.out) << c.name;
  // A byte its code page leaves undefined does not end the text either.
  EXPECT_EQ(UnicodeToText(932, StrToUnicode(1252, "a\x81z")), "a?z");
}

TEST(ReplaceAnsi, CaseInsensitiveWithoutOverlap) {
  std::string s = "aaaa";
  // The search goes on behind each match, so four letters hold two matches, at 0 and 2, and not
  // three.
  ReplaceAnsi(s, "AA", "b");
  EXPECT_EQ(s, "bb");
  s = "xAyaz";
  ReplaceAnsi(s, "a", "");
  EXPECT_EQ(s, "xyz");
}

TEST(StrPos, BoundedSearch) {
  const char buf[] = "abcdef";
  // The match ends at buf + 4, well before the limit. A null buffer, null limit, empty pattern or
  // empty range finds nothing.
  EXPECT_EQ(StrPos(buf, "cd", buf + 6), buf + 2);
  EXPECT_EQ(StrPos(buf, "ef", buf + 6), nullptr);  // needs one byte after the match
  EXPECT_EQ(StrPos(buf, "cd", nullptr), nullptr);
  EXPECT_EQ(StrPos(buf, "", buf + 6), nullptr);
  EXPECT_EQ(StrPos(nullptr, "a", buf + 6), nullptr);
  EXPECT_EQ(StrPos(buf + 3, "a", buf + 3), nullptr);
}

TEST(Lines, CrLfEndsOneLineAndTheNextIsEmpty) {
  const char buf[] = "A\r\n\r\nB";
  const char* p = buf;
  const char* end = buf + 6;
  EXPECT_EQ(NextLineLength(p, end), 1);
  EXPECT_EQ(p, buf + 3);  // at the second CR
  EXPECT_EQ(NextLineLength(p, end), 0);
  EXPECT_EQ(p, buf + 5);
  std::string line;
  ReadBufferLine(line, p, end);
  EXPECT_EQ(line, "B");
  EXPECT_EQ(p, end);
  // At the end the result is 0 and the pointer stays, just as an empty line gives 0; only
  // comparing the pointer with the end tells the two apart.
  EXPECT_EQ(NextLineLength(p, end), 0);
  EXPECT_EQ(p, end);
}

TEST(Lines, LoneCrAndLoneLfEachEndOneLine) {
  const char buf[] = "a\rb\nc";
  const char* p = buf;
  std::string line;
  ReadBufferLine(line, p, buf + 5);
  EXPECT_EQ(line, "a");
  ReadBufferLine(line, p, buf + 5);
  EXPECT_EQ(line, "b");
  ReadBufferLine(line, p, buf + 5);
  EXPECT_EQ(line, "c");
}

TEST(SmallConversions, HexSwapIndexAndPath) {
  EXPECT_EQ(StringHexToIntDef("1F", -1), 31);
  EXPECT_EQ(StringHexToIntDef("1G", -1), -1);
  EXPECT_EQ(StringHexToIntDef("", -1), -1);
  // The upper three bytes come back in reverse order under a zero top byte; the low byte 0x44 is
  // dropped, so this is no full 32-bit swap.
  EXPECT_EQ(BSwap(0x11223344u), 0x00332211u);
  EXPECT_EQ(StrIndex("b", {"a", "b", "c"}, 2), 1);
  // The comparison is case-sensitive, and a miss gives 3, one past the last index, not -1.
  EXPECT_EQ(StrIndex("B", {"a", "b", "c"}, 2), 3);
  EXPECT_EQ(MakeRightPath("/x"), "/x/");
  EXPECT_EQ(MakeRightPath("/x/"), "/x/");
  // An empty path stays empty; a slash added here would turn it into the root directory.
  EXPECT_EQ(MakeRightPath(""), "");
}

// Lines are found eight bytes at a time: the cases put line ends, control
// bytes and the limit on and around the edges of those words.
struct LineSplitRow {
  const char* name;
  std::string text;
  size_t limit;  // bytes of the text to read; the rest lies beyond the limit
  std::vector<std::string> lines;
  std::vector<bool> controls;  // a byte below 14 other than CR and LF
};

class LineSplitTest : public testing::TestWithParam<LineSplitRow> {};

TEST_P(LineSplitTest, LinesAndControlBytesAsWritten) {
  const LineSplitRow& row = GetParam();
  const char* p = row.text.data();
  const char* const end = p + row.limit;
  std::vector<std::string> lines;
  std::vector<bool> controls;
  // Each call has to move p forward or this loop would not end. A line end right at the limit adds
  // no empty line after it.
  while (p < end) {
    bool control = false;
    const std::string_view line = NextBufferLine(p, end, control);
    // The returned view points into the row's own text, so it must lie within the text and stop at
    // the limit.
    ASSERT_GE(line.data(), row.text.data());
    ASSERT_LE(line.data() + line.size(), end);
    lines.emplace_back(line);
    controls.push_back(control);
  }
  EXPECT_EQ(p, end);
  EXPECT_EQ(lines, row.lines);
  EXPECT_EQ(controls, row.controls);
}

LineSplitRow Whole(const char* name, std::string text, std::vector<std::string> lines, std::vector<bool> controls) {
  // The size is taken before the move, after which the string's content is unspecified.
  const size_t size = text.size();
  return {name, std::move(text), size, std::move(lines), std::move(controls)};
}

// In CrLfSplitByAWordEdge seven digits put the CR in the eighth byte and the LF in the first byte
// of the next word. In LimitHidesAControl the NUL has index 8, exactly the limit, so it must not
// set the flag. Texts with a NUL carry an explicit length.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineSplitTest,
    testing::Values(Whole("ShortLines", "10\n0\nLINE\n", {"10", "0", "LINE"}, {false, false, false}),
                    Whole("LongLineThenCrLf", "4523.79553509819\r\n12345678\r\nx", {"4523.79553509819", "12345678", "x"},
                          {false, false, false}),
                    Whole("CrLfSplitByAWordEdge", "1234567\r\n1234567\r\n", {"1234567", "1234567"}, {false, false}),
                    Whole("LoneCr", "a\rb", {"a", "b"}, {false, false}),
                    Whole("NulInside", std::string("ab\0cd\n", 6), {std::string("ab\0cd", 5)}, {true}),
                    Whole("TabPastTheFirstWord", "12345678\t9\nz", {"12345678\t9", "z"}, {true, false}),
                    Whole("ControlJustBeforeTheLineEnd", "a\x01\r\nb", {"a\x01", "b"}, {true, false}),
                    Whole("FourteenIsNoControl", "\x0e\x0e\x0e\x0e\x0e\x0e\x0e\x0e\x0e\n", {"\x0e\x0e\x0e\x0e\x0e\x0e\x0e\x0e\x0e"},
                          {false}),
                    Whole("ShiftJisBytes", "\x82\xa0\x82\xa2\x82\xa4\x82\xa6x\n", {"\x82\xa0\x82\xa2\x82\xa4\x82\xa6x"},
                          {false}),
                    Whole("NoEndBeforeTheLimit", "abcdefghijk", {"abcdefghijk"}, {false}),
                    LineSplitRow{"LimitCutsALongLine", "abcdefghij\n", 9, {"abcdefghi"}, {false}},
                    LineSplitRow{"LimitBetweenCrAndLf", "abc\r\nd", 4, {"abc"}, {false}},
                    LineSplitRow{"LimitHidesAControl", std::string("abcdefgh\0\n", 10), 8, {"abcdefgh"}, {false}}),
    [](const testing::TestParamInfo<LineSplitRow>& i) { return std::string(i.param.name); });

// Every entity's handle is read as hexadecimal; anything else, or more
// than 32 bits, gives the default.
struct HexRow {
  const char* name;
  const char* text;
  int value;
};

class HexTest : public testing::TestWithParam<HexRow> {};

// The default is -7 because -1 is a real result: FFFFFFFF fills all 32 bits and reads as -1.
TEST_P(HexTest, DigitsOrTheDefault) { EXPECT_EQ(StringHexToIntDef(GetParam().text, -7), GetParam().value); }

// The value decides, not the digit count: seventeen digits with leading zeros give 1, while nine
// digits needing a 33rd bit give the default.
INSTANTIATE_TEST_SUITE_P(
    Handles, HexTest,
    testing::Values(HexRow{"Small", "1F", 31}, HexRow{"MixedCase", "aBc", 0xABC}, HexRow{"AllBits", "FFFFFFFF", -1},
                    HexRow{"LeadingZeros", "00000000000000001", 1}, HexRow{"PastThirtyTwoBits", "100000000", -7},
                    HexRow{"Minus", "-1", -7}, HexRow{"Prefix", "0x10", -7}, HexRow{"Blank", " 1", -7},
                    HexRow{"Empty", "", -7}, HexRow{"LetterPastF", "1G", -7}),
    [](const testing::TestParamInfo<HexRow>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv::dwg
