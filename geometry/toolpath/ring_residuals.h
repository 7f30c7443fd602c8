// The residual work of the ring tree: corners that rings one step-over apart
// cannot clear, and material left along islands and where a region splits.
#pragma once

#include "geometry/toolpath/ring_tree.h"
#include "geometry/toolpath/tool_path_options.h"

// Edge corner value of a ring corner that gets an excursion to jointPoint.
inline constexpr std::uint8_t kCornerExcursion = 4;

// (sin(a/2) + 1) * value for the angle a between the end of first and the
// start of second.
double CornerAllowance(const Edge* first, const Edge* second, double value);

// Whether the joint at the end of the edge (to its successor, cyclically)
// is a left turn or reversal whose corner the tool would leave uncut.
bool IsCriticalJoint(const Edge* edge, const Edge* next, const RingGrowth& growth);
bool HasCriticalCorner(const Contour* ring, const RingGrowth& growth);

// Marks every critical corner of the new ring with an excursion target on
// the previous ring moved in by the tool radius. False when some corner
// cannot be reached that way.
bool BuildCornerExcursions(Contour* ring, Contour* previous, double stepOver, double toolRadius);

// Pieces of the region's islands outside the new regions grown by the tool
// radius become residuals of node. False when memory ran out.
bool CollectIslandResiduals(const ContourSet* region, PtrList* pieces, RingNode* node,
                            const RingGrowth& growth);
// Where the region splits: the area the pieces leave uncut becomes extra
// children of node, then the island residuals. False when memory ran out.
bool CollectSplitResiduals(const ContourSet* region, PtrList* pieces, RingNode* node,
                           const RingGrowth& growth);
// With a step-over above the tool radius, what lies deeper than the radius
// inside the region and farther than the radius from the pieces is reached
// by no ring: the middle of a region the next offset leaves empty, a lobe
// it leaves out. Each such area gets rings along its contours, which cut it
// since it lies less than a step-over deep. False when memory ran out.
bool CollectDeepResiduals(const ContourSet* region, PtrList* pieces, RingNode* node, const RingGrowth& g);
