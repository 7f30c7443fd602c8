/*
 * Grows the ring tree of a region, then settles where each ring starts, so that neighbouring rings
 * join by links of at most one step-over where their shapes allow it. BuildRingTree clears the
 * ring attributes and hands the tree to SetRingEntries, which links one chain from the entry ring
 * outward and then visits the tree children first. The passes share the kRingLinked bit: a node
 * whose innermost ring carries it is skipped by the second. A node's linkPoint is written while
 * linking and read when siblings are ordered, so children must be linked before they are sorted.
 */
#include "geometry/toolpath/ring_entries.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_measures.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/contour_shape.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/contour.h"

namespace {

Point2 StartOf(const Ring* ring) {
  Point2 p{0, 0};
  GetContourStartPoint(ring->contour, &p);
  return p;
}

bool NearestOn(const Ring* ring, const Point2* p, Point2* foot, ContourLocation* at = nullptr) {
  ContourLocation here;
  return FindNearestLocation(ring->contour, p, true, at ? at : &here, foot) != 0;
}

// The tolerance keeps rings exactly one step-over apart within reach of each other despite
// rounding.
bool Within(const Point2* a, const Point2* b, double stepOver) {
  return Point2Distance(a, b) <= stepOver + PointTolerance;
}

void StartNear(Ring* ring, const Point2* p) { SplitContourNear(ring->contour, p, true, nullptr); }

bool IsLinked(const Ring* ring) { return (ring->contour->attributes & kRingLinked) != 0; }
void MarkLinked(Ring* ring) { ring->contour->attributes |= kRingLinked; }

Ring* RingOfNode(PtrNode* n) { return static_cast<Ring*>(n->item); }
RingNode* NodeAt(PtrNode* n) { return static_cast<RingNode*>(n->item); }

// The bits must be zero before linking starts, because LinkNodeRings takes a set kRingLinked as
// proof that a node is done.
void ClearRingAttributes(RingNode* node) {
  for (void* r : PtrItems(node->rings)) static_cast<Ring*>(r)->contour->attributes = 0;
  for (void* c : PtrItems(node->children)) ClearRingAttributes(static_cast<RingNode*>(c));
}

// The rings after a ring in tree order: the rest of its node, then the
// rings of the node's first child, and so on inward.
struct RingCursor {
  RingNode* node;
  PtrNode* at;
  bool enteredNode;

