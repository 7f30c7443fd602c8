// Circular arcs told by their two ends and a bulge, and the BulgeArc record
// behind every circular curve of the kernel.
#pragma once

#include <cstdint>

#include "geometry/base/affine.h"
#include "geometry/base/box2.h"
#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"

// The bulge is tan(sweep/4): positive counter-clockwise, 1 a half circle.
// Pcurve segments are read in place as this record.
struct ArcGeom {
  double x0, y0;
  double b;
  double x1, y1;
};

// degenerate = 1: the arc has collapsed to its centre; the five fields then
// hold a carrier arc that keeps the centre, the sweep and the direction.
struct BulgeArc : ArcGeom {
  std::uint8_t degenerate;
};

// A coordinate extreme of a curve: where along its geometry, the extreme
// coordinate, and +1 at a maximum, -1 at a minimum (pcurves report 1).
// Allocated with KernelAlloc; lists of them belong to the caller.
struct CurveExtreme {
  CurveParam param;  // j = 1 on a circle's second half
  double value;
  int side;
};

// ---- Arc kernel: ArcGeom over 0..1, parameters above 1 on the complement.
bool EvalArc(const ArcGeom* g, double t, Point2* point, Point2* vector);
bool EvalArcDerivs(const ArcGeom* g, double t, int n, Point2* out);
Point2* ArcStartTangent(const ArcGeom* g, Point2* v);
Point2* ArcEndTangent(const ArcGeom* g, Point2* v);
Point2* ArcCentre(const ArcGeom* g, Point2* centre);
double ArcRadius(const ArcGeom* g);
double ArcCurvature(const ArcGeom* g);
double ArcLength(const ArcGeom* g);
double ArcSweep(const ArcGeom* g, double a, double c);
double ArcGeomAngleAtParam(const ArcGeom* g, double t);
double ArcGeomParamAtAngle(const ArcGeom* g, double angle);
int ArcDirection(const ArcGeom* g);
double ArcBulge(const ArcGeom* g);
void GetArcEnds(const ArcGeom* g, Point2* start, Point2* end, double* bulge);
ArcGeom* CopyArcGeom(const ArcGeom* src, ArcGeom* dst);
ArcGeom* ReverseArc(const ArcGeom* src, ArcGeom* dst);
ArcGeom* ComplementArc(const ArcGeom* src, ArcGeom* dst);
void NegateArcBulge(ArcGeom* g);
ArcGeom* SubArc(const ArcGeom* g, double a, double c, ArcGeom* dst);
bool SubArcEnds(const ArcGeom* g, double a, double c, Point2* p, Point2* q, double* bulge);
ArcGeom* ExtendArc(const ArcGeom* g, double a, double c, ArcGeom* dst);
ArcGeom* SplitArcInHalves(const ArcGeom* g, ArcGeom* first, ArcGeom* second);
bool ArcParamOfPoint(const ArcGeom* g, const Point2* p, double* t, Point2* foot);
bool TestPointOnArc(const ArcGeom* g, const Point2* p, double tol, double* param, double* dist);
Box2* ArcBox(const ArcGeom* g, double a, double c, Box2* box);
Box2* ExtendBoxByArc(const ArcGeom* g, double a, double c, Box2* box);
int ArcExtremeParams(const ArcGeom* g, int axis, double* params);
bool GetArcGeomInfo(const ArcGeom* g, Point2* centre, Point2* end, double* radius,
                    double* startAngle, double* sweep, int* direction);
bool CircleCentreFromTangent(const Point2* a, const Point2* v, const Point2* p, Point2* centre);

// ---- BulgeArc level: the degenerate flag and the full-circle range 0..2.
BulgeArc* AllocBulgeArc();
void FreeBulgeArc(BulgeArc* arc);
void SetBulgeArcCacheSize(int n);
BulgeArc* DuplicateBulgeArc(const BulgeArc* arc);
BulgeArc* CopyBulgeArc(const BulgeArc* src, BulgeArc* dst);
bool IsBulgeArcDegenerate(const BulgeArc* arc);
bool EvalBulgeArc(const BulgeArc* arc, double t, Point2* point, Point2* vector);
bool EvalBulgeArcDerivs(const BulgeArc* arc, double t, int n, Point2* out);
Point2* BulgeArcCentre(const BulgeArc* arc, Point2* centre);
double BulgeArcRadius(const BulgeArc* arc);
bool BulgeArcCurvature(const BulgeArc* arc, double* curvature);
int BulgeArcDirection(const BulgeArc* arc);
double BulgeArcBulge(const BulgeArc* arc);
double BulgeArcSweep(const BulgeArc* arc, double a, double c);
double BulgeArcAngleAtParam(const BulgeArc* arc, double t);
double BulgeArcParamAtAngle(const BulgeArc* arc, double angle);
bool BulgeArcRangeEnds(const BulgeArc* arc, double a, double c, Point2* p, Point2* q, double* bulge);
BulgeArc* ComplementBulgeArc(const BulgeArc* src, BulgeArc* dst);
BulgeArc* ReverseBulgeArc(const BulgeArc* src, BulgeArc* dst);
void NegateBulgeArc(BulgeArc* arc);
double BulgeArcLength(const BulgeArc* arc, double a, double c);
Box2* BulgeArcBox(const BulgeArc* arc, double a, double c, Box2* box);
// Appends the circle's two extreme points along the axis that lie on a..c;
// returns the sum of 1 per point appended, 0 off the range, -1 out of memory.
int BulgeArcExtremes(const BulgeArc* arc, double a, double c, int axis, PtrList* out);
bool BulgeArcParamOfPoint(const BulgeArc* arc, double a, double c, const Point2* p, double* t,
                          Point2* foot);
bool TestPointOnBulgeArc(const BulgeArc* arc, double a, double c, const Point2* p, double tol,
                         double* param, double* dist);
