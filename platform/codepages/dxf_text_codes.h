// The "\U+xxxx" codes by which DXF files write the characters their code
// page lacks, and the "\M+nxxxx" codes of double-byte characters, read
// alike by every reader of DXF texts and names (the CAD engine, the
// DXF-read item).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace jv {

// What stands at a place of a DXF text: "\U+" (an upper-case U) and the
// four characters after it, read as hexadecimal (high byte, low byte).
struct DxfUnicodeCode {
  bool found = false;  // "\U+" stands there
  bool whole = false;  // four characters follow it; a code cut short ends a text
  bool hex = false;    // they are hexadecimal digits; any other counts as 0
  char16_t unit = 0;
  // A code that names a character as it should: the only kind a name takes.
  bool WellFormed() const { return whole && hex; }
};
inline constexpr std::size_t kDxfUnicodeCodeBytes = 7;
DxfUnicodeCode DxfUnicodeCodeAt(std::string_view text, std::size_t at);

// What stands at a place of a text: "\M+" (or "\m+"), a digit naming a
// code page (1 932, 2 950, 3 949, 4 1361, 5 936) and four hexadecimal
// characters, the double-byte character's high and low byte in that code
// page.
struct DxfMultiByteCode {
  bool found = false;  // "\M+" stands there
  bool whole = false;  // five characters follow it; a code cut short ends a text
  bool hex = false;    // the four characters are hexadecimal digits
  int page = 0;        // the code page the digit names; 0 none
  // The character; U+FFFD when the code names none (cut short, an unknown
  // code page, no hexadecimal number, bytes that are no character of the
  // code page).
  char16_t unit = 0;
  // A code a name takes: whole, of a code page, with its number.
  bool WellFormed() const { return whole && hex && page != 0; }
};
inline constexpr std::size_t kDxfMultiByteCodeBytes = 8;
DxfMultiByteCode DxfMultiByteCodeAt(std::string_view text, std::size_t at);
// The code page a "\M+" code's digit names; 0 for a digit naming none.
int CodePageOfMultiByteDigit(char digit);

// The character a text's code is kept as: the diameter sign U+2205, which
// CP932 lacks, is shown as the phi the drawings write for it.
constexpr char16_t DxfShownUnit(char16_t unit) { return unit == u'\u2205' ? u'\u03C6' : unit; }

// A text of a DXF file as the CP932 the program keeps: its bytes read in
// the file's code page (`codePage`, 0 the system's; UTF-8 with `utf8`),
// each "\U+xxxx" and "\M+nxxxx" code as its character as the CAD engine
// reads it (four characters that are no hexadecimal number as U+0000 and
// U+FFFD, a code cut short by the end as U+FFFD ending the text). A
// character CP932 lacks becomes "?", counted in `replaced`. No code is looked for inside a double-byte
// character of the code page (its second byte may be a backslash).
std::string Cp932OfDxfText(std::string_view bytes, int codePage, bool utf8, std::size_t& replaced);

}  // namespace jv
