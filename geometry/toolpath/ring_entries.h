// Building the whole ring tree of a region: the rings, the ring the tool
// enters on, where every ring starts (so that neighbouring rings join by
// short links, breaking into branches where they cannot) and the order of
// the branches.
#pragma once

#include "geometry/toolpath/ring_tree.h"

// Ring attribute: its start has been placed by linking.
inline constexpr std::uint32_t kRingLinked = 0x20;

// The tree of region (not changed), or null when memory ran out.
RingNode* BuildRingTree(const ContourSet* region, double stepOver, double toolRadius,
                        const Point2* start, bool innerStart, std::int32_t flagWord);

// Chooses the entry ring and links the chain from it outward, then every
// other branch. False when memory ran out.
bool SetRingEntries(RingNode* root, double stepOver, const Point2* start, bool innerStart);
// Links ring after ring from start outward; P gets the outermost ring's
// start. With forcedStart the rings keep their starts where possible.
bool LinkRingChain(Ring* start, double stepOver, bool forcedStart, Point2* P);
// Links the rings of every node not on the chain, inside out, and orders the
// children of every node. The result tells whether node had children;
// *failed is set when memory ran out.
bool OrderAndLinkTree(RingNode* node, double stepOver, const Point2* P, bool useP, bool* failed);
// Links the node's rings from its innermost ring out; false when memory ran
// out.
bool LinkNodeRings(RingNode* node, double stepOver, const Point2* T, bool useT);
// Moves the ring's start to where the tool should enter it.
void PlaceRingEntry(Ring* ring, double stepOver, const Point2* T, bool useT);
