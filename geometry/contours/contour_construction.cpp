/*
 * Turns loose curves into contours by growing a chain from a first curve, taking the nearest curve
 * end within the gap at either end of the chain, and then makes neighbouring edges meet. S and E,
 * the chain's free ends, are passed along and updated with each curve added; a backward curve gets
 * sense -1 instead of being changed. A chained curve leaves the caller's list and belongs to its
 * edge, so most failure paths here are about who frees it. The shapes run through the same
 * chaining, while open contours are grouped by equal end points and their edge lists strung
 * together.
 */
#include "geometry/contours/contour_construction.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_nesting.h"
#include "geometry/contours/edge_query.h"

namespace {

// The four end distances of a candidate with ends cs..ce against the chain
// S..E, tried in the order 10, 11, 0, 1; a later kind wins only when
// strictly nearer.
void NearestEndKind(const Point2& S, const Point2& E, const Point2& cs, const Point2& ce,
                    double* distance, int* kind) {
  *distance = Point2Distance(&E, &cs);
  *kind = kMeetAtEndForward;
  const struct {
    const Point2* a;
    const Point2* b;
    int kind;
  } rest[] = {{&E, &ce, kMeetAtEndBackward},
              {&S, &cs, kMeetAtStartBackward},
              {&S, &ce, kMeetAtStartForward}};
  for (const auto& r : rest) {
    const double d = Point2Distance(r.a, r.b);
    if (d < *distance) {
      *distance = d;
      *kind = r.kind;
    }
  }
}

// The box of a contour without edges means nothing yet, so the first curve's box replaces it and
// later ones extend it.
void GrowContourBox(Contour* contour, const Curve* curve, bool hadEdges) {
  if (hadEdges)
    ExtendBoxByBox(&contour->box, &curve->box);
  else
    contour->box = curve->box;
}

bool EnsureEdgeList(Contour* contour) {
  if (!contour->edges) contour->edges = NewPtrList();
  return contour->edges != nullptr;
}

// Puts the edge in through insert and then brings box, owner and closed flag up to date. When
// insert fails, null comes back and the edge is still the caller's to free.
template <class Insert>
PtrNode* PlaceEdge(Contour* contour, Edge* edge, Insert insert) {
  if (!contour || !edge || !EnsureEdgeList(contour)) return nullptr;
  const bool hadEdges = GetPtrListCount(contour->edges) > 0;
  PtrNode* node = insert(contour->edges, edge);
  if (!node) return nullptr;
  if (edge->curve) GrowContourBox(contour, edge->curve, hadEdges);
  edge->owner = contour;
  UpdateContourClosed(contour);
  return node;
}

void FreeCurveList(PtrList* curves) { FreePtrListAndItems(curves, FreeCurveItem); }

}  // namespace

// ---- Chaining curves

PtrNode* FindNearestCurveEnd(const PtrList* curves, const Point2* S, const Point2* E,
                             Point2* curveStart, Point2* curveEnd, double* distance, int* kind) {
  // Curves without end points are passed over. Only a strictly smaller distance replaces the best,
  // so the first of equally near curves in the list wins, a rule CurveEndGrid has to repeat. The
  // out values are written only when a curve is found, and no gap is applied: the caller judges
  // the distance.
  PtrNode* best = nullptr;
  double bestDistance = 0;
  int bestKind = kMeetAny;
  Point2 bestStart{}, bestEnd{};
  for (PtrNode* n = GetFirstPtrNode(curves); n; n = n->next) {
    Point2 cs, ce;
    const auto* c = static_cast<const Curve*>(n->item);
    if (!CurveStartPoint(c, &cs) || !CurveEndPoint(c, &ce)) continue;
    double d;
    int k;
    NearestEndKind(*S, *E, cs, ce, &d, &k);
    if (!best || d < bestDistance) {
      best = n;
      bestDistance = d;
      bestKind = k;
      bestStart = cs;
      bestEnd = ce;
    }
  }
  if (!best) return nullptr;
  if (curveStart) *curveStart = bestStart;
  if (curveEnd) *curveEnd = bestEnd;
  if (distance) *distance = bestDistance;
  if (kind) *kind = bestKind;
  return best;
}

