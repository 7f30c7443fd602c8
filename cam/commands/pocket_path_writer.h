#pragma once
// One depth level of a pocket stage: the kernel's tool path as NC lines,
// with G codes and feed words left out while they are modal and moves
// shorter than the NC resolution left out, and at the first level the
// recorded tool moves.
#include "core/machining/cam_page_values.h"
#include "core/machining/cam_state.h"
#include "cam/commands/contour_milling.h"
#include "geometry/toolpath/tool_path.h"

namespace jv {

// Feed and arc moves ending at most this far from the tool are not written:
// the resolution of the decimals setting.
double PocketMoveTolerance(int floatPoint);

// Appends the level at depth z to the last stage. The tool stands above P,
// the stage's start; it leaves the path at the last retract and goes back
// to P. Moves are recorded at the first level only, the return to P at
// every level. The path is read, never changed.
void WritePocketPath(const CamPageValues& page, CamState& cam, const ToolPath& path, CamPoint p, double z,
                     bool firstLevel, NcStageOutput& out);

}  // namespace jv
