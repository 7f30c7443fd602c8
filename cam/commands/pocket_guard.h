#pragma once
// The last check of every pocket before its program is written: the cutting
// moves, as the path writer writes them, against the walls and islands
// that stay. A kernel fault that runs a ring into an island must end in a
// message, never in a scrapped part.
#include <optional>
#include <span>
#include <vector>

#include "cam/commands/pocket_path_writer.h"
#include "core/contours/contour_buffer.h"
#include "core/machining/cam_state.h"

namespace jv {

// A point of the first cutting move that comes nearer a wall than `keep`,
// or that runs outside the walls (outside the outline, inside an island);
// none when every move keeps clear. The walls are closed loops of lines
// and arcs (a picked circle as its own kind) as the pocket's region has
// them. Each move is measured exactly against the walls near it, found
// through a box index; a run of moves that keeps clear of every wall stays
// on one side of each, so only the first point of each run is placed.
std::optional<CamPoint> FindPocketGouge(std::span<const tgContour> walls, std::span<const PocketCut> cuts,
                                        double keep);

}  // namespace jv
