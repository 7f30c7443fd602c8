/*
 * Cuts a region into cells by horizontal cuts starting where its boundary turns back in y. A pass
 * collects the split points of the contours, sorts them from the top down, shoots a ray from each
 * towards +x and ties the ends of each cut together as a pair of links. It then walks cuts and
 * boundary stretches in turn until a cell closes. The links' flag words record which sides of a
 * cut are used, so links live only during a pass. A second pass treats the pieces turned by 180
 * degrees, and its cells are turned back before their cut edges are marked.
 */
#include "geometry/regions/region_cells.h"

#include <cmath>

#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_transforms.h"
#include "geometry/contours/edge_query.h"
#include "geometry/curves/bulge_arc.h"
#include "geometry/regions/link.h"
#include "geometry/regions/probe_hits.h"

// Use counts in a cut link's flag word while the cells are traced.
namespace {

constexpr std::uint32_t kCutUnused = 8;
constexpr std::uint32_t kCutLeftFrom = 4;  // the cut was taken away from this link
constexpr std::uint32_t kCutReached = 2;   // the cut was taken towards this link
constexpr std::uint32_t kCutDone = 1;

bool Takes(const Edge* e, std::uint32_t mask) { return mask == 0 || (e->roles & mask) != 0; }

bool UnitEndTangent(bool atEnd, const Edge* e, Point2* t) {
  Point2 v;
  if (!(atEnd ? GetEdgeEndTangent(e, &v) : GetEdgeStartTangent(e, &v))) return false;
  return NormalizeVector(&v, t);
}

bool AtEitherEdgeEnd(const Edge* e, const CurveParam& p) {
  CurveParam s, t;
  GetEdgeStartParam(e, &s);
  GetEdgeEndParam(e, &t);
  return std::fabs(p.t - s.t) <= ParamResolution || std::fabs(p.t - t.t) <= ParamResolution;
}

bool AddSplitPoint(PtrList* out, const Contour* contour, Edge* e, const CurveParam& param,
                   const Point2& p) {
  // A point already listed for this contour is a success, not a failure. Points of different
  // contours at the same place are both kept.
  for (void* item : PtrItems(out)) {
    const auto* s = static_cast<const SplitPoint*>(item);
    if (s->edge->owner == contour && PointsEqual(&s->point, &p)) return true;
  }
  auto* s = static_cast<SplitPoint*>(KernelAlloc(sizeof(SplitPoint)));
  if (!s) return false;
  *s = {p, p, e, nullptr, param};
  if (AppendPtrListItem(out, s)) return true;
  KernelFree(s);
  return false;
}

// Side (+1 above, -1 below, 0 none) where the contour leaves the height y,
// walking from e backward or forward over edge middle points.
int SideLeaving(const Edge* e, double y, bool forward) {
  const Contour* c = e->owner;
  const int n = GetPtrListCount(c->edges);
  const Edge* at = e;
  // At most one round; a contour that stays within the tolerance of y, or an open one that ends
  // first, gives 0.
  for (int i = 0; i < n && at; ++i) {
    Point2 m;
    if (GetEdgeMidPoint(at, &m) && std::fabs(m.y - y) > PointTolerance) return m.y > y ? 1 : -1;
    const Edge* next = forward ? GetNextEdge(at) : GetPrevEdge(at);
    if (!next && c->closed) {
      next = forward ? GetFirstEdge(c) : GetLastEdge(c);
    }
    at = next;
  }
  return 0;
}

// Without a horizontal tangent on both sides the joint stands. Of a horizontal line only the
// right-hand end passes: a line e1 run towards -x ends at its left, and a line e2 run towards +x
// starts there. The contour must then leave the height on the same side both ways; -1 before and 1
// after is a mere step and is refused.
bool PlateauHolds(const Edge* e1, const Edge* e2, const Point2& t1, const Point2& t2, double y) {
  if (std::fabs(t1.y) > PointTolerance || std::fabs(t2.y) > PointTolerance) return true;
  if (e1->curve->kind == kCurveLine && t1.x < 0) return false;
  if (e2->curve->kind == kCurveLine && t1.x > 0) return false;
  const int before = SideLeaving(e1, y, false), after = SideLeaving(e2, y, true);
  return before != 0 && before == after;
}

}  // namespace

