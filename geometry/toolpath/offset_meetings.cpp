#include "geometry/toolpath/offset_meetings.h"

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/base/box2.h"
#include "geometry/base/curve.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_measures.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/edge_query.h"

namespace {

// Whether a stretch of the edge lies `distance` from the contour the
// locator measures, to within `within`: a quarter point and a point an
// eighth of the edge beside it (a stretch of a quarter holds a quarter
// point). A point alone, where a circle touches, is no line.
bool EdgeAtDistance(const Edge* e, const NearestLocator& near, double distance, double within) {
  CurveParam s, f;
  if (!GetEdgeStartParam(e, &s) || !GetEdgeEndParam(e, &f)) return false;
  const auto at = [&](int eighths) {
    CurveParam q = {s.t + (f.t - s.t) * eighths / 8, s.j + (f.j - s.j) * eighths / 8};
    NormalizeEdgeParam(e, &q);
    Point2 p, foot;
    ContourLocation l;
    return EdgePointAt(e, &q, &p) && near.Find(&p, true, &l, &foot) &&
           std::fabs(std::hypot(foot.x - p.x, foot.y - p.y) - distance) <= within;
  };
  for (int k : {2, 4, 6})
    if (at(k) && (at(k - 1) || at(k + 1))) return true;
  return false;
}

// Whether the edge at q would be moved by `distance` onto the same place
// as a stretch of its own contour facing it across that side: the moved
// point keeps the distance from the whole contour, and the point twice as
// far lies on the contour. Two sides of a gap twice the distance wide (an
// island's side and the next island's, both taken into the outer contour
// by the rings) meet so when the offset moves them both; a circle of the
// distance's radius moved to its centre is a point, not such a stretch.
bool FacesItselfAt(const Edge* e, const CurveParam& q, const NearestLocator& near, double distance, double side,
                   double within) {
  Point2 moved, across;
  if (!EdgeOffsetPointAt(e, &q, side * distance, &moved) || !EdgeOffsetPointAt(e, &q, 2 * side * distance, &across))
    return false;
  // Bounded looks: most points have nothing across, and the nearest part
  // of the contour to them may lie far.
  if (!std::isfinite(near.LeastWithin(&across, within))) return false;
  if (std::isfinite(near.LeastWithin(&moved, distance - within))) return false;
  Point2 centre;
  double r = 0, a = 0, sweep = 0;
  int direction = 0;
  return !(e->curve && e->curve->kind == kCurveArc && GetArcInfo(e->curve, &centre, &r, &a, &sweep, &direction) &&
           std::hypot(centre.x - moved.x, centre.y - moved.y) <= within);
}

// A stretch of the edge, as EdgeAtDistance takes it, that faces its own
// contour on either side.
bool EdgeFacesItself(const Edge* e, const NearestLocator& near, double distance, double within) {
  CurveParam s, f;
  if (!GetEdgeStartParam(e, &s) || !GetEdgeEndParam(e, &f)) return false;
  for (const double side : {1.0, -1.0}) {
    const auto at = [&](int eighths) {
      CurveParam q = {s.t + (f.t - s.t) * eighths / 8, s.j + (f.j - s.j) * eighths / 8};
      NormalizeEdgeParam(e, &q);
      return FacesItselfAt(e, q, near, distance, side, within);
    };
    for (int k : {2, 4, 6})
      if (at(k) && (at(k - 1) || at(k + 1))) return true;
  }
  return false;
}

bool FacesItself(const Contour* c, double distance, double within) {
  const NearestLocator near(c);
  for (void* e : PtrItems(c->edges))
    if (EdgeFacesItself(static_cast<const Edge*>(e), near, distance, within)) return true;
  return false;
}

bool ContourAtDistance(const Contour* c, const NearestLocator& near, double distance, double within) {
  for (void* e : PtrItems(c->edges))
    if (EdgeAtDistance(static_cast<const Edge*>(e), near, distance, within)) return true;
  return false;
}

// The contour's box from its edges' boxes; false where an edge's box does
// not tell (a kind other than a line or an arc).
bool BoxOf(const Contour* c, Box2* box) {
  bool first = true;
  for (void* item : PtrItems(c->edges)) {
    const Curve* curve = static_cast<const Edge*>(item)->curve;
    if (!curve || (curve->kind != kCurveLine && curve->kind != kCurveArc)) return false;
    if (first) *box = curve->box;
    else ExtendBoxByBox(box, &curve->box);
    first = false;
  }
  return !first;
}

bool BoxesWithin(const Box2& a, const Box2& b, double reach) {
  return a.xmin - reach <= b.xmax && b.xmin - reach <= a.xmax && a.ymin - reach <= b.ymax && b.ymin - reach <= a.ymax;
}

// Whether a stretch of one island lies `distance` from another, to within
// `within`. Islands farther apart than that cannot: a pocket of many holes
// measures only the neighbours of each.
bool IslandsAtDistance(const std::vector<const Contour*>& contours, double distance, double within) {
  const size_t count = contours.size();
  std::vector<Box2> boxes(count);
  std::vector<char> boxed(count);
  for (size_t i = 1; i < count; ++i) boxed[i] = BoxOf(contours[i], &boxes[i]);
  for (size_t i = 1; i < count; ++i) {
    std::unique_ptr<NearestLocator> near;
    for (size_t j = i + 1; j < count; ++j) {
      if (boxed[i] && boxed[j] && !BoxesWithin(boxes[i], boxes[j], distance + within)) continue;
      if (!near) near = std::make_unique<NearestLocator>(contours[i], distance);
      if (ContourAtDistance(contours[j], *near, distance, within)) return true;
    }
  }
  return false;
}

}  // namespace

bool OffsetsMeetAlongALine(const ContourSet* region, double outer, double islands, double within) {
  const int count = region ? GetPtrListCount(region->contours) : 0;
  if (count < 1) return false;
  std::vector<const Contour*> contours;
  for (void* c : PtrItems(region->contours)) contours.push_back(static_cast<const Contour*>(c));
  // Each contour against itself: the sides of a gap between islands the
  // rings have taken into the outer contour, of a notch in an island.
  if (outer > 0 && FacesItself(contours[0], outer, within)) return true;
  for (int i = 1; i < count && islands > 0; ++i)
    if (FacesItself(contours[i], islands, within)) return true;
  if (count < 2) return false;
  {
    const NearestLocator near(contours[0], outer + islands);
    for (int i = 1; i < count; ++i)
      if (ContourAtDistance(contours[i], near, outer + islands, within)) return true;
  }
  return islands > 0 && IslandsAtDistance(contours, 2 * islands, within);
}

bool IslandsTouchAlongALine(const ContourSet* region, double within) {
  std::vector<const Contour*> contours;
  for (void* c : PtrItems(region ? region->contours : nullptr)) contours.push_back(static_cast<const Contour*>(c));
  return contours.size() > 2 && IslandsAtDistance(contours, 0, within);
}

double DistanceClearOfMeetings(const ContourSet* region, double distance, bool outer, bool islands,
                               double hairs) {
  const double join = GetContourToleranceFactor() * PointTolerance;
  const double d = std::fabs(distance);
  if (d <= 8 * join || !OffsetsMeetAlongALine(region, outer ? d : 0, islands ? d : 0, join)) return distance;
  return std::copysign(d + hairs * join, distance);
}
