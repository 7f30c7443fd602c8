// Shape measures of contours: the smallest turn at a joint, extreme
// coordinates, points inside a region, pairs of near points, iteration over
// a set's edges and ordering by proximity.
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// The smallest counter-clockwise turn from an edge's end tangent to the next
// edge's start tangent (2pi when there is no joint); out: the first edge of
// the smallest joint between neighbours in the list.
double MinJointTurn(const Contour* c, Edge** out);
double MinJointTurnOfContours(const PtrList* contours, Edge** out);
// The smallest (side -1) or largest coordinate along the axis (0 x, 1 y) of
// the edges with a role of the mask (0: all); 0 when no edge gives one.
int ContourExtremeCoordinate(const Contour* c, int axis, int side, std::uint32_t mask, double* out);

// Where the contour turns back along the axis: the edge before the turn, its
// end parameter and the direction it went (+1 growing, -1 not).
struct MonotoneTurn {
  Edge* edge;
  CurveParam param;
  int direction;
};
int FindMonotoneTurns(const Contour* c, int axis, PtrList* out);  // appends MonotoneTurns
void FreeMonotoneTurnItem(void* turn);
// The edge start points lowest and highest along the axis.
void FindExtremeEdgeStarts(const Contour* c, int axis, Point2* lowest, Point2* highest);
// 1 when the contour is closed and made of arcs only.
int IsArcContour(const Contour* c, Point2* centre, double* radius);

// A point inside the region (contour), found on short probes from the middle
// of its edges to their left; 1 when one was picked.
int InteriorPointOfRegion(const ContourSet* set, Point2* out);
int InteriorPointOfContour(const Contour* c, Point2* out);
// Hits sorted along a probe from *p: *p becomes the middle of the widest
// span among (p, first hit), (second, third), (fourth, fifth), ...
int PickWidestSpan(const PtrList* hits, Point2* p);

// Samples the edges of a, ever finer, for a point whose nearest point on b
// lies within d; 1 with both points and locations.
int FindNearPointPair(const Contour* a, const Contour* b, double d, bool withEnds, Point2* pointA,
                      Point2* pointB, ContourLocation* locationA, ContourLocation* locationB);
int FindNearPointOnEdge(Edge* e, const Contour* b, double d, bool withEnds, double fraction,
                        Point2* pointA, Point2* pointB, ContourLocation* locationA,
                        ContourLocation* locationB);

struct EdgeIterator {
  PtrNode* contourNode;
  PtrNode* edgeNode;
};
void ResetEdgeIterator(EdgeIterator* it);
// The next edge over all contours of the set; null after the last.
Edge* NextIteratedEdge(const ContourSet* set, EdgeIterator* it);

// Greedy chain: from the current point the item whose start lies nearest
// comes next, and the walk goes on from its end.
using ItemPointQuery = int (*)(const void* item, Point2* point);
void SortByNearestChain(PtrList* items, const Point2* start, ItemPointQuery startOf,
                        ItemPointQuery endOf);
void SortContoursByNearest(PtrList* contours, const Point2* start);
void SortEdgesByNearest(PtrList* edges, const Point2* start);
