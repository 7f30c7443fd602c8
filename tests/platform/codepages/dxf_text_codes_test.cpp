// The "\U+xxxx" codes of DXF texts, read as every reader of DXF takes them
// (the CAD engine, the DXF-read item): the item once kept them as they
// stand, so that a text "\U+65E5" came in as those seven letters where
// File > Open showed its character. What ezdxf decodes the reported texts
// to is frozen here, as CP932.
#include "platform/codepages/dxf_text_codes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace {

struct CodeRow {
  const char* name;
  std::string bytes;
  int codePage;
  bool utf8;
  std::string cp932;
  std::size_t replaced;
};
void PrintTo(const CodeRow& r, std::ostream* os) { *os << r.name; }

class DxfTextCodes : public testing::TestWithParam<CodeRow> {};

TEST_P(DxfTextCodes, BecomeTheirCharacters) {
  std::size_t replaced = 0;
  EXPECT_EQ(jv::Cp932OfDxfText(GetParam().bytes, GetParam().codePage, GetParam().utf8, replaced), GetParam().cp932);
  EXPECT_EQ(replaced, GetParam().replaced);
}

const CodeRow kCodes[] = {
    // unicode_escapes.dxf of the cases (ANSI_1252): ezdxf gives "Zürich 日本"
    // and "∠A=30"; CP932 lacks ü.
    {"reported_latin_and_kanji", "Z\\U+00FCrich \\U+65E5\\U+672C", 1252, false, "Z?rich \x93\xfa\x96{", 1},
    {"reported_angle_sign", "\\U+2220A=30", 1252, false, "\x81\xda" "A=30", 0},
    // The file's own bytes beside a code: both read, each in its way.
    {"code_page_byte_beside_a_code", "caf\xe9 \\U+00E9", 1252, false, "caf? ?", 2},
    {"utf8_beside_a_code", "\xc3\xbc\\U+65E5", 0, true, "?\x93\xfa", 1},
    // The diameter sign, which CP932 lacks, as the phi drawings write.
    {"diameter_sign", "\\U+2205" "20", 1252, false, "\x83\xd3" "20", 0},
    // A character past U+FFFF as its two halves: one character lacking.
    {"pair_of_halves", "\\U+D83D\\U+DE00x", 1252, false, "?x", 1},
    // As the CAD engine reads a code: one cut short by the end ends the
    // text, its character lost and counted; four characters that are no
    // number are U+0000.
    {"code_cut_short", "AB\\U+00", 1252, false, "AB?", 1},
    {"code_of_no_number", "A\\U+00zzB", 1252, false, "A?B", 1},
    {"lower_case_u_is_text", "A\\u+0041", 1252, false, "A\\u+0041", 0},
    // The second byte of a CP932 character may be a backslash.
    {"backslash_inside_a_character", "\x83\x5cU+0041", 932, false, "\x83\x5cU+0041", 0},
    {"no_code", "plain", 932, false, "plain", 0},
    // "\M+nxxxx" names the double-byte character xxxx of code page n
    // (mif_1252_r12.dxf of the cases): 8C41 and 955C of 932 are "窟表";
    // they were read as the characters U+8C41 and U+955C.
    {"multi_byte_932", "\\M+18C41\\M+1955C", 1252, false, "\x8c\x41\x95\x5c", 0},
    {"multi_byte_950", "\\M+2A4A4", 1252, false, "\x92\x86", 0},
    {"multi_byte_936", "\\M+5D6D0", 1252, false, "\x92\x86", 0},
    {"multi_byte_949_lacking", "\\M+3C7D1", 1252, false, "?", 1},
    // 8C41 is no character of 950; 9 names no code page.
    {"multi_byte_undefined", "A\\M+28C41B", 1252, false, "A?B", 1},
    {"multi_byte_unknown_page", "A\\M+98C41B", 1252, false, "A?B", 1},
    {"multi_byte_no_number", "A\\M+18CzzB", 1252, false, "A?B", 1},
    {"multi_byte_cut_short", "AB\\M+18C4", 1252, false, "AB?", 1},
    {"multi_byte_cut_after_its_sign", "AB\\M+", 1252, false, "AB?", 1},
    // Drawings write the code in lower case as well.
    {"multi_byte_lower_case", "A\\m+18C41B", 1252, false, "A\x8c\x41" "B", 0},
    {"multi_byte_lower_case_cut_short", "AB\\m+18", 1252, false, "AB?", 1},
    {"multi_byte_beside_a_code_page_byte", "caf\xe9\\M+18C41", 1252, false, "caf?\x8c\x41", 1},
    // A Big5 character whose second byte is a backslash starts no code.
    {"backslash_inside_a_big5_character", "\xb3\\M+18C41", 950, false, "\x8b\x96M+18C41", 0},
};
INSTANTIATE_TEST_SUITE_P(Codes, DxfTextCodes, testing::ValuesIn(kCodes),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
