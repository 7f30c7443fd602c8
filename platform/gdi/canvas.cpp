#include "platform/gdi/canvas.h"

#include "platform/memory/large_blocks.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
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

// A thin line pixel by pixel, as the Windows canvas sets it: from the first
// pixel on, the end pixel only when asked, the dash style counted per pixel
// along the longer axis. Only the pixels inside the image are visited, so a
// far end point costs nothing.
void ThinLine(QImage& image, const CanvasPen& pen, QPoint a, QPoint b, bool includeEnd) {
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
  const std::int64_t extent = alongX ? image.width() : image.height();
  // steps i whose major coordinate start + sMajor * i lies in [0, extent)
  std::int64_t lo = sMajor > 0 ? -start : start - (extent - 1);
  std::int64_t hi = sMajor > 0 ? extent - 1 - start : start;
  lo = std::max<std::int64_t>(lo, 0);
  hi = std::min<std::int64_t>(hi, n - 1);
  if (lo > hi) return;

  const QList<qreal> dashes = ThinDashes(pen.Style);
  std::int64_t period = 0;
  for (qreal d : dashes) period += std::int64_t(d);
  auto dashOn = [&](std::int64_t i) {
    if (period == 0) return true;
    std::int64_t pos = i % period;
    for (int k = 0; k < dashes.size(); ++k) {
      if (pos < std::int64_t(dashes[k])) return k % 2 == 0;
      pos -= std::int64_t(dashes[k]);
    }
    return true;
  };

  const std::int64_t otherExtent = alongX ? image.height() : image.width();
  // Opaque copy-mode pixels are stored straight into the image: a painter
  // per line would cost more than the line itself, and full redraws draw
  // hundreds of thousands of short lines.
  const bool direct = pen.Mode == CanvasPenMode::Copy && qAlpha(pen.Color) == 255 &&
                      (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
  if (direct) {
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (std::int64_t i = lo; i <= hi; ++i) {
      const std::int64_t m = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
      const std::int64_t u = start + sMajor * i;
      const std::int64_t v = startMinor + sMinor * m;
      if (v < 0 || v >= otherExtent || !dashOn(i)) continue;
      const std::int64_t px = alongX ? u : v;
      const std::int64_t py = alongX ? v : u;
      reinterpret_cast<QRgb*>(bits + py * stride)[px] = pen.Color;
    }
    return;
  }
  std::vector<QPoint> pixels;
  pixels.reserve(size_t(hi - lo + 1));
  for (std::int64_t i = lo; i <= hi; ++i) {
    const std::int64_t m = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
    const std::int64_t u = start + sMajor * i;
    const std::int64_t v = startMinor + sMinor * m;
    if (v < 0 || v >= otherExtent || !dashOn(i)) continue;
    pixels.push_back(alongX ? QPoint(int(u), int(v)) : QPoint(int(v), int(u)));
  }
  if (pixels.empty()) return;
  QPainter p(&image);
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
    ThinLine(*target_, Pen, from, pos_, false);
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

void Canvas::LineToInclusive(int x, int y) {
  const QPoint from = pos_;
  if (Pen.Width <= 1) {
    pos_ = {x, y};
    if (target_) ThinLine(*target_, CanvasPen{Pen.Color, CanvasPenStyle::Solid, 1, Pen.Mode}, from, pos_, true);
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
