#include "geometry/contours/contour_construction.h"

#include "geometry/contours/contour_curves.h"
#include "geometry/contours/edge_query.h"

double CloseEdgeGap(Edge* a, Edge* b) {
  Point2 end, start;
  if (!GetEdgeEndPoint(a, &end) || !GetEdgeStartPoint(b, &start)) return -1;
  const double gap = Point2Distance(&end, &start);
  MakeCurvesMeet(a->curve, a->sense, b->curve, b->sense);
  return gap;
}
