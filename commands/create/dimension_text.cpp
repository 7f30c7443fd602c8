#include "commands/create/dimension_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "core/geometry/geometry_helpers.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"

namespace jv {

namespace {

// Arrow codes by menu position: none, arrow, closed arrow, filled arrow,
// circle, filled circle, slash, triangle.
constexpr std::array<int, 8> kArrowCodes = {0, 9, 1, 6, 3, 7, 10, 12};

void CutTrailingZeros(std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return;
  while (text.size() > point + 1 && text.back() == '0') text.pop_back();
  if (text.size() == point + 1) text.pop_back();
}

}  // namespace

Feet ExtensionFeet(const jv::tgDrawBase& e) {
  const double ux = std::cos(e.R(6)), uy = std::sin(e.R(6));
  const double tx = e.R(0), ty = e.R(1);
  const auto foot = [&](double px, double py, double& fx, double& fy) {
    const double s = (tx - px) * ux + (ty - py) * uy;
    fx = px + s * ux;
    fy = py + s * uy;
  };
  Feet f{};
  foot(e.R(2), e.R(3), f.x1, f.y1);
  foot(e.R(4), e.R(5), f.x2, f.y2);
  return f;
}

std::string FormatDimensionValue(double value, bool cutZeros, int roundingMode, double factor) {
  const double v = value * factor;
  char buf[400];
  std::to_chars_result r{buf, std::errc{}};
  if (roundingMode == 0) {
    // Rounded through a 32-bit integer: out-of-range values stop at its
    // limits, and a value that is no number counts as 0.
    const double whole = jv::RoundHalfAway(v);
    r = std::to_chars(buf, buf + sizeof buf, std::isnan(whole) ? 0 : static_cast<int32_t>(whole));
  }
  else if (roundingMode >= 1 && roundingMode <= 4)
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, roundingMode);
  else
    return {};
  if (r.ec != std::errc{}) return {};
  std::string text(buf, r.ptr);
  if (cutZeros) CutTrailingZeros(text);
  return text;
}

int ArrowIndexToCode(int index) {
  return index >= 1 && index < static_cast<int>(kArrowCodes.size()) ? kArrowCodes[index] : 0;
}

int ArrowCodeToIndex(int code) {
  for (int i = 1; i < static_cast<int>(kArrowCodes.size()); ++i)
    if (kArrowCodes[i] == code) return i;
  return 0;
}

double NearerValue(double reference, double first, double second) {
  return std::fabs(first - reference) >= std::fabs(second - reference) ? second : first;
}

void CenterLinearText(jv::tgDrawBase& e, int textLength, double textHeight) {
  constexpr double kPi = std::numbers::pi;
  const Feet f = ExtensionFeet(e);
  double a = std::atan2(f.y2 - f.y1, f.x2 - f.x1);
  if (a < 0) a += 2 * kPi;
  // The text reads left to right whichever way the dimension line runs.
  if (a > kPi / 2 && a <= 3 * kPi / 2) a -= kPi;
  // A text is taken to be textLength * h / 2 wide; it starts half of that
  // before the middle.
  const double back = textLength * 0.25 * textHeight;
  e.SetR(0, (f.x1 + f.x2) / 2 - back * std::cos(a));
  e.SetR(1, (f.y1 + f.y2) / 2 - back * std::sin(a));
}

void CenterAngleText(jv::tgDrawBase& e) {
  const double cx = e.R(2), cy = e.R(3);
  const double r = jv::PointDistance(cx, cy, e.R(0), e.R(1));
  const double m = e.R(4) + std::fabs(e.R(5) - e.R(4)) / 2;
  e.SetR(0, cx + r * std::cos(m));
  e.SetR(1, cy + r * std::sin(m));
}

bool LinearTextInside(const jv::tgDrawBase& e) {
  const Feet f = ExtensionFeet(e);
  return jv::ProjectsInsideSegment(f.x1, f.y1, f.x2, f.y2, e.R(0), e.R(1));
}

bool AngleTextInside(const jv::tgDrawBase& e) {
  return jv::AngleInArc(e.R(2), e.R(3), e.R(4), e.R(5), e.R(0), e.R(1));
}

}  // namespace jv

std::string TDrawForm::DimensionValueText(double value, bool cutZeros) {
  const jv::CommandHost* host = jv::MainWindowHost;
  // Without a main window: the rounding and factor a new one starts with.
  const int mode = host ? host->DimensionRounding() : 2;
  const double factor = host ? host->DimensionScale() : 1.0;
  // A distance past the doubles (of points far out, or scaled) reads
  // "inf": the input that measured it makes nothing, said as an element
  // past the doubles.
  if (!std::isfinite(value * factor)) ++valuesPastTheDoubles_;
  return jv::FormatDimensionValue(value, cutZeros, mode, factor);
}

void TDrawForm::CenterLinearDimensionText(jv::tgDrawBase& e, int textLength) {
  const int page = drawing.CurrentPage;
  const double sizeFactor =
      page >= 0 && page < static_cast<int>(drawing.Pages.size()) ? drawing.Pages[page].SizeFactor : 1.0;
  jv::CenterLinearText(e, textLength, sizeFactor * scaled.ValueTextHeight);
}

void TDrawForm::CenterAngleDimensionText(jv::tgDrawBase& e) { jv::CenterAngleText(e); }
bool TDrawForm::LinearDimensionTextInside(const jv::tgDrawBase& e) const { return jv::LinearTextInside(e); }
bool TDrawForm::AngleDimensionTextInside(const jv::tgDrawBase& e) const { return jv::AngleTextInside(e); }