  bool Next() {
    enteredNode = false;
    if (at && at->next) {
      at = at->next;
      return true;
    }
    // Only the first child is followed, so side branches are not visited. When that child has no
    // rings, the cursor stays where it was.
    RingNode* child = static_cast<RingNode*>(GetFirstPtrListItem(node->children));
    if (!child || !GetFirstPtrNode(child->rings)) return false;
    node = child;
    at = GetFirstPtrNode(child->rings);
    enteredNode = true;
    return true;
  }
};

// Restarts the rings after ring one by one at their points nearest to the
// previous start, beginning at x on ring itself, when every one of them can
// reach its predecessor that way.
void RestartFollowers(Ring* ring, const Point2* x, double stepOver) {
  // A dry run: the feet are computed without moving a start, so a follower out of reach ends the
  // function with the rings as they were.
  RingCursor probe{ring->node, FindPtrNode(ring->node->rings, ring), false};
  Point2 previous = *x;
  while (probe.Next()) {
    Point2 foot;
    if (!NearestOn(RingOfNode(probe.at), &previous, &foot) || !Within(&foot, &previous, stepOver))
      return;
    previous = foot;
  }
  StartNear(ring, x);
  RingCursor cursor{ring->node, FindPtrNode(ring->node->rings, ring), false};
  previous = *x;
  while (cursor.Next()) {
    Ring* next = RingOfNode(cursor.at);
    // The link point of a node entered here is the start of the ring before it, taken before that
    // value is overwritten.
    if (cursor.enteredNode) cursor.node->linkPoint = previous;
    StartNear(next, &previous);
    previous = StartOf(next);
  }
}

// Without a short link from the entry: the middle of the ring's edge
// nearest to a whose nearest point on the outer ring is within reach.
bool LinkFromEdgeMiddle(const Ring* inner, const Ring* outer, const Point2* a, double stepOver,
                        Point2* b) {
  try {
    std::vector<std::pair<double, Point2>> middles;
    for (void* e : PtrItems(inner->contour->edges)) {
      Point2 mid;
      if (GetEdgeMidPoint(static_cast<Edge*>(e), &mid))
        middles.push_back({Point2Distance(&mid, a), mid});
    }
    // The nearest middle within reach wins; the stable sort keeps edge order among equal
    // distances. Running out of memory counts as no link found, and b keeps the caller's value.
    std::stable_sort(middles.begin(), middles.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& m : middles) {
      Point2 foot;
      if (NearestOn(outer, &m.second, &foot) && Within(&foot, &m.second, stepOver)) {
        *b = foot;
        return true;
      }
    }
  } catch (const std::bad_alloc&) {
  }
  return false;
}

bool LinkDistanceInOrder(void* x, void* y, void* user) {
  const auto* to = static_cast<const Point2*>(user);
  return Point2Distance(&static_cast<RingNode*>(x)->linkPoint, to) <
         Point2Distance(&static_cast<RingNode*>(y)->linkPoint, to);
}

double LinkPointDistance(void* x, void* y) {
  return Point2Distance(&static_cast<RingNode*>(x)->linkPoint,
                        &static_cast<RingNode*>(y)->linkPoint);
}

RingNode* DeepestLastNode(RingNode* node) {
  while (GetPtrListCount(node->children) > 0)
    node = static_cast<RingNode*>(GetLastPtrListItem(node->children));
  return node;
}

// The first leaf, depth first, whose innermost ring takes an entry on an
// island edge; the children on the way there move to the front.
Ring* FindIslandEntry(RingNode* node) {
  if (GetPtrListCount(node->children) == 0) {
    Ring* ring = GetInnermostRing(node);
    return ring && PlaceEntryOnEdge(ring->contour, nullptr) ? ring : nullptr;
  }
  // The move to the front is repeated on each level as the recursion unwinds, so following first
  // children from the root leads to the leaf found. The list may be changed inside the loop
  // because the function returns at once.
  for (PtrNode* n = node->children->first; n; n = n->next) {
    if (Ring* ring = FindIslandEntry(NodeAt(n))) {
      MovePtrNodeToFront(node->children, n);
      return ring;
    }
  }
  return nullptr;
}

// Starts the ring at a sample of its edges, ever finer, whose nearest point
// on the outer ring is within reach.
void StartNearOuterRing(Ring* ring, double stepOver) {
  // Round i samples every edge at i inner fractions j / (i + 1): 1/2 first, then 1/3 and 2/3, up
  // to 0.1 to 0.9 in round 9. All edges get a coarse try before a finer one, and edge ends are
  // never sampled. Without a hit the ring keeps its start.
  for (int i = 1; i <= 9; ++i) {
    for (void* item : PtrItems(ring->contour->edges)) {
      auto* e = static_cast<Edge*>(item);
      CurveParam from, to;
      if (!GetEdgeStartParam(e, &from) || !GetEdgeEndParam(e, &to)) continue;
      for (int j = 1; j <= i; ++j) {
        const double f = static_cast<double>(j) / (i + 1);
        ContourLocation at;
        MakeEdgeLocation(e, from.t + f * (to.t - from.t), &at);
        Point2 p, foot;
        if (!EdgePointAt(e, &at.param, &p)) continue;
        if (NearestOn(ring->outer, &p, &foot) && Within(&foot, &p, stepOver)) {
          SplitContourAt(ring->contour, &at);
          // The split changes the edges being walked, so the loops must not go on after it.
          return;
        }
      }
    }
  }
}

}  // namespace

RingNode* BuildRingTree(const ContourSet* region, double stepOver, double toolRadius,
                        const Point2* start, bool innerStart, std::int32_t flagWord) {
  // A null region or one without contours also gives null, before anything is allocated.
  const auto* outer = static_cast<const Contour*>(GetFirstPtrListItem(region ? region->contours : nullptr));
  if (!outer) return nullptr;
  ContourSet* copy = CopyContourSet(region);
  RingNode* root = copy ? NewRingNode(nullptr) : nullptr;
  Contour* first = root ? CopyContour(outer, nullptr, nullptr) : nullptr;
  bool ok = first && AppendRing(root, first, nullptr);
  // Until AppendRing succeeds the contour belongs to this function; afterwards the tree frees it.
  if (!ok) FreeContour(first);
  ok = ok && GrowRings(copy, root, RingGrowth{stepOver, toolRadius, flagWord});
  FreeContourSet(copy);
  ok = ok && (!start || SplitAtStartPoint(root, stepOver, start));
  if (ok) ClearRingAttributes(root);
  ok = ok && SetRingEntries(root, stepOver, start, innerStart);
  if (!ok) {
    FreeRingTree(root);
    return nullptr;
  }
  return root;
}

