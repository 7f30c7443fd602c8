/*
 * Makes, copies, retrims and frees curves: pooled records that tie one geometry (line, arc, corner
 * or pcurve) to a parameter range and a box. Most constructors build the geometry first and hand
 * it to CurveOver, which takes it over, fills a record and computes the box. The kind picks the
 * functions for release, copy and box, and pcurves go through a replaceable table of operations.
 * The box follows from geometry and range, so the setters here recompute it after a change, and
 * code that writes those fields directly has to call UpdateCurveBox itself.
 */
#include "geometry/base/curve.h"

#include <cmath>

#include "geometry/base/corner.h"
#include "geometry/base/pcurve_curve.h"
#include "geometry/base/record_pool.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/arc_construction.h"
#include "geometry/curves/bulge_arc.h"
#include "geometry/curves/line_seg.h"

namespace {

// The built-in pcurve geometry is plugged in from the start (constant
// initialisation, so no order of static constructors matters); referring to
// it here also keeps a static link from dropping it.
const PCurveCurveOps* pcurveOps = &kPCurveCurveOps;

PCurve* PCurveOf(const Curve* c) { return static_cast<PCurve*>(c->geometry); }

RecordPool curvePool{nullptr, 0, 0, static_cast<int>(sizeof(Curve)), 0};

// Gives FreeCurveGeometry the untyped signature that PoolGive takes.
void FreeGeometryOf(void* record) { FreeCurveGeometry(static_cast<Curve*>(record)); }

// Starts a Curve of the kind over geometry that was just built; frees the
// record and gives null when the geometry could not be built.
Curve* CurveOver(CurveKind kind, void* geometry, CurveParam start, CurveParam end) {
  // Callers build the geometry inside the argument list, so a failed build arrives here as null,
  // before any record is taken.
  if (!geometry) return nullptr;
  Curve* c = AllocCurve();
  if (!c) {
    // The geometry already belongs to this function, so without a record to hold it, it is
    // released through a temporary that carries just its kind and pointer.
    Curve tmp = {kind, geometry, {}, {}, {}};
    FreeCurveGeometry(&tmp);
    return nullptr;
  }
  c->kind = kind;
  c->geometry = geometry;
  c->start = start;
  c->end = end;
  UpdateCurveBox(c);
  return c;
}

// Arc curves start at {0, 0}; a range beyond 1 (a circle) ends on the second half.
Curve* ArcCurveOver(BulgeArc* arc, double endT) {
  // The end index names the half the range ends on: endT 1 gives {1, 0}, a circle's endT 2 gives
  // {2, 1}.
  return CurveOver(kCurveArc, arc, {0, 0}, {endT, endT > 1 + ParamResolution ? 1 : 0});
}

BulgeArc* NewArcFromEnds(const Point2* p, const Point2* q, double bulge) {
  BulgeArc* arc = AllocBulgeArc();
  if (arc) SetArcFromEnds(p, q, bulge, arc);
  return arc;
}

}  // namespace

// Keeps the pointer, not a copy, so the table must stay alive while it is set. Existing pcurve
// curves are copied, measured and released through whichever table is set at that moment. With
// null, pcurve constructors and copies give null.
void SetPCurveCurveOps(const PCurveCurveOps* ops) { pcurveOps = ops; }

const PCurveCurveOps* GetPCurveCurveOps() { return pcurveOps; }

Curve* AllocCurve() { return static_cast<Curve*>(PoolTake(curvePool)); }

Curve* NewEmptyCurve() {
  Curve* c = AllocCurve();
  // A line in kind but with no geometry yet; whoever attaches some must also set the kind and
  // range, then have the box computed.
  if (c) *c = {kCurveLine, nullptr, {0, 0, 0, 0}, {0, 0}, {0, 0}};
  return c;
}

void FreeCurve(Curve* c) {
  if (c) PoolGive(curvePool, c, FreeGeometryOf);
}

void FreeCurveItem(void* curve) { FreeCurve(static_cast<Curve*>(curve)); }

// Releases by kind, so kind and geometry must agree. The record itself stays, with a null geometry
// in place of the freed pointer.
void FreeCurveGeometry(Curve* c) {
  if (!c) return;
  switch (c->kind) {
    case kCurveLine:
      FreeLineSeg(static_cast<LineSeg*>(c->geometry));
      break;
    case kCurveArc:
      FreeBulgeArc(static_cast<BulgeArc*>(c->geometry));
      break;
    case kCurveCorner:
      FreeCornerPoint(static_cast<CornerPoint*>(c->geometry));
      break;
    case kCurvePCurve:
      if (pcurveOps && c->geometry) pcurveOps->release(PCurveOf(c));
      break;
    default:
      break;
  }
  c->geometry = nullptr;
}

