#include "core/files/imported_layer_names.h"

#include "core/model/stored_names.h"
#include "platform/codepages/drawing_code_pages.h"
#include "platform/codepages/dxf_text_codes.h"

namespace jv {

std::string ImportedNameAsCp932(std::string_view spelled, int codePage, bool utf8, std::size_t& replaced) {
  const auto plain = [&](std::string_view piece) {
    return utf8 ? Cp932FromUtf8Counted(piece, &replaced) : Cp932FromCodePage(codePage, piece, replaced);
  };
  if (spelled.find('\\') == std::string_view::npos) return plain(spelled);  // most names
  // A name takes only codes that name a character as they should; any
  // other backslash is a character of the name.
  std::string out;
  std::u16string codes;
  const auto endCodes = [&] {
    if (codes.empty()) return;
    out += UnicodeToCodePage(932, codes, &replaced);
    codes.clear();
  };
  std::size_t from = 0, i = 0;
  while (i < spelled.size()) {
    const DxfUnicodeCode code = DxfUnicodeCodeAt(spelled, i);
    const DxfMultiByteCode multi = code.found ? DxfMultiByteCode{} : DxfMultiByteCodeAt(spelled, i);
    if (!code.WellFormed() && !multi.WellFormed()) {
      const bool pair = !utf8 && IsCodePageLeadByte(codePage, static_cast<unsigned char>(spelled[i]));
      i += pair && i + 1 < spelled.size() ? 2 : 1;
      continue;
    }
    if (i > from) {
      endCodes();
      out += plain(spelled.substr(from, i - from));
    }
    if (multi.WellFormed()) {
      // A double-byte character of the code page the code numbers; one
      // the code page lacks is U+FFFD, a "?".
      i += kDxfMultiByteCodeBytes;
      codes.push_back(multi.unit);
      from = i;
      continue;
    }
    i += kDxfUnicodeCodeBytes;
    // A character past U+FFFF, written as its two halves, is one CP932
    // lacks; so is a half alone (U+0000 becomes "?").
    const bool half = code.unit >= 0xD800 && code.unit <= 0xDFFF;
    if (const DxfUnicodeCode low = DxfUnicodeCodeAt(spelled, i);
        half && code.unit <= 0xDBFF && low.WellFormed() && low.unit >= 0xDC00 && low.unit <= 0xDFFF)
      i += kDxfUnicodeCodeBytes;
    codes.push_back(half ? u'\0' : DxfShownUnit(code.unit));
    from = i;
  }
  endCodes();
  if (from < spelled.size()) out += plain(spelled.substr(from));
  return out;
}

std::string ImportedLayerNames::NumberedName(const std::string& base) {
  unsigned& n = nextNumber_[base];
  if (n < 2) n = 2;
  // Each try passes a name already given, so the loop ends.
  for (;; ++n) {
    const std::string suffix = "(" + std::to_string(n) + ")";
    std::string name = std::string(Cp932FitBytes(base, kStoredNameBytes - suffix.size())) + suffix;
    if (!taken_.contains(name)) {
      ++n;
      return name;
    }
  }
}

const std::string& ImportedLayerNames::Of(std::string_view spelled, bool used) {
  Quick& quick = quick_[(spelled.size() * 7 + (spelled.empty() ? 0 : static_cast<unsigned char>(spelled.back()))) %
                        quick_.size()];
  if (quick.name && (quick.name->counted || !used) && quick.spelled == spelled) return quick.name->shown;
  auto [at, fresh] = bySpelling_.try_emplace(std::string(spelled));
  Name& name = at->second;
  if (fresh) {
    name.shown = ImportedNameAsCp932(spelled, codePage_, utf8_, name.replaced);
    const auto [taken, free] = taken_.try_emplace(name.shown, name.replaced > 0);
    // Two spellings that meet without a "?" (a "\U+00E9" and its byte) are
    // one name, as before; one that meets another through a "?" is kept
    // apart from it.
    if (!free && (name.replaced > 0 || taken->second)) {
      name.shown = NumberedName(name.shown);
      taken_.emplace(name.shown, true);
      name.numbered = true;
    }
  }
  if (used && !name.counted) {
    name.counted = true;
    replaced_ += name.replaced;
    numbered_ += name.numbered ? 1 : 0;
  }
  quick.spelled.assign(spelled);
  quick.name = &name;
  return name.shown;
}

}  // namespace jv
