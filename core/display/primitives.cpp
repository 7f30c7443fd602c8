#include "core/display/draw_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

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

// The points of an arc's polyline, each the last one turned by the step
// instead of a sine and cosine of its own. A point lands on the pixel the
// sine and cosine would give unless it lies within the turning's rounding
// of a pixel edge; such a point, and every few points to stop the rounding
// piling up, is taken from the angle itself, so the pixels are the same.
class ArcWalk {
 public:
  ArcWalk(DPoint c, double rp, double a1, double a2, double step) : c_(c), rp_(rp) {
    // Far angles lose their low bits in a1 + i * step; the turning would not.
    turning_ = std::isfinite(rp) && std::abs(a1) <= kAngleLimit && std::abs(a2) <= kAngleLimit;
    if (turning_) {
      cs_ = std::cos(step);
      sn_ = std::sin(step);
      // The turned and the true point differ by far less than this: a few
      // dozen turns of a few roundings each, of the radius and the sum.
      slack_ = rp * 1e-12;
    }
  }

  DPoint At(int i, double a) {
    if (!turning_) return Exact(a);
    if (i % kFresh != 1) {
      const double turned = cos_ * cs_ - sin_ * sn_;
      sin_ = sin_ * cs_ + cos_ * sn_;
      cos_ = turned;
      const DPoint p{c_.x + rp_ * cos_, c_.y - rp_ * sin_};
      if (!NearEdge(p.x) && !NearEdge(p.y)) return p;
    }
    cos_ = std::cos(a);
    sin_ = std::sin(a);
    return {c_.x + rp_ * cos_, c_.y - rp_ * sin_};
  }

 private:
  static constexpr double kAngleLimit = 64;
  static constexpr int kFresh = 32;

  DPoint Exact(double a) const { return {c_.x + rp_ * std::cos(a), c_.y - rp_ * std::sin(a)}; }

  // Pixels are cut toward zero, so their edges are the whole numbers.
  bool NearEdge(double v) const {
    if (!(std::abs(v) < 1e15)) return true;
    const double fraction = std::abs(v - double(std::int64_t(v)));
    const double slack = slack_ + std::abs(v) * 1e-15;
    return fraction <= slack || fraction >= 1 - slack;
  }

  DPoint c_;
  double rp_;
  bool turning_ = false;
  double cs_ = 1, sn_ = 0, slack_ = 0;
  double cos_ = 1, sin_ = 0;
};

// The pen's lines through a run of points. Lines the canvas draws itself
// go to it in batches, so that the canvas sets up its image once per batch
// instead of once per chord.
class PolylineRun {
 public:
  explicit PolylineRun(DrawContext& dc) : dc_(dc), batched_(dc.CurrentCanvas && dc.PenDrawsOnCanvas()) {}
  PolylineRun(const PolylineRun&) = delete;
  PolylineRun& operator=(const PolylineRun&) = delete;
  ~PolylineRun() { Flush(); }

  void LineTo(double x, double y) {
    if (!batched_) {
      dc_.PenLineTo(x, y);
      return;
    }
    points_[count_++] = QPoint(CutToPixel(x), CutToPixel(y));
    if (count_ == points_.size()) Flush();
  }

 private:
  void Flush() {
    if (count_ > 0) dc_.CurrentCanvas->PolylineTo(std::span<const QPoint>(points_.data(), count_));
    count_ = 0;
  }

  DrawContext& dc_;
  bool batched_;
  std::array<QPoint, 64> points_;
  std::size_t count_ = 0;
};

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
  ArcWalk walk(c, rp, a1, a2, step);
  PolylineRun run(*this);
  for (int i = 1; i <= maxSteps; ++i) {
    const double a = a1 + i * step;
    if (!(a < a2)) break;
    const DPoint p = walk.At(i, a);
    run.LineTo(p.x, p.y);
  }
  run.LineTo(e.x, e.y);
  return true;
}

}  // namespace jv
