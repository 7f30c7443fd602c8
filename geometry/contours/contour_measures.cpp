/*
 * Measures arc length along edges and contours and places points by it. Lengths come from
 * EdgeLength, which trims the edge's own curve for a moment, so even the calls taking a const
 * contour touch its curves while they run. The stepping code passes a remaining distance from edge
 * to edge: what one edge cannot use up is carried to the next. Contour walks follow the edge list
 * and stop at its end, without wrapping round a closed contour.
 */
#include "geometry/contours/contour_measures.h"

#include <cmath>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/contours/edge_query.h"

// A partial length is taken by trimming the curve in place, measuring it and putting back both
// ends and the box. The curve must therefore not be read or measured elsewhere at the same time.
double EdgeLength(Edge* e, const CurveParam* from, const CurveParam* to) {
  if (!e || !e->curve) return 0;
  if (!from && !to) return CurveLength(e->curve);
  Curve* c = e->curve;
  const CurveParam start = c->start, end = c->end;
  const Box2 box = c->box;
  SetEdgeRange(e, from, to);
  const double length = CurveLength(c);
  c->start = start;
  c->end = end;
  c->box = box;
  return length;
}

// Only the first and last edges are measured in part. With edges 10, 5 and 8 long, from 4 into the
// first to 3 into the third gives 6 + 5 + 3 = 14. A location whose edge is not on the contour
// gives 0.
double ContourLength(const Contour* c, const ContourLocation* from, const ContourLocation* to) {
  if (!c) return 0;
  PtrNode* first = from && from->edge ? FindPtrNode(c->edges, from->edge) : GetFirstPtrNode(c->edges);
  PtrNode* last = to && to->edge ? FindPtrNode(c->edges, to->edge) : GetLastPtrNode(c->edges);
  if (!first || !last) return 0;
  double length = 0;
  for (PtrNode* n = first; n; n = n->next) {
    const CurveParam* a = n == first && from && from->edge ? &from->param : nullptr;
    const CurveParam* b = n == last && to && to->edge ? &to->param : nullptr;
    length += EdgeLength(static_cast<Edge*>(n->item), a, b);
    if (n == last) break;
  }
  return length;
}

// The sign is the opposite of CompareLinkPositions: here 1 means that a comes later. The end of
// one edge and the start of the next are told apart by edge order, not taken as the same place.
int CompareLocations(const ContourLocation* a, const ContourLocation* b) {
  if (a->edge == b->edge) {
    const double d = a->param.t - b->param.t;
    if (std::fabs(d) <= ParamResolution) return 0;
    const bool after = a->edge && a->edge->sense == -1 ? d < 0 : d > 0;
    return after ? 1 : -1;
  }
  const Contour* c = a->edge ? a->edge->owner : nullptr;
  bool seenA = false;
  for (void* item : PtrItems(c ? c->edges : nullptr)) {
    if (item == a->edge) seenA = true;
    else if (item == b->edge) return seenA ? -1 : 1;
  }
  return 1;
}

void MakeEdgeParam(const Edge* e, double t, CurveParam* out) {
  if (!out) return;
  *out = {t, 0};
  // The index follows from t and the curve; without a curve it stays 0.
  if (e && e->curve) DeriveParamIndex(e->curve, out);
}

void MakeEdgeLocation(Edge* e, double t, ContourLocation* out) {
  if (!out) return;
  out->edge = e;
  MakeEdgeParam(e, t, &out->param);
}

void NormalizeEdgeParam(const Edge* e, CurveParam* p) {
  if (e && e->curve && p) DeriveParamIndex(e->curve, p);
}

int StepAlongEdge(const Edge* e, const CurveParam* from, const CurveParam* to, double dist, int dir,
                  CurveParam* out) {
  if (!e || !e->curve || !out) return 0;
  // Turns a direction along the edge into one along the curve: two reversals cancel, so dir -1 on
  // an edge of sense -1 steps with the parameter.
  const int curveDir = (dir == 1) == (e->sense != -1) ? 1 : -1;
  return StepAlongCurve(e->curve, from ? &from->t : nullptr, to ? &to->t : nullptr, dist, curveDir,
                        out);
}

// With 7 to go on a part 5 long, the step fails, *remaining becomes 2 and out is the part's end,
// ready for the next edge. On success *remaining is left alone and the caller resets it.
int StepOrConsume(Edge* e, const CurveParam* from, const CurveParam* to, double* remaining,
                  Point2* point, CurveParam* out) {
  if (!e || !e->curve || !remaining || !out) return 0;
  CurveParam reached;
  if (StepAlongEdge(e, from, to, *remaining, 1, &reached)) {
    *out = reached;
    NormalizeEdgeParam(e, out);
    if (point) EdgePointAt(e, out, point);
    return 1;
  }
  *remaining -= EdgeLength(e, from, to);
  if (to) *out = *to;
  else GetEdgeEndParam(e, out);
  return 0;
}

int WalkAlongContour(const Contour* c, const ContourLocation* from, const ContourLocation* to,
                     double dist, int dir, ContourLocation* out) {
  if (!c || !from || !from->edge || !out) return 0;
  const bool forward = dir == 1;
  for (PtrNode* n = FindPtrNode(c->edges, from->edge); n; n = forward ? n->next : n->prev) {
    auto* e = static_cast<Edge*>(n->item);
    const CurveParam* a = e == from->edge ? &from->param : nullptr;
    const CurveParam* b = to && e == to->edge ? &to->param : nullptr;
    // Walking backward the part runs from the location back to the edge's start.
    const double length = forward ? EdgeLength(e, a, b) : EdgeLength(e, b, a);
    // Strictly less, so a distance that just uses up an edge lands at the near end of the next
    // one. Walking 12 from a point 3 short of its edge's end, over edges 5 and 10 long, leaves 9,
    // then 4, and stops 4 into the last.
    if (dist < length) {
      out->edge = e;
      CurveParam start;
      // An edge after the first is entered at its start going forward, at its end going backward.
      if (!a) {
        if (forward) GetEdgeStartParam(e, &start);
        else GetEdgeEndParam(e, &start);
        a = &start;
      }
      const int reached = StepAlongEdge(e, a, b, dist, forward ? 1 : -1, &out->param);
      NormalizeEdgeParam(e, &out->param);
      return reached;
    }
    dist -= length;
    if (b) break;
  }
  return 0;
}

