#pragma once
// The values each numeric setting may take. A value loaded from the ini file
// outside its range (edited by hand, damaged, or written by an older
// program) is taken as the setting's default, so that what the dialog shows
// is what is in force; a value typed into the dialog outside it is refused.
#include <cstdint>
#include <string_view>

namespace jv {

class TIniFile;

struct RealRange {
  double lo, hi, fallback;
};
struct IntegerRange {
  int32_t lo, hi, fallback;
};

namespace setting_range {
// The grid pitch takes what the status bar's grid field takes.
inline constexpr RealRange kGrid{0.001, 1000, 1.0};
// A wheel step must enlarge; beyond 10 one step leaves the page.
inline constexpr RealRange kZoomFac{1.01, 10, 1.5};
// Pixels an arrow key moves the view.
inline constexpr IntegerRange kScrollFac{1, 1000, 150};
inline constexpr RealRange kFontFac{0.5, 1.5, 1.0};
inline constexpr RealRange kDxfTextFactor{0.001, 1000, 1.0};
// Dimension sizes in paper millimetres; no drawing needs more than a metre.
inline constexpr double kDimensionLengthMax = 1000;
// Print offsets in 0.1 mm: a metre either way.
inline constexpr IntegerRange kPrintMove{-10000, 10000, 0};
// Line-type pieces in millimetres; the dialog puts others at 1.
inline constexpr RealRange kLineTypeLength{0.1, 100, 1.0};
inline constexpr int32_t kColorMax = 0xFFFFFF;
// The size of a text or of a character in drawing units: the tool bar's
// text size and the vector-font dialog's width and height.
inline constexpr RealRange kTextSize{0.1, 1000, 3.2};
// An angle typed in degrees: within a turn either way.
inline constexpr RealRange kAngleDegrees{-360, 360, 0};
}  // namespace setting_range

// The value of `key`, or the range's default when it is missing, not a
// number, or outside the range.
double ReadRealIn(const TIniFile& ini, std::string_view section, std::string_view key, RealRange range);
int32_t ReadIntegerIn(const TIniFile& ini, std::string_view section, std::string_view key, IntegerRange range);

bool InRange(double v, RealRange range);
bool InRange(int32_t v, IntegerRange range);

}  // namespace jv
