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

#include <optional>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/entry_geometry.h"

namespace jv {

// A crossing nearer the common end than this is that end: the lens is
// thinner than any distance an offset can tell.
inline constexpr double kLensLength = 0.0005;
// Neighbours that cross again at a glancing angle, below about 10 degrees,
// are the two sides of a tip or notch drawn a hair off their point: the
// lens between them is the offset's to turn round. Crossing more steeply,
// they cross as any two entries do, and the contour crosses itself there.
// Drawn tips, notches and cusps cross at 8 degrees or less; sides that
// visibly cross, at 15 or more.
inline constexpr double kLensCrossingSine = 0.17;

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

// Where two entries that share an end (within `same`, whichever way each
// runs) cross again away from it, other than in a lens: the first such
// point, if there is one.
std::optional<EntryPoint> NeighbourCrossing(const tgContour& a, const tgContour& b, double same = kLensLength);

// The entries a contour's neighbours are judged by: a closed contour that
// starts and ends inside one element (CloseContourForOffset) has its two
// pieces of it joined back into that element, which the entries next to
// them neighbour.
std::vector<tgContour> ContourElements(const std::vector<tgContour>& contour, bool closed);

}  // namespace jv