bool CollectSplitPoints(const Contour* contour, std::uint32_t mask, bool jointFlag, PtrList* out) {
  if (!contour || !out) return false;
  // Interior extremes in y where the material lies beyond the extreme.
  for (void* item : PtrItems(contour->edges)) {
    auto* e = static_cast<Edge*>(item);
    if (!Takes(e, mask) || !e->curve) continue;
    PtrListOwner extremes(NewPtrList());
    if (!extremes) return false;
    CurveAxisExtremes(e->curve, 1, extremes.get());
    bool ok = true;
    for (void* x : PtrItems(extremes.get())) {
      const auto* ex = static_cast<const CurveExtreme*>(x);
      Point2 p, t;
      // Extremes at an edge's ends are left to the joint loop below, which sees both neighbours.
      if (ok && !AtEitherEdgeEnd(e, ex->param) && EdgePointTangentAt(e, &ex->param, &p, &t)) {
        // With the material on the left of travel, t.x < 0 puts it below the point and t.x > 0
        // above it.
        const bool split = ex->side < 0 ? t.x < 0 : t.x > 0;
        if (split && !AddSplitPoint(out, contour, e, ex->param, p)) ok = false;
      }
    }
    ForEachPtrListItem(extremes.get(), KernelFree);
    if (!ok) return false;
  }
  // Joints where the y direction reverses and the contour does not turn left.
  for (PtrNode* n = GetFirstPtrNode(contour->edges); n; n = n->next) {
    PtrNode* m = n->next ? n->next : (contour->closed ? contour->edges->first : nullptr);
    // A closed contour of one edge would be paired with itself.
    if (!m || m == n) continue;
    auto* e1 = static_cast<Edge*>(n->item);
    auto* e2 = static_cast<Edge*>(m->item);
    if (!Takes(e1, mask) || !Takes(e2, mask)) continue;
    Point2 t1, t2;
    if (!UnitEndTangent(true, e1, &t1) || !UnitEndTangent(false, e2, &t2)) continue;
    // A horizontal tangent counts as either direction, so the ends of a plateau qualify too.
    const bool reverses = (t1.y >= -ParamResolution && t2.y <= ParamResolution) ||
                          (t2.y >= -ParamResolution && t1.y <= ParamResolution);
    // Tangents (0, 1) and (0.6, -0.8) give the product -0.6, a right turn, and stay; a left turn
    // is a corner of the material that needs no cut.
    if (!reverses || CrossProduct(&t1, &t2) > ParamResolution) continue;
    CurveParam end;
    Point2 p;
    if (!GetEdgeEndParam(e1, &end) || !GetEdgeEndPoint(e1, &p)) continue;
    if (!jointFlag && !PlateauHolds(e1, e2, t1, t2, p.y)) continue;
    if (!AddSplitPoint(out, contour, e1, end, p)) return false;
  }
  return true;
}

