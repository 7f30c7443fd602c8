// Intersections of a probe curve (a ray, a circle, any Curve) with the edges
// of contours, kept as hit records that remember the edge hit, and the
// choice of the nearest hit in front of or behind the probe's origin.
#pragma once

#include "geometry/base/curve.h"
#include "geometry/base/curve_intersect.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// One intersection: hit->p1 lies on the first operand's curve, hit->p2 on
// the second's. The record owns its hit.
struct HitRecord {
  Edge* firstEdge;   // not owned
  Edge* secondEdge;  // not owned
  CurveHit* hit;
};

HitRecord* NewHitRecord(Edge* firstEdge, Edge* secondEdge, CurveHit* hit);
void FreeHitRecord(HitRecord* record);  // frees its hit too; null ignored
void FreeHitRecordItem(void* record);
// Exchanges the two edges and the hit's two parameters.
void SwapHitRecord(HitRecord* record);
// Puts the records in increasing order of their first parameter (along the
// probe), keeping the order of equal ones.
void SortHitsAlongProbe(PtrList* hits);

// The probe is the first operand, the edge the second. Kept: hits in the
// edge's half-open range (a hit at a joint belongs to the edge that starts
// there) and in front of the probe's origin (behind it too with behind)
// that are crossings (any contact with anyKind); where the probe runs along
// the edge, its two ends as contact -2 hits. unbounded intersects the whole
// geometries (a line as its carrier line). Each returns the number appended.
int CollectProbeHits(const Curve* probe, Edge* edge, bool anyKind, bool behind, bool unbounded,
                     PtrList* hits);
int CollectProbeHitsOnEdges(const Curve* probe, const PtrList* edges, bool anyKind, bool behind,
                            bool unbounded, PtrList* hits);
int CollectProbeHitsOnContour(const Curve* probe, const Contour* contour, bool anyKind, bool behind,
                              bool unbounded, PtrList* hits);
// Over all contours of the set, always on the whole geometries.
int CollectProbeHitsOnSet(const Curve* probe, const ContourSet* set, bool anyKind, bool behind,
                          PtrList* hits);

// The edge's curve is the first operand: every hit within the curve's range
// becomes a record with the edge as first edge. 0 when the intersection fails.
int CollectEdgeHits(Edge* edge, const Curve* curve, bool unbounded, PtrList* hits);
int CollectContourHits(const Contour* contour, const Curve* curve, bool unbounded, PtrList* hits);
// The same within the ranges, with owner as every record's second edge.
int CollectContourHitsWithOwner(const Contour* contour, const Curve* curve, Edge* owner,
                                PtrList* hits);

// Of the hits in front of (inFront) or behind the probe's origin, the one
// nearest along the probe: its point and location (second edge, its
// parameter there). False, nothing written, when none qualifies.
bool PickNearestHit(const PtrList* hits, bool inFront, Point2* point, ContourLocation* location);

// The first hit in front of the point along the ray at the angle. True when
// there is one (also, with nothing written, when both outputs are null).
bool NearestRayHitOnSet(const ContourSet* set, const Point2* p, double angle, Point2* point,
                        ContourLocation* location);
bool NearestRayHitOnContour(const Contour* contour, const Point2* p, double angle, Point2* point,
                            ContourLocation* location);
// The nearest hits in front of and behind the point along the ray; true
// only when both exist.
bool NearestHitsOnRegionList(const ContourSet* set, const Point2* p, double angle, Point2* front,
                             ContourLocation* frontLocation, Point2* back,
                             ContourLocation* backLocation);
bool NearestHitsOnContour(const Contour* contour, const Point2* p, double angle, Point2* front,
                          ContourLocation* frontLocation, Point2* back,
                          ContourLocation* backLocation);
// The first and last point, in contour order, where the circle of radius r
// about the centre meets the contour; false when it does not.
bool CircleHitsOnContour(const Contour* contour, const Point2* centre, double r, Point2* first,
                         ContourLocation* firstLocation, Point2* last,
                         ContourLocation* lastLocation);

// Intersections of two edges' curves with both edges recorded. With
// dropAtEndA (B) a hit at the end of edge a (b) is dropped unless it ends a
// shared stretch or, for a, a is the last edge of an open contour.
int EdgePairHits(Edge* a, Edge* b, bool dropAtEndA, bool dropAtEndB, PtrList* hits);
int ContourPairHits(const Contour* a, const Contour* b, PtrList* hits);
// Every edge with every later edge; the joint of two neighbours is no hit.
int ContourSelfHits(const Contour* contour, PtrList* hits);

// Joins the end of contour a to the start of contour b at the crossing of
// their end edges nearest to where their end tangents meet (both edges
// trimmed there), or by a new line edge when the edges do not meet. With
// refuseRightTurn a right turn is refused (false) unless the ends already
// agree.
bool JoinContoursAtCrossing(Contour* a, Contour* b, bool refuseRightTurn);
