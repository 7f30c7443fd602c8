#include "geometry/toolpath/offset_meetings.h"

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_measures.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/edge_query.h"

namespace {

// Whether a stretch of the edge lies `distance` from the contour the
// locator measures, to within `within`: two neighbours of the points that
// part it in eighths. A point alone, where a circle touches, is no line.
bool EdgeAtDistance(const Edge* e, const NearestLocator& near, double distance, double within) {
  CurveParam s, f;
  if (!GetEdgeStartParam(e, &s) || !GetEdgeEndParam(e, &f)) return false;
  bool last = false;
  for (int k = 1; k < 8; ++k) {
    CurveParam q = {s.t + (f.t - s.t) * k / 8, s.j + (f.j - s.j) * k / 8};
    NormalizeEdgeParam(e, &q);
    Point2 p, foot;
    ContourLocation at;
    const bool here = EdgePointAt(e, &q, &p) && near.Find(&p, true, &at, &foot) &&
                      std::fabs(std::hypot(foot.x - p.x, foot.y - p.y) - distance) <= within;
    if (here && last) return true;
    last = here;
  }
  return false;
}

bool ContourAtDistance(const Contour* c, const NearestLocator& near, double distance, double within) {
  for (void* e : PtrItems(c->edges))
    if (EdgeAtDistance(static_cast<const Edge*>(e), near, distance, within)) return true;
  return false;
}

}  // namespace

bool OffsetsMeetAlongALine(const ContourSet* region, double outer, double islands, double within) {
  const int count = region ? GetPtrListCount(region->contours) : 0;
  if (count < 2) return false;
  std::vector<const Contour*> contours;
  for (void* c : PtrItems(region->contours)) contours.push_back(static_cast<const Contour*>(c));
  {
    const NearestLocator near(contours[0], outer + islands);
    for (int i = 1; i < count; ++i)
      if (ContourAtDistance(contours[i], near, outer + islands, within)) return true;
  }
  if (islands <= 0) return false;
  for (int i = 1; i < count; ++i) {
    const NearestLocator near(contours[i], 2 * islands);
    for (int j = i + 1; j < count; ++j)
      if (ContourAtDistance(contours[j], near, 2 * islands, within)) return true;
  }
  return false;
}

double DistanceClearOfMeetings(const ContourSet* region, double distance, bool outer, bool islands,
                               double hairs) {
  const double join = GetContourToleranceFactor() * PointTolerance;
  const double d = std::fabs(distance);
  if (d <= 8 * join || !OffsetsMeetAlongALine(region, outer ? d : 0, islands ? d : 0, join)) return distance;
  return std::copysign(d + hairs * join, distance);
}
