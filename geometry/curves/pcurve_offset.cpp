#include "geometry/curves/pcurve_offset.h"

#include <cmath>

#include "geometry/base/derivatives.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/arc_construction.h"
#include "geometry/curves/line_arc_intersections.h"

namespace {

Point2 LastVertex(const PCurvePiece* p) {
  return {p->vertices[3 * (p->count - 1)], p->vertices[3 * (p->count - 1) + 1]};
}

Point2 SourceVertex(const PCurvePiece* p, int i) { return {p->vertices[3 * i], p->vertices[3 * i + 1]}; }

ArcGeom* LastSegmentOf(PCurve* p) { return PCurvePieceSegment(p, p->count - 2); }

// The sides of a join seen from the source vertex v, in units of dist²: the
// cross value's sign tells a gap (same sign as dist) from an overlap.
double CrossValue(const Point2& v, const Point2& l, const Point2& o, double dist) {
  const Point2 a{l.x - v.x, l.y - v.y}, b{o.x - v.x, o.y - v.y};
  return CrossProduct(&a, &b) / (dist * dist);
}

}  // namespace

int TrimArcPair(ArcGeom* prev, ArcGeom* next) {
  double ta[2], tb[2];
  Point2 points[2];
  int codes[2];
  const int n = IntersectArcs(prev, next, ta, tb, points, codes);
  if (n <= 0) return -3;
  int k = 0;
  if (n == 2) {
    // The cut keeps the start of prev and the end of next, so the crossing
    // must come later on prev and earlier on next than the other one.
    if (ta[1] > ta[0] && tb[1] < tb[0]) k = 1;
    else if (!(ta[0] > ta[1] && tb[0] < tb[1])) return 0;
  }
  const double tp = ta[k], tn = tb[k];
  if (tp <= ParamResolution) return -1;
  if (tn >= 1 - ParamResolution) return -2;
  SubArc(prev, 0, tp, prev);
  SubArc(next, tn, 1, next);
  return 1;
}

int OffsetPCurveChain(const PCurvePiece* piece, int first, double dist, PCurve* out) {
  const int n = piece->count - first;
  if (n < 2) return n;
  const ArcGeom* s0 = PCurvePieceSegment(piece, first);
  Point2 derivs[2];
  if (EvalArcDerivs(s0, 0, 1, derivs)) {
    Point2 start;
    if (OffsetCurveDerivs(derivs, dist, 0, &start)) SetPCurveStart(out, &start);
  }
  for (int i = 0; i + 1 < n; ++i) {
    ArcGeom o;
    if (!OffsetArc(PCurvePieceSegment(piece, first + i), dist, &o)) continue;
    const Point2 oStart{o.x0, o.y0};
    if (out->count < 2) {
      // Nothing built yet (the first segment, or every segment before this
      // one collapsed): this offset segment starts the result.
      SetPCurveStart(out, &oStart);
      if (!AppendPCurveArc(out, &o)) return i;
      continue;
    }
    const Point2 v = SourceVertex(piece, first + i);
    const Point2 l = LastVertex(out);
    const double x = CrossValue(v, l, oStart, dist);
    if (std::fabs(x) > ParamResolution && (x > 0) == (dist > 0)) {
      if (!AppendPCurveTangentArc(out, &oStart) || !AppendPCurveArc(out, &o)) return i + 1;
    } else if (std::fabs(x) > ParamResolution) {
      switch (TrimArcPair(LastSegmentOf(out), &o)) {
        case 1:
          if (!AppendPCurveArc(out, &o)) return i + 1;
          break;
        case 0:
        case -2:
          return i + 1;
        default:
          return i;
      }
    } else {
      const Point2 a{l.x - v.x, l.y - v.y}, b{oStart.x - v.x, oStart.y - v.y};
      if (DotProduct(&a, &b) > 0) {
        if (!AppendPCurveArc(out, &o)) return i;
      } else {
        // The offset turns back on itself.
        if (TrimArcPair(LastSegmentOf(out), &o) != 1 && !AppendPCurveTangentArc(out, &oStart))
          return i + 1;
        if (!AppendPCurveArc(out, &o)) return i + 1;
      }
    }
  }
  const Point2 v = SourceVertex(piece, first);
  const Point2 e = SourceVertex(piece, piece->count - 1);
  if (out->count >= 3 && std::fabs(v.x - e.x) <= PointTolerance && std::fabs(v.y - e.y) <= PointTolerance) {
    // A closed chain closes the same way as every other join.
    const Point2 l = LastVertex(out);
    const Point2 f = SourceVertex(out, 0);
    const double x = CrossValue(v, l, f, dist);
    if (std::fabs(x) > ParamResolution) {
      if ((x > 0) == (dist > 0)) AppendPCurveFilletArc(out, &v, &f);
      else TrimArcPair(LastSegmentOf(out), PCurvePieceSegment(out, 0));
    }
  }
  return n;
}

int OffsetPCurvePiece(const PCurvePiece* piece, double dist, PtrList* out) {
  if (std::fabs(dist) <= PointTolerance) {
    // No distance: the joins' side tests divide by it, and the answer is the
    // piece itself.
    if (piece->count < 2) return 0;
    PCurve* copy = NewPCurveFromVertices(piece->vertices, piece->count);
    if (!copy) return 0;
    if (!AppendPtrListItem(out, copy)) {
      FreePCurve(copy);
      return 0;
    }
    return 1;
  }
  int made = 0;
  int v = 0;
  // A restart at the last vertex has no segment left to offset: the piece ends.
  while (v < piece->count - 1) {
    PCurve* p = NewPCurve(3 * (piece->count - v) / 2, 1);
    if (!p) return 0;
    const int used = OffsetPCurveChain(piece, v, dist, p);
    if (p->count < 2) {
      FreePCurve(p);  // every segment collapsed: nothing to show
    } else if (!AppendPtrListItem(out, p)) {
      FreePCurve(p);
      break;
    } else {
      ++made;
    }
    if (used <= 0) break;  // no progress: the vertex array could not grow
    v += used;
  }
  return made;
}

PtrList* OffsetPCurve(const PCurve* pcurve, double dist) {
  PtrList* out = NewPtrList();
  if (!out) return nullptr;
  OffsetPCurvePiece(pcurve, dist, out);
  for (void* item : PtrItems(pcurve->pieces)) OffsetPCurvePiece(static_cast<const PCurvePiece*>(item), dist, out);
  return out;
}
