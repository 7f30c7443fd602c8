#pragma once

// Real numbers as drawing files spell them. std::from_chars reads "nan",
// "inf" and "infinity" (in any case, signed) as numbers, and calls a number
// past the range of the doubles out of range whether it is too large or too
// small. No drawing means NaN, an infinity or a number past the doubles:
// readers take them for damage of what holds them. A number too small for
// the doubles is as good as 0.

#include <cstdint>
#include <string>
#include <string_view>

enum class FileRealKind : uint8_t { Number, Damage, NotANumber };

struct FileReal {
  FileRealKind kind = FileRealKind::NotANumber;
  double value = 0;  // the number; 0 for damage and for no number
};

// The whole of `text` (no blanks around it, no '+' before it) as a real.
FileReal ReadFileReal(std::string_view text);

// `v` with `decimals` places (0 to 20) and ".", whatever the locale, whole
// for every finite double (the largest has 309 digits before the point).
std::string FixedDecimals(double v, int decimals);
