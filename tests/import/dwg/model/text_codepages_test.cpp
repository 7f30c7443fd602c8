#include "import/dwg/model/text_codepages.h"

#include <gtest/gtest.h>

#include <cstring>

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
INSTANTIATE_TEST_SUITE_P(Names, CodePageTest, testing::ValuesIn(kCodePages),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(StrToUnicode, SingleByteTablesAndUndefinedBytes) {
  EXPECT_EQ(StrToUnicode(1252, "A\x80\xE9"), u"A\u20AC\u00E9");
  EXPECT_EQ(StrToUnicode(1251, "\xC0"), u"\u0410");
  // 0x81 is left undefined by code page 1252, 0xA1 by 874.
  EXPECT_EQ(StrToUnicode(1252, "a\x81z"), std::u16string(u"a\0z", 3));
  EXPECT_EQ(StrToUnicode(874, "\xA1\xDB"), std::u16string(u"\u0E01\0", 2));
  EXPECT_EQ(StrToUnicode(932, "abc"), u"");
}

struct ControlCase {
  const char* name;
  std::string in, out;
};
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }
class ControlCodesTest : public testing::TestWithParam<ControlCase> {};
TEST_P(ControlCodesTest, Replaced) { EXPECT_EQ(ReplaceControlCodes(GetParam().in), GetParam().out); }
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
  TextSubstitutions() = {"AB=%%d", "skip me"};
  EXPECT_EQ(ReplaceControlCodes("xaby"), "x\xB0y");
  TextSubstitutions().clear();
}

TEST(ReplaceAnsi, CaseInsensitiveWithoutOverlap) {
  std::string s = "aaaa";
  ReplaceAnsi(s, "AA", "b");
  EXPECT_EQ(s, "bb");
  s = "xAyaz";
  ReplaceAnsi(s, "a", "");
  EXPECT_EQ(s, "xyz");
}

TEST(StrPos, BoundedSearch) {
  const char buf[] = "abcdef";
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
  EXPECT_EQ(BSwap(0x11223344u), 0x00332211u);
  EXPECT_EQ(StrIndex("b", {"a", "b", "c"}, 2), 1);
  EXPECT_EQ(StrIndex("B", {"a", "b", "c"}, 2), 3);
  EXPECT_EQ(MakeRightPath("/x"), "/x/");
  EXPECT_EQ(MakeRightPath("/x/"), "/x/");
  EXPECT_EQ(MakeRightPath(""), "");
}

}  // namespace
}  // namespace jv::dwg