int EdgeArcRangeTest(const Edge* e, const CurveParam* p, const CurveParam* q, double* remaining) {
  if (!e || !e->curve || e->curve->kind != kCurveArc || !p || !q) return 0;
  if (std::fabs(p->t - q->t) <= ParamResolution) return 0;
  const bool forward = e->sense != -1;
  // The curve step wants its range in the curve's own direction, so the two parameters swap on a
  // reversed edge.
  const double a = forward ? p->t : q->t, b = forward ? q->t : p->t;
  return StepCurveRemaining(e->curve, a, b, remaining, nullptr, nullptr);
}

void StepPointsAlongEdge(Edge* e, const CurveParam* from, const CurveParam* to, double spacing,
                         int* index, int limit, double* remaining, Point2* points,
                         CurveParam* params, ContourLocation* locations) {
  CurveParam at, end;
  if (from) at = *from;
  else if (!GetEdgeStartParam(e, &at)) return;
  if (to) end = *to;
  else if (!GetEdgeEndParam(e, &end)) return;
  while (*index < limit) {
    CurveParam reached;
    Point2 p;
    if (!StepOrConsume(e, &at, &end, remaining, &p, &reached)) return;
    if (points) points[*index] = p;
    if (params) params[*index] = reached;
    if (locations) locations[*index] = {e, reached};
    ++*index;
    *remaining = spacing;
    at = reached;
    // A point on the part's end leaves a whole spacing for the next edge; going on here would only
    // step over an empty part.
    if (std::fabs(reached.t - end.t) <= ParamResolution) return;
  }
}

namespace {

bool PointOfLocation(const Contour* c, const ContourLocation* loc, bool atEnd, Point2* point,
                     ContourLocation* out) {
  if (loc && loc->edge) {
    *out = *loc;
    return EdgePointAt(loc->edge, &loc->param, point);
  }
  Edge* e = atEnd ? GetLastEdge(c) : GetFirstEdge(c);
  out->edge = e;
  if (!e || !(atEnd ? GetEdgeEndParam(e, &out->param) : GetEdgeStartParam(e, &out->param)))
    return false;
  return EdgePointAt(e, &out->param, point);
}

}  // namespace

// Steps fill the inner points and the last one is copied from the section's end, so it is exact.
// Over edges 10 and 6 long with n = 5 the spacing is 4: points fall at 4 and 8, 2 is left unused
// and carried over, the next point lies 2 into the second edge, and the fifth is the end at 16.
int DivideContour(const Contour* c, int n, const ContourLocation* from, const ContourLocation* to,
                  Point2* points, ContourLocation* locations) {
  if (!c || n < 2 || GetPtrListCount(c->edges) == 0) return 0;
  Point2 first, last;
  ContourLocation firstLoc, lastLoc;
  if (!PointOfLocation(c, from, false, &first, &firstLoc) ||
      !PointOfLocation(c, to, true, &last, &lastLoc))
    return 0;
  const double spacing = ContourLength(c, from, to) / (n - 1);
  if (points) points[0] = first;
  if (locations) locations[0] = firstLoc;
  int index = 1;
  double remaining = spacing;
  PtrNode* lastNode = FindPtrNode(c->edges, lastLoc.edge);
  for (PtrNode* node = FindPtrNode(c->edges, firstLoc.edge); node && index < n - 1; node = node->next) {
    auto* e = static_cast<Edge*>(node->item);
    const CurveParam* a = e == firstLoc.edge && from && from->edge ? &from->param : nullptr;
    const CurveParam* b = node == lastNode && to && to->edge ? &to->param : nullptr;
    StepPointsAlongEdge(e, a, b, spacing, &index, n - 1, &remaining, points, nullptr, locations);
    if (node == lastNode) break;
  }
  // Rounding can leave the last step short of the end: the end stands in.
  for (int i = index; i <= n - 1; ++i) {
    if (points) points[i] = last;
    if (locations) locations[i] = lastLoc;
  }
  return 1;
}

int DivideEdge(Edge* e, int n, const CurveParam* from, const CurveParam* to, Point2* points,
               CurveParam* params) {
  if (!e || !e->curve || n < 1) return 0;
  CurveParam a, b;
  if (from) a = *from;
  else GetEdgeStartParam(e, &a);
  if (to) b = *to;
  else GetEdgeEndParam(e, &b);
  Point2 first, last;
  if (!EdgePointAt(e, &a, &first) || !EdgePointAt(e, &b, &last)) return 0;
  const double length = EdgeLength(e, from, to);
  // Filled with the start first, so a part of no length, or n = 1, returns here with valid points
  // and no zero spacing is ever stepped.
  for (int i = 0; i < n; ++i) {
    if (points) points[i] = first;
    if (params) params[i] = a;
  }
  if (length <= ParamResolution || n < 2) return 1;
  const double spacing = length / (n - 1);
  int index = 1;
  double remaining = spacing;
  StepPointsAlongEdge(e, &a, &b, spacing, &index, n - 1, &remaining, points, params, nullptr);
  for (int i = index; i <= n - 1; ++i) {
    if (points) points[i] = last;
    if (params) params[i] = b;
  }
  return 1;
}
