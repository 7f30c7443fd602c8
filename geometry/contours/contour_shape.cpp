/*
 * Answers geometric questions about contours by walking their edges in list order and asking the
 * edge queries for points, tangents and parameters. Interior points come from a probe line whose
 * hits are collected, sorted and handed to PickWidestSpan. Near pairs come from sampling one
 * contour and projecting each sample on the other. The nearest-neighbour sort is one generic
 * routine that the contour and edge versions feed with start and end point callbacks. Results go
 * to out parameters, with a return of 0 when nothing was found.
 */
#include "geometry/contours/contour_shape.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_measures.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/probe_hits.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A missing tangent gives 2pi with ok false, so that callers can tell it from a real turn and
// leave the joint out.
double JointTurn(const Edge* a, const Edge* b, bool* ok) {
  Point2 t1, t2;
  *ok = GetEdgeEndTangent(a, &t1) && GetEdgeStartTangent(b, &t2);
  return *ok ? AngleBetween(&t1, &t2) : kTwoPi;
}

}  // namespace

// On a counter-clockwise square each corner turns by pi/2, which is the result; run clockwise, the
// same corners measure 3pi/2.
double MinJointTurn(const Contour* c, Edge** out) {
  double best = kTwoPi;
  if (!c) return best;
  for (PtrNode* n = GetFirstPtrNode(c->edges); n && n->next; n = n->next) {
    bool ok;
    const double turn = JointTurn(static_cast<Edge*>(n->item), static_cast<Edge*>(n->next->item), &ok);
    if (ok && turn < best) {
      best = turn;
      if (out) *out = static_cast<Edge*>(n->item);
    }
  }
  // The list loop ends before the joint from the last edge to the first, so a closed contour needs
  // it added. It can lower the result but does not set out, and a contour of one edge has no such
  // joint here.
  if (c->closed == 1 && GetPtrListCount(c->edges) > 1) {
    bool ok;
    const double turn = JointTurn(GetLastEdge(c), GetFirstEdge(c), &ok);
    if (ok && turn < best) best = turn;
  }
  return best;
}

double MinJointTurnOfContours(const PtrList* contours, Edge** out) {
  double best = kTwoPi;
  for (void* item : PtrItems(contours)) {
    const double turn = MinJointTurn(static_cast<const Contour*>(item), out);
    if (turn < best) best = turn;
  }
  return best;
}

int ContourExtremeCoordinate(const Contour* c, int axis, int side, std::uint32_t mask, double* out) {
  if (!c || !out) return 0;
  bool found = false;
  double best = 0;
  for (void* item : PtrItems(c->edges)) {
    const auto* e = static_cast<const Edge*>(item);
    if (mask && !(e->roles & mask)) continue;
    double v;
    if (!e->curve || !CurveExtremeCoordinate(e->curve, axis, side == -1 ? -1 : 1, &v)) continue;
    // The found flag decides the first comparison because the initial 0 is no real coordinate:
    // with edges reaching only 5 and 7, a minimum started from 0 would stay 0.
    if (!found || (side == -1 ? v < best : v >= best)) best = v;
    found = true;
  }
  if (found) *out = best;
  return found ? 1 : 0;
}

namespace {

double Along(const Point2& p, int axis) { return axis == 0 ? p.x : p.y; }

}  // namespace

// Compares the end points of successive edges, not the curves between them, so an edge that bulges
// back within itself goes unnoticed unless it was split at its extremes first. End coordinates 0,
// 3, 5, 2 give directions +1, +1, -1 and one turn, recorded on the second edge with direction +1.
// The step from the last edge to the first is not examined.
int FindMonotoneTurns(const Contour* c, int axis, PtrList* out) {
  if (!c || !out) return 0;
  Point2 p;
  if (!GetContourStartPoint(c, &p)) return 0;
  double previous = Along(p, axis);
  int direction = 0, count = 0;
  Edge* before = nullptr;
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    if (!GetEdgeEndPoint(e, &p)) continue;
    // An edge that ends at the same coordinate counts as -1, so a level edge after a rising one is
    // reported as a turn.
    const int here = Along(p, axis) > previous ? 1 : -1;
    if (before && here != direction) {
      auto* turn = static_cast<MonotoneTurn*>(KernelAlloc(sizeof(MonotoneTurn)));
      CurveParam end;
      if (turn && GetEdgeEndParam(before, &end)) {
        *turn = {before, {end.t, 1}, direction};
        if (AppendPtrListItem(out, turn)) ++count;
        else KernelFree(turn);
      } else if (turn) {
        KernelFree(turn);
      }
    }
    direction = here;
    previous = Along(p, axis);
    before = e;
  }
  return count;
}

// Frees the record alone; the edge it points to still belongs to its contour.
void FreeMonotoneTurnItem(void* turn) { KernelFree(turn); }

