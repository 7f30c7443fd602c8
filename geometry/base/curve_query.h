#pragma once

#include "geometry/base/box2.h"
#include "geometry/base/curve.h"
#include "geometry/base/ptr_list.h"

// Read-only operations on a Curve. Each dispatches on the kind to the line,
// arc or corner geometry and passes the stored t unchanged; a kind an
// operation does not serve gives false, 0 or untouched outputs.

// ---- Evaluation (outputs optional where the name allows)
bool EvalCurve(const Curve* c, const CurveParam* p, Point2* point, Point2* tangent);
bool EvalCurvePoint(const Curve* c, const CurveParam* p, Point2* point);
bool EvalCurveTangent(const Curve* c, const CurveParam* p, Point2* tangent);
bool EvalCurveDerivs(const Curve* c, const CurveParam* p, int n, Point2* out);
double CurveDirectionAngleAt(const Curve* c, const CurveParam* p);
bool CurveCurvature(const Curve* c, const CurveParam* p, double* out);
// P + d N with N the unit right normal.
bool EvalOffsetPoint(const Curve* c, const CurveParam* p, double d, Point2* point);
bool EvalOffsetCurveDerivs(const Curve* c, const CurveParam* p, int n, double d, Point2* out);
bool SampleCurve(const Curve* c, const CurveParam* from, const double* to, int n, Point2* points,
                 Point2* startTangent, Point2* endTangent);

// ---- Range ends and middle
bool CurveStartPoint(const Curve* c, Point2* point);
bool CurveEndPoint(const Curve* c, Point2* point);
bool CurveStartTangent(const Curve* c, Point2* tangent);
bool CurveEndTangent(const Curve* c, Point2* tangent);
bool CurveStartPointAndTangent(const Curve* c, Point2* point, Point2* tangent);
bool CurveEndPointAndTangent(const Curve* c, Point2* point, Point2* tangent);
double CurveStartAngle(const Curve* c);
double CurveEndAngle(const Curve* c);
CurveParam* CurveMidParam(const Curve* c, CurveParam* out);
bool CurveMidPoint(const Curve* c, Point2* point);
// The tangent is negated when sense is -1.
bool CurveMidPointAndTangent(const Curve* c, int sense, Point2* point, Point2* tangent);

// ---- Shape queries
bool IsCurveClosed(const Curve* c);
// Outputs are filled in the order centre, radius, direction, start angle,
// sweep; the first that fails makes the result false.
bool GetArcInfo(Curve* c, Point2* centre, double* radius, double* startAngle, double* sweep,
                int* direction);
bool GetArcCentre(const Curve* c, Point2* centre);
bool GetArcRadius(const Curve* c, double* radius);
bool GetArcDirection(const Curve* c, int* direction);
bool GetArcSweep(const Curve* c, double* sweep);
// A start beyond 2 on a circle is clamped to 2 in the Curve itself.
bool GetArcStartAngle(Curve* c, double* out);
bool ArcParamOfAngle(const Curve* c, double angle, CurveParam* out);
bool ArcAngleOfParam(const Curve* c, const CurveParam* p, double* out);
double CurveLength(const Curve* c);
bool GetCurveChord(const Curve* c, Point2* start, Point2* end, double* bulge);
int GetPCurveVertexCount(const Curve* c);
// False unless a pcurve and 0 <= index < count - 1.
bool GetPCurveSegment(const Curve* c, int index, Point2* start, Point2* end, double* bulge);

// ---- Points against the curve
bool ProjectPointOnCurve(const Curve* c, const Point2* point, CurveParam* param, Point2* foot);
bool ProjectPointOnGeometry(const Curve* c, const Point2* point, CurveParam* param, Point2* foot);
bool TestPointOnCurve(const Curve* c, const Point2* point, double tol, CurveParam* param,
                      double* dist);

// Appends, as CurveExtreme records (KernelAlloc, freed by the caller with
// KernelFree), the interior points where the coordinate along the axis (0 x,
// 1 y) is extreme; returns their number; 0 for lines and corners.
int CurveAxisExtremes(const Curve* c, int axis, PtrList* out);
// The smallest (sense < 1) or largest coordinate along the axis over the
// curve, from its interior extremes and both end points.
bool CurveExtremeCoordinate(const Curve* c, int axis, int sense, double* out);

// ---- Lists and ranges
bool BoxOfCurveList(const PtrList* curves, Box2* out);
bool ExtendBoxByCurveList(const PtrList* curves, Box2* box);
// -1 before the range, 1 after it, 0 inside (widened by ParamResolution).
int CompareParamToRange(const Curve* c, double t);
int CompareCurveParamToRange(const Curve* c, const CurveParam* p);
bool IsParamInRange(const Curve* c, double t);

// Item adapters for lists of Curves (chaining by ends).
bool CurveItemStartPoint(void* curve, Point2* point);
bool CurveItemEndPoint(void* curve, Point2* point);
