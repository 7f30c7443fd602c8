#include "platform/ui/refusals.h"

#include <QList>
#include <QString>
#include <cstdio>

#include "platform/text/cp932_qt.h"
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

std::string LackedCharacterCodes(const QString& text) {
  // Boxes show CP932 text, so the lacking characters are named by their
  // code points, each once.
  std::string codes;
  for (const auto& [at, n] : Cp932LackedCharacters(text)) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(text.mid(at, n).toUcs4().value(0)));
    if (codes.find(code) != std::string::npos) continue;
    if (!codes.empty()) codes += ' ';
    codes += code;
  }
  return codes;
}

void SayNotInCp932(const QString& typed) {
  size_t replaced = 0;
  SayRefused(kNotInCp932Text, LackedCharacterCodes(typed), Cp932FromQStringReplacing(typed, replaced));
}

}  // namespace jv
