#pragma once
// What a field of a dialog or a query says of a value it does not take: a
// text that is no number, or a number outside its range (the range is
// named, so that the user knows what to type), each with what was typed, in
// the operation-error box with its beep.
#include <string>

#include "app/settings/setting_ranges.h"

namespace jv {

inline constexpr int kNotANumberText = 0x51E;
inline constexpr int kOutOfRangeText = 0x54B;  // the range follows it

// "0.001 - 1000": both ends in plain decimals, however small or large.
std::string RangeText(double lo, double hi);

// The text of `textId`, `detail` after it and, on a line of its own, what
// the field holds (CP932; left out when empty).
void SayRefused(int textId, const std::string& detail, const std::string& typedCp932);
void SayNotANumber(const std::string& typedCp932);
void SayOutOfRange(RealRange range, const std::string& typedCp932);

// A page, layer or frame name typed (CP932) that fits what a drawing file
// keeps; otherwise false after saying the limit, and the name is not taken.
bool NameFitsDrawing(const std::string& nameCp932);

}  // namespace jv
