/*
 * Links neighbouring zigzag cells and settles how each one is swept. Division edges shared by two
 * cells are tied together through partner, then marks about their neighbours are written into the
 * edge roles; pairing has to come first, because each mark is also written, mirrored, to the
 * partner. The roles yield entry and exit directions, these yield the parity of the pass count,
 * and parity with the step-over yields the spacing of the scan table. Splitting a cell at a point
 * produces two halves whose cut edges are already paired and marked.
 */
#include "geometry/toolpath/zigzag_cells.h"

#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/probe_hits.h"

namespace {

constexpr std::uint32_t kCellDivisionKinds = kZigzagDivisionMinusX | kZigzagDivisionPlusX;

// Wraps round only on a closed contour; on an open one the first edge has no predecessor. A closed
// contour of a single edge gives that edge itself, so callers must allow for it.
Edge* PrevCyclic(const Edge* e) {
  Edge* p = GetPrevEdge(e);
  return p ? p : (e->owner && e->owner->closed ? GetLastEdge(e->owner) : nullptr);
}

Edge* NextCyclic(const Edge* e) {
  Edge* n = GetNextEdge(e);
  return n ? n : (e->owner && e->owner->closed ? GetFirstEdge(e->owner) : nullptr);
}

// The partner runs the other way along the same line, so what lies before one edge lies after its
// twin. That is why the twin gets a mark of its own.
void Mark(Edge* e, std::uint32_t mark, std::uint32_t twinMark) {
  e->roles |= mark;
  if (e->partner) e->partner->roles |= twinMark;
}

bool IsLevelLine(const Edge* e) {
  if (!e->curve || e->curve->kind != kCurveLine) return false;
  const Point2 a = EdgeStartOf(e), b = EdgeEndOf(e);
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  // The slope limit is relative to the length, so long and short edges are judged alike. The
  // length test keeps out edges too short to have a usable direction.
  return length > PointTolerance && std::fabs(b.y - a.y) <= ParamResolution * length;
}

}  // namespace

bool IsCellDivision(const Edge* e) { return e && (e->roles & kCellDivisionKinds) != 0; }

void PairCellLinks(PtrList* cells) {
  for (void* c : PtrItems(cells)) {
    for (void* item : PtrItems(static_cast<Contour*>(c)->edges)) {
      auto* e = static_cast<Edge*>(item);
      // An edge paired earlier, as the twin of another cell's edge, is skipped.
      if (!IsCellDivision(e) || e->partner) continue;
      const Point2 s = EdgeStartOf(e), t = EdgeEndOf(e);
      Edge* found = nullptr;
      // The first round accepts only unpaired candidates; the second, run when that finds none,
      // accepts edges that already have a partner.
      for (int round = 0; round < 2 && !found; ++round) {
        for (void* d : PtrItems(cells)) {
          if (d == c) continue;
          for (void* other : PtrItems(static_cast<Contour*>(d)->edges)) {
            auto* f = static_cast<Edge*>(other);
            if (!IsCellDivision(f) || (round == 0) != (f->partner == nullptr)) continue;
            const Point2 fs = EdgeStartOf(f), ft = EdgeEndOf(f);
            // Twins run in opposite directions: an edge from (0,5) to (10,5) matches one from
            // (10,5) to (0,5), not another from (0,5) to (10,5).
            if (PointsEqual(&fs, &t) && PointsEqual(&ft, &s)) {
              found = f;
              break;
            }
          }
          if (found) break;
        }
      }
      // A division edge without a twin stays unpaired.
      if (found) {
        e->partner = found;
        found->partner = e;
      }
    }
  }
}

