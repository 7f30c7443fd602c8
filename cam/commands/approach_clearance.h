#pragma once
// How near the tool centre comes to the walls of a contour on its way from
// the approach point to the contour and back: the least distance between
// each move and each line or arc of the walls, found exactly (where they
// cross, or at an end of either, or where one is square to the other).
#include <span>
#include <vector>

#include "core/contours/contour_buffer.h"

namespace jv {

// A straight move or an arc of the tool centre from (x1, y1) to (x2, y2).
struct PathPiece {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool arc = false;
  double cx = 0, cy = 0;  // arcs: the centre
  bool clockwise = false;
};

// How much nearer than the clearance a move may come and still count as
// clear: the offset path itself runs at the clearance, so the approach
// meets it there, up to the error of the offset.
inline constexpr double kClearanceTolerance = 1e-4;

// The least distance between the piece and the wall entry (a line, or an
// arc of the contour buffer's kinds); 0 where they cross.
double PieceWallDistance(const PathPiece& piece, const tgContour& wall);

// Whether every piece keeps `clearance`, less the tolerance, from every
// wall entry.
bool PathClearsWalls(std::span<const PathPiece> path, std::span<const tgContour> walls, double clearance);

}  // namespace jv
