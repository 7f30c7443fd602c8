#include "platform/gdi/canvas.h"

#include "platform/memory/large_blocks.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace jv {

namespace {

struct LargePixels {
  void* block;
  std::size_t bytes;
};

void FreeLargePixels(void* info) {
  auto* pixels = static_cast<LargePixels*>(info);
  FreeLargeBlock(pixels->block, pixels->bytes);
  delete pixels;
}

}  // namespace

QImage MakeCanvasImage(int width, int height, QRgb fill) {
  // RGB32: the raster operations of the not-XOR pen work on it exactly.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A window-sized image lies in large-block memory: filling it then costs
  // a few page faults instead of one per 4 KiB, at every resize.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (bytes >= kLargeBlockBytes) {
    if (void* block = AllocateLargeBlock(bytes)) {
      QImage image(static_cast<uchar*>(block), width, height, width * 4, QImage::Format_RGB32, FreeLargePixels,
                   new LargePixels{block, bytes});
      image.fill(fill);
      return image;
    }
  }
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

namespace {

// The dash lengths of the Windows canvas's thin pen styles, in pixels.
QList<qreal> ThinDashes(CanvasPenStyle style) {
  switch (style) {
    case CanvasPenStyle::Dash: return {18, 6};
    case CanvasPenStyle::Dot: return {3, 3};
    case CanvasPenStyle::DashDot: return {9, 6, 3, 6};
    case CanvasPenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    case CanvasPenStyle::Solid: break;
  }
  return {};
}

// The same dashes as whole pixels for lines set pixel by pixel: on, off,
// on... runs and their sum (0 for a solid pen).
struct PixelDashes {
  std::array<std::int64_t, 6> runs{};
  int count = 0;
  std::int64_t period = 0;
};

const PixelDashes& ThinPixelDashes(CanvasPenStyle style) {
  static constexpr PixelDashes kSolid{};
  static constexpr PixelDashes kDash{{18, 6}, 2, 24};
  static constexpr PixelDashes kDot{{3, 3}, 2, 6};
  static constexpr PixelDashes kDashDot{{9, 6, 3, 6}, 4, 24};
  static constexpr PixelDashes kDashDotDot{{9, 3, 3, 3, 3, 3}, 6, 24};
  switch (style) {
    case CanvasPenStyle::Dash: return kDash;
    case CanvasPenStyle::Dot: return kDot;
    case CanvasPenStyle::DashDot: return kDashDot;
    case CanvasPenStyle::DashDotDot: return kDashDotDot;
    case CanvasPenStyle::Solid: break;
  }
  return kSolid;
}

void BeginPainter(QPainter& p, CanvasPenMode mode) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  if (mode == CanvasPenMode::NotXor) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
}

// The pen of outlines: a thin pen is cosmetic (one pixel whatever the
// transform) with the canvas dash style; wide pens are solid.
QPen OutlinePen(const CanvasPen& pen) {
  QPen q{QColor::fromRgb(pen.Color)};
  if (pen.Width <= 1) {
    q.setWidth(0);
    q.setCosmetic(true);
    q.setCapStyle(Qt::FlatCap);
    if (pen.Style != CanvasPenStyle::Solid) q.setDashPattern(ThinDashes(pen.Style));
  } else {
    q.setWidth(pen.Width);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
  }
  return q;
}

}  // namespace