// A null result leaves the curve with the caller; after success the edge owns it, and the caller
// must take it out of its own list.
Edge* NewChainEdge(Contour* contour, Curve* curve, int sense, int corner, bool atEnd) {
  Edge* e = NewEdge(contour, curve, sense);
  if (!e) return nullptr;
  e->corner = static_cast<std::uint8_t>(corner);
  if (!PlaceEdge(contour, e, [atEnd](PtrList* l, Edge* x) {
        return AddPtrListItemAtEnd(l, x, !atEnd);
      })) {
    e->curve = nullptr;  // the curve stays with the caller
    FreeEdge(e);
    return nullptr;
  }
  return e;
}

// A given kind is obeyed without a distance test; kMeetAny takes the first branch whose ends lie
// within the tolerance, not the nearest. S and E move only when an edge was made. With a chain
// from (0,0) to (10,0), a curve from (15,5) to (10,0) has its end at E, so it is added with sense
// -1 and E becomes (15,5). A curve that fits nowhere gives null and stays the caller's.
Edge* AddCurveToChain(Contour* contour, Curve* curve, Point2* S, Point2* E, const Point2* curveStart,
                      const Point2* curveEnd, int kind, double gap) {
  if (!contour || !curve || !EnsureEdgeList(contour)) return nullptr;
  Point2 cs, ce;
  if (curveStart)
    cs = *curveStart;
  else if (!CurveStartPoint(curve, &cs))
    return nullptr;
  if (curveEnd)
    ce = *curveEnd;
  else if (!CurveEndPoint(curve, &ce))
    return nullptr;
  // Ends that agree within the point tolerance count as meeting even for a gap of 0.
  const double t = std::max(gap, PointTolerance);
  const bool any = kind == kMeetAny;
  Edge* e = nullptr;
  if (GetPtrListCount(contour->edges) == 0) {
    e = NewChainEdge(contour, curve, 1, 0, true);
    if (e) *S = cs, *E = ce;
  } else if (kind == kMeetAtEndForward || (any && Point2Distance(E, &cs) <= t)) {
    e = NewChainEdge(contour, curve, 1, 0, true);
    if (e) *E = ce;
  } else if (kind == kMeetAtEndBackward || (any && Point2Distance(E, &ce) <= t)) {
    e = NewChainEdge(contour, curve, -1, 0, true);
    if (e) *E = cs;
  } else if (kind == kMeetAtStartBackward || (any && Point2Distance(S, &cs) <= t)) {
    e = NewChainEdge(contour, curve, -1, 0, false);
    if (e) *S = ce;
  } else if (kind == kMeetAtStartForward || (any && Point2Distance(S, &ce) <= t)) {
    e = NewChainEdge(contour, curve, 1, 0, false);
    if (e) *S = cs;
  }
  // Within the gap counts as closed, whatever the per-coordinate test said.
  if (e) contour->closed = Point2Distance(S, E) <= t ? 1 : 0;
  return e;
}

namespace {

// A chain this long among more curves than this goes on through a grid.
constexpr int kChainGridLeast = 64;

// The ends of the curves still to chain, in square cells as wide as the
// gap: a chain of many curves finds its next one among the few ends near
// its own, where looking through all left to chain made it quadratic. It
// picks what FindNearestCurveEnd picks: the nearest, the first in the
// list on a tie.
class CurveEndGrid {
 public:
  // False when the gap or an end leaves no grid to make.
  bool Build(const PtrList* curves, double gap) {
    if (!(gap > 0) || !std::isfinite(gap)) return false;
    cell_ = gap;
    for (PtrNode* n = GetFirstPtrNode(curves); n; n = n->next) {
      Entry e{n, {}, {}};
      const auto* c = static_cast<const Curve*>(n->item);
      if (!CurveStartPoint(c, &e.start) || !CurveEndPoint(c, &e.end)) continue;
      const int index = static_cast<int>(entries_.size());
      entries_.push_back(e);
      for (const Point2& p : {e.start, e.end}) {
        long long key;
        if (!KeyOf(p, 0, 0, &key)) return false;
        std::vector<int>& at = cells_[key];
        // A curve with both ends in one cell is entered there once: its second end finds its own
        // index at the back.
        if (at.empty() || at.back() != index) at.push_back(index);
      }
    }
    taken_.assign(entries_.size(), false);
    return true;
  }

