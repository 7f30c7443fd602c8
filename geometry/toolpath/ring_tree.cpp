#include "geometry/toolpath/ring_tree.h"

#include "geometry/base/kernel_alloc.h"
#include "geometry/contours/contour_offset.h"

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

// A new child of node whose only ring is a copy of contour.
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

bool GrowRings(const ContourSet* region, RingNode* node, double stepOver) {
  // The offset only reads the region; its interface is not const.
  PtrList* pieces = OffsetOuterContour(const_cast<ContourSet*>(region), -stepOver, nullptr, nullptr);
  if (!pieces) return true;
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
  bool ok = true;
  const int count = GetPtrListCount(pieces);
  if (count == 0) {
    ok = FinishAtIslands(region, node);
  } else if (count == 1) {
    auto* piece = static_cast<ContourSet*>(GetFirstPtrListItem(pieces));
    Contour* outer = OuterOf(piece);
    if (AppendRing(node, outer, GetInnermostRing(node))) {
      // The ring now belongs to the node; the piece keeps only its islands.
      ok = GrowRings(piece, node, stepOver);
      RemoveFirstPtrNode(piece->contours);
      outer->owner = nullptr;
    } else {
      ok = false;
    }
  } else {
    Ring* inner = GetInnermostRing(node);
    for (void* item : PtrItems(pieces)) {
      auto* piece = static_cast<ContourSet*>(item);
      RingNode* child = NewChildWithRing(node, OuterOf(piece), inner, true);
      if (!child || !GrowRings(piece, child, stepOver)) {
        ok = false;
        break;
      }
    }
  }
  FreePtrListAndItems(pieces, FreeRegionItem);
  return ok;
}
