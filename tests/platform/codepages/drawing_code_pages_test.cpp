// The one reading of drawings' code pages that the CAD engine and the
// DXF-read item share: the name a header gives, and 8-bit or UTF-8 texts
// as the CP932 the program keeps, with what CP932 lacks counted.
#include "platform/codepages/drawing_code_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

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
    // The names without a number were read as the system's code page:
    // cp_big5.dxf of the cases brought "中文" in as half-width katakana.
    {"big5", "BIG5", 950},            {"gb2312", "GB2312", 936},              {"ksc5601", "KSC5601", 949},
    {"johab", "JOHAB", 1361},         {"mac_roman", "MAC-ROMAN", 10000},      {"macintosh", "MACINTOSH", 10000},
    {"ascii", "ASCII", 20127},        {"big5_lower_case", "big5", 950},
};
INSTANTIATE_TEST_SUITE_P(Names, CodePageName, testing::ValuesIn(kNames),
                         [](const auto& i) { return std::string(i.param.name); });

// The number a DWG header gives its code page, by the format's table.
// Only nine numbers were known; ANSI_1250 (28), 1253 (32), 1257 (36) and
// 874 (37) among the others read as CP932.
struct DwgNumberRow {
  const char* name;
  int number;
  int codePage;
  bool readable;
};

void PrintTo(const DwgNumberRow& row, std::ostream* os) { *os << row.name; }

class DwgCodePageNumber : public testing::TestWithParam<DwgNumberRow> {};

TEST_P(DwgCodePageNumber, NamesTheCodePage) {
  const DwgNumberRow& row = GetParam();
  const std::string_view name = jv::DwgCodePageName(row.number);
  EXPECT_EQ(jv::CodePageOfName(name), row.codePage) << name;
  EXPECT_EQ(jv::ReadableCodePageOfDwgNumber(row.number),
            row.readable ? std::optional<int>(row.codePage) : std::nullopt)
      << name;
}

