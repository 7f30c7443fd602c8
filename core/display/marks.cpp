/*
 * Draws the grid and the small marks straight on the current canvas in pixels, and the origin
 * arrows as screen segments through the drawing context. A mark's world point is first turned into
 * a pixel, and the shape is laid out around it with fixed offsets. The canvas marks set pen fields
 * themselves instead of calling SelectPen, so the pen and brush they leave behind are what later
 * canvas drawing starts from.
 */
#include "core/display/marks.h"

#include <cmath>

namespace jv {

namespace {

inline constexpr QRgb kOrange = 0xFFFFA500;
inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

// The screen point of a mark: rounded by the view, then cut to a pixel.
struct Pixel {
  int x, y;
};
Pixel MarkCentre(const DrawContext& dc, double x, double y) {
  const DPoint s = dc.View.WorldToScreenRounded(x, y);
  return {CutToPixel(s.x), CutToPixel(s.y)};
}

// Only the centre is tested: a mark whose centre lies past an edge of the clip rectangle is left
// out whole, even if part of it would reach inside.
bool Outside(const DrawContext& dc, Pixel p) { return dc.View.ClipOutcode(p.x, p.y) != 0; }

void CopyPen(Canvas& c, QRgb colour, int width) {
  c.Pen.Mode = CanvasPenMode::Copy;
  c.Pen.Style = CanvasPenStyle::Solid;
  c.Pen.Width = width;
  c.Pen.Color = colour;
}

}  // namespace

void DrawGrid(DrawContext& dc) {
  Canvas* c = dc.CurrentCanvas;
  const ViewState& v = dc.View;
  const double p = double(static_cast<long double>(v.ViewScale) * kPixelFactor * v.GridPitch);
  // Written as a negated comparison so that a NaN spacing returns too; a spacing of at least 3
  // also guarantees that the loops below advance and end.
  if (!c || !(p >= 3)) return;
  const ClipRectangle& r = v.ClipRect;
  const DPoint g1 = v.ScreenToGrid(CutToPixel(r.xmin), CutToPixel(r.ymin));
  const DPoint g2 = v.ScreenToGrid(CutToPixel(r.xmax), CutToPixel(r.ymax));
  DPoint first = v.WorldToScreen(g1.x, g1.y);
  DPoint last = v.WorldToScreen(g2.x, g2.y);
  // Pull both corners inside and push them out again by at most one step,
  // so that the rows start at the first grid line inside the window.
  if (first.x < r.xmin) first.x += p;
  if (first.y < r.ymin) first.y += p;
  if (last.x > r.xmax) last.x -= p;
  if (last.y > r.ymax) last.y -= p;
  // With xmin 0 and p 10, a start at -4 has just moved to 6 and stays there, while one at 14 steps
  // back to 4.
  if (first.x - p > r.xmin) first.x -= p;
  if (first.y - p > r.ymin) first.y -= p;
  if (last.x + p < r.xmax) last.x += p;
  if (last.y + p < r.ymax) last.y += p;
  // The loops stop strictly before `last`, so this margin keeps the final row and column in
  // despite rounding from the repeated additions.
  last.x += 0.1;
  last.y += 0.1;

  c->Pen.Mode = CanvasPenMode::Copy;
  c->Pen.Style = CanvasPenStyle::Solid;
  c->Pen.Width = 1;
  c->Pen.Color = dc.Rgb(kColorGrid);
  for (double y = first.y; y < last.y; y += p) {
    for (double x = first.x; x < last.x; x += p) {
      const int px = CutToPixel(x);
      const int py = CutToPixel(y);
      c->MoveTo(px, py);
      c->LineTo(px, py + 1);
    }
  }
}

bool DrawPointMark(DrawContext& dc, double x, double y, int pointSize) {
  Canvas* c = dc.CurrentCanvas;
  const Pixel m = MarkCentre(dc, x, y);
  if (!c || Outside(dc, m)) return false;
  // Only the width is set; colour and style stay as selected for the element. Sizes 1 and 2 share
  // one ellipse box and differ by pen widths 2 and 3.
  switch (pointSize) {
    case 0:
      c->Pen.Width = 1;
      c->Ellipse(m.x - 2, m.y - 2, m.x + 1, m.y + 1);
      return true;
    case 1:
    case 2:
      c->Pen.Width = pointSize + 1;
      c->Ellipse(m.x - 2, m.y - 2, m.x + 2, m.y + 2);
      return true;
    default:
      return false;
  }
}

void DrawSnapMark(DrawContext& dc, double x, double y) {
  Canvas* c = dc.CurrentCanvas;
  if (!c) return;
  // No clip test follows here, unlike in the other marks.
  const Pixel m = MarkCentre(dc, x, y);
  CopyPen(*c, dc.Rgb(kColorHighlight), 2);
  const CanvasBrush kept = c->Brush;
  c->Brush = {kWhite, false};
  c->Rectangle(m.x - 5, m.y - 5, m.x + 5, m.y + 5);
  c->Brush = kept;
}

void DrawBoxMark(DrawContext& dc, double x, double y) {
  Canvas* c = dc.CurrentCanvas;
  const Pixel m = MarkCentre(dc, x, y);
  if (!c || Outside(dc, m)) return;
  CopyPen(*c, kOrange, 2);
  c->MoveTo(m.x - 3, m.y - 3);
  c->LineTo(m.x + 3, m.y - 3);
  c->LineTo(m.x + 3, m.y + 3);
  c->LineTo(m.x - 3, m.y + 3);
  c->LineTo(m.x - 3, m.y - 3);
}

void DrawSquareMark(DrawContext& dc, double x, double y) {
  Canvas* c = dc.CurrentCanvas;
  const Pixel m = MarkCentre(dc, x, y);
  if (!c || Outside(dc, m)) return;
  CopyPen(*c, kRed, 1);
  c->Brush = {kRed, false};
  c->Rectangle(m.x - 2, m.y - 2, m.x + 2, m.y + 2);
  // The earlier brush is not put back; the canvas is left with a brush in the erase colour.
  c->Brush = {dc.Rgb(kColorErase), false};
}

void DrawDotMark(DrawContext& dc, double x, double y, int color) {
  Canvas* c = dc.CurrentCanvas;
  const Pixel m = MarkCentre(dc, x, y);
  if (!c || Outside(dc, m)) return;
  c->Pen.Color = dc.Rgb(color);
  const CanvasBrush kept = c->Brush;
  c->Brush = {dc.Rgb(color), false};
  c->Ellipse(m.x - 4, m.y - 4, m.x + 4, m.y + 4);
  c->Brush = kept;
}

namespace {

struct Segment {
  int x1, y1, x2, y2;
};

// Offsets from the origin's pixel, y down.
constexpr Segment kLocalY[] = {{0, 0, 0, -17}, {-3, -17, 0, -30}, {3, -17, 0, -30}, {-3, -17, 3, -17}};
constexpr Segment kLocalX[] = {{0, 0, 17, 0}, {17, -3, 30, 0}, {17, 3, 30, 0}, {17, -3, 17, 3}};
// The shaft's left edge stops at (-4, -4); the piece from there to (-4, 4) is the first segment of
// kMachiningX, so the outline closes only when both tables are drawn.
constexpr Segment kMachiningY[] = {{-4, 4, 4, 4},     {4, 4, 4, -20},     {4, -20, 10, -20}, {10, -20, 0, -30},
                                   {-10, -20, 0, -30}, {-4, -20, -10, -20}, {-4, -4, -4, -20}};
constexpr Segment kMachiningX[] = {{-4, -4, -4, 4},   {-4, 4, 20, 4},     {20, 4, 20, 10}, {20, 10, 30, 0},
                                   {20, -10, 30, 0}, {20, -4, 20, -10}, {-4, -4, 20, -4}};

template <std::size_t N>
void Arrow(DrawContext& dc, const Segment (&segments)[N], DPoint o) {
  for (const Segment& s : segments) dc.DrawScreenSegment({o.x + s.x1, o.y + s.y1}, {o.x + s.x2, o.y + s.y2});
}

}  // namespace

void DrawOriginMark(DrawContext& dc, OriginMark kind, double x, double y, bool draw) {
  const DPoint o = dc.View.WorldToScreenRounded(x, y);
  const bool local = kind == OriginMark::Local;
  // Erasing repaints the same segments in the erase colour, so it covers the arrows only with the
  // position and view they were drawn with.
  dc.SelectPen(draw ? kColorYArrow : kColorErase, kLineSolid, 1);
  if (local)
    Arrow(dc, kLocalY, o);
  else
    Arrow(dc, kMachiningY, o);
  dc.SelectPen(draw ? kColorXArrow : kColorErase, kLineSolid, 1);
  if (local)
    Arrow(dc, kLocalX, o);
  else
    Arrow(dc, kMachiningX, o);
}

}  // namespace jv