  // The nearest end to S or E within the gap; null when none is.
  PtrNode* Nearest(const Point2& S, const Point2& E, Point2* cs, Point2* ce, double* distance, int* kind) {
    // A cell is as wide as the gap, so an end within the gap of S or E lies in that point's cell
    // or one of the eight around it. A curve may turn up several times, which does no harm, since
    // its distance is the same each time.
    int best = -1;
    double bestDistance = 0;
    int bestKind = kMeetAny;
    for (const Point2& p : {S, E})
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          long long key;
          if (!KeyOf(p, dx, dy, &key)) continue;
          const auto found = cells_.find(key);
          if (found == cells_.end()) continue;
          for (const int i : found->second) {
            if (taken_[i]) continue;
            double d;
            int k;
            NearestEndKind(S, E, entries_[i].start, entries_[i].end, &d, &k);
            if (d > cell_) continue;
            // Cells are not visited in list order, so equal distances are settled by the lower
            // index, which is the earlier place in the list.
            if (best < 0 || d < bestDistance || (d == bestDistance && i < best)) best = i, bestDistance = d, bestKind = k;
          }
        }
    if (best < 0) return nullptr;
    // The caller takes this node out of its list, so the entry must not be offered again.
    taken_[best] = true;
    *cs = entries_[best].start;
    *ce = entries_[best].end;
    *distance = bestDistance;
    *kind = bestKind;
    return entries_[best].node;
  }

 private:
  struct Entry {
    PtrNode* node;
    Point2 start, end;
  };
  // Floor puts -0.5 cells into cell -1, not 0. With both numbers below 1e9 in size, y has fewer
  // values than the factor 2000000001, so no two cells share a key, and the product stays near
  // 2e18, which fits 64 bits. Cell (3, -2) gives 6000000001. NaN and points too far out fail the
  // test.
  bool KeyOf(const Point2& p, int dx, int dy, long long* key) const {
    const double x = std::floor(p.x / cell_) + dx, y = std::floor(p.y / cell_) + dy;
    constexpr double kMost = 1e9;
    if (!(std::fabs(x) < kMost) || !(std::fabs(y) < kMost)) return false;
    *key = static_cast<long long>(x) * 2000000001LL + static_cast<long long>(y);
    return true;
  }
  double cell_ = 0;
  std::vector<Entry> entries_;
  std::vector<bool> taken_;
  std::unordered_map<long long, std::vector<int>> cells_;
};

}  // namespace

// Returns 1 even when the chain stays open; 0 means that no chain could be begun or its ends could
// not be had. A contour that already has edges is continued, and a start that does not meet it
// stays in curves.
int ChainCurvesIntoContour(Contour* contour, PtrList* curves, Curve* start, double gap) {
  if (!contour) return 0;
  Point2 S{}, E{};
  if (GetPtrListCount(contour->edges) > 0) {
    if (!GetContourStartPoint(contour, &S) || !GetContourEndPoint(contour, &E)) return 0;
    if (start && AddCurveToChain(contour, start, &S, &E, nullptr, nullptr, kMeetAny, gap))
      RemovePtrListItem(curves, start);
  } else {
    if (!start) start = static_cast<Curve*>(GetFirstPtrListItem(curves));
    if (!start) return 0;
    if (!AddCurveToChain(contour, start, &S, &E, nullptr, nullptr, kMeetAny, gap)) return 0;
    RemovePtrListItem(curves, start);
  }
  // A chain grown long among many curves goes on through a grid of their
  // ends; short chains (a drawing of many small outlines) never pay for one.
  CurveEndGrid grid;
  bool gridded = false;
  // Growth stops as soon as the ends lie within the gap, so a full circle as start takes no
  // further curve.
  for (int steps = 0; Point2Distance(&S, &E) > gap && GetPtrListCount(curves) > 0; ++steps) {
    // steps has this value once, so the grid is built at most once. From then on only nodes it has
    // handed out leave the list, which keeps its stored nodes valid. When Build fails, the full
    // search goes on.
    if (steps == kChainGridLeast && GetPtrListCount(curves) > kChainGridLeast && std::isfinite(S.x) &&
        std::isfinite(S.y) && std::isfinite(E.x) && std::isfinite(E.y))
      gridded = grid.Build(curves, gap);
    Point2 cs, ce;
    double d;
    int kind;
    PtrNode* n = gridded ? grid.Nearest(S, E, &cs, &ce, &d, &kind)
                         : FindNearestCurveEnd(curves, &S, &E, &cs, &ce, &d, &kind);
    if (!n || d > gap) break;
    // The curve leaves the list only after it was added; one that could not be added stays there
    // for the caller.
    if (!AddCurveToChain(contour, static_cast<Curve*>(n->item), &S, &E, &cs, &ce, kind, gap)) break;
    RemovePtrNode(curves, n);
  }
  return 1;
}

