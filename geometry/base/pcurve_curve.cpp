/*
 * Wraps the pcurve geometry in Curve records, each holding a range over it: t counts along the
 * vertices and j names the segment. The two tables at the middle of the code hand these functions
 * to the generic curve operations. Every edit of a pcurve ends with its range and box brought up
 * to date, and the appends share one helper for that. Splitting cuts a range into line and arc
 * Curves. Merging goes the other way: it chains a list of curves end to end, then appends their
 * chords one after another to a growing pcurve.
 */
#include "geometry/base/pcurve_curve.h"

#include <cmath>

#include "geometry/base/curve_chain.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/line_seg.h"
#include "geometry/curves/pcurve.h"
#include "geometry/curves/pcurve_intersections.h"
#include "geometry/curves/pcurve_offset.h"

namespace {

// The cast is unchecked, so c must already be known to be a pcurve Curve; the hit functions below
// make no test of their own.
PCurve* PCurveOfCurve(const Curve* c) { return static_cast<PCurve*>(c->geometry); }

bool IsPCurve(const Curve* c) { return c && c->kind == kCurvePCurve && c->geometry; }

// The Curve over the whole of a new PCurve; the PCurve is freed when no
// record can be had.
Curve* WholePCurveCurve(PCurve* pcurve) {
  Curve* c = NewEmptyCurve();
  if (!c) {
    FreePCurve(pcurve);
    return nullptr;
  }
  const int n = PCurveVertexCount(pcurve);
  c->kind = kCurvePCurve;
  c->geometry = pcurve;
  // Vertex i lies at parameter i and segment j joins vertices j and j + 1. With 4 vertices the
  // range ends at t = 3 on segment j = 2.
  c->start = {0, 0};
  c->end = {static_cast<double>(n - 1), n - 2};
  UpdateCurveBox(c);
  return c;
}

// Runs an append on the pcurve and moves the range's end on by the vertices
// it added.
template <class F>
Curve* AppendToCurve(Curve* c, F append) {
  if (!IsPCurve(c)) return nullptr;
  // The count is taken before and after because only the difference tells how far the end moves.
  // An end of t = 3, j = 2 becomes t = 4, j = 3 when one vertex is added. A refused append returns
  // before the range is touched.
  const int before = PCurveVertexCount(PCurveOfCurve(c));
  if (!append(PCurveOfCurve(c))) return nullptr;
  const int added = PCurveVertexCount(PCurveOfCurve(c)) - before;
  c->end.t += added;
  c->end.j += added;
  UpdateCurveBox(c);
  return c;
}

int LineHits(const Curve* pcurve, const Curve* line, PtrList* hits) {
  return IntersectPCurveLine(PCurveOfCurve(pcurve), static_cast<const LineSeg*>(line->geometry), hits);
}

int ArcHits(const Curve* pcurve, const Curve* arc, PtrList* hits) {
  const auto* a = static_cast<const BulgeArc*>(arc->geometry);
  // A collapsed arc is only its centre; its carrier is no geometry to meet.
  if (IsBulgeArcDegenerate(a)) return 0;
  // Arc parameters above 1 lie beyond the arc's own end, on the rest of its circle. When either
  // limit of the range goes there, the kernel is told so through this flag.
  const int complement = arc->end.t > 1 + ParamResolution || arc->start.t > 1 + ParamResolution;
  return IntersectPCurveArc(PCurveOfCurve(pcurve), a, complement, hits);
}

int PCurvePairHits(const Curve* a, const Curve* b, PtrList* hits) {
  return IntersectPCurves(PCurveOfCurve(a), PCurveOfCurve(b), hits);
}

// The self-intersection kernel reports the shared first and last vertex of a
// closed pcurve as the pair (start, end); the generic removal looks for the
// end parameter on the first side only, so the pair is dropped here: the
// closing vertex is where the curve meets its own end, not a crossing.
int SelfHits(const Curve* pcurve, PtrList* hits) {
  // The hits are collected apart from the caller's list so that the filtering below cannot touch
  // hits that were already in it.
  PtrListOwner scratch(NewPtrList());
  if (!scratch) return 0;
  int n = SelfIntersectPCurve(PCurveOfCurve(pcurve), scratch.get());
  if (IsCurveClosed(pcurve)) {
    const double first = 0, last = PCurveVertexCount(PCurveOfCurve(pcurve)) - 1;
    for (PtrNode* node = GetFirstPtrNode(scratch.get()); node;) {
      // The successor is read first, since removing the node frees it.
      PtrNode* next = GetNextPtrNode(node);
      auto* h = static_cast<CurveHit*>(GetPtrNodeData(node));
      if (std::fabs(h->p1.t - first) <= PointTolerance && std::fabs(h->p2.t - last) <= PointTolerance) {
        RemovePtrNode(scratch.get(), node);
        FreeCurveHit(h);
        // The count has to follow the removals, as it is returned as the number of hits handed
        // over.
        --n;
      }
      node = next;
    }
  }
  // The nodes themselves move to the caller's list; scratch is left empty, so its owner has no
  // hits left to deal with.
  ConcatPtrLists(hits, scratch.get());
  return n;
}

}  // namespace

