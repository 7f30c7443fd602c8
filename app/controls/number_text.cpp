/*
 * Formats a number with a limited count of decimals and then cuts the zeros that carry nothing,
 * along with a point left bare.
 */
#include "app/controls/number_text.h"

#include <cstdio>
#include <cstring>

namespace jv {

void TrimTrailingZeros(char* text) {
  if (!std::strchr(text, '.')) return;
  size_t n = std::strlen(text);
  while (n > 1 && text[n - 1] == '0') {
    if (text[n - 2] == '.') {
      text[n - 2] = '\0';
      return;
    }
    text[--n] = '\0';
  }
}

void TrimTrailingZeros(std::string& text) {
  TrimTrailingZeros(text.data());
  text.resize(std::strlen(text.c_str()));
}

std::string FormatDecimals(double x, int decimals) {
  // A negative count turns into a huge unsigned value, so it ends at 5 decimals like any count
  // above 4.
  unsigned n = static_cast<unsigned>(decimals);
  if (n > 4) n = 5;
  // Large values simply make a longer text; nothing is cut.
  int len = std::snprintf(nullptr, 0, "%.*f", static_cast<int>(n), x);
  std::string s(static_cast<size_t>(len > 0 ? len : 0), '\0');
  std::snprintf(s.data(), s.size() + 1, "%.*f", static_cast<int>(n), x);
  TrimTrailingZeros(s);
  return s;
}

}  // namespace jv
