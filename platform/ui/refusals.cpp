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

void SayNotInCp932(const QString& typed) {
  // The box shows CP932 text, so the lacking characters are named by their
  // code points.
  std::string lacked;
  for (qsizetype i = 0; i < typed.size();) {
    const qsizetype n = typed[i].isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
    const QString character = typed.mid(i, n);
    i += n;
    if (Cp932FromQString(character)) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character.toUcs4().value(0)));
    if (lacked.find(code) != std::string::npos) continue;
    if (!lacked.empty()) lacked += ' ';
    lacked += code;
  }
  size_t replaced = 0;
  SayRefused(kNotInCp932Text, lacked, Cp932FromQStringReplacing(typed, replaced));
}

}  // namespace jv
