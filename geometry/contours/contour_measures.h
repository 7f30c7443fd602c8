// Lengths along contours, the order of two locations, steps by arc length
// and points at equal spacing along a section.
#pragma once

#include "geometry/base/point2.h"
#include "geometry/contours/contour.h"

// Arc length of the edge's curve, or of its part between the parameters
// (null: the edge's own ends).
double EdgeLength(Edge* e, const CurveParam* from, const CurveParam* to);
// Over the section from one location forward to the other (null: the
// contour's start, its end).
double ContourLength(const Contour* c, const ContourLocation* from, const ContourLocation* to);
// 1 when a lies after b along the contour, -1 before, 0 at the same place.
int CompareLocations(const ContourLocation* a, const ContourLocation* b);
void MakeEdgeParam(const Edge* e, double t, CurveParam* out);
void MakeEdgeLocation(Edge* e, double t, ContourLocation* out);
void NormalizeEdgeParam(const Edge* e, CurveParam* p);

// The parameter reached by walking dist from `from` towards `to` (dir +1
// along the edge, else against it); 1 when it lies within the range.
int StepAlongEdge(const Edge* e, const CurveParam* from, const CurveParam* to, double dist, int dir,
                  CurveParam* out);
// A forward step of *remaining that ends within from..to gives its
// parameter and point (1); otherwise *remaining is reduced by the part's
// length and out becomes the part's end (0).
int StepOrConsume(Edge* e, const CurveParam* from, const CurveParam* to, double* remaining,
                  Point2* point, CurveParam* out);
// Walks dist from one location forward (dir 1) or backward over the
// contour's edges; 1 with the location reached, 0 at the end of the list.
int WalkAlongContour(const Contour* c, const ContourLocation* from, const ContourLocation* to,
                     double dist, int dir, ContourLocation* out);
// The remaining-distance step over an arc edge's part between the two
// parameters, taken in the edge's direction; 0 for other kinds and an
// empty part.
int EdgeArcRangeTest(const Edge* e, const CurveParam* p, const CurveParam* q, double* remaining);

// n points at equal arc-length spacing over the section, its two ends
// included; either output may be null.
int DivideContour(const Contour* c, int n, const ContourLocation* from, const ContourLocation* to,
                  Point2* points, ContourLocation* locations);
int DivideEdge(Edge* e, int n, const CurveParam* from, const CurveParam* to, Point2* points,
               CurveParam* params);
// Steps `spacing` apart over the edge's part from..to, the first step being
// *remaining long; writes every point reached at *index (up to limit) and
// leaves in *remaining what is left to go on the next edge.
void StepPointsAlongEdge(Edge* e, const CurveParam* from, const CurveParam* to, double spacing,
                         int* index, int limit, double* remaining, Point2* points,
                         CurveParam* params, ContourLocation* locations);
