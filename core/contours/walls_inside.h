// Which side of a set of closed walls a point lies on, by the crossings of
// the row through it: the pocket commands ask it of their outlines and
// islands, and the pick of a closed figure of the figure it finds.
#pragma once

#include <span>
#include <vector>

#include "core/contours/contour_buffer.h"

namespace jv {

// A picked circle (kind 0) as the whole counter-clockwise turn of an arc,
// the form the entry geometry works on; any other entry as it is.
tgContour AsWall(tgContour e);

// Where the horizontal line at y crosses the entry (a line or an arc; a
// picked circle, kind 0, as its whole turn), each end counted on one side
// only, so that a line through a joint counts it once.
void RowCrossings(const tgContour& e, double y, std::vector<double>& xs);

// Whether the point lies inside an odd number of the walls' loops (a picked
// circle counts as its whole turn), by the crossings of the row through it.
bool InsideWalls(std::span<const tgContour> walls, double x, double y);

}  // namespace jv
