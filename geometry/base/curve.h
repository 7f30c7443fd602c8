#pragma once

#include <cstdint>
#include <memory>

#include "geometry/base/affine.h"
#include "geometry/base/box2.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"

// The kernel's one curve type: the kind of its geometry, the geometry itself
// (owned), a box over the range and the range start..end on the geometry.
//
// Parameters per kind: a line runs 0..1 (an untrimmed line stores {0, 1} ..
// {1, 2}); an arc 0..1, a full circle 0..2 stored as its first half circle
// (1..2 lies on the complementary half); a pcurve of n vertices 0..n-1; a
// corner 0..1. j is the piece index: 1 for a line, trunc(t) for arcs and
// pcurves, 0 for a corner.

enum CurveKind : std::uint8_t {
  kCurveLine = 0,
  kCurveArc = 1,
  kCurvePCurve = 2,
  kCurveCorner = 6,
};

struct CurveParam {
  double t;
  int j;
};

struct Curve {
  std::uint8_t kind;  // a CurveKind
  void* geometry;     // LineSeg, BulgeArc, PCurve or CornerPoint, owned
  Box2 box;
  CurveParam start;
  CurveParam end;
};

// The pcurve geometry lives with the other curve geometries and plugs in
// here; the built-in operations (kPCurveCurveOps, pcurve_curve.h) are in
// place from the start. Unplugged (null), the pcurve kind is served by no
// operation and the pcurve constructors give null. Each entry is the pcurve operation of the
// same purpose (ranges in chain parameters, a <= b).
struct PCurve;
struct PCurveCurveOps {
  PCurve* (*create)(int capacity, int count);
  PCurve* (*fromVertices)(const double* vertices, int n);  // x, y, bulge per vertex
  PCurve* (*duplicate)(const PCurve* pcurve);
  void (*release)(PCurve* pcurve);
  void (*setStart)(PCurve* pcurve, const Point2* point);
  int (*vertexCount)(const PCurve* pcurve);
  bool (*segmentEnds)(const PCurve* pcurve, int index, Point2* start, Point2* end, double* bulge);
  void (*box)(const PCurve* pcurve, double a, double b, Box2* box);
  bool (*eval)(const PCurve* pcurve, double t, Point2* point, Point2* vector);
  bool (*evalDerivs)(const PCurve* pcurve, double t, int n, Point2* out);
  double (*curvature)(const PCurve* pcurve, double t);
  double (*length)(const PCurve* pcurve, double a, double b);
  bool (*paramOfPoint)(const PCurve* pcurve, double a, double b, const Point2* p, double* t,
                       Point2* foot);
  bool (*testPoint)(const PCurve* pcurve, double a, double b, const Point2* p, double tol,
                    double* param, double* dist);
  int (*extremes)(const PCurve* pcurve, double a, double b, int axis, PtrList* out);
  void (*translate)(PCurve* pcurve, const Point2* v);
  void (*scale)(PCurve* pcurve, const Point2* centre, double s);
  void (*rotate)(PCurve* pcurve, const Point2* centre, double cosA, double sinA);
  void (*mirror)(PCurve* pcurve, const Point2* q, const Point2* n);
  void (*transform)(PCurve* pcurve, const AffineTransform* m);
  // The offset of a pcurve Curve: appends the pieces it falls into to out.
  int (*offset)(const struct Curve* pcurve, double d, PtrList* out);
};
void SetPCurveCurveOps(const PCurveCurveOps* ops);  // null unplugs
const PCurveCurveOps* GetPCurveCurveOps();

// ---- Lifecycle and copies
Curve* AllocCurve();  // contents undefined; null when memory is exhausted
Curve* NewEmptyCurve();
void FreeCurve(Curve* c);  // null ignored
void FreeCurveGeometry(Curve* c);
void SetCurveCacheSize(int n);
int GetLiveCurveCount();
// dst must not hold geometry of its own (a fresh record or NewEmptyCurve);
// null when the geometry copy cannot be allocated (dst's geometry then null).
Curve* CopyCurveInto(const Curve* src, Curve* dst);
Curve* CopyCurve(const Curve* c);
void UpdateCurveBox(Curve* c);

