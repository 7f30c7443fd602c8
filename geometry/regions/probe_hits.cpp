/*
 * Intersects rays, circles and edges with contours, keeps each intersection in a record with the
 * edges it lies on, and picks the nearest or outermost ones. In a record p1 is the parameter on
 * the first operand and p2 on the second, and an operand that is a bare curve has a null edge. The
 * collectors append to the caller's list and return how many they added, which some callers use to
 * find the new records at the tail. PickNearestHit needs the ray as first operand, so hits
 * gathered the other way round are swapped first. JoinContoursAtCrossing stands apart: it trims or
 * bridges two contours where they meet.
 */
#include "geometry/regions/probe_hits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_measures.h"
#include "geometry/contours/edge_query.h"

// The record owns the hit only once it exists; on null the hit still belongs to the caller.
HitRecord* NewHitRecord(Edge* firstEdge, Edge* secondEdge, CurveHit* hit) {
  auto* r = static_cast<HitRecord*>(KernelAlloc(sizeof(HitRecord)));
  if (r) *r = {firstEdge, secondEdge, hit};
  return r;
}

void FreeHitRecord(HitRecord* record) {
  if (!record) return;
  FreeCurveHit(record->hit);
  KernelFree(record);
}

void FreeHitRecordItem(void* record) { FreeHitRecord(static_cast<HitRecord*>(record)); }

// Edges and parameters are exchanged together, otherwise p1 would no longer be a parameter on
// firstEdge.
void SwapHitRecord(HitRecord* record) {
  if (!record) return;
  std::swap(record->firstEdge, record->secondEdge);
  if (record->hit) std::swap(record->hit->p1, record->hit->p2);
}

// Orders by p1, so the probe must be the first operand and every record must hold a hit. The list
// keeps its nodes and only their items are rearranged; hits at equal parameters keep their order.
void SortHitsAlongProbe(PtrList* hits) {
  std::vector<void*> items;
  items.reserve(GetPtrListCount(hits));
  for (void* item : PtrItems(hits)) items.push_back(item);
  std::stable_sort(items.begin(), items.end(), [](void* x, void* y) {
    return static_cast<HitRecord*>(x)->hit->p1.t < static_cast<HitRecord*>(y)->hit->p1.t;
  });
  PtrNode* n = GetFirstPtrNode(hits);
  for (void* item : items) {
    n->item = item;
    n = n->next;
  }
}

namespace {

// Appends a record holding h; false, h freed, when memory runs out.
bool AppendRecord(Edge* first, Edge* second, CurveHit* h, PtrList* hits) {
  HitRecord* r = NewHitRecord(first, second, h);
  if (r && AppendPtrListItem(hits, r)) return true;
  // Freeing the record frees the hit too, so exactly one of the two calls may run.
  if (r) FreeHitRecord(r);
  else FreeCurveHit(h);
  return false;
}

// Moves every hit of a scratch list into records; the number appended.
int AppendRecords(PtrList* scratch, Edge* first, Edge* second, PtrList* hits) {
  int n = 0;
  // The scratch list is emptied even when an append fails; such a hit is freed and not counted.
  while (auto* h = static_cast<CurveHit*>(GetFirstPtrListItem(scratch))) {
    RemoveFirstPtrNode(scratch);
    if (AppendRecord(first, second, h, hits)) ++n;
  }
  return n;
}

// A negative result is treated by the callers as two curves running along each other, not as a
// count.
int Intersect(const Curve* a, const Curve* b, bool unbounded, PtrList* out) {
  return unbounded ? IntersectCurveCarriers(a, b, out) : IntersectCurves(a, b, out);
}

// Whether u lies from the edge's start up to, not including, its end.
bool InHalfOpenRange(const Edge* e, double u) {
  CurveParam a, b;
  GetEdgeStartParam(e, &a);
  GetEdgeEndParam(e, &b);
  if (e->sense == 1) return u >= a.t - ParamResolution && u < b.t - ParamResolution;
  return u <= a.t + ParamResolution && u > b.t + ParamResolution;
}

}  // namespace

