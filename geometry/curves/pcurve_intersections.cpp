/*
 * Finds crossings by testing pairs of segments with the arc solvers and turning each segment's own
 * parameter into a chain parameter by adding the piece's offset and the segment's index. The
 * public functions walk the pieces of the chains; two pcurves are compared piece by piece, with a
 * separate helper when both pieces are the same one. Hits pass through RecordPCurveHit, which
 * drops repeats among those the current call has added. The running count is therefore both the
 * result and the window of that search, and has to be carried from pair to pair.
 */
#include "geometry/curves/pcurve_intersections.h"

#include <cmath>
#include <cstdint>

#include "geometry/base/tolerances.h"
#include "geometry/curves/line_arc_intersections.h"

namespace {

int PieceSegmentCount(const PCurvePiece* p) { return p->count > 1 ? p->count - 1 : 0; }

// The pieces of a chain with the chain parameter of each first vertex.
template <class F>
void ForEachChainPiece(const PCurve* pc, F f) {
  // The offset counts segments, not vertices, because a further piece continues from the last
  // vertex before it: after a first piece of four vertices, covering 0..3, the next one starts at
  // 3.
  double offset = 0;
  f(static_cast<const PCurvePiece*>(pc), offset);
  offset += PieceSegmentCount(pc);
  for (void* item : PtrItems(pc->pieces)) {
    const auto* piece = static_cast<const PCurvePiece*>(item);
    f(piece, offset);
    offset += PieceSegmentCount(piece);
  }
}

struct SegmentHits {
  double ta[2], tb[2];
  Point2 points[2];
  int codes[2];
};

bool IsStraightSegment(const ArcGeom* g) { return std::fabs(4 * g->b) <= ParamResolution; }

// Two straight segments on one line. The circle solver cannot tell this (a
// straight segment has no centre), yet a shared straight stretch is as much
// an overlap as a shared circular one.
bool OnOneLine(const ArcGeom* a, const ArcGeom* b) {
  if (!IsStraightSegment(a) || !IsStraightSegment(b)) return false;
  const Point2 s{a->x0, a->y0}, e{a->x1, a->y1};
  const double len = Point2Distance(&s, &e);
  // A shorter segment gives no usable direction, and the distance below divides by len.
  if (len <= PointTolerance) return false;
  // The cross product over the length is the perpendicular distance to a's line: with a from (0,
  // 0) to (4, 0), the point (2, 3) gives 12 / 4 = 3.
  const auto off = [&](double x, double y) {
    return std::fabs((e.x - s.x) * (y - s.y) - (e.y - s.y) * (x - s.x)) / len;
  };
  return off(b->x0, b->y0) <= PointTolerance && off(b->x1, b->y1) <= PointTolerance;
}

// Every segment pair of two distinct pieces; coincident circles and lines
// give their overlap ends.
int IntersectPieces(const PCurvePiece* a, double offA, const PCurvePiece* b, double offB, int added,
                    PtrList* hits) {
  for (int r = 0; r < PieceSegmentCount(a); ++r) {
    const ArcGeom* ga = PCurvePieceSegment(a, r);
    for (int s = 0; s < PieceSegmentCount(b); ++s) {
      const ArcGeom* gb = PCurvePieceSegment(b, s);
      SegmentHits h;
      int n = OnOneLine(ga, gb) ? -1 : IntersectArcs(ga, gb, h.ta, h.tb, h.points, h.codes);
      // A negative count, from the solver or forced by the line test, asks for the overlap ends
      // instead.
      if (n < 0) n = OverlapArcPieces(ga, gb, h.ta, h.tb, h.points, h.codes);
      for (int k = 0; k < n; ++k) {
        if (RecordPCurveHit(offA + r + h.ta[k], r, offB + s + h.tb[k], s, &h.points[k], h.codes[k],
                            added, hits))
          ++added;
      }
    }
  }
  return added;
}

// Segment pairs i < j of one piece. The shared vertex of neighbours is no
// crossing, so hits whose chain parameters agree are dropped.
int SelfIntersectPiece(const PCurvePiece* p, double off, int added, PtrList* hits) {
  for (int i = 0; i < PieceSegmentCount(p); ++i) {
    const ArcGeom* gi = PCurvePieceSegment(p, i);
    for (int j = i + 1; j < PieceSegmentCount(p); ++j) {
      SegmentHits h;
      const int n = IntersectArcs(gi, PCurvePieceSegment(p, j), h.ta, h.tb, h.points, h.codes);
      for (int k = 0; k < n; ++k) {
        const double tA = off + i + h.ta[k], tB = off + j + h.tb[k];
        // Segments 1 and 2 meet at 1 + 1 on the one and 2 + 0 on the other, both 2, while a
        // crossing elsewhere has two different parameters.
        if (std::fabs(tA - tB) <= PointTolerance) continue;
        if (RecordPCurveHit(tA, i, tB, j, &h.points[k], h.codes[k], added, hits)) ++added;
      }
    }
  }
  return added;
}

}  // namespace