// The entries are matched to the table's fields by position, so their order must follow the
// struct. The rotation and transform lambdas pass the pcurve as source and destination both, which
// makes those operations work in place.
const PCurveCurveOps kPCurveCurveOps = {
    NewPCurve,
    NewPCurveFromVertices,
    DuplicatePCurve,
    FreePCurve,
    [](PCurve* p, const Point2* point) { SetPCurveStart(p, point); },
    PCurveVertexCount,
    GetPCurveSegmentEnds,
    PCurveBox,
    PCurveEval,
    PCurveEvalDerivs,
    PCurveCurvature,
    PCurveLength,
    PCurveParamOfPoint,
    TestPointOnPCurve,
    PCurveExtremes,
    TranslatePCurve,
    ScalePCurve,
    [](PCurve* p, const Point2* c, double cosA, double sinA) { RotatePCurve(p, c, cosA, sinA, p); },
    MirrorPCurve,
    [](PCurve* p, const AffineTransform* m) { TransformPCurve(p, m, p); },
    OffsetPCurveCurve,
};

const PCurveHitKernels kPCurveHitKernels = {LineHits, ArcHits, PCurvePairHits, SelfHits};

Curve* TrimPCurveCurve(Curve* c, const double* t1, const double* t2) {
  if (!IsPCurve(c)) return nullptr;
  // The part is built before the old geometry is freed, because it is read from that geometry and
  // because a failure must leave the curve as it was.
  PCurve* part = PCurveSubRange(PCurveOfCurve(c), t1 ? *t1 : c->start.t, t2 ? *t2 : c->end.t);
  if (!part) return nullptr;
  FreePCurve(PCurveOfCurve(c));
  c->geometry = part;
  const int n = PCurveVertexCount(part);
  c->start = {0, 0};
  c->end = {static_cast<double>(n - 1), n - 2};
  UpdateCurveBox(c);
  return c;
}

int OffsetPCurveCurve(const Curve* c, double d, PtrList* out) {
  if (!IsPCurve(c)) return 0;
  // A distance within tolerance skips the offset kernel and yields a plain copy, which keeps the
  // range of c. Otherwise the whole underlying pcurve is offset.
  if (std::fabs(d) <= PointTolerance) {
    Curve* copy = CopyCurve(c);
    if (!copy) return 0;
    if (!AppendPtrListItem(out, copy)) {
      FreeCurve(copy);
      return 0;
    }
    return 1;
  }
  PtrList* pieces = OffsetPCurve(PCurveOfCurve(c), d);
  if (!pieces) return 0;
  int appended = 0;
  bool failed = false;
  for (void* item : PtrItems(pieces)) {
    auto* pcurve = static_cast<PCurve*>(item);
    // After a failure the loop goes on only to free the remaining pcurves, which nobody else owns.
    if (failed) {
      FreePCurve(pcurve);
      continue;
    }
    Curve* curve = WholePCurveCurve(pcurve);
    if (!curve || !AppendPtrListItem(out, curve)) {
      FreeCurve(curve);
      failed = true;
      continue;
    }
    ++appended;
  }
  // Frees the list and its nodes only; each pcurve has by now gone into a Curve or been freed.
  FreePtrList(pieces);
  if (!failed) return appended;
  // A partial offset would be taken for the whole one: none is reported.
  for (; appended > 0; --appended) {
    FreeCurve(static_cast<Curve*>(GetLastPtrListItem(out)));
    RemoveLastPtrNode(out);
  }
  return 0;
}

Curve* PCurvePieceCurve(const Curve* c, int i) {
  if (!IsPCurve(c) || i < 0) return nullptr;
  // i counts from the start of the range, k from the start of the pcurve. For a range starting at
  // t = 2.25, j = 2, piece 0 is segment 2.
  const int k = i + c->start.j;
  if (k > c->end.j) return nullptr;
  Point2 s, e;
  double bulge;
  if (!GetPCurveSegmentEnds(PCurveOfCurve(c), k, &s, &e, &bulge)) return nullptr;
  Curve* piece = std::fabs(bulge) <= ParamResolution ? NewLineCurve(&s, &e) : NewBulgeArcCurve(&s, &e, bulge);
  if (!piece) return nullptr;
  // Subtracting the segment index gives the piece's own parameter: 2.25 on segment 2 becomes 0.25.
  // Only the first and last pieces are cut; a range within one segment has both ends cut on the
  // same piece.
  if (k == c->start.j) piece->start.t = c->start.t - c->start.j;
  if (k == c->end.j) {
    piece->end.t = c->end.t - c->end.j;
    if (piece->kind == kCurveLine && piece->end.t < 1 - ParamResolution) piece->end.j = 1;
  }
  UpdateCurveBox(piece);
  return piece;
}