void SetCurveCacheSize(int n) { curvePool.cacheSize = n; }

int GetLiveCurveCount() { return curvePool.live; }

// Overwrites dst's geometry pointer without releasing what it pointed to, so dst must own none.
// The box is copied, not recomputed, since geometry and range are the same.
Curve* CopyCurveInto(const Curve* src, Curve* dst) {
  void* geometry = nullptr;
  switch (src->kind) {
    case kCurveLine:
      geometry = DuplicateLineSeg(static_cast<const LineSeg*>(src->geometry));
      break;
    case kCurveArc:
      geometry = DuplicateBulgeArc(static_cast<const BulgeArc*>(src->geometry));
      break;
    case kCurveCorner: {
      const auto* corner = static_cast<const CornerPoint*>(src->geometry);
      geometry = NewCornerPoint(&corner->point, &corner->tangentIn, &corner->tangentOut);
      break;
    }
    case kCurvePCurve:
      if (pcurveOps) geometry = pcurveOps->duplicate(PCurveOf(src));
      break;
    default:
      break;
  }
  dst->kind = src->kind;
  dst->start = src->start;
  dst->end = src->end;
  dst->box = src->box;
  // Stored even when null: CopyCurve then passes the record to FreeCurve, which must not find a
  // stale pointer in it.
  dst->geometry = geometry;
  return geometry ? dst : nullptr;
}

Curve* CopyCurve(const Curve* c) {
  Curve* copy = AllocCurve();
  if (!copy) return nullptr;
  if (!CopyCurveInto(c, copy)) {
    FreeCurve(copy);
    return nullptr;
  }
  return copy;
}

void UpdateCurveBox(Curve* c) {
  if (!c) return;
  switch (c->kind) {
    case kCurveLine:
      LineSegBox(static_cast<const LineSeg*>(c->geometry), c->start.t, c->end.t, &c->box);
      break;
    case kCurveArc:
      BulgeArcBox(static_cast<const BulgeArc*>(c->geometry), c->start.t, c->end.t, &c->box);
      break;
    case kCurvePCurve:
      if (pcurveOps) pcurveOps->box(PCurveOf(c), c->start.t, c->end.t, &c->box);
      break;
    default:
      break;  // a corner keeps the box of its point
  }
}

Curve* NewLineCurve(const Point2* start, const Point2* end) {
  return CurveOver(kCurveLine, NewLineSeg(start, end), {0, 1}, {1, 2});
}

Curve* NewLineCurveFromVector(const Point2* p, const Point2* v) {
  Point2 q;
  return NewLineCurve(p, AddVectors(p, v, &q));
}

// The angle is in radians, and the line is GetToleranceRatio() long, not of unit length.
Curve* NewLineCurveFromAngle(const Point2* p, double angle) {
  const double k = GetToleranceRatio();
  const Point2 q = {p->x + k * std::cos(angle), p->y + k * std::sin(angle)};
  return NewLineCurve(p, &q);
}

Curve* NewArcCurve(const Point2* centre, double radius, double startAngle, double sweep,
                   int direction) {
  double rangeEnd = 1;
  // A statement of its own because the call writes rangeEnd: nested in the call below, rangeEnd
  // could be read before it was written, as C++ leaves the order of arguments open.
  BulgeArc* arc = NewArcFromCentre(centre, radius, startAngle, sweep, direction, &rangeEnd);
  return ArcCurveOver(arc, rangeEnd);
}

Curve* NewBulgeArcCurve(const Point2* start, const Point2* end, double bulge) {
  return ArcCurveOver(NewArcFromEnds(start, end, bulge), 1);
}

Curve* NewArcCurveThrough3(const Point2* start, const Point2* middle, const Point2* end) {
  return ArcCurveOver(NewArcThrough(start, middle, end), 1);
}

Curve* NewArcCurveStartTangent(const Point2* start, const Point2* tangent, const Point2* end) {
  return ArcCurveOver(NewTangentArc(start, tangent, end), 1);
}

Curve* NewArcCurveEndTangent(const Point2* start, const Point2* end, const Point2* tangent) {
  return ArcCurveOver(NewTangentArcToEnd(start, end, tangent), 1);
}

