#include "geometry/base/file_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Whether a decimal that std::from_chars found out of range is too large
// for a double rather than too small: its value is either past 1e308 or
// below 1e-323, so the power of ten of its first significant digit tells.
bool TooLarge(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // The power of ten of the first significant digit, before the exponent.
  long long power = 0;
  bool point = false, significant = false;
  for (; i < s.size() && (Digit(s[i]) || (s[i] == '.' && !point)); ++i) {
    const char c = s[i];
    if (c == '.') {
      point = true;
    } else if (!significant && c == '0') {
      if (point) --power;  // a zero before the first significant digit
    } else if (!significant) {
      significant = true;
      power = point ? power - 1 : 0;
    } else if (!point) {
      ++power;  // one more digit of the whole part
    }
  }
  if (!significant) return false;
  long long exponent = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // Saturated: the digits of a damaged exponent may run on.
    for (; i < s.size() && Digit(s[i]); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
  }
  return power + (negative ? -exponent : exponent) > 0;
}

}  // namespace

FileReal ReadFileReal(std::string_view text) {
  double v = 0;
  const char* const end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v, std::chars_format::general);
  if (text.empty() || r.ptr != end) return {};
  if (r.ec == std::errc())
    return std::isfinite(v) ? FileReal{FileRealKind::Number, v} : FileReal{FileRealKind::Damage, 0};
  if (r.ec == std::errc::result_out_of_range)
    return TooLarge(text) ? FileReal{FileRealKind::Damage, 0} : FileReal{FileRealKind::Number, 0};
  return {};
}

std::string FixedDecimals(double v, int decimals) {
  char buf[340];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::clamp(decimals, 0, 20));
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}
