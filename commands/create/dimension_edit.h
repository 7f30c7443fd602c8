#pragma once
// What the dimension edit dialog does to a dimension's texts and fields,
// as plain functions of CP932 texts and the drawing, so that they work the
// same without the dialog.
#include <string>
#include <string_view>

#include "core/model/drawing.h"

namespace jv {

// Marks of dimension texts (CP932).
inline constexpr std::string_view kMarkDiameter = "\x83\xd3";    // φ
inline constexpr std::string_view kMarkPlusMinus = "\x81\x7d";   // ±
inline constexpr std::string_view kMarkTriangle = "\x81\xa2";    // △
inline constexpr std::string_view kMarkSquare = "\x81\xa0";      // □
inline constexpr std::string_view kMarkTimes = "\x81\x7e";       // ×
inline constexpr std::string_view kMarkDegree = "\xdf";          // ﾟ (half-width)
inline constexpr std::string_view kMarkPrime = "\x81\x8c";       // ′
inline constexpr std::string_view kMarkArc = "\x8c\xca";         // 弧

// Byte offset of `mark` in `text` counted on whole CP932 characters (a
// trail byte never starts a match); npos when absent.
std::size_t FindCharacters(std::string_view text, std::string_view mark);

// The mark removed from the front when the text begins with it, else put in front.
std::string ToggleFrontMark(const std::string& text, std::string_view mark);
// The first occurrence removed when there is one, else the mark appended.
std::string ToggleAnyMark(const std::string& text, std::string_view mark);
// "(" ... ")" taken off when the text begins with "(", else put around it.
std::string ToggleParentheses(const std::string& text);
// Whole degrees, "ﾟ", minutes, "'", seconds rounded half up, '"'.
std::string DegreesMinutesSeconds(double degrees);

// The measured value the dialog shows for a dimension; false for the kinds
// that show none.
bool MeasuredDimensionValue(const jv::Drawing& d, const jv::tgDrawBase& e, double& value);

// The edits of one showing, as the dialog's controls hold them.
struct DimensionEdit {
  std::string value, upper, lower;  // CP932; for type 23 upper is "X", lower "Y"
  int leftArrow = -1, rightArrow = -1;  // menu positions, -1 none chosen
  int slantLevel = 0;                   // degrees, the dialog's sign
};
// The controls' starting values for the element.
DimensionEdit DimensionEditOf(const jv::Drawing& d, const jv::tgDrawBase& e);
// Writes the edits into element `index`; false (nothing written) for
// element types the dialog does not edit.
bool ApplyDimensionEdit(jv::Drawing& d, int index, const DimensionEdit& edit);

}  // namespace jv