// Gathers the division kinds and the level-line bit of the edges into the cell's attributes, and
// marks division edges that adjoin a level line or a division of the same kind. Roles are only
// added to, never cleared.
void PrepareCell(Contour* cell) {
  for (void* item : PtrItems(cell->edges)) {
    auto* e = static_cast<Edge*>(item);
    cell->attributes |= e->roles & kCellDivisionKinds;
    if (IsCellDivision(e)) {
      const std::uint32_t kind = e->roles & kCellDivisionKinds;
      Edge* before = PrevCyclic(e);
      Edge* after = NextCyclic(e);
      // The test against e itself keeps a contour of one edge from marking itself as its own
      // neighbour.
      if (before && before != e && (before->roles & kind)) Mark(before, kZigzagSideBefore, kZigzagSideAfter);
      if (after && after != e && (after->roles & kind)) Mark(after, kZigzagSideAfter, kZigzagSideBefore);
    } else if (IsLevelLine(e)) {
      e->roles |= kZigzagLevelLine;
      cell->attributes |= kZigzagLevelLine;
      Edge* before = PrevCyclic(e);
      Edge* after = NextCyclic(e);
      if (before && IsCellDivision(before)) Mark(before, kZigzagSideBefore, kZigzagSideAfter);
      if (after && IsCellDivision(after)) Mark(after, kZigzagSideAfter, kZigzagSideBefore);
    }
  }
}

// The first rule that applies wins: a single continue mark, then the walk direction on a
// start-marked edge, then the reverse of the previous cell's direction, then the side marks. An
// edge with both continue marks, or both side marks, gets no decision from that rule and falls
// through.
int EntryDirection(const Edge* e, int walkDirection, int previousCell) {
  if (!e) return kDirectionOpen;
  const std::uint32_t cont = e->roles & (kZigzagContinueAtStart | kZigzagContinueAtEnd);
  if (cont == kZigzagContinueAtStart) return kDirectionBack;
  if (cont == kZigzagContinueAtEnd) return kDirectionAlong;
  if ((e->roles & kZigzagStartMark) && walkDirection != kDirectionOpen) return walkDirection;
  if (previousCell != kDirectionOpen) return 1 - previousCell;
  const std::uint32_t side = e->roles & (kZigzagSideBefore | kZigzagSideAfter);
  if (side == kZigzagSideBefore) return kDirectionAlong;
  if (side == kZigzagSideAfter) return kDirectionBack;
  return kDirectionOpen;
}

// The side marks read the opposite way from EntryDirection: the mark that means along on entry
// means back on exit. With both marks set, the one tested first decides.
int ExitDirection(const Edge* x) {
  if (!x || (x->roles & kZigzagEdgeCut)) return kDirectionOpen;
  if (x->roles & kZigzagSideBefore) return kDirectionBack;
  if (x->roles & kZigzagSideAfter) return kDirectionAlong;
  return kDirectionOpen;
}

int PassParity(int entry, int exit) {
  if (entry == kDirectionOpen || exit == kDirectionOpen) return kPassCountAny;
  // Passes alternate in direction, so ending in the starting direction takes an odd number and
  // ending in the other an even one. An open end leaves the count free.
  return entry == exit ? kPassCountOdd : kPassCountEven;
}

int FittedPassCount(double w, double d, int parity) {
  // Rounds w / d up, while the small subtraction keeps an exact multiple from gaining a pass: 10
  // over 3 gives 4, and 9 over 3 gives 3.
  int n = static_cast<int>(w / d + 1 - ParamResolution);
  if (n < 1) n = 1;
  // Parity is met by adding a pass, never by removing one, so the spacing does not grow past d.
  // For w 10 and d 3 an odd count turns 4 into 5, with spacing 2.
  if ((parity == kPassCountOdd && n % 2 == 0) || (parity == kPassCountEven && n % 2 == 1)) ++n;
  return n;
}

