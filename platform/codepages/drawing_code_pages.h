// The code pages of the drawings read from other programs: the name a DXF
// header gives ($DWGCODEPAGE) or a DWG's number, and its 8-bit texts as
// UTF-16 and as the CP932 the program keeps. Every reader of such texts
// (the CAD engine, the DXF-read item) takes them this way, so that a file
// reads alike on every road. Glibc iconv, no Qt.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace jv {

// The Windows code page of a drawing's code-page name: "ANSI_1252" 1252,
// "DOS932" 932, "ISO8859-1" 28591, another "ISOn-..." n; the names without
// a number by theirs ("BIG5" 950, "GB2312" 936, "KSC5601" 949, "JOHAB" 1361,
// "MAC-ROMAN" 10000, "ASCII" 20127); 0 for a name it does not know (the
// system's, 932).
int CodePageOfName(std::string_view name);
// The name of the code page a DWG file's header numbers (28 "ANSI_1250"),
// by the format's table; "" for a number the table does not hold (0 among
// them: the file names none).
std::string_view DwgCodePageName(int number);
// True when the program can read 8-bit texts of the code page: 0 (the
// system's) and every code page iconv converts. UTF-16 (1200) is no 8-bit
// code page.
bool CodePageReadable(int codePage);
// What the readers take a drawing's code page as: the code page a header's
// name, or a DWG header's number, gives when the program can read it (0 for
// a blank name and for the number 0: none named, the system's); nothing
// for one it cannot read, whose texts are then read as the system's and the
// read names it.
std::optional<int> ReadableCodePageOfName(std::string_view name);
std::optional<int> ReadableCodePageOfDwgNumber(int number);

// Single-byte code pages 874 and 1250-1257 by their published tables, a
// byte the page leaves undefined as U+0000; any other page gives "".
std::u16string SingleByteToUnicode(int codePage, std::string_view bytes);
// By the code page (0: 932), else by 932. A byte that begins no character
// of the code page (a lone lead byte, an undefined code) becomes U+FFFD and
// what follows it is read on: one bad byte costs one character.
std::u16string CodePageToUnicode(int codePage, std::string_view bytes);
// The way back (0: 932): each character the code page lacks, and U+0000,
// becomes "?", counted in `replaced` when given.
std::string UnicodeToCodePage(int codePage, std::u16string_view text, std::size_t* replaced = nullptr);
// True when CodePageToUnicode gives the bytes as they are and
// UnicodeToCodePage takes them back: ASCII without NUL, in a code page that
// keeps ASCII.
bool ReadsAsItself(int codePage, std::string_view bytes);
// UTF-8 as CP932 bytes: a character CP932 lacks, and a byte that is no
// UTF-8, becomes "?" (counted in `replaced` when given); nothing becomes a
// NUL.
std::string Cp932FromUtf8Counted(std::string_view utf8, std::size_t* replaced = nullptr);
// A text of the code page as CP932, the characters CP932 lacks as "?",
// counted in `replaced`, and so each byte that begins no character. A
// sound text of 932 (or 0) is taken as it stands.
std::string Cp932FromCodePage(int codePage, std::string_view bytes, std::size_t& replaced);
// Appends the character's UTF-8 bytes.
void AppendUtf8(std::string& utf8, char32_t c);
// A text of the code page (0: 932; 65001: UTF-8, taken as it is) in UTF-8,
// as the file system spells a file name a drawing gives. A byte that begins
// no character becomes U+FFFD, or is left out with `dropUnread`.
std::string Utf8FromCodePage(int codePage, std::string_view bytes, bool dropUnread = false);

// Whether the byte starts a two-byte character of the code page: 932 (and
// 0, the system's), 936, 949, 950 and 1361 (Johab); every other code page
// is one byte a character.
constexpr bool IsCodePageLeadByte(int codePage, unsigned char b) {
  switch (codePage) {
    case 0:
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xFE;
    case 1361: return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default: return false;
  }
}

}  // namespace jv
