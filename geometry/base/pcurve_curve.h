// Pcurve Curves: splitting them into line and arc Curves, building them from
// curves and vertex by vertex, their offset, and the tables through which
// the generic curve operations reach the pcurve geometry.
#pragma once

#include "geometry/base/curve.h"
#include "geometry/base/curve_intersect.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/curves/bulge_arc.h"

// The built-in pcurve operations; the generic curve code starts with these
// plugged in, so nothing has to register them.
extern const PCurveCurveOps kPCurveCurveOps;
extern const PCurveHitKernels kPCurveHitKernels;

// The part t1..t2 (the curve's own limits where null) replaces the pcurve;
// the range becomes the whole new geometry. Null for another kind or when
// memory is exhausted (the curve is then unchanged).
Curve* TrimPCurveCurve(Curve* c, const double* t1, const double* t2);
// Appends the offset pcurves (one copy when |d| is within PointTolerance)
// and returns how many.
int OffsetPCurveCurve(const Curve* c, double d, PtrList* out);

// The i-th segment of the range (from the segment of start.j on) as a new
// line or arc Curve cut to the range; null past the last or for another kind.
Curve* PCurvePieceCurve(const Curve* c, int i);
// Every piece, appended to out (a new list when null); null for another kind.
PtrList* ExplodePCurveCurve(const Curve* c, PtrList* out);

// Appends the chord of c's range at whichever of its ends lies within tol of
// the pcurve's last vertex; null (nothing appended) when neither does.
Curve* AppendCurveToPCurve(Curve* pcurve, const Curve* c, double tol);
// Chains the list in place and joins it into one pcurve, stopping at the
// first curve that does not join.
Curve* MergeCurvesToPCurve(PtrList* curves, double tol);
// As above, starting a new pcurve wherever a curve does not join; the
// pcurves are appended to out (a new list when null).
PtrList* MergeCurvesToPCurves(PtrList* curves, double tol, PtrList* out);

// One vertex more (or less) at the end of a pcurve Curve, through the pcurve
// append of the same name; the range's end follows. Null when refused.
Curve* AppendPointToPCurveCurve(Curve* c, const Point2* p);
Curve* AppendArcToPCurveCurve(Curve* c, const ArcGeom* arc);
Curve* AppendArcThroughToPCurveCurve(Curve* c, const Point2* m, const Point2* e);
Curve* AppendTangentArcToPCurveCurve(Curve* c, const Point2* e);
Curve* AppendArcWithTangentToPCurveCurve(Curve* c, const Point2* e, const Point2* v);
Curve* AppendTangentPointToPCurveCurve(Curve* c, const Point2* p);
Curve* RemovePCurveCurveLastVertex(Curve* c);
