// Where a zigzag pocket starts when its region carries boundary (1) and
// island (2) edge roles: a vertex between island edges, low or high.
#pragma once

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Picks the vertex V of the outer contour (nearest to start when given)
// and makes the cell with an edge starting there the first cell, starting
// at V, with its first and last edges marked as start edges. 1 with V; 0
// when the region has no island edges or no cell starts at V.
int ChooseStartCell(ContourSet* region, PtrList* cells, const Point2* start, Point2* v);
