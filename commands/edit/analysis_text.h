#pragma once
// The number formats and attribute names of the analysis reports. Texts
// are CP932 bytes; numbers are written in the "C" locale.
#include <initializer_list>
#include <string>

namespace jv::edit {

// Five decimals with the trailing zeros trimmed, keeping one: 3 -> "3.0".
std::string AnalysisNumberText(double value);
// Five decimals, untrimmed: 12.5 -> "12.50000".
std::string FixedFiveText(double value);
// Fixed point with commas between groups of three digits: 1234.5 with two
// decimals -> "1,234.50".
std::string GroupedText(double value, int decimals);

std::string LineTypeName(int code);
std::string LineWidthName(int code);
std::string ColorName(int index);

// The degree mark of the reports (half-width katakana, one CP932 byte).
inline constexpr const char* kDegreeMark = "\xDF";

// A measure out near the ends of the doubles passes them: no number to
// give. False, after the box that says so, when any of `values` is NaN or
// infinite.
bool Measurable(std::initializer_list<double> values);

// Shows a report in the information dialog.
void ShowInformationReport(const std::string& text);
// Shows a report in a box titled with the message caption.
void ShowCaptionReport(const std::string& text, bool informationIcon = false);

}  // namespace jv::edit
