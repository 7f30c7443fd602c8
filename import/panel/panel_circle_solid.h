#pragma once
// The shape of a circle solid (a filled circle or ellipse, or a part of
// one): the polygon around what it fills, which the panel paints, and the
// curves and lines that bound it, which a drawing takes.
#include <array>
#include <vector>

#include "import/panel/panel_store.h"

// The point of parameter `t` on the solid's ellipse scaled by `scale`
// about its centre.
TDPoint CircleSolidPoint(const TCircleSolid& solid, double t, double scale = 1);

// Whether its curves go all the way round (a whole disc, a whole ring).
bool CircleSolidAllRound(const TCircleSolid& solid);

// The polygon around what it fills, its curves in steps of at most 5°, to
// be filled odd-even: a whole ring's hole is a second loop, reached and
// left along one line.
TArrayDPoint CircleSolidBoundary(const TCircleSolid& solid);

// What bounds it: its curve and a ring's inner one, each as the scale of
// the ellipse it is drawn at, and the straight edges: a sector's radii, a
// segment's chord, the ends of a ring that does not go round.
struct CircleSolidEdges {
  std::vector<double> curves;
  std::vector<std::array<TDPoint, 2>> lines;
};
CircleSolidEdges CircleSolidOutline(const TCircleSolid& solid);
