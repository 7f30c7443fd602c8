#pragma once
// The words of one arc block, chosen so that a control reading the rounded
// numbers finds the arc it was meant to be: a control puts the centre at the
// rounded start plus the rounded I and J and refuses the block when the radii
// to start and end then differ by more than its tolerance, or when R is too
// short for the rounded chord.
#include <string>
#include <vector>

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

// How far a control's path may stray from the arc meant beyond what the
// rounding of the end points gives (half a unit each way, or as far as the
// rounded points lie from the arc), in units of the last decimal: R, I and J
// are rounded too. Kept small, so that a path beside a wall comes hardly
// nearer to it than a straight move's rounding puts it.
inline constexpr double kArcStraySlack = 0.04;

// The farthest a control's path runs from the path meant at these decimals:
// the rounding of the end points and the slack of R, I and J.
double WordsStrayBound(int floatPoint);

struct NcArcBlock {
  int Code = 2;       // 2 clockwise, 3 counter-clockwise, 1 straight
  std::string Words;  // X, Y and then I and J or R; X and Y only for code 1
  // The path a control runs for the block, in program coordinates: from
  // (Sx, Sy) to (Ex, Ey) as read; for an arc about (Cx, Cy) through Turn
  // radians (counter-clockwise positive), a spiral where the rounding put
  // its ends at radii that differ.
  double Sx = 0, Sy = 0, Ex = 0, Ey = 0, Cx = 0, Cy = 0, Turn = 0;
};

// The blocks of the arc from (sx, sy) to (ex, ey) around (cx, cy), in
// drawing coordinates, of radius signedR (negative beyond a half circle).
// Each block is rebuilt as a control reads it and taken when the control
// accepts it and its path stays within the rounding of the arc meant: I and
// J from the start as meant, I and J from the rounded start, R from the
// rounded points, and half the rounded chord rounded up where R would not
// reach the end; by R only the last two. An arc smaller than the last
// decimal may be a straight move to its end. Where none of them stays
// close, the closest of I and J (or R) a unit either side of the nearest
// words is taken when it does; else the arc goes in two halves, each
// written the same way (at most four times over); a piece too short to
// halve takes the closest block of either form.
// Ends written alike would be read as a whole circle or as no arc: such an
// arc is left out (no block) when it stays within the rounding of that
// point, else it goes in two, so that a control runs all of its turn.
std::vector<NcArcBlock> ArcBlocks(const NcWords& w, bool byRadius, bool clockwise, double sx, double sy, double ex,
                                  double ey, double cx, double cy, double signedR);

// The blocks of the whole circle around (cx, cy) from (sx, sy) back to it:
// one block of I and J alone, from the start as meant or else as read (or
// a unit either side of those), when the circle a control runs stays
// within the rounding; else two halves written as ArcBlocks writes arcs by
// I and J. None for a circle whose halves are written alike, too small for
// the decimals in use: its I and J would read as no radius, or as one the
// rounding does not allow.
std::vector<NcArcBlock> FullCircleBlocks(const NcWords& w, bool clockwise, double sx, double sy, double cx,
                                         double cy);

// The motion code's text: "G01", "G02" or "G03".
const char* MotionCodeText(int code);

}  // namespace jv
