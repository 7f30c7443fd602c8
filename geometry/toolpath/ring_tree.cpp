#include "geometry/toolpath/ring_tree.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "geometry/base/kernel_alloc.h"

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/toolpath/offset_meetings.h"
#include "geometry/toolpath/ring_residuals.h"

namespace {

void FreeRingItem(void* item) {
  auto* ring = static_cast<Ring*>(item);
  FreeContour(ring->contour);
  KernelFree(ring);
}

void FreeRingShellItem(void* item) { KernelFree(item); }

void FreeNode(RingNode* node, bool withContours) {
  if (!node) return;
  for (void* child : PtrItems(node->children)) FreeNode(static_cast<RingNode*>(child), withContours);
  FreePtrList(node->children);
  FreePtrListAndItems(node->rings, withContours ? FreeRingItem : FreeRingShellItem);
  if (withContours)
    FreePtrListAndItems(node->residuals, FreeContourItem);
  else
    FreePtrList(node->residuals);
  KernelFree(node);
}

Contour* OuterOf(const ContourSet* region) {
  return static_cast<Contour*>(GetFirstPtrListItem(region->contours));
}

bool AppendChild(RingNode* node, RingNode* child) {
  if (!node->children) node->children = NewPtrList();
  return node->children && AppendPtrListItem(node->children, child);
}

// The region is used up: the last ring goes around a single island; several
// islands each get a node of their own.
bool FinishAtIslands(const ContourSet* region, RingNode* node) {
  const int islands = GetPtrListCount(region->contours) - 1;
  if (islands == 1) {
    Contour* copy = CopyContour(static_cast<Contour*>(region->contours->last->item), nullptr, nullptr);
    if (copy && AppendRing(node, copy, GetInnermostRing(node))) return true;
    FreeContour(copy);
    return false;
  }
  for (PtrNode* n = region->contours->first ? region->contours->first->next : nullptr; n;
       n = n->next)
    if (!NewChildWithRing(node, static_cast<Contour*>(n->item), nullptr, false)) return false;
  return true;
}

void FreeRegionItem(void* set) { FreeContourSet(static_cast<ContourSet*>(set)); }

}  // namespace

RingNode* NewChildWithRing(RingNode* node, const Contour* contour, Ring* outer, bool linked) {
  RingNode* child = NewRingNode(linked ? node : nullptr);
  if (!child) return nullptr;
  Contour* copy = CopyContour(contour, nullptr, nullptr);
  if (!copy || !AppendRing(child, copy, outer)) {
    FreeContour(copy);
    FreeRingTree(child);
    return nullptr;
  }
  // The ring owns the copy from here: freeing the child frees it.
  if (!AppendChild(node, child)) {
    FreeRingTree(child);
    return nullptr;
  }
  return child;
}

RingNode* NewRingNode(RingNode* parent) {
  auto* node = static_cast<RingNode*>(KernelAlloc(sizeof(RingNode)));
  if (node) *node = RingNode{nullptr, nullptr, nullptr, parent, nullptr, {0, 0}};
  return node;
}

void FreeRingTree(RingNode* root) { FreeNode(root, true); }
void FreeRingTreeShallow(RingNode* root) { FreeNode(root, false); }

Ring* AppendRing(RingNode* node, Contour* contour, Ring* outer) {
  if (!node->rings) node->rings = NewPtrList();
  auto* ring = node->rings ? static_cast<Ring*>(KernelAlloc(sizeof(Ring))) : nullptr;
  if (!ring) return nullptr;
  *ring = Ring{contour, node, outer};
  if (!AppendPtrListItem(node->rings, ring)) {
    KernelFree(ring);
    return nullptr;
  }
  return ring;
}

Ring* GetInnermostRing(const RingNode* node) {
  return node ? static_cast<Ring*>(GetLastPtrListItem(node->rings)) : nullptr;
}

RingNode* DeepestFirstNode(RingNode* node) {
  while (node && GetPtrListCount(node->children) > 0)
    node = static_cast<RingNode*>(GetFirstPtrListItem(node->children));
  return node;
}

