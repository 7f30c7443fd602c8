#include "core/machining/nc_words.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/machining/stage_list.h"

namespace jv {

std::string FormatNumber(double value, int floatPoint) {
  const char* format = "%.3f";
  switch (floatPoint) {
    case 0: format = "%.0f."; break;
    case 1: format = "%.1f"; break;
    case 2: format = "%.2f"; break;
    case 4: format = "%.4f"; break;
    default: break;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  std::string text = buf;
  // A value that rounds to zero is written without a sign: points that
  // coincide give the same words whichever side rounding left them on.
  if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
  // At 0 decimals the bare point stays: a number without one is read in
  // thousandths by controls without decimal-point input and by the view.
  if (floatPoint != 0) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text += '0';
  }
  return text;
}

std::string FormatIntWord(const std::string& prefix, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2d", n);
  return prefix + buf;
}

double SignedArcRadius(double r, double startAngle, double endAngle) {
  return std::fabs(endAngle - startAngle) > std::numbers::pi ? -r : r;
}

std::string NcWords::ZMove(double z) const {
  // Feeds are whole numbers, cut toward zero: 0.9 is a rapid move.
  const int feed = static_cast<int>(std::trunc(ApproachFeed));
  if (feed == 0) return "G00" + Z(z);
  return "G01" + Z(z) + "F" + std::to_string(feed);
}

NcWords NcWordsOf(const CamPageValues& page, const CamState& cam) {
  return {page.FloatPoint, cam.MachiningOrigin.x, cam.MachiningOrigin.y, page.Params.AZF};
}

void AddStageHead(CamState& cam, const std::string& stageName, const std::vector<std::string>& toolHeader) {
  AddStageLine(cam, "(" + stageName + ")");
  for (const std::string& line : toolHeader) AddStageLine(cam, line);
}

void AddStageFoot(CamState& cam, const std::vector<std::string>& toolFooter) {
  for (const std::string& line : toolFooter) AddStageLine(cam, line);
  AddStageLine(cam, std::string());
}

}  // namespace jv