namespace {

// Higher points come first, and at equal height the one further right, which lets MakeCutLinks end
// a cut at the previous point. Equal points count as in order, so they need no swap.
bool SplitPointsInOrder(void* x, void* y) {
  const auto* a = static_cast<const SplitPoint*>(x);
  const auto* b = static_cast<const SplitPoint*>(y);
  if (std::fabs(a->point.y - b->point.y) > PointTolerance) return a->point.y > b->point.y;
  return a->point.x >= b->point.x;
}

void FreeSplitPointItem(void* s) { KernelFree(s); }

// A link is in order when its edge runs towards +x exactly when its partner
// lies to its left.
bool LinkInOrder(const Link* l) {
  Point2 t;
  if (!l->partner || !EdgeTangentAt(l->edge, &l->param, &t)) return true;
  return (t.x > 0) == (l->partner->point.x < l->point.x);
}

void OrderLinksAtSamePoint(Contour* c) {
  if (!c->links) return;
  for (PtrNode* n = c->links->first; n && n->next; n = n->next) {
    auto* a = static_cast<Link*>(n->item);
    auto* b = static_cast<Link*>(n->next->item);
    // Coming from the left, the walk must meet the cut to the left first, and the other way round;
    // otherwise it would pass the cut that closes its cell.
    if (PointsEqual(&a->point, &b->point) && !LinkInOrder(a)) {
      SwapPtrNodeData(n, n->next);
      // The links keep their list nodes, so these must follow the swap.
      a->node = n->next;
      b->node = n;
    }
  }
}

// Cuts from the split points in order; a split point without a cut is
// dropped.
void MakeCutLinks(ContourSet* region, PtrList* splits) {
  const SplitPoint* previous = nullptr;
  for (PtrNode* n = GetFirstPtrNode(splits); n;) {
    PtrNode* next = n->next;
    auto* s = static_cast<SplitPoint*>(n->item);
    Point2 cut;
    ContourLocation at = {nullptr, {0, 0}};
    bool made = false;
    if (NearestRayHitOnSet(region, &s->point, 0.0, &cut, &at)) {
      // No hit, but the previous point at this height lies to the right: with previous (6, 4), the
      // point (2, 4) is cut to (6, 4).
      made = true;
    } else if (previous && std::fabs(previous->point.y - s->point.y) <= PointTolerance) {
      cut = previous->point;
      at = {previous->edge, previous->param};
      made = true;
    }
    if (made && PointsEqual(&cut, &s->point)) made = false;
    // From a joint the ray may run along the boundary or away from the material, so the middle of
    // the cut decides: (2, 4) and (8, 4) test (5, 4).
    if (made && AtEitherEdgeEnd(s->edge, s->param)) {
      const Point2 mid = {(cut.x + s->point.x) / 2, (cut.y + s->point.y) / 2};
      made = ClassifyPointInRegion(region, &mid) == 0;
    }
    // Two cuts must not end at the same place; the earlier one, with its split point, is kept.
    if (made && previous && PointsEqual(&previous->cutPoint, &cut)) made = false;
    if (made && at.edge) {
      s->cutPoint = cut;
      s->link = NewLinkPairOrdered(at.edge, &at.param, kCutUnused, &cut, s->edge, &s->param,
                                   kCutUnused, &s->point, true, false);
    }
    // Split points that stay have a link with a partner, so the tracing below reads both without a
    // test.
    if (s->link && s->link->partner) {
      previous = s;
    } else {
      if (s->link) RemoveLinkPair(s->link);
      RemovePtrNode(splits, n);
      KernelFree(s);
    }
    n = next;
  }
  for (void* item : PtrItems(region->contours)) OrderLinksAtSamePoint(static_cast<Contour*>(item));
}

void CountUse(Link* l, bool leaving) {
  // The first use turns 8 into 4 or 2 by direction, the second turns either into 1.
  if (l->flags == kCutUnused)
    l->flags = leaving ? kCutLeftFrom : kCutReached;
  else
    l->flags = kCutDone;
}

// Drops the split points whose cut has been taken from both sides, except
// keep (the one the cell started from).
void DropUsedSplitPoints(PtrList* splits, const SplitPoint* keep) {
  for (PtrNode* n = GetFirstPtrNode(splits); n;) {
    PtrNode* next = n->next;
    auto* s = static_cast<SplitPoint*>(n->item);
    // The starting point is kept because TraceCell still needs it after its loop.
    if (s != keep && s->link->flags == kCutDone) {
      RemovePtrNode(splits, n);
      KernelFree(s);
    }
    n = next;
  }
}

bool AddCutEdge(const Link* from, const Link* to, PtrList* edges) {
  Curve* line = NewLineCurve(&from->point, &to->point);
  Edge* e = line ? NewEdge(nullptr, line, 1) : nullptr;
  if (!e) {
    FreeCurve(line);
    return false;
  }
  e->roles = kCellCutTracing;
  if (AppendPtrListItem(edges, e)) return true;
  FreeEdge(e);
  return false;
}

// The boundary from link a forward to link b; all the way round when a is b.
void AddBoundary(const Link* a, const Link* b, PtrList* edges) {
  // Happens when a contour carries one link, such as an island tied by a single cut: the walk goes
  // round it and returns along the same cut.
  if (a == b) {
    CollectEdgesBetween(a->edge, &a->param, GetLastEdge(a->edge->owner), nullptr, 0, edges);
    CollectEdgesBetween(nullptr, nullptr, a->edge, &a->param, 0, edges);
    return;
  }
  CollectEdgesBetween(a->edge, &a->param, b->edge, &b->param, 0, edges);
}

// One cell from the first split point's link; false when the walk fails.
bool TraceCell(PtrList* splits, PtrList* cells) {
  auto* first = static_cast<SplitPoint*>(GetFirstPtrListItem(splits));
  Link* start = first->link;
  // The start link's flag tells which side of its cut is open. If unused or only reached, the cell
  // leaves through the cut first; if already left from, it follows the boundary first and comes
  // back through the cut.
  const bool cutFirst = start->flags == kCutUnused || start->flags == kCutReached;
  PtrList* edges = NewPtrList();
  if (!edges) return false;
  Link* at = start;
  // Every step takes one cut; a cut serves at most two cells.
  int steps = 2 * GetPtrListCount(splits) + 2;
  bool ok = true;
  do {
    // With 3 split points at most 8 steps are allowed, so a walk that never returns to start ends
    // as a failure.
    if (--steps < 0) {
      ok = false;
      break;
    }
    if (cutFirst) {
      Link* p = at->partner;
      Link* next = NextLinkOnContour(p);
      if (!p || !next || !AddCutEdge(at, p, edges)) {
        ok = false;
        break;
      }
      AddBoundary(p, next, edges);
      CountUse(at, true);
      CountUse(p, false);
      at = next;
    } else {
      Link* next = NextLinkOnContour(at);
      if (!next || !next->partner) {
        ok = false;
        break;
      }
      AddBoundary(at, next, edges);
      if (!AddCutEdge(next, next->partner, edges)) {
        ok = false;
        break;
      }
      CountUse(at, false);
      CountUse(next, true);
      at = next->partner;
    }
    DropUsedSplitPoints(splits, first);
  } while (at != start);
  if (ok && GetPtrListCount(edges) > 0) {
    Contour* cell = NewContour(nullptr, edges);
    // The new contour owns the edge list, so the list must not be freed below; without a contour
    // it still is.
    if (cell && AppendPtrListItem(cells, cell)) edges = nullptr;
    else if (cell) {
      FreeContour(cell);
      edges = nullptr;
    }
  }
  if (edges) FreePtrListAndItems(edges, FreeEdgeItem);
  // While only one side of the cut is used, the point stays at the head and the next call traces
  // the cell on the other side.
  if (!ok || start->flags == kCutDone) {
    RemovePtrListItem(splits, first);
    KernelFree(first);
  }
  return ok;
}

void MarkCutEdges(Contour* cell) {
  for (void* item : PtrItems(cell->edges)) {
    auto* e = static_cast<Edge*>(item);
    if (!(e->roles & kCellCutTracing)) continue;
    Point2 t;
    GetEdgeStartTangent(e, &t);
    // The tracing bit gives way to the direction, 0x200 becoming 0x10 or 0x8. This must follow the
    // turn back, as a half turn reverses t.x.
    e->roles = (e->roles & ~kCellCutTracing) | (t.x > 0 ? kCellCutTowardsPlusX : kCellCutTowardsMinusX);
  }
}

Point2 FirstContourCentre(const ContourSet* region) {
  Point2 z = {0, 0};
  if (const auto* c = static_cast<const Contour*>(GetFirstPtrListItem(region->contours)))
    BoxCentre(&c->box, &z);
  return z;
}

}  // namespace

