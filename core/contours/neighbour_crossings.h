// Neighbours that cross again. Two entries that meet end to start may cross
// once more a little before that end: drawn tips and notches where the two
// sides cross just short of the point they were meant to meet at. The
// contour then runs round a lens between the two points. Where it runs
// round the lens counter-clockwise, the inside of the lens lies on the side
// the offset goes to, and the offset of the walls on that side alone never
// closes round the lens. Turning the lens round makes the contour touch
// itself there instead of crossing: the same curves, so the same walls to
// keep the distance from, the lens now a slit the offset passes by. What
// the inside of the lens holds at the distance is left out of the offset.
#pragma once

#include <vector>

#include "core/contours/contour_buffer.h"

namespace jv {

// A crossing nearer the common end than this is that end: the lens is
// thinner than any distance an offset can tell.
inline constexpr double kLensLength = 0.0005;

// Two entries lie on one line (running the same way) or on one circle
// (turning the same way): pieces of one element.
bool OnOneElement(const tgContour& a, const tgContour& b);

// The contour with every lens between neighbours that it runs round
// counter-clockwise turned round: where the end of entry i (P = P1 + P2,
// crossing the next one at X) meets the start of entry i + 1 (C = C1 + C2),
// they become P1, C1 reversed, P2 reversed and C2. A closed contour's last
// and first entries are neighbours too; where they are two pieces of one
// element (a contour closed or cut inside it), that element is. The
// contour still starts where it did. Each lens turned is kept as the
// contour ran round it (P2, C1).
struct TurnedLenses {
  std::vector<tgContour> contour;
  std::vector<std::vector<tgContour>> lenses;
};
TurnedLenses TurnNeighbourLenses(const std::vector<tgContour>& contour, bool closed);

// The area a closed run of entries holds: positive counter-clockwise.
double HeldArea(const std::vector<tgContour>& loop);

}  // namespace jv