// The probe is the first operand: p1 lies on it, p2 on the edge. Without anyKind only hits of code
// 1 are kept, apart from overlap ends (code -2), which pass either way.
int CollectProbeHits(const Curve* probe, Edge* edge, bool anyKind, bool behind, bool unbounded,
                     PtrList* hits) {
  if (!probe || !edge || !edge->curve || !hits) return 0;
  PtrList* scratch = NewPtrList();
  if (!scratch) return 0;
  // The flag only moves the threshold across the origin by one resolution; hits farther back are
  // dropped in either case.
  const double front = behind ? -ParamResolution : ParamResolution;
  const int n = Intersect(probe, edge->curve, unbounded, scratch);
  if (n < 0) {
    // The probe runs along the edge: its two ends stand for the stretch.
    FreePtrListAndItems(scratch, FreeCurveHitItem);
    int made = 0;
    for (int end = 0; end < 2; ++end) {
      CurveParam onEdge, onProbe;
      Point2 p, foot;
      if (!(end ? GetEdgeEndParam(edge, &onEdge) : GetEdgeStartParam(edge, &onEdge))) continue;
      if (!(end ? GetEdgeEndPoint(edge, &p) : GetEdgeStartPoint(edge, &p))) continue;
      const bool projected = unbounded ? ProjectPointOnGeometry(probe, &p, &onProbe, &foot)
                                       : ProjectPointOnCurve(probe, &p, &onProbe, &foot);
      // An end that does not project onto the probe, or lies before the threshold, is skipped, so
      // an overlap yields zero, one or two records.
      if (!projected || onProbe.t < front) continue;
      CurveHit* h = NewCurveHit();
      if (!h) continue;
      *h = {p, 0, onProbe, onEdge, -2, 0};
      if (!AppendRecord(nullptr, edge, h, hits)) continue;
      ++made;
    }
    return made;
  }
  for (PtrNode* node = GetFirstPtrNode(scratch); node;) {
    PtrNode* next = node->next;
    auto* h = static_cast<CurveHit*>(node->item);
    const double t = h->p1.t;
    // Overlap ends are let in from slightly behind the origin. With a resolution of 0.001 and
    // behind false, a crossing at 0.0005 is dropped while an overlap end there stays.
    const bool kept = InHalfOpenRange(edge, h->p2.t) &&
                      ((t > front && (anyKind || h->code == 1)) ||
                       (h->code == -2 && t >= -ParamResolution));
    if (!kept) {
      RemovePtrNode(scratch, node);
      FreeCurveHit(h);
    }
    node = next;
  }
  const int kept = AppendRecords(scratch, nullptr, edge, hits);
  // AppendRecords has taken every hit, so only the list itself is left to free.
  FreePtrList(scratch);
  return kept;
}

int CollectProbeHitsOnEdges(const Curve* probe, const PtrList* edges, bool anyKind, bool behind,
                            bool unbounded, PtrList* hits) {
  int n = 0;
  for (void* item : PtrItems(edges))
    n += CollectProbeHits(probe, static_cast<Edge*>(item), anyKind, behind, unbounded, hits);
  return n;
}

int CollectProbeHitsOnContour(const Curve* probe, const Contour* contour, bool anyKind, bool behind,
                              bool unbounded, PtrList* hits) {
  return contour ? CollectProbeHitsOnEdges(probe, contour->edges, anyKind, behind, unbounded, hits)
                 : 0;
}

// Works with the unbounded carriers, unlike the other collectors, which leave that choice to the
// caller.
int CollectProbeHitsOnSet(const Curve* probe, const ContourSet* set, bool anyKind, bool behind,
                          PtrList* hits) {
  if (!set) return 0;
  int n = 0;
  for (void* item : PtrItems(set->contours))
    n += CollectProbeHitsOnContour(probe, static_cast<Contour*>(item), anyKind, behind, true, hits);
  return n;
}