PtrList* ExplodePCurveCurve(const Curve* c, PtrList* out) {
  if (!IsPCurve(c)) return nullptr;
  PtrList* list = out ? out : NewPtrList();
  if (!list) return nullptr;
  // PCurvePieceCurve returns null past the last segment, and that ends the loop.
  for (int i = 0;; ++i) {
    Curve* piece = PCurvePieceCurve(c, i);
    if (!piece) break;
    if (!AppendPtrListItem(list, piece)) {
      FreeCurve(piece);
      break;
    }
  }
  return list;
}

Curve* AppendCurveToPCurve(Curve* pcurve, const Curve* c, double tol) {
  Point2 s, e;
  double bulge;
  if (!GetCurveChord(c, &s, &e, &bulge)) return nullptr;
  return AppendToCurve(pcurve, [&](PCurve* p) { return AppendPCurveArcBetween(p, &s, &e, bulge, tol); });
}

namespace {

// Joins the chained curves from node on into pcurve; returns the node of the
// first curve refused, or null when all joined.
PtrNode* JoinCurves(Curve* pcurve, PtrNode* node, double tol) {
  // Curves joined before a refusal stay in the pcurve. The first curve is appended here too, since
  // it has so far given only its start point.
  for (; node; node = GetNextPtrNode(node))
    if (!AppendCurveToPCurve(pcurve, static_cast<const Curve*>(GetPtrNodeData(node)), tol)) return node;
  return nullptr;
}

Curve* StartPCurveAt(const Curve* first) {
  Point2 s;
  if (!CurveStartPoint(first, &s)) return nullptr;
  return NewPCurveCurveAtDefault(&s);
}

}  // namespace

Curve* MergeCurvesToPCurve(PtrList* curves, double tol) {
  // Chaining must come first: JoinCurves tries the curves strictly in list order and stops at the
  // first that does not meet the pcurve's end.
  ChainCurveList(curves, CurveItemStartPoint, CurveItemEndPoint, false, curves);
  PtrNode* node = GetFirstPtrNode(curves);
  if (!node) return nullptr;
  Curve* pcurve = StartPCurveAt(static_cast<const Curve*>(GetPtrNodeData(node)));
  if (pcurve) JoinCurves(pcurve, node, tol);
  return pcurve;
}

PtrList* MergeCurvesToPCurves(PtrList* curves, double tol, PtrList* out) {
  PtrList* list = out ? out : NewPtrList();
  if (!list) return nullptr;
  ChainCurveList(curves, CurveItemStartPoint, CurveItemEndPoint, false, curves);
  PtrNode* node = GetFirstPtrNode(curves);
  // Each round starts at the curve the last one refused. If A and B join but C does not, the first
  // pcurve takes A and B, and the second starts at C. When nothing is refused, node becomes null
  // and the loop ends.
  while (node) {
    Curve* pcurve = StartPCurveAt(static_cast<const Curve*>(GetPtrNodeData(node)));
    if (!pcurve) break;
    PtrNode* refused = JoinCurves(pcurve, node, tol);
    if (!AppendPtrListItem(list, pcurve)) {
      FreeCurve(pcurve);
      break;
    }
    // A curve refused as the first of a fresh pcurve cannot join anything:
    // it is skipped rather than tried again forever.
    node = refused == node ? GetNextPtrNode(node) : refused;
  }
  return list;
}

Curve* AppendPointToPCurveCurve(Curve* c, const Point2* p) {
  return AppendToCurve(c, [&](PCurve* pc) { return AppendPCurvePoint(pc, p); });
}

Curve* AppendArcToPCurveCurve(Curve* c, const ArcGeom* arc) {
  return AppendToCurve(c, [&](PCurve* pc) { return AppendPCurveArc(pc, arc); });
}

Curve* AppendArcThroughToPCurveCurve(Curve* c, const Point2* m, const Point2* e) {
  return AppendToCurve(c, [&](PCurve* pc) { return AppendPCurveArcThrough(pc, m, e); });
}

Curve* AppendTangentArcToPCurveCurve(Curve* c, const Point2* e) {
  return AppendToCurve(c, [&](PCurve* pc) { return AppendPCurveTangentArc(pc, e); });
}

Curve* AppendArcWithTangentToPCurveCurve(Curve* c, const Point2* e, const Point2* v) {
  return AppendToCurve(c, [&](PCurve* pc) { return AppendPCurveArcWithTangent(pc, e, v); });
}

Curve* AppendTangentPointToPCurveCurve(Curve* c, const Point2* p) {
  return AppendToCurve(c, [&](PCurve* pc) { return AppendPCurveTangentPoint(pc, p); });
}

Curve* RemovePCurveCurveLastVertex(Curve* c) {
  // The vertex count drops here, so the helper's difference is negative and the range's end moves
  // back by it.
  return AppendToCurve(c, [&](PCurve* pc) { return RemovePCurveLastVertex(pc); });
}
