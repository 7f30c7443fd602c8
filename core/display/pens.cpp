#include "core/display/draw_context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace jv {

std::uint32_t DashMask(int lineType) {
  switch (lineType) {
    case 1: return 0xFFF0FFF0;  // 12 on, 4 off, twice
    case 2: return 0xF000F000;  // 4 on, 12 off, twice
    case 3: return 0xFFF0F0FF;  // dash, dot
    case 4: return 0xFFF0F0F0;  // dash, dot, dot
    case 5: return 0x7FFC6318;  // 13 on and three short dashes
    default: return 0xFFFFFFFF;
  }
}

QRgb DrawContext::Rgb(int colorIndex) const {
  if (colorIndex < 0 || colorIndex >= kColorCount) return ColorTable[0];
  return ColorTable[colorIndex];
}

void DrawContext::NoteErased() {
  if (Erased) return;
  Erased = true;
  if (OnErase) OnErase();
}

void DrawContext::SelectPen(int color, int lineType, int width) {
  if (color == kColorErase) NoteErased();
  if (lineType == kLineAuxiliary) {
    // Auxiliary lines are thin and solid, in the temporary colour unless a
    // display colour (erase, highlight, other layers...) is asked for.
    ActiveColor = color > 15 ? color : kColorTemporary;
    ActiveLineType = kLineSolid;
    ActiveLineWidth = 1;
    if (CurrentCanvas) {
      CurrentCanvas->Pen.Style = CanvasPenStyle::Solid;
      CurrentCanvas->Pen.Width = 1;
      CurrentCanvas->Pen.Color = Rgb(ActiveColor);
    }
    return;
  }
  ActiveColor = color;
  ActiveLineType = lineType;
  ActiveLineWidth = width;
  if (CurrentCanvas) {
    CurrentCanvas->Pen.Style = (lineType >= 0 && lineType <= 4) ? CanvasPenStyle(lineType) : CanvasPenStyle::Solid;
    CurrentCanvas->Pen.Width = width;
    CurrentCanvas->Pen.Color = Rgb(color);
    CurrentCanvas->Font.Color = Rgb(color);
  }
}

void DrawContext::PenMoveTo(double x, double y) {
  if (CurrentCanvas) CurrentCanvas->MoveTo(CutToPixel(x), CutToPixel(y));
  DashCounter = 0;
  PenDown = false;
}

bool DrawContext::PenDrawsOnCanvas() const {
  return (ActiveLineType != kLinePattern && ActiveLineWidth == 1) || ActiveLineType == kLineSolid;
}

void DrawContext::PenLineTo(double x, double y) {
  if (!CurrentCanvas) return;
  if (PenDrawsOnCanvas()) {
    CurrentCanvas->LineTo(CutToPixel(x), CutToPixel(y));
    return;
  }
  MaskedLineTo(x, y);
}

void DrawContext::PatternStep(std::uint32_t mask, int px, int py) {
  const int bit = DashCounter & 31;
  const bool on = (mask >> (31 - bit)) & 1u;
  const bool nextOn = (mask >> (31 - ((bit + 1) & 31))) & 1u;
  if (!on) {
    PenDown = false;
  } else if (!PenDown) {
    CurrentCanvas->MoveTo(px, py);
    PenDown = true;
  } else if (!nextOn) {
    // The dash ends on this pixel, and covers it: a run of n set bits shows
    // as n pixels.
    CurrentCanvas->LineToInclusive(px, py);
  }
}

void DrawContext::MaskedLineTo(double x, double y) {
  const std::uint32_t mask = DashMask(ActiveLineType);
  const QPoint s = CurrentCanvas->PenPos();
  const int ex = CutToPixel(x);
  const int ey = CutToPixel(y);
  const int stepX = s.x() < x ? 1 : -1;
  const int stepY = s.y() < y ? 1 : -1;
  const std::int64_t dx = std::llabs(std::int64_t(ex) - s.x());
  const std::int64_t dy = std::llabs(std::int64_t(ey) - s.y());
  const bool alongX = dx > dy;
  const std::int64_t longer = alongX ? dx : dy;
  const std::int64_t shorter = alongX ? dy : dx;

  // A step wholly beside the window only advances the pattern: walking a
  // far off-screen chord pixel by pixel would draw nothing at great cost.
  if ((View.ClipOutcode(s.x(), s.y()) & View.ClipOutcode(ex, ey)) != 0) {
    if (longer > 0) {
      DashCounter = std::int32_t((DashCounter + longer) & 0x7FFFFFFF);
      PenDown = (mask >> (31 - ((DashCounter - 1) & 31))) & 1u;
    }
  } else {
    int px = s.x();
    int py = s.y();
    std::int64_t error = longer >> 1;
    for (std::int64_t i = 0; i < longer; ++i) {
      PatternStep(mask, px, py);
      DashCounter = (DashCounter + 1) & 0x7FFFFFFF;
      error += shorter;
      if (error > longer) {
        error -= longer;
        if (alongX)
          py += stepY;
        else
          px += stepX;
      }
      if (alongX)
        px += stepX;
      else
        py += stepY;
    }
  }
  if (PenDown)
    CurrentCanvas->LineTo(ex, ey);
  else
    CurrentCanvas->MoveTo(ex, ey);
}

bool DrawContext::PolylineTo(double x, double y, bool start) {
  if (start) {
    PreviousPolylinePoint = {x, y};
    PenMoveTo(x, y);
    return false;
  }
  const bool visible = (View.ClipOutcode(PreviousPolylinePoint.x, PreviousPolylinePoint.y) & View.ClipOutcode(x, y)) == 0;
  if (visible)
    PenLineTo(x, y);
  else
    PenMoveTo(x, y);
  PreviousPolylinePoint = {x, y};
  return visible;
}

}  // namespace jv
