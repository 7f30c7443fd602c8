/*
 * Builds unions, differences and intersections of regions out of their boundary curves. The two
 * operands are first cleaned of short edges and snapped together, then their edges are cut where
 * they meet, and each piece is binned by where a sample point on it lies in the other region. An
 * operation takes three of these bins and chains their curves into new regions. Preparing changes
 * the operands' own geometry, so callers that must keep a region pass a copy. The public
 * operations that append to an output list run inside one wrapper, which restores the list's
 * earlier length on failure; list operations repeat the two-region step with an accumulator.
 */
#include "geometry/regions/region_boolean.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "geometry/base/box2.h"
#include "geometry/base/box_grid.h"
#include "geometry/base/curve_edit.h"
#include "geometry/base/curve_intersect.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/contours/contour_nesting.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/list_owners.h"

namespace {

// Thrown inside this file only; every public operation catches it.
struct OutOfKernelMemory {};

// Turns a null result into the exception that unwinds to the public operation, so the code between
// needs no error returns.
template <class T>
T* Need(T* p) {
  if (!p) throw OutOfKernelMemory{};
  return p;
}

// When this throws, the item has not been taken over and still belongs to the caller.
void Append(PtrList* list, void* item) { Need(AppendPtrListItem(list, item)); }

// Appends a region the caller made; freed when it cannot be appended.
void AppendRegion(PtrList* list, ContourSet* region) {
  // A null region means that making it failed, so callers can pass the result of a copy straight
  // in.
  Need(region);
  if (AppendPtrListItem(list, region)) return;
  FreeContourSet(region);
  throw OutOfKernelMemory{};
}

// Classification samples off the piece's middle so that a sample rarely hits
// a vertex of the other operand.
constexpr double kSampleFraction = 0.3275471;

enum class BoolOp { kUnion, kDifference, kIntersection };

// Lets a smart pointer release the bins, with the pieces still in them, when an exception leaves
// the operation halfway.
struct BinsFree {
  void operator()(BooleanBins* b) const { FreeBooleanBins(b); }
};
using BinsOwner = std::unique_ptr<BooleanBins, BinsFree>;

// Remembers the output list's end so that a failed operation can put the
// list back as it was.
class OutputGuard {
 public:
  // Takes the pointer by reference so that a list made here for a null argument also reaches the
  // wrapper's variable; the caller gets it through the return value.
  explicit OutputGuard(PtrList*& out) {
    if (!out) out = NewPtrList();
    out_ = out;
    last_ = out ? out->last : nullptr;
  }
  PtrList* list() const { return out_; }
  void Rollback() {
    if (!out_) return;
    // A null last_ means the list was empty at the start, so everything in it is new. This relies
    // on operations adding behind the old end and leaving the earlier nodes in place.
    PtrNode* n = last_ ? last_->next : out_->first;
    while (n) {
      PtrNode* next = n->next;
      FreeContourSet(static_cast<ContourSet*>(n->item));
      RemovePtrNode(out_, n);
      n = next;
    }
  }

