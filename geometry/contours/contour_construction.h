// Building contours out of edges: closing the gaps between them.
#pragma once

#include "geometry/contours/contour.h"

// Makes the end of a (taken with its sense) and the start of b meet at one
// point; returns the distance between them before the move, -1 when an end
// cannot be had.
double CloseEdgeGap(Edge* a, Edge* b);