// Takes the curves of one chain out of the list and leaves the rest for the caller. The chaining's
// return value is not needed: a contour without edges is freed below and gives null.
Contour* BuildContourFromCurves(ContourSet* owner, PtrList* curves, Curve* start, double gap) {
  PtrList* edges = NewPtrList();
  if (!edges) return nullptr;
  Contour* c = NewContour(owner, edges);
  if (!c) {
    FreePtrList(edges);
    return nullptr;
  }
  ChainCurvesIntoContour(c, curves, start, gap);
  CloseContourGaps(c, gap);
  if (GetPtrListCount(c->edges) == 0) {
    FreeContour(c);
    return nullptr;
  }
  return c;
}

PtrList* BuildContoursFromCurves(ContourSet* owner, PtrList* curves, Curve* start, int dissolveOpen,
                                 double gap) {
  PtrList* closed = NewPtrList();
  PtrList* open = NewPtrList();
  if (!closed || !open) {
    FreePtrList(closed);
    FreePtrList(open);
    return nullptr;
  }
  NormalizeCurveList(curves);
  while (GetPtrListCount(curves) > 0) {
    Contour* c = BuildContourFromCurves(owner, curves, start, gap);
    // start serves the first contour only. Passed again, it would be chained a second time
    // although an edge already owns it.
    start = nullptr;
    // Nothing consumed (memory ran out): stop rather than loop for ever.
    if (!c) break;
    if (!AppendPtrListItem(c->closed ? closed : open, c)) {
      // Memory ran out: what was chained is freed and nothing returned.
      FreeContour(c);
      FreePtrListAndItems(closed, FreeContourItem);
      FreePtrListAndItems(open, FreeContourItem);
      return nullptr;
    }
  }
  if (dissolveOpen) {
    // This waits until the loop is over, since curves returned within it would be chained again
    // without end. They come back as gap closing left them, so their ends may have moved.
    for (void* item : PtrItems(open)) ReturnContourCurves(static_cast<Contour*>(item), curves);
    // The contours are freed by now; left in open, they would reach the result as stale pointers.
    ClearPtrList(open);
  }
  ConcatPtrLists(closed, open);
  FreePtrList(open);
  return closed;
}

// Works on a copy, so pcurve stays as it is. The chained part belongs to the contour, and what
// chaining leaves over is freed with the list.
Contour* BuildContourFromPCurve(ContourSet* owner, const Curve* pcurve) {
  PtrList* curves = NewPtrList();
  Curve* copy = CopyCurve(pcurve);
  if (!curves || !copy || !AppendPtrListItem(curves, copy)) {
    FreeCurve(copy);
    FreePtrList(curves);
    return nullptr;
  }
  NormalizeCurveList(curves);
  Contour* c = BuildContourFromCurves(owner, curves, nullptr, 10 * PointTolerance);
  FreeCurveList(curves);
  return c;
}

Edge* AddCurveToContour(Contour* contour, Curve* curve, double gap) {
  if (!contour || !EnsureEdgeList(contour)) return nullptr;
  Point2 S{}, E{};
  if (GetPtrListCount(contour->edges) > 0 &&
      (!GetContourStartPoint(contour, &S) || !GetContourEndPoint(contour, &E)))
    return nullptr;
  return AddCurveToChain(contour, curve, &S, &E, nullptr, nullptr, kMeetAny, gap);
}

PtrNode* AddEdgeToContour(Contour* contour, Edge* edge, bool inFront) {
  return PlaceEdge(contour, edge,
                   [inFront](PtrList* l, Edge* x) { return AddPtrListItemAtEnd(l, x, inFront); });
}

PtrNode* InsertEdgeInContour(Contour* contour, PtrNode* node, Edge* edge, bool before) {
  return PlaceEdge(contour, edge, [node, before](PtrList* l, Edge* x) {
    return before ? InsertPtrListItemBefore(l, node, x) : InsertPtrListItemAfter(l, node, x);
  });
}

