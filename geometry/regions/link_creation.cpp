/*
 * Finds where the edges of two contours meet and makes a link pair for each accepted hit. Contours
 * are paired first, then their edges, with box tests and grids sorting out distant ones before any
 * curves are intersected. The hits of an edge pair are turned into link types in the order of
 * their list, with a toggle carried from hit to hit to tell the start of a shared stretch from its
 * end. One hit list is lent to the edge pairs in turn and emptied after each.
 */
#include "geometry/regions/link_creation.h"

#include <cmath>
#include <vector>

#include "geometry/base/box2.h"
#include "geometry/base/box_grid.h"
#include "geometry/base/curve_intersect.h"
#include "geometry/base/kernel_work.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_crossings.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/link.h"

namespace {

constexpr int kRightTurnCorner = 3;

bool NearParam(const CurveParam& a, const CurveParam& b) {
  return std::fabs(a.t - b.t) <= ParamResolution;
}

bool PointsNear(const Point2& a, const Point2& b) {
  return std::fabs(a.x - b.x) <= PointTolerance && std::fabs(a.y - b.y) <= PointTolerance;
}

bool AtPoint(const Point2& p, int (*end)(const Edge*, Point2*), const Edge* e) {
  Point2 q;
  return end(e, &q) && PointsNear(p, q);
}

bool IsFirstEdge(const Edge* e) { return GetFirstEdge(e->owner) == e; }
bool IsLastEdge(const Edge* e) { return GetLastEdge(e->owner) == e; }

// Unit length makes the cross product in CrossingType the sine of the angle, so its threshold does
// not depend on the speed of the curves. A tangent of almost no length is refused before the
// division.
bool UnitTangent(const Edge* e, const CurveParam* p, Point2* t) {
  if (!EdgeTangentAt(e, p, t)) return false;
  const double len = std::hypot(t->x, t->y);
  if (len <= ParamResolution) return false;
  t->x /= len;
  t->y /= len;
  return true;
}

// Where e2 lies beside e1 on their common contour.
struct Neighbours {
  bool next;  // e2 follows e1
  bool prev;  // e2 precedes e1
};

// The hit is the common joint of two neighbouring edges of one contour.
bool IsOwnJoint(const Edge* e1, const Edge* e2, Neighbours around, const CurveHit* hit) {
  if (!around.next && !around.prev) return false;
  CurveParam s1, f1, s2, f2;
  if (!GetEdgeStartParam(e1, &s1) || !GetEdgeEndParam(e1, &f1) || !GetEdgeStartParam(e2, &s2) ||
      !GetEdgeEndParam(e2, &f2))
    return false;
  if (around.next && NearParam(hit->p1, f1) && NearParam(hit->p2, s2)) return true;
  return around.prev && NearParam(hit->p1, s1) && NearParam(hit->p2, f2);
}

int CrossingType(const Edge* e1, const Edge* e2, const CurveHit* hit) {
  if (hit->code != 1 || hit->flag) return 1;
  Point2 t1, t2;
  if (!UnitTangent(e1, &hit->p1, &t1) || !UnitTangent(e2, &hit->p2, &t2)) return 1;
  // The sign tells which way e1 passes e2. With e1 along (1, 0) and e2 along (0, 1), c is 1: e1
  // goes from e2's left to its right and gets type 16. Nearly parallel tangents stay at type 1.
  const double c = t1.x * t2.y - t1.y * t2.x;
  if (c > ParamResolution) return 16;
  if (c < -ParamResolution) return 8;
  return 1;
}

// Makes the link of one hit; *made is cleared for a rejected hit. Returns
// the toggle for the next hit of the edge pair.
int LinkFromHit(Edge* e1, Edge* e2, Neighbours around, const CurveHit* hit,
                std::uint32_t junction, int toggle, bool* made) {
  *made = false;
  // A rejected hit hands the toggle back unchanged, so it does not disturb the pairing of the
  // bounds around it.
  if (IsOwnJoint(e1, e2, around, hit)) return toggle;
  if (hit->p2.t < e2->curve->start.t - ParamResolution) return toggle;
  const Point2& p = hit->point;
  const bool at1Start = AtPoint(p, GetEdgeStartPoint, e1);
  const bool at1End = AtPoint(p, GetEdgeEndPoint, e1);
  const bool at2Start = AtPoint(p, GetEdgeStartPoint, e2);
  const bool at2End = AtPoint(p, GetEdgeEndPoint, e2);
  const bool lastToFirst = (junction & kJunctionLastToFirst) && (at1End || at2Start) &&
                           IsLastEdge(e1) && IsFirstEdge(e2);
  const bool firstToLast = (junction & kJunctionFirstToLast) && (at1Start || at2End) &&
                           IsFirstEdge(e1) && IsLastEdge(e2);
  int type = 1;
  // Stays 0 unless the branch for shared stretches sets it, so a hit of another kind makes the
  // next bound count as a first one.
  int next = 0;
  if (hit->code == -1) {
    type = 1;
  } else if (hit->code == 0 || hit->code == -2) {
    // A junction neither opens nor closes a shared stretch.
    next = toggle;
    if (lastToFirst) {
      type = 8;
    } else if (firstToLast) {
      type = 2;
    } else {
      Point2 t1 = {0, 0}, t2 = {0, 0};
      EdgeTangentAt(e1, &hit->p1, &t1);
      EdgeTangentAt(e2, &hit->p2, &t2);
      // The toggle is 0 at the first bound and 1 at the second. On an edge of sense -1 the roles
      // are swapped: with equal directions its first bound gets 64 and its second 32, where a
      // forward edge gets 32 and then 64.
      const bool starts = (e1->sense != -1 && toggle == 0) || (e1->sense == -1 && toggle == 1);
      const bool same = t1.x * t2.x + t1.y * t2.y > 0;
      type = same ? (starts ? 32 : 64) : (starts ? 128 : 256);
      next = toggle ? 0 : 1;
    }
  } else {
    const bool atEnds = at1Start || at1End || at2Start || at2End;
    const bool chainEnds = (IsFirstEdge(e1) || IsLastEdge(e1)) && (IsFirstEdge(e2) || IsLastEdge(e2));
    if (atEnds && chainEnds && lastToFirst) type = 4;
    else if (atEnds && chainEnds && firstToLast) type = 16;
    else type = CrossingType(e1, e2, hit);
  }
  // A pair that could not be made is not counted, but the toggle still moves on.
  if (NewLinkPair(e1, &hit->p1, e2, &hit->p2, type, &p)) *made = true;
  return next;
}

// Two hits bounding a stretch the edges share, always taken as running in
// opposite directions.
int LinksFromOverlapPair(Edge* e1, Edge* e2, const CurveHit* h1, const CurveHit* h2) {
  // The two hits may come in either order along e1, so their parameters are compared. With h1 at
  // 0.2 and h2 at 0.6, a forward edge gets 128 at 0.2 and 256 at 0.6; with sense -1 the two types
  // change places.
  bool firstBelow = h1->p1.t < h2->p1.t;
  if (e1->sense == -1) firstBelow = !firstBelow;
  const int t1 = firstBelow ? 128 : 256;
  const int t2 = firstBelow ? 256 : 128;
  int made = 0;
  if (NewLinkPair(e1, &h1->p1, e2, &h1->p2, t1, &h1->point)) ++made;
  if (NewLinkPair(e1, &h2->p1, e2, &h2->p2, t2, &h2->point)) ++made;
  return made;
}

void FreeHits(PtrList* hits) {
  for (void* item : PtrItems(hits)) FreeCurveHitItem(item);
  ClearPtrList(hits);
}

int LinkHits(Edge* e1, Edge* e2, Neighbours around, std::uint32_t junction, const PtrList* hits) {
  int made = 0;
  int toggle = 0;
  for (PtrNode* n = GetFirstPtrNode(hits); n; n = n->next) {
    const auto* hit = static_cast<const CurveHit*>(n->item);
    // A hit of code -2 takes the one after it as the other bound, and both are used up here
    // without touching the toggle. If it is the last in the list, it goes through LinkFromHit like
    // a bound of code 0.
    if (hit->code == -2 && n->next) {
      made += LinksFromOverlapPair(e1, e2, hit, static_cast<const CurveHit*>(n->next->item));
      n = n->next;
      continue;
    }
    bool ok = false;
    toggle = LinkFromHit(e1, e2, around, hit, junction, toggle, &ok);
    if (ok) ++made;
  }
  return made;
}

int LinkEdgePair(Edge* e1, Edge* e2, Neighbours around, std::uint32_t junction, PtrList* hits) {
  bool joined = false, rightTurn = false;
  if ((junction & kJunctionLastToFirst) && IsLastEdge(e1) && IsFirstEdge(e2)) {
    joined = true;
    // The corner is read from the edge that runs into the joint: e1 when its end meets e2's start,
    // e2 in the other case.
    rightTurn = e1->corner == kRightTurnCorner;
  } else if ((junction & kJunctionFirstToLast) && IsFirstEdge(e1) && IsLastEdge(e2)) {
    joined = true;
    rightTurn = e2->corner == kRightTurnCorner;
  }
  IntersectEdgeCurves(e1->curve, e2->curve, joined, rightTurn, hits);
  return LinkHits(e1, e2, around, junction, hits);
}

}  // namespace