namespace {

// The image a thin pen draws on; with the pixels to store into straight
// when the pen is opaque and copies: a painter per line would cost more
// than the line itself, and full redraws draw hundreds of thousands of
// short lines.
struct ThinTarget {
  QImage* image = nullptr;
  QRgb* pixels = nullptr;
  qsizetype rowPixels = 0;
  std::int64_t width = 0, height = 0;
};

ThinTarget ThinTargetOf(QImage& image, const CanvasPen& pen) {
  ThinTarget t{&image, nullptr, 0, image.width(), image.height()};
  if (pen.Mode == CanvasPenMode::Copy && qAlpha(pen.Color) == 255 &&
      (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)) {
    t.pixels = reinterpret_cast<QRgb*>(image.bits());
    t.rowPixels = image.bytesPerLine() / qsizetype(sizeof(QRgb));
  }
  return t;
}

bool Inside(const ThinTarget& t, QPoint p) { return p.x() >= 0 && p.y() >= 0 && p.x() < t.width && p.y() < t.height; }

// A solid line with both ends in the image, stored straight: the common
// case of a redraw, without the clipping of every step.
void StoreThinLineInside(const ThinTarget& t, QRgb color, QPoint a, QPoint b, bool includeEnd) {
  const int dx = b.x() - a.x(), dy = b.y() - a.y();
  const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool alongX = adx >= ady;
  const int major = alongX ? adx : ady;
  const int minor = alongX ? ady : adx;
  const int n = includeEnd ? major + 1 : major;
  const qsizetype stepX = dx < 0 ? -1 : 1;
  const qsizetype stepY = dy < 0 ? -t.rowPixels : t.rowPixels;
  const qsizetype majorStep = alongX ? stepX : stepY;
  const qsizetype minorStep = alongX ? stepY : stepX;
  // as ThinLine: the minor offset of step i is (2 i minor + major) / (2 major)
  const std::int64_t twoMinor = 2 * std::int64_t(minor);
  const std::int64_t twoMajor = std::max<std::int64_t>(2 * std::int64_t(major), 1);
  std::int64_t rest = major;
  qsizetype at = a.y() * t.rowPixels + a.x();
  for (int i = 0; i < n; ++i) {
    t.pixels[at] = color;
    at += majorStep;
    rest += twoMinor;
    if (rest >= twoMajor) {
      rest -= twoMajor;
      at += minorStep;
    }
  }
}

// A thin line pixel by pixel, as the Windows canvas sets it: from the first
// pixel on, the end pixel only when asked, the dash style counted per pixel
// along the longer axis. Only the pixels inside the image are visited, so a
// far end point costs nothing.
void ThinLine(const ThinTarget& t, const CanvasPen& pen, QPoint a, QPoint b, bool includeEnd) {
  if (t.pixels && pen.Style == CanvasPenStyle::Solid && Inside(t, a) && Inside(t, b)) {
    StoreThinLineInside(t, pen.Color, a, b, includeEnd);
    return;
  }
  const std::int64_t dx = std::int64_t(b.x()) - a.x();
  const std::int64_t dy = std::int64_t(b.y()) - a.y();
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  const bool alongX = adx >= ady;
  const std::int64_t major = alongX ? adx : ady;
  const std::int64_t minor = alongX ? ady : adx;
  const std::int64_t n = includeEnd ? major + 1 : major;
  if (n <= 0) return;
  const int sMajor = (alongX ? dx : dy) < 0 ? -1 : 1;
  const int sMinor = (alongX ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t start = alongX ? a.x() : a.y();
  const std::int64_t startMinor = alongX ? a.y() : a.x();
  const std::int64_t extent = alongX ? t.width : t.height;
  // steps i whose major coordinate start + sMajor * i lies in [0, extent)
  std::int64_t lo = sMajor > 0 ? -start : start - (extent - 1);
  std::int64_t hi = sMajor > 0 ? extent - 1 - start : start;
  lo = std::max<std::int64_t>(lo, 0);
  hi = std::min<std::int64_t>(hi, n - 1);
  if (lo > hi) return;

  const PixelDashes& dashes = ThinPixelDashes(pen.Style);
  auto dashOn = [&](std::int64_t i) {
    if (dashes.period == 0) return true;
    std::int64_t pos = i % dashes.period;
    for (int k = 0; k < dashes.count; ++k) {
      if (pos < dashes.runs[k]) return k % 2 == 0;
      pos -= dashes.runs[k];
    }
    return true;
  };

  // The minor coordinate of step i is (2 i minor + major) / (2 major)
  // rounded down; it is carried from step to step as quotient and
  // remainder, the minor step being at most the major one.
  const std::int64_t twoMinor = 2 * minor;
  const std::int64_t twoMajor = std::max<std::int64_t>(2 * major, 1);
  const std::int64_t first = 2 * lo * minor + major;
  std::int64_t m = first / twoMajor;
  std::int64_t rest = first % twoMajor;
  auto nextMinor = [&] {
    rest += twoMinor;
    if (rest >= twoMajor) {
      rest -= twoMajor;
      ++m;
    }
  };

  const std::int64_t otherExtent = alongX ? t.height : t.width;
  if (t.pixels) {
    for (std::int64_t i = lo; i <= hi; ++i, nextMinor()) {
      const std::int64_t u = start + sMajor * i;
      const std::int64_t v = startMinor + sMinor * m;
      if (v < 0 || v >= otherExtent || !dashOn(i)) continue;
      const std::int64_t px = alongX ? u : v;
      const std::int64_t py = alongX ? v : u;
      t.pixels[py * t.rowPixels + px] = pen.Color;
    }
    return;
  }
  std::vector<QPoint> pixels;
  pixels.reserve(size_t(hi - lo + 1));
  for (std::int64_t i = lo; i <= hi; ++i, nextMinor()) {
    const std::int64_t u = start + sMajor * i;
    const std::int64_t v = startMinor + sMinor * m;
    if (v < 0 || v >= otherExtent || !dashOn(i)) continue;
    pixels.push_back(alongX ? QPoint(int(u), int(v)) : QPoint(int(v), int(u)));
  }
  if (pixels.empty()) return;
  QPainter p(t.image);
  BeginPainter(p, pen.Mode);
  QPen q{QColor::fromRgb(pen.Color)};
  q.setWidth(0);
  q.setCosmetic(true);
  p.setPen(q);
  p.drawPoints(pixels.data(), int(pixels.size()));
}

}  // namespace

void Canvas::LineTo(int x, int y) {
  const QPoint from = pos_;
  pos_ = {x, y};
  if (LineSink && from != pos_) {
    LineSink->Line(*this, from, pos_);
    return;
  }
  if (!target_ || from == pos_) return;
  if (Pen.Width <= 1) {
    ThinLine(ThinTargetOf(*target_, Pen), Pen, from, pos_, false);
    return;
  }
  QPainter p(target_);
  BeginPainter(p, Pen.Mode);
  // A wide line is a band of the pen's width along the pixel centres, from
  // the first pixel to the last, so it covers both end points.
  QLineF line(QPointF(from) + QPointF(0.5, 0.5), QPointF(pos_) + QPointF(0.5, 0.5));
  const QPointF u = (line.p2() - line.p1()) / line.length() * 0.5;
  line = QLineF(line.p1() - u, line.p2() + u);
  QPen q{QColor::fromRgb(Pen.Color), qreal(Pen.Width), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin};
  p.setPen(q);
  p.drawLine(line);
}

void Canvas::PolylineTo(std::span<const QPoint> points) {
  if (LineSink || !target_ || Pen.Width > 1) {
    for (const QPoint p : points) LineTo(p.x(), p.y());
    return;
  }
  const ThinTarget t = ThinTargetOf(*target_, Pen);
  for (const QPoint p : points) {
    const QPoint from = pos_;
    pos_ = p;
    if (from != pos_) ThinLine(t, Pen, from, pos_, false);
  }
}

void Canvas::LineToInclusive(int x, int y) {
  const QPoint from = pos_;
  if (Pen.Width <= 1) {
    pos_ = {x, y};
    if (target_) {
      const CanvasPen solid{Pen.Color, CanvasPenStyle::Solid, 1, Pen.Mode};
      ThinLine(ThinTargetOf(*target_, solid), solid, from, pos_, true);
    }
    return;
  }
  LineTo(x, y);
  if (from != pos_ || !target_) return;
  // A dash of one pixel on a wide pen: a square of the pen's width.
  QPainter p(target_);
  BeginPainter(p, Pen.Mode);
  p.fillRect(QRectF(x + 0.5 - Pen.Width / 2.0, y + 0.5 - Pen.Width / 2.0, Pen.Width, Pen.Width), QColor::fromRgb(Pen.Color));
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (!target_ || right - left < 1 || bottom - top < 1) return;
  QPainter p(target_);
  BeginPainter(p, Pen.Mode);
  // Fill and outline are kept apart so that not-XOR never touches a pixel twice.
  if (!Brush.Clear && right - left > 2 && bottom - top > 2)
    p.fillRect(QRect(left + 1, top + 1, right - left - 2, bottom - top - 2), QColor::fromRgb(Brush.Color));
  p.setPen(OutlinePen(CanvasPen{Pen.Color, Pen.Style, 1, Pen.Mode}));
  p.setBrush(Qt::NoBrush);
  if (right - left == 1 || bottom - top == 1)
    p.drawLine(left, top, right - 1, bottom - 1);
  else
    p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  if (!target_ || right - left < 1 || bottom - top < 1) return;
  QPainter p(target_);
  BeginPainter(p, Pen.Mode);
  p.setPen(OutlinePen(Pen));
  if (Brush.Clear)
    p.setBrush(Qt::NoBrush);
  else
    p.setBrush(QColor::fromRgb(Brush.Color));
  p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Canvas::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  if (!target_ || right - left < 1 || bottom - top < 1) return;
  const double cx = (left + right) / 2.0;
  const double cy = (top + bottom) / 2.0;
  constexpr double kDeg = 180.0 / std::numbers::pi;
  const double a1 = std::atan2(cy - ys, xs - cx) * kDeg;
  const double a2 = std::atan2(cy - ye, xe - cx) * kDeg;
  double span = a2 - a1;
  if (span <= 0) span += 360.0;  // both within a half turn of 0: one turn is enough
  if (span > 360.0) span = 360.0;
  QPainter p(target_);
  BeginPainter(p, Pen.Mode);
  p.setPen(OutlinePen(Pen));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRect(left, top, right - left - 1, bottom - top - 1), int(std::lround(a1 * 16)), int(std::lround(span * 16)));
}

void Canvas::Polygon(std::span<const QPoint> points) {
  if (!target_ || points.empty()) return;
  QPainter p(target_);
  BeginPainter(p, Pen.Mode);
  p.setPen(OutlinePen(Pen));
  if (Brush.Clear)
    p.setBrush(Qt::NoBrush);
  else
    p.setBrush(QColor::fromRgb(Brush.Color));
  p.drawPolygon(points.data(), int(points.size()));
}

}  // namespace jv