 private:
  PtrList* out_ = nullptr;
  PtrNode* last_ = nullptr;
};

// Runs fn on the output list and returns that list even after a failure, then without the new
// regions. Null comes back only when no list could be made, so an empty addition may mean either
// an empty result or a failure.
template <class Fn>
PtrList* Guarded(PtrList* out, Fn fn) {
  OutputGuard guard(out);
  if (!guard.list()) return nullptr;
  // Kernel code below may meet exhausted memory without reporting it; the
  // failure count shows it all the same.
  const int failures = GetKernelAllocFailureCount();
  try {
    fn(guard.list());
    if (GetKernelAllocFailureCount() != failures) guard.Rollback();
  } catch (const OutOfKernelMemory&) {
    guard.Rollback();
  } catch (const std::bad_alloc&) {
    guard.Rollback();
  }
  return guard.list();
}

double Dist(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The curve rebuilt with its start (atStart) or end moved to p; lines and
// arcs only, and the old curve kept when the new one cannot be made.
void RebuildCurveEnd(Edge* e, bool atStart, const Point2* p) {
  Curve* c = e->curve;
  // Other kinds of curve keep their old end, so a snap has no effect on them.
  if (c->kind != kCurveLine && c->kind != kCurveArc) return;
  Point2 s, t;
  if (!CurveStartPoint(c, &s) || !CurveEndPoint(c, &t)) return;
  // Ends that coincide on an arc longer than four tolerances mean a whole turn; a tiny arc also
  // has close ends but fails the length test.
  if (c->kind == kCurveArc && Dist(s, t) <= PointTolerance && CurveLength(c) > 4 * PointTolerance) {
    // A full circle keeps its turn: it moves along with its snapped end
    // instead of shrinking to the arc between its two ends.
    const Point2& from = atStart ? s : t;
    // For a circle whose end lies at (5, 0) and a target of (5, 0.01), the whole circle moves by
    // (0, 0.01) and keeps its radius.
    const Point2 shift = {p->x - from.x, p->y - from.y};
    TranslateCurve(c, &shift);
    return;
  }
  if (atStart) s = *p;
  else t = *p;
  Curve* rebuilt = nullptr;
  if (c->kind == kCurveLine) {
    rebuilt = NewLineCurve(&s, &t);
  } else {
    // The old middle point is the third point of the new arc, which keeps the bulge on the same
    // side; the radius and centre may change slightly.
    CurveParam mid = {0.5 * (c->start.t + c->end.t), 0};
    DeriveParamIndex(c, &mid);
    Point2 m;
    if (EvalCurvePoint(c, &mid, &m)) rebuilt = NewArcCurveThrough3(&s, &m, &t);
  }
  if (!rebuilt) return;
  // The old curve goes only once its replacement exists. Edge pointers stay valid across a snap,
  // but a Curve pointer or a box copied beforehand does not follow it.
  FreeCurve(c);
  e->curve = rebuilt;
}

void ForEachEdge(const ContourSet* region, auto fn) {
  for (void* ci : PtrItems(region->contours))
    for (void* ei : PtrItems(static_cast<Contour*>(ci)->edges)) fn(static_cast<Edge*>(ei));
}

Contour* FirstContour(const ContourSet* region) {
  return static_cast<Contour*>(GetFirstPtrListItem(region->contours));
}

// Appends before removing, so that a failed append leaves the item owned by the first list. The
// node is gone afterwards: a loop must fetch its successor first.
void MoveNode(PtrList* from, PtrNode* node, PtrList* to) {
  void* item = node->item;
  Append(to, item);
  RemovePtrNode(from, node);
}

// Two-region operation body.
void CombineRegions(ContourSet* a, ContourSet* b, BoolOp op, PtrList* out) {
  // The bins borrow the regions, and a and b are altered by the preparation.
  BinsOwner binsA(Need(NewBooleanBins(a)));
  BinsOwner binsB(Need(NewBooleanBins(b)));
  if (!PrepareBooleanOperands(binsA.get(), binsB.get())) throw OutOfKernelMemory{};
  // The order of the two passes matters for shared stretches: the first pass also moves the
  // matching piece of b out of its unclassified bin, so the second does not meet it again.
  ClassifyBooleanPieces(binsA.get(), binsB.get());
  ClassifyBooleanPieces(binsB.get(), binsA.get());
  PtrList* taken[3];
  // Take counterclockwise squares a = [0,2]x[0,2] and b = [1,3]x[0,2]. Their top and bottom sides
  // run together from x = 1 to 2 and land in onSame. The union takes that stretch from a alone, as
  // b's copy would double it. The difference leaves it out and closes a's left part with b's side
  // x = 1, which lies inside a. The intersection joins it to the sides x = 1 and x = 2.
  switch (op) {
    case BoolOp::kUnion:
      taken[0] = binsA->outside, taken[1] = binsB->outside, taken[2] = binsA->onSame;
      break;
    case BoolOp::kDifference:
      taken[0] = binsA->outside, taken[1] = binsB->inside, taken[2] = binsA->onOpposite;
      break;
    case BoolOp::kIntersection:
      taken[0] = binsA->inside, taken[1] = binsB->inside, taken[2] = binsA->onSame;
      break;
  }
  // Taken curves leave their pieces, so this list owns them until chained.
  CurveListOwner curves(Need(NewPtrList()));
  for (PtrList* bin : taken)
    for (void* item : PtrItems(bin)) {
      auto* piece = static_cast<BooleanPiece*>(item);
      Append(curves.get(), piece->curve);
      // Cleared only after the append succeeded, so that at each moment one owner frees the curve.
      piece->curve = nullptr;
    }
  // No curves is a valid empty result, for instance the intersection of two regions that lie
  // apart.
  if (GetPtrListCount(curves.get()) == 0) return;
  Need(ChainCurvesIntoRegions(curves.get(), nullptr, 10 * ParamResolution, out));
}

using Combine = void (*)(ContourSet*, ContourSet*, PtrList*);

void Unite(ContourSet* a, ContourSet* b, PtrList* out) {
  CombineRegions(a, b, BoolOp::kUnion, out);
}
void Subtract(ContourSet* a, ContourSet* b, PtrList* out) {
  CombineRegions(a, b, BoolOp::kDifference, out);
}
void CombineIntersection(ContourSet* a, ContourSet* b, PtrList* out) {
  CombineRegions(a, b, BoolOp::kIntersection, out);
}

// Keeps the order of the regions and leaves the first list empty.
void MoveAllRegions(PtrList* from, PtrList* to) {
  while (PtrNode* n = GetFirstPtrNode(from)) MoveNode(from, n, to);
}

// Consumes the list: its regions are freed once merged or moved to out. Each round shortens it by
// one, either by replacing two regions with their union or by passing one on, so the loop ends.
void UniteListInto(PtrList* regions, PtrList* out) {
  while (GetPtrListCount(regions) > 1) {
    // Sorted again each round because a merged region has a new edge count; the region with the
    // fewest edges is the one tried against the others.
    BubbleSortPtrList(regions, [](void* x, void* y) {
      return CountRegionEdges(static_cast<ContourSet*>(x)) <
             CountRegionEdges(static_cast<ContourSet*>(y));
    });
    PtrNode* rNode = GetFirstPtrNode(regions);
    auto* r = static_cast<ContourSet*>(rNode->item);
    bool merged = false;
    for (PtrNode* sNode = rNode->next; sNode && !merged; sNode = sNode->next) {
      auto* s = static_cast<ContourSet*>(sNode->item);
      const Contour* rc = FirstContour(r);
      const Contour* sc = FirstContour(s);
      // Comparing the boxes of the first contours spares the full operation for pairs that lie
      // apart.
      if (!rc || !sc || !BoxesOverlapBy(&rc->box, &sc->box, PointTolerance)) continue;
      RegionListOwner united(Need(NewPtrList()));
      Unite(r, s, united.get());
      const int n = GetPtrListCount(united.get());
      // Two resulting regions are taken to mean that the pair did not join, and none that nothing
      // usable came out; both operands stay in the list for further tries.
      if (n == 0 || n == 2) continue;
      // Only the first region of the union goes on, so the list shrinks.
      PtrNode* first = GetFirstPtrNode(united.get());
      // Inserted before it leaves the temporary list, so a failed insertion still finds it owned
      // there. The operands are freed only after their union is in place.
      Need(InsertPtrListItemAfter(regions, nullptr, first->item));
      RemovePtrNode(united.get(), first);
      RemovePtrNode(regions, sNode);
      RemovePtrNode(regions, rNode);
      FreeContourSet(s);
      FreeContourSet(r);
      merged = true;
      break;
    }
    // With no partner found, r is finished and leaves the list; otherwise the same r would be
    // tried again without end.
    if (!merged) MoveNode(regions, rNode, out);
  }
  MoveAllRegions(regions, out);
}

// Keeps the parts still left of a in acc. A bar cut by two separate slots goes from one part to
// two and then three, as each slot is subtracted from each part. Works on a copy of a, but the
// regions subtracted are themselves snapped and trimmed, and stay in their list.
void SubtractInTurn(const ContourSet* a, PtrList* regions, PtrList* out) {
  RegionListOwner acc(Need(NewPtrList()));
  AppendRegion(acc.get(), CopyContourSet(a));
  for (void* item : PtrItems(regions)) {
    auto* bk = static_cast<ContourSet*>(item);
    RegionListOwner next(Need(NewPtrList()));
    for (void* x : PtrItems(acc.get())) Subtract(static_cast<ContourSet*>(x), bk, next.get());
    // After the swap, next holds the old parts and frees them at the end of the round.
    acc.swap(next);
  }
  MoveAllRegions(acc.get(), out);
}

// Uniting first empties the caller's list. With a null list the result is simply a copy of a.
void SubtractList(const ContourSet* a, PtrList* regions, PtrList* out) {
  RegionListOwner united(Need(NewPtrList()));
  if (regions) UniteListInto(regions, united.get());
  SubtractInTurn(a, united.get(), out);
}

}  // namespace

// ---- Records

BooleanBins* NewBooleanBins(ContourSet* region) {
  auto* b = static_cast<BooleanBins*>(KernelAlloc(sizeof(BooleanBins)));
  if (!b) return nullptr;
  // Borrowed: freeing the bins leaves the region alone.
  b->region = region;
  b->unclassified = NewPtrList();
  b->inside = NewPtrList();
  b->outside = NewPtrList();
  b->onSame = NewPtrList();
  b->onOpposite = NewPtrList();
  // Tested after the five assignments, so that the cleanup never reads a list pointer that was not
  // set.
  if (!b->unclassified || !b->inside || !b->outside || !b->onSame || !b->onOpposite) {
    FreeBooleanBins(b);
    return nullptr;
  }
  return b;
}

void FreeBooleanPiece(BooleanPiece* piece) {
  if (!piece) return;
  // The source edge is not freed here, as it belongs to the operand's region.
  FreeCurve(piece->curve);
  KernelFree(piece);
}

void FreeBooleanPieceItem(void* piece) { FreeBooleanPiece(static_cast<BooleanPiece*>(piece)); }

void FreeBooleanBins(BooleanBins* bins) {
  if (!bins) return;
  for (PtrList* l : {bins->unclassified, bins->inside, bins->outside, bins->onSame,
                     bins->onOpposite})
    FreePtrListAndItems(l, FreeBooleanPieceItem);
  KernelFree(bins);
}

int CountRegionEdges(const ContourSet* region) {
  int n = 0;
  for (void* c : PtrItems(region->contours)) n += GetPtrListCount(static_cast<Contour*>(c)->edges);
  return n;
}

// ---- Preparation

void RemoveShortEdgesOfContour(Contour* c, double minLength) {
  // Drops edges shorter than minLength and makes their neighbours meet across the gap. In an open
  // contour a short first or last edge has just one neighbour, so the contour simply ends sooner.
  if (!c || !c->edges) return;
  PtrList* edges = c->edges;
  // In a closed contour the first edge follows the last one.
  Edge* pred = c->closed ? static_cast<Edge*>(GetLastPtrListItem(edges)) : nullptr;
  PtrNode* n = GetFirstPtrNode(edges);
  while (n) {
    auto* e = static_cast<Edge*>(n->item);
    PtrNode* next = n->next;
    if (CurveLength(e->curve) >= minLength) {
      pred = e;
      n = next;
      continue;
    }
    // Happens when a closed contour consists of this one edge, which is about to be freed.
    if (pred == e) pred = nullptr;
    RemovePtrNode(edges, n);
    FreeEdge(e);
    // Looked up after the removal, so that wrapping round finds an edge that remains, or nothing
    // if the contour is now empty.
    PtrNode* succNode = next ? next : (c->closed ? GetFirstPtrNode(edges) : nullptr);
    Edge* succ = succNode ? static_cast<Edge*>(succNode->item) : nullptr;
    // When a single edge remains it is its own neighbour on both sides, and there is nothing to
    // join.
    if (pred && succ && pred != succ) {
      MakeCurvesMeet(pred->curve, pred->sense, succ->curve, succ->sense);
      UpdateCurveBox(pred->curve);
      UpdateCurveBox(succ->curve);
    }
    // Of two short edges in a row only the first is removed: joining has just changed the second,
    // which becomes the predecessor for the next one.
    pred = succ;
    // The successor itself is not tested.
    n = next ? next->next : nullptr;
  }
  RecomputeContourBox(c);
}

void RemoveShortEdges(ContourSet* region, double minLength) {
  if (!region) return;
  for (void* c : PtrItems(region->contours))
    RemoveShortEdgesOfContour(static_cast<Contour*>(c), minLength);
}

// An edge with negative sense runs against its curve, so its start is the curve's end.
void SnapEdgeStartPoint(Edge* e, const Point2* p) { RebuildCurveEnd(e, e->sense >= 0, p); }

void SnapEdgeEndPoint(Edge* e, const Point2* p) { RebuildCurveEnd(e, e->sense < 0, p); }

namespace {

// Moves p onto the vertices of a, then onto its feet on a's edges, whenever
// closer than tol; true when p moved.
bool SnapPointToContour(Point2* p, const Contour* a, double tol) {
  // Distances are taken from p as it moves, so a later vertex or foot is measured from the last
  // place reached, and the order of the edges affects the result.
  bool moved = false;
  for (void* item : PtrItems(a->edges)) {
    const Point2 q = EdgeStartOf(static_cast<Edge*>(item));
    // A vertex exactly at p does not count as a move, which spares the caller rebuilding a curve
    // for nothing.
    if (Dist(*p, q) < tol && (q.x != p->x || q.y != p->y)) *p = q, moved = true;
  }
  for (void* item : PtrItems(a->edges)) {
    const auto* e = static_cast<Edge*>(item);
    CurveParam t;
    Point2 foot;
    // A foot beyond the ends of the edge's curve lies on its extension, not on the contour.
    if (!ProjectPointOnCurve(e->curve, p, &t, &foot) || CompareParamToRange(e->curve, t.t) != 0)
      continue;
    if (Dist(*p, foot) < tol && (foot.x != p->x || foot.y != p->y)) *p = foot, moved = true;
  }
  return moved;
}

}  // namespace

namespace {

// Edges in a fixed order with a grid over their boxes: the steps below try,
// against a point or an edge, only the edges near it, in the order they
// would try them all.
class NearEdges {
 public:
  // How an edge's box is taken: as it holds the curve (lines and arcs; other
  // curves are always tried), as the curve tests itself against others, or
  // not at all (edges that move meanwhile: every one is tried).
  enum BoxUse { kHoldsCurve, kAsCurveTests, kNone };
  // The boxes are read once, here. Edges that are snapped later would leave their boxes, and the
  // grid would miss them.
  NearEdges(std::vector<Edge*> edges, BoxUse use) : edges_(std::move(edges)), grid_(BoxesOf(edges_, use)) {}
  // The edges whose box may meet box grown by margin, in order.
  const std::vector<Edge*>& Near(const Box2& box, double margin) {
    // The returned list is a member refilled by each call, so a caller must finish with it before
    // asking again.
    grid_.Find(box, margin, &found_);
    near_.clear();
    for (int i : found_) near_.push_back(edges_[static_cast<std::size_t>(i)]);
    return near_;
  }

