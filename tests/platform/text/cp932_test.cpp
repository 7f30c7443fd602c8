#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/text/cp932_qt.h"

namespace jv {
namespace {

TEST(Cp932, UpperCasingLeavesDoubleByteCharactersAlone) {
  // "Ｂ" is 82 61 in CP932: its trail byte looks like 'a' and must stay.
  EXPECT_EQ(Cp932AsciiUpper("\x82\x61" "bolt"), "\x82\x61" "BOLT");
  // "ア" (83 41) then a plain letter
  EXPECT_EQ(Cp932AsciiUpper("\x83\x41z"), "\x83\x41Z");
  // half-width katakana (single byte, A1-DF) are not lead bytes
  EXPECT_EQ(Cp932AsciiUpper("\xB1x"), "\xB1X");
}

TEST(Cp932, DecodesKatakanaAndBackslash) {
  // ジョルヴァク in CP932; 0x5C stays a backslash (paths in old files).
  const std::string bytes = "\x83\x57\x83\x87\x83\x8B\x83\x94\x83\x40\x83\x4E\x5C";
  EXPECT_EQ(Utf8FromCp932(bytes), "ジョルヴァク\\");
  EXPECT_EQ(Cp932FromUtf8("ジョルヴァク\\"), bytes);
}

TEST(Cp932, HalfWidthKatakanaAndNecRow13) {
  EXPECT_EQ(Utf8FromCp932("\xB1"), "ｱ");
  EXPECT_EQ(Utf8FromCp932("\x87\x40"), "①");  // a CP932 extension, not in plain Shift-JIS
  EXPECT_EQ(Cp932FromUtf8("①"), std::string("\x87\x40"));
}

TEST(Cp932, UndecodableBytesBecomeReplacementCharacters) {
  // A lone lead byte at the end and an unused byte must not stop the text.
  EXPECT_EQ(Utf8FromCp932("A\xA0" "B\x82"), "A\xEF\xBF\xBD" "B\xEF\xBF\xBD");
}

TEST(Cp932, CharacterOutsideCp932IsRefused) {
  EXPECT_FALSE(Cp932FromUtf8("emoji 😀").has_value());
  EXPECT_FALSE(Cp932FromUtf8("한").has_value());
  EXPECT_EQ(Cp932FromUtf8(""), std::string());
}

// Texts from files become CP932 whatever they hold: one "?" per character
// CP932 lacks, per stray byte and per cut sequence.
TEST(Cp932, ReplacingConversionsNeverFail) {
  const struct {
    const char* utf8;
    std::string cp932;
  } rows[] = {
      {"図面", "\x90\x7D\x96\xCA"},
      {"a😀b한c", "a?b?c"},
      {"x\xFFy", "x?y"},               // not UTF-8
      {"x\xE6\x97y", "x?y"},          // a sequence cut short
      {"\xE6\x97", "?"},              // cut at the end
  };
  for (const auto& row : rows) EXPECT_EQ(Cp932FromUtf8Replacing(row.utf8), row.cp932) << row.utf8;
  const uint8_t units[] = {0xF3, 0x56, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8, 0x41, 0x00};  // 図, 😀, lone D800, A
  EXPECT_EQ(Cp932FromUtf16LeReplacing(units, 5), "\x90\x7D??A");
  EXPECT_EQ(Cp932FromUtf16LeReplacing(units, 0), "");
}

// A name read from a damaged file shows in a message as what of it reads
// as text.
TEST(Cp932, ReadableNamesKeepOnlyText) {
  const struct {
    const char* why;
    std::string bytes;
    std::string cp932;
  } rows[] = {
      {"a path on disk, UTF-8", "/tmp/図面/part.dwg", "/tmp/\x90\x7D\x96\xCA" "/part.dwg"},
      {"UTF-8 that CP932 lacks", "caf\xC3\xA9" ".dwg", "caf?.dwg"},
      {"CP932 from an old file", "\x90\x7D\x96\xCA" ".dwg", "\x90\x7D\x96\xCA" ".dwg"},
      {"half-width katakana", "\xB1\xB2" ".dwg", "\xB1\xB2" ".dwg"},
      {"control bytes", std::string("a\x01\x07\x00\r\n\tb\x7F" ".dwg", 13), "ab.dwg"},
      {"control characters in UTF-8", "a\xC2\x85" "b", "ab"},
      {"bytes no character starts with", "a\x80\xA0\xFD\xFE\xFF" "b", "ab"},
      {"an unassigned pair", "a\x85\x40" "b", "ab"},
      {"a lead byte before a blank", "a\x81 b", "a b"},
      {"a lead byte at the end", "ab\x81", "ab"},
      {"the user-defined area", "a\xF0\x40" "b", "ab"},
      {"nothing readable", "\x01\xFF", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(ReadableCp932(row.bytes), row.cp932) << row.why;
}

TEST(Cp932, QtBoundary) {
  EXPECT_EQ(QStringFromCp932("\x82\x60\x82\x50"), QString::fromUtf8("Ａ１"));
  EXPECT_EQ(Cp932FromQString(QString::fromUtf8("図面")), std::string("\x90\x7D\x96\xCA"));
  EXPECT_FALSE(Cp932FromQString(QString::fromUtf8("😀")).has_value());
}

// A line for standard error follows the locale's code set; what it lacks,
// and bytes CP932 does not decode, become "?" rather than cutting the line.
TEST(Cp932, TerminalLinesFollowTheLocale) {
  struct Row {
    const char* why;
    const char* locale;
    const char* cp932;
    const char* expected;
  };
  const Row rows[] = {
      {"UTF-8 terminal", "C.UTF-8", "\x90\x7D\x96\xCA ok", "図面 ok"},
      {"ASCII terminal", "C", "\x90\x7D\x96\xCA ok", "?? ok"},
      {"undecodable pair", "C.UTF-8", "a\x81\x7F" "b", "a?b"},
  };
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  for (const Row& row : rows) {
    if (!std::setlocale(LC_CTYPE, row.locale)) continue;
    EXPECT_EQ(TerminalFromCp932(row.cp932), row.expected) << row.why;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace jv
