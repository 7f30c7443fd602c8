// The lines of an NC program file as the editor reads them: CP932 as it
// stands, UTF-8 and UTF-16 from other tools, and bytes of neither; no line
// or word is lost, and what CP932 cannot hold is counted.
#include "platform/text/text_file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct FileCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // CP932
  std::size_t replaced;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// The text in UTF-16 with its byte-order mark, as Notepad's "Unicode" saves.
std::string Utf16(std::u16string_view text, bool bigEndian = false) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

const FileCase kFiles[] = {
    // 材料 and ｱﾙﾐ in CP932: as before, byte for byte
    {"cp932_stays", "G90\r\n(\x8D\xDE\x97\xBF \xB1\xD9\xD0)\r\n", {"G90", "(\x8D\xDE\x97\xBF \xB1\xD9\xD0)"}, 0},
    // Ø and – are no CP932 characters: the words around them stay
    {"utf8_symbols",
     "G01 X50. Y0. F200 (\xC3\x98" "10 \xE2\x80\x93 ROUGH)\r\nG01 X50. Y30.\r\n",
     {"G01 X50. Y0. F200 (?10 ? ROUGH)", "G01 X50. Y30."},
     2},
    // UTF-8 Japanese that is no CP932 (あ ends in 0x82 0x80 0xA0 0x81 ...)
    {"utf8_japanese", "(\xE3\x81\x82\xE3\x80\x81)\nM30\n", {"(\x82\xA0\x81\x41)", "M30"}, 0},
    {"utf8_byte_order_mark", "\xEF\xBB\xBF%\nG00 (\xC3\x98)\n%\n", {"%", "G00 (?)", "%"}, 1},
    // a character past the basic plane is one "?"
    {"utf8_emoji", "(\xF0\x9F\x98\x80)\n", {"(?)"}, 1},
    // a byte CP932 does not decode, in a file that is no UTF-8 either
    {"cp932_stray_byte", "(PART 12 \xFD HEAD-A)\r\n(\x8D\xDE)\r\n", {"(PART 12 ? HEAD-A)", "(\x8D\xDE)"}, 1},
    {"cp932_cut_at_the_end", "G90\r\n(\x8D", {"G90", "(?"}, 1},
    // a lead byte CP932 has no character for with the letter after it: the
    // letter is a word's
    {"stray_lead_before_a_word", "G01 \x85X10.\r\n", {"G01 ?X10."}, 1},
    {"line_ends_of_every_kind", "A\rB\nC\r\nD", {"A", "B", "C", "D"}, 0},
    {"empty_lines_stay", "%\r\n\r\n\r\nM30\r\n", {"%", "", "", "M30"}, 0},
    {"empty_file", "", {}, 0},
    // ASCII in UTF-16 is ASCII and NUL bytes, which CP932 decodes too: the
    // mark, not the bytes, says how to read it
    {"utf16le_marked", Utf16(u"%\r\nG01 X5. (\u00D8" u"10)\r\n%\r\n"), {"%", "G01 X5. (?10)", "%"}, 1},
    {"utf16be_marked", Utf16(u"(\u6750\u6599)\nM30", true), {"(\x8D\xDE\x97\xBF)", "M30"}, 0},
    {"utf16_pair_is_one_character", Utf16(u"(\U0001F600)\r\n"), {"(?)"}, 1},
    {"utf16_lone_surrogate", Utf16(u"A\xD800" u"B"), {"A?B"}, 1},
    // a copy cut inside its last character
    {"utf16_odd_last_byte", Utf16(u"G90\r\nM30").append("\x25"), {"G90", "M30?"}, 1},
    {"utf16_mark_alone", Utf16(u""), {}, 0},
};

class TextFileLines : public testing::TestWithParam<FileCase> {};

TEST_P(TextFileLines, EveryLineKeepsItsWords) {
  std::size_t replaced = 0;
  EXPECT_EQ(jv::Cp932LinesOfText(GetParam().bytes, replaced), GetParam().lines);
  EXPECT_EQ(replaced, GetParam().replaced);
}

INSTANTIATE_TEST_SUITE_P(Files, TextFileLines, testing::ValuesIn(kFiles),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