// Entry for hits the caller has already computed: they are linked by the same rules, and the list
// is left as it is.
int LinkEdgeHits(Edge* e1, Edge* e2, std::uint32_t junction, const PtrList* hits) {
  if (!e1 || !e2) return 0;
  Neighbours around = {false, false};
  if (e1->owner == e2->owner) {
    around.next = GetNextEdge(e1) == e2;
    around.prev = GetPrevEdge(e1) == e2;
  }
  return LinkHits(e1, e2, around, junction, hits);
}

namespace {

// Pairs of edges this many or more are found through a grid over the
// second contour's edge boxes; fewer are all tried.
constexpr int kLeastGriddedPairs = 4096;

double LinkMargin() { return GetContourToleranceFactor() * PointTolerance + PointTolerance; }

std::vector<Box2> CurveBoxesOf(const std::vector<PtrNode*>& nodes) {
  std::vector<Box2> boxes;
  const double nan = std::nan("");
  for (PtrNode* n : nodes) {
    const Curve* c = static_cast<Edge*>(n->item)->curve;
    // An edge without a curve still gets a box, so that box k always belongs to node k.
    boxes.push_back(c ? c->box : Box2{nan, nan, nan, nan});
  }
  return boxes;
}

std::vector<PtrNode*> NodesOf(PtrList* list) {
  std::vector<PtrNode*> nodes;
  for (PtrNode* n = GetFirstPtrNode(list); n; n = n->next) nodes.push_back(n);
  return nodes;
}

// Links the edges n and m (of a and b) when their boxes meet.
int LinkNodePair(Contour* a, Contour* b, PtrNode* n, PtrNode* m, bool selfClosed, std::uint32_t junction,
                 double margin, PtrList* hits) {
  auto* e1 = static_cast<Edge*>(n->item);
  auto* e2 = static_cast<Edge*>(m->item);
  if (!e1->curve || !e2->curve) return 0;
  if (!BoxesOverlapBy(&e1->curve->box, &e2->curve->box, margin)) return 0;
  // Counted after the box test, so the figure holds only pairs whose curves are really
  // intersected.
  ++ThreadKernelWork().edgePairs;
  Neighbours around = {false, false};
  if (a == b) {
    PtrList* edges = a->edges;
    // In a closed contour the last and first edges are neighbours too. A single closed edge paired
    // with itself is then both next and previous, so its closing joint is not taken for a
    // crossing.
    around.next = m == n->next || (selfClosed && n == edges->last && m == edges->first);
    around.prev = m == n->prev || (selfClosed && n == edges->first && m == edges->last);
  }
  const int made = LinkEdgePair(e1, e2, around, junction, hits);
  FreeHits(hits);
  return made;
}

}  // namespace

