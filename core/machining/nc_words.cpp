#include "core/machining/nc_words.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/machining/stage_list.h"

namespace jv {
namespace {

// The innermost watch of this thread; stages are written on the GUI thread.
thread_local NcWordWatch* g_watch = nullptr;

void NotePast(double value) {
  if (g_watch) g_watch->Note(value);
}

// Digits before the point of a formatted number.
int WholeDigits(const std::string& text) {
  const size_t from = text[0] == '-' ? 1 : 0;
  const size_t point = text.find('.');
  return static_cast<int>((point == std::string::npos ? text.size() : point) - from);
}

std::string Formatted(double value, int floatPoint) {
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
  return buf;
}

}  // namespace

NcWordWatch::NcWordWatch() : outer_(g_watch) { g_watch = this; }

NcWordWatch::~NcWordWatch() { g_watch = outer_; }

void NcWordWatch::Note(double value) {
  if (!passed_) first_ = value;
  passed_ = true;
}

std::string FormatNumber(double value, int floatPoint) {
  // Checked on the value first: a huge one would print hundreds of digits.
  std::string text = std::fabs(value) < 1e7 ? Formatted(value, floatPoint) : std::string();
  if (text.empty() || WholeDigits(text) > kNcWholeDigits) {
    NotePast(value);
    text = Formatted(std::isnan(value) ? 0 : std::copysign(double(kNcWholeMax), value), floatPoint);
  }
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
  if (n > kNcWholeMax || n < -kNcWholeMax) {
    NotePast(n);
    n = n > 0 ? kNcWholeMax : -kNcWholeMax;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2d", n);
  return prefix + buf;
}

double SignedArcRadius(double r, double startAngle, double endAngle) {
  return std::fabs(endAngle - startAngle) > std::numbers::pi ? -r : r;
}

int NcWhole(double value) {
  const double whole = std::trunc(value);
  if (std::fabs(whole) <= kNcWholeMax) return static_cast<int>(whole);
  NotePast(value);
  return std::isnan(value) ? 0 : value > 0 ? kNcWholeMax : -kNcWholeMax;
}

std::string NcWords::ZMove(double z) const {
  // Feeds are whole numbers, cut toward zero: 0.9 is a rapid move.
  const int feed = NcWhole(ApproachFeed);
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
