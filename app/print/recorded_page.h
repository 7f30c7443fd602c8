#pragma once
// The printed page as figures in paper units of 0.1 mm, the origin at the
// paper's top-left corner and y growing downward. The page is drawn once
// into this record and then painted at the resolution of each device that
// shows it: the preview, the printer, the clipboard image and the
// enhanced metafile all come from the same figures.
#include "platform/gdi/canvas.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRgb>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

namespace jv {

struct PageFigure {
  enum Kind : std::uint8_t { Line, Polygon, Ellipse, Text };
  Kind kind = Line;
  QRgb penColor = 0xFF000000;
  int penWidth = 1;  // paper units
  bool filled = false;
  QRgb brushColor = 0xFFFFFFFF;
  // Line: its two ends; polygon: its vertices; ellipse: the top-left and
  // bottom-right corners of its box; text: the bottom-left corner.
  std::vector<QPoint> points;
  // Polygon of several loops: the number of points of each, in order;
  // empty for one loop of all the points.
  std::vector<int> loops;
  bool winding = false;  // polygon fill: every part wound round, else odd crossings
  std::string text;  // CP932
  std::string face;  // CP932, as the drawing names it
  int height = 0;      // cell height in paper units
  int escapement = 0;  // tenths of a degree, counter-clockwise
  bool italic = false;
};

struct RecordedPage {
  int Width = 0;   // paper units
  int Height = 0;
  std::vector<PageFigure> Figures;
};

// The line sink of the page's canvas: every line the pattern pen draws
// becomes a figure with the canvas pen's colour and width.
class PageRecorder : public CanvasLineSink {
 public:
  explicit PageRecorder(RecordedPage& page) : page_(page) {}
  void Line(const Canvas& canvas, QPoint from, QPoint to) override;

 private:
  RecordedPage& page_;
};

// Paints the figures with `scale` device pixels per paper unit, the paper's
// corner at `origin` (device pixels). The painter's own transform is left
// as it is.
void PaintRecordedPage(QPainter& painter, const RecordedPage& page, double scale, QPointF origin = {});

// The font of a text figure whose whole cell (ascent plus descent) is
// `cell` device pixels high, as the canvas sizes its fonts.
QFont PageFont(const PageFigure& f, double cell);

// The page as an image on white paper at `dotsPerInch`.
QImage RenderRecordedPage(const RecordedPage& page, double dotsPerInch);

// Paper units per inch.
inline constexpr double kUnitsPerInch = 254.0;

}  // namespace jv