// Looks at start points only, so neither the bulge of a curve nor the final end point of an open
// contour takes part. Without a contour start point both outputs stay untouched.
void FindExtremeEdgeStarts(const Contour* c, int axis, Point2* lowest, Point2* highest) {
  Point2 lo, hi;
  if (!GetContourStartPoint(c, &lo)) return;
  hi = lo;
  for (void* item : PtrItems(c->edges)) {
    Point2 p;
    if (!GetEdgeStartPoint(static_cast<Edge*>(item), &p)) continue;
    if (Along(p, axis) < Along(lo, axis)) lo = p;
    if (Along(p, axis) > Along(hi, axis)) hi = p;
  }
  if (lowest) *lowest = lo;
  if (highest) *highest = hi;
}

// The centre and radius returned are those of the last arc, and the arcs are not compared with one
// another. Both may already be written when a later edge makes the result 0.
int IsArcContour(const Contour* c, Point2* centre, double* radius) {
  if (!c || c->closed != 1 || GetPtrListCount(c->edges) == 0) return 0;
  for (void* item : PtrItems(c->edges)) {
    const Curve* curve = static_cast<Edge*>(item)->curve;
    if (!curve || curve->kind != kCurveArc) return 0;
    Point2 k;
    double r;
    if (!GetArcCentre(curve, &k) || !GetArcRadius(curve, &r)) return 0;
    if (centre) *centre = k;
    if (radius) *radius = r;
  }
  return 1;
}

// Spans alternate between inside and outside along the probe, which is why the pairs skip every
// other gap. Hits at parameters 2, 3, 8 and 9 give a first span of 2 and a pair 3 to 8 of width 5,
// so *p ends halfway between the second and third hit; the unpaired 9 is ignored.
int PickWidestSpan(const PtrList* hits, Point2* p) {
  PtrNode* n = GetFirstPtrNode(hits);
  if (!n || !p) return 0;
  const auto* h1 = static_cast<const HitRecord*>(n->item);
  MidPoint(p, &h1->hit->point, p);
  // The width of the span from *p to the first hit is that hit's own parameter, which takes the
  // probe to start at parameter 0 in *p.
  double best = std::fabs(h1->hit->p1.t);
  for (n = n->next; n && n->next; n = n->next->next) {
    const auto* a = static_cast<const HitRecord*>(n->item);
    const auto* b = static_cast<const HitRecord*>(n->next->item);
    const double width = b->hit->p1.t - a->hit->p1.t;
    if (width > best) {
      MidPoint(&a->hit->point, &b->hit->point, p);
      best = width;
    }
  }
  return 1;
}

namespace {

// A short probe to the left of the edge's middle; the widest span of its
// hits gives the point.
template <class Collect>
bool InteriorPointFromEdge(Edge* e, Point2* out, Collect collect) {
  Point2 p, t;
  if (!GetEdgeMidPointTangent(e, &p, &t)) return false;
  // The tangent follows the direction of travel, so adding pi/2 points left: an edge running along
  // +x is probed towards +y.
  CurveOwner probe(NewLineCurveFromAngle(&p, DirectionAngle(&t) + std::numbers::pi / 2));
  PtrList* hits = NewPtrList();
  bool picked = false;
  if (probe && hits) {
    collect(probe.get(), hits);
    // PickWidestSpan pairs hits by their position in the list, so they have to be in order along
    // the probe first.
    SortHitsAlongProbe(hits);
    picked = PickWidestSpan(hits, &p) == 1;
  }
  FreePtrListAndItems(hits, FreeHitRecordItem);
  if (picked) *out = p;
  return picked;
}

}  // namespace

// Probes start from the first contour's edges, but hits are collected on the whole set, so the
// other contours bound the spans as well. Edges are tried in turn until one yields a point.
int InteriorPointOfRegion(const ContourSet* set, Point2* out) {
  if (!set || !out) return 0;
  const auto* first = static_cast<const Contour*>(GetFirstPtrListItem(set->contours));
  if (!first) return 0;
  for (void* item : PtrItems(first->edges)) {
    if (InteriorPointFromEdge(static_cast<Edge*>(item), out, [&](const Curve* probe, PtrList* hits) {
          CollectProbeHitsOnSet(probe, set, true, false, hits);
        }))
      return 1;
  }
  return 0;
}

int InteriorPointOfContour(const Contour* c, Point2* out) {
  if (!c || !out) return 0;
  Edge* e = GetLastNonDegenerateEdge(c);
  if (!e) return 0;
  return InteriorPointFromEdge(e, out, [&](const Curve* probe, PtrList* hits) {
           CollectProbeHitsOnContour(probe, c, true, false, true, hits);
         })
             ? 1
             : 0;
}

