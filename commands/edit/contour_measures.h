#pragma once
// Length, area and centre of gravity of a chained contour.
#include "core/contours/contour_buffer.h"

namespace jv::edit {

double ContourLength(const jv::ContourBuffer& b);
// The area enclosed by a closed contour, whichever way it runs.
double ContourArea(const jv::ContourBuffer& b);

struct Centroid {
  enum Status { kFound, kTooManyVertices, kNoArea } status = kNoArea;
  double x = 0, y = 0;
};
// The contour must run counter-clockwise; its arcs count as 10-degree
// chords.
Centroid ContourCentroid(const jv::ContourBuffer& b);

}  // namespace jv::edit