void ReturnContourCurves(Contour* contour, PtrList* curves) {
  if (!contour) return;
  for (void* item : PtrItems(contour->edges)) {
    auto* e = static_cast<Edge*>(item);
    // The edge lets go of its curve before it is freed, or the curve now in the list would go with
    // it. A curve that could not be appended stays on the edge.
    if (e->curve && AppendPtrListItem(curves, e->curve)) e->curve = nullptr;
    FreeEdge(e);
  }
  FreeContourShell(contour);
}

void ReturnSetCurves(ContourSet* set, PtrList* curves) {
  if (!set) return;
  for (void* item : PtrItems(set->contours)) ReturnContourCurves(static_cast<Contour*>(item), curves);
  FreeContourSetShell(set);
}

// Moves edges from one list to the other, growing the chain from the first edge at both of its
// ends and always taking the nearest. 1 means that all were moved. On 0 the edges not reached are
// still in edges and result holds the chain so far; each edge is added before it is removed, so
// none is lost.
int OrderEdgesIntoChain(PtrList* edges, double gap, PtrList* result) {
  Edge* first = static_cast<Edge*>(GetFirstPtrListItem(edges));
  if (!first) return 1;
  Point2 S, E;
  if (!GetEdgeStartPoint(first, &S) || !GetEdgeEndPoint(first, &E)) return 0;
  if (!AppendPtrListItem(result, first)) return 0;
  RemoveFirstPtrNode(edges);
  const double t = std::max(gap, PointTolerance);
  while (GetPtrListCount(edges) > 0) {
    PtrNode* best = nullptr;
    double bestDistance = 0;
    int bestKind = kMeetAny;
    Point2 bestStart{}, bestEnd{};
    for (PtrNode* n = GetFirstPtrNode(edges); n; n = n->next) {
      Point2 es, ee;
      const auto* e = static_cast<const Edge*>(n->item);
      if (!GetEdgeStartPoint(e, &es) || !GetEdgeEndPoint(e, &ee)) continue;
      double d;
      int k;
      NearestEndKind(S, E, es, ee, &d, &k);
      if (!best || d < bestDistance) best = n, bestDistance = d, bestKind = k, bestStart = es,
                                     bestEnd = ee;
    }
    if (!best || bestDistance > t) return 0;
    auto* e = static_cast<Edge*>(best->item);
    const bool atEnd = bestKind == kMeetAtEndForward || bestKind == kMeetAtEndBackward;
    if (!AddPtrListItemAtEnd(result, e, !atEnd)) return 0;
    RemovePtrNode(edges, best);
    // The far end of the added edge becomes the chain's new end. With E at (4,0), an edge from
    // (9,0) to (4,0) is turned round and E becomes (9,0); the default case does the same at S.
    // bestStart and bestEnd were read before the turn, so they name the old direction.
    switch (bestKind) {
      case kMeetAtEndForward: E = bestEnd; break;
      case kMeetAtStartForward: S = bestStart; break;
      case kMeetAtEndBackward: e->sense = -e->sense, E = bestStart; break;
      default: e->sense = -e->sense, S = bestEnd; break;
    }
  }
  return 1;
}

PtrList* ChainEdgesFromCurves(PtrList* curves, double gap) {
  if (GetPtrListCount(curves) == 0) return nullptr;
  NormalizeCurveList(curves);
  PtrList* edges = NewPtrList();
  PtrList* result = NewPtrList();
  bool ok = edges && result;
  for (PtrNode* n = GetFirstPtrNode(curves); ok && n; n = n->next) {
    Edge* e = NewEdge(nullptr, static_cast<Curve*>(n->item), 1);
    ok = e && AppendPtrListItem(edges, e);
    if (e && !ok) e->curve = nullptr, FreeEdge(e);
  }
  // The return value is left aside: a chain that does not reach every edge is still a result, and
  // the curves not reached remain in the caller's list.
  if (ok) OrderEdgesIntoChain(edges, gap, result);
  // Chained curves now belong to their edges and leave the caller's list;
  // the rest stay there, so their edges let go of them before being freed.
  for (void* item : PtrItems(result)) RemovePtrListItem(curves, static_cast<Edge*>(item)->curve);
  for (void* item : PtrItems(edges)) {
    static_cast<Edge*>(item)->curve = nullptr;
    FreeEdge(static_cast<Edge*>(item));
  }
  FreePtrList(edges);
  if (!ok) {
    for (void* item : PtrItems(result)) AppendPtrListItem(curves, static_cast<Edge*>(item)->curve);
    for (void* item : PtrItems(result)) static_cast<Edge*>(item)->curve = nullptr;
    FreePtrListAndItems(result, FreeEdgeItem);
    return nullptr;
  }
  CloseChainGaps(result, gap);
  return result;
}