Curve* NewArcCurveTwoTangents(const Point2* start, const Point2* startTangent, const Point2* end,
                              const Point2* endTangent) {
  return ArcCurveOver(NewArcFromTwoTangents(start, startTangent, end, endTangent), 1);
}

Curve* NewArcCurveCentreEnds(const Point2* centre, const Point2* start, const Point2* end,
                             int direction) {
  // Ends that coincide give the whole circle, starting and ending at start.
  if (PointsEqual(start, end)) return NewCircleCurveThroughPoint(centre, start);
  return ArcCurveOver(NewArcAroundCentre(centre, start, end, direction), 1);
}

Curve* NewArcCurveAroundPoint(const Point2* centre, double radius, const Point2* from,
                              const Point2* to) {
  return ArcCurveOver(NewArcAroundCorner(centre, radius, from, to), 1);
}

Curve* NewArcCurveOffsetEnds(const Point2* p, const Point2* q, const Point2* u, const Point2* v,
                             double distance) {
  return ArcCurveOver(NewArcFromTangentPoints(p, q, u, v, distance), 1);
}

// Works on the stored arc and ignores the curve's range, so a trimmed curve gives the complement
// of its untrimmed arc.
Curve* NewComplementArcCurve(const Curve* arc) {
  if (arc->kind != kCurveArc) return nullptr;
  BulgeArc* complement = AllocBulgeArc();
  if (!complement) return nullptr;
  if (!ComplementBulgeArc(static_cast<const BulgeArc*>(arc->geometry), complement)) {
    // No Curve owns the new arc yet, so it is freed here by hand.
    FreeBulgeArc(complement);
    return nullptr;
  }
  return ArcCurveOver(complement, 1);
}

Curve* NewCircleCurve(const Point2* centre, double radius) {
  return ArcCurveOver(NewCircle(centre, radius), 2);
}

Curve* NewCircleCurveThroughPoint(const Point2* centre, const Point2* point) {
  return ArcCurveOver(NewCircleThroughPoint(centre, point), 2);
}

Curve* NewCircleCurveThroughPointDir(const Point2* centre, const Point2* point, int direction) {
  Curve* c = NewCircleCurveThroughPoint(centre, point);
  // Any direction other than 1, 0 included, counts as clockwise.
  if (c && direction != 1) {
    // The clockwise circle through the same point: the stored half circle
    // turns the other way, so the range 0..2 still starts and ends at point.
    NegateBulgeArc(static_cast<BulgeArc*>(c->geometry));
    // CurveOver measured the box before the arc was negated.
    UpdateCurveBox(c);
  }
  return c;
}

Curve* NewCornerCurve(const Point2* point, const Point2* tangentIn, const Point2* tangentOut) {
  Curve* c = CurveOver(kCurveCorner, NewCornerPoint(point, tangentIn, tangentOut), {0, 0}, {1, 0});
  // UpdateCurveBox passes over corners, so the box has to be set here.
  if (c) SetBoxToPoint(&c->box, point);
  return c;
}

// The range spans count vertices: 4 of them end at {3, 2}, parameter 3 on the span with index 2.
// The box is left at zero because the vertices are still to be filled in; call UpdateCurveBox once
// they are.
Curve* NewPCurveCurve(int capacity, int count) {
  if (!pcurveOps) return nullptr;
  PCurve* pcurve = pcurveOps->create(capacity, count);
  if (!pcurve) return nullptr;
  Curve* c = AllocCurve();
  if (!c) {
    pcurveOps->release(pcurve);
    return nullptr;
  }
  *c = {kCurvePCurve, pcurve, {0, 0, 0, 0}, {0, 0}, {static_cast<double>(count - 1), count - 2}};
  return c;
}

Curve* NewPCurveCurveFromVertices(const double* vertices, int n) {
  if (!pcurveOps) return nullptr;
  // Unlike in NewPCurveCurve, the vertices are known here, so CurveOver can compute the box at
  // once.
  return CurveOver(kCurvePCurve, pcurveOps->fromVertices(vertices, n), {0, 0},
                   {static_cast<double>(n - 1), n - 2});
}

// A single vertex makes no span yet: the range is 0 to 0 and the end index -1. Whoever adds
// vertices must move the end along.
Curve* NewPCurveCurveAt(const Point2* point, int capacity) {
  Curve* c = NewPCurveCurve(capacity, 1);
  if (!c) return nullptr;
  pcurveOps->setStart(PCurveOf(c), point);
  SetBoxToPoint(&c->box, point);
  return c;
}

