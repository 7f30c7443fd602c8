#pragma once
// The words of one arc block, chosen so that a control reading the rounded
// numbers finds the arc it was meant to be: a control puts the centre at the
// rounded start plus the rounded I and J and refuses the block when the radii
// to start and end then differ by more than its tolerance, or when R is too
// short for the rounded chord.
#include <string>

#include "core/machining/nc_words.h"

namespace jv {

// How far the radii to the start and the end of an I/J arc may differ before
// a control refuses it: both the absolute and the relative limit must be
// passed. The NC view reports such blocks with the same limits.
inline constexpr double kArcRadiusTolerance = 0.028;
inline constexpr double kArcRelativeTolerance = 0.001;
// An I/J arc with a radius to start or end below this is refused as having
// none.
inline constexpr double kArcLeastRadius = 0.00127;

struct NcArcBlock {
  int Code = 2;       // 2 clockwise, 3 counter-clockwise, 1 straight
  std::string Words;  // X, Y and then I and J or R; X and Y only for code 1
};

// The arc from (sx, sy) to (ex, ey) around (cx, cy), in drawing coordinates,
// of radius signedR (negative beyond a half circle). The block as written so
// far when a control accepts it; else I and J from the rounded start, else R
// from the rounded points (half the rounded chord, rounded up, where R would
// not reach the end); an arc smaller than the last decimal is a straight
// move to its end.
NcArcBlock ArcBlock(const NcWords& w, bool byRadius, bool clockwise, double sx, double sy, double ex, double ey,
                    double cx, double cy, double signedR);

// The motion code's text: "G01", "G02" or "G03".
const char* MotionCodeText(int code);

}  // namespace jv