int LinkContourPair(Contour* a, Contour* b, std::uint32_t junction, PtrList* hits) {
  if (!a || !b || !hits) return 0;
  const double margin = LinkMargin();
  if (!BoxesOverlapBy(&a->box, &b->box, margin)) return 0;
  const bool selfClosed = a == b && UpdateContourClosed(a);
  int made = 0;
  // The product is formed in long long, as two lists of 50000 edges already give 2500000000 pairs,
  // more than a 32-bit int holds.
  const long long pairs = static_cast<long long>(GetPtrListCount(a->edges)) * GetPtrListCount(b->edges);
  // For example, 63 by 65 edges make 4095 pairs and are all tried, while 64 by 64 make 4096 and
  // use the grid.
  if (pairs < kLeastGriddedPairs) {
    for (PtrNode* n = GetFirstPtrNode(a->edges); n; n = n->next)
      for (PtrNode* m = a == b ? n : GetFirstPtrNode(b->edges); m; m = m->next)
        made += LinkNodePair(a, b, n, m, selfClosed, junction, margin, hits);
    return made;
  }
  // The same pairs in the same order, those whose boxes part passed over.
  const std::vector<PtrNode*> nodesB = NodesOf(b->edges);
  const BoxGrid grid(CurveBoxesOf(nodesB));
  std::vector<int> near;
  int i = 0;
  // The index advances in the loop header so that it stays in step with n when an edge without a
  // curve is skipped; for a contour against itself, the test k >= i depends on it.
  for (PtrNode* n = GetFirstPtrNode(a->edges); n; n = n->next, ++i) {
    const Curve* c = static_cast<Edge*>(n->item)->curve;
    if (!c) continue;
    grid.Find(c->box, margin, &near);
    for (int k : near)
      if (a != b || k >= i) made += LinkNodePair(a, b, n, nodesB[static_cast<std::size_t>(k)], selfClosed, junction, margin, hits);
  }
  return made;
}

