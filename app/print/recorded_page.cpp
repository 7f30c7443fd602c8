/*
 * Records pen strokes as figures and replays a recorded page onto whatever QPainter it is given,
 * so preview, PDF, printer and image share one drawing path. Figures keep page coordinates; scale
 * and origin are applied only at replay, in list order, so later figures cover earlier ones. The
 * image renderer merely sizes a white bitmap and hands it to the same replay.
 */
#include "app/print/recorded_page.h"

#include "platform/gdi/font_faces.h"
#include "platform/text/cp932_qt.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace jv {

// The pen is copied at call time, so later pen changes leave recorded lines alone. A width below 1
// is stored as 1.
void PageRecorder::Line(const Canvas& canvas, QPoint from, QPoint to) {
  PageFigure f;
  f.kind = PageFigure::Line;
  f.penColor = canvas.Pen.Color;
  f.penWidth = std::max(1, canvas.Pen.Width);
  f.points = {from, to};
  page_.Figures.push_back(std::move(f));
}

namespace {

// Pens narrower than a device pixel are drawn one pixel wide, so thin lines
// never vanish from a small preview.
QPen DevicePen(const PageFigure& f, double scale) {
  QPen pen{QColor::fromRgb(f.penColor)};
  const double w = f.penWidth * scale;
  if (w < 1.0) {
    // A cosmetic pen ignores the painter's transform. Width 2 at scale 0.3 gives 0.6 and lands
    // here.
    pen.setWidth(0);
    pen.setCosmetic(true);
  } else {
    pen.setWidthF(w);
  }
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

}  // namespace

QFont PageFont(const PageFigure& f, double cell) {
  QFont font(SubstituteFontFace(QStringFromCp932(f.face)));
  font.setItalic(f.italic);
  font.setPixelSize(std::max(1, int(std::lround(cell))));
  // The pixel size sets the em, while the cell must hold ascent plus descent. For a cell of 40
  // measuring 50, the size becomes 40 * 40 / 50 = 32; a font that already fits is not enlarged.
  const double h = QFontMetricsF(font).height();
  if (h > cell && h > 0) font.setPixelSize(std::max(1, int(std::lround(cell * cell / h))));
  return font;
}

void PaintRecordedPage(QPainter& painter, const RecordedPage& page, double scale, QPointF origin) {
  auto at = [&](QPoint p) { return origin + QPointF(p) * scale; };
  for (const PageFigure& f : page.Figures) {
    // Text moves and turns the painter, so each figure restores the state before the next.
    painter.save();
    switch (f.kind) {
      case PageFigure::Line:
        if (f.points.size() == 2) {
          painter.setPen(DevicePen(f, scale));
          painter.drawLine(at(f.points[0]), at(f.points[1]));
        }
        break;
      case PageFigure::Polygon: {
        painter.setPen(DevicePen(f, scale));
        painter.setBrush(f.filled ? QBrush(QColor::fromRgb(f.brushColor)) : QBrush(Qt::NoBrush));
        if (f.loops.empty()) {
          QPolygonF poly;
          for (QPoint p : f.points) poly << at(p);
          painter.drawPolygon(poly, f.winding ? Qt::WindingFill : Qt::OddEvenFill);
          break;
        }
        QPainterPath path;
        path.setFillRule(f.winding ? Qt::WindingFill : Qt::OddEvenFill);
        // Each loop count takes the next run of points: {4, 3} uses points 0-3, then 4-6. Negative
        // counts act as 0, and a count past the end stops at the last point.
        size_t from = 0;
        for (int n : f.loops) {
          QPolygonF poly;
          for (size_t i = from; i < from + size_t(std::max(n, 0)) && i < f.points.size(); ++i) poly << at(f.points[i]);
          from += size_t(std::max(n, 0));
          path.addPolygon(poly);
          path.closeSubpath();
        }
        painter.drawPath(path);
        break;
      }
      case PageFigure::Ellipse:
        if (f.points.size() == 2) {
          painter.setPen(DevicePen(f, scale));
          painter.setBrush(f.filled ? QBrush(QColor::fromRgb(f.brushColor)) : QBrush(Qt::NoBrush));
          painter.drawEllipse(QRectF(at(f.points[0]), at(f.points[1])));
        }
        break;
      case PageFigure::Text: {
        if (f.points.empty() || f.text.empty()) break;
        const double cell = f.height * scale;
        if (cell < 1.0) break;  // smaller than a pixel: nothing to read
        const QFont font = PageFont(f, cell);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(f.penColor));
        painter.translate(at(f.points[0]));
        // Escapement is in tenths of a degree counterclockwise, whereas Qt turns clockwise: 900
        // becomes -90.
        painter.rotate(-f.escapement / 10.0);
        // Qt places text by its baseline; raising it by the descent puts the cell's bottom on the
        // recorded point.
        painter.drawText(QPointF(0, -QFontMetricsF(font).descent()), QStringFromCp932(f.text));
        break;
      }
    }
    painter.restore();
  }
}

QImage RenderRecordedPage(const RecordedPage& page, double dotsPerInch) {
  const double scale = dotsPerInch / kUnitsPerInch;
  const int w = std::max(1, int(std::lround(page.Width * scale)));
  const int h = std::max(1, int(std::lround(page.Height * scale)));
  QImage image(w, h, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the paper must be painted first.
  image.fill(0xFFFFFFFF);
  // Inches to metres: 150 dots per inch gives 5906.
  const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  PaintRecordedPage(painter, page, scale);
  return image;
}

}  // namespace jv
