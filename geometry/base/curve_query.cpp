/*
 * Answers questions about a bounded curve, such as its point, tangent, length, projection or
 * extremes, by switching on the kind and passing the parameter to the routines of the geometry
 * behind it. Pcurve work goes through a table of function pointers fetched at each call, so it
 * fails or gives zero while no table is installed. Queries about the ends, the middle, samples and
 * closedness build on EvalCurve and the range stored in the curve. The curve stays unchanged
 * except in GetArcStartAngle, which can lower the stored start, and in GetArcInfo, which calls it.
 */
#include "geometry/base/curve_query.h"

#include <cmath>

#include "geometry/base/corner.h"
#include "geometry/base/derivatives.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/numeric.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/bulge_arc.h"
#include "geometry/curves/line_seg.h"

namespace {

// These casts are unchecked. The geometry pointer refers to a different type for each kind, so the
// kind must be tested before one of them is used.
const LineSeg* SegOf(const Curve* c) { return static_cast<const LineSeg*>(c->geometry); }
const BulgeArc* ArcOf(const Curve* c) { return static_cast<const BulgeArc*>(c->geometry); }
const CornerPoint* CornerOf(const Curve* c) { return static_cast<const CornerPoint*>(c->geometry); }
const PCurve* ConstPCurveOf(const Curve* c) { return static_cast<const PCurve*>(c->geometry); }

// The pcurve operations, or null while no pcurve geometry is plugged in.
const PCurveCurveOps* PCurveOps(const Curve* c) {
  // Because the kind is tested here, a non-null table also proves that ConstPCurveOf is a valid
  // cast; GetPCurveVertexCount and GetPCurveSegment rely on that and test nothing else.
  return c->kind == kCurvePCurve ? GetPCurveCurveOps() : nullptr;
}

// The pcurve projection reports whether the foot lies in a..b itself.
bool ProjectPointOnPCurve(const Curve* c, double a, double b, const Point2* point,
                          CurveParam* param, Point2* foot) {
  auto* ops = PCurveOps(c);
  double t = 0;
  if (!ops || !ops->paramOfPoint(ConstPCurveOf(c), a, b, point, &t, foot)) return false;
  if (param) {
    param->t = t;
    SetParamIndex(param);
  }
  return true;
}

}  // namespace

// Lines and arcs report success unconditionally, but a corner or a pcurve can refuse, so the
// result must be tested before the outputs are read. Either output may be null, which is how the
// two wrappers below ask for just one of them.
bool EvalCurve(const Curve* c, const CurveParam* p, Point2* point, Point2* tangent) {
  switch (c->kind) {
    case kCurveLine:
      EvalLineSeg(SegOf(c), p->t, point, tangent);
      return true;
    case kCurveArc:
      EvalBulgeArc(ArcOf(c), p->t, point, tangent);
      return true;
    case kCurveCorner:
      return EvalCorner(CornerOf(c), p->t, point, tangent);
    case kCurvePCurve:
      if (auto* ops = PCurveOps(c)) return ops->eval(ConstPCurveOf(c), p->t, point, tangent);
      return false;
    default:
      return false;
  }
}

bool EvalCurvePoint(const Curve* c, const CurveParam* p, Point2* point) {
  return EvalCurve(c, p, point, nullptr);
}

bool EvalCurveTangent(const Curve* c, const CurveParam* p, Point2* tangent) {
  return EvalCurve(c, p, nullptr, tangent);
}

// The array needs n + 1 entries: the position at index 0 and the k-th derivative at index k.
// EvalOffsetCurveDerivs depends on this layout when it hands the array on to OffsetCurveDerivs.
bool EvalCurveDerivs(const Curve* c, const CurveParam* p, int n, Point2* out) {
  switch (c->kind) {
    case kCurveLine:
      EvalLineSegDerivs(SegOf(c), p->t, n, out);
      return true;
    case kCurveArc:
      EvalBulgeArcDerivs(ArcOf(c), p->t, n, out);
      return true;
    case kCurveCorner:
      EvalCornerDerivs(CornerOf(c), p->t, n, out);
      return true;
    case kCurvePCurve:
      if (auto* ops = PCurveOps(c)) {
        ops->evalDerivs(ConstPCurveOf(c), p->t, n, out);
        return true;
      }
      return false;
    default:
      return false;
  }
}

