// A link marks a place where contours meet: it sits on one contour at an
// edge and parameter and, when made from an intersection, has a partner at
// the same point on the other contour. A contour's link list owns its links
// and keeps them in the order of the contour.
#pragma once

#include <cstdint>

#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/contours/contour.h"

struct Link {
  Point2 point;
  Link* partner;  // not owned
  Edge* edge;     // not owned
  CurveParam param;
  std::uint32_t flags;
};

// A link with every field cleared; null when memory is exhausted. Making
// one registers FreeLinkItem with the contour records, so that freeing a
// contour frees its links.
Link* NewLink();
void FreeLink(Link* link);  // null ignored
void FreeLinkItem(void* link);
