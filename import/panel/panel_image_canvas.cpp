/*
 * Paints the panel's lines, boxes, polygons and texts into a QImage through one QPainter. The pen,
 * the brush and the current position last from call to call, so SetPen and SetBrush must come
 * before the shapes they are meant for, and LineTo starts where the last MoveTo or LineTo ended.
 */
#include "import/panel/panel_image_canvas.h"

#include <QFont>
#include <QPolygon>

#include "platform/fonts/font_faces.h"
#include "platform/text/cp932_qt.h"

namespace {

QColor Rgb(uint32_t color) { return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF); }

Qt::PenStyle PenStyleOf(uint8_t style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

}  // namespace

TPanelImageCanvas::TPanelImageCanvas(QImage& image) : painter_(&image) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, false);
}

void TPanelImageCanvas::SetPen(uint8_t style, uint32_t color) {
  QPen pen(Rgb(color));
  pen.setStyle(PenStyleOf(style));
  pen.setWidth(1);
  painter_.setPen(pen);
}

void TPanelImageCanvas::SetBrush(bool solid, uint32_t color) {
  painter_.setBrush(solid ? QBrush(Rgb(color)) : QBrush(Qt::NoBrush));
}

void TPanelImageCanvas::FillRect(int left, int top, int right, int bottom, uint32_t color) {
  // The right and bottom edges are left out, while a QRect made of two corners includes both,
  // hence the - 1: left 0 and right 10 fill pixels 0 to 9.
  painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Rgb(color));
}

void TPanelImageCanvas::MoveTo(int x, int y) { pen_ = {x, y}; }

void TPanelImageCanvas::LineTo(int x, int y) {
  painter_.drawLine(pen_, QPoint(x, y));
  pen_ = {x, y};
}

void TPanelImageCanvas::Polygon(const std::vector<TPanelPixel>& corners) {
  QPolygon polygon;
  polygon.reserve(static_cast<int>(corners.size()));
  for (const TPanelPixel& c : corners) polygon << QPoint(c.X, c.Y);
  painter_.drawPolygon(polygon, Qt::OddEvenFill);
}

void TPanelImageCanvas::TextOut(int x, int y, int escapement, int height, const std::string& text) {
  // The panel writes its texts in the Japanese gothic face, fixed pitch.
  static const QString face = QString::fromStdString(jv::SubstituteFontFaceUtf8("ＭＳ ゴシック"));
  QFont font(face);
  font.setPixelSize(height);
  font.setFixedPitch(true);
  font.setStyleStrategy(QFont::NoAntialias);
  // Saving and restoring keeps this text's shift and turn from moving whatever is drawn next.
  painter_.save();
  painter_.setFont(font);
  painter_.translate(x, y);
  // The escapement is in tenths of a degree counter-clockwise, while QPainter turns clockwise for
  // positive angles: 900 becomes -90 and the text runs upward.
  painter_.rotate(-escapement / 10.0);
  painter_.drawText(QPoint(0, 0), jv::QStringFromCp932(text));
  painter_.restore();
}