// Here the edge is the first operand, so p1 lies on the edge. A curve running along the edge adds
// nothing.
int CollectEdgeHits(Edge* edge, const Curve* curve, bool unbounded, PtrList* hits) {
  if (!edge || !edge->curve || !curve || !hits) return 0;
  PtrList* scratch = NewPtrList();
  if (!scratch) return 0;
  const Curve* own = edge->curve;
  int kept = 0;
  if (Intersect(own, curve, unbounded, scratch) >= 0) {
    for (PtrNode* node = GetFirstPtrNode(scratch); node;) {
      PtrNode* next = node->next;
      auto* h = static_cast<CurveHit*>(node->item);
      // Unbounded intersection also extends the edge's own curve, so hits off its stretch must go.
      // The tolerance widens both ends, unlike InHalfOpenRange, so a hit on a joint can be
      // reported by both edges.
      if (h->p1.t < own->start.t - ParamResolution || h->p1.t >= own->end.t + ParamResolution) {
        RemovePtrNode(scratch, node);
        FreeCurveHit(h);
      }
      node = next;
    }
    kept = AppendRecords(scratch, edge, nullptr, hits);
  }
  FreePtrListAndItems(scratch, FreeCurveHitItem);
  return kept;
}

int CollectContourHits(const Contour* contour, const Curve* curve, bool unbounded, PtrList* hits) {
  if (!contour) return 0;
  int n = 0;
  for (void* item : PtrItems(contour->edges))
    n += CollectEdgeHits(static_cast<Edge*>(item), curve, unbounded, hits);
  return n;
}

int CollectContourHitsWithOwner(const Contour* contour, const Curve* curve, Edge* owner,
                                PtrList* hits) {
  const int n = CollectContourHits(contour, curve, false, hits);
  int i = 0;
  // The new records are the last n in the list, so walking back n nodes leaves earlier records
  // alone.
  for (PtrNode* node = GetLastPtrNode(hits); node && i < n; node = node->prev, ++i)
    static_cast<HitRecord*>(node->item)->secondEdge = owner;
  return n;
}

// Reads the place on the contour from secondEdge and p2. Of hits at 2 and 5 the front search takes
// 2; of hits at -4 and -1 the search behind takes -1. Ties keep the earlier record.
bool PickNearestHit(const PtrList* hits, bool inFront, Point2* point, ContourLocation* location) {
  const HitRecord* best = nullptr;
  for (void* item : PtrItems(hits)) {
    const auto* r = static_cast<const HitRecord*>(item);
    const double t = r->hit->p1.t;
    const bool overlapEnd = r->hit->code == -2;
    // A crossing within one resolution of the origin qualifies in both directions, an overlap end
    // there in neither.
    const bool qualifies = inFront ? (t > ParamResolution || (!overlapEnd && t >= -ParamResolution))
                                   : (t < -ParamResolution || (!overlapEnd && t <= ParamResolution));
    if (!qualifies) continue;
    // Nearest to the origin: the smallest parameter in front, the largest behind.
    if (!best || (inFront ? t < best->hit->p1.t : t > best->hit->p1.t)) best = r;
  }
  if (!best) return false;
  if (point) *point = best->hit->point;
  if (location) *location = {best->secondEdge, best->hit->p2};
  return true;
}

