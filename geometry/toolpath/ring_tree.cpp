#include "geometry/toolpath/ring_tree.h"

#include "geometry/base/kernel_alloc.h"
#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/contour_offset.h"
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
  if (!copy || !AppendRing(child, copy, outer) || !AppendChild(node, child)) {
    FreeContour(copy);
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

bool GrowRings(const ContourSet* region, RingNode* node, const RingGrowth& g) {
  PtrList* pieces = ShrinkRegion(region, g.stepOver);
  if (!pieces) return true;
  if (g.flagWord != 0) {
    pieces = SettleCorners(region, pieces, g);
    if (!pieces) return FinishAtIslands(region, node);
  }
  bool ok = true;
  const int count = GetPtrListCount(pieces);
  if (count == 0) {
    ok = FinishAtIslands(region, node);
  } else if (count == 1) {
    auto* piece = static_cast<ContourSet*>(GetFirstPtrListItem(pieces));
    Contour* outer = OuterOf(piece);
    if (g.flagWord != 0 && !CollectIslandResiduals(region, pieces, node, g)) {
      ok = false;
    } else if (AppendRing(node, outer, GetInnermostRing(node))) {
      // The ring now belongs to the node; the piece keeps only its islands.
      ok = GrowRings(piece, node, g);
      RemoveFirstPtrNode(piece->contours);
      outer->owner = nullptr;
    } else {
      ok = false;
    }
  } else {
    Ring* inner = GetInnermostRing(node);
    if (g.flagWord != 0 && !CollectSplitResiduals(region, pieces, node, g)) ok = false;
    for (PtrNode* n = ok ? pieces->first : nullptr; n; n = n->next) {
      auto* piece = static_cast<ContourSet*>(n->item);
      RingNode* child = NewChildWithRing(node, OuterOf(piece), inner, true);
      if (!child || !GrowRings(piece, child, g)) {
        ok = false;
        break;
      }
    }
  }
  FreePtrListAndItems(pieces, FreeRegionItem);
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
  for (void* child : PtrItems(node->children))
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
