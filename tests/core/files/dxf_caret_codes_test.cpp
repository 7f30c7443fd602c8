// Control characters in DXF values: a text holding a line feed was written
// raw, so the value ended in mid-text and the lines after it were read as
// codes (other readers refused the file, the program's own lost entities).
#include "core/files/dxf_caret_codes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/text/cp932.h"

namespace jv {
namespace {

bool Cp932Lead(unsigned char b) { return IsCp932LeadByte(b); }
bool NoLead(unsigned char) { return false; }

struct CaretRow {
  const char* name;
  std::string text;     // as the drawing holds it (CP932)
  std::string value;    // as the DXF writes it
  std::string decoded;  // as a reader gives it back: caret-space is taken later, with the other codes
};
void PrintTo(const CaretRow& r, std::ostream* os) { *os << r.name; }

const CaretRow kRoundTrips[] = {
    // the two that broke files: each ends a line
    {"line_feed", "A\nB", "A^JB", "A\nB"},
    {"carriage_return", "C\rD", "C^MD", "C\rD"},
    {"tab", "a\tb", "a^Ib", "a\tb"},
    // the ends of the range: NUL is "^@", 31 is "^_"
    {"nul", std::string("x\0y", 3), "x^@y", std::string("x\0y", 3)},
    {"unit_separator", "\x1f", "^_", "\x1f"},
    {"escape", "\x1b[", "^[[", "\x1b["},
    // a caret stays a caret: caret-space
    {"caret", "10^8", "10^ 8", "10^ 8"},
    {"caret_before_line_feed", "^\n", "^ ^J", "^ \n"},
    {"caret_last", "x^", "x^ ", "x^ "},
    // DEL and the bytes above are characters of the text
    {"del_and_kana", "\x7f\xb1", "\x7f\xb1", "\x7f\xb1"},
    // the second byte of a character may be a caret (0x5E): not a code
    {"trail_byte_caret", "\x83\x5eJ", "\x83\x5eJ", "\x83\x5eJ"},
    {"trail_byte_then_line_feed", "\x83\x5e\n", "\x83\x5e^J", "\x83\x5e\n"},
    {"plain", "plain text", "plain text", "plain text"},
};

class DxfCarets : public testing::TestWithParam<CaretRow> {};

TEST_P(DxfCarets, WrittenOnOneLineAndReadBack) {
  const CaretRow& r = GetParam();
  const std::string value = DxfCaretEncoded(r.text, Cp932Lead);
  EXPECT_EQ(value, r.value);
  EXPECT_EQ(value.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(DxfCaretDecoded(value, Cp932Lead), r.decoded);
}

INSTANTIATE_TEST_SUITE_P(Core, DxfCarets, testing::ValuesIn(kRoundTrips),
                         [](const auto& i) { return std::string(i.param.name); });

struct DecodeRow {
  const char* name;
  bool cp932;
  std::string value, decoded;
};
void PrintTo(const DecodeRow& r, std::ostream* os) { *os << r.name; }

// What other programs write: a caret before anything but "@" to "_" (and
// the blank) is a caret; "^^" is the code of 30, as DXF reads it.
const DecodeRow kReadOnly[] = {
    {"lower_case_is_no_code", true, "^j", "^j"},
    {"digit_is_no_code", true, "10^3", "10^3"},
    {"caret_caret", true, "^^", "\x1e"},
    {"lone_caret_last", true, "^", "^"},
    {"caret_before_double_byte", true, "^\x93\xfa", "^\x93\xfa"},
    // 0x83 leads no character of a one-byte code page: the caret is a code
    {"one_byte_code_page", false, "\x83^J", "\x83\n"},
};

class DxfCaretValues : public testing::TestWithParam<DecodeRow> {};

TEST_P(DxfCaretValues, ReadAsDxfMeansThem) {
  const DecodeRow& r = GetParam();
  EXPECT_EQ(r.cp932 ? DxfCaretDecoded(r.value, Cp932Lead) : DxfCaretDecoded(r.value, NoLead), r.decoded);
}

INSTANTIATE_TEST_SUITE_P(Core, DxfCaretValues, testing::ValuesIn(kReadOnly),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv
