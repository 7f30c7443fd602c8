/*
 * Builds closed contours out of loose curves, and regions out of contours. Curves become edges
 * tagged with their list's role bits, the edges are chained greedily by nearest ends, and closed
 * chains go on while the edges of open ones fall back into the edge list, from which their curves
 * return to the list of their role. While edges and chains are built, an item leaves its old list
 * only after the new holder has it, so a failed step does not lose it. Grouping oriented contours,
 * splitting by role and copying with a new start are separate entries that follow similar
 * ownership rules.
 */
#include "geometry/regions/region_composition.h"

#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_nesting.h"
#include "geometry/contours/edge_query.h"

namespace {

// The contour is reached through the owner of the record's edge, so call this before freeing
// either the record or the contour.
Contour* ContourOfRecord(const NestingRecord* r) { return r->where.edge->owner; }

double DistanceBetween(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// 0 inside, 1 outside, 2 on the contour x, for a point of y.
int ClassifyContourIn(const Contour* y, const Contour* x) {
  Point2 p;
  // One point stands for the whole of y, which is enough as long as the contours do not cross. A
  // contour without such a point gives 3, which callers match with no case, so it stays where it
  // is.
  if (!GetContourMidLocation(y, &p, nullptr)) return 3;
  return ClassifyPointInContour(x, &p);
}

void FreeRecords(PtrList* records) {
  for (void* item : PtrItems(records)) FreeNestingRecord(static_cast<NestingRecord*>(item));
  FreePtrList(records);
}

// The closed contours chained from both curve lists, oriented counter-clockwise.
PtrList* ComposeClosedContours(PtrList* curvesA, std::uint32_t rolesA, PtrList* curvesB,
                               std::uint32_t rolesB, double gap) {
  PtrList* edges = NewPtrList();
  if (!edges) return nullptr;
  if (curvesA) {
    NormalizeCurveList(curvesA);
    CurvesToEdges(curvesA, rolesA, edges);
  }
  if (curvesB) {
    NormalizeCurveList(curvesB);
    CurvesToEdges(curvesB, rolesB, edges);
  }
  PtrList* contours = ChainEdgesIntoContours(nullptr, edges, gap);
  if (contours)
    for (void* item : PtrItems(contours))
      OrientContour(static_cast<Contour*>(item), 1);  // counter-clockwise
  // By now edges holds the open chains' edges and those never chained. This empties it, also when
  // chaining returned null, so the plain list free below drops no edge.
  ReturnUnusedCurves(edges, curvesA, rolesA, curvesB, rolesB);
  FreePtrList(edges);
  return contours;
}

}  // namespace

PtrList* CurvesToEdges(PtrList* curves, std::uint32_t roles, PtrList* edges) {
  if (!edges && !(edges = NewPtrList())) return nullptr;
  // Works from the front and stops at the first failure, leaving the curves not yet converted in
  // the caller's list.
  while (GetPtrListCount(curves) > 0) {
    auto* c = static_cast<Curve*>(GetFirstPtrListItem(curves));
    Edge* e = NewEdge(nullptr, c, 1);
    if (!e) break;
    e->roles = roles;
    if (!AppendPtrListItem(edges, e)) {
      // The curve is still in curves here; detached, it is not freed along with the edge.
      e->curve = nullptr;
      FreeEdge(e);
      break;
    }
    RemoveFirstPtrNode(curves);
  }
  return edges;
}

// Compares both ends of each edge with both ends of the chain. With s = (0,0), e = (10,0) and an
// edge from (10,3) to (10,0), the end-to-start distance is 3 and end-to-end is 0, so the kind is
// kChainEndToEnd. Ties keep the earlier edge. Test the returned node, not the kind: when nothing
// is found kind is 0, which is also kChainStartToStart.
PtrNode* NearestChainEnd(const PtrList* edges, const Point2* s, const Point2* e, int* kind,
                         double* distance) {
  PtrNode* best = nullptr;
  double bestDistance = 0;
  int bestKind = 0;
  for (PtrNode* n = GetFirstPtrNode(edges); n; n = n->next) {
    Point2 p, q;
    const auto* edge = static_cast<const Edge*>(n->item);
    if (!GetEdgeStartPoint(edge, &p) || !GetEdgeEndPoint(edge, &q)) continue;
    const struct {
      const Point2* end;
      const Point2* point;
      int kind;
    } candidates[] = {{e, &p, kChainEndToStart},
                      {e, &q, kChainEndToEnd},
                      {s, &p, kChainStartToStart},
                      {s, &q, kChainStartToEnd}};
    for (const auto& c : candidates) {
      const double d = DistanceBetween(*c.end, *c.point);
      if (!best || d < bestDistance) best = n, bestDistance = d, bestKind = c.kind;
    }
  }
  if (kind) *kind = bestKind;
  if (distance) *distance = bestDistance;
  return best;
}

// The first edge seeds the chain, which then grows at whichever end has the nearest remaining
// edge. Edges used leave the list; the rest stay for the next chain.
void GrowEdgeChain(Contour* contour, PtrList* edges) {
  auto* first = static_cast<Edge*>(GetFirstPtrListItem(edges));
  if (!first) return;
  Point2 s, e;
  if (!GetEdgeStartPoint(first, &s) || !GetEdgeEndPoint(first, &e)) return;
  if (!AddEdgeToContour(contour, first, false)) return;
  RemoveFirstPtrNode(edges);
  while (GetPtrListCount(edges) > 0) {
    int kind;
    double d;
    PtrNode* n = NearestChainEnd(edges, &s, &e, &kind, &d);
    // Stops once the chain's own ends are at least as near each other as the next edge is. With 5
    // between the ends, an edge 2 away is added and one 5 away is not; a chain that has met itself
    // takes nothing more, even an edge touching its start. Distance has no other limit here.
    if (!n || DistanceBetween(s, e) <= d) break;
    auto* edge = static_cast<Edge*>(n->item);
    const bool atEnd = kind == kChainEndToStart || kind == kChainEndToEnd;
    // Like ends meeting means the edge runs against the chain, so its sense is flipped before it
    // is added, and flipped back if the contour refuses it.
    if (kind == kChainEndToEnd || kind == kChainStartToStart) edge->sense = -edge->sense;
    if (!AddEdgeToContour(contour, edge, !atEnd)) {
      if (kind == kChainEndToEnd || kind == kChainStartToStart) edge->sense = -edge->sense;
      break;
    }
    RemovePtrNode(edges, n);
    // Read after any flip, so the edge's far end becomes the chain's new end.
    if (atEnd) GetEdgeEndPoint(edge, &e);
    else GetEdgeStartPoint(edge, &s);
  }
}

Contour* ChainOneContour(ContourSet* owner, PtrList* edges, double gap) {
  Contour* c = NewContour(owner, nullptr);
  if (!c) return nullptr;
  GrowEdgeChain(c, edges);
  if (GetPtrListCount(c->edges) == 0) {
    FreeContour(c);
    return nullptr;
  }
  const auto* last = static_cast<const Edge*>(GetLastPtrListItem(c->edges));
  const auto* head = static_cast<const Edge*>(GetFirstPtrListItem(c->edges));
  // A role shared by the last and first edges means the contour starts inside a run. It is rotated
  // to start at the first role change: roles 1, 1, 2, 1 become 2, 1, 1, 1. If neighbours share a
  // role all the way round, the order stays.
  if (last->roles & head->roles) {
    for (PtrNode* n = c->edges->first->next; n; n = n->next) {
      const auto* e = static_cast<const Edge*>(n->item);
      if (!(e->roles & static_cast<const Edge*>(n->prev->item)->roles)) {
        RotatePtrList(c->edges, n);
        break;
      }
    }
  }
  CloseContourGaps(c, gap);
  // Comes after the gaps are closed, because ChainEdgesIntoContours sorts contours by this flag.
  UpdateContourClosed(c);
  return c;
}

PtrList* ChainEdgesIntoContours(ContourSet* owner, PtrList* edges, double gap) {
  PtrList* closed = NewPtrList();
  PtrList* open = NewPtrList();
  if (!closed || !open) {
    FreePtrList(closed);
    FreePtrList(open);
    return nullptr;
  }
  while (GetPtrListCount(edges) > 0) {
    Contour* c = ChainOneContour(owner, edges, gap);
    // A null contour means the front edge could not be used; going on would meet the same edge
    // again.
    if (!c) break;
    if (!AppendPtrListItem(c->closed ? closed : open, c)) {
      for (void* e : PtrItems(c->edges)) static_cast<Edge*>(e)->owner = nullptr;
      ConcatPtrLists(edges, c->edges);
      FreeContourShell(c);
    }
  }
  // Open chains are taken apart only after the loop above; returned earlier, their edges would be
  // chained again without end. The owner is cleared because the shell goes while the edges live
  // on.
  for (void* item : PtrItems(open)) {
    auto* c = static_cast<Contour*>(item);
    for (void* e : PtrItems(c->edges)) static_cast<Edge*>(e)->owner = nullptr;
    ConcatPtrLists(edges, c->edges);
    FreeContourShell(c);
  }
  FreePtrList(open);
  return closed;
}

void ReturnUnusedCurves(PtrList* edges, PtrList* curvesA, std::uint32_t rolesA, PtrList* curvesB,
                        std::uint32_t rolesB) {
  while (GetPtrListCount(edges) > 0) {
    auto* e = static_cast<Edge*>(GetFirstPtrListItem(edges));
    RemoveFirstPtrNode(edges);
    // Role A is tested first, so an edge carrying both roles returns its curve to curvesA.
    PtrList* target = (e->roles & rolesA) ? curvesA : (e->roles & rolesB) ? curvesB : nullptr;
    // Once the list holds the curve, the edge lets go of it. Without a matching list, or on a
    // failed append, the curve is freed with the edge.
    if (e->curve && target && AppendPtrListItem(target, e->curve)) e->curve = nullptr;
    FreeEdge(e);
  }
}

PtrList* ComposeRegionsFromCurves(PtrList* curvesA, std::uint32_t rolesA, PtrList* curvesB,
                                  std::uint32_t rolesB, double gap, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  PtrList* contours = ComposeClosedContours(curvesA, rolesA, curvesB, rolesB, gap);
  if (!contours) return nullptr;
  NestContoursIntoRegions(contours, out);
  // Contours nesting did not take are freed with their curves.
  FreePtrListAndItems(contours, FreeContourItem);
  return out;
}

PtrList* ComposeContoursFromCurves(PtrList* curvesA, std::uint32_t rolesA, PtrList* curvesB,
                                   std::uint32_t rolesB, double gap, PtrList* out) {
  PtrList* contours = ComposeClosedContours(curvesA, rolesA, curvesB, rolesB, gap);
  // With no out, the working list itself is the result. A failure gives null even when out was
  // passed.
  if (!contours || !out) return contours;
  ConcatPtrLists(out, contours);
  FreePtrList(contours);
  return out;
}

PtrList* GroupContoursIntoRegions(PtrList* contours, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  PtrList* records = SortContoursForNesting(contours);
  if (!records) return out;
  // Leading holes lie outside every boundary: they and all inside them go.
  while (GetPtrListCount(records) > 0) {
    auto* xr = static_cast<NestingRecord*>(GetFirstPtrListItem(records));
    if (xr->ccw) break;
    Contour* x = ContourOfRecord(xr);
    FreeNestingRecord(xr);
    RemoveFirstPtrNode(records);
    for (PtrNode* n = GetFirstPtrNode(records); n;) {
      PtrNode* next = n->next;
      auto* r = static_cast<NestingRecord*>(n->item);
      Contour* y = ContourOfRecord(r);
      const int k = ClassifyContourIn(y, x);
      if (k == 1 || k == 2) {
        RemovePtrListItem(contours, y);
        FreeContour(y);
        FreeNestingRecord(r);
        RemovePtrNode(records, n);
      }
      n = next;
    }
    RemovePtrListItem(contours, x);
    FreeContour(x);
  }
  while (GetPtrListCount(records) > 0 && GetPtrListCount(contours) > 0) {
    // Taking the last counter-clockwise record means that only holes follow it. For outer A, hole
    // h1, an island B inside h1 and B's hole h2, B takes h2 first and A then takes h1; starting
    // from A would pull B and h2 into A's region.
    PtrNode* rn = GetLastPtrNode(records);
    while (rn && !static_cast<NestingRecord*>(rn->item)->ccw) rn = rn->prev;
    if (!rn) break;
    Contour* outer = ContourOfRecord(static_cast<NestingRecord*>(rn->item));
    PtrList* list = NewPtrList();
    // Unplaced, the outer contour stays in contours for the caller to free.
    if (!list || !AppendPtrListItem(list, outer)) {
      FreePtrList(list);
      break;
    }
    RemovePtrListItem(contours, outer);
    PtrNode* n = rn->next;
    FreeNestingRecord(static_cast<NestingRecord*>(rn->item));
    RemovePtrNode(records, rn);
    while (n) {
      PtrNode* next = n->next;
      auto* r = static_cast<NestingRecord*>(n->item);
      Contour* y = ContourOfRecord(r);
      const int k = ClassifyContourIn(y, outer);
      // A hole touching the outer contour counts as inside. One that is not taken keeps its record
      // and may still fall to an outer contour earlier in the order.
      if ((k == 0 || k == 2) && AppendPtrListItem(list, y)) {
        RemovePtrListItem(contours, y);
        FreeNestingRecord(r);
        RemovePtrNode(records, n);
      }
      n = next;
    }
    // These contours have already left the input list, so a group with too little area is freed
    // here. Once made, the set owns the list, hence only one of the two is freed below.
    ContourSet* set = ContourListArea(list) > PointTolerance ? NewContourSet(list) : nullptr;
    if (set && AppendPtrListItem(out, set)) continue;
    if (set) FreeContourSet(set);
    else FreePtrListAndItems(list, FreeContourItem);
  }
  FreeRecords(records);
  return out;
}

PtrList* SplitContourByRole(const Contour* c, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  if (!c) return out;
  const double gap = 10 * PointTolerance;
  for (int pass = 0; pass < 2; ++pass) {
    PtrList* edges = NewPtrList();
    if (!edges) break;
    for (void* item : PtrItems(c->edges)) {
      const auto* e = static_cast<const Edge*>(item);
      // Pass 0 takes the edges without the island bit, including those with no role at all; pass 1
      // takes the island edges.
      if (((e->roles & kEdgeRoleIsland) != 0) != (pass == 1)) continue;
      Edge* copy = CopyEdge(e);
      if (copy && !AppendPtrListItem(edges, copy)) FreeEdge(copy);
    }
    Contour* part = GetPtrListCount(edges) > 0 ? NewContour(nullptr, nullptr) : nullptr;
    if (part) {
      GrowEdgeChain(part, edges);
      CloseContourGaps(part, gap);
      UpdateContourClosed(part);
      // The part is made of copies and only points back at c, so c must outlive any use of source.
      part->source = const_cast<Contour*>(c);
      part->attributes = pass == 0 ? 1 : 2;
      if (!AppendPtrListItem(out, part)) FreeContour(part);
    }
    // Frees the copies that the single chain of this pass did not take up.
    FreePtrListAndItems(edges, FreeEdgeItem);
  }
  return out;
}

Contour* CopyContourFrom(const Contour* c, const Point2* point, const ContourLocation* location) {
  Contour* copy = CopyContour(c, nullptr, nullptr);
  if (!copy) return nullptr;
  // Stays 1 when neither point nor location is given, which yields a plain copy. When both are
  // given, the point wins.
  int ok = 1;
  if (point) {
    ok = SplitContourNear(copy, point, true, nullptr);
  } else if (location) {
    // The location names an edge of c: find its copy at the same place.
    ContourLocation at = *location;
    // Both lists are walked in step, which relies on the copy keeping the edge order.
    PtrNode* m = GetFirstPtrNode(copy->edges);
    for (PtrNode* n = GetFirstPtrNode(c->edges); n && m; n = n->next, m = m->next)
      if (n->item == location->edge) at.edge = static_cast<Edge*>(m->item);
    ok = SplitContourAt(copy, &at);
  }
  if (!ok) {
    FreeContour(copy);
    return nullptr;
  }
  return copy;
}
