// The tree of closed rings a contour-parallel pocket cuts: rings made by
// repeated inward offsets of a region at the step-over, branching where the
// region splits. The tree owns its nodes, rings and residual pieces.
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

struct RingNode;

// A ring with its place in the tree; the contour is owned.
struct Ring {
  Contour* contour;
  RingNode* node;
  Ring* outer;  // the ring it was offset from; null for the outermost ring
};

struct RingNode {
  PtrList* rings;      // of Ring, outermost first; or null
  PtrList* children;   // of RingNode, or null
  PtrList* residuals;  // of Contour, or null
  RingNode* parent;
  Ring* startRing;  // on the root only: where the tool enters
  Point2 linkPoint;  // where this node is entered from
};

// Null when memory is exhausted.
RingNode* NewRingNode(RingNode* parent);
// A new child of node (its parent only when linked) whose only ring is a
// copy of contour; null when memory is exhausted.
RingNode* NewChildWithRing(RingNode* node, const Contour* contour, Ring* outer, bool linked);
void FreeRingTree(RingNode* root);
// Frees the nodes and their lists only; the ring and residual contours stay.
void FreeRingTreeShallow(RingNode* root);
// Appends the contour (taken over) as the node's innermost ring; null (the
// contour still the caller's) when memory is exhausted.
Ring* AppendRing(RingNode* node, Contour* contour, Ring* outer);
Ring* GetInnermostRing(const RingNode* node);
// Follows first children down to a node without children.
RingNode* DeepestFirstNode(RingNode* node);

// What the ring growth needs of the pocket options.
struct RingGrowth {
  double stepOver;
  double toolRadius;
  std::int32_t flagWord;  // residual bits: corner excursions and residual pieces
};

// Adds to node the rings inside region, whose outer contour is the node's
// innermost ring already, by offsets of -stepOver until the region is used
// up; a split makes one child per piece. False when memory ran out.
bool GrowRings(const ContourSet* region, RingNode* node, const RingGrowth& growth);
inline bool GrowRings(const ContourSet* region, RingNode* node, double stepOver) {
  return GrowRings(region, node, RingGrowth{stepOver, 0, 0});
}

// Moves the rings from `from` inward into a new child, which takes over the
// node's children (and residuals when asked) and becomes its only child.
// Null when memory ran out (the node is unchanged).
RingNode* MoveRingsToNewChild(RingNode* node, PtrNode* from, const Point2* linkPoint,
                              bool withResiduals);

// Moves the rings of the node holding start that lie inside start into a
// new only child and makes the innermost ring around start the root's
// startRing. False when memory ran out (the tree is unchanged).
bool SplitAtStartPoint(RingNode* root, double stepOver, const Point2* start);

// Starts the ring in the middle of an island edge: the one whose middle lies
// nearest to start, or the first without start. False when the ring has no
// island edge or cannot be restarted there.
bool PlaceEntryOnEdge(Contour* ring, const Point2* start);