// ---- Constructors (null when memory is exhausted or the geometry fails)
Curve* NewLineCurve(const Point2* start, const Point2* end);
Curve* NewLineCurveFromVector(const Point2* p, const Point2* v);
// A direction carrier whose length is the tolerance ratio.
Curve* NewLineCurveFromAngle(const Point2* p, double angle);
Curve* NewArcCurve(const Point2* centre, double radius, double startAngle, double sweep,
                   int direction);
Curve* NewBulgeArcCurve(const Point2* start, const Point2* end, double bulge);
Curve* NewArcCurveThrough3(const Point2* start, const Point2* middle, const Point2* end);
Curve* NewArcCurveStartTangent(const Point2* start, const Point2* tangent, const Point2* end);
Curve* NewArcCurveEndTangent(const Point2* start, const Point2* end, const Point2* tangent);
Curve* NewArcCurveTwoTangents(const Point2* start, const Point2* startTangent, const Point2* end,
                              const Point2* endTangent);
Curve* NewArcCurveCentreEnds(const Point2* centre, const Point2* start, const Point2* end,
                             int direction);
Curve* NewArcCurveAroundPoint(const Point2* centre, double radius, const Point2* from,
                              const Point2* to);
Curve* NewArcCurveOffsetEnds(const Point2* p, const Point2* q, const Point2* u, const Point2* v,
                             double distance);
Curve* NewComplementArcCurve(const Curve* arc);
Curve* NewCircleCurve(const Point2* centre, double radius);
Curve* NewCircleCurveThroughPoint(const Point2* centre, const Point2* point);
Curve* NewCircleCurveThroughPointDir(const Point2* centre, const Point2* point, int direction);
Curve* NewCornerCurve(const Point2* point, const Point2* tangentIn, const Point2* tangentOut);
// Range {0, 0}..{count - 1, count - 2}; the box is left for the caller to set
// once the vertices are filled.
Curve* NewPCurveCurve(int capacity, int count);
Curve* NewPCurveCurveFromVertices(const double* vertices, int n);
Curve* NewPCurveCurveAt(const Point2* point, int capacity);  // one vertex, range 0..0
Curve* NewPCurveCurveAtDefault(const Point2* point);          // capacity 10

// ---- Copies with a new range (null when the copy fails)
Curve* CopyCurveWithStart(const Curve* c, const CurveParam* start);
Curve* CopyCurveWithEnd(const Curve* c, const CurveParam* end);
// Null also when the new range is shorter than PointTolerance.
Curve* CopyCurveWithRange(const Curve* c, const CurveParam* start, const CurveParam* end);
Curve* CopyCurveWithStartT(const Curve* c, double t);
Curve* CopyCurveWithEndT(const Curve* c, double t);
Curve* CopyCurveWithRangeT(const Curve* c, double t1, double t2);

// ---- Parameter edits in place; each recomputes the box. Null = refused.
Curve* SetCurveStart(Curve* c, const CurveParam* p);
Curve* SetCurveEnd(Curve* c, const CurveParam* p);
Curve* SetCurveStartChecked(Curve* c, const CurveParam* p);
Curve* SetCurveEndChecked(Curve* c, const CurveParam* p);
Curve* SetCurveRange(Curve* c, const CurveParam* start, const CurveParam* end);
Curve* SetCurveStartT(Curve* c, double t);
Curve* SetCurveEndT(Curve* c, double t);
Curve* SetCurveRangeT(Curve* c, double t1, double t2);
CurveParam* SetParamIndex(CurveParam* p);
CurveParam* DeriveParamIndex(const Curve* c, CurveParam* p);

// Ownership around the C-style records.
struct CurveFree {
  void operator()(Curve* c) const { FreeCurve(c); }
};
using CurveOwner = std::unique_ptr<Curve, CurveFree>;

// Item destructor for lists of Curves.
void FreeCurveItem(void* curve);