// ---- Gap closing

double CloseContourGaps(Contour* contour, double gap) {
  // The attribute lets this run once per contour: a second call returns 0 and moves nothing, even
  // with a larger gap.
  if (!contour || (contour->attributes & kContourGapsClosed)) return 0;
  const double largest = CloseChainGaps(contour->edges, gap);
  contour->attributes |= kContourGapsClosed;
  return largest;
}

double CloseGapsOfContours(const PtrList* contours, double gap) {
  double largest = 0;
  for (void* item : PtrItems(contours))
    largest = std::max(largest, CloseContourGaps(static_cast<Contour*>(item), gap));
  return largest;
}

// Joints between neighbours are handled however wide they are; gap only decides whether the last
// edge is also made to meet the first. With joints of 0.01 and 0.03, ends 5 apart and a gap of
// 0.1, the ends are left alone and 0.03 is returned. Tiny edges go first, so that the edges around
// them become neighbours. The -1 of a joint without end points is lost in the maximum, which
// starts at 0.
double CloseChainGaps(PtrList* edges, double gap) {
  if (!edges) return 0;
  RemoveTinyEdges(edges, PointTolerance);
  double largest = 0;
  for (PtrNode* n = GetFirstPtrNode(edges); n && n->next; n = n->next)
    largest = std::max(largest,
                       CloseEdgeGap(static_cast<Edge*>(n->item), static_cast<Edge*>(n->next->item)));
  auto* first = static_cast<Edge*>(GetFirstPtrListItem(edges));
  auto* last = static_cast<Edge*>(GetLastPtrListItem(edges));
  Point2 end, start;
  if (last != first && GetEdgeEndPoint(last, &end) && GetEdgeStartPoint(first, &start) &&
      Point2Distance(&end, &start) <= gap)
    largest = std::max(largest, CloseEdgeGap(last, first));
  return largest;
}

double CloseEdgeGap(Edge* a, Edge* b) {
  Point2 end, start;
  if (!GetEdgeEndPoint(a, &end) || !GetEdgeStartPoint(b, &start)) return -1;
  const double gap = Point2Distance(&end, &start);
  MakeCurvesMeet(a->curve, a->sense, b->curve, b->sense);
  return gap;
}

int IsEdgeTiny(Edge* edge, double tol) {
  if (!edge || !edge->curve) return 0;
  // Curves of other kinds never count as tiny, whatever their size.
  if (edge->curve->kind != kCurveLine && edge->curve->kind != kCurveArc) return 0;
  return IsCurveSmall(edge->curve, tol);
}

namespace {

// A line edge from a to b standing for the tiny edge like: same owner,
// source and roles.
Edge* LineEdgeLike(const Edge* like, const Point2& a, const Point2& b) {
  Curve* line = NewLineCurve(&a, &b);
  Edge* e = line ? NewEdge(like->owner, line, 1) : nullptr;
  if (!e) {
    FreeCurve(line);
    return nullptr;
  }
  e->source = like->source;
  e->roles = like->roles;
  e->corner = like->corner;
  e->jointPoint = like->jointPoint;
  return e;
}

// The run of tiny edges first..last, replaced by lines between its points
// at least tol apart. Where many tiny edges turn together (an offset round
// a fan of short lines that all cross near one point) the run spans far
// more than tol, and dropping it whole left its neighbours to be made to
// meet where their lines cross, which for two nearly opposite edges lies
// far beyond the run. A run that spans no more than tol goes.
void ReplaceTinyRun(PtrList* edges, PtrNode* first, PtrNode* last, double tol) {
  Point2 kept;
  GetEdgeStartPoint(static_cast<Edge*>(first->item), &kept);
  // The distance runs from the last point kept, not from the previous edge, so short steps add up.
  // With tol 0.01 and points at 0.006, 0.012, 0.018 and 0.024 along a line, two lines result, from
  // 0 to 0.012 and on to 0.024. A rest shorter than that at the end is dropped.
  for (PtrNode* n = first;; n = n->next) {
    auto* e = static_cast<Edge*>(n->item);
    Point2 q;
    if (GetEdgeEndPoint(e, &q) && Point2Distance(&q, &kept) > tol) {
      Edge* line = LineEdgeLike(e, kept, q);
      // Each line goes in right before first, so the lines keep the run's order. kept moves on
      // only when the line is in; otherwise the next point is tried from the same place.
      if (line && InsertPtrListItemBefore(edges, first, line)) kept = q;
      else FreeEdge(line);
    }
    if (n == last) break;
  }
  // The old edges go only now, because first marked the place for the lines and each line copied
  // its roles from an old edge.
  for (PtrNode* n = first; n;) {
    PtrNode* next = n == last ? nullptr : n->next;
    FreeEdge(static_cast<Edge*>(n->item));
    RemovePtrNode(edges, n);
    n = next;
  }
}

}  // namespace

