// Control characters in DXF values. A DXF file is lines of text: a line
// feed or carriage return inside a value would end it and put the file out
// of step. DXF writes each control character as a caret and the character
// 64 above it ("^J" a line feed, "^M" a carriage return, "^@" a NUL), and
// a caret itself as caret-space. The writer and every reader of DXF texts
// (the CAD engine, the DXF-read item) go by these two functions.
// Standard library only: the DWG engine's DXF reader includes it as well.
#pragma once

#include <string>
#include <string_view>

namespace jv {

// `text` as a DXF value. `isLead` tells the first byte of a double-byte
// character of the text's code page: its second byte may be a caret and
// stays as it is.
template <class IsLead>
std::string DxfCaretEncoded(std::string_view text, IsLead&& isLead) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (isLead(b) && i + 1 < text.size()) {
      out += text[i];
      out += text[++i];
    } else if (b < 0x20) {
      out += '^';
      out += static_cast<char>(b + 0x40);
    } else {
      out += text[i];
      if (b == '^') out += ' ';
    }
  }
  return out;
}

// A DXF value with its control characters back: a caret and a character
// from "@" to "_" is that character less 64. Caret-space passes as it is:
// the readers take it for a caret with the text's other codes (the CAD
// engine when it loads a text, after the file's reader), so that it is
// taken once. A caret before anything else, or last, stays a caret.
// Nothing is looked for inside a double-byte character (`isLead` as above).
template <class IsLead>
std::string DxfCaretDecoded(std::string_view value, IsLead&& isLead) {
  if (value.find('^') == std::string_view::npos) return std::string(value);  // most values
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto b = static_cast<unsigned char>(value[i]);
    if (isLead(b) && i + 1 < value.size()) {
      out += value[i];
      out += value[++i];
      continue;
    }
    out += value[i];
    if (b != '^' || i + 1 == value.size()) continue;
    const auto next = static_cast<unsigned char>(value[i + 1]);
    if (next == ' ') {
      out += value[++i];
    } else if (next >= 0x40 && next <= 0x5F) {
      out.back() = static_cast<char>(next - 0x40);
      ++i;
    }
  }
  return out;
}

}  // namespace jv
