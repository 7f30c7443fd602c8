#pragma once
// The grid and the small marks of the drawing window: point elements, snap
// and pick marks, hole dots and the arrows of the local and machining
// origins. All are drawn in screen pixels around a world point, so their
// size does not change with the view scale.
#include "core/display/draw_context.h"

namespace jv {

// Colour indexes of the marks.
inline constexpr int kColorYArrow = 2;
inline constexpr int kColorXArrow = 3;
inline constexpr int kColorMachining = 12;
inline constexpr int kColorGrid = 18;
inline constexpr int kColorHighlight = 21;

// Grid dots over the clip rectangle on the multiples of the view's grid
// pitch; nothing when the dots would be closer than 3 pixels.
void DrawGrid(DrawContext& dc);

// The mark of a point element in the pen selected for it; `pointSize` 0-2
// (small, medium, large). False, and nothing drawn, outside the clip
// rectangle or for another size.
bool DrawPointMark(DrawContext& dc, double x, double y, int pointSize);

void DrawSnapMark(DrawContext& dc, double x, double y);
void DrawBoxMark(DrawContext& dc, double x, double y);
void DrawSquareMark(DrawContext& dc, double x, double y);
void DrawDotMark(DrawContext& dc, double x, double y, int color);

enum class OriginMark { Local, Machining };
// Draws (draw true) or erases the arrows of an origin at world (x, y).
void DrawOriginMark(DrawContext& dc, OriginMark kind, double x, double y, bool draw);

}  // namespace jv