namespace {

// Frees the records with their hits on every way out of the search functions; list may be null and
// is checked by them.
struct HitsOwner {
  PtrList* list = NewPtrList();
  ~HitsOwner() { FreePtrListAndItems(list, FreeHitRecordItem); }
};

template <class Collect>
bool NearestRayHit(const Point2* p, double angle, Point2* point, ContourLocation* location,
                   Collect collect) {
  if (!p) return false;
  // With no output asked for, success is reported without searching.
  if (!point && !location) return true;
  CurveOwner probe(NewLineCurveFromAngle(p, angle));
  HitsOwner hits;
  if (!probe || !hits.list) return false;
  collect(probe.get(), hits.list);
  return PickNearestHit(hits.list, true, point, location);
}

// The ray's hits with the contours' edges, turned round so that the ray is
// the first operand; then the nearest in front and behind.
template <class EachContour>
bool NearestHitsBothWays(const Point2* p, double angle, Point2* front, ContourLocation* frontLocation,
                         Point2* back, ContourLocation* backLocation, EachContour each) {
  if (!p) return false;
  CurveOwner probe(NewLineCurveFromAngle(p, angle));
  HitsOwner hits;
  if (!probe || !hits.list) return false;
  each([&](const Contour* c) { CollectContourHits(c, probe.get(), true, hits.list); });
  // The hits were collected with the contour's edge first. Unswapped, p1 would be a parameter on
  // the edge and the returned location would have a null edge.
  for (void* item : PtrItems(hits.list)) SwapHitRecord(static_cast<HitRecord*>(item));
  // Results go to locals first, so the outputs are untouched unless both directions found a hit.
  Point2 fp, bp;
  ContourLocation fl, bl;
  if (!PickNearestHit(hits.list, true, &fp, &fl) || !PickNearestHit(hits.list, false, &bp, &bl))
    return false;
  if (front) *front = fp;
  if (frontLocation) *frontLocation = fl;
  if (back) *back = bp;
  if (backLocation) *backLocation = bl;
  return true;
}

}  // namespace

// A hit must lie more than ParamResolution ahead of p: the collector drops nearer crossings and
// PickNearestHit drops nearer overlap ends. A point on the contour therefore does not find itself.
bool NearestRayHitOnSet(const ContourSet* set, const Point2* p, double angle, Point2* point,
                        ContourLocation* location) {
  return NearestRayHit(p, angle, point, location, [&](const Curve* probe, PtrList* hits) {
    CollectProbeHitsOnSet(probe, set, true, false, hits);
  });
}

bool NearestRayHitOnContour(const Contour* contour, const Point2* p, double angle, Point2* point,
                            ContourLocation* location) {
  return NearestRayHit(p, angle, point, location, [&](const Curve* probe, PtrList* hits) {
    if (contour) CollectProbeHitsOnEdges(probe, contour->edges, true, false, true, hits);
  });
}

bool NearestHitsOnRegionList(const ContourSet* set, const Point2* p, double angle, Point2* front,
                             ContourLocation* frontLocation, Point2* back,
                             ContourLocation* backLocation) {
  return NearestHitsBothWays(p, angle, front, frontLocation, back, backLocation, [&](auto fn) {
    if (set)
      for (void* item : PtrItems(set->contours)) fn(static_cast<const Contour*>(item));
  });
}

bool NearestHitsOnContour(const Contour* contour, const Point2* p, double angle, Point2* front,
                          ContourLocation* frontLocation, Point2* back,
                          ContourLocation* backLocation) {
  return NearestHitsBothWays(p, angle, front, frontLocation, back, backLocation,
                             [&](auto fn) { fn(contour); });
}

// First and last are meant along the contour, by edge and then parameter as CompareLocations
// orders them, not round the circle. A single hit fills both.
bool CircleHitsOnContour(const Contour* contour, const Point2* centre, double r, Point2* first,
                         ContourLocation* firstLocation, Point2* last,
                         ContourLocation* lastLocation) {
  if (!contour || !centre) return false;
  CurveOwner circle(NewCircleCurve(centre, r));
  HitsOwner hits;
  if (!circle || !hits.list) return false;
  CollectContourHits(contour, circle.get(), false, hits.list);
  const HitRecord* lo = nullptr;
  const HitRecord* hi = nullptr;
  ContourLocation loLoc{}, hiLoc{};
  for (void* item : PtrItems(hits.list)) {
    const auto* h = static_cast<const HitRecord*>(item);
    // The contour's edge is the first operand here, hence firstEdge and p1.
    const ContourLocation here = {h->firstEdge, h->hit->p1};
    if (!lo || CompareLocations(&here, &loLoc) < 0) {
      lo = h;
      loLoc = here;
    }
    if (!hi || CompareLocations(&here, &hiLoc) > 0) {
      hi = h;
      hiLoc = here;
    }
  }
  if (!lo) return false;
  if (first) *first = lo->hit->point;
  if (firstLocation) *firstLocation = loLoc;
  if (last) *last = hi->hit->point;
  if (lastLocation) *lastLocation = hiLoc;
  return true;
}