double CurveDirectionAngleAt(const Curve* c, const CurveParam* p) {
  Point2 tangent;
  // A failed evaluation gives 0, which the caller cannot tell from a real angle of zero.
  if (!EvalCurveTangent(c, p, &tangent)) return 0;
  return DirectionAngle(&tangent);
}

bool CurveCurvature(const Curve* c, const CurveParam* p, double* out) {
  switch (c->kind) {
    case kCurveLine:
      *out = 0;
      return true;
    case kCurveArc: {
      // A collapsed arc has no curvature of its own; it counts as zero.
      double k = 0;
      // The result of this call is ignored, so k has to hold its zero beforehand for the case
      // where no curvature is delivered.
      BulgeArcCurvature(ArcOf(c), &k);
      *out = k;
      return true;
    }
    case kCurvePCurve:
      if (auto* ops = PCurveOps(c)) {
        *out = ops->curvature(ConstPCurveOf(c), p->t);
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool EvalOffsetPoint(const Curve* c, const CurveParam* p, double d, Point2* point) {
  Point2 at, tangent;
  if (!EvalCurve(c, p, &at, &tangent)) return false;
  const double len = VectorLength(&tangent);
  // Without a usable tangent there is no normal, and the division below would blow up. As an
  // example, at (1, 1) with tangent (0, 2) and d = 3 the length is 2 and the point becomes (1 + 3
  // * 2 / 2, 1 - 0) = (4, 1), to the right of upward travel; a negative d goes to the left.
  if (len < ParamResolution) return false;
  MakePoint2(at.x + d * tangent.y / len, at.y - d * tangent.x / len, point);
  return true;
}

bool EvalOffsetCurveDerivs(const Curve* c, const CurveParam* p, int n, double d, Point2* out) {
  if (n < 0) return false;
  // The n-th derivative of the normal needs the curve's derivative of order n + 1, and the
  // position takes one more entry, hence n + 2 points. For n = 2 these are the position and
  // derivatives 1 to 3.
  auto* derivs = static_cast<Point2*>(KernelAlloc(static_cast<int>(sizeof(Point2)) * (n + 2)));
  if (!derivs) return false;
  // The short circuit keeps OffsetCurveDerivs from reading an array that was never filled; the
  // block is freed on either outcome.
  const bool ok = EvalCurveDerivs(c, p, n + 1, derivs) && OffsetCurveDerivs(derivs, d, n, out);
  KernelFree(derivs);
  return ok;
}

bool SampleCurve(const Curve* c, const CurveParam* from, const double* to, int n, Point2* points,
                 Point2* startTangent, Point2* endTangent) {
  // At least two samples are needed, since the step divides by n - 1.
  if (n <= 1) return false;
  const CurveParam first = from ? *from : c->start;
  // A null from or to falls back to that end of the stored range. The index comes from the curve's
  // end even when to is given, which does not affect the samples because EvalCurve reads only t.
  const CurveParam last = {to ? *to : c->end.t, c->end.j};
  const double step = (last.t - first.t) / (n - 1);
  if (!EvalCurve(c, &first, &points[0], startTangent)) return false;
  // Only the inner samples are stepped. With n = 5 over 0..1 the step is 0.25 and the loop yields
  // 0.25, 0.5 and 0.75; the final sample is evaluated at last itself, so accumulated rounding
  // cannot shift it off the end. A failure midway leaves the earlier points written.
  for (int i = 1; i < n - 1; ++i) {
    const CurveParam p = {first.t + i * step, first.j};
    if (!EvalCurvePoint(c, &p, &points[i])) return false;
  }
  return EvalCurve(c, &last, &points[n - 1], endTangent);
}

bool CurveStartPoint(const Curve* c, Point2* point) { return EvalCurvePoint(c, &c->start, point); }
bool CurveEndPoint(const Curve* c, Point2* point) { return EvalCurvePoint(c, &c->end, point); }
bool CurveStartTangent(const Curve* c, Point2* tangent) {
  return EvalCurveTangent(c, &c->start, tangent);
}
bool CurveEndTangent(const Curve* c, Point2* tangent) { return EvalCurveTangent(c, &c->end, tangent); }
bool CurveStartPointAndTangent(const Curve* c, Point2* point, Point2* tangent) {
  return EvalCurve(c, &c->start, point, tangent);
}
bool CurveEndPointAndTangent(const Curve* c, Point2* point, Point2* tangent) {
  return EvalCurve(c, &c->end, point, tangent);
}
double CurveStartAngle(const Curve* c) { return CurveDirectionAngleAt(c, &c->start); }
double CurveEndAngle(const Curve* c) { return CurveDirectionAngleAt(c, &c->end); }

// This is the middle in parameter, which need not be the middle in length: a range of 0.5..2 on a
// circle gives 1.25, on its second half. The returned pointer lets callers nest the call inside an
// evaluation.
CurveParam* CurveMidParam(const Curve* c, CurveParam* out) {
  out->t = (c->start.t + c->end.t) / 2;
  out->j = (c->start.j + c->end.j) / 2;
  return DeriveParamIndex(c, out);
}

bool CurveMidPoint(const Curve* c, Point2* point) {
  CurveParam mid;
  return EvalCurvePoint(c, CurveMidParam(c, &mid), point);
}

bool CurveMidPointAndTangent(const Curve* c, int sense, Point2* point, Point2* tangent) {
  CurveParam mid;
  if (!EvalCurve(c, CurveMidParam(c, &mid), point, tangent)) return false;
  if (sense == -1 && tangent) NegateVector(tangent, tangent);
  return true;
}

bool IsCurveClosed(const Curve* c) {
  // A range of practically no extent counts as closed for every kind, even a line, before the
  // shape is considered.
  if (std::fabs(c->end.t - c->start.t) <= ParamResolution) return true;
  switch (c->kind) {
    case kCurveArc:
      // For an arc the parameters decide, not the end points: 0..2 is the full circle and passes,
      // while 0.5..2 does not.
      return c->start.t <= ParamResolution && c->end.t >= 2 - ParamResolution;
    case kCurvePCurve: {
      Point2 s, e;
      // A pcurve can return to its start at any parameter, so the end points themselves are
      // compared; if either cannot be evaluated the curve counts as open.
      if (!CurveStartPoint(c, &s) || !CurveEndPoint(c, &e)) return false;
      return PointsEqual(&s, &e);
    }
    default:
      return false;
  }
}

bool GetArcCentre(const Curve* c, Point2* centre) {
  if (c->kind != kCurveArc) return false;
  BulgeArcCentre(ArcOf(c), centre);
  return true;
}

bool GetArcRadius(const Curve* c, double* radius) {
  if (c->kind != kCurveArc) return false;
  *radius = BulgeArcRadius(ArcOf(c));
  return true;
}

bool GetArcDirection(const Curve* c, int* direction) {
  if (c->kind != kCurveArc) return false;
  *direction = BulgeArcDirection(ArcOf(c));
  return true;
}

bool GetArcSweep(const Curve* c, double* sweep) {
  if (c->kind != kCurveArc) return false;
  *sweep = BulgeArcSweep(ArcOf(c), c->start.t, c->end.t);
  return true;
}

bool GetArcStartAngle(Curve* c, double* out) {
  if (c->kind != kCurveArc) return false;
  const BulgeArc* arc = ArcOf(c);
  // A start on the second half of a circle lies on the complementary arc;
  // one beyond the circle is clamped to its seam, in the Curve itself.
  if (c->start.t >= 2) c->start.t = 2;
  Point2 centre, start;
  BulgeArcCentre(arc, &centre);
  EvalBulgeArc(arc, c->start.t, &start, nullptr);
  // A collapsed arc yields its centre: no direction, no start angle.
  Point2 radial;
  // The angle is that of the vector from the centre to the start point. Scaling keeps its
  // direction, so it does not alter the angle, and its failure doubles as the test for a zero
  // vector.
  SubVectors(&start, &centre, &radial);
  if (!ScaleByManhattanLength(&radial, &radial)) return false;
  *out = AngleOfVector(radial.y, radial.x);
  return true;
}

bool GetArcInfo(Curve* c, Point2* centre, double* radius, double* startAngle, double* sweep,
                int* direction) {
  if (c->kind != kCurveArc) return false;
  if (centre && !GetArcCentre(c, centre)) return false;
  if (radius && !GetArcRadius(c, radius)) return false;
  if (direction && !GetArcDirection(c, direction)) return false;
  // The start angle must come before the sweep: it may clamp the stored start to 2, and the sweep
  // is then measured from the clamped value. Outputs written before a failure keep their new
  // values.
  if (startAngle && !GetArcStartAngle(c, startAngle)) return false;
  if (sweep && !GetArcSweep(c, sweep)) return false;
  return true;
}

bool ArcParamOfAngle(const Curve* c, double angle, CurveParam* out) {
  if (c->kind != kCurveArc) return false;
  // The parameter is not checked against the curve's range; a caller that needs it inside must ask
  // IsParamInRange.
  out->t = BulgeArcParamAtAngle(ArcOf(c), angle);
  DeriveParamIndex(c, out);
  return true;
}

bool ArcAngleOfParam(const Curve* c, const CurveParam* p, double* out) {
  if (c->kind != kCurveArc) return false;
  *out = BulgeArcAngleAtParam(ArcOf(c), p->t);
  return true;
}

double CurveLength(const Curve* c) {
  switch (c->kind) {
    case kCurveLine:
      return LineSegLength(SegOf(c), c->start.t, c->end.t);
    case kCurveArc:
      return BulgeArcLength(ArcOf(c), c->start.t, c->end.t);
    case kCurvePCurve:
      if (auto* ops = PCurveOps(c)) return ops->length(ConstPCurveOf(c), c->start.t, c->end.t);
      return 0;
    default:
      return 0;
  }
}

// Only a line or an arc is described by a single chord and bulge. A pcurve has to be read piece by
// piece through GetPCurveSegment.
bool GetCurveChord(const Curve* c, Point2* start, Point2* end, double* bulge) {
  switch (c->kind) {
    case kCurveLine:
      LineSegChord(SegOf(c), c->start.t, c->end.t, start, end, bulge);
      return true;
    case kCurveArc:
      return BulgeArcRangeEnds(ArcOf(c), c->start.t, c->end.t, start, end, bulge);
    default:
      return false;
  }
}

int GetPCurveVertexCount(const Curve* c) {
  auto* ops = PCurveOps(c);
  return ops ? ops->vertexCount(ConstPCurveOf(c)) : 0;
}

bool GetPCurveSegment(const Curve* c, int index, Point2* start, Point2* end, double* bulge) {
  auto* ops = PCurveOps(c);
  // A chain of vertices has one segment fewer than vertices: with 4 vertices the indexes 0 to 2
  // are accepted and 3 is refused.
  if (!ops || index < 0 || index >= ops->vertexCount(ConstPCurveOf(c)) - 1) return false;
  return ops->segmentEnds(ConstPCurveOf(c), index, start, end, bulge);
}

// False does not mean that nothing was written. On a line with range 0..1, a point whose foot
// falls at t = 1.4 still sets param to 1.4, and only the result tells that the foot is outside the
// range.
bool ProjectPointOnCurve(const Curve* c, const Point2* point, CurveParam* param, Point2* foot) {
  switch (c->kind) {
    case kCurveLine: {
      const double t = LineSegParamOfPoint(SegOf(c), point, foot);
      if (param) *param = {t, 1};
      return t >= c->start.t - ParamResolution && t <= c->end.t + ParamResolution;
    }
    case kCurveArc: {
      double t = 0;
      if (!BulgeArcParamOfPoint(ArcOf(c), c->start.t, c->end.t, point, &t, foot)) return false;
      if (param) {
        param->t = t;
        DeriveParamIndex(c, param);
      }
      return t >= c->start.t && t <= c->end.t;
    }
    case kCurvePCurve:
      return ProjectPointOnPCurve(c, c->start.t, c->end.t, point, param, foot);
    default:
      return false;
  }
}

bool ProjectPointOnGeometry(const Curve* c, const Point2* point, CurveParam* param, Point2* foot) {
  switch (c->kind) {
    case kCurveLine: {
      const double t = LineSegParamOfPoint(SegOf(c), point, foot);
      if (param) *param = {t, 1};
      return true;
    }
    case kCurveArc: {
      // The whole geometry: the arc, or both halves of a circle.
      double t = 0;
      // The upper end of the range tells which geometry is searched: 0.5..1.5 reaches past 1, so
      // both halves 0..2 are used, while 0.2..0.8 searches 0..1 only.
      const double limit = c->end.t > 1 + ParamResolution ? 2 : 1;
      if (!BulgeArcParamOfPoint(ArcOf(c), 0, limit, point, &t, foot)) return false;
      if (param) {
        param->t = t;
        DeriveParamIndex(c, param);
      }
      return true;
    }
    case kCurvePCurve:
      // Pcurve parameters advance by one per segment, so 4 vertices span 0..3. With no operations
      // installed the count is 0 and the limit -1, but the helper returns false before using it.
      return ProjectPointOnPCurve(c, 0, GetPCurveVertexCount(c) - 1, point, param, foot);
    default:
      return false;
  }
}

bool TestPointOnCurve(const Curve* c, const Point2* point, double tol, CurveParam* param,
                      double* dist) {
  // The geometry routines write t straight into param, or receive null when the caller does not
  // want it. The index is derived from it at the end, whether or not the point was on the curve.
  double* t = param ? &param->t : nullptr;
  bool on = false;
  switch (c->kind) {
    case kCurveLine:
      on = TestPointOnLineSeg(SegOf(c), c->start.t, c->end.t, point, tol, t, dist);
      break;
    case kCurveArc:
      on = TestPointOnBulgeArc(ArcOf(c), c->start.t, c->end.t, point, tol, t, dist);
      break;
    case kCurvePCurve:
      if (auto* ops = PCurveOps(c)) {
        on = ops->testPoint(ConstPCurveOf(c), c->start.t, c->end.t, point, tol, t, dist);
        break;
      }
      return false;
    default:
      return false;
  }
  if (param) DeriveParamIndex(c, param);
  return on;
}

int CurveAxisExtremes(const Curve* c, int axis, PtrList* out) {
  if (c->kind == kCurveArc) return BulgeArcExtremes(ArcOf(c), c->start.t, c->end.t, axis, out);
  if (auto* ops = PCurveOps(c)) return ops->extremes(ConstPCurveOf(c), c->start.t, c->end.t, axis, out);
  return 0;
}

bool CurveExtremeCoordinate(const Curve* c, int axis, int sense, double* out) {
  auto coordinate = [axis](const Point2& p) { return axis == 0 ? p.x : p.y; };
  auto better = [sense](double v, double best) { return sense < 1 ? v < best : v > best; };
  bool found = false;
  double best = 0;
  auto consider = [&](double v) {
    // The first value is taken without comparison, so the initial 0 never competes. With sense 1,
    // ends at 2 and 5 and an interior extreme at 6, best moves from 2 to 5 to 6.
    if (!found || better(v, best)) best = v;
    found = true;
  };
  Point2 p;
  if (CurveStartPoint(c, &p)) consider(coordinate(p));
  if (CurveEndPoint(c, &p)) consider(coordinate(p));
  PtrListOwner extremes(NewPtrList());
  if (extremes && CurveAxisExtremes(c, axis, extremes.get()) > 0) {
    for (void* item : PtrItems(extremes.get())) consider(static_cast<CurveExtreme*>(item)->value);
  }
  // The records belong to whoever called CurveAxisExtremes, so they are freed here while the list
  // still exists, outside the count test above.
  if (extremes) ForEachPtrListItem(extremes.get(), KernelFree);
  if (found) *out = best;
  return found;
}

bool BoxOfCurveList(const PtrList* curves, Box2* out) {
  if (GetPtrListCount(curves) == 0) return false;
  *out = static_cast<const Curve*>(GetFirstPtrListItem(curves))->box;
  // The first box seeds the result, so the previous contents of out do not matter; meeting that
  // box again in the loop changes nothing.
  for (void* item : PtrItems(curves)) ExtendBoxByBox(out, &static_cast<const Curve*>(item)->box);
  return true;
}

// Unlike BoxOfCurveList, this grows the box it is given, which must therefore hold valid bounds on
// entry. An empty list leaves it as it was.
bool ExtendBoxByCurveList(const PtrList* curves, Box2* box) {
  if (GetPtrListCount(curves) == 0) return false;
  for (void* item : PtrItems(curves)) ExtendBoxByBox(box, &static_cast<const Curve*>(item)->box);
  return true;
}

int CompareParamToRange(const Curve* c, double t) {
  // The widened limits themselves count as outside: for a range 0..1, a t of exactly 1 +
  // ParamResolution gives 1, and anything just below it gives 0.
  if (t <= c->start.t - ParamResolution) return -1;
  if (t >= c->end.t + ParamResolution) return 1;
  return 0;
}

int CompareCurveParamToRange(const Curve* c, const CurveParam* p) {
  return CompareParamToRange(c, p->t);
}

bool IsParamInRange(const Curve* c, double t) { return CompareParamToRange(c, t) == 0; }

// The item must be a Curve, as the cast from void* is unchecked.
bool CurveItemStartPoint(void* curve, Point2* point) {
  return CurveStartPoint(static_cast<const Curve*>(curve), point);
}

bool CurveItemEndPoint(void* curve, Point2* point) {
  return CurveEndPoint(static_cast<const Curve*>(curve), point);
}
