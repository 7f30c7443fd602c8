/*
 * Draws curves, ellipses and hatch lines as runs of straight pieces. Curves and ellipses are
 * worked out in screen coordinates; PolylineTo is called with true to set the start, then with
 * false for each further point, so that order must stay. Every method reports whether any piece
 * was visible, and joins the results with |= so that drawing goes on after the first visible one.
 */
#include "core/display/bezier.h"
#include "core/display/draw_context.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace jv {

bool DrawContext::DrawCurve(std::span<const DPoint> points, bool closed) {
  const int n = int(points.size());
  if (n == 0) return false;
  std::vector<DPoint> screen;
  screen.reserve(n);
  for (const DPoint& p : points) screen.push_back(View.WorldToScreenRounded(p.x, p.y));
  if (CurrentCanvas)
    for (const DPoint& s : screen) {
      const int x = CutToPixel(s.x), y = CutToPixel(s.y);
      CurrentCanvas->Rectangle(x - 1, y - 1, x + 2, y + 2);  // a 3-by-3 mark
    }

  // Not empty, since n is at least 1 here. A single open point has no span, so only the start is
  // set and the result is false.
  const std::vector<DPoint> steps = CurveStepPoints(screen, closed);
  bool visible = false;
  PolylineTo(steps[0].x, steps[0].y, true);
  for (std::size_t i = 1; i < steps.size(); ++i) visible |= PolylineTo(steps[i].x, steps[i].y, false);
  return visible;
}

bool DrawContext::DrawEllipse(double cx, double cy, double rotation, double firstLength, double secondLength,
                              double start, double end) {
  // A damaged record's NaN gives no point of the curve.
  for (double v : {cx, cy, rotation, firstLength, secondLength, start, end})
    if (!std::isfinite(v)) return false;
  const DPoint c = View.WorldToScreenRounded(cx, cy);
  const double k = View.PixelsPerMm();
  const double a = firstLength * 0.5 * k;
  const double b = secondLength * 0.5 * k;
  const double cr = std::cos(rotation), sr = std::sin(rotation);
  auto at = [&](double t) {
    const double u = a * std::cos(t), v = b * std::sin(t);
    if (rotation == 0) return DPoint{c.x + u, c.y - v};
    return DPoint{c.x + u * cr - v * sr, c.y - (u * sr + v * cr)};
  };
  constexpr double kStep = 0.05235987755982988;  // 3 degrees
  DPoint p = at(start);
  PolylineTo(p.x, p.y, true);
  bool visible = false;
  // An ellipse spans at most one turn (121 steps); the bound only stops a
  // damaged record from walking forever.
  for (int i = 1; i <= 200; ++i) {
    double t = start + i * kStep;
    // The last step takes up the remainder instead of leaving a short one: from 0 to 0.12 the
    // points after the start are 0.0524 and 0.12, with none at 0.1047.
    const bool last = end + 0.00005 < t + kStep;
    if (last) t = end;
    p = at(t);
    visible |= PolylineTo(p.x, p.y, false);
    if (last) break;
  }
  return visible;
}

bool DrawContext::DrawHatching(std::span<const HatchSegment> segments) {
  bool visible = false;
  for (const HatchSegment& s : segments) visible |= DrawLine(s.x1, s.y1, s.x2, s.y2);
  return visible;
}

}  // namespace jv
