#pragma once
// The contours the pocket commands collect, one after the other in the work
// buffer: where each ends, the test for one collected twice, and the walls
// the kernel is given, where contours that share a side (two islands side
// by side, an island against the outer wall) hold it once between them.
#include <span>
#include <vector>

#include "core/contours/contour_buffer.h"

namespace jv {

// The collected contours: a picked circle is one of its own; a chain runs
// until it comes back to its first point.
std::vector<std::span<const tgContour>> WorkContours(std::span<const tgContour> work);

// Whether one contour was collected twice: two contours, of any kinds
// (a circle, lines, arcs, run either way), that lie on each other to a
// twentieth of a millimetre. Contours that share only some of their walls
// (islands side by side) are not the same.
bool HasContourPickedTwice(std::span<const tgContour> work);

// The walls as the kernel gets them. Of more than one contour, the first
// runs counter-clockwise and the others clockwise, as islands do, and a
// line or arc that two of them share, run the opposite ways, is left out
// of both: they are one wall between material that stays on either side
// (or between the outside and an island at the outer wall). Given both,
// the kernel's chaining of the curves could go along either and lose the
// islands. One contour is given as collected.
std::vector<tgContour> PocketWalls(std::span<const tgContour> work);

}  // namespace jv
