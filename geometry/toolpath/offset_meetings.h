// Where the offsets of a region's contours would meet exactly along a line:
// an island a whole number of step-overs from the wall, two islands as far
// apart as they are grown, the two sides of a gap between islands that the
// rings have taken into the outer contour. The overlap of such offsets
// keeps both sides as a slit out and back, and the offsets after it lose
// the loop, or turn in it through the islands; the pocket kernel offsets a
// hair off that distance instead.
#pragma once

#include "geometry/contours/contour.h"

// Whether shrinking the region's outer contour by `outer` and growing its
// islands by `islands` would make an island's side run along the outer
// contour or along another island, to within `within`.
bool OffsetsMeetAlongALine(const ContourSet* region, double outer, double islands, double within);

// Whether two of the region's islands lie along each other, to within
// `within`: the tool just fits between them. Their combination with an
// offset loses everything there.
bool IslandsTouchAlongALine(const ContourSet* region, double within);

// The distance to offset the region by (its outer contour inward where
// `outer`, its islands outward where `islands`): the distance itself, or
// where those offsets would meet along a line, `hairs` times the tolerance
// within which offset pieces join farther (nearer where negative).
double DistanceClearOfMeetings(const ContourSet* region, double distance, bool outer, bool islands,
                               double hairs);