namespace {

bool AtEdgeEnd(const Edge* e, double t) {
  CurveParam end;
  return GetEdgeEndParam(e, &end) && std::fabs(t - end.t) <= ParamResolution;
}

// No following edge reports a hit at the end of this edge, so EdgePairHits must not drop it there.
bool IsLastEdgeOfOpenContour(const Edge* e) {
  return e->owner && !e->owner->closed && GetLastEdge(e->owner) == e;
}

}  // namespace

// Hits at an edge's end can be dropped because the following edge finds the same point at its
// start. Overlap ends (code -2) are exempt. A negative intersection result skips this filter, and
// whatever the scratch list then holds is recorded.
int EdgePairHits(Edge* a, Edge* b, bool dropAtEndA, bool dropAtEndB, PtrList* hits) {
  if (!a || !b || !a->curve || !b->curve || !hits) return 0;
  PtrList* scratch = NewPtrList();
  if (!scratch) return 0;
  if (IntersectCurves(a->curve, b->curve, scratch) >= 0) {
    for (PtrNode* node = GetFirstPtrNode(scratch); node;) {
      PtrNode* next = node->next;
      auto* h = static_cast<CurveHit*>(node->item);
      const bool dropA = dropAtEndA && AtEdgeEnd(a, h->p1.t) && h->code != -2 &&
                         !IsLastEdgeOfOpenContour(a);
      const bool dropB = dropAtEndB && AtEdgeEnd(b, h->p2.t) && h->code != -2;
      if (dropA || dropB) {
        RemovePtrNode(scratch, node);
        FreeCurveHit(h);
      }
      node = next;
    }
  }
  const int n = AppendRecords(scratch, a, b, hits);
  FreePtrListAndItems(scratch, FreeCurveHitItem);
  return n;
}

int ContourPairHits(const Contour* a, const Contour* b, PtrList* hits) {
  if (!a || !b) return 0;
  int n = 0;
  for (void* x : PtrItems(a->edges))
    for (void* y : PtrItems(b->edges))
      n += EdgePairHits(static_cast<Edge*>(x), static_cast<Edge*>(y), true, true, hits);
  return n;
}

// Each pair of different edges is tried once, the earlier edge first; an edge is not tested
// against itself.
int ContourSelfHits(const Contour* contour, PtrList* hits) {
  if (!contour) return 0;
  int n = 0;
  // Ten times wider than the band EdgePairHits uses, to catch joint hits that came out slightly
  // off the shared point.
  const double near = 10 * ParamResolution;
  for (PtrNode* x = GetFirstPtrNode(contour->edges); x; x = x->next) {
    auto* a = static_cast<Edge*>(x->item);
    for (PtrNode* y = x->next; y; y = y->next) {
      auto* b = static_cast<Edge*>(y->item);
      const int added = EdgePairHits(a, b, true, true, hits);
      n += added;
      if (y != x->next) continue;
      // Neighbours meet at their joint; that is no crossing.
      CurveParam aEnd, bStart;
      if (!GetEdgeEndParam(a, &aEnd) || !GetEdgeStartParam(b, &bStart)) continue;
      PtrNode* node = GetLastPtrNode(hits);
      // Looks only at the records this pair has just added. Both parameters must be near the
      // joint, so neighbours that cross again elsewhere keep that hit.
      for (int i = 0; i < added && node; ++i) {
        PtrNode* prev = node->prev;
        auto* r = static_cast<HitRecord*>(node->item);
        if (std::fabs(r->hit->p1.t - aEnd.t) <= near && std::fabs(r->hit->p2.t - bStart.t) <= near) {
          RemovePtrNode(hits, node);
          FreeHitRecord(r);
          --n;
        }
        node = prev;
      }
    }
  }
  return n;
}