// No junction is passed, so ends that meet are treated like other hits. The caller's hit list
// comes back empty.
int LinkContourWithList(Contour* c, ContourSet* set, PtrList* hits) {
  if (!set) return 0;
  int made = 0;
  for (void* item : PtrItems(set->contours))
    made += LinkContourPair(c, static_cast<Contour*>(item), 0, hits);
  FreeHits(hits);
  return made;
}

// Links the contours of one chain with each other, each pair once with the earlier contour first,
// and with themselves when withSelf is set.
void LinkContourList(PtrList* contours, bool withSelf, bool closed) {
  PtrListOwner hits(NewPtrList());
  if (!hits) return;
  const auto link = [&](PtrNode* n, PtrNode* m) {
    auto* a = static_cast<Contour*>(n->item);
    auto* b = static_cast<Contour*>(m->item);
    // Neighbours in the list join the last edge of a to the first edge of b. The first and last
    // contours also join the other way round when the chain is closed or their ends meet, so a
    // closed chain of two contours carries both bits.
    std::uint32_t junction = m == n->next ? kJunctionLastToFirst : 0;
    if (n == contours->first && m == contours->last && n != m) {
      Point2 start, end;
      if (closed || (GetContourStartPoint(a, &start) && GetContourEndPoint(b, &end) && PointsNear(start, end)))
        junction |= kJunctionFirstToLast;
    }
    LinkContourPair(a, b, junction, hits.get());
  };
  // Contours whose boxes part make no links: through a grid over the boxes
  // only the others are paired, in the same order.
  const std::vector<PtrNode*> nodes = NodesOf(contours);
  std::vector<Box2> boxes;
  for (PtrNode* n : nodes) boxes.push_back(static_cast<Contour*>(n->item)->box);
  const BoxGrid grid(boxes);
  const double margin = LinkMargin();
  std::vector<int> near;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    grid.Find(boxes[i], margin, &near);
    for (int k : near)
      if (static_cast<std::size_t>(k) > i || (withSelf && static_cast<std::size_t>(k) == i))
        link(nodes[i], nodes[static_cast<std::size_t>(k)]);
  }
  FreeHits(hits.get());
}

// Pairs each contour of a with each of b; the box test in LinkContourPair turns distant ones away.
// If the hit list cannot be allocated, no links are made and the caller is not told.
void LinkSets(ContourSet* a, ContourSet* b) {
  if (!a || !b) return;
  PtrListOwner hits(NewPtrList());
  if (!hits) return;
  for (void* x : PtrItems(a->contours))
    for (void* y : PtrItems(b->contours))
      LinkContourPair(static_cast<Contour*>(x), static_cast<Contour*>(y), 0, hits.get());
  FreeHits(hits.get());
}
