#include "platform/gdi/canvas.h"

#include "platform/gdi/font_faces.h"
#include "platform/memory/large_blocks.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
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

QFont MakeFont(const CanvasFont& f) {
  QFont font(SubstituteFontFace(f.Face));
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  font.setItalic(f.Italic);
  font.setHintingPreference(QFont::PreferFullHinting);
  const int h = std::max(f.Height, 1);
  font.setPixelSize(h);
  // The canvas height is the whole cell; Qt's pixel size is the em.
  const int cell = QFontMetrics(font).height();
  if (cell > h) font.setPixelSize(std::max(1, int(std::lround(double(h) * h / cell))));
  return font;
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
  while (span <= 0) span += 360.0;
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

namespace {

// The font and its metrics for a canvas font, made anew only when its
// face, height or slant changed: a drawing sets thousands of texts in a
// few fonts.
struct CanvasTextFont {
  QString face;
  int height = 0;
  bool italic = false;
  QFont font;
  QFontMetrics metrics{QFont()};
  int averageCharWidth = 0, cellHeight = 0, descent = 0;
};

const CanvasTextFont& TextFont(const CanvasFont& f) {
  thread_local CanvasTextFont made;
  thread_local bool any = false;
  if (!any || made.height != f.Height || made.italic != f.Italic || made.face != f.Face) {
    made.font = MakeFont(f);
    made.metrics = QFontMetrics(made.font);
    made.face = f.Face;
    made.height = f.Height;
    made.italic = f.Italic;
    made.averageCharWidth = made.metrics.averageCharWidth();
    made.cellHeight = made.metrics.height();
    made.descent = made.metrics.descent();
    any = true;
  }
  return made;
}

}  // namespace

QString Canvas::ResolvedFontFamily() const { return QFontInfo(TextFont(Font).font).family(); }

namespace {

// The start of the text as far as it can reach into an image whose
// farthest corner lies `reach` pixels from where it begins. Shaping costs
// time by the length of the text, and a drawing may hold texts of many
// megabytes; what lies beyond the corner is never seen.
QString VisibleStart(std::string_view cp932Text, const QFontMetrics& metrics, int averageCharWidth, double reach) {
  size_t chars = static_cast<size_t>(reach / std::max(1, averageCharWidth / 2)) + 16;
  for (;;) {
    const std::string_view start = Cp932Prefix(cp932Text, chars);
    QString text = QStringFromCp932(start);
    if (start.size() == cp932Text.size() || metrics.horizontalAdvance(text) > reach) return text;
    chars *= 2;
  }
}

}  // namespace

void Canvas::TextOut(int x, int y, std::string_view cp932Text) {
  if (!target_ || cp932Text.empty()) return;
  const CanvasTextFont& made = TextFont(Font);
  const QFont& font = made.font;
  const QFontMetrics& metrics = made.metrics;
  double reach = 0;
  for (const QPoint corner : {QPoint(0, 0), QPoint(target_->width(), 0), QPoint(0, target_->height()),
                              QPoint(target_->width(), target_->height())})
    reach = std::max(reach, std::hypot(double(corner.x() - x), double(corner.y() - y)));
  const int cell = made.cellHeight;
  const QString text = VisibleStart(cp932Text, metrics, made.averageCharWidth, reach + cell);
  QPainter p(target_);
  BeginPainter(p, Pen.Mode);
  p.translate(x, y);
  p.rotate(-Font.Escapement / 10.0);
  if (!Brush.Clear)
    p.fillRect(QRect(0, -cell, metrics.horizontalAdvance(text), cell), QColor::fromRgb(Brush.Color));
  p.setFont(font);
  p.setPen(QColor::fromRgb(Font.Color));
  p.drawText(QPointF(0, -made.descent), text);
}

}  // namespace jv
