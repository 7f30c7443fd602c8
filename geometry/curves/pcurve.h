// Polylines whose segments are lines or circular arcs: each vertex carries
// the bulge of the segment that leaves it. The record behind the pcurve
// kind of Curve.
#pragma once

#include "geometry/base/affine.h"
#include "geometry/base/box2.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/curves/bulge_arc.h"

// The vertex array holds x, y, bulge per vertex and ends after the x and y of
// its last slot (3 capacity - 1 doubles), so that the five doubles from
// vertex j on are segment j as an ArcGeom, read in place.
struct PCurvePiece {
  double* vertices;  // null when the capacity is 0
  int count;
  int capacity;
};

// The first piece, then further pieces that continue the chain. Parameters
// run 0..n-1 over the whole chain; t = j + u is parameter u of segment j.
struct PCurve : PCurvePiece {
  PtrList* pieces;  // of PCurvePiece, or null
};

// ---- Construction and lifetime (null when memory is exhausted)
PCurve* NewPCurve(int capacity, int count);
PCurve* NewPCurveFromPoints(const Point2* points, int n);
// n vertices given as x, y, bulge each (the last bulge is not read).
PCurve* NewPCurveFromVertices(const double* vertices, int n);
PCurve* DuplicatePCurve(const PCurve* pcurve);
void FreePCurve(PCurve* pcurve);
void FreePCurveItem(void* pcurve);  // item destructor for lists of PCurves
// Initialises piece (a new one when null) with room for capacity vertices
// and count 0; null when memory is exhausted.
PCurvePiece* NewPCurvePiece(PCurvePiece* piece, int capacity);
// Makes room for k more vertices (capacity count + k + 10 when short).
bool GrowPCurvePiece(PCurvePiece* piece, int k);

// ---- Segment access
int PCurveVertexCount(const PCurve* pcurve);
// Segment index of the whole chain, in place; valid until the next append.
ArcGeom* PCurveSegment(const PCurve* pcurve, int index);
ArcGeom* PCurvePieceSegment(const PCurvePiece* piece, int index);
bool GetPCurveSegmentEnds(const PCurve* pcurve, int index, Point2* start, Point2* end,
                          double* bulge);
bool GetPCurveSegmentInfo(const PCurve* pcurve, int index, Point2* centre, Point2* end,
                          double* radius, double* startAngle, double* sweep, int* direction);
bool PCurveStartPoint(const PCurve* pcurve, Point2* point);
bool PCurveEndPoint(const PCurve* pcurve, Point2* point);
bool IsPCurveClosed(const PCurve* pcurve);
// The segment of a piece that holds parameter *t, and *t made that segment's
// own parameter. A parameter just above a vertex belongs to the segment that
// ends there. False beyond the last vertex and for a piece without segments.
bool LookUpPCurveSegment(const PCurvePiece* piece, double* t, int* j);

// ---- Evaluation and measures (chain parameters, a <= b)
bool PCurveEval(const PCurve* pcurve, double t, Point2* point, Point2* vector);
bool PCurveEvalDerivs(const PCurve* pcurve, double t, int n, Point2* out);
double PCurveCurvature(const PCurve* pcurve, double t);
double PCurveLength(const PCurve* pcurve, double a, double b);
void PCurveBox(const PCurve* pcurve, double a, double b, Box2* box);
// CurveExtreme records (side 1) along the axis; their number, -1 when memory
// is exhausted.
int PCurveExtremes(const PCurve* pcurve, double a, double b, int axis, PtrList* out);
bool TestPointOnPCurve(const PCurve* pcurve, double a, double b, const Point2* p, double tol,
                       double* param, double* dist);
bool PCurveParamOfPoint(const PCurve* pcurve, double a, double b, const Point2* p, double* t,
                        Point2* foot);
PCurve* PCurveSubRange(const PCurve* pcurve, double a, double b);

// ---- Building a chain. All work on the end piece (the last further piece
// with vertices, else the first piece) and need a vertex there; each returns
// its first argument, or null when the array cannot grow or the operation
// cannot be done.
PCurvePiece* AppendPCurveVertex(PCurvePiece* piece, const Point2* p, double bulge);
PCurve* AppendPCurvePoint(PCurve* pcurve, const Point2* p);
// The arc is taken to start at the last vertex; a null arc changes nothing.
PCurve* AppendPCurveArc(PCurve* pcurve, const ArcGeom* arc);
PCurve* AppendPCurveArcThrough(PCurve* pcurve, const Point2* m, const Point2* e);
// Continues the last segment's end tangent; e at the last vertex appends nothing.
PCurve* AppendPCurveTangentArc(PCurve* pcurve, const Point2* e);
PCurve* AppendPCurveArcWithTangent(PCurve* pcurve, const Point2* e, const Point2* v);
PCurve* AppendPCurveTangentPoint(PCurve* pcurve, const Point2* p);
// The arc around c to e of the two senses that continues the last segment.
PCurve* AppendPCurveFilletArc(PCurve* pcurve, const Point2* c, const Point2* e);
// Joins the arc p1..p2 at whichever end lies within tol of the last vertex.
PCurve* AppendPCurveArcBetween(PCurve* pcurve, const Point2* p1, const Point2* p2, double bulge,
                               double tol);
PCurve* ClosePCurve(PCurve* pcurve);
PCurve* RemovePCurveLastVertex(PCurve* pcurve);
PCurve* SetPCurveStart(PCurve* pcurve, const Point2* p);
Box2* ExtendBoxByPCurveEnd(const PCurve* pcurve, Box2* box);

// ---- Transforms, in place on every piece
void TranslatePCurve(PCurve* pcurve, const Point2* v);
void ScalePCurve(PCurve* pcurve, const Point2* c, double s);
// dst only bounds how many further pieces are mapped; callers pass pcurve.
void RotatePCurve(PCurve* pcurve, const Point2* c, double cosA, double sinA, const PCurve* dst);
void MirrorPCurve(PCurve* pcurve, const Point2* q, const Point2* n);
// Bulges are negated when the transform reverses orientation; it is not
// checked for keeping circles circles.
void TransformPCurve(PCurve* pcurve, const AffineTransform* m, const PCurve* dst);
