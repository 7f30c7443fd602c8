/*
 * Moves, turns, scales, mirrors and offsets a Curve by dispatching on its kind to the matching
 * line, arc, corner or pcurve routine. The in-place edits of lines and arcs pass the geometry as
 * both input and output. Offsets leave the source alone and build new curves: OffsetCurve hands
 * pcurves to the plugged-in operations and sends other kinds through OffsetCurveSingle to
 * OffsetCurveInto, while OffsetCurveSingle turns back to OffsetCurve for a pcurve.
 */
#include "geometry/base/curve_edit.h"

#include <cmath>

#include "geometry/base/corner.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/arc_construction.h"
#include "geometry/curves/bulge_arc.h"
#include "geometry/curves/line_seg.h"

namespace {

// These casts check nothing: geometry is untyped, so the kind must be established before one of
// them is used.
LineSeg* MutableSegOf(Curve* c) { return static_cast<LineSeg*>(c->geometry); }
BulgeArc* MutableArcOf(Curve* c) { return static_cast<BulgeArc*>(c->geometry); }
CornerPoint* MutableCornerOf(Curve* c) { return static_cast<CornerPoint*>(c->geometry); }
PCurve* MutablePCurveOf(Curve* c) { return static_cast<PCurve*>(c->geometry); }

// The pcurve operations, or null while no pcurve geometry is plugged in.
const PCurveCurveOps* PCurveOpsForEdit(const Curve* c) {
  return c->kind == kCurvePCurve ? GetPCurveCurveOps() : nullptr;
}

// A corner is a point with two directions: points move, directions only turn.
template <class MapPoint, class MapVector>
void MapCorner(Curve* c, MapPoint mapPoint, MapVector mapVector) {
  CornerPoint* corner = MutableCornerOf(c);
  mapPoint(&corner->point);
  mapVector(&corner->tangentIn);
  mapVector(&corner->tangentOut);
  // The box is set here, which is why the corner cases below return without reaching
  // UpdateCurveBox.
  SetBoxToPoint(&c->box, &corner->point);
}

}  // namespace

Curve* ReverseCurve(Curve* c) {
  switch (c->kind) {
    case kCurveLine:
      ReverseLineSeg(MutableSegOf(c), MutableSegOf(c));
      break;
    case kCurveArc:
      ReverseBulgeArc(MutableArcOf(c), MutableArcOf(c));
      break;
    default:
      return c;
  }
  // Old parameter t lies at 1 - t on the reversed geometry and the ends swap roles, so the old
  // start is saved before it is overwritten. A range 0.25..1 becomes 0..0.75 and covers the same
  // points, so the box still fits.
  const double start = c->start.t;
  c->start.t = 1 - c->end.t;
  c->end.t = 1 - start;
  return c;
}

Curve* TranslateCurve(Curve* c, const Point2* v) {
  switch (c->kind) {
    case kCurveLine:
      TranslateLineSeg(MutableSegOf(c), v, MutableSegOf(c));
      break;
    case kCurveArc:
      TranslateBulgeArc(MutableArcOf(c), v, MutableArcOf(c));
      break;
    case kCurveCorner:
      // A direction does not depend on position, so the vector map does nothing.
      MapCorner(c, [&](Point2* p) { AddVectors(p, v, p); }, [](Point2*) {});
      return c;
    case kCurvePCurve:
      // While no operations are plugged in the geometry stays as it was, and the Curve is returned
      // all the same.
      if (auto* ops = PCurveOpsForEdit(c)) ops->translate(MutablePCurveOf(c), v);
      break;
    default:
      return c;
  }
  UpdateCurveBox(c);
  return c;
}

Curve* RotateCurve(Curve* c, const Point2* centre, double angle) {
  return RotateCurveCS(c, centre, std::cos(angle), std::sin(angle));
}

Curve* RotateCurveCS(Curve* c, const Point2* centre, double cosA, double sinA) {
  switch (c->kind) {
    case kCurveLine:
      RotateLineSeg(MutableSegOf(c), centre, cosA, sinA, MutableSegOf(c));
      break;
    case kCurveArc:
      RotateBulgeArc(MutableArcOf(c), centre, cosA, sinA, MutableArcOf(c));
      break;
    case kCurveCorner:
      MapCorner(
          c, [&](Point2* p) { RotatePoint2CS(p, centre, cosA, sinA, p); },
          [&](Point2* u) { RotateVectorCS(u, cosA, sinA, u); });
      return c;
    case kCurvePCurve:
      if (auto* ops = PCurveOpsForEdit(c)) ops->rotate(MutablePCurveOf(c), centre, cosA, sinA);
      break;
    default:
      return c;
  }
  UpdateCurveBox(c);
  return c;
}

Curve* ScaleCurve(Curve* c, const Point2* centre, double f) {
  // Scaling about centre is written as f * p + v, which keeps centre fixed. With f = 2 and centre
  // (3, 0), v is (-3, 0) and the point (5, 0) goes to (7, 0), twice as far from the centre.
  const Point2 v = {(1 - f) * centre->x, (1 - f) * centre->y};
  switch (c->kind) {
    case kCurveLine:
      ScaleLineSeg(MutableSegOf(c), &v, f, MutableSegOf(c));
      break;
    case kCurveArc:
      ScaleBulgeArc(MutableArcOf(c), &v, f, MutableArcOf(c));
      break;
    case kCurveCorner:
      MapCorner(
          c, [&](Point2* p) { MakePoint2(f * p->x + v.x, f * p->y + v.y, p); },
          [&](Point2* u) { ScaleVector(f, u, u); });
      return c;
    case kCurvePCurve:
      // Unlike the line and arc routines, this one takes the centre itself, not v.
      if (auto* ops = PCurveOpsForEdit(c)) ops->scale(MutablePCurveOf(c), centre, f);
      break;
    default:
      return c;
  }
  UpdateCurveBox(c);
  return c;
}