const DwgNumberRow kDwgNumbers[] = {
    {"none_named", 0, 0, true},  // the system's, unsaid
    {"ascii", 1, 20127, true},
    {"iso_8859_1", 2, 28591, true},
    {"iso_8859_9", 10, 28599, true},
    {"dos_437", 11, 437, true},
    {"dos_869", 21, 869, true},
    {"dos_932", 22, 932, true},
    {"mac_roman", 23, 10000, true},
    {"big5", 24, 950, true},
    {"ksc5601", 25, 949, true},
    {"johab", 26, 1361, true},
    {"dos_866", 27, 866, true},
    {"ansi_1250", 28, 1250, true},
    {"ansi_1251", 29, 1251, true},
    {"ansi_1252", 30, 1252, true},
    {"gb2312", 31, 936, true},
    {"ansi_1253", 32, 1253, true},
    {"ansi_1257", 36, 1257, true},
    {"ansi_874", 37, 874, true},
    {"ansi_932", 38, 932, true},
    {"ansi_950", 41, 950, true},
    {"ansi_1361", 42, 1361, true},
    // UTF-16 is no 8-bit code page; past the table a number names none.
    {"ansi_1200", 43, 1200, false},
    {"ansi_1258", 44, 1258, true},
    {"past_the_table", 45, 0, false},
    {"far_past_the_table", 65535, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Numbers, DwgCodePageNumber, testing::ValuesIn(kDwgNumbers),
                         [](const auto& i) { return std::string(i.param.name); });

// A header's name as the readers take it: a blank one names none (the
// system's code page, unsaid); one the program cannot read gives nothing,
// and the read names it.
struct ReadableRow {
  const char* name;
  const char* header;
  std::optional<int> codePage;
};

void PrintTo(const ReadableRow& row, std::ostream* os) { *os << row.name; }

class ReadableCodePage : public testing::TestWithParam<ReadableRow> {};

TEST_P(ReadableCodePage, OfTheName) { EXPECT_EQ(jv::ReadableCodePageOfName(GetParam().header), GetParam().codePage); }

const ReadableRow kReadable[] = {
    {"blank", "  ", 0},
    {"ansi_1252", "ANSI_1252", 1252},
    {"big5", "BIG5", 950},
    {"iso_8859_2", "ISO8859-2", 28592},
    {"unknown_number", "ANSI_9999", std::nullopt},
    {"utf16", "ANSI_1200", std::nullopt},
    {"unknown_name", "UTF8", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Names, ReadableCodePage, testing::ValuesIn(kReadable),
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
    // A byte that begins no character costs that character alone: a lone
    // lead byte at the end of lead_936_r12.dxf of the cases turned the
    // whole text into half-width katakana ("ﾖﾐﾎﾄﾖ").
    {"lone_lead_byte_936", 936, "\xD6\xD0\xCE\xC4\xD6", "\x92\x86\x95\xB6?", 1},
    // 1 is no second byte of 936: the digit after the lead byte stays.
    {"lead_byte_before_a_digit_936", 936, "\xD6" "1\xD6\xD0", "?1\x92\x86", 1},
    {"lone_lead_byte_932", 932, "\x92\x86\x92", "\x92\x86?", 1},
    {"undefined_byte_932", 0, "a\xA0z", "a?z", 1},
    // A lead byte and a second byte that is no ASCII make one character.
    {"lead_byte_before_a_byte_that_does_not_fit_932", 932, "\x81\xFD" "a", "?a", 1},
    // A letter 1258 holds back for a mark comes before the byte after it.
    {"undefined_byte_after_held_letter_1258", 1258, "Ta\x81", "Ta?", 1},
    // The code pages named without a number.
    {"big5_backslash_second_bytes", 950, "\xB3\x5C\xA5\x5C", "\x8B\x96\x8C\xF7", 0},
    {"korean_949", 949, "\xC7\xD1\xB1\xB9", "??", 2},
    {"korean_johab", 1361, "\xD0\x65\x8A\x81", "??", 2},
    {"mac_roman", 10000, "caf\x8E", "caf?", 1},
    {"ascii_past_127", 20127, "caf\xE9", "caf?", 1},
};
INSTANTIATE_TEST_SUITE_P(Texts, CodePageText, testing::ValuesIn(kTexts),
                         [](const auto& i) { return std::string(i.param.name); });

// Each code page a drawing can name keeps a text's last letter. The code
// pages that compose (1258, and 1255 by iconv) hold a letter back in case a
// mark follows it: the last one was lost, "ABC à DEF" of 1258 read as
// "ABC à DE".
struct LastLetterRow {
  const char* name;
  int codePage;
  std::string bytes;
  std::u16string unicode;
};

void PrintTo(const LastLetterRow& row, std::ostream* os) { *os << row.name; }

class CodePageLastLetter : public testing::TestWithParam<LastLetterRow> {};

TEST_P(CodePageLastLetter, IsKept) {
  const LastLetterRow& row = GetParam();
  EXPECT_EQ(jv::CodePageToUnicode(row.codePage, row.bytes), row.unicode);
  // The DXF-read item's way to CP932 and the CAD engine's (UTF-16 first)
  // give the same text and count alike.
  size_t replaced = 0, replacedByWay = 0;
  EXPECT_EQ(jv::Cp932FromCodePage(row.codePage, row.bytes, replaced),
            jv::UnicodeToCodePage(932, row.unicode, &replacedByWay));
  EXPECT_EQ(replaced, replacedByWay);
}

const LastLetterRow kLastLetters[] = {
    {"thai_874", 874, "\xE4\xB7\xC2", u"\u0E44\u0E17\u0E22"},
    {"central_european_1250", 1250, "\xA3\xF3" "d\x9F", u"\u0141\u00F3d\u017A"},
    {"cyrillic_1251", 1251, "\xCF\xF0\xE8\xE2\xE5\xF2", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
    {"western_1252", 1252, "caf\xE9", u"caf\u00E9"},
    {"western_ending_in_ascii_1252", 1252, "Z\xFCrich", u"Z\u00FCrich"},
    {"greek_1253", 1253, "\xC1\xE8\xDE\xED\xE1", u"\u0391\u03B8\u03AE\u03BD\u03B1"},
    {"turkish_1254", 1254, "A\xF0" "a\xE7", u"A\u011Fa\u00E7"},
    // Hebrew letters take points after them; the table gives each byte.
    {"hebrew_1255", 1255, "\xF9\xEC\xE5\xED", u"\u05E9\u05DC\u05D5\u05DD"},
    {"hebrew_ending_in_a_point_1255", 1255, "\xF9\xD1", u"\u05E9\u05C1"},
    {"arabic_1256", 1256, "\xD3\xE1\xC7\xE3", u"\u0633\u0644\u0627\u0645"},
    {"baltic_1257", 1257, "R\xEEga", u"R\u012Bga"},
    // cp1258_plain.dxf of the cases.
    {"vietnamese_ending_in_a_letter_1258", 1258, "ABC \xE0 DEF", u"ABC \u00E0 DEF"},
    {"vietnamese_ending_in_a_vowel_1258", 1258, "C\xE0 ph\xEA", u"C\u00E0 ph\u00EA"},
    // A mark composes with the letter before it.
    {"vietnamese_ending_in_a_mark_1258", 1258, "Ti\xEA\xEC", u"Ti\u1EBF"},
    {"japanese_932", 932, "\x90\xA1\x96@", u"\u5BF8\u6CD5"},
    {"chinese_936", 936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
    {"korean_949", 949, "\xC7\xD1\xB1\xB9", u"\uD55C\uAD6D"},
    {"chinese_950", 950, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},
    {"dos_437", 437, "Gr\x94\xE1" "e", u"Gr\u00F6\u00DFe"},
    {"dos_850", 850, "\xA5" "and\xA3", u"\u00D1and\u00FA"},
    {"dos_866", 866, "\x8C\xA8\xE0", u"\u041C\u0438\u0440"},
    // ISO 8859 parts by their Windows numbers; they were read as CP932.
    {"iso_8859_1", 28591, "caf\xE9", u"caf\u00E9"},
    {"iso_8859_2", 28592, "\xA3\xF3" "d\xBC", u"\u0141\u00F3d\u017A"},
    {"iso_8859_5", 28595, "\xBC\xD8\xE0", u"\u041C\u0438\u0440"},
    {"iso_8859_7", 28597, "\xC1\xE8\xDE\xED\xE1", u"\u0391\u03B8\u03AE\u03BD\u03B1"},
    {"iso_8859_15", 28605, "c\xBDur", u"c\u0153ur"},
};
INSTANTIATE_TEST_SUITE_P(Texts, CodePageLastLetter, testing::ValuesIn(kLastLetters),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
