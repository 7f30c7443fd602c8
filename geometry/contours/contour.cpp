/*
 * Builds, copies, joins, trims and frees contour sets, contours and edges. Ownership runs
 * downwards: freeing a set frees its contours, a contour its edges and an edge its curve, while
 * owner and source pointers own nothing; the shell variants spare the members. When a constructor
 * or copy function fails, it releases what it allocated itself and returns null, and lists or
 * curves passed in stay with the caller.
 */
#include "geometry/contours/contour.h"

#include <cmath>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/record_pool.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/edge_query.h"

namespace {

RecordPool& EdgePool() {
  static RecordPool pool{nullptr, 0, 0, static_cast<int>(sizeof(Edge)), 0};
  return pool;
}

// While this is null, FreeContour frees the links list but not its items.
PtrItemFn g_linkDestructor = nullptr;

// Frees and unlinks every edge node from `from` up to (not including) `to`.
void FreeEdgeNodes(PtrList* list, PtrNode* from, const PtrNode* to) {
  while (from && from != to) {
    PtrNode* next = from->next;
    FreeEdge(static_cast<Edge*>(from->item));
    RemovePtrNode(list, from);
    from = next;
  }
}

void RemoveEdge(PtrList* list, Edge* e) {
  RemovePtrListItem(list, e);
  FreeEdge(e);
}

Contour* AllocContour() {
  auto* c = static_cast<Contour*>(KernelAlloc(sizeof(Contour)));
  if (c) *c = Contour{};
  return c;
}

void GrowBoxByEdgeCurve(Box2* box, const Edge* e) {
  if (e->curve) ExtendBoxByBox(box, &e->curve->box);
}

}  // namespace

void SetContourLinkDestructor(PtrItemFn destructor) { g_linkDestructor = destructor; }

// ---- Sets

ContourSet* NewContourSet(PtrList* contours) {
  auto* set = static_cast<ContourSet*>(KernelAlloc(sizeof(ContourSet)));
  if (!set) return nullptr;
  *set = ContourSet{contours, nullptr, nullptr};
  for (void* item : PtrItems(contours)) static_cast<Contour*>(item)->owner = set;
  return set;
}

ContourSet* NewContourSetOfContour(Contour* contour) {
  PtrList* list = NewPtrList();
  if (!list) return nullptr;
  if (!AppendPtrListItem(list, contour)) {
    FreePtrList(list);
    return nullptr;
  }
  ContourSet* set = NewContourSet(list);
  if (!set) FreePtrList(list);
  return set;
}

void FreeContourSet(ContourSet* set) {
  if (!set) return;
  FreePtrListAndItems(set->contours, FreeContourItem);
  KernelFree(set);
}

void FreeContourSetShell(ContourSet* set) {
  if (!set) return;
  FreePtrList(set->contours);
  KernelFree(set);
}

ContourSet* CopyContourSet(const ContourSet* set) {
  if (!set) return nullptr;
  PtrList* list = NewPtrList();
  if (!list) return nullptr;
  for (void* item : PtrItems(set->contours)) {
    Contour* copy = CopyContour(static_cast<Contour*>(item), nullptr, nullptr);
    if (!copy || !AppendPtrListItem(list, copy)) {
      // This copy is not in the list, so freeing the list would miss it; it may also be null.
      FreeContour(copy);
      FreePtrListAndItems(list, FreeContourItem);
      return nullptr;
    }
  }
  ContourSet* out = NewContourSet(list);
  if (!out) {
    FreePtrListAndItems(list, FreeContourItem);
    return nullptr;
  }
  out->aux = set->aux;
  // The source skips intermediate copies: with B copied from an original A, and C from B, the
  // source of C is A.
  out->source = set->source ? set->source : const_cast<ContourSet*>(set);
  return out;
}

// ---- Contours

Contour* NewContour(ContourSet* owner, PtrList* edges) {
  Contour* c = AllocContour();
  if (!c) return nullptr;
  c->owner = owner;
  c->edges = edges;
  if (GetPtrListCount(edges) > 0) {
    Point2 start;
    if (GetEdgeStartPoint(GetFirstEdge(c), &start)) SetBoxToPoint(&c->box, &start);
    for (void* item : PtrItems(edges)) {
      auto* e = static_cast<Edge*>(item);
      e->owner = c;
      GrowBoxByEdgeCurve(&c->box, e);
    }
    UpdateContourClosed(c);
  }
  return c;
}

