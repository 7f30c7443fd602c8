#pragma once
// The machining paths of the stages being built, shown while the CAM page
// is in front: dashed approach arrows from the machining origin through the
// listed stages in their program order, each stage's recorded path, and the
// automatic-hole area. Also the arrowed line and arc the paths are made of.
#include "core/machining/cam_state.h"
#include "core/display/draw_context.h"

#include <functional>
#include <span>

namespace jv {

// The closed triangle at the end of an arrowed line or arc: the tip on the
// end of the move and the two corners of its base.
struct ArrowHead {
  DPoint Tip, First, Second;
};

// Head of a line ending at (x2, y2): the base `length` back along the line,
// its corners `halfBase` to either side, the one left of the travel first. A
// zero-length line has no direction and its head collapses into the tip.
ArrowHead LineArrowHead(double x1, double y1, double x2, double y2, double length, double halfBase);
// Head of the arc from a1 counter-clockwise to a2, at a1 when it is travelled
// clockwise, else at a2, built on the tangent there against the travel.
ArrowHead ArcArrowHead(double cx, double cy, double r, double a1, double a2, bool clockwise, double length,
                       double halfBase);

// The head's two sides and its base, then the line. True when the line
// itself was visible.
bool DrawArrowLine(DrawContext& dc, double x1, double y1, double x2, double y2, double length, double halfBase);
// The arc from a1 counter-clockwise to a2, then its head. True when the arc
// was visible.
bool DrawArrowArc(DrawContext& dc, double cx, double cy, double r, double a1, double a2, bool clockwise,
                  double length, double halfBase);

// Draws the recorded moves of one stage (not highlighted).
using StagePathDrawer = std::function<void(int stage)>;

// `listedStages` are the stage numbers of the stage grid's rows in grid
// order; numbers that name no stage are passed over. The approach arrows'
// heads are `length` long and `halfBase` wide to either side.
void DrawNcPaths(DrawContext& dc, const CamState& cam, std::span<const int> listedStages, double length,
                 double halfBase, const StagePathDrawer& drawStagePath);

}  // namespace jv