void RemoveTinyEdges(PtrList* edges, double tol) {
  if (GetPtrListCount(edges) <= 1) return;
  for (PtrNode* n = GetFirstPtrNode(edges); n;) {
    if (!IsEdgeTiny(static_cast<Edge*>(n->item), tol)) {
      n = n->next;
      continue;
    }
    PtrNode* last = n;
    while (last->next && IsEdgeTiny(static_cast<Edge*>(last->next->item), tol)) last = last->next;
    // Read before the run's nodes are removed. The new lines lie in front of it, so they are not
    // examined again.
    PtrNode* after = last->next;
    ReplaceTinyRun(edges, n, last, tol);
    n = after;
  }
}

// An edge whose sense is not positive runs against its curve, so its start is the curve's end. The
// next function is the mirror case.
void MoveEdgeStartTo(Edge* edge, const Point2* p) {
  if (edge->sense > 0)
    MoveCurveStart(edge->curve, p);
  else
    MoveCurveEnd(edge->curve, p);
}

void MoveEdgeEndTo(Edge* edge, const Point2* p) {
  if (edge->sense > 0)
    MoveCurveEnd(edge->curve, p);
  else
    MoveCurveStart(edge->curve, p);
}

// ---- Shapes

namespace {

PtrList* PolygonCurves(const Point2* points, int n) {
  if (!points || n < 2) return nullptr;
  PtrList* curves = NewPtrList();
  if (!curves) return nullptr;
  for (int i = 1; i <= n; ++i) {
    // The modulo closes the polygon: with n = 4 the last line runs from points[3] to points[0].
    // Two points give one line there and one back.
    Curve* line = NewLineCurve(&points[i - 1], &points[i % n]);
    if (line && !AppendPtrListItem(curves, line)) FreeCurve(line);
  }
  return curves;
}

PtrList* CircleCurves(const Point2* centre, double radius) {
  PtrList* curves = NewPtrList();
  Curve* circle = NewCircleCurve(centre, radius);
  if (!curves || !circle || !AppendPtrListItem(curves, circle)) {
    FreeCurve(circle);
    FreePtrList(curves);
    return nullptr;
  }
  return curves;
}

void RectanglePoints(const Point2* corner, double a, double b, double angle, Point2 out[4]) {
  const Point2 c = corner ? *corner : Point2{0, 0};
  const double co = std::cos(angle), si = std::sin(angle);
  out[0] = c;
  out[1] = {c.x + a * co, c.y + b * si};
  out[2] = {c.x + a * co - a * si, c.y + b * si + b * co};
  out[3] = {c.x - a * si, c.y + b * co};
}

// Consumes the list. Chained curves have left it for their edges by the time it is freed, so only
// the rest goes with it.
Contour* ContourOfCurves(PtrList* curves) {
  if (!curves) return nullptr;
  Contour* c = BuildContourFromCurves(nullptr, curves, nullptr, PointTolerance);
  FreeCurveList(curves);
  return c;
}

ContourSet* RegionOfCurves(PtrList* curves) {
  if (!curves) return nullptr;
  ContourSet* set = BuildOuterRegionFromCurves(curves, nullptr, PointTolerance);
  FreeCurveList(curves);
  return set;
}

}  // namespace

Contour* ContourFromPolygon(const Point2* points, int n) {
  return ContourOfCurves(PolygonCurves(points, n));
}

