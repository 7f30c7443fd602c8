#include "platform/text/typed_number.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace jv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view WithoutBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Where the number's first significant digit stands against the point,
// exponent included: positive for a number of 1 or more. Only its sign
// counts (a double holds what lies within 10^±300), so the exponent is
// read no further than that.
int64_t Order(std::string_view digits, std::string_view exponent) {
  int64_t order = 0;
  const size_t point = digits.find('.');
  const std::string_view before = digits.substr(0, point);
  const size_t first = before.find_first_not_of('0');
  if (first != std::string_view::npos) {
    order = static_cast<int64_t>(before.size() - first);
  } else if (point != std::string_view::npos) {
    const std::string_view after = digits.substr(point + 1);
    const size_t nonzero = after.find_first_not_of('0');
    order = nonzero == std::string_view::npos ? 0 : -static_cast<int64_t>(nonzero);
  }
  int64_t e = 0;
  const bool negative = !exponent.empty() && exponent.front() == '-';
  for (char c : exponent)
    if (IsDigit(c) && e < 1'000'000'000) e = e * 10 + (c - '0');
  return order + (negative ? -e : e);
}

TypedNumber Read(std::string_view text, bool whole) {
  std::string_view t = WithoutBlanks(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // Checked here, not left to from_chars, which takes "inf", "nan" and
  // hexadecimal forms too.
  size_t at = 0, digits = 0;
  const auto run = [&] {
    while (at < t.size() && IsDigit(t[at])) ++at, ++digits;
  };
  run();
  if (!whole && at < t.size() && t[at] == '.') {
    ++at;
    run();
  }
  if (digits == 0) return {};
  const size_t mantissaEnd = at;
  if (!whole && at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    ++at;
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
    const size_t before = digits;
    run();
    if (digits == before) return {};
  }
  if (at != t.size()) return {};
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (ec == std::errc::result_out_of_range) {
    const std::string_view exponent = mantissaEnd < t.size() ? t.substr(mantissaEnd + 1) : std::string_view();
    if (Order(t.substr(0, mantissaEnd), exponent) > 0)
      return {TypedNumber::Kind::PastTheDoubles, negative ? -kInfinity : kInfinity};
    v = 0;  // finer than a double tells from 0
  } else if (ec != std::errc() || end != t.data() + t.size()) {
    return {};
  }
  return {TypedNumber::Kind::Number, negative ? -v : v};
}

}  // namespace

TypedNumber ReadTypedNumber(std::string_view text) { return Read(text, false); }

TypedNumber ReadTypedWholeNumber(std::string_view text) { return Read(text, true); }

}  // namespace jv
