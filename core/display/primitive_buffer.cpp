/*
 * Fills the flat record list and replays it on a canvas. Appending stamps each record with the
 * context's active pen, so callers select the pen first; replay selects that pen again, record by
 * record, and reports whether anything was visible. Triangles and dots are clipped and filled
 * here, while lines, arcs and texts go back to the context.
 */
#include "core/display/primitive_buffer.h"

#include "core/display/draw_context.h"

#include <QPoint>

#include <array>
#include <cmath>

namespace jv {

bool PrimitiveBuffer::AddPrimitive(const DrawContext& pen, int kind, const std::array<double, 8>& values,
                                   std::string_view text, bool slant) {
  if (DrawBufCount == static_cast<int>(DrawBuf.size())) {
    if (DrawBufCount >= kMaxRecords) {
      Dropped = true;
      return false;
    }
    // Grows only when every kept record is in use: the 1001st append to a new buffer adds one.
    // This must come before the reference below is taken, as growth may move the records.
    DrawBuf.emplace_back();
  }
  tgDrawBuf& r = DrawBuf[static_cast<std::size_t>(DrawBufCount)];
  // Kind and pen fields keep only their low byte, so 256 would be stored as 0.
  r.Kind = std::uint8_t(kind);
  r.Color = std::uint8_t(pen.ActiveColor);
  r.LineType = std::uint8_t(pen.ActiveLineType);
  r.LineWidth = std::uint8_t(pen.ActiveLineWidth);
  r.Values = values;
  r.Text.assign(text);
  r.Slant = slant ? 1 : 0;
  ++DrawBufCount;
  return true;
}

namespace {

bool DrawTriangle(DrawContext& dc, const tgDrawBuf& r) {
  std::array<QPoint, 3> pts;
  int outside = 0;
  for (int i = 0; i < 3; ++i) {
    const DPoint s = dc.View.WorldToScreenRounded(r.Values[2 * i], r.Values[2 * i + 1]);
    if (dc.View.ClipOutcode(s.x, s.y) != 0) ++outside;
    pts[i] = QPoint(CutToPixel(s.x), CutToPixel(s.y));
  }
  // One corner inside the window is enough to draw the whole triangle.
  if (outside == 3) return false;
  if (Canvas* c = dc.CurrentCanvas) {
    c->Pen.Color = dc.Rgb(dc.ActiveColor);
    c->Brush.Clear = false;
    c->Brush.Color = dc.Rgb(r.Kind == kPrimHollowTriangle ? kColorErase : dc.ActiveColor);
    c->Polygon(pts);
  }
  return true;
}

bool DrawDot(DrawContext& dc, const tgDrawBuf& r) {
  // Written as a negation so that a NaN radius is rejected too.
  if (!(r.Values[2] > 0)) return false;
  const DPoint s = dc.View.WorldToScreenRounded(r.Values[0], r.Values[1]);
  const double pr = r.Values[2] * dc.View.ViewScale * double(kPixelFactor);
  const ClipRectangle& clip = dc.View.ClipRect;
  // Tests the dot's bounding box, not its centre: with xmin 0, a centre at -3 and radius 5 reach
  // 2, so it is drawn.
  if (s.x + pr < clip.xmin || s.x - pr > clip.xmax || s.y + pr < clip.ymin || s.y - pr > clip.ymax) return false;
  if (Canvas* c = dc.CurrentCanvas) {
    c->Pen.Color = dc.Rgb(dc.ActiveColor);
    c->Brush.Clear = false;
    c->Brush.Color = dc.Rgb(r.Kind == kPrimHollowDot ? kColorErase : dc.ActiveColor);
    c->Ellipse(CutToPixel(s.x - pr), CutToPixel(s.y - pr), CutToPixel(s.x + pr), CutToPixel(s.y + pr));
  }
  return true;
}

}  // namespace

bool PrimitiveBuffer::DrawPrimitives(DrawContext& dc) const {
  bool visible = false;
  for (const tgDrawBuf& r : Used()) {
    // Must precede the drawing, which reads the active colour set here.
    dc.SelectPen(r.Color, r.LineType, r.LineWidth);
    const auto& v = r.Values;
    switch (r.Kind) {
      case kPrimLine: visible |= dc.DrawLine(v[0], v[1], v[2], v[3]); break;
      case kPrimCircle: visible |= dc.DrawCircle(v[0], v[1], v[2]); break;
      case kPrimArc: visible |= dc.DrawArc(v[0], v[1], v[2], v[3], v[4]); break;
      case kPrimHollowTriangle:
      case kPrimFilledTriangle: visible |= DrawTriangle(dc, r); break;
      case kPrimHollowDot:
      case kPrimFilledDot: visible |= DrawDot(dc, r); break;
      case kPrimText: visible |= dc.DrawPrimitiveText(v[0], v[1], v[2], v[3], r.Text, r.Slant != 0); break;
      default: break;  // unknown kinds are kept but not drawn
    }
  }
  return visible;
}

}  // namespace jv