namespace {

// Offsets the region's outer contour inward, keeping the closed pieces.
PtrList* ShrinkRegion(const ContourSet* region, double distance) {
  // An offset that runs exactly along an island's side leaves the two
  // contours meeting along a line, which the overlap keeps as a slit out
  // and back; the next offset of that loop is lost, and with it the rest of
  // the pocket. A hair nearer, past the tolerance within which the pieces
  // join, the offset passes beside the island and the next one crosses it.
  distance = DistanceClearOfMeetings(region, distance, true, false, -4);
  // The offset only reads the region; its interface is not const.
  PtrList* pieces = OffsetOuterContour(const_cast<ContourSet*>(region), -distance, nullptr, nullptr);
  if (!pieces) return nullptr;
  for (PtrNode* n = pieces->first; n;) {
    PtrNode* next = n->next;
    auto* piece = static_cast<ContourSet*>(n->item);
    const Contour* outer = OuterOf(piece);
    if (!outer || !outer->closed) {
      FreeContourSet(piece);
      RemovePtrNode(pieces, n);
    }
    n = next;
  }
  return pieces;
}

// A ring whose corners the next ring cannot clear within the tool radius
// either gets excursions into them or, failing that, is replaced by the
// offset at (a fraction of) the tool radius.
PtrList* SettleCorners(const ContourSet* region, PtrList* pieces, const RingGrowth& g) {
  if (GetPtrListCount(pieces) != 1) return pieces;
  Contour* ring = OuterOf(static_cast<ContourSet*>(GetFirstPtrListItem(pieces)));
  if (!HasCriticalCorner(ring, g) ||
      BuildCornerExcursions(ring, OuterOf(region), g.stepOver, g.toolRadius))
    return pieces;
  FreePtrListAndItems(pieces, FreeRegionItem);
  for (double d = g.toolRadius; d > 0.5 * g.toolRadius; d *= 0.9) {
    pieces = ShrinkRegion(region, d);
    if (!pieces || GetPtrListCount(pieces) > 0) return pieces;
    FreePtrList(pieces);
  }
  return nullptr;
}

}  // namespace

