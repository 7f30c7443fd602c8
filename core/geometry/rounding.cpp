#include "core/geometry/rounding.h"

#include <cmath>
#include <limits>
#include <utility>

namespace jv {
namespace {

// The count of 0.0001 steps of y, cut toward zero. Beyond the reach of a
// 64-bit count the value has no fractional digits left to cut anyway.
double StepsOf(double y) {
  double scaled = y * 10000.0;
  if (std::fabs(scaled) < 9.0e18) return static_cast<double>(static_cast<int64_t>(scaled));
  return std::trunc(scaled);
}

// 0.0001 rather than /10000 keeps a multiple of 10000 steps at least as
// large as the exact integer, so the final cut yields that integer.
double FromSteps(double t) { return t * 0.0001; }

// A product within a few units of the last place of a whole count is that
// count: what a typed decimal and one multiplication can be off by, far
// below any fourth decimal a user means.
constexpr double kWholeStepsUlps = 8;

}  // namespace

double FourDecimalSteps(double x) {
  const double scaled = x * 10000.0;
  if (!(std::fabs(scaled) < 0x1p53)) return scaled;
  const double whole = std::round(scaled);
  if (std::fabs(scaled - whole) <= kWholeStepsUlps * std::numeric_limits<double>::epsilon() * std::fabs(whole))
    return whole;
  return std::trunc(scaled);
}

double TruncateTo4Decimals(double x) { return FromSteps(FourDecimalSteps(x)); }

double RoundToIntValue(double x) { return FromSteps(StepsOf(x >= 0 ? x + 0.5 : x - 0.5)); }

int32_t RoundToInt(double x) {
  double v = std::trunc(RoundToIntValue(x));
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

double RoundTo4Decimals(double x) { return FromSteps(FourDecimalSteps(x >= 0 ? x + 0.00005 : x - 0.00005)); }

double InRangeOrDefault(double x, double lo, double hi, double def) {
  return (lo <= x && x <= hi) ? x : def;
}

void ExchangeBytes(unsigned char& a, unsigned char& b) { std::swap(a, b); }
void ExchangeDoubles(double& a, double& b) { std::swap(a, b); }

}  // namespace jv
