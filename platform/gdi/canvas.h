#pragma once
// The drawing canvas of the windows and panels: a GDI-like pen, brush and
// font over a QImage. The window canvas and the back bitmap are plain images
// the size of the client area; paint events only copy them to the screen,
// so tests read every pixel offscreen.
//
// Pixel rules follow the Windows canvas the drawings were made for: a thin
// line leaves out its last pixel (so a polyline touches every vertex once),
// rectangles and ellipses cover left..right-1 and top..bottom-1, and the
// not-XOR pen mode inverts exactly (antialiasing is always off), so drawing a
// figure twice restores the image bit for bit.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace jv {

// Canvas pen styles of thin pens; wider pens always draw solid.
enum class CanvasPenStyle : std::uint8_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };
enum class CanvasPenMode : std::uint8_t { Copy, NotXor };

struct CanvasPen {
  QRgb Color = 0xFF000000;
  CanvasPenStyle Style = CanvasPenStyle::Solid;
  int Width = 1;
  CanvasPenMode Mode = CanvasPenMode::Copy;
};

struct CanvasBrush {
  QRgb Color = 0xFFFFFFFF;
  bool Clear = false;  // clear: shapes are not filled and texts keep their background
};

struct CanvasFont {
  QString Face;        // as drawings name it; substituted when the font is made
  int Height = 12;     // cell height in pixels (ascent plus descent)
  int Escapement = 0;  // tenths of a degree, counter-clockwise
  bool Italic = false;
  QRgb Color = 0xFF000000;
};

class Canvas;

// One piece of a text set out piece by piece: (X, Y) is the bottom left
// corner of its cell, Text its CP932 bytes.
struct CanvasTextPiece {
  int X = 0, Y = 0;
  std::string_view Text;
};

// The fonts a canvas has made and the glyphs of the characters it has drawn
// in them. Each canvas keeps its own, for the thread that draws on it; a
// copied canvas starts empty.
class CanvasTextCache;
class CanvasTextCacheSlot {
 public:
  CanvasTextCacheSlot();
  CanvasTextCacheSlot(const CanvasTextCacheSlot&);
  CanvasTextCacheSlot& operator=(const CanvasTextCacheSlot&);
  ~CanvasTextCacheSlot();
  CanvasTextCache& Get() const;

 private:
  mutable std::unique_ptr<CanvasTextCache> cache_;
};

// Takes the lines of a canvas that records its figures instead of setting
// pixels: the printed page is kept as figures in paper units and drawn again
// at the resolution of each device it goes to.
class CanvasLineSink {
 public:
  virtual ~CanvasLineSink() = default;
  virtual void Line(const Canvas& canvas, QPoint from, QPoint to) = 0;
};

// A blank canvas image (the window canvas or a back bitmap).
QImage MakeCanvasImage(int width, int height, QRgb fill);

class Canvas {
 public:
  explicit Canvas(QImage* target = nullptr) : target_(target) {}

  void SetTarget(QImage* target) { target_ = target; }
  QImage* Target() const { return target_; }

  CanvasPen Pen;
  CanvasBrush Brush;
  CanvasFont Font;
  int LogPixelsX = 96;  // device resolution along x, pixels per inch
  // When set, lines go to the sink (with the pen in force) and no pixel of
  // the target is touched.
  CanvasLineSink* LineSink = nullptr;

  QPoint PenPos() const { return pos_; }
  void MoveTo(int x, int y) { pos_ = {x, y}; }
  // Line from the pen position; leaves out the end pixel for thin pens, as
  // the Windows canvas does. Wide pens cover both ends.
  void LineTo(int x, int y);
  // LineTo to each point in turn.
  void PolylineTo(std::span<const QPoint> points);
  // As LineTo, but the end pixel is always covered (a dash that ends there).
  void LineToInclusive(int x, int y);
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  // Counter-clockwise from the radial through (xs, ys) to the radial through
  // (xe, ye) on the ellipse of the box; equal radials draw the whole ellipse.
  void Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  void Polygon(std::span<const QPoint> points);
  // Text in CP932 bytes; (x, y) is the bottom left corner of its cell.
  void TextOut(int x, int y, std::string_view cp932Text);
  // Each piece as TextOut draws it, in order, in the font, colours and
  // escapement in force: a text set out character by character in one go.
  void TextOut(std::span<const CanvasTextPiece> pieces);
  // The font texts are drawn in: the face after substitution, sized so that
  // its cell is the font's height.
  QFont ResolvedFont() const;
  // The face the font resolves to on this machine (after substitution).
  QString ResolvedFontFamily() const;
  // The largest font height (pixels) whose texts the canvas draws from
  // glyph images, pixel for pixel; larger ones are drawn as outlines, whose
  // edge pixels may be blended with what lies below.
  static int LargestImageFontHeight();

 private:
  QImage* target_;
  QPoint pos_;
  CanvasTextCacheSlot text_;
};

}  // namespace jv
