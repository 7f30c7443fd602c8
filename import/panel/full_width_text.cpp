/*
 * Maps CP932 text byte by byte through a table of 256 entries, built once on first use by way of
 * UTF-8. An empty entry means the byte has no wide form and is copied unchanged, which is also
 * what happens when a conversion fails.
 */
#include "import/panel/full_width_text.h"

#include <array>

#include "platform/text/cp932.h"

namespace {

// The full-width forms of the half-width katakana block 0xA1..0xDF, in order.
constexpr std::string_view kKatakana =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

// For every single byte its full-width CP932 form, or empty when it has none.
const std::array<std::string, 256>& FullWidthTable() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    auto put = [&](int byte, char32_t code) {
      std::string utf8;
      // Two bytes of UTF-8 below 0x800, three from there on; the codes passed below all take
      // three.
      if (code < 0x800) {
        utf8 += static_cast<char>(0xC0 | (code >> 6));
      } else {
        utf8 += static_cast<char>(0xE0 | (code >> 12));
        utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      }
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
      t[byte] = jv::Cp932FromUtf8(utf8).value_or("");
    };
    put(0x20, U'\u3000');
    // The wide forms lie at a fixed distance: 'A', 0x41, becomes 0xFF21.
    for (int c = 0x21; c <= 0x7E; ++c) put(c, static_cast<char32_t>(c + 0xFEE0));
    for (int c = 0xA1, at = 0; c <= 0xDF; ++c, at += 3)  // each form is three UTF-8 bytes
      t[c] = jv::Cp932FromUtf8(kKatakana.substr(at, 3)).value_or("");
    return t;
  }();
  return table;
}

}  // namespace

std::string MapString(std::string_view text, uint32_t flags) {
  text = text.substr(0, text.find('\0'));
  if (!(flags & kMapFullWidth)) return std::string(text);
  const auto& table = FullWidthTable();
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // A pair is copied whole, so its second byte is not widened as if it were a character. A lead
    // byte at the very end has no partner and is handled as a single byte.
    if (jv::IsCp932LeadByte(b) && i + 1 < text.size()) {
      out.append(text.substr(i, 2));
      ++i;
    } else if (!table[b].empty()) {
      out += table[b];
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string ToFullWidth(std::string_view text) { return MapString(text, kMapFullWidth); }
