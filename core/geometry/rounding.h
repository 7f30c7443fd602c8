#pragma once
// Rounding used by the display, the file readers and the NC output. Every
// result passes through a count of 0.0001 steps, as the stored coordinates
// and NC words always have; the count is 64-bit, so large values round
// correctly instead of wrapping.
#include <cstdint>

namespace jv {

// The count of 0.0001 steps in x, cut toward zero. A value that is a
// four-decimal number but for the rounding of binary reals counts its
// steps whole: 2.51 times 10000 is 25099.999999999996, yet 2.51 is 25100
// steps, not 25099. Past 2^53 steps the count is x * 10000 itself.
double FourDecimalSteps(double x);
// Cut toward zero to four decimals, a four-decimal number kept as it is.
double TruncateTo4Decimals(double x);
// Half away from zero: 2.5 -> 3, -2.5 -> -3; clamped to the int32 range.
int32_t RoundToInt(double x);
// The same rounding as RoundToInt, as a real (callers cut it).
double RoundToIntValue(double x);
// Half away from zero at the fourth decimal; a half typed as such (2.51005)
// goes up, whatever its binary rounding.
double RoundTo4Decimals(double x);

// x when lo <= x <= hi, else def (also for NaN).
double InRangeOrDefault(double x, double lo, double hi, double def);

void ExchangeBytes(unsigned char& a, unsigned char& b);
void ExchangeDoubles(double& a, double& b);

}  // namespace jv