// Chooses spacing and sweep direction by which ends are division edges. Only with divisions at
// both ends, at different heights, is the step-over adjusted to the distance; the other cases
// hatch at stepOver. The result may be null, and upward and fitted may be passed as null.
ScanTable* BuildCellScanTable(const Contour* cell, const Edge* entry, const Edge* exit,
                              double stepOver, int parity, bool* upward, bool* fitted) {
  bool up = true, fit = false;
  ScanTable* table = nullptr;
  if (IsCellDivision(entry) && IsCellDivision(exit) &&
      std::fabs(EdgeStartOf(entry).y - EdgeStartOf(exit).y) > PointTolerance) {
    const Point2 e = EdgeStartOf(entry), x = EdgeStartOf(exit);
    const double w = std::fabs(x.y - e.y);
    // Dividing the height by a whole number of passes makes the steps fill it exactly: a height of
    // 10 with step-over 3 and free parity gives 4 steps of 2.5.
    const int n = FittedPassCount(w, stepOver, parity);
    table = HatchContour(cell, &e, w / n, 0.0);
    up = e.y < x.y;
    fit = true;
  } else if (entry && (IsCellDivision(entry) || (entry->roles & kZigzagLevelLine))) {
    const Point2 e = EdgeStartOf(entry);
    table = HatchContour(cell, &e, stepOver, 0.0);
    if (entry->roles & kZigzagDivisionPlusX)
      up = true;
    else if (entry->roles & kZigzagDivisionMinusX)
      up = false;
    else
      up = EdgeEndOf(entry).x > e.x;
  } else if (IsCellDivision(exit)) {
    const Point2 x = EdgeEndOf(exit);
    table = HatchContour(cell, &x, stepOver, 0.0);
    up = (exit->roles & kZigzagDivisionMinusX) != 0;
    fit = true;
  } else {
    table = HatchContour(cell, nullptr, stepOver, 0.0);
  }
  // Reversed last, so the branches above need only decide the direction.
  if (table && !up) ReverseScanTable(table);
  if (upward) *upward = up;
  if (fitted) *fitted = fit;
  return table;
}

namespace {

// Where p lies on the contour: an edge within PointTolerance of it.
bool LocateOnContour(const Contour* c, const Point2* p, ContourLocation* at) {
  // The first edge in list order wins, so a point at a shared corner is placed on the earlier
  // edge.
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    CurveParam t;
    Point2 foot;
    if (ProjectPointOnEdge(e, p, &t, &foot) && PointsEqual(&foot, p)) {
      *at = {e, t};
      return true;
    }
  }
  return false;
}

Edge* NewLineEdge(const Point2& a, const Point2& b, std::uint32_t roles) {
  Curve* line = NewLineCurve(&a, &b);
  Edge* e = line ? NewEdge(nullptr, line, 1) : nullptr;
  if (!e) {
    FreeCurve(line);
    return nullptr;
  }
  e->roles = roles;
  return e;
}

// The cut through p from b to a (one edge, or two meeting at p) followed by
// the boundary from a to b.
Contour* HalfCell(const ContourLocation& from, const Point2& a, const ContourLocation& to,
                  const Point2& b, const Point2& p, std::uint32_t roles, Edge** firstCut,
                  Edge** secondCut) {
  PtrList* edges = NewPtrList();
  if (!edges) return nullptr;
  *firstCut = *secondCut = nullptr;
  bool ok = true;
  // When p coincides with a or b, one piece of the cut would have no length, so a single edge from
  // b to a is made instead.
  const bool throughP = !PointsEqual(&p, &a) && !PointsEqual(&p, &b);
  // The part of the cut ending at a comes first, the boundary follows.
  if (throughP) {
    *firstCut = NewLineEdge(p, a, roles);
    ok = *firstCut && AppendPtrListItem(edges, *firstCut);
  } else {
    *firstCut = NewLineEdge(b, a, roles);
    ok = *firstCut && AppendPtrListItem(edges, *firstCut);
  }
  if (ok) CollectEdgesBetween(from.edge, &from.param, to.edge, &to.param, 0, edges);
  if (ok && throughP) {
    *secondCut = NewLineEdge(b, p, roles);
    ok = *secondCut && AppendPtrListItem(edges, *secondCut);
  }
  if (!ok) {
    // Frees the list with the edges gathered so far; the caller sees only null and must not use
    // the cut pointers.
    FreePtrListAndItems(edges, FreeEdgeItem);
    return nullptr;
  }
  Contour* cell = NewContour(nullptr, edges);
  if (!cell) FreePtrListAndItems(edges, FreeEdgeItem);
  return cell;
}

}  // namespace

