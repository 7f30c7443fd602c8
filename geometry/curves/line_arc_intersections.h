// The primitive intersection solvers under every curve-curve intersection:
// line with line, line with circle, circle with circle, arc pieces against
// lines and arcs, and the overlap routines for coincident carriers.
//
// Each solver fills parallel caller arrays (parameters on the first and on
// the second curve, points, codes, optional near-tangency flags) and returns
// the number of hits, or -1 when the two carriers coincide so that no
// isolated hits exist. Room: two entries, four for OverlapArcRanges. Flags
// are written only by the circle solvers; callers clear them beforehand.
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/curves/bulge_arc.h"
#include "geometry/curves/line_seg.h"

inline constexpr int HitCrossing = 1;     // a simple root
inline constexpr int HitTangent = 2;      // a double root, or two hits merged
inline constexpr int HitTouch = -1;       // an overlap end at an end of the other range
inline constexpr int HitOverlapEnd = -2;  // an overlap end inside the other range

// ---- lines (parameters unbounded)
int IntersectLineSegs(const LineSeg* A, const LineSeg* B, double* ta, double* tb, Point2* points,
                      int* codes, std::uint8_t* flag);
int IntersectLineRanges(const LineSeg* A, double a, double b, const LineSeg* B, double c, double d,
                        double* ta, double* tb, Point2* points, int* codes);
int OverlapLineRanges(const LineSeg* A, double a, double b, const LineSeg* B, double c, double d,
                      double* ta, double* tb, Point2* points, int* codes);

// ---- whole circles (arc parameters 0..2) and their ranges
int IntersectCircleLine(const LineSeg* L, const BulgeArc* arc, double* tl, double* tarc,
                        Point2* points, int* codes, std::uint8_t* flags);
int IntersectArcLineRanges(const LineSeg* L, double a, double b, const BulgeArc* arc, double c,
                           double d, double* tl, double* tarc, Point2* points, int* codes);
int IntersectArcCircles(const BulgeArc* A, const BulgeArc* B, double* ta, double* tb, Point2* points,
                        int* codes, std::uint8_t* flags);
int IntersectArcRanges(const BulgeArc* A, double a, double b, const BulgeArc* B, double c, double d,
                       double* ta, double* tb, Point2* points, int* codes);
int OverlapArcRanges(const BulgeArc* A, double a, double b, const BulgeArc* B, double c, double d,
                     double* ta, double* tb, Point2* points, int* codes);

// ---- arc pieces over 0..1 (also pcurve segments)
int IntersectArcLine(const ArcGeom* A, const LineSeg* L, double* ta, double* tl, Point2* points,
                     int* codes);
int IntersectArcs(const ArcGeom* A, const ArcGeom* B, double* ta, double* tb, Point2* points,
                  int* codes);
int IntersectArcsOrdered(const ArcGeom* A, const ArcGeom* B, const Point2* chordB, double* ta,
                         double* tb, Point2* points, int* codes);
int OverlapArcPieces(const ArcGeom* A, const ArcGeom* B, double* ta, double* tb, Point2* points,
                     int* codes);

// Orders hits by the parameter on the first curve; flags do not move.
int SortHits(double* ta, double* tb, Point2* points, int* codes, int count);
