#include "geometry/contours/contour_nearest.h"

#include <algorithm>
#include <cmath>

#include "geometry/base/curve.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/edge_query.h"

namespace {

struct Nearest {
  bool found = false;
  double distance = 0;
  double along = 0;  // |offset · unit tangent|
  ContourLocation location{};
  Point2 foot{};

  void Offer(const Point2& p, Edge* e, const CurveParam& t, const Point2& at, Point2 tangent) {
    const double d = Point2Distance(&p, &at);
    NormalizeVector(&tangent, &tangent);
    const double k = std::fabs((p.x - at.x) * tangent.x + (p.y - at.y) * tangent.y);
    if (found) {
      if (d > distance + PointTolerance) return;
      if (d >= distance - PointTolerance && !(k < along)) return;
    }
    found = true;
    distance = d;
    along = k;
    location = {e, t};
    foot = at;
  }

  // The foot on the edge and, with ends, its end points; `owner` names the
  // edge a candidate belongs to (a trimmed copy stands for its original).
  void OfferEdge(const Point2& p, const Edge* e, Edge* owner, bool withEnds) {
    CurveParam t;
    Point2 at, tangent;
    if (ProjectPointOnEdge(e, &p, &t, &at) && EdgeTangentAt(e, &t, &tangent))
      Offer(p, owner, t, at, tangent);
    if (!withEnds) return;
    if (GetEdgeStartParam(e, &t) && GetEdgeStartPointTangent(e, &at, &tangent))
      Offer(p, owner, t, at, tangent);
    if (GetEdgeEndParam(e, &t) && GetEdgeEndPointTangent(e, &at, &tangent))
      Offer(p, owner, t, at, tangent);
  }

  int Result(ContourLocation* outLocation, Point2* outFoot) const {
    if (!found) return 0;
    if (outLocation) *outLocation = location;
    if (outFoot) *outFoot = foot;
    return 1;
  }
};

}  // namespace

namespace {

// Lines and arcs keep their box over their range; one farther from p than
// the best foot so far (with room for joints snapped since) has none nearer.
bool BoxBeyond(const Edge* e, const Point2& p, const Nearest& best) {
  const Curve* c = e->curve;
  if (!best.found || !c || (c->kind != kCurveLine && c->kind != kCurveArc)) return false;
  const double dx = std::max({c->box.xmin - p.x, 0.0, p.x - c->box.xmax});
  const double dy = std::max({c->box.ymin - p.y, 0.0, p.y - c->box.ymax});
  const double reach = best.distance + PointTolerance + 1e-3;
  return dx > reach || dy > reach || dx * dx + dy * dy > reach * reach;
}

}  // namespace

int FindNearestLocation(const Contour* c, const Point2* p, bool withEnds, ContourLocation* location,
                        Point2* foot) {
  if (!c || !p) return 0;
  Nearest best;
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    if (!BoxBeyond(e, *p, best)) best.OfferEdge(*p, e, e, withEnds);
  }
  return best.Result(location, foot);
}

int FindNearestLocationWithRole(const Contour* c, const Point2* p, std::uint32_t mask, bool withEnds,
                                ContourLocation* location, Point2* foot) {
  if (!c || !p) return 0;
  Nearest best;
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    if (e->roles & mask) best.OfferEdge(*p, e, e, withEnds);
  }
  return best.Result(location, foot);
}

int FindNearestLocationInRange(const Contour* c, const ContourLocation* from,
                               const ContourLocation* to, const Point2* p, bool withEnds,
                               ContourLocation* location, Point2* foot) {
  if (!c || !p || !from || !to || GetPtrListCount(c->edges) == 0) return 0;
  PtrNode* first = FindPtrNode(c->edges, from->edge);
  PtrNode* last = FindPtrNode(c->edges, to->edge);
  const bool fromHere = first != nullptr, toHere = last != nullptr;
  if (!first) first = GetFirstPtrNode(c->edges);
  if (!last) last = GetLastPtrNode(c->edges);
  Nearest best;
  for (PtrNode* n = first;; n = GetNextPtrNodeCyclic(n, c->edges)) {
    auto* e = static_cast<Edge*>(n->item);
    const CurveParam* start = n == first && fromHere ? &from->param : nullptr;
    const CurveParam* end = n == last && toHere ? &to->param : nullptr;
    if (start || end) {
      // The end edges count only over their part within the range.
      Edge* piece = CopyEdge(e);
      if (piece) {
        SetEdgeRange(piece, start, end);
        best.OfferEdge(*p, piece, e, withEnds);
        FreeEdge(piece);
      }
    } else {
      best.OfferEdge(*p, e, e, withEnds);
    }
    if (n == last) break;
  }
  return best.Result(location, foot);
}

double DistanceToContour(const Contour* c, const Point2* p) {
  Point2 foot;
  if (!FindNearestLocation(c, p, true, nullptr, &foot)) return -1;
  return Point2Distance(p, &foot);
}

PtrNode* FindNearestContourNode(const PtrList* contours, const Point2* p, bool withEnds,
                                ContourLocation* location, Point2* foot) {
  PtrNode* best = nullptr;
  double bestDistance = 0;
  for (PtrNode* n = GetFirstPtrNode(contours); n; n = n->next) {
    ContourLocation here;
    Point2 at;
    if (!FindNearestLocation(static_cast<const Contour*>(n->item), p, withEnds, &here, &at)) continue;
    const double d = Point2Distance(p, &at);
    if (best && !(d < bestDistance)) continue;
    best = n;
    bestDistance = d;
    if (location) *location = here;
    if (foot) *foot = at;
  }
  return best;
}

Contour* FindNearestContour(const ContourSet* set, const Point2* p, bool withEnds,
                            ContourLocation* location, Point2* foot) {
  if (!set) return nullptr;
  PtrNode* n = FindNearestContourNode(set->contours, p, withEnds, location, foot);
  return n ? static_cast<Contour*>(n->item) : nullptr;
}

int ProjectPointOnRoleEdge(const Edge* e, const Point2* p, std::uint32_t mask, CurveParam* param,
                           Point2* foot) {
  if (!e || !(e->roles & mask)) return 0;
  return ProjectPointOnEdge(e, p, param, foot);
}