PtrList* CutRegionAtSplitPoints(ContourSet* region, std::uint32_t mask, bool jointFlag,
                                PtrList* cells) {
  if (!region || GetPtrListCount(region->contours) == 0) return nullptr;
  PtrList* splits = NewPtrList();
  if (!splits) return nullptr;
  for (void* item : PtrItems(region->contours)) {
    if (!CollectSplitPoints(static_cast<Contour*>(item), mask, jointFlag, splits)) {
      FreePtrListAndItems(splits, FreeSplitPointItem);
      return nullptr;
    }
  }
  const bool created = !cells;
  if (!cells) cells = NewPtrList();
  if (!cells) {
    FreePtrListAndItems(splits, FreeSplitPointItem);
    return nullptr;
  }
  BubbleSortPtrList(splits, SplitPointsInOrder);
  MakeCutLinks(region, splits);
  if (GetPtrListCount(splits) > 0) {
    while (GetPtrListCount(splits) > 0) {
      // A failed walk ends the pass, but cells finished before it stay in the list.
      if (!TraceCell(splits, cells)) break;
    }
    FreeSetLinks(region);
  } else {
    // Nothing was cut, so the result is a copy of the first contour alone, without the islands.
    auto* outer = static_cast<Contour*>(GetFirstPtrListItem(region->contours));
    if (Contour* copy = CopyContour(outer, nullptr, nullptr)) {
      if (!AppendPtrListItem(cells, copy)) FreeContour(copy);
    }
  }
  FreePtrListAndItems(splits, FreeSplitPointItem);
  (void)created;
  return cells;
}

