#pragma once
// The machining paths of the stages being built, shown while the CAM page
// is in front: dashed approach arrows from the machining origin through the
// listed stages in their program order, each stage's recorded path, and the
// automatic-hole area.
#include "cam/cam_state.h"
#include "core/display/draw_context.h"

#include <functional>
#include <span>

namespace jv {

// The segment with an arrowhead at (x2, y2): two sides `arrowLen` back along
// the segment and `halfWidth` to either side, and the base between them.
// True when the segment itself was visible.
bool DrawArrowLine(DrawContext& dc, double x1, double y1, double x2, double y2, double arrowLen, double halfWidth);

// Draws the recorded moves of one stage (not highlighted).
using StagePathDrawer = std::function<void(int stage)>;

// `listedStages` are the stage numbers of the stage grid's rows in grid
// order; numbers that name no stage are passed over.
void DrawNcPaths(DrawContext& dc, const CamState& cam, std::span<const int> listedStages, double arrowLen,
                 double halfWidth, const StagePathDrawer& drawStagePath);

}  // namespace jv
