#pragma once
// The contours the pocket commands collect, one after the other in the work
// buffer: where each ends, the test for one collected twice, and the region
// they leave to cut, with the walls the kernel is given.
#include <optional>
#include <span>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/entry_geometry.h"

namespace jv {

// The collected contours: a picked circle is one of its own; a chain runs
// until it comes back to its first point.
std::vector<std::span<const tgContour>> WorkContours(std::span<const tgContour> work);

// Whether one contour was collected twice: two contours, of any kinds
// (a circle, lines, arcs, run either way), that lie on each other to a
// twentieth of a millimetre. Contours that share only some of their walls
// (islands side by side) are not the same.
bool HasContourPickedTwice(std::span<const tgContour> work);

// The region a pocket of the collected contours cuts: the inside of the
// outline less the union of every island, worked out from the drawn walls
// before any pocket writer runs. The outline is the first contour, unless
// a later one holds it, as a ring's outer circle picked second does: the
// outermost such one is. Every other contour is an island and material to
// keep:
// - one inside another island adds nothing and is left out (given both,
//   the kernel's nesting would take the inner one's inside for a pocket in
//   the island);
// - one that is not inside the outline stands beside the part, and the
//   pocket is refused, naming a point of it (milled as the kernel nests it,
//   its inside would be cut outside the outline); but one beside it that
//   runs along a line of the outline itself is a corner the outline's own
//   lines cut off (picked inside, the outline is the part round it), and
//   adds nothing;
// - where an island runs along the outline or another island, the walls
//   they share are left out of both, also where one shares only a part of
//   the other's side: they are one wall between material on either side.
//   The outline then runs round the island's other sides.
// The walls come as the kernel gets them: with islands, the outline
// counter-clockwise and the islands clockwise; one contour as collected.
struct PocketRegionWalls {
  std::vector<tgContour> walls;
  // A point on the first island found outside the outline.
  std::optional<EntryPoint> islandOutside;
  int islandsInIslands = 0;
  // A point on the first island left out as adding nothing (inside
  // another island, or beside the outline along its lines): said, since
  // the user picked it as material to keep.
  std::optional<EntryPoint> islandAddsNothing;
};
PocketRegionWalls PocketRegionOf(std::span<const tgContour> work);

// The walls of PocketRegionOf alone.
std::vector<tgContour> PocketWalls(std::span<const tgContour> work);

}  // namespace jv
