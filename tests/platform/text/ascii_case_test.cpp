// Names, keywords, extensions and code pages are cased by ASCII rules alone,
// whatever LC_CTYPE says: under a Turkish locale the C library left 'i' and
// 'I' as they were, and under a Latin-1 one it changed CP932 lead and trail
// bytes.
#include "platform/text/ascii_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ascii_case {
namespace {

struct CaseRow {
  const char* name;
  std::string text;
  std::string upper;
  std::string lower;
};

void PrintTo(const CaseRow& r, std::ostream* os) { *os << r.name; }

const CaseRow kCaseRows[] = {
    // the code page the Turkish locale hid
    {"CodePage", "ansi_1251", "ANSI_1251", "ansi_1251"},
    {"DottedAndDotless", "iIıİ", "IIıİ", "iiıİ"},
    // the letters next to the ranges' ends stay
    {"RangeEnds", "@AZ[`az{", "@AZ[`AZ{", "@az[`az{"},
    // ポ is 0x83 0x7C, ア is 0x83 0x41: every byte is cased alone (a caller
    // holding CP932 names steps over the second bytes itself)
    {"Cp932Bytes", "\x83\x7C\x83\x41", "\x83\x7C\x83\x41", "\x83\x7C\x83\x61"},
    // Latin-1 é and É, which a Latin-1 locale cased
    {"HighBytes", "\xE9\xC9\xFC", "\xE9\xC9\xFC", "\xE9\xC9\xFC"},
    {"Empty", "", "", ""},
    {"Extension", ".Dxf", ".DXF", ".dxf"},
};

class AsciiCase : public testing::TestWithParam<CaseRow> {};

TEST_P(AsciiCase, UpperAndLower) {
  const CaseRow& r = GetParam();
  EXPECT_EQ(jv::ToAsciiUpper(r.text), r.upper);
  EXPECT_EQ(jv::ToAsciiLower(r.text), r.lower);
  EXPECT_TRUE(jv::AsciiEqualNoCase(r.text, r.upper));
  EXPECT_TRUE(jv::AsciiEqualNoCase(r.text, r.lower));
  EXPECT_EQ(jv::AsciiFindNoCase(r.text, r.lower), r.text.empty() ? std::string::npos : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, AsciiCase, testing::ValuesIn(kCaseRows),
                         [](const auto& i) { return std::string(i.param.name); });

struct CompareRow {
  const char* name;
  std::string a;
  std::string b;
  bool equal;
};

const CompareRow kCompareRows[] = {
    {"SameButCase", "Continuous", "CONTINUOUS", true},
    {"TurkishI", "*Active", "*ACTIVE", true},
    // the dotless i is no 'i', and the dotted capital no 'I'
    {"DotlessIsNoI", "\xC4\xB1", "i", false},
    {"DottedCapitalIsNoI", "\xC4\xB0", "I", false},
    {"Longer", "Fonts", "FONTS2", false},
};

TEST(AsciiCompare, Rows) {
  for (const CompareRow& r : kCompareRows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(jv::AsciiEqualNoCase(r.a, r.b), r.equal);
    EXPECT_EQ(jv::AsciiEqualNoCase(r.b, r.a), r.equal);
  }
}

struct FindRow {
  const char* name;
  std::string text;
  std::string sub;
  std::size_t from;
  std::size_t at;
};

const FindRow kFindRows[] = {
    {"FontName", "romans.SHX", ".shx", 0, 6},
    {"PaperSpace", "$Paper_Space", "*PAPER_SPACE", 0, std::string::npos},
    {"StarPaperSpace", "*Paper_Space0", "*PAPER_SPACE", 0, 0},
    {"Second", "%%u a %%U", "%%u", 1, 6},
    {"EmptySub", "abc", "", 0, std::string::npos},
    {"LongerSub", "ab", "abc", 0, std::string::npos},
    {"FromPastEnd", "abc", "c", 9, std::string::npos},
};

TEST(AsciiFind, Rows) {
  for (const FindRow& r : kFindRows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(jv::AsciiFindNoCase(r.text, r.sub, r.from), r.at);
  }
}

}  // namespace
}  // namespace ascii_case
