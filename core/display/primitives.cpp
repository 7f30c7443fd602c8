#include "core/display/draw_context.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jv {

bool DrawContext::DrawScreenSegment(DPoint a, DPoint b) {
  if (!View.ClipSegment(a, b)) return false;
  PenMoveTo(a.x, a.y);
  PenLineTo(b.x, b.y);
  return true;
}

bool DrawContext::DrawLine(double x1, double y1, double x2, double y2) {
  return DrawScreenSegment(View.WorldToScreenRounded(x1, y1), View.WorldToScreenRounded(x2, y2));
}

void DrawContext::DrawRectangle(double x1, double y1, double x2, double y2) {
  DrawLine(x1, y1, x2, y1);
  DrawLine(x2, y1, x2, y2);
  DrawLine(x1, y2, x2, y2);
  DrawLine(x1, y1, x1, y2);
}

bool DrawContext::DrawCircle(double cx, double cy, double r) { return DrawArc(cx, cy, r, 0, 6.283185307179586); }

namespace {

// Polyline step of an arc by its radius in pixels: fine enough that the
// chords stay within a pixel of the true arc.
double ArcStep(double rp) {
  constexpr double kDeg = std::numbers::pi / 180;
  if (rp < 16) return 10 * kDeg;
  if (rp < 3200) return 2 * kDeg;
  if (rp < 6400) return 1 * kDeg;
  if (rp < 12800) return 0.5 * kDeg;
  if (rp < 25600) return 0.25 * kDeg;
  return 0.125 * kDeg;
}

}  // namespace

bool DrawContext::DrawArc(double cx, double cy, double r, double a1, double a2) {
  // A damaged record's NaN would pass every clip test below and reach the
  // canvas as an arbitrary pixel.
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(a1) || !std::isfinite(a2)) return false;
  const DPoint c = View.WorldToScreenRounded(cx, cy);
  const double rp = View.ViewScale * double(kPixelFactor) * r;
  if (!(rp > 0)) return false;
  auto at = [&](double a) { return DPoint{c.x + rp * std::cos(a), c.y - rp * std::sin(a)}; };
  const DPoint s = at(a1);
  const DPoint e = at(a2);

  double left = std::min(s.x, e.x), right = std::max(s.x, e.x);
  double top = std::min(s.y, e.y), bottom = std::max(s.y, e.y);
  const AxisCrossings axes = SweepAxisCrossings(a1, a2);
  if (axes.right) right = std::max(right, c.x + rp);
  if (axes.left) left = std::min(left, c.x - rp);
  if (axes.top) top = std::min(top, c.y - rp);
  if (axes.bottom) bottom = std::max(bottom, c.y + rp);
  const ClipRectangle& clip = View.ClipRect;
  if (right < clip.xmin || left > clip.xmax || bottom < clip.ymin || top > clip.ymax) return false;

  if (rp < 1) {
    PenMoveTo(c.x, c.y);
    PenLineTo(c.x + 1, c.y);
    return true;
  }
  if (rp >= 16 && rp < 160 && ActiveLineType < kLinePattern && ActiveLineWidth == 1 && CurrentCanvas) {
    CurrentCanvas->Pen.Style = (ActiveLineType >= 1 && ActiveLineType <= 4) ? CanvasPenStyle(ActiveLineType) : CanvasPenStyle::Solid;
    // The canvas arc of a sweep under 5 degrees can come out as a whole
    // circle: draw its chord.
    if (std::abs(a1 - a2) < 0.087) {
      PenMoveTo(s.x, s.y);
      PenLineTo(e.x, e.y);
    } else {
      CurrentCanvas->Arc(CutToPixel(c.x - rp), CutToPixel(c.y - rp), CutToPixel(c.x + rp), CutToPixel(c.y + rp),
                         CutToPixel(s.x), CutToPixel(s.y), CutToPixel(e.x), CutToPixel(e.y));
    }
    return true;
  }
  const double step = ArcStep(rp);
  PenMoveTo(s.x, s.y);
  // Arcs keep their angles within one turn; the bound only stops a damaged
  // record from walking forever.
  const int maxSteps = int(2 * std::numbers::pi / step) + 2;
  for (int i = 1; i <= maxSteps; ++i) {
    const double a = a1 + i * step;
    if (!(a < a2)) break;
    const DPoint p = at(a);
    PenLineTo(p.x, p.y);
  }
  PenLineTo(e.x, e.y);
  return true;
}

}  // namespace jv