Curve* NewPCurveCurveAtDefault(const Point2* point) { return NewPCurveCurveAt(point, 10); }

// ---- Copies with a new range

Curve* CopyCurveWithStart(const Curve* c, const CurveParam* start) {
  Curve* copy = CopyCurve(c);
  if (copy) SetCurveStart(copy, start);
  return copy;
}

Curve* CopyCurveWithEnd(const Curve* c, const CurveParam* end) {
  Curve* copy = CopyCurve(c);
  if (copy) SetCurveEnd(copy, end);
  return copy;
}

// A null start or end keeps the curve's own. The length is tested before anything is copied, and
// by its absolute value, so a range shorter than PointTolerance gives null whichever way it runs.
// Indices are taken as given, not derived.
Curve* CopyCurveWithRange(const Curve* c, const CurveParam* start, const CurveParam* end) {
  const double t1 = start ? start->t : c->start.t;
  const double t2 = end ? end->t : c->end.t;
  if (std::fabs(t2 - t1) <= PointTolerance) return nullptr;
  Curve* copy = CopyCurve(c);
  if (!copy) return nullptr;
  if (start) copy->start = *start;
  if (end) copy->end = *end;
  UpdateCurveBox(copy);
  return copy;
}

Curve* CopyCurveWithStartT(const Curve* c, double t) {
  Curve* copy = CopyCurve(c);
  if (copy) SetCurveStartT(copy, t);
  return copy;
}

Curve* CopyCurveWithEndT(const Curve* c, double t) {
  Curve* copy = CopyCurve(c);
  if (copy) SetCurveEndT(copy, t);
  return copy;
}

Curve* CopyCurveWithRangeT(const Curve* c, double t1, double t2) {
  // Checked before copying because the result of SetCurveRangeT is not looked at below: a refused
  // range would hand back a copy with the old one.
  if (t1 > t2) return nullptr;
  Curve* copy = CopyCurve(c);
  if (copy) SetCurveRangeT(copy, t1, t2);
  return copy;
}

// ---- Parameter edits

Curve* SetCurveStart(Curve* c, const CurveParam* p) {
  c->start = *p;
  UpdateCurveBox(c);
  return c;
}

Curve* SetCurveEnd(Curve* c, const CurveParam* p) {
  c->end = *p;
  UpdateCurveBox(c);
  return c;
}

// Null means refused, with the curve unchanged. A start equal to the end is accepted.
Curve* SetCurveStartChecked(Curve* c, const CurveParam* p) {
  if (p->t > c->end.t) return nullptr;
  return SetCurveStart(c, p);
}

Curve* SetCurveEndChecked(Curve* c, const CurveParam* p) {
  if (p->t < c->start.t) return nullptr;
  return SetCurveEnd(c, p);
}

Curve* SetCurveRange(Curve* c, const CurveParam* start, const CurveParam* end) {
  // The order is checked just when both ends are given; a single new end is not compared with the
  // one that stays.
  if (start && end && start->t > end->t) return nullptr;
  if (start) c->start = *start;
  if (end) c->end = *end;
  UpdateCurveBox(c);
  return c;
}

Curve* SetCurveStartT(Curve* c, double t) {
  c->start.t = t;
  DeriveParamIndex(c, &c->start);
  UpdateCurveBox(c);
  return c;
}

Curve* SetCurveEndT(Curve* c, double t) {
  c->end.t = t;
  DeriveParamIndex(c, &c->end);
  UpdateCurveBox(c);
  return c;
}

Curve* SetCurveRangeT(Curve* c, double t1, double t2) {
  // Refused before either end is written, so the curve keeps its old range; t1 equal to t2 passes.
  if (t1 > t2) return nullptr;
  c->start.t = t1;
  c->end.t = t2;
  DeriveParamIndex(c, &c->start);
  DeriveParamIndex(c, &c->end);
  UpdateCurveBox(c);
  return c;
}

// Drops the fraction toward zero: 2.7 gives index 2.
CurveParam* SetParamIndex(CurveParam* p) {
  p->j = static_cast<int>(std::trunc(p->t));
  return p;
}

// Reads just the kind of c, so p need not belong to it. A line has the fixed index 1, and a
// corner's parameter keeps the index it came with.
CurveParam* DeriveParamIndex(const Curve* c, CurveParam* p) {
  switch (c->kind) {
    case kCurveLine:
      p->j = 1;
      break;
    case kCurveArc:
    case kCurvePCurve:
      SetParamIndex(p);
      break;
    default:
      break;
  }
  return p;
}