bool SetRingEntries(RingNode* root, double stepOver, const Point2* start, bool innerStart) {
  Ring* s = root->startRing;
  if (s) {
    // The start point is tried first. Without one, or when the split fails, the entry moves onto
    // an edge only if the ring's closing joint is a corner; a smooth joint is kept.
    if ((!start || !SplitContourNear(s->contour, start, true, nullptr)) &&
        !IsClosingJointSmooth(s->contour))
      PlaceEntryOnEdge(s->contour, start);
  } else {
    s = FindIslandEntry(root);
  }
  Point2 p{0, 0};
  if (s) {
    MarkLinked(s);
    if (!LinkRingChain(s, stepOver, start || innerStart, &p)) return false;
  }
  bool failed = false;
  // With no entry ring, p is still the origin and carries no meaning, which is why useP is passed
  // as false.
  OrderAndLinkTree(root, stepOver, &p, s != nullptr, &failed);
  return !failed;
}

bool LinkRingChain(Ring* start, double stepOver, bool forcedStart, Point2* P) {
  Ring* inner = start;
  for (; inner->outer; inner = inner->outer) {
    Ring* outer = inner->outer;
    MarkLinked(outer);
    const Point2 a = StartOf(inner);
    Point2 b;
    if (!NearestOn(outer, &a, &b)) b = StartOf(outer);
    // The direct link from inner's start is too long. A forced start leaves inner alone and looks
    // for another point on outer; otherwise inner itself may be restarted nearer to b, together
    // with the rings after it.
    if (!Within(&a, &b, stepOver)) {
      Point2 x, y;
      if (forcedStart) {
        if (NearestOn(inner, &b, &x) && NearestOn(outer, &x, &y) && Within(&x, &y, stepOver))
          b = y;
        else
          LinkFromEdgeMiddle(inner, outer, &a, stepOver, &b);
      } else if (NearestOn(inner, &b, &x) && Within(&x, &b, stepOver)) {
        RestartFollowers(inner, &x, stepOver);
      }
      // Rings of one node are expected to join directly, so inner and the rings behind it leave
      // for a child that remembers b as its link point.
      if (inner->node == outer->node &&
          !MoveRingsToNewChild(inner->node, FindPtrNode(inner->node->rings, inner), &b, false))
        return false;
      if (!forcedStart) StartNear(inner, &b);
    }
    StartNear(outer, &b);
    if (inner->node != outer->node) inner->node->linkPoint = b;
  }
  *P = StartOf(inner);
  return true;
}

bool OrderAndLinkTree(RingNode* node, double stepOver, const Point2* P, bool useP, bool* failed) {
  if (GetPtrListCount(node->children) == 0) {
    if (!LinkNodeRings(node, stepOver, P, useP)) *failed = true;
    return false;
  }
  bool flag = useP;
  // Children come first because their link points, which linking may change, are the keys of the
  // sort below.
  for (void* c : PtrItems(node->children))
    flag = OrderAndLinkTree(static_cast<RingNode*>(c), stepOver, P, flag, failed);
  Ring* inner = GetInnermostRing(node);
  Point2 from = inner ? StartOf(inner) : node->linkPoint;
  BubbleSortPtrListWith(node->children, LinkDistanceInOrder, &from);
  auto* first = static_cast<RingNode*>(GetFirstPtrListItem(node->children));
  const Point2 entry = first->linkPoint;
  // The node's innermost ring is placed towards the link point of the child that now comes first,
  // so the sort has to precede this call.
  if (!LinkNodeRings(node, stepOver, &entry, true)) *failed = true;
  // The split there may have moved the children one level down.
  PtrList* children = node->children;
  // Descends through the single children made by splitting until the list holding first is
  // reached. With children A, B, C and two splits the walk passes two new nodes before it finds
  // the three siblings.
  while (GetPtrListCount(children) == 1 && GetFirstPtrListItem(children) != first)
    children = static_cast<RingNode*>(GetFirstPtrListItem(children))->children;
  // The first child stays in front, since the node's entry was chosen for it; only the rest are
  // reordered, starting from the last node deep inside it.
  if (GetPtrListCount(children) > 1)
    SortPtrListByNearest(children, GetSecondPtrNode(children), LinkPointDistance,
                         DeepestLastNode(first));
  return true;
}