 private:
  static std::vector<Box2> BoxesOf(const std::vector<Edge*>& edges, BoxUse use) {
    std::vector<Box2> boxes;
    const double nan = std::nan("");
    for (Edge* e : edges) {
      const Curve* c = e->curve;
      const bool held = c && use != kNone && (use == kAsCurveTests || c->kind == kCurveLine || c->kind == kCurveArc);
      boxes.push_back(held ? c->box : Box2{nan, nan, nan, nan});
    }
    return boxes;
  }
  // Must stay declared before grid_: members are initialised in this order, and the grid is built
  // from edges_ after the argument has been moved into it.
  std::vector<Edge*> edges_;
  BoxGrid grid_;
  std::vector<int> found_;
  std::vector<Edge*> near_;
};

std::vector<Edge*> EdgesOf(const Contour* c) {
  std::vector<Edge*> edges;
  for (void* item : PtrItems(c->edges)) edges.push_back(static_cast<Edge*>(item));
  return edges;
}

std::vector<Edge*> EdgesOf(const ContourSet* region) {
  std::vector<Edge*> edges;
  ForEachEdge(region, [&](Edge* e) { edges.push_back(e); });
  return edges;
}

// SnapPointToContour over the edges near p. Edges farther than 4 tol are
// not tried; while p stays within 2 tol of where it was, none of them
// could have drawn it. Should it stray farther, every edge is tried again.
bool SnapPointNear(Point2* p, const Contour* a, NearEdges& near, double tol) {
  // Gives the same answer as trying the whole contour. With tol 0.1 the list reaches 0.4 from the
  // start; a point that has strayed 0.15 is still at least 0.25 from an edge left out, beyond its
  // reach of 0.1.
  const Point2 from = *p;
  const std::vector<Edge*>& edges = near.Near(Box2{from.x, from.y, from.x, from.y}, 4 * tol + PointTolerance);
  bool moved = false;
  double strayed = 0;
  const auto moveTo = [&](const Point2& q) {
    *p = q, moved = true;
    // The largest distance counts, not the last one: the point may have come back after being
    // within reach of an edge left out.
    strayed = std::max(strayed, Dist(*p, from));
  };
  for (Edge* e : edges) {
    const Point2 q = EdgeStartOf(e);
    if (Dist(*p, q) < tol && (q.x != p->x || q.y != p->y)) moveTo(q);
  }
  for (Edge* e : edges) {
    CurveParam t;
    Point2 foot;
    if (!ProjectPointOnCurve(e->curve, p, &t, &foot) || CompareParamToRange(e->curve, t.t) != 0) continue;
    if (Dist(*p, foot) < tol && (foot.x != p->x || foot.y != p->y)) moveTo(foot);
  }
  // Written as a negation so that a distance that is not a number also leads to the full search.
  if (!(strayed < 2 * tol)) {
    *p = from;
    return SnapPointToContour(p, a, tol);
  }
  return moved;
}

}  // namespace

void SnapContourToContour(Contour* b, const Contour* a, double tol) {
  // Moves the ends of b's edges onto a; a stays as it is unless both are the same contour.
  if (!a || !b) return;
  NearEdges near(EdgesOf(a), a == b ? NearEdges::kNone : NearEdges::kHoldsCurve);
  for (void* item : PtrItems(b->edges)) {
    auto* e = static_cast<Edge*>(item);
    Point2 p = EdgeStartOf(e);
    if (SnapPointNear(&p, a, near, tol)) SnapEdgeStartPoint(e, &p);
    // Read after the start was snapped, because that may have rebuilt the curve, or moved a full
    // circle as a whole.
    p = EdgeEndOf(e);
    if (SnapPointNear(&p, a, near, tol)) SnapEdgeEndPoint(e, &p);
  }
  RecomputeContourBox(b);
}

namespace {

void SnapJointsNear(ContourSet* a, NearEdges& b, double tol) {
  for (void* ci : PtrItems(a->contours)) {
    auto* c = static_cast<Contour*>(ci);
    for (PtrNode* n = GetFirstPtrNode(c->edges); n; n = n->next) {
      // The joint needs two different edges, so the start of an open contour and a contour of one
      // edge are passed over.
      PtrNode* predNode = n->prev ? n->prev : (c->closed ? GetLastPtrNode(c->edges) : nullptr);
      if (!predNode || predNode == n) continue;
      auto* e = static_cast<Edge*>(n->item);
      auto* pred = static_cast<Edge*>(predNode->item);
      const Point2 joint = EdgeStartOf(e);
      // Moves both edges that share the joint to the same point, so the contour stays connected.
      auto moveTo = [&](const Point2& x) {
        SnapEdgeEndPoint(pred, &x);
        SnapEdgeStartPoint(e, &x);
      };
      // A vertex or a foot nearer than tol lies in its edge's box grown by
      // tol; twice that allows for rounding.
      const std::vector<Edge*>& near = b.Near(Box2{joint.x, joint.y, joint.x, joint.y}, 2 * tol + PointTolerance);
      // Distances are taken from the original joint and the loops do not stop at a match, so the
      // last candidate within tol wins, not the nearest, and a foot overrides a vertex. This is
      // why the edges must come in their fixed order.
      for (Edge* eb : near) {
        const Point2 s = EdgeStartOf(eb);
        if (Dist(joint, s) < tol) moveTo(s);
      }
      for (Edge* eb : near) {
        CurveParam t;
        Point2 foot;
        if (!ProjectPointOnCurve(eb->curve, &joint, &t, &foot) ||
            CompareParamToRange(eb->curve, t.t) != 0)
          continue;
        if (Dist(joint, foot) < tol) moveTo(foot);
      }
    }
    RecomputeContourBox(c);
  }
}

// Appends the pieces of e between the hits found (parameters on e).
bool AppendPiecesBetweenHits(Edge* e, PtrList* hits, PtrList* pieces) {
  // Takes over the hit list and frees it. For a range 0 to 10 and hits at 4, 4 and 10.2 the cuts
  // are 0, 4, 4, 10, 10, which leaves the pieces 0 to 4 and 4 to 10. False means that a piece
  // could not be stored.
  std::vector<double> ts;
  const double t0 = e->curve->start.t, t1 = e->curve->end.t;
  ts.push_back(t0);
  for (void* item : PtrItems(hits))
    ts.push_back(std::clamp(static_cast<CurveHit*>(item)->p1.t, t0, t1));
  FreePtrListAndItems(hits, FreeCurveHitItem);
  // The start stays in front: the clamped hits cannot lie before it.
  std::sort(ts.begin() + 1, ts.end());
  ts.push_back(t1);
  for (std::size_t i = 0; i + 1 < ts.size(); ++i) {
    if (!(ts[i + 1] - ts[i] > PointTolerance)) continue;
    Curve* sub = CopyCurveWithRangeT(e->curve, ts[i], ts[i + 1]);
    if (!sub) continue;
    if (!(CurveLength(sub) > ParamResolution)) {
      FreeCurve(sub);
      continue;
    }
    auto* piece = static_cast<BooleanPiece*>(KernelAlloc(sizeof(BooleanPiece)));
    if (!piece) {
      FreeCurve(sub);
      return false;
    }
    // The source edge is kept for its sense, which the copied curve does not carry.
    piece->source = e;
    piece->curve = sub;
    if (!AppendPtrListItem(pieces, piece)) {
      FreeBooleanPiece(piece);
      return false;
    }
  }
  return true;
}

// A pair whose boxes part is never tried: IntersectCurves gives it no hit.
bool SplitEdgeNear(Edge* e, NearEdges& other, PtrList* pieces) {
  PtrList* hits = NewPtrList();
  if (!hits) return false;
  // The edge's curve is the first operand, so p1 of each hit is a parameter on this edge.
  for (Edge* eo : other.Near(e->curve->box, PointTolerance)) IntersectCurves(e->curve, eo->curve, hits);
  return AppendPiecesBetweenHits(e, hits, pieces);
}

}  // namespace

void SnapJointsToRegion(ContourSet* a, const ContourSet* b, double tol) {
  if (!a || !b) return;
  NearEdges near(EdgesOf(b), a == b ? NearEdges::kNone : NearEdges::kHoldsCurve);
  SnapJointsNear(a, near, tol);
}

bool SplitEdgeAgainstRegion(Edge* e, const ContourSet* other, PtrList* pieces) {
  PtrList* hits = NewPtrList();
  if (!hits) return false;
  ForEachEdge(other, [&](Edge* eo) { IntersectCurves(e->curve, eo->curve, hits); });
  return AppendPiecesBetweenHits(e, hits, pieces);
}

// Snapping must come before cutting, because the pieces are copies of the curves and would not
// follow later moves. False means that some edge could not be cut; the edges after it are then
// skipped.
bool PrepareBooleanOperands(BooleanBins* a, BooleanBins* b) {
  const double shortEdge = 100 * ParamResolution;
  RemoveShortEdges(a->region, shortEdge);
  RemoveShortEdges(b->region, shortEdge);
  // The coarse snap pulls b's outline onto a's; the two passes after it move whole joints with a
  // tenth of that tolerance.
  SnapContourToContour(FirstContour(b->region), FirstContour(a->region), 100 * ParamResolution);
  SnapJointsToRegion(a->region, b->region, 10 * ParamResolution);
  SnapJointsToRegion(b->region, a->region, 10 * ParamResolution);
  bool ok = true;
  if (a->region == b->region) {
    // An edge against itself meets itself: no grid passes that over.
    ForEachEdge(a->region,
                [&](Edge* e) { ok = ok && SplitEdgeAgainstRegion(e, b->region, a->unclassified); });
    ForEachEdge(b->region,
                [&](Edge* e) { ok = ok && SplitEdgeAgainstRegion(e, a->region, b->unclassified); });
    return ok;
  }
  // Built only now, since the snaps above may have replaced curves and so changed their boxes.
  NearEdges curvesA(EdgesOf(a->region), NearEdges::kAsCurveTests);
  NearEdges curvesB(EdgesOf(b->region), NearEdges::kAsCurveTests);
  ForEachEdge(a->region, [&](Edge* e) { ok = ok && SplitEdgeNear(e, curvesB, a->unclassified); });
  ForEachEdge(b->region, [&](Edge* e) { ok = ok && SplitEdgeNear(e, curvesA, b->unclassified); });
  return ok;
}

// ---- Classification

PtrNode* FindCoincidentPiece(const BooleanPiece* piece, const BooleanBins* other, bool* same) {
  // Looks for a piece of the other operand under this one's middle point. Pieces already paired
  // have left the unclassified bin, so none is matched twice.
  CurveParam mid;
  CurveMidParam(piece->curve, &mid);
  Point2 m, t;
  *same = false;
  if (!EvalCurve(piece->curve, &mid, &m, &t)) return nullptr;
  // Turned into the edge's direction, since two edges may run the same way along oppositely
  // directed curves.
  if (piece->source->sense < 0) t = {-t.x, -t.y};
  for (PtrNode* n = GetFirstPtrNode(other->unclassified); n; n = n->next) {
    auto* q = static_cast<BooleanPiece*>(n->item);
    CurveParam at;
    double dist = 0;
    if (!TestPointOnCurve(q->curve, &m, 200 * ParamResolution, &at, &dist)) continue;
    Point2 tq = {0, 0};
    EvalCurveTangent(q->curve, &at, &tq);
    if (q->source->sense < 0) tq = {-tq.x, -tq.y};
    *same = t.x * tq.x + t.y * tq.y > 0;
    return n;
  }
  return nullptr;
}

// One sample decides for a whole piece, because the pieces were cut where the boundaries meet and
// so do not cross from one side to the other.
void ClassifyBooleanPieces(BooleanBins* x, BooleanBins* y) {
  KernelToleranceScope lowered(0.01 * ParamResolution);
  RegionPointClassifier inY(y->region);
  PtrNode* n = GetFirstPtrNode(x->unclassified);
  while (n) {
    PtrNode* next = n->next;
    auto* piece = static_cast<BooleanPiece*>(n->item);
    const Curve* c = piece->curve;
    // For a range from 0 to 10 the sample lies at 3.275471.
    CurveParam at = {c->start.t + kSampleFraction * (c->end.t - c->start.t), 0};
    DeriveParamIndex(c, &at);
    Point2 p;
    // Stands for a sample that could not be computed; such a piece stays unclassified and enters
    // no result.
    int code = 3;
    if (EvalCurvePoint(c, &at, &p)) code = inY.Classify(&p);
    if (code == 0) {
      MoveNode(x->unclassified, n, x->inside);
    } else if (code == 1) {
      MoveNode(x->unclassified, n, x->outside);
    } else if (code == 2) {
      bool same = false;
      PtrNode* match = FindCoincidentPiece(piece, y, &same);
      // Without a partner same is false, and the piece counts as opposite.
      MoveNode(x->unclassified, n, same ? x->onSame : x->onOpposite);
      if (match) MoveNode(y->unclassified, match, same ? y->onSame : y->onOpposite);
    }
    n = next;
  }
}

void ClassifyCoincidentPieces(BooleanBins* a, BooleanBins* b) {
  // The middle may lie this far off the other piece, while the ends must agree within a single
  // resolution.
  const double near = 30 * ParamResolution;
  PtrNode* n = GetFirstPtrNode(a->unclassified);
  while (n) {
    PtrNode* next = n->next;
    auto* pa = static_cast<BooleanPiece*>(n->item);
    Point2 m, as, ae;
    if (CurveMidPoint(pa->curve, &m) && CurveStartPoint(pa->curve, &as) &&
        CurveEndPoint(pa->curve, &ae)) {
      for (PtrNode* k = GetFirstPtrNode(b->unclassified); k; k = k->next) {
        auto* pb = static_cast<BooleanPiece*>(k->item);
        CurveParam at;
        double dist = 0;
        Point2 bs, be;
        if (!TestPointOnCurve(pb->curve, &m, near, &at, &dist) ||
            !CurveStartPoint(pb->curve, &bs) || !CurveEndPoint(pb->curve, &be))
          continue;
        const double r = ParamResolution;
        // The ends may agree in either direction; both cases go to onSame.
        const bool pairs = (Dist(as, bs) <= r && Dist(ae, be) <= r) ||
                           (Dist(as, be) <= r && Dist(ae, bs) <= r);
        if (!pairs) continue;
        MoveNode(a->unclassified, n, a->onSame);
        MoveNode(b->unclassified, k, b->onSame);
        // Both nodes are gone now, so neither loop may step on from them.
        break;
      }
    }
    n = next;
  }
}

// ---- Operations

PtrList* UniteRegions(ContourSet* a, ContourSet* b, PtrList* out) {
  // Changes a and b in place while preparing them, but leaves them to the caller.
  return Guarded(out, [&](PtrList* o) { Unite(a, b, o); });
}

PtrList* SubtractRegion(ContourSet* a, ContourSet* b, PtrList* out) {
  return Guarded(out, [&](PtrList* o) { Subtract(a, b, o); });
}

PtrList* IntersectRegions(ContourSet* a, ContourSet* b, PtrList* out) {
  return Guarded(out, [&](PtrList* o) { CombineIntersection(a, b, o); });
}

PtrList* UniteRegionList(PtrList* regions, PtrList* out) {
  // Leaves the caller's list empty on success, its regions merged or moved to the output.
  return Guarded(out, [&](PtrList* o) {
    if (regions) UniteListInto(regions, o);
  });
}

PtrList* SubtractRegionsInTurn(const ContourSet* a, PtrList* regions, PtrList* out) {
  return Guarded(out, [&](PtrList* o) { SubtractInTurn(a, regions, o); });
}

PtrList* SubtractRegionList(const ContourSet* a, PtrList* regions, PtrList* out) {
  return Guarded(out, [&](PtrList* o) { SubtractList(a, regions, o); });
}

namespace {

// A one-contour region around a caller's contour, taken apart again on every
// path out; the contour keeps its owner.
class ContourShell {
 public:
  // The old owner is saved before the set is made around the contour, which relies on owner_ being
  // declared before set_.
  explicit ContourShell(Contour* k)
      : k_(k), owner_(k->owner), set_(Need(NewContourSetOfContour(k))) {}
  ~ContourShell() {
    FreeContourSetShell(set_);
    k_->owner = owner_;
  }
  ContourShell(const ContourShell&) = delete;
  ContourShell& operator=(const ContourShell&) = delete;
  ContourSet* set() const { return set_; }

