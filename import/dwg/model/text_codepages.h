// The engine's string routines: drawing code pages, 8-bit to UTF-16 for the
// single-byte Windows code pages, percent control codes, and bounded line
// reading over raw source bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace jv::dwg {

// Control bytes written into 8-bit texts for the text renderer.
inline constexpr char cUnderlineOn = '\x01';
inline constexpr char cUnderlineOff = '\x02';
inline constexpr char cOverlineOn = '\x03';
inline constexpr char cOverlineOff = '\x04';

// "name=value" entries applied first by ReplaceControlCodes; empty unless a
// host fills it.
std::vector<std::string>& TextSubstitutions();

// The drawings' code pages as platform/codepages reads them for every
// reader (drawing_code_pages.h says what each does).
int GetDWGCodePageByName(std::string_view Name);
// Single-byte code pages 874 and 1250-1257 only; any other gives "".
std::u16string StrToUnicode(int CodePage, std::string_view S);
// By the drawing's code page, else by the system's (932); "" when the bytes
// do not convert.
std::u16string TextToUnicode(int CodePage, std::string_view S);
// The way back; characters the code page lacks, and U+0000, become "?",
// counted in `Replaced` when given.
std::string UnicodeToText(int CodePage, std::u16string_view S, std::size_t* Replaced = nullptr);
// True when TextToUnicode gives S's bytes as they are and UnicodeToText
// takes them back to S: ASCII without NUL, in a code page that keeps ASCII.
bool ReadsAsItself(int CodePage, std::string_view S);
// UTF-8 text as CP932 bytes: a character CP932 lacks, and a byte that is
// no UTF-8, becomes "?" (counted in `Replaced` when given); nothing becomes
// a NUL.
std::string Utf8TextToCp932(std::string_view S, std::size_t* Replaced = nullptr);
// For an import (`Import`), the diameter, degree and plus-minus codes become
// escapes of the characters the drawing shows for them (φ, the half-width
// semi-voiced mark, ±) instead of the symbol font's codes.
std::string ReplaceControlCodes(std::string S, bool Import = false);

// True for a byte that starts a two-byte character in the code page: 932
// (also for 0, the system's), 936, 949 and 950.
bool IsLeadByte(int CodePage, unsigned char B);

// Text cut to at most Max bytes, never inside a double-byte character.
std::string ShortenedCp932(const std::string& Text, size_t Max);
void ReplaceAnsi(std::string& S, std::string_view Old, std::string_view New);

// Bounded search over [Str, Limit): a match must end before Limit with at
// least one byte after it. nullptr for nil or empty arguments.
const char* StrPos(const char* Str, const char* SubStr, const char* Limit);
int StrIndex(std::string_view S, const std::vector<std::string>& Values, int High);
// The line at P, ended by CR, LF or CR LF (not part of it), and P past
// its end; empty at Limit or for a nil P, which stays as it is.
int NextLineLength(const char*& P, const char* Limit);
// Also sets Controls when the line holds a byte below 14 (a NUL, a tab).
inline std::string_view NextBufferLine(const char*& P, const char* Limit, bool& Controls);
inline std::string_view NextBufferLine(const char*& P, const char* Limit) {
  bool controls = false;
  return NextBufferLine(P, Limit, controls);
}
void ReadBufferLine(std::string& S, const char*& P, const char* Limit);
int StringHexToIntDef(std::string_view S, int Default);
uint32_t BSwap(uint32_t X);
// Appends the folder separator ('/' here) when missing.
std::string MakeRightPath(std::string Path);

// The first CR or LF in [P, Limit), or Limit. Readers split every line of
// a file here, and a line has few bytes below 14: eight bytes are tried
// at once.
inline const char* LineEnd(const char* P, const char* Limit, bool& Controls) {
  const char* q = P;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    while (Limit - q >= 8) {
      uint64_t w;
      std::memcpy(&w, q, 8);
      // The lowest flagged byte is the first below 14; those above it may
      // be flagged by the borrow.
      const uint64_t below = (w - 14 * kOnes) & ~w & kHigh;
      if (below == 0) {
        q += 8;
        continue;
      }
      q += std::countr_zero(below) / 8;
      if (*q == '\r' || *q == '\n') return q;
      Controls = true;
      ++q;
    }
  }
  for (; q < Limit; ++q) {
    const auto b = static_cast<unsigned char>(*q);
    if (b == '\r' || b == '\n') break;
    if (b < 14) Controls = true;
  }
  return q;
}

inline std::string_view NextBufferLine(const char*& P, const char* Limit, bool& Controls) {
  if (!P || P >= Limit) return {};
  const char* start = P;
  const char* q = LineEnd(P, Limit, Controls);
  const std::string_view line(start, static_cast<size_t>(q - start));
  if (q < Limit && *q == '\r') ++q;
  if (q < Limit && *q == '\n') ++q;
  P = q;
  return line;
}

}  // namespace jv::dwg