Curve* MirrorCurve(Curve* c, const Point2* q, const Point2* n) {
  switch (c->kind) {
    case kCurveLine:
      MirrorLineSeg(MutableSegOf(c), q, n, MutableSegOf(c));
      break;
    case kCurveArc:
      MirrorBulgeArc(MutableArcOf(c), q, n, MutableArcOf(c));
      break;
    case kCurveCorner: {
      // Tangents are mirrored about the origin instead of q; otherwise the position of q would
      // leak into them as a shift.
      const Point2 origin = {0, 0};
      MapCorner(
          c, [&](Point2* p) { MirrorPoint(p, q, n, p); },
          [&](Point2* u) { MirrorPoint(u, &origin, n, u); });
      return c;
    }
    case kCurvePCurve:
      if (auto* ops = PCurveOpsForEdit(c)) ops->mirror(MutablePCurveOf(c), q, n);
      break;
    default:
      return c;
  }
  UpdateCurveBox(c);
  return c;
}

Curve* TransformCurve(Curve* c, const AffineTransform* m) {
  switch (c->kind) {
    case kCurveLine:
      TransformLineSeg(MutableSegOf(c), m, MutableSegOf(c));
      break;
    case kCurveArc:
      // Leaves before the box update because the geometry has not changed. The caller still owns
      // c, so overwriting its only pointer with this null would leak the Curve.
      if (!TransformBulgeArc(MutableArcOf(c), m, MutableArcOf(c))) return nullptr;
      break;
    case kCurveCorner:
      MapCorner(
          c, [&](Point2* p) { AffineMapPoint(m, p, p); }, [&](Point2* u) { AffineMapVector(m, u, u); });
      return c;
    case kCurvePCurve:
      // The pcurve transform keeps lines and arcs by mapping vertices; it
      // only flips the bulges of a mirroring transform.
      if (auto* ops = PCurveOpsForEdit(c)) ops->transform(MutablePCurveOf(c), m);
      break;
    default:
      return c;
  }
  UpdateCurveBox(c);
  return c;
}

bool OffsetCurveInto(const Curve* src, double d, Curve* dst) {
  switch (src->kind) {
    case kCurveLine:
      if (!CopyCurveInto(src, dst)) return false;
      OffsetLineSeg(MutableSegOf(dst), d, MutableSegOf(dst));
      UpdateCurveBox(dst);
      return true;
    case kCurveArc: {
      if (!CopyCurveInto(src, dst)) return false;
      // Computed afresh from src; the copy in dst supplies the range and the memory. An offset can
      // exist and still be degenerate, so both are tested below.
      const bool exists =
          OffsetBulgeArc(static_cast<const BulgeArc*>(src->geometry), d, MutableArcOf(dst));
      UpdateCurveBox(dst);
      return exists && !IsBulgeArcDegenerate(MutableArcOf(dst));
    }
    case kCurveCorner: {
      // A corner offsets to an arc, so there is nothing to copy. The arc is handed to dst before
      // it is computed, so that dst owns it on the failure path too.
      BulgeArc* arc = AllocBulgeArc();
      if (!arc) return false;
      dst->kind = kCurveArc;
      dst->geometry = arc;
      dst->start = {0, 0};
      dst->end = {1, 0};
      if (!CornerToArc(static_cast<const CornerPoint*>(src->geometry), d, arc)) {
        // The record holds a valid, if meaningless, arc so that it can be freed.
        *arc = {};
        return false;
      }
      UpdateCurveBox(dst);
      return !IsBulgeArcDegenerate(arc);
    }
    default:
      return false;
  }
}

Curve* OffsetCurveSingle(const Curve* c, double d) {
  switch (c->kind) {
    case kCurveLine:
    case kCurveArc:
    case kCurveCorner:
      break;
    case kCurvePCurve: {
      // Only an offset that stays in one piece answers here.
      PtrListOwner pieces(NewPtrList());
      if (!pieces) return nullptr;
      // The piece outlives the list: the list owner releases the list but not its curves, which is
      // why the line below frees them one by one when the count is not 1.
      if (OffsetCurve(c, d, pieces.get()) == 1) return static_cast<Curve*>(GetFirstPtrListItem(pieces.get()));
      ForEachPtrListItem(pieces.get(), FreeCurveItem);
      return nullptr;
    }
    default:
      return nullptr;
  }
  Curve* dst = NewEmptyCurve();
  if (!dst) return nullptr;
  if (!OffsetCurveInto(c, d, dst)) {
    // On failure dst may already own a copied or degenerate geometry, so the whole record is
    // released.
    FreeCurve(dst);
    return nullptr;
  }
  return dst;
}

int OffsetCurve(const Curve* c, double d, PtrList* out) {
  if (c->kind == kCurvePCurve) {
    auto* ops = PCurveOpsForEdit(c);
    // Can append several pieces, whereas the other kinds give at most one. A 0 does not tell a
    // missing offset from exhausted memory or unplugged operations.
    return ops ? ops->offset(c, d, out) : 0;
  }
  Curve* offset = OffsetCurveSingle(c, d);
  if (!offset) return 0;
  // Until the append succeeds the new curve belongs to this function; afterwards it is reached
  // through out, and whoever holds that list must free it.
  if (!AppendPtrListItem(out, offset)) {
    FreeCurve(offset);
    return 0;
  }
  return 1;
}