// Walks from the edge's start in steps of a fraction of its parameter span and stops at the first
// sample close enough, which need not be the closest one. The step has the sign of the span, so
// reversed edges are walked in their direction of travel too.
int FindNearPointOnEdge(Edge* e, const Contour* b, double d, bool withEnds, double fraction,
                        Point2* pointA, Point2* pointB, ContourLocation* locationA,
                        ContourLocation* locationB) {
  CurveParam start, end;
  if (!GetEdgeStartParam(e, &start) || !GetEdgeEndParam(e, &end)) return 0;
  const double span = end.t - start.t;
  const double step = fraction * span;
  if (std::fabs(step) <= 0) return 0;
  // The added resolution keeps rounding from losing the last step. A fraction of 0.5 gives 2
  // steps: samples 0, 1, 2 with ends, or just the middle one without.
  const int steps = static_cast<int>(std::floor((std::fabs(span) + ParamResolution) / std::fabs(step)));
  const int firstStep = withEnds ? 0 : 1;
  const int lastStep = withEnds ? steps : steps - 1;
  for (int k = firstStep; k <= lastStep; ++k) {
    CurveParam t;
    MakeEdgeParam(e, start.t + k * step, &t);
    Point2 p, foot;
    ContourLocation near;
    if (!EdgePointAt(e, &t, &p) || !FindNearestLocation(b, &p, withEnds, &near, &foot)) continue;
    if (Point2Distance(&p, &foot) > d) continue;
    if (pointA) *pointA = p;
    if (pointB) *pointB = foot;
    if (locationA) *locationA = {e, t};
    if (locationB) *locationB = near;
    return 1;
  }
  return 0;
}

int FindNearPointPair(const Contour* a, const Contour* b, double d, bool withEnds, Point2* pointA,
                      Point2* pointB, ContourLocation* locationA, ContourLocation* locationB) {
  if (!a || !b) return 0;
  // The fractions tried are 0.5, 0.165, about 0.054 and about 0.018. Every edge is sampled
  // coarsely before any is sampled finely, so easy pairs are found cheaply.
  for (double f = 0.5; f >= 0.01; f *= 0.33) {
    for (void* item : PtrItems(a->edges)) {
      if (FindNearPointOnEdge(static_cast<Edge*>(item), b, d, withEnds, f, pointA, pointB, locationA,
                              locationB))
        return 1;
    }
  }
  return 0;
}

void ResetEdgeIterator(EdgeIterator* it) {
  if (it) *it = {nullptr, nullptr};
}

// Contours without edges are passed over by the loop. The null at the end leaves both nodes null,
// the same state as after a reset, so a further call starts again at the first contour. The
// current edge's node must still be in its list when this is called.
Edge* NextIteratedEdge(const ContourSet* set, EdgeIterator* it) {
  if (!set || !it) return nullptr;
  if (it->edgeNode) it->edgeNode = it->edgeNode->next;
  while (!it->edgeNode) {
    it->contourNode = it->contourNode ? it->contourNode->next : GetFirstPtrNode(set->contours);
    if (!it->contourNode) return nullptr;
    it->edgeNode = GetFirstPtrNode(static_cast<Contour*>(it->contourNode->item)->edges);
  }
  return static_cast<Edge*>(it->edgeNode->item);
}

// With a current point at 0 and items spanning 5 to 6, 1 to 4 and 7 to 9, the order becomes 1-4,
// 5-6, 7-9. Items are not reversed to come closer, and each step searches all that remain, so the
// cost grows with the square of the count.
void SortByNearestChain(PtrList* items, const Point2* start, ItemPointQuery startOf,
                        ItemPointQuery endOf) {
  const int n = GetPtrListCount(items);
  if (n < 2) return;
  std::vector<void*> left;
  left.reserve(n);
  for (void* item : PtrItems(items)) left.push_back(item);
  std::vector<void*> order;
  order.reserve(n);
  Point2 current{};
  bool haveCurrent = start != nullptr;
  if (start) current = *start;
  while (!left.empty()) {
    std::size_t pick = 0;
    if (haveCurrent) {
      double best = 0;
      bool found = false;
      for (std::size_t i = 0; i < left.size(); ++i) {
        Point2 p;
        if (!startOf(left[i], &p)) continue;
        const double dist = Point2Distance(&current, &p);
        if (!found || dist < best) {
          best = dist;
          pick = i;
          found = true;
        }
      }
    }
    void* item = left[pick];
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    order.push_back(item);
    // When an item has no end point the chain loses its position, and the next pick is simply the
    // first item left.
    haveCurrent = endOf(item, &current) != 0;
  }
  // Only the item pointers are dealt out anew; the list keeps its nodes, so a node held by a
  // caller may afterwards carry another item.
  PtrNode* node = GetFirstPtrNode(items);
  for (void* item : order) {
    node->item = item;
    node = node->next;
  }
}

void SortContoursByNearest(PtrList* contours, const Point2* start) {
  SortByNearestChain(
      contours, start,
      [](const void* c, Point2* p) { return GetContourStartPoint(static_cast<const Contour*>(c), p); },
      [](const void* c, Point2* p) { return GetContourEndPoint(static_cast<const Contour*>(c), p); });
}

void SortEdgesByNearest(PtrList* edges, const Point2* start) {
  SortByNearestChain(
      edges, start,
      [](const void* e, Point2* p) { return GetEdgeStartPoint(static_cast<const Edge*>(e), p); },
      [](const void* e, Point2* p) { return GetEdgeEndPoint(static_cast<const Edge*>(e), p); });
}