bool RecordPCurveHit(double tA, int jA, double tB, int jB, const Point2* point, int code, int n,
                     PtrList* hits) {
  // Going back n hits from the newest leaves alone those that were in the list before the call. A
  // crossing at vertex 2 can turn up on segment 1 at u = 1 and on segment 2 at u = 0, both chain
  // parameter 2, and is kept once.
  PtrNode* node = GetLastPtrNode(hits);
  for (int i = 0; i < n && node; ++i, node = GetPrevPtrNode(node)) {
    auto* h = static_cast<CurveHit*>(GetPtrNodeData(node));
    if (std::fabs(h->p1.t - tA) <= PointTolerance || std::fabs(h->p2.t - tB) <= PointTolerance) {
      if (code < 0) h->code = code;
      return false;
    }
  }
  // A failed append also gives false, so callers count only hits that are in the list.
  return AppendNewCurveHit(hits, {*point, 0.0, {tA, jA}, {tB, jB}, code, 0}) != nullptr;
}

int IntersectPCurves(const PCurve* a, const PCurve* b, PtrList* hits) {
  int added = 0;
  ForEachChainPiece(b, [&](const PCurvePiece* pb, double offB) {
    ForEachChainPiece(a, [&](const PCurvePiece* pa, double offA) {
      added = pa == pb ? SelfIntersectPiece(pa, offA, added, hits)
                       : IntersectPieces(pa, offA, pb, offB, added, hits);
    });
  });
  return added;
}

int SelfIntersectPCurve(const PCurve* pcurve, PtrList* hits) {
  return IntersectPCurves(pcurve, pcurve, hits);
}

int IntersectPCurveLine(const PCurve* pcurve, const LineSeg* line, PtrList* hits) {
  int added = 0;
  ForEachChainPiece(pcurve, [&](const PCurvePiece* p, double off) {
    for (int q = 0; q < PieceSegmentCount(p); ++q) {
      SegmentHits h;
      const int n = IntersectArcLine(PCurvePieceSegment(p, q), line, h.ta, h.tb, h.points, h.codes);
      for (int k = 0; k < n; ++k)
        if (RecordPCurveHit(off + q + h.ta[k], q, h.tb[k], 1, &h.points[k], h.codes[k], added, hits))
          ++added;
    }
  });
  return added;
}

int IntersectPCurveArc(const PCurve* pcurve, const BulgeArc* arc, int withComplement,
                       PtrList* hits) {
  ArcGeom complement;
  const bool hasComplement = withComplement == 1 && ComplementArc(arc, &complement) != nullptr;
  int added = 0;
  // Both passes share the count: a crossing at an end where the arc and its complement meet has
  // the same pcurve parameter in each, so the second find is dropped.
  const auto pass = [&](const ArcGeom* other, double shift, int jB) {
    ForEachChainPiece(pcurve, [&](const PCurvePiece* p, double off) {
      for (int q = 0; q < PieceSegmentCount(p); ++q) {
        SegmentHits h;
        const int n = IntersectArcs(PCurvePieceSegment(p, q), other, h.ta, h.tb, h.points, h.codes);
        for (int k = 0; k < n; ++k)
          if (RecordPCurveHit(off + q + h.ta[k], q, shift + h.tb[k], jB, &h.points[k], h.codes[k],
                              added, hits))
            ++added;
      }
    });
  };
  pass(arc, 0.0, 0);
  if (hasComplement) pass(&complement, 1.0, 1);
  return added;
}
