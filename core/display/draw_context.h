#pragma once
// The drawing pen of the drawing window and the primitives every picture is
// made of: lines, rectangles, arcs, screen segments, polylines, labels and
// texts, plus the curve, ellipse and hatching figures built on them. World
// coordinates go through the window's view; the canvas is whichever image
// the current redraw or preview draws on (the window or its back bitmap).
#include "core/display/view_transform.h"
#include "platform/gdi/canvas.h"

#include <QRgb>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace jv {

// Colour indexes with a fixed role in the display.
inline constexpr int kColorTemporary = 16;
inline constexpr int kColorErase = 17;
inline constexpr int kColorCount = 25;

// Line type codes.
inline constexpr int kLineSolid = 0;
inline constexpr int kLinePattern = 5;
inline constexpr int kLineAuxiliary = 6;

// The 32-pixel dash mask of a line type, read from the most significant bit.
std::uint32_t DashMask(int lineType);

// One segment of a hatching (two end points).
struct HatchSegment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class DrawContext {
 public:
  explicit DrawContext(ViewState& view) : View(view) {}

  ViewState& View;
  Canvas* CurrentCanvas = nullptr;
  std::array<QRgb, kColorCount> ColorTable{};
  std::string FontName;     // the settings' face, CP932 bytes
  double SizeFactor = 1.0;  // of the current page: paper mm to drawing mm

  // The pen.
  std::int32_t ActiveColor = 0;
  std::int32_t ActiveLineType = 0;
  std::int32_t ActiveLineWidth = 1;
  std::int32_t DashCounter = 0;
  bool PenDown = false;
  DPoint PreviousPolylinePoint;

  // Drawing in the screen colour takes away what lay under the figure as
  // well, and so does drawing an element back over its highlight where
  // others cross it: such a picture is not what a full redraw makes.
  // `Erased` tells it until the next full redraw; `OnErase` is called when
  // it becomes set (copies of the window's context leave it out).
  bool Erased = false;
  std::function<void()> OnErase;
  void NoteErased();

  void SelectPen(int color, int lineType, int width);
  void PenMoveTo(double x, double y);
  void PenLineTo(double x, double y);
  // True when the pen's lines are the canvas's own (no pen pattern of ours
  // to count along them).
  bool PenDrawsOnCanvas() const;
  bool PolylineTo(double x, double y, bool start);

  bool DrawScreenSegment(DPoint a, DPoint b);
  bool DrawLine(double x1, double y1, double x2, double y2);
  void DrawRectangle(double x1, double y1, double x2, double y2);
  bool DrawArc(double cx, double cy, double r, double a1, double a2);
  bool DrawCircle(double cx, double cy, double r);

  void DrawLabel(double x, double y, int heightPixels, int color, std::string_view text);
  bool DrawPrimitiveText(double x, double y, double angle, double height, std::string_view text, bool slant);
  bool DrawText(double x, double y, double angle, double height, std::string_view text, bool slant,
                std::string_view face);

  bool DrawEllipse(double cx, double cy, double rotation, double firstLength, double secondLength, double start,
                   double end);
  bool DrawCurve(std::span<const DPoint> points, bool closed);
  bool DrawHatching(std::span<const HatchSegment> segments);

 // The colour of a colour index; an index outside the table gives colour 0.
  QRgb Rgb(int colorIndex) const;

 private:
  void MaskedLineTo(double x, double y);
  void PatternStep(std::uint32_t mask, int px, int py);
};

}  // namespace jv
