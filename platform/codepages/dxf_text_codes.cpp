/*
 * Finds "\U+" and "\M+" codes in a DXF text and turns the whole text into CP932. The two parsers
 * look at one position each and report in flags how far the code there could be read.
 * Cp932OfDxfText walks the bytes with them, converts the plain stretches by the file's own
 * encoding and gathers the codes' characters as UTF-16 until plain bytes or the end make it
 * convert them. Both ways add to the same count of replaced characters.
 */
#include "platform/codepages/dxf_text_codes.h"

#include "platform/codepages/drawing_code_pages.h"

namespace jv {

namespace {

constexpr std::string_view kCode = "\\U+";
constexpr std::string_view kMultiByteCode = "\\M+";
// Drawings write the code in either case ("\\m+" too).
constexpr std::string_view kMultiByteCodeLower = "\\m+";

bool MultiByteCodeStarts(std::string_view text, std::size_t at) {
  const std::string_view head = text.substr(at, kMultiByteCode.size());
  return head == kMultiByteCode || head == kMultiByteCodeLower;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

DxfUnicodeCode DxfUnicodeCodeAt(std::string_view text, std::size_t at) {
  DxfUnicodeCode code;
  // substr throws for a start past the end, so that is tested first; a start at the very end finds
  // nothing.
  if (at > text.size() || text.substr(at, kCode.size()) != kCode) return code;
  code.found = true;
  if (text.size() - at < kDxfUnicodeCodeBytes) return code;
  code.whole = true;
  int unit = 0;
  for (std::size_t k = at + kCode.size(); k < at + kDxfUnicodeCodeBytes; ++k) {
    const int d = HexDigit(text[k]);
    if (d < 0) return code;
    // "\U+2205" runs through 2, 34, 544 to 8709, which is 0x2205. The sum reaches code.unit only
    // after the fourth digit, so a bad digit leaves the unit 0.
    unit = unit * 16 + d;
  }
  code.hex = true;
  code.unit = static_cast<char16_t>(unit);
  return code;
}

int CodePageOfMultiByteDigit(char digit) {
  switch (digit) {
    case '1': return 932;
    case '2': return 950;
    case '3': return 949;
    case '4': return 1361;
    case '5': return 936;
    default: return 0;
  }
}

DxfMultiByteCode DxfMultiByteCodeAt(std::string_view text, std::size_t at) {
  DxfMultiByteCode code;
  if (at > text.size() || !MultiByteCodeStarts(text, at)) return code;
  code.found = true;
  // Set before the checks, so that each early return below leaves the replacement character.
  code.unit = u'\uFFFD';
  if (text.size() - at < kDxfMultiByteCodeBytes) return code;
  code.whole = true;
  const int page = CodePageOfMultiByteDigit(text[at + kMultiByteCode.size()]);
  int bytes = 0;
  for (std::size_t k = at + kMultiByteCode.size() + 1; k < at + kDxfMultiByteCodeBytes; ++k) {
    const int d = HexDigit(text[k]);
    if (d < 0) return code;
    bytes = bytes * 16 + d;
  }
  code.hex = true;
  code.page = page;
  if (page == 0) return code;
  std::string character;
  // A number up to 0xFF goes in as one byte: "\M+10041" is "A". With a zero byte before it, it
  // would read as two characters and be refused below.
  if (bytes > 0xFF) character.push_back(static_cast<char>(bytes >> 8));
  character.push_back(static_cast<char>(bytes & 0xFF));
  // One character of the code page, or none.
  const std::u16string wide = CodePageToUnicode(page, character);
  if (wide.size() == 1 && wide[0] != 0) code.unit = wide[0];
  return code;
}

std::string Cp932OfDxfText(std::string_view bytes, int codePage, bool utf8, std::size_t& replaced) {
  const auto plain = [&](std::string_view piece) {
    return utf8 ? Cp932FromUtf8Counted(piece, &replaced) : Cp932FromCodePage(codePage, piece, replaced);
  };
  if (bytes.find('\\') == std::string_view::npos) return plain(bytes);  // most texts
  std::string out;
  std::u16string codes;  // a run of codes, converted at once
  const auto endCodes = [&] {
    if (codes.empty()) return;
    out += UnicodeToCodePage(932, codes, &replaced);
    codes.clear();
  };
  const auto isHigh = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  const auto isLow = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  std::size_t from = 0;  // the plain bytes not yet taken
  std::size_t i = 0;
  while (i < bytes.size()) {
    const DxfUnicodeCode code = DxfUnicodeCodeAt(bytes, i);
    const DxfMultiByteCode multi = code.found ? DxfMultiByteCode{} : DxfMultiByteCodeAt(bytes, i);
    if (!code.found && !multi.found) {
      // In code page 932 the bytes 95 5C are one character, stepped over together so that 5C is
      // not taken for a backslash. UTF-8 needs no such step, as its multi-byte characters hold no
      // ASCII byte.
      i += !utf8 && IsCodePageLeadByte(codePage, static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
      continue;
    }
    if (i > from) {
      // The codes gathered so far stand before this plain stretch, so they are written first.
      endCodes();
      out += plain(bytes.substr(from, i - from));
    }
    from = i;
    // A code cut short ends the text; what it stood for is lost, and
    // counted as a character replaced.
    if (!(multi.found ? multi.whole : code.whole)) {
      codes.push_back(u'\uFFFD');
      i = from = bytes.size();
      break;
    }
    if (multi.found) {
      i += kDxfMultiByteCodeBytes;
      codes.push_back(multi.unit);
      from = i;
      continue;
    }
    i += kDxfUnicodeCodeBytes;
    // A character past U+FFFF, written as its two halves, is one that
    // CP932 lacks.
    if (const DxfUnicodeCode low = DxfUnicodeCodeAt(bytes, i);
        isHigh(code.unit) && low.whole && isLow(low.unit)) {
      // "\U+D83D\U+DE00" gives one "?" and one count. CP932 has the "?", so the conversion would
      // not count it; that is done here.
      codes.push_back(u'?');
      ++replaced;
      i += kDxfUnicodeCodeBytes;
    } else {
      codes.push_back(DxfShownUnit(code.unit));
    }
    from = i;
  }
  endCodes();
  if (i >= bytes.size() && from < bytes.size()) out += plain(bytes.substr(from));
  return out;
}

}  // namespace jv
