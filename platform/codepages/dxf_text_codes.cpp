#include "platform/codepages/dxf_text_codes.h"

#include "platform/codepages/drawing_code_pages.h"

namespace jv {

namespace {

constexpr std::string_view kCode = "\\U+";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

DxfUnicodeCode DxfUnicodeCodeAt(std::string_view text, std::size_t at) {
  DxfUnicodeCode code;
  if (at > text.size() || text.substr(at, kCode.size()) != kCode) return code;
  code.found = true;
  if (text.size() - at < kDxfUnicodeCodeBytes) return code;
  code.whole = true;
  int unit = 0;
  for (std::size_t k = at + kCode.size(); k < at + kDxfUnicodeCodeBytes; ++k) {
    const int d = HexDigit(text[k]);
    if (d < 0) return code;
    unit = unit * 16 + d;
  }
  code.hex = true;
  code.unit = static_cast<char16_t>(unit);
  return code;
}

std::string Cp932OfDxfText(std::string_view bytes, int codePage, bool utf8, std::size_t& replaced) {
  const auto plain = [&](std::string_view piece) {
    return utf8 ? Cp932FromUtf8Counted(piece, &replaced) : Cp932FromCodePage(codePage, piece, replaced);
  };
  if (bytes.find(kCode) == std::string_view::npos) return plain(bytes);  // most texts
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
    if (!code.found) {
      i += !utf8 && IsCodePageLeadByte(codePage, static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
      continue;
    }
    if (i > from) {
      endCodes();
      out += plain(bytes.substr(from, i - from));
    }
    from = i;
    if (!code.whole) break;  // the text ends before a code cut short
    i += kDxfUnicodeCodeBytes;
    // A character past U+FFFF, written as its two halves, is one that
    // CP932 lacks.
    if (const DxfUnicodeCode low = DxfUnicodeCodeAt(bytes, i);
        isHigh(code.unit) && low.whole && isLow(low.unit)) {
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