namespace {

// Trims the edge; a piece split off a full circle goes before `before` (or
// to the end of the list when null).
void TrimAndPlace(Contour* c, Edge* e, const CurveParam* start, const CurveParam* end,
                  PtrNode* before) {
  Edge* piece = TrimEdgeAcrossSeam(e, start, end);
  // Null or the edge itself means there is no extra piece to place.
  if (!piece || piece == e) return;
  piece->owner = c;
  if (!InsertPtrListItemBefore(c->edges, before, piece)) FreeEdge(piece);
}

}  // namespace

// Joins the end of a's last edge to the start of b's first edge. Both edges are trimmed to an
// intersection of their carriers, or a straight edge is appended to a when there is none.
bool JoinContoursAtCrossing(Contour* a, Contour* b, bool refuseRightTurn) {
  Edge* ea = GetLastEdge(a);
  Edge* eb = GetFirstEdge(b);
  Point2 pa, pb, t1, t2;
  if (!ea || !eb || !GetEdgeEndPointTangent(ea, &pa, &t1) || !GetEdgeStartPointTangent(eb, &pb, &t2))
    return false;
  // Negative for a right turn: from (1, 0) to (0, -1) it is -1. When such a turn is refused
  // nothing is changed, and the result tells whether the ends already coincide within
  // PointTolerance.
  const double cross = t1.x * t2.y - t1.y * t2.x;
  if (refuseRightTurn && cross < -ParamResolution)
    return std::fabs(pa.x - pb.x) <= PointTolerance && std::fabs(pa.y - pb.y) <= PointTolerance;
  Point2 target;
  // Makes the parallel test relative to the size of the tangents, which need not be unit vectors.
  const double scale = (std::fabs(t1.x) + std::fabs(t1.y)) * (std::fabs(t2.x) + std::fabs(t2.y));
  if (std::fabs(cross) > scale * ParamResolution) {
    // Where the two tangent lines cross.
    const double s = ((pb.x - pa.x) * t2.y - (pb.y - pa.y) * t2.x) / cross;
    target = {pa.x + s * t1.x, pa.y + s * t1.y};
  } else {
    MidPoint(&pa, &pb, &target);
  }
  PtrList* scratch = NewPtrList();
  if (!scratch) return false;
  const CurveHit* best = nullptr;
  double bestDistance = 0;
  // Carriers can meet more than once, as a line and a circle do; the hit nearest the target is
  // taken. An overlap gives no positive count and falls through to the straight join.
  if (IntersectCurveCarriers(ea->curve, eb->curve, scratch) > 0) {
    for (void* item : PtrItems(scratch)) {
      const auto* h = static_cast<const CurveHit*>(item);
      const double d = Point2Distance(&h->point, &target);
      if (!best || d < bestDistance) {
        best = h;
        bestDistance = d;
      }
    }
  }
  if (best) {
    const CurveParam onA = best->p1, onB = best->p2;
    TrimAndPlace(a, ea, nullptr, &onA, FindPtrNode(a->edges, ea));
    TrimAndPlace(b, eb, &onB, nullptr, FindPtrNode(b->edges, eb));
  } else if (Curve* join = NewLineCurve(&pa, &pb)) {
    Edge* line = NewEdge(a, join, 1);
    // The curve is freed here only if no edge was made to take it; after that, freeing the edge is
    // enough.
    if (!line) FreeCurve(join);
    else if (!AppendPtrListItem(a->edges, line)) FreeEdge(line);
  }
  FreePtrListAndItems(scratch, FreeCurveHitItem);
  return true;
}
