#pragma once
// The one place where CP932 (Shift-JIS) bytes meet Unicode. Drawing texts,
// names and language texts stay CP932 bytes everywhere else.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/ascii_case.h"

namespace jv {

// Bytes that CP932 cannot decode become U+FFFD; decoding never fails.
std::string Utf8FromCp932(std::string_view cp932);

// Empty optional when the text holds a character that CP932 cannot hold
// (or is not valid UTF-8); callers refuse such input with a beep.
std::optional<std::string> Cp932FromUtf8(std::string_view utf8);

// Never fails: each character CP932 cannot hold, and each byte that is not
// UTF-8, becomes "?".
std::string Cp932FromUtf8Replacing(std::string_view utf8);
// The same, adding the characters made "?" to `replaced`.
std::string Cp932FromUtf8Replacing(std::string_view utf8, size_t& replaced);

// The bytes as they stand but for each sequence CP932 does not decode,
// which becomes "?" and adds one to `replaced`; an ASCII byte after a lead
// byte that does not decode with it is kept.
std::string Cp932Repaired(std::string_view cp932, size_t& replaced);

// Whether every byte is ASCII, which is its own CP932 and UTF-8.
inline bool IsAsciiText(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}
// Whether every byte decodes as CP932.
bool IsCp932Text(std::string_view bytes);
// Whether the bytes are well-formed UTF-8.
bool IsUtf8Text(std::string_view bytes);

// `units` UTF-16LE code units; a lone surrogate and each character CP932
// cannot hold become "?".
std::string Cp932FromUtf16LeReplacing(const uint8_t* bytes, size_t units);
// The same, adding the characters made "?" to `replaced`.
std::string Cp932FromUtf16LeReplacing(const uint8_t* bytes, size_t units, size_t& replaced);

// `units` UTF-16 code units, little- or big-endian, as UTF-8; a lone
// surrogate becomes "?" and adds one to `lone`.
std::string Utf8FromUtf16(const uint8_t* bytes, size_t units, bool bigEndian, size_t& lone);

// What of a name read from a file reads as text, for a message: UTF-8 as
// CP932 ("?" for what CP932 lacks), any other bytes as CP932; control
// characters, bytes that decode to nothing and the private-use area (no
// other machine shows it alike) are left out.
std::string ReadableCp932(std::string_view bytes);

// For standard error: the code set of the locale in use, "?" for what it
// lacks.
std::string TerminalFromCp932(std::string_view cp932);

// For fixed texts of the program that are known to be representable.
std::string Cp932Literal(std::string_view utf8);

// True for the first byte of a two-byte CP932 character.
constexpr bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The text with its ASCII letters in upper case, the trail bytes of
// two-byte characters as they are (a trail byte may look like a letter):
// two names are one name, letter case aside, exactly when these are equal.
inline std::string Cp932AsciiUpper(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsCp932LeadByte(static_cast<unsigned char>(out[i])))
      ++i;  // the trail byte belongs to the same character
    else
      out[i] = AsciiUpper(out[i]);
  }
  return out;
}

// The longest start of the text that ends between characters and holds at
// most `maxBytes` bytes: where a text must be cut to fit a field, it is cut
// here, never inside a two-byte character.
constexpr std::string_view Cp932FitBytes(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = 0;
  while (end < text.size()) {
    const size_t width = IsCp932LeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  return text.substr(0, end);
}

// The first `chars` characters of the text (all of it when shorter).
constexpr std::string_view Cp932Prefix(std::string_view text, size_t chars) {
  size_t i = 0;
  for (size_t n = 0; i < text.size() && n < chars; ++n)
    i += IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  return text.substr(0, i);
}

}  // namespace jv