bool LinkNodeRings(RingNode* node, double stepOver, const Point2* T, bool useT) {
  Ring* innermost = GetInnermostRing(node);
  if (!innermost || IsLinked(innermost)) return true;
  PlaceRingEntry(innermost, stepOver, T, useT);
  MarkLinked(innermost);
  // Walks outward, starting each ring at its point nearest to the start of the ring inside it,
  // which is already final.
  for (PtrNode* n = GetLastPtrNode(node->rings)->prev; n; n = n->prev) {
    Ring* ring = RingOfNode(n);
    MarkLinked(ring);
    const Point2 s = StartOf(RingOfNode(n->next));
    Point2 foot;
    ContourLocation at;
    if (!NearestOn(ring, &s, &foot, &at)) continue;
    SplitContourAt(ring->contour, &at);
    if (Within(&foot, &s, stepOver)) continue;
    // The ring inside is out of reach, so it and everything behind it move to a child; n stays as
    // the last ring of this node and the walk goes on outward from it.
    if (!MoveRingsToNewChild(node, n->next, &s, true)) return false;
    SetStartNearPoint(ring->contour, GetFirstEdge(ring->contour), nullptr);
  }
  Ring* first = RingOfNode(GetFirstPtrNode(node->rings));
  if (!first->outer) return true;
  const Point2 s = StartOf(first);
  // NearestOn writes the node's link point even when it is too far away; that value stays if no
  // closer pair is found below.
  if (!NearestOn(first->outer, &s, &node->linkPoint) || Within(&node->linkPoint, &s, stepOver))
    return true;
  PtrNode* second = GetSecondPtrNode(node->rings);
  // The first ring is about to get a new start, so the rings behind it are detached with its old
  // start s as their link point.
  if (second && !MoveRingsToNewChild(node, second, &s, true)) return false;
  Point2 a, b;
  ContourLocation atA, atB;
  if (FindNearPointPair(first->contour, first->outer->contour, stepOver + PointTolerance, true, &a,
                        &b, &atA, &atB)) {
    SplitContourAt(first->contour, &atA);
    // A ring of the start chain keeps the start it was given: moved, the tool
    // would plunge at the start point and leave it at once for the ring's
    // new start.
    if (!IsLinked(first->outer)) SplitContourAt(first->outer->contour, &atB);
    node->linkPoint = a;
  }
  return true;
}

void PlaceRingEntry(Ring* ring, double stepOver, const Point2* T, bool useT) {
  Contour* c = ring->contour;
  ContourLocation near;
  Point2 nearFoot{0, 0};
  const bool haveNear =
      useT && FindNearestLocationWithRole(c, T, kEdgeRoleIsland, true, &near, &nearFoot);
  // First choice: the island point nearest to T, provided it is not at a corner and lies less than
  // a step-over away.
  if (haveNear && IsLocationSmooth(c, &near) && Point2Distance(&nearFoot, T) < stepOver &&
      SplitContourAt(c, &near))
    return;
  Edge* chosen = nullptr;
  double best = 0;
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    Point2 mid;
    if (!(e->roles & kEdgeRoleIsland) || !GetEdgeMidPoint(e, &mid)) continue;
    const double d = useT ? Point2Distance(&mid, T) : 0;
    // Without T each island edge replaces the one before, so the last one is chosen. With T the
    // nearest middle wins.
    if (!chosen || !useT || d < best) {
      chosen = e;
      best = d;
    }
  }
  if (chosen) {
    // The nearest island point is now accepted even at a corner or beyond a step-over: at distance
    // 4 it beats a middle at distance 6.
    if (haveNear && Point2Distance(&nearFoot, T) < best)
      SplitContourAt(c, &near);
    else
      SetStartNearPoint(c, chosen, nullptr);
    return;
  }
  // No island edge is left to enter on, so a short link outward is sought instead; a ring without
  // an outer one keeps its start.
  if (ring->outer) StartNearOuterRing(ring, stepOver);
}