// The edges move over and the caller keeps the emptied list. If no list can be allocated, contour
// is returned all the same and edges stays full.
Contour* AppendEdgesToContour(Contour* contour, PtrList* edges) {
  if (!contour || GetPtrListCount(edges) == 0) return contour;
  // An emptied list counts as none: its box is stale.
  const bool hadNone = GetPtrListCount(contour->edges) == 0;
  if (!contour->edges) contour->edges = NewPtrList();
  if (!contour->edges) return contour;
  if (hadNone) {
    Point2 start;
    if (GetEdgeStartPoint(static_cast<Edge*>(GetFirstPtrListItem(edges)), &start))
      SetBoxToPoint(&contour->box, &start);
  }
  // Owners and box come first, because ConcatPtrLists empties edges and nothing would be left to
  // walk.
  for (void* item : PtrItems(edges)) {
    auto* e = static_cast<Edge*>(item);
    e->owner = contour;
    GrowBoxByEdgeCurve(&contour->box, e);
  }
  ConcatPtrLists(contour->edges, edges);
  UpdateContourClosed(contour);
  return contour;
}

Contour* JoinContours(Contour* target, Contour* source) {
  if (!target || !source) return target;
  Edge* sourceFirst = GetFirstEdge(source);
  if (!target->edges && !sourceFirst) return target;
  if (GetLastEdge(target) && sourceFirst) CloseEdgeGap(GetLastEdge(target), sourceFirst);
  const bool targetHadNone = GetPtrListCount(target->edges) == 0;
  if (!target->edges) target->edges = NewPtrList();
  if (!target->edges) return target;
  if (targetHadNone && sourceFirst)
    target->box = sourceFirst->curve ? sourceFirst->curve->box : source->box;
  if (sourceFirst) {
    for (void* item : PtrItems(source->edges)) static_cast<Edge*>(item)->owner = target;
    ExtendBoxByBox(&target->box, &source->box);
    // The source contour survives with an empty edge list and still has to be freed separately.
    ConcatPtrLists(target->edges, source->edges);
  }
  UpdateContourClosed(target);
  return target;
}

// Copies the edges from first to last; null stands for that end of the list. With edges A, B, C,
// D, first B and last C give copies of B and C. The run does not wrap: first C and last A give C
// and D. A first that is not found gives an empty contour.
Contour* CopyContour(const Contour* contour, const Edge* first, const Edge* last) {
  if (!contour) return nullptr;
  PtrList* list = NewPtrList();
  if (!list) return nullptr;
  PtrNode* node = first ? FindPtrNode(contour->edges, first) : GetFirstPtrNode(contour->edges);
  if (!last) last = GetLastEdge(contour);
  for (; node; node = node->next) {
    Edge* copy = CopyEdge(static_cast<Edge*>(node->item));
    if (!copy || !AppendPtrListItem(list, copy)) {
      FreeEdge(copy);
      FreePtrListAndItems(list, FreeEdgeItem);
      return nullptr;
    }
    if (node->item == last) break;
  }
  // NewContour also makes the copied edges its own; CopyEdge had given them the old owner.
  Contour* out = NewContour(nullptr, list);
  if (!out) {
    FreePtrListAndItems(list, FreeEdgeItem);
    return nullptr;
  }
  out->attributes = contour->attributes;
  out->source = contour->source ? contour->source : const_cast<Contour*>(contour);
  return out;
}

// Cuts the contour down to first .. last. Edges outside are freed, and so is an end edge whose
// span shrinks to ParamResolution or less, so the caller's pointers to them must not be used
// afterwards.
int TrimContour(Contour* contour, Edge* first, const CurveParam* start, Edge* last,
                const CurveParam* end) {
  if (!contour || GetPtrListCount(contour->edges) == 0) return 0;
  PtrList* edges = contour->edges;
  if (!first) first = GetFirstEdge(contour);
  if (!last) last = GetLastEdge(contour);
  PtrNode* firstNode = FindPtrNode(edges, first);
  if (!firstNode) return UpdateContourClosed(contour);
  FreeEdgeNodes(edges, GetFirstPtrNode(edges), firstNode);
  SetEdgeRange(first, start, nullptr);
  // When one edge is both first and last, its span is judged only after end has been applied
  // below.
  if (first != last && EdgeParamSpan(first) <= ParamResolution) RemoveEdge(edges, first);
  // Looked up only now, since a last lying before first was freed above; in that case the tail is
  // not cut.
  if (PtrNode* lastNode = FindPtrNode(edges, last)) {
    SetEdgeRange(last, nullptr, end);
    FreeEdgeNodes(edges, lastNode->next, nullptr);
    if (EdgeParamSpan(last) <= ParamResolution) RemoveEdge(edges, last);
  }
  return UpdateContourClosed(contour);
}