namespace {

bool SameBox(const Box2& a, const Box2& b) {
  return std::fabs(a.xmin - b.xmin) <= PointTolerance && std::fabs(a.ymin - b.ymin) <= PointTolerance &&
         std::fabs(a.xmax - b.xmax) <= PointTolerance && std::fabs(a.ymax - b.ymax) <= PointTolerance;
}

bool IslandStaysIn(const Contour* island, const PtrList* pieces) {
  for (void* p : PtrItems(pieces)) {
    const PtrList* contours = static_cast<ContourSet*>(p)->contours;
    for (PtrNode* n = contours->first ? contours->first->next : nullptr; n; n = n->next)
      if (SameBox(static_cast<Contour*>(n->item)->box, island->box)) return true;
  }
  return false;
}

// An island the next rings take into their outer boundary would otherwise
// be cut only where those rings run along it: it gets a ring of its own.
bool RingAbsorbedIslands(const ContourSet* region, const PtrList* pieces, RingNode* node) {
  for (PtrNode* n = region->contours->first ? region->contours->first->next : nullptr; n; n = n->next) {
    const auto* island = static_cast<const Contour*>(n->item);
    if (!IslandStaysIn(island, pieces) && !NewChildWithRing(node, island, nullptr, false)) return false;
  }
  return true;
}

// A region still to grow rings in, with the node that takes them. A region
// made here is owned; its outer contour may already be the node's ring.
struct Growth {
  ContourSet* region;
  RingNode* node;
  bool owned;
  bool outerIsRing;
};

void ReleaseGrowth(const Growth& g) {
  if (!g.owned) return;
  if (g.outerIsRing) {
    static_cast<Contour*>(GetFirstPtrListItem(g.region->contours))->owner = nullptr;
    RemoveFirstPtrNode(g.region->contours);
  }
  FreeContourSet(g.region);
}

struct SetFree {
  void operator()(ContourSet* set) const { FreeContourSet(set); }
};
using SetOwner = std::unique_ptr<ContourSet, SetFree>;

// A copy of the region whose islands are grown by `by`; null when memory
// ran out.
ContourSet* WithIslandsGrown(const ContourSet* region, double by) {
  PtrList* contours = NewPtrList();
  ContourSet* copy = contours ? NewContourSet(contours) : nullptr;
  if (!copy) {
    FreePtrList(contours);
    return nullptr;
  }
  bool ok = true;
  for (PtrNode* n = region->contours->first; n && ok; n = n->next) {
    auto* c = static_cast<Contour*>(n->item);
    if (n == region->contours->first) {
      Contour* outer = CopyContour(c, nullptr, nullptr);
      ok = outer && AppendPtrListItem(contours, outer);
      if (!ok) FreeContour(outer);
      continue;
    }
    // As a region's offset grows its islands: by the sign that shrinks the
    // outer contour, keeping what runs clockwise.
    PtrList* grown = OffsetSingleContour(c, -by, nullptr, nullptr);
    ok = grown != nullptr;
    for (void* item : PtrItems(grown)) {
      auto* island = static_cast<Contour*>(item);
      if (!ok || GetContourOrientation(island) != kClockwise || !AppendPtrListItem(contours, island))
        FreeContour(island);
    }
    FreePtrList(grown);
  }
  if (!ok) {
    FreeContourSet(copy);
    return nullptr;
  }
  return copy;
}

// Islands that lie along each other where the tool just fits between them
// are one wall in the combination with the shrunk outer contour, which
// then loses the whole region. Each gets a ring of its own here, which
// cuts the gap, and the rings go on past copies of them grown a hair,
// which overlap instead. Null, when they do not touch, or memory ran out.
ContourSet* IslandsSetApart(const ContourSet* region, RingNode* node, bool& ok) {
  const double join = GetContourToleranceFactor() * PointTolerance;
  if (!IslandsTouchAlongALine(region, join)) return nullptr;
  for (PtrNode* n = region->contours->first->next; n && ok; n = n->next)
    ok = NewChildWithRing(node, static_cast<Contour*>(n->item), nullptr, false) != nullptr;
  ContourSet* apart = ok ? WithIslandsGrown(region, 4 * join) : nullptr;
  ok = apart != nullptr;
  return apart;
}

// One offset step of a growth: its rings and children, and the regions
// still to grow pushed onto the stack. False when memory ran out.
bool GrowStep(const Growth& at, const RingGrowth& g, std::vector<Growth>& stack) {
  RingNode* node = at.node;
  bool apartOk = true;
  const SetOwner apart(IslandsSetApart(at.region, node, apartOk));
  if (!apartOk) return false;
  const ContourSet* region = apart ? apart.get() : at.region;
  PtrList* pieces = ShrinkRegion(region, g.stepOver);
  if (!pieces) return true;
  const bool residualWork = (g.flagWord & ~kPocketReachEverything) != 0;
  if (residualWork) {
    pieces = SettleCorners(region, pieces, g);
    if (!pieces) return FinishAtIslands(region, node);
  }
  const int count = GetPtrListCount(pieces);
  try {
    stack.reserve(stack.size() + count);
  } catch (const std::bad_alloc&) {
    FreePtrListAndItems(pieces, FreeRegionItem);
    return false;
  }
  // Islands set apart have their rings already.
  bool ok = count == 0 || residualWork || apart || RingAbsorbedIslands(region, pieces, node);
  // The residual work below handles splits; without it, or when nothing is
  // left to split, the areas no ring reaches are looked for here.
  if (ok && (g.flagWord & kPocketReachEverything) && (!residualWork || count == 0))
    ok = CollectDeepResiduals(region, pieces, node, g);
  if (ok && count == 0) {
    ok = FinishAtIslands(region, node);
  } else if (ok && count == 1) {
    auto* piece = static_cast<ContourSet*>(GetFirstPtrListItem(pieces));
    ok = (!residualWork || CollectIslandResiduals(region, pieces, node, g)) &&
         AppendRing(node, OuterOf(piece), GetInnermostRing(node));
    if (ok) {
      // The ring now belongs to the node; the piece keeps it as its outer
      // contour while it grows.
      stack.push_back({piece, node, true, true});
      RemoveFirstPtrNode(pieces);
    }
  } else if (ok) {
    Ring* inner = GetInnermostRing(node);
    ok = !residualWork || CollectSplitResiduals(region, pieces, node, g);
    while (ok && GetPtrListCount(pieces) > 0) {
      auto* piece = static_cast<ContourSet*>(GetFirstPtrListItem(pieces));
      RingNode* child = NewChildWithRing(node, OuterOf(piece), inner, true);
      ok = child != nullptr;
      if (ok) {
        stack.push_back({piece, child, true, false});
        RemoveFirstPtrNode(pieces);
      }
    }
  }
  FreePtrListAndItems(pieces, FreeRegionItem);
  return ok;
}

}  // namespace

