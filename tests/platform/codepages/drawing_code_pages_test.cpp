// The one reading of drawings' code pages that the CAD engine and the
// DXF-read item share: the name a header gives, and 8-bit or UTF-8 texts
// as the CP932 the program keeps, with what CP932 lacks counted.
#include "platform/codepages/drawing_code_pages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct NameRow {
  const char* name;
  const char* header;
  int codePage;
};

void PrintTo(const NameRow& row, std::ostream* os) { *os << row.name; }

class CodePageName : public testing::TestWithParam<NameRow> {};

TEST_P(CodePageName, GivesTheWindowsCodePage) { EXPECT_EQ(jv::CodePageOfName(GetParam().header), GetParam().codePage); }

const NameRow kNames[] = {
    {"ansi", "ANSI_1252", 1252},     {"ansi_lower_case", "ansi_1251", 1251}, {"dos", "DOS932", 932},
    {"iso_8859", "ISO8859-1", 28591}, {"unknown", "UTF8", 0},                 {"empty", "", 0},
};
INSTANTIATE_TEST_SUITE_P(Names, CodePageName, testing::ValuesIn(kNames),
                         [](const auto& i) { return std::string(i.param.name); });

struct TextRow {
  const char* name;
  int codePage;  // -1: UTF-8
  std::string bytes;
  std::string cp932;
  size_t replaced;
};

void PrintTo(const TextRow& row, std::ostream* os) { *os << row.name; }

class CodePageText : public testing::TestWithParam<TextRow> {};

TEST_P(CodePageText, BecomesCp932WithWhatItLacksCounted) {
  const TextRow& row = GetParam();
  size_t replaced = 0;
  const std::string got = row.codePage < 0 ? jv::Cp932FromUtf8Counted(row.bytes, &replaced)
                                           : jv::Cp932FromCodePage(row.codePage, row.bytes, replaced);
  EXPECT_EQ(got, row.cp932);
  EXPECT_EQ(replaced, row.replaced);
}

const TextRow kTexts[] = {
    // Ø and é are not in CP932; the space after é stays a space.
    {"latin1_case", 1252, "\xD8" "45 caf\xE9 25\xB0" "C", "?45 caf? 25\x81\x8B" "C", 2},
    {"ascii_as_it_stands", 1252, "A-101", "A-101", 0},
    {"cyrillic_held", 1251, "\xCF\xF0", "\x84\x50\x84\x82", 0},
    // A byte the code page leaves undefined reads as "?" too.
    {"undefined_byte", 1252, "a\x81z", "a?z", 1},
    {"system_code_page_as_it_stands", 0, "\x90\xa1\x96\x40", "\x90\xa1\x96\x40", 0},
    {"utf8", -1, "\xC3\x98" "45 caf\xC3\xA9", "?45 caf?", 2},
    {"utf8_broken_byte", -1, "a\xFFz", "a?z", 1},
    {"utf8_japanese_held", -1, "\xE5\xAF\xB8", "\x90\xa1", 0},
};
INSTANTIATE_TEST_SUITE_P(Texts, CodePageText, testing::ValuesIn(kTexts),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