void FreeContour(Contour* contour) {
  if (!contour) return;
  FreePtrListAndItems(contour->edges, FreeEdgeItem);
  if (g_linkDestructor)
    FreePtrListAndItems(contour->links, g_linkDestructor);
  else
    FreePtrList(contour->links);
  KernelFree(contour);
}

void FreeContourShell(Contour* contour) {
  if (!contour) return;
  FreePtrList(contour->edges);
  // Cleared so that FreeContour does not free the list again or touch the edges.
  contour->edges = nullptr;
  FreeContour(contour);
}

// ---- Edges

Edge* NewEdge(Contour* owner, Curve* curve, int sense) {
  // The record may be a reused one, so it is assigned as a whole below. On failure the curve stays
  // with the caller.
  auto* e = static_cast<Edge*>(PoolTake(EdgePool()));
  if (!e) return nullptr;
  *e = Edge{owner, curve, nullptr, nullptr, sense, 0, 0, {0, 0}};
  return e;
}

Edge* CopyEdge(const Edge* edge) {
  if (!edge) return nullptr;
  Curve* curve = nullptr;
  if (edge->curve) {
    curve = CopyCurve(edge->curve);
    if (!curve) return nullptr;
  }
  Edge* e = NewEdge(edge->owner, curve, edge->sense);
  if (!e) {
    FreeCurve(curve);
    return nullptr;
  }
  e->roles = edge->roles;
  e->corner = edge->corner;
  e->jointPoint = edge->jointPoint;
  e->source = edge->source ? edge->source : const_cast<Edge*>(edge);
  return e;
}

// Null means either that the copy failed or that the piece spans no more than ParamResolution; the
// caller cannot tell which.
Edge* CopyEdgePiece(const Edge* edge, const CurveParam* start, const CurveParam* end) {
  Edge* e = CopyEdge(edge);
  if (!e) return nullptr;
  SetEdgeRange(e, start, end);
  if (EdgeParamSpan(e) <= ParamResolution) {
    FreeEdge(e);
    return nullptr;
  }
  return e;
}

// Trims an arc whose range may run through the seam, where t = 2 meets t = 0. Without a wrap, edge
// is trimmed and returned. With one, a new piece runs from start to 2 and edge keeps 0 to end: a
// full circle trimmed to 1.5 .. 0.5 returns 1.5 .. 2 and leaves 0 .. 0.5 in edge. That piece is
// null if copying fails or it is too short.
Edge* TrimEdgeAcrossSeam(Edge* edge, const CurveParam* start, const CurveParam* end) {
  if (!edge || !edge->curve) return edge;
  const Curve* c = edge->curve;
  // The end is tested against the start as it stands once the start has been
  // applied: a full circle asked for 1.5 .. 0.5 wraps at its end.
  bool wraps = false;
  if (c->kind == kCurveArc && start && start->t > c->end.t) {
    wraps = true;
  } else {
    SetEdgeRange(edge, start, nullptr);
    wraps = c->kind == kCurveArc && end && end->t < c->start.t;
  }
  if (!wraps) {
    SetEdgeRange(edge, nullptr, end);
    return edge;
  }
  const CurveParam seamEnd = {2.0, 2};
  const CurveParam seamStart = {0.0, 0};
  Edge* piece = CopyEdgePiece(edge, start, &seamEnd);
  SetEdgeRange(edge, &seamStart, end);
  return piece;
}

void FreeEdge(Edge* edge) {
  if (!edge) return;
  FreeCurve(edge->curve);
  // Cleared because the pool may keep the record for reuse.
  edge->curve = nullptr;
  edge->owner = nullptr;
  PoolGive(EdgePool(), edge, nullptr);
}

void SetEdgeCacheSize(int n) { EdgePool().cacheSize = n; }

int GetLiveEdgeCount() { return EdgePool().live; }

// Adapters with the PtrItemFn signature, so that FreePtrListAndItems can free typed items.
void FreeEdgeItem(void* edge) { FreeEdge(static_cast<Edge*>(edge)); }
void FreeContourItem(void* contour) { FreeContour(static_cast<Contour*>(contour)); }
void FreeContourSetItem(void* set) { FreeContourSet(static_cast<ContourSet*>(set)); }