 private:
  Contour* k_;
  ContourSet* owner_;
  ContourSet* set_;
};

}  // namespace

PtrList* SubtractRegionListFromContour(Contour* k, PtrList* regions, PtrList* out) {
  return Guarded(out, [&](PtrList* o) {
    if (!k) return;
    ContourShell shell(k);
    // The subtraction works on a copy of the shell's region, so the contour's edges are not
    // changed.
    SubtractList(shell.set(), regions, o);
  });
}

PtrList* SubtractContourListFromContour(Contour* k, PtrList* contours, PtrList* out) {
  return Guarded(out, [&](PtrList* o) {
    if (!k) return;
    // Copies: the subtraction consumes the regions it subtracts.
    RegionListOwner regions(Need(NewPtrList()));
    for (void* item : PtrItems(contours)) {
      Contour* copy = Need(CopyContour(static_cast<Contour*>(item), nullptr, nullptr));
      ContourSet* set = NewContourSetOfContour(copy);
      // The copy has no owner yet and is freed by hand; the null set then makes the next call
      // throw.
      if (!set) FreeContour(copy);
      AppendRegion(regions.get(), set);
    }
    ContourShell shell(k);
    SubtractList(shell.set(), regions.get(), o);
  });
}

// Unites each region with the first part of the result so far and carries the other parts over as
// copies. From parts P and Q and a region R that joins P, the next round starts with the union of
// P and R, followed by Q.
PtrList* UniteRegionsInTurn(const ContourSet* a, PtrList* regions, PtrList* out) {
  return Guarded(out, [&](PtrList* o) {
    RegionListOwner acc(Need(NewPtrList()));
    AppendRegion(acc.get(), CopyContourSet(a));
    for (void* item : PtrItems(regions)) {
      RegionListOwner next(Need(NewPtrList()));
      PtrNode* first = GetFirstPtrNode(acc.get());
      if (first) {
        Unite(static_cast<ContourSet*>(item), static_cast<ContourSet*>(first->item), next.get());
        for (PtrNode* n = first->next; n; n = n->next)
          AppendRegion(next.get(), CopyContourSet(static_cast<ContourSet*>(n->item)));
      }
      acc.swap(next);
    }
    MoveAllRegions(acc.get(), o);
  });
}

PtrList* IntersectRegionWithEach(ContourSet* a, PtrList* regions, PtrList* out) {
  return Guarded(out, [&](PtrList* o) {
    // The results for the different regions are appended one after the other and not merged; a is
    // prepared anew for each and keeps the changes.
    for (void* item : PtrItems(regions)) CombineIntersection(a, static_cast<ContourSet*>(item), o);
  });
}

PtrList* IntersectRegionsInTurn(ContourSet* a, PtrList* regions) {
  if (!regions) return nullptr;
  try {
    // Collected apart, so that the list still holds its old regions if an intersection throws.
    RegionListOwner result(Need(NewPtrList()));
    for (void* item : PtrItems(regions))
      CombineIntersection(a, static_cast<ContourSet*>(item), result.get());
    // The old regions are freed only after the last intersection has succeeded, and the results
    // then take their place in the same list.
    while (PtrNode* n = GetFirstPtrNode(regions)) {
      FreeContourSet(static_cast<ContourSet*>(n->item));
      RemovePtrNode(regions, n);
    }
    MoveAllRegions(result.get(), regions);
  } catch (const OutOfKernelMemory&) {
  } catch (const std::bad_alloc&) {
  }
  return regions;
}

PtrList* IntersectRegionList(PtrList* regions, PtrList* out) {
  return Guarded(out, [&](PtrList* o) {
    PtrNode* first = GetFirstPtrNode(regions);
    if (!first) return;
    RegionListOwner acc(Need(NewPtrList()));
    // The first region is copied and so keeps its geometry; the later ones are prepared in place.
    AppendRegion(acc.get(), CopyContourSet(static_cast<ContourSet*>(first->item)));
    // Stops as soon as nothing is left, since further intersections could add nothing.
    for (PtrNode* n = first->next; n && GetPtrListCount(acc.get()) > 0; n = n->next) {
      RegionListOwner next(Need(NewPtrList()));
      for (void* x : PtrItems(acc.get()))
        CombineIntersection(static_cast<ContourSet*>(x), static_cast<ContourSet*>(n->item), next.get());
      acc.swap(next);
    }
    MoveAllRegions(acc.get(), o);
  });
}
