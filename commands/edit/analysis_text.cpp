/*
 * Turns measured values and attribute codes into report text and shows the finished reports. The
 * number formats all go through Printed and then trim or group its output. Measurable belongs
 * before them: it stops a report whose values are not finite, since the formats would print those
 * as words.
 */
#include "commands/edit/analysis_text.h"

#include <cmath>
#include <cstdio>

#include "core/window/command_host.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/ui_services.h"
#include "platform/text/language_texts.h"

namespace jv::edit {
namespace {

std::string Printed(const char* format, double value) {
  // The largest double has 309 digits before the point, so sign, point and five decimals fit
  // easily.
  char buf[400];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

}  // namespace

bool Measurable(std::initializer_list<double> values) {
  constexpr int kPastTheNumbers = 0x033A;
  // Stops at the first bad value, so the box appears once however many there are.
  for (const double v : values)
    if (!std::isfinite(v)) {
      ShowErrorText(kPastTheNumbers);
      return false;
    }
  return true;
}

std::string AnalysisNumberText(double value) {
  std::string s = Printed("%.5f", value);
  const auto first = s.find_first_not_of(' ');
  const auto last = s.find_last_not_of(' ');
  s = first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
  // Without a point this is no finite number, and there are no decimals to trim.
  if (s.find('.') == std::string::npos) return s;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // The point ended the loop above, so zeros before it survive: 100 goes "100.00000", "100.",
  // "100.0".
  if (s.back() == '.') s += '0';
  return s;
}

std::string FixedFiveText(double value) { return Printed("%.5f", value); }

std::string GroupedText(double value, int decimals) {
  char format[16];
  std::snprintf(format, sizeof format, "%%.%df", decimals);
  const std::string plain = Printed(format, value);
  // The sign stays out of the grouping; otherwise -123456 would become "-,123,456".
  const std::size_t sign = plain[0] == '-' ? 1 : 0;
  std::size_t point = plain.find('.');
  // With 0 decimals no point is printed, so the whole part runs to the end.
  if (point == std::string::npos) point = plain.size();
  std::string digits = plain.substr(sign, point - sign);
  std::string grouped;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // A comma goes in where the digits still to come make full groups: in 1234 before the 2, with
    // three left.
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ',';
    grouped += digits[k];
  }
  return plain.substr(0, sign) + grouped + plain.substr(point);
}

std::string LineTypeName(int code) {
  return ProgramTexts().TextById(0x200 + (code >= 0 && code <= 6 ? code : 0));
}

// Widths outside 1-3 read as the thin pen, as line types fall back to solid.
std::string LineWidthName(int code) {
  return ProgramTexts().TextById(0x210 + (code >= 1 && code <= 3 ? code - 1 : 0));
}

std::string ColorName(int index) {
  if (index < 0 || index > 15) return "Non Color Code";
  return ProgramTexts().TextById(0x220 + index);
}

void ShowInformationReport(const std::string& text) {
  Ui().MessageBox(text, "Information", MessageIcon::Information, MessageButtons::Ok);
}

void ShowCaptionReport(const std::string& text, bool informationIcon) {
  const std::string caption = jv::MainWindowHost ? jv::MainWindowHost->MessageBoxCaption() : std::string();
  Ui().MessageBox(text, caption, informationIcon ? MessageIcon::Information : MessageIcon::None,
                  MessageButtons::Ok);
}

}  // namespace jv::edit
