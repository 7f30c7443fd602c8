#include "app/settings/field_refusal.h"

#include <cmath>
#include <cstdio>

#include "core/model/stored_names.h"
#include "platform/text/language_texts.h"
#include "platform/ui/error_boxes.h"

namespace jv {

namespace {

std::string PlainDecimal(double v) {
  // Enough decimals for the smallest end a field has (0.00001), then the
  // trailing zeros dropped.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10f", v);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

}  // namespace

std::string RangeText(double lo, double hi) { return PlainDecimal(lo) + " - " + PlainDecimal(hi); }

void SayRefused(int textId, const std::string& detail, const std::string& typedCp932) {
  ShowErrorMessage(ProgramTexts().TextById(textId) + detail + (typedCp932.empty() ? "" : "\r\n'" + typedCp932 + "'"));
}

void SayNotANumber(const std::string& typedCp932) { SayRefused(kNotANumberText, "", typedCp932); }

void SayOutOfRange(RealRange range, const std::string& typedCp932) {
  SayRefused(kOutOfRangeText, RangeText(range.lo, range.hi), typedCp932);
}

bool NameFitsDrawing(const std::string& nameCp932) {
  if (FitsStoredName(nameCp932)) return true;
  SayRefused(kNameTooLongTextId, "", "");
  return false;
}

}  // namespace jv
