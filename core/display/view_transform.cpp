#include "core/display/view_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/model/paper_sheets.h"

namespace jv {

namespace {

// Half away from zero, so that the later cut toward zero rounds.
double RoundAway(double v) { return v >= 0 ? v + 0.5 : v - 0.5; }

double RoundHalfAway(double v) { return std::round(v); }

}  // namespace

void ViewState::Resize(int clientWidth, int clientHeight) {
  ViewCentre = {clientWidth / 2, clientHeight / 2};
  ClipRect = {1.0, 0.0, double(clientWidth - 1), double(clientHeight - 1)};
}

double ViewState::PixelsPerMm() const { return double(static_cast<long double>(ViewScale) * kPixelFactor); }

DPoint ViewState::WorldToScreen(double x, double y) const {
  const double k = PixelsPerMm();
  return {x * k + double(ViewCentre.x + ViewOffset.x), -y * k + double(ViewCentre.y + ViewOffset.y)};
}

DPoint ViewState::WorldToScreenRounded(double x, double y) const {
  const DPoint s = WorldToScreen(x, y);
  return {RoundAway(s.x), RoundAway(s.y)};
}

DPoint ViewState::ScreenToWorld(std::int32_t px, std::int32_t py) const {
  const double k = PixelsPerMm();
  return {(double(px) - double(ViewCentre.x + ViewOffset.x)) / k, -(double(py) - double(ViewCentre.y + ViewOffset.y)) / k};
}

DPoint ViewState::ScreenToGrid(std::int32_t px, std::int32_t py) const {
  const double k = PixelsPerMm();
  const double gx = (double(px) - double(ViewCentre.x + ViewOffset.x)) / k / GridPitch;
  const double gy = (double(py) - double(ViewCentre.y + ViewOffset.y)) / k / GridPitch;
  // y is rounded before its sign changes, as the cursor has always snapped.
  return {RoundHalfAway(gx) * GridPitch, -RoundHalfAway(gy) * GridPitch};
}

int ViewState::ClipOutcode(double x, double y) const {
  int code = 0;
  if (x < ClipRect.xmin)
    code = 1;
  else if (x > ClipRect.xmax)
    code = 2;
  if (y < ClipRect.ymin) code += 4;
  if (y > ClipRect.ymax) code += 8;
  return code;
}

bool ViewState::ClipSegment(DPoint& p1, DPoint& p2) const {
  // Each pass moves the outside point onto one edge, so at most four passes
  // per point can change anything; the bound only guards against NaN input.
  for (int pass = 0; pass < 16; ++pass) {
    int c1 = ClipOutcode(p1.x, p1.y);
    int c2 = ClipOutcode(p2.x, p2.y);
    if (c1 == 0 && c2 == 0) return true;
    if ((c1 & c2) != 0) return false;
    if (c2 == 0) {
      std::swap(p1, p2);
      std::swap(c1, c2);
    }
    if (c2 & 3) {
      const double edge = (c2 & 1) ? ClipRect.xmin : ClipRect.xmax;
      p2.y += (p1.y - p2.y) * (edge - p2.x) / (p1.x - p2.x);
      p2.x = edge;
    } else {
      const double edge = (c2 & 4) ? ClipRect.ymin : ClipRect.ymax;
      p2.x += (p1.x - p2.x) * (edge - p2.y) / (p1.y - p2.y);
      p2.y = edge;
    }
  }
  return false;
}

bool ViewState::SetScale(double scale) {
  if (!(scale >= 1e-5 && scale <= 10000)) {
    if (Beep) Beep();
    return false;
  }
  const DPoint w = ScreenToWorld(ViewCentre.x, ViewCentre.y);
  ViewScale = scale;
  // W's pixel (the rounded position, cut) goes back to the centre; taking the
  // uncut value would leave it half a pixel short and drift a pixel per zoom.
  const DPoint s = WorldToScreenRounded(w.x, w.y);
  ViewOffset.x = CutToPixel(double(ViewCentre.x) - (double(CutToPixel(s.x)) - ViewOffset.x));
  ViewOffset.y = CutToPixel(double(ViewCentre.y) - (double(CutToPixel(s.y)) - ViewOffset.y));
  return true;
}

bool ViewState::BringPointIntoView(double x, double y) {
  const DPoint s = WorldToScreenRounded(x, y);
  if (ClipOutcode(s.x, s.y) == 0) return false;
  ViewOffset.x = CutToPixel(double(ViewOffset.x) + (ViewCentre.x - double(CutToPixel(s.x))));
  ViewOffset.y = CutToPixel(double(ViewOffset.y) + (ViewCentre.y - double(CutToPixel(s.y))));
  return true;
}

void ViewState::ZoomToFit(const PageSheet& sheet, std::span<const DPoint> elementPoints) {
  // A paper code from a damaged file frames an A4 sheet, the smallest one.
  const int code = (sheet.PaperCode >= 0 && sheet.PaperCode < jv::kPaperCodes) ? sheet.PaperCode : 4;
  const double pageScale = sheet.PageScale > 0 ? sheet.PageScale : 1.0;
  double sw = jv::kPaperSheets[code].width / pageScale;
  double sh = jv::kPaperSheets[code].height / pageScale;
  if (sheet.Orientation == 1) std::swap(sw, sh);
  double xmin = sheet.OriginX, ymin = sheet.OriginY;
  double xmax = xmin + sw, ymax = ymin + sh;
  for (const DPoint& p : elementPoints) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  const double width = (ClipRect.xmax - ClipRect.xmin) * 0.28;
  const double height = ClipRect.ymax * 0.28;  // client top is 0
  const double w = xmax - xmin;
  const double h = ymax - ymin;
  // A window without area, or a sheet scaled to nothing, keeps the scale.
  double scale = ViewScale;
  if (width > 0 && height > 0 && w > 0 && h > 0) scale = (h / height >= w / width) ? height / h * 0.98 : width / w * 0.98;
  const double cx = (xmin + xmax) / 2;
  const double cy = (ymin + ymax) / 2;
  const long double k = static_cast<long double>(scale) * kPixelFactor;
  ViewOffset.x = CutToPixel(double(-cx * k));
  ViewOffset.y = CutToPixel(double(cy * k - 2));  // two pixels above centre
  ViewScale = scale;
}

int AngleQuadrant(double a, bool capAtFour) {
  if (!std::isfinite(a)) return 1;
  if (a < 0) a += 2 * std::numbers::pi;
  int q = int(std::clamp(a * 2 / std::numbers::pi + 1, -1e6, 1e6));
  if (capAtFour && q > 4) q = 4;
  return q;
}

AxisCrossings SweepAxisCrossings(double a1, double a2) {
  AxisCrossings c;
  const int q1 = std::clamp(AngleQuadrant(a1, true), 1, 4);
  const int q2 = std::clamp(AngleQuadrant(a2, true), 1, 4);
  if (q1 == q2) {
    if (std::abs(a2 - a1) > std::numbers::pi) c = {true, true, true, true};
    return c;
  }
  // Leaving quadrant q passes the axis at q quarter turns.
  for (int q = q1; q != q2; q = q % 4 + 1) {
    switch (q) {
      case 1: c.top = true; break;
      case 2: c.left = true; break;
      case 3: c.bottom = true; break;
      case 4: c.right = true; break;
    }
  }
  return c;
}

std::vector<DPoint> ArcExtentPoints(double cx, double cy, double r, double a1, double a2) {
  std::vector<DPoint> pts;
  ForEachArcExtentPoint(cx, cy, r, a1, a2, [&](const DPoint& p) { pts.push_back(p); });
  return pts;
}

}  // namespace jv
