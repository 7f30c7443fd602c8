// Curve-level operations of the contour layer. Each works on the curve's
// range [t0, t1]; an arc range above 1 lies on the complementary arc.
// Pcurves and corners get the fixed answer each operation states.
#pragma once

#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/bulge_arc.h"

#include <algorithm>

// Line: the length of its range. Arc: the larger of the chord of its range
// and the distance from that chord's middle to the arc's middle. Other
// kinds: -1.
double CurveExtent(const Curve* c);

// Moves the joint end of a (end code +1: its end, -1: its start) and of b
// (+1: its start, -1: its end) to one meeting point; the other ends stay and
// every curve keeps its direction. Lines are refitted; arcs are rebuilt with
// the tangent of their fixed end and get the range 0..1. False, curves left
// alone, for other kinds or when an arc cannot be rebuilt.
bool MakeCurvesMeet(Curve* a, int endA, Curve* b, int endB);

// Whether the curve is too small to keep at tolerance tol. A very flat arc
// that is not small is made straight (its bulge set to 0).
int IsCurveSmall(Curve* c, double tol);

// The signed area 1/2 ∫ (X - O) × X' dt swept by the range as seen from O
// (the origin when null); the terms of a closed contour add up to its area.
double CurveAreaTerm(const Curve* c, const Point2* origin);

// When the curve reaches further right than maxX, raises maxX to its
// rightmost x and writes the parameter there; false otherwise.
bool FindRightmostCurvePoint(const Curve* c, double* maxX, CurveParam* out);

// The tangent polygon of an arc's whole geometry (3 or 4 points, always 4
// for a half circle or more); the number of points, 0 for other kinds.
int TangentPolyline(const Curve* c, int n, Point2 out[4]);

// Replaces every pcurve by one Curve per segment and splits every full
// circle into its two halves, in place and in order; true when anything
// changed.
bool NormalizeCurveList(PtrList* curves);

// Calls fn(geometry, a, b, offset) for the part of an arc's parameter range
// t0..t1 (0..2) on the arc itself (offset 0) and the part on its complement
// (offset 1, parameters less 1), in that order.
template <class Fn>
void ForEachArcHalfOf(const Curve* c, double t0, double t1, Fn fn) {
  const ArcGeom* g = static_cast<const BulgeArc*>(c->geometry);
  ArcGeom complement;
  if (t1 <= 1 + ParamResolution) {
    fn(*g, t0, std::min(t1, 1.0), 0.0);
  } else if (t0 >= 1 - ParamResolution) {
    fn(*ComplementArc(g, &complement), std::max(t0 - 1, 0.0), t1 - 1, 1.0);
  } else {
    fn(*g, t0, 1.0, 0.0);
    fn(*ComplementArc(g, &complement), 0.0, t1 - 1, 1.0);
  }
}

// The same over the curve's own range.
template <class Fn>
void ForEachArcHalf(const Curve* c, Fn fn) {
  ForEachArcHalfOf(c, c->start.t, c->end.t, fn);
}

// ---- Rarely needed members of the family

// The point at the start (end) of the range becomes p; the other end and the
// range stay. A line is refitted, an arc keeps its bulge and gets new end
// points (left as it is when no such arc exists).
void MoveCurveStart(Curve* c, const Point2* p);
void MoveCurveEnd(Curve* c, const Point2* p);
// Sample points needed along an arc between parameters a and b (defaults 0
// and 1) to stay within tol of it; 1 for a line or an empty range, 0 for
// other kinds and degenerate arcs.
int ArcSampleCount(const Curve* c, const double* a, const double* b, double tol);
// 1 for a line whose ends have the same y within PointTolerance.
int IsHorizontalLineCurve(const Curve* c);
// out: the offsets of the line by +d and -d and the two half circles that
// close them into a slot (at the start, then at the end). False, nothing
// made, when neither offset exists.
bool BuildSlotCurves(const Curve* line, double d, Curve* out[4]);
// The point of the range t0..t1 (defaults: the curve's) farthest from p.
bool FarthestCurvePoint(const Curve* c, const Point2* p, const double* t0, const double* t1,
                        Point2* out);
// 1 when the common box of the curves lies above y, -1 below, else 0.
int CompareBoxY(const PtrList* curves, double y);
// The common answer of every curve's box against y; 0 when two differ.
int CompareCurvesY(const PtrList* curves, double y);

// The parameters within an arc's range (ParamResolution slack) at which its
// tangent is parallel to the direction of the angle, in increasing order;
// their number (at most 2); 0 for lines, degenerate arcs and other kinds.
int FindTangentDirectionParams(const Curve* c, double angle, CurveParam* out);

// The parameter reached by walking dist along the curve from s towards e
// (defaults: t0 towards t1 for dir 1, t1 towards t0 otherwise), written to
// out. 1 when the walk ends within s..e; 0 when it ran past e (out.j = 2 for
// a walk past the larger parameter, 0 past the smaller). An arc walk that
// passes the seam of the circle counts as reached only when it lands on it.
int StepAlongCurve(const Curve* c, const double* s, const double* e, double dist, int dir,
                   CurveParam* out);

// 2 with *p copied to out when the line's direction has a positive cross
// product with the direction of the angle (the angle points to its left);
// 0 otherwise and for other kinds.
int AngleLeftOfLine(const Curve* c, double angle, const CurveParam* p, CurveParam* out);

// The parameter of the arc geometry reached by walking dist along it by arc
// length from parameter from (towards parameter 1 for positive dist); a
// straight geometry moves by dist/chord. 1 when the walk stays within 0..1,
// else 0 with the parameter clamped to 0 or 1.
int WalkArcGeomByLength(const ArcGeom* g, double from, double dist, double* t);

// Walks *remaining from a towards b (a <= b). When the walk ends within a..b
// the point and parameter there are written, *remaining becomes 0 and the
// result is 1; otherwise *remaining is reduced by the length of a..b and the
// result is 0. The first walks an arc geometry by swept angles, the second a
// curve by StepAlongCurve.
int WalkArcGeomRemaining(const ArcGeom* g, double a, double b, double* remaining, Point2* point,
                         double* t);
int StepCurveRemaining(const Curve* c, double a, double b, double* remaining, Point2* point,
                       CurveParam* out);
