// Edits of whole contours.
#pragma once

#include "geometry/contours/contour.h"

// Reverses the direction of travel; box and closed flag stay.
void ReverseContour(Contour* contour);
void ReverseEdgeList(PtrList* edges);