Contour* RectangleContour(const Point2* corner, double a, double b, double angle) {
  Point2 points[4];
  RectanglePoints(corner, a, b, angle, points);
  return ContourFromPolygon(points, 4);
}

Contour* CircleContour(const Point2* centre, double radius) {
  return ContourOfCurves(CircleCurves(centre, radius));
}

ContourSet* RegionFromPolygon(const Point2* points, int n) {
  return RegionOfCurves(PolygonCurves(points, n));
}

ContourSet* RectangleRegion(const Point2* corner, double a, double b, double angle) {
  Point2 points[4];
  RectanglePoints(corner, a, b, angle, points);
  return RegionFromPolygon(points, 4);
}

ContourSet* CircleRegion(const Point2* centre, double radius) {
  return RegionOfCurves(CircleCurves(centre, radius));
}

// ---- Joining open contours

void AddToOpenContourGroup(Contour* contour, const Point2* S, const Point2* E, PtrList* groups) {
  // A group is kept as a chain running end to start, so only its first start and its last end can
  // take a contour, and the first group that fits gets it. With a group from (0,0) to (5,0), a
  // contour from (8,0) to (5,0) matches at the back, is reversed and put last, and the group then
  // ends at (8,0).
  for (void* item : PtrItems(groups)) {
    auto* group = static_cast<PtrList*>(item);
    Point2 firstStart, lastEnd;
    if (!GetContourStartPoint(static_cast<Contour*>(GetFirstPtrListItem(group)), &firstStart) ||
        !GetContourEndPoint(static_cast<Contour*>(GetLastPtrListItem(group)), &lastEnd))
      continue;
    bool front = true, reverse = false;
    if (PointsEqual(E, &firstStart)) {
    } else if (PointsEqual(S, &firstStart)) {
      reverse = true;
    } else if (PointsEqual(S, &lastEnd)) {
      front = false;
    } else if (PointsEqual(E, &lastEnd)) {
      front = false, reverse = true;
    } else {
      continue;
    }
    if (reverse) ReverseContour(contour);
    AddPtrListItemAtEnd(group, contour, front);
    return;
  }
  PtrList* group = NewPtrList();
  if (!group) return;
  if (!AppendPtrListItem(group, contour) || !AppendPtrListItem(groups, group)) FreePtrList(group);
}

// The list itself is not changed, but its contours may be reversed on the way. Those without end
// points are left out.
PtrList* GroupOpenContours(const PtrList* contours) {
  PtrList* groups = NewPtrList();
  if (!groups) return nullptr;
  for (void* item : PtrItems(contours)) {
    auto* c = static_cast<Contour*>(item);
    Point2 S, E;
    if (GetContourStartPoint(c, &S) && GetContourEndPoint(c, &E))
      AddToOpenContourGroup(c, &S, &E, groups);
  }
  return groups;
}

Contour* MergeContourChain(PtrList* contours) {
  PtrList* edges = NewPtrList();
  if (!edges) return nullptr;
  for (void* item : PtrItems(contours)) {
    auto* c = static_cast<Contour*>(item);
    if (c->edges) ConcatPtrLists(edges, c->edges);
    FreeContourShell(c);
  }
  Contour* merged = NewContour(nullptr, edges);
  // The source contours are gone by now, so the edges must be freed here.
  if (!merged) FreePtrListAndItems(edges, FreeEdgeItem);
  return merged;
}

// The list is not emptied: afterwards it still points to contours that were freed or merged away,
// so the caller must not use its items again.
PtrList* JoinOpenContours(PtrList* contours) {
  PtrList* groups = GroupOpenContours(contours);
  // A contour without end points joins no group; it is consumed all the same.
  for (void* item : PtrItems(contours)) {
    auto* c = static_cast<Contour*>(item);
    Point2 S, E;
    if (!GetContourStartPoint(c, &S) || !GetContourEndPoint(c, &E)) FreeContour(c);
  }
  // Merging frees the grouped contours, so it has to come after the loop above, which still reads
  // the end points of each one.
  PtrList* merged = NewPtrList();
  for (void* item : PtrItems(groups)) {
    auto* group = static_cast<PtrList*>(item);
    Contour* c = MergeContourChain(group);
    if (c && (!merged || !AppendPtrListItem(merged, c))) FreeContour(c);
    FreePtrList(group);
  }
  FreePtrList(groups);
  return merged;
}
