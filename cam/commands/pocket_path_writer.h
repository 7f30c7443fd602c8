#pragma once
// One depth level of a pocket stage: the kernel's tool path as NC lines,
// with G codes and feed words left out while they are modal and moves
// shorter than the NC resolution left out, and at the first level the
// recorded tool moves.
#include <vector>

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

// A cutting move of a level as the writer writes it, in drawing
// coordinates: a straight move from `from` to `to` (a plunge where they
// agree; the words round its ends by at most WordsStrayBound), or, with a
// turn, an arc as a control runs its words: about `centre` from `from` to
// `to` (as read), counter-clockwise for a turn of 1 and clockwise for -1,
// through `sweep` radians (where the rounding put its ends at radii that
// differ, the control runs a spiral between them).
struct PocketCut {
  CamPoint from, to;
  CamPoint centre{};
  int turn = 0;
  double sweep = 0;
};

// The cutting moves of one level of the path entered at P, in the order
// written, without writing anything.
std::vector<PocketCut> PocketPathCuts(const CamPageValues& page, const CamState& cam, const ToolPath& path,
                                      CamPoint p);

}  // namespace jv