PtrList* MakeRegionCellsWithFlag(ContourSet* region, std::uint32_t firstMask,
                                 std::uint32_t secondMask, bool jointFlag, PtrList* cells) {
  if (!region || GetPtrListCount(region->contours) == 0) return cells;
  // The first pass gets a list of its own, because its pieces are only input to the second and are
  // freed here.
  PtrList* pieces = CutRegionAtSplitPoints(region, firstMask, jointFlag, nullptr);
  if (!pieces) return cells;
  if (!cells) cells = NewPtrList();
  if (!cells) {
    FreePtrListAndItems(pieces, FreeContourItem);
    return nullptr;
  }
  const Point2 z = FirstContourCentre(region);
  PtrNode* before = GetLastPtrNode(cells);
  for (void* item : PtrItems(pieces)) {
    auto* piece = static_cast<Contour*>(item);
    RotateContourCS(piece, &z, -1.0, 0.0);
    ContourSet* one = NewContourSetOfContour(piece);
    if (!one) continue;
    // The result is not taken over: null means this piece gave nothing, while cells still holds
    // the earlier ones. The tracing role on first-pass cuts is not yet replaced, so secondMask is
    // tested against it too.
    CutRegionAtSplitPoints(one, secondMask, true, cells);
    // Only the wrapper goes; the piece still belongs to pieces.
    FreeContourSetShell(one);
  }
  FreePtrListAndItems(pieces, FreeContourItem);
  for (PtrNode* n = before ? before->next : GetFirstPtrNode(cells); n; n = n->next) {
    auto* cell = static_cast<Contour*>(n->item);
    RotateContourCS(cell, &z, -1.0, 0.0);
    MarkCutEdges(cell);
  }
  return cells;
}

PtrList* MakeRegionCells(ContourSet* region, std::uint32_t firstMask, std::uint32_t secondMask,
                         PtrList* cells) {
  return MakeRegionCellsWithFlag(region, firstMask, secondMask, true, cells);
}