// Grows from a stack rather than by recursion: a fine step-over makes as
// many rings as the region is wide in step-overs.
bool GrowRings(const ContourSet* region, RingNode* node, const RingGrowth& g) {
  std::vector<Growth> stack;
  bool ok = true;
  try {
    // The region is only read; the growths made here own theirs.
    stack.push_back({const_cast<ContourSet*>(region), node, false, false});
    while (!stack.empty()) {
      const Growth at = stack.back();
      stack.pop_back();
      if (ok) ok = GrowStep(at, g, stack);
      ReleaseGrowth(at);
    }
  } catch (const std::bad_alloc&) {
    for (const Growth& at : stack) ReleaseGrowth(at);
    ok = false;
  }
  return ok;
}

namespace {

const Ring* FirstRingBelow(const RingNode* node) {
  if (const auto* ring = static_cast<const Ring*>(GetFirstPtrListItem(node->rings))) return ring;
  for (void* child : PtrItems(node->children))
    if (const Ring* ring = FirstRingBelow(static_cast<const RingNode*>(child))) return ring;
  return nullptr;
}

RingNode* FindStartNode(RingNode* node, const Point2* start) {
  const Ring* ring = FirstRingBelow(node);
  const int k = ring ? ClassifyPointInContour(ring->contour, start) : 1;
  if (k == 1) return nullptr;
  if (k == 2) return node;
  // Island rings (children without a parent link) take no start: the
  // start lies on their material side wherever it is outside them.
  for (void* child : PtrItems(node->children))
    if (static_cast<RingNode*>(child)->parent)
      if (RingNode* found = FindStartNode(static_cast<RingNode*>(child), start)) return found;
  return node;
}

// On a ring, the start still belongs inside it unless the next ring in is
// too far away to link to.
bool InnerRingOutOfReach(PtrNode* at, double stepOver, const Point2* start) {
  if (!at->prev || !at->next) return false;
  const Contour* inner = static_cast<Ring*>(at->next->item)->contour;
  ContourLocation location;
  Point2 foot;
  if (!FindNearestLocation(inner, start, true, &location, &foot)) return true;
  return std::hypot(foot.x - start->x, foot.y - start->y) > stepOver + PointTolerance;
}

}  // namespace

RingNode* MoveRingsToNewChild(RingNode* node, PtrNode* from, const Point2* linkPoint,
                              bool withResiduals) {
  RingNode* child = NewRingNode(node);
  PtrList* children = NewPtrList();
  PtrList* rings = NewPtrList();
  if (!child || !children || !rings || !AppendPtrListItem(children, child)) {
    FreePtrList(rings);
    FreePtrList(children);
    KernelFree(child);
    return nullptr;
  }
  MovePtrNodeRange(node->rings, from, nullptr, rings);
  child->rings = rings;
  for (void* r : PtrItems(rings)) static_cast<Ring*>(r)->node = child;
  child->children = node->children;
  for (void* c : PtrItems(child->children)) {
    auto* grandChild = static_cast<RingNode*>(c);
    if (grandChild->parent) grandChild->parent = child;
  }
  node->children = children;
  if (withResiduals) {
    child->residuals = node->residuals;
    node->residuals = nullptr;
  }
  if (linkPoint) child->linkPoint = *linkPoint;
  return child;
}

bool SplitAtStartPoint(RingNode* root, double stepOver, const Point2* start) {
  RingNode* node = FindStartNode(root, start);
  if (!node) return true;
  PtrNode* cut = nullptr;
  for (PtrNode* n = GetFirstPtrNode(node->rings); n; n = n->next) {
    const int k = ClassifyPointInContour(static_cast<Ring*>(n->item)->contour, start);
    if (k == 1 || (k == 2 && InnerRingOutOfReach(n, stepOver, start))) {
      cut = n;
      break;
    }
  }
  if (cut && cut != GetFirstPtrNode(node->rings) && !MoveRingsToNewChild(node, cut, nullptr, false))
    return false;
  root->startRing = GetInnermostRing(node);
  return true;
}

bool PlaceEntryOnEdge(Contour* ring, const Point2* start) {
  bool found = false;
  double best = 0;
  ContourLocation entry{nullptr, {0, 0}};
  for (void* item : PtrItems(ring->edges)) {
    auto* e = static_cast<Edge*>(item);
    Point2 mid;
    ContourLocation here;
    if (!(e->roles & kEdgeRoleIsland) || !GetEdgeMidLocation(e, &mid, &here)) continue;
    const double d = start ? std::hypot(mid.x - start->x, mid.y - start->y) : 0;
    if (!found || d < best) {
      found = true;
      best = d;
      entry = here;
    }
    if (!start) break;
  }
  return found && SplitContourAt(ring, &entry) != 0;
}
