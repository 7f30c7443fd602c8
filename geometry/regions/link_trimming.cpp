/*
 * Cuts contours into pieces between consecutive links, keeps the pieces that a rule accepts by the
 * flags of their two links, and chains the kept ones end to start into new contours.
 * CollectLinkPieces fills a list that TraceLinkPieces then consumes; the pieces point into the
 * source contours, so those must keep their edges until tracing has copied them.
 * ResolveContourOverlaps makes and classifies its own links, while IntersectLinkedSets relies on
 * links that are already there. SplitSelfIntersections uses no pieces: it walks from link to
 * partner and removes one pair for each loop it cuts.
 */
#include "geometry/regions/link_trimming.h"

#include <cmath>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/link.h"
#include "geometry/regions/link_classify.h"
#include "geometry/regions/link_cleaning.h"
#include "geometry/regions/link_creation.h"

namespace {

double Distance(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Has(const Link* l, std::uint32_t bits) { return (l->flags & bits) != 0; }

// The piece's middle: on one edge the parameter midpoint, otherwise that of
// the longer of its parts on the two links' edges.
int PieceMiddlePoint(const LinkPiece* piece, Point2* p) {
  if (piece->startEdge == piece->endEdge)
    return EdgePointBetween(piece->startEdge, &piece->startParam, &piece->endParam, p);
  // Lengths are compared in parameters, not distance, and edges between the two are ignored. With
  // 8 to 10 left on the start edge and 0 to 5 used on the end edge, 2 is less than 5, so the
  // middle is taken on the end edge.
  CurveParam end, start;
  if (!GetEdgeEndParam(piece->startEdge, &end) || !GetEdgeStartParam(piece->endEdge, &start))
    return 0;
  if (std::fabs(end.t - piece->startParam.t) >= std::fabs(piece->endParam.t - start.t))
    return EdgePointBetween(piece->startEdge, &piece->startParam, &end, p);
  return EdgePointBetween(piece->endEdge, &start, &piece->endParam, p);
}

// Tests only the piece's middle, against every clockwise contour but its own. When no middle can
// be computed the piece counts as outside and is kept.
bool InsideOtherHole(const LinkPiece* piece, const PtrList* contours) {
  Point2 mid;
  if (!PieceMiddlePoint(piece, &mid)) return false;
  for (void* item : PtrItems(contours)) {
    const auto* c = static_cast<const Contour*>(item);
    if (c == piece->startEdge->owner || GetContourOrientation(c) != kClockwise) continue;
    if (ClassifyPointInContour(c, &mid) == 1) return true;
  }
  return false;
}

// Pieces run only between links, so both ends of the contour need one. With links at 3 and 7 on a
// single edge from 0 to 10, only 3 to 7 would be a piece; end links add 0 to 3 and 7 to 10.
void MarkOverlapEnds(Contour* c) {
  Edge* first = GetFirstEdge(c);
  Edge* last = GetLastEdge(c);
  if (!first || !last) return;
  CurveParam s, f;
  if (!GetEdgeStartParam(first, &s) || !GetEdgeEndParam(last, &f)) return;
  Link* head = GetFirstLink(c);
  // A link already at the start is reused rather than doubled. LinkDeleted has to be cleared,
  // because the purge that follows the marking would otherwise remove the link again.
  if (head && head->edge == first && std::fabs(head->param.t - s.t) <= ParamResolution) {
    UnpairLink(head);
    head->flags = (head->flags & ~LinkDeleted) | LinkAfterLeft;
  } else {
    NewLinkPair(first, &s, nullptr, nullptr, 8, nullptr);
  }
  Link* tail = GetLastLink(c);
  if (tail && tail->edge == last && std::fabs(tail->param.t - f.t) <= ParamResolution) {
    UnpairLink(tail);
    tail->flags = (tail->flags & ~LinkDeleted) | LinkBeforeLeft;
  } else {
    NewLinkPair(last, &f, nullptr, nullptr, 2, nullptr);
  }
}

// Copies of the contour's part from link a to link b.
bool CopyBetweenLinks(const Link* a, const Link* b, PtrList* edges) {
  return CollectEdgesBetween(a->edge, &a->param, b->edge, &b->param, 0, edges) != 0;
}

}  // namespace

// Two links at one corner but on different edges are not caught here; such a piece yields no edges
// and is passed over in TraceLinkPieces.
bool IsEmptyLinkPiece(const Link* l, const Link* m) {
  return l->edge == m->edge && std::fabs(l->param.t - m->param.t) <= ParamResolution;
}

bool OverlapPieceRule(const Link* l, const Link* m) {
  if (IsEmptyLinkPiece(l, m)) return false;
  return (Has(l, LinkAfterLeft) && Has(m, LinkBeforeLeft)) ||
         (Has(l, LinkAfterOpposite) && Has(m, LinkBeforeOpposite)) ||
         (Has(l, LinkAfterOpposite) && Has(m, LinkAfterLeft)) ||
         (Has(l, LinkBeforeLeft) && Has(m, LinkBeforeOpposite));
}

// Stretches that run the same way on both contours are accepted here and not by
// SecondSetPieceRule, so a shared boundary enters the result once, from the first set.
bool FirstSetPieceRule(const Link* l, const Link* m) {
  if (IsEmptyLinkPiece(l, m)) return false;
  return (Has(l, LinkAfterLeft) && Has(m, LinkBeforeLeft)) ||
         (Has(l, LinkAfterSame) && Has(m, LinkBeforeSame));
}

bool SecondSetPieceRule(const Link* l, const Link* m) {
  if (IsEmptyLinkPiece(l, m)) return false;
  return Has(l, LinkAfterLeft) && Has(m, LinkBeforeLeft);
}

namespace {
bool StartsAt(const PtrList* pieces, const Point2& p, double within) {
  for (void* item : PtrItems(pieces))
    if (Distance(static_cast<const LinkPiece*>(item)->startPoint, p) < within) return true;
  return false;
}
}  // namespace

void FreeLinkPiece(LinkPiece* piece) {
  if (piece) KernelFree(piece);
}

void FreeLinkPieceItem(void* piece) { FreeLinkPiece(static_cast<LinkPiece*>(piece)); }

// A contour with n links offers n - 1 candidate pieces; the stretch from the last link round to
// the first is not among them. When memory runs out, the pieces appended so far stay in the list.
void CollectLinkPieces(Contour* c, LinkPieceRule rule, PtrList* pieces) {
  if (!c || !c->links || !pieces) return;
  // Must come before the walk: a deleted link between two live ones would split their stretch in
  // two.
  PurgeDeletedLinks(c, false);
  for (PtrNode* n = GetFirstPtrNode(c->links); n && n->next; n = n->next) {
    const auto* l = static_cast<const Link*>(n->item);
    const auto* m = static_cast<const Link*>(n->next->item);
    if (!rule(l, m)) continue;
    auto* piece = static_cast<LinkPiece*>(KernelAlloc(sizeof(LinkPiece)));
    if (!piece) return;
    *piece = {l->edge, l->param, m->edge, m->param, l->point, m->point};
    // The end points are recomputed on the contour's own edge, since the tracer joins pieces by
    // comparing these points.
    EdgePointAt(l->edge, &l->param, &piece->startPoint);
    EdgePointAt(m->edge, &m->param, &piece->endPoint);
    if (!AppendPtrListItem(pieces, piece)) {
      FreeLinkPiece(piece);
      return;
    }
  }
}

// Starts with the first piece in the list and takes every piece it uses out of it. Gives a closed
// loop when the walk returns to its start, an open contour when no piece continues it, and null
// when no edges were gathered, even though pieces may have been consumed.
Contour* TraceOnePieceLoop(PtrList* pieces) {
  if (GetPtrListCount(pieces) == 0) return nullptr;
  // Two reaches: join is the largest gap that may be bridged, immediate the gap that counts as the
  // same point. With a PointTolerance of 0.01 and a factor of 2 they are 0.02 and 0.001.
  const double join = GetContourToleranceFactor() * PointTolerance;
  const double immediate = 0.1 * PointTolerance;
  PtrList* edges = NewPtrList();
  if (!edges) return nullptr;
  PtrNode* node = GetFirstPtrNode(pieces);
  const Point2 start = static_cast<LinkPiece*>(node->item)->startPoint;
  while (node) {
    auto* piece = static_cast<LinkPiece*>(node->item);
    CollectEdgesBetween(piece->startEdge, &piece->startParam, piece->endEdge, &piece->endParam, 0,
                        edges);
    // Copied out because the piece is freed before its end is compared with anything.
    const Point2 end = piece->endPoint;
    FreeLinkPiece(piece);
    RemovePtrNode(pieces, node);
    const double closing = Distance(end, start);
    // A loose closure, within join but not immediate, is refused while another piece starts right
    // at this end, so the walk follows the exact continuation first. The edge count keeps a piece
    // of no length, whose end is its start, from closing an empty loop.
    if (GetPtrListCount(edges) > 0 && closing <= join &&
        (closing < immediate || !StartsAt(pieces, end, immediate))) {
      Contour* loop = NewContour(nullptr, edges);
      if (!loop) {
        FreePtrListAndItems(edges, FreeEdgeItem);
        return nullptr;
      }
      loop->closed = 1;
      return loop;
    }
    // The first piece starting within immediate wins at once; failing that, the nearest start
    // within join. If neither exists, node stays null and the walk ends open.
    node = nullptr;
    double best = 0;
    for (PtrNode* n = GetFirstPtrNode(pieces); n; n = n->next) {
      const double d = Distance(static_cast<LinkPiece*>(n->item)->startPoint, end);
      if (d < immediate) {
        node = n;
        break;
      }
      if (d <= join && (!node || d < best)) {
        node = n;
        best = d;
      }
    }
  }
  if (GetPtrListCount(edges) == 0) {
    FreePtrList(edges);
    return nullptr;
  }
  Contour* open = NewContour(nullptr, edges);
  if (!open) FreePtrListAndItems(edges, FreeEdgeItem);
  return open;
}

PtrList* TraceLinkPieces(PtrList* pieces, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  while (GetPtrListCount(pieces) > 0) {
    const int before = GetPtrListCount(pieces);
    Contour* c = TraceOnePieceLoop(pieces);
    // A piece of no length (two links at one corner, on two edges) gives
    // no loop; the pieces after it still do. Only a walk that took no
    // piece ends the tracing.
    if (!c && GetPtrListCount(pieces) < before) continue;
    if (!c) break;
    // Closed loops with next to no area, such as a stretch traced there and back, are dropped.
    // Open contours are kept whatever they enclose, so that the caller can see that a loop failed
    // to close.
    if (c->closed && std::fabs(ContourArea(c)) <= PointTolerance) {
      FreeContour(c);
      continue;
    }
    if (!AppendPtrListItem(out, c)) FreeContour(c);
  }
  return out;
}

namespace {

// The order matters: links are created, thinned and classified on all contours before the ends are
// marked, and purged only after that, because marking can revive a deleted link. The contours'
// links are freed at the end, so a second round starts clean.
void ResolveOverlapsOnce(PtrList* contours, PtrList* out) {
  LinkContourList(contours, false, false);
  for (void* item : PtrItems(contours)) {
    auto* c = static_cast<Contour*>(item);
    while (!RemoveDuplicateLinks(c)) {
    }
    while (!RemoveCancellingLinks(c)) {
    }
    ClassifyLinks(c, nullptr);
  }
  for (void* item : PtrItems(contours)) MarkOverlapEnds(static_cast<Contour*>(item));
  for (void* item : PtrItems(contours)) PurgeDeletedLinks(static_cast<Contour*>(item), true);
  PtrListOwner pieces(NewPtrList());
  if (pieces) {
    for (void* item : PtrItems(contours))
      CollectLinkPieces(static_cast<Contour*>(item), OverlapPieceRule, pieces.get());
    for (PtrNode* n = GetFirstPtrNode(pieces.get()); n;) {
      PtrNode* next = n->next;
      if (InsideOtherHole(static_cast<LinkPiece*>(n->item), contours)) {
        FreeLinkPiece(static_cast<LinkPiece*>(n->item));
        RemovePtrNode(pieces.get(), n);
      }
      n = next;
    }
    TraceLinkPieces(pieces.get(), out);
    // Tracing can stop early when memory runs out; the pieces it left are freed here.
    for (void* item : PtrItems(pieces.get())) FreeLinkPieceItem(item);
  }
  for (void* item : PtrItems(contours)) FreeContourLinks(static_cast<Contour*>(item));
}

// True for an empty list, so a first round that traced nothing is not repeated.
bool AllClosed(const PtrList* contours) {
  for (void* item : PtrItems(contours))
    if (!static_cast<const Contour*>(item)->closed) return false;
  return true;
}

// A copy of the contour that starts in the middle of its longest edge.
Contour* RestartedCopy(const Contour* c) {
  Contour* copy = CopyContour(c, nullptr, nullptr);
  if (!copy) return nullptr;
  Edge* longest = nullptr;
  double most = -1;
  for (void* item : PtrItems(copy->edges)) {
    auto* e = static_cast<Edge*>(item);
    Point2 a, m, b;
    if (!GetEdgeStartPoint(e, &a) || !GetEdgeMidPoint(e, &m) || !GetEdgeEndPoint(e, &b)) continue;
    // Measured through the midpoint so that a full circle does not count as zero: with radius 5
    // the start and end coincide, but the two chords add up to 20.
    const double length = Distance(a, m) + Distance(m, b);
    if (length > most) most = length, longest = e;
  }
  ContourLocation at;
  Point2 mid;
  if (longest && GetEdgeMidLocation(longest, &mid, &at)) SplitContourAt(copy, &at);
  return copy;
}

}  // namespace

PtrList* ResolveContourOverlaps(PtrList* contours, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  PtrListOwner first(NewPtrList());
  if (!first) return out;
  ResolveOverlapsOnce(contours, first.get());
  // Closed contours give closed loops. Where a contour starts at a place
  // another meets it (a side along the other's, a circle touching it), the
  // pieces at its start and end can be kept on one contour and dropped on
  // the other, and the loops break open: what they bounded is lost. Such
  // contours are resolved again from starts in the middle of an edge.
  if (!AllClosed(first.get()) && AllClosed(contours)) {
    PtrListOwner restarted(NewPtrList()), again(NewPtrList());
    bool copied = restarted && again;
    for (void* item : PtrItems(copied ? contours : nullptr)) {
      Contour* copy = RestartedCopy(static_cast<const Contour*>(item));
      copied = copy && AppendPtrListItem(restarted.get(), copy);
      if (!copied) {
        FreeContour(copy);
        break;
      }
    }
    if (copied) ResolveOverlapsOnce(restarted.get(), again.get());
    // The second result replaces the first only when all of it is closed. After the swap, again
    // holds the discarded first result, which the next line frees.
    if (copied && AllClosed(again.get())) first.swap(again);
    FreePtrListAndItems(again.release(), FreeContourItem);
    FreePtrListAndItems(restarted.release(), FreeContourItem);
  }
  ConcatPtrLists(out, first.get());
  return out;
}

// Pieces of both sets go into one list, so a loop can pass from a contour of one set to a contour
// of the other. If the piece list cannot be made, out is returned as given, possibly null.
PtrList* IntersectLinkedSets(ContourSet* a, ContourSet* b, PtrList* out) {
  PtrListOwner pieces(NewPtrList());
  if (!pieces) return out;
  if (a)
    for (void* item : PtrItems(a->contours))
      CollectLinkPieces(static_cast<Contour*>(item), FirstSetPieceRule, pieces.get());
  if (b)
    for (void* item : PtrItems(b->contours))
      CollectLinkPieces(static_cast<Contour*>(item), SecondSetPieceRule, pieces.get());
  out = TraceLinkPieces(pieces.get(), out);
  for (void* item : PtrItems(pieces.get())) FreeLinkPieceItem(item);
  return out;
}

Contour* ExtractLinkLoop(Contour* c) {
  Link* first = GetFirstLink(c);
  if (!first) return nullptr;
  PtrList* edges = NewPtrList();
  if (!edges) return nullptr;
  // Each step leaves one link; more steps than links means a cycle that
  // never comes back to the start.
  int steps = 0;
  // With 4 links the walk may take 10 steps before it is given up as a cycle.
  const int limit = 2 * GetPtrListCount(c->links) + 2;
  for (Link* at = first; steps++ < limit;) {
    Link* next = NextLinkOnContour(at);
    if (!next) break;
    CopyBetweenLinks(at, next, edges);
    // The partner is the same crossing on the contour's other pass. With partners at 2 and 8, the
    // walk from 2 reaches 8, jumps back to 2 and has the loop 2 to 8.
    at = next->partner;
    if (!at) break;
    if (at == first) {
      // Removing the pair is what lets the caller's loop end: the next call starts from another
      // link or finds none.
      RemoveLinkPair(first);
      Contour* loop = NewContour(c->owner, edges);
      if (!loop) FreePtrListAndItems(edges, FreeEdgeItem);
      return loop;
    }
  }
  FreePtrListAndItems(edges, FreeEdgeItem);
  return nullptr;
}

PtrList* SplitSelfIntersections(Contour* c, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  if (!c) return out;
  PtrListOwner hits(NewPtrList());
  if (!hits) return out;
  // Links must exist before the ends are classified and coincident links merged; only then can the
  // partners be followed. Passing c twice tests each edge with itself and the later ones.
  LinkContourPair(c, c, 0, hits.get());
  ClassifyContourEnds(c, nullptr);
  MergeCoincidentLinks(c);
  while (Contour* loop = ExtractLinkLoop(c)) {
    if (!AppendPtrListItem(out, loop)) {
      FreeContour(loop);
      break;
    }
  }
  return out;
}
