#pragma once
// Numbers as the status bar, dimension texts and NC words show them: a
// fixed count of decimals, trailing zeros trimmed.
#include <string>

namespace jv {

// "%.Nf" for N = 0..4, "%.5f" for any other count, then trimmed.
std::string FormatDecimals(double x, int decimals);

// 1.2500 -> 1.25, 3.000 -> 3, 0.0 -> 0; texts without "." stay as they are.
void TrimTrailingZeros(std::string& text);
void TrimTrailingZeros(char* text);  // in place, zero-terminated

}  // namespace jv