// Replaces the first suitable cell containing p by the parts above and below a horizontal cut
// through p. For a square from (0,0) to (10,10) and p (5,5), a is (10,5) and b is (0,5). Each
// false return comes before the list is changed, so the cells are then as they were.
bool SplitCellAtPoint(PtrList* cells, const Point2* p) {
  PtrNode* holder = nullptr;
  for (PtrNode* n = GetFirstPtrNode(cells); n && !holder; n = n->next) {
    // A sliver of no area where two divisions meet has no inside: every
    // point lies on its region side, as for an island.
    const auto* cell = static_cast<const Contour*>(n->item);
    if (GetContourOrientation(cell) != kCounterClockwise) continue;
    const int where = ClassifyPointInContour(cell, p);
    if (where == 0 || where == 2) holder = n;
  }
  if (!holder) return false;
  auto* cell = static_cast<Contour*>(holder->item);
  Point2 a = *p, b = *p;
  ContourLocation atA = {nullptr, {0, 0}}, atB = {nullptr, {0, 0}};
  const bool hitA = NearestRayHitOnContour(cell, p, 0.0, &a, &atA);
  const bool hitB = NearestRayHitOnContour(cell, p, 3.14159265358979323846, &b, &atB);
  // A ray may find nothing when p lies on the boundary itself; then p serves as that end of the
  // cut, provided an edge passes through it.
  if (!hitA && !LocateOnContour(cell, p, &atA)) return false;
  if (!hitB && !LocateOnContour(cell, p, &atB)) return false;
  if (!hitA) a = *p;
  if (!hitB) b = *p;
  // Without two distinct ends there is no cut to make.
  if (PointsEqual(&a, &b)) return false;
  constexpr std::uint32_t kAbove = kZigzagStartMark | kZigzagDivisionPlusX;
  constexpr std::uint32_t kBelow = kZigzagStartMark | kZigzagDivisionMinusX;
  Edge *upperFirst, *upperSecond, *lowerFirst, *lowerSecond;
  // Above: p -> a, boundary a -> b, b -> p. Below: the same turned round.
  Contour* upper = HalfCell(atA, a, atB, b, *p, kAbove, &upperFirst, &upperSecond);
  Contour* lower = HalfCell(atB, b, atA, a, *p, kBelow, &lowerFirst, &lowerSecond);
  if (!upper || !lower) {
    FreeContour(upper);
    FreeContour(lower);
    return false;
  }
  // Twins: p->a with a->p (the second piece below), b->p with p->b.
  if (upperSecond) {
    upperFirst->partner = lowerSecond;
    lowerSecond->partner = upperFirst;
    upperSecond->partner = lowerFirst;
    lowerFirst->partner = upperSecond;
  } else {
    upperFirst->partner = lowerFirst;
    lowerFirst->partner = upperFirst;
  }
  // The entry marks of a start cell: the tool stands at the start of the
  // cut's first edge and at the end of its last.
  Edge* upperLast = upperSecond ? upperSecond : upperFirst;
  // Partners must be set by now, since Mark also writes the mirrored mark to the lower half. With
  // a single cut edge both marks land on it, and EntryDirection then goes on to its next rules.
  Mark(upperFirst, kZigzagContinueAtStart, kZigzagContinueAtEnd);
  Mark(upperLast, kZigzagContinueAtEnd, kZigzagContinueAtStart);
  // The old cell's attributes carry over to both halves, so they are read before the cell is
  // freed.
  upper->attributes = cell->attributes | kAbove;
  lower->attributes = cell->attributes | kBelow;
  RemovePtrNode(cells, holder);
  FreeContour(cell);
  InsertPtrListItemAfter(cells, nullptr, upper);
  AppendPtrListItem(cells, lower);
  return true;
}
