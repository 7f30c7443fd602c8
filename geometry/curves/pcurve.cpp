/*
 * A planar chain of straight and circular segments, stored as a first piece inside the curve
 * itself plus an optional list of further pieces. Each piece is a flat array of x, y, bulge
 * triplets, and a segment is a view laid over two neighbouring vertices of it. The chain parameter
 * counts segments across pieces, so queries walk the pieces in order, subtract the running offset
 * and hand the rest to the arc routines. Appending works on the end piece and needs a vertex there
 * to start from. Growing a piece can move its array, which ends the life of segment pointers taken
 * earlier.
 */
#include "geometry/curves/pcurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/arc_construction.h"

namespace {

// A bulge belongs to the segment that starts at its vertex, so the last vertex has none: three
// vertices take 8 doubles, not 9.
int ArrayDoubles(int capacity) { return capacity > 0 ? 3 * capacity - 1 : 0; }

// Null means either no capacity asked for or no memory; callers tell the two apart by looking at
// the capacity.
double* NewVertexArray(int capacity) {
  if (capacity < 1) return nullptr;
  return static_cast<double*>(KernelAlloc(ArrayDoubles(capacity) * static_cast<int>(sizeof(double))));
}

// An empty piece gives 0 rather than -1, which keeps the running offsets from stepping back.
int SegmentCount(const PCurvePiece* p) { return p->count > 1 ? p->count - 1 : 0; }

Point2 VertexOf(const PCurvePiece* p, int i) { return {p->vertices[3 * i], p->vertices[3 * i + 1]}; }

void SetVertex(PCurvePiece* p, int i, const Point2& q) {
  p->vertices[3 * i] = q.x;
  p->vertices[3 * i + 1] = q.y;
}

PCurvePiece* PieceOf(void* item) { return static_cast<PCurvePiece*>(item); }

// Calls f(piece, offset) for the first piece and every further piece in
// order, offset being the chain parameter of the piece's first vertex; f
// returns false to stop.
template <class F>
void ForEachPiece(const PCurve* pc, F f) {
  double offset = 0;
  if (!f(static_cast<const PCurvePiece*>(pc), offset)) return;
  // Pieces with 4 and 3 vertices get the offsets 0 and 3, so the end of one piece and the start of
  // the next share a parameter.
  offset += SegmentCount(pc);
  for (void* item : PtrItems(pc->pieces)) {
    const PCurvePiece* piece = PieceOf(item);
    if (!f(piece, offset)) return;
    offset += SegmentCount(piece);
  }
}

// Maps every vertex of the first piece and of the further pieces (no more of
// them than bound has, when given), negating the bulges when asked.
template <class F>
void MapPCurvePoints(PCurve* pc, const PCurve* bound, bool negateBulges, F map) {
  const auto mapPiece = [&](PCurvePiece* p) {
    for (int i = 0; i < p->count; ++i) {
      const Point2 q = map(Point2{p->vertices[3 * i], p->vertices[3 * i + 1]});
      p->vertices[3 * i] = q.x;
      p->vertices[3 * i + 1] = q.y;
      // The last vertex is left out because its bulge slot may lie past the end of the array.
      if (negateBulges && i + 1 < p->count) p->vertices[3 * i + 2] = -p->vertices[3 * i + 2];
    }
  };
  mapPiece(pc);
  PtrNode* node = GetFirstPtrNode(pc->pieces);
  PtrNode* limit = GetFirstPtrNode(bound ? bound->pieces : pc->pieces);
  // Both lists advance in step, and the shorter one ends the loop; bound is only counted, never
  // changed.
  for (; node && limit; node = GetNextPtrNode(node), limit = GetNextPtrNode(limit))
    mapPiece(PieceOf(GetPtrNodeData(node)));
}

// The piece that the append operations extend.
PCurvePiece* EndPiece(PCurve* pc) {
  // A result always holds at least one vertex, so callers may read vertex count - 1 at once.
  auto* last = static_cast<PCurvePiece*>(GetLastPtrListItem(pc->pieces));
  if (last && last->count > 0) return last;
  return pc->count > 0 ? pc : nullptr;
}

const PCurvePiece* EndPiece(const PCurve* pc) { return EndPiece(const_cast<PCurve*>(pc)); }

const ArcGeom* LastSegment(const PCurvePiece* p) {
  return p && p->count > 1 ? PCurvePieceSegment(p, p->count - 2) : nullptr;
}

// The chain's last vertex; false when there is none.
bool LastVertexOf(PCurve* pc, Point2* s) {
  const PCurvePiece* piece = EndPiece(pc);
  if (!piece) return false;
  *s = VertexOf(piece, piece->count - 1);
  return true;
}

// The chain's last vertex and the end tangent of its last segment; false
// without a segment.
bool LastEndOf(PCurve* pc, Point2* s, Point2* t) {
  const ArcGeom* last = LastSegment(EndPiece(pc));
  if (!last) return false;
  ArcEndTangent(last, t);
  *s = {last->x1, last->y1};
  return true;
}

// Keeps the capacity of the source, so the copy has the same room to grow. On failure dst already
// carries the counts but no array; the caller must discard it.
bool CopyPieceInto(const PCurvePiece* src, PCurvePiece* dst) {
  dst->vertices = NewVertexArray(src->capacity);
  dst->capacity = src->capacity;
  dst->count = src->count;
  if (src->capacity > 0 && !dst->vertices) return false;
  if (src->count > 0)
    std::memcpy(dst->vertices, src->vertices, ArrayDoubles(src->count) * sizeof(double));
  return true;
}

void FreePieceItem(void* item) {
  PCurvePiece* piece = PieceOf(item);
  KernelFree(piece->vertices);
  KernelFree(piece);
}

// A null result ends up as a null entry in the copied list, which DuplicatePCurve looks for.
void* DuplicatePieceItem(void* item) {
  auto* copy = static_cast<PCurvePiece*>(KernelAlloc(sizeof(PCurvePiece)));
  if (!copy) return nullptr;
  if (!CopyPieceInto(PieceOf(item), copy)) {
    KernelFree(copy);
    return nullptr;
  }
  return copy;
}

// A range of the chain clamped to one piece's own parameters; false when the
// piece holds none of it.
struct PieceRange {
  double a, b;
};
bool ClampToPiece(const PCurvePiece* p, double a, double b, double offset, PieceRange* r) {
  const int last = p->count - 1;
  if (last < 0) return false;
  r->a = std::max(a - offset, 0.0);
  r->b = std::min(b - offset, static_cast<double>(last));
  // Equality is accepted: with offsets 0 and 3, the range 1..3 touches the second piece as 0..0,
  // which adds no length but does add its point to a box.
  return r->a <= r->b;
}

// Segment index holding a piece parameter and its parameter there; the last
// vertex is the end of the last segment.
int SegmentAt(const PCurvePiece* p, double t, double* u) {
  int j = static_cast<int>(std::trunc(t));
  // With 4 vertices, t = 3 truncates to 3, is clamped to segment 2 and leaves u = 1. A piece
  // without segments gives index 0, so callers check the count first.
  j = std::clamp(j, 0, std::max(p->count - 2, 0));
  *u = t - j;
  return j;
}

double PieceSubArcLength(const ArcGeom* g, double a, double c) {
  ArcGeom piece;
  SubArc(g, a, c, &piece);
  return ArcLength(&piece);
}

double PieceLength(const PCurvePiece* p, const PieceRange& r) {
  if (p->count < 2) return 0;
  double u0;
  const int d = SegmentAt(p, r.a, &u0);
  const int e = static_cast<int>(std::trunc(r.b));
  const double u1 = r.b - e;
  // Start and end lie in the same segment, so one cut covers the range and the summing below would
  // count too much.
  if (d >= e) return PieceSubArcLength(PCurvePieceSegment(p, d), u0, r.b - d);
  double sum = PieceSubArcLength(PCurvePieceSegment(p, d), u0, 1.0);
  for (int i = d + 1; i < e; ++i) sum += ArcLength(PCurvePieceSegment(p, i));
  // When the range ends on the last vertex, e is one past the last segment index and there is no
  // segment to measure.
  if (u1 > ParamResolution && e <= p->count - 2) sum += PieceSubArcLength(PCurvePieceSegment(p, e), 0.0, u1);
  return sum;
}

void PieceBox(const PCurvePiece* p, const PieceRange& r, bool extend, Box2* box) {
  if (p->count == 1) {
    // One vertex and no segment: the box is that point.
    const Point2 v = VertexOf(p, 0);
    if (extend) ExtendBoxByPoint(box, &v); else SetBoxToPoint(box, &v);
    return;
  }
  double u;
  const int d = SegmentAt(p, r.a, &u);
  const ArcGeom* first = PCurvePieceSegment(p, d);
  // The first segment is cut at its own end when the range runs on; the loop then handles the
  // later segments.
  const double firstEnd = std::min(r.b - d, 1.0);
  // Only this first step may set the box afresh; from here on it is extended, so earlier pieces
  // stay included.
  if (extend) ExtendBoxByArc(first, u, firstEnd, box); else ArcBox(first, u, firstEnd, box);
  for (int i = d + 1; i <= p->count - 2; ++i) {
    const double lo = r.a - i, hi = r.b - i;
    if (lo > 1 || hi < 0) continue;
    ExtendBoxByArc(PCurvePieceSegment(p, i), std::max(lo, 0.0), std::min(hi, 1.0), box);
  }
}

// The new piece for a sub-range of one piece: the segments l..m cut to the
// range; false when memory is exhausted.
bool SubRangeOfPiece(const PCurvePiece* p, const PieceRange& r, PCurvePiece* out) {
  // A start within ParamResolution of the last vertex still needs a segment.
  const int l = std::min(static_cast<int>(std::trunc(r.a + ParamResolution)), p->count - 2);
  // An end on a vertex belongs to the segment before it: b = 2 gives m = 1, which avoids a
  // trailing segment of no length. The start is rounded the other way, to the segment after its
  // vertex.
  const int m = std::max(l, static_cast<int>(std::trunc(r.b - ParamResolution)));
  // Segments l..m have m - l + 1 members and one more vertex: 0.5..2.25 gives l = 0, m = 2 and
  // four vertices.
  const int n = m - l + 2;
  // Overwrites the vertex pointer of out without releasing it, so out must not own an array yet.
  if (!NewPCurvePiece(out, n)) return false;
  ArcGeom g;
  Point2 s, e;
  if (l == m) {
    SubArc(PCurvePieceSegment(p, l), r.a - l, r.b - m, &g);
    GetArcEnds(&g, &s, &e, nullptr);
    SetVertex(out, 0, s);
    // Cutting an arc changes its bulge, so the value comes from the cut piece and not from the
    // source array.
    out->vertices[2] = g.b;
    SetVertex(out, 1, e);
  } else {
    SubArc(PCurvePieceSegment(p, l), r.a - l, 1.0, &g);
    GetArcEnds(&g, &s, nullptr, nullptr);
    SetVertex(out, 0, s);
    out->vertices[2] = g.b;
    // Whole segments in between keep their start vertex and bulge unchanged; with m = l + 1 there
    // are none and the loop does not run.
    for (int i = l + 1; i <= m - 1; ++i) {
      std::memcpy(out->vertices + 3 * (i - l), p->vertices + 3 * i, 3 * sizeof(double));
    }
    SubArc(PCurvePieceSegment(p, m), 0.0, r.b - m, &g);
    GetArcEnds(&g, &s, &e, nullptr);
    SetVertex(out, m - l, s);
    out->vertices[3 * (m - l) + 2] = g.b;
    SetVertex(out, m - l + 1, e);
  }
  out->count = n;
  return true;
}

}  // namespace

// ------------------------------------------------------------ construction

PCurve* NewPCurve(int capacity, int count) {
  // The count is taken as given, so the caller must keep it within capacity. Vertices counted in
  // advance start at the origin with zero bulges until they are filled in.
  auto* pc = static_cast<PCurve*>(KernelAlloc(sizeof(PCurve)));
  if (!pc) return nullptr;
  pc->vertices = NewVertexArray(capacity);
  if (capacity >= 1 && !pc->vertices) {
    KernelFree(pc);
    return nullptr;
  }
  pc->capacity = std::max(capacity, 0);
  pc->count = count;
  pc->pieces = nullptr;
  if (pc->vertices) std::fill(pc->vertices, pc->vertices + ArrayDoubles(pc->capacity), 0.0);
  return pc;
}

PCurve* NewPCurveFromPoints(const Point2* points, int n) {
  PCurve* pc = NewPCurve(n, n);
  if (!pc) return nullptr;
  for (int i = 0; i < n; ++i) {
    SetVertex(pc, i, points[i]);
    if (i + 1 < n) pc->vertices[3 * i + 2] = 0;
  }
  return pc;
}

// The input must have the same layout as a piece: 3n - 1 doubles, with no bulge after the last
// vertex.
PCurve* NewPCurveFromVertices(const double* vertices, int n) {
  PCurve* pc = NewPCurve(n, n);
  if (!pc) return nullptr;
  if (n > 0) std::memcpy(pc->vertices, vertices, ArrayDoubles(n) * sizeof(double));
  return pc;
}

PCurve* DuplicatePCurve(const PCurve* pcurve) {
  auto* pc = static_cast<PCurve*>(KernelAlloc(sizeof(PCurve)));
  if (!pc) return nullptr;
  // Cleared first so that the curve can go to FreePCurve at any later point.
  pc->pieces = nullptr;
  if (!CopyPieceInto(pcurve, pc)) {
    KernelFree(pc);
    return nullptr;
  }
  if (GetPtrListCount(pcurve->pieces) > 0) {
    pc->pieces = MapPtrList(pcurve->pieces, DuplicatePieceItem);
    // The copy counts as complete only with the same number of entries and no null among them;
    // otherwise all of it is released.
    const bool complete = pc->pieces && GetPtrListCount(pc->pieces) == GetPtrListCount(pcurve->pieces) &&
                          AllPtrListItems(pc->pieces, [](void* item) { return item != nullptr; });
    if (!complete) {
      FreePCurve(pc);
      return nullptr;
    }
  }
  return pc;
}

void FreePCurve(PCurve* pcurve) {
  if (!pcurve) return;
  KernelFree(pcurve->vertices);
  if (pcurve->pieces) {
    ForEachPtrListItem(pcurve->pieces, [](void* item) {
      // Null entries come from a duplication that ran out of memory halfway.
      if (item) FreePieceItem(item);
    });
    FreePtrList(pcurve->pieces);
  }
  KernelFree(pcurve);
}

void FreePCurveItem(void* pcurve) { FreePCurve(static_cast<PCurve*>(pcurve)); }

// Fills the given record, or allocates one when piece is null. On failure it releases only a
// record it allocated itself. The new piece has room but no vertices yet.
PCurvePiece* NewPCurvePiece(PCurvePiece* piece, int capacity) {
  PCurvePiece* p = piece ? piece : static_cast<PCurvePiece*>(KernelAlloc(sizeof(PCurvePiece)));
  if (!p) return nullptr;
  p->vertices = NewVertexArray(capacity);
  if (capacity >= 1 && !p->vertices) {
    if (!piece) KernelFree(p);
    return nullptr;
  }
  p->capacity = std::max(capacity, 0);
  p->count = 0;
  return p;
}

bool GrowPCurvePiece(PCurvePiece* piece, int k) {
  if (piece->capacity >= piece->count + k) return true;
  // Ten spare vertices save a reallocation on each of the following appends: a full piece of 4
  // asked for one more gets room for 15.
  const int capacity = piece->count + k + 10;
  auto* grown = static_cast<double*>(
      KernelRealloc(piece->vertices, ArrayDoubles(capacity) * static_cast<int>(sizeof(double))));
  // The piece still holds its old array and capacity here, so a failed growth leaves the curve as
  // it was.
  if (!grown) return false;
  piece->vertices = grown;
  piece->capacity = capacity;
  return true;
}

// ---------------------------------------------------------- segment access

int PCurveVertexCount(const PCurve* pcurve) {
  // Starts at 1 and adds the segments of each piece, so joints between pieces count once: 4 and 3
  // vertices give 1 + 3 + 2 = 6. A curve that is one empty piece gives 0.
  int n = 1;
  ForEachPiece(pcurve, [&](const PCurvePiece* p, double) {
    n += p->count - 1;
    return true;
  });
  return n;
}

ArcGeom* PCurvePieceSegment(const PCurvePiece* piece, int index) {
  if (index < 0 || index > piece->count - 2) return nullptr;
  // No copy is made: the doubles x, y, bulge, x, y from this vertex on are read as the arc's
  // start, bulge and end. Writing through the pointer changes the curve, including the vertex
  // shared with the neighbouring segment.
  return reinterpret_cast<ArcGeom*>(piece->vertices + 3 * index);
}

ArcGeom* PCurveSegment(const PCurve* pcurve, int index) {
  if (index < 0) return nullptr;
  ArcGeom* found = nullptr;
  ForEachPiece(pcurve, [&](const PCurvePiece* p, double) {
    const int n = SegmentCount(p);
    if (index < n) {
      found = PCurvePieceSegment(p, index);
      return false;
    }
    // The index is made relative to the next piece: index 4 after a piece of 3 segments is segment
    // 1 of the second.
    index -= n;
    return true;
  });
  return found;
}

bool GetPCurveSegmentEnds(const PCurve* pcurve, int index, Point2* start, Point2* end,
                          double* bulge) {
  const ArcGeom* g = PCurveSegment(pcurve, index);
  if (!g) return false;
  Point2 s, e;
  double b;
  GetArcEnds(g, &s, &e, &b);
  if (start) *start = s;
  if (end) *end = e;
  if (bulge) *bulge = b;
  return true;
}

bool GetPCurveSegmentInfo(const PCurve* pcurve, int index, Point2* centre, Point2* end,
                          double* radius, double* startAngle, double* sweep, int* direction) {
  const ArcGeom* g = PCurveSegment(pcurve, index);
  return g && GetArcGeomInfo(g, centre, end, radius, startAngle, sweep, direction);
}

// Skips empty pieces, since the first piece can be empty while further ones hold vertices.
bool PCurveStartPoint(const PCurve* pcurve, Point2* point) {
  bool found = false;
  ForEachPiece(pcurve, [&](const PCurvePiece* p, double) {
    if (p->count < 1) return true;
    *point = VertexOf(p, 0);
    found = true;
    return false;
  });
  return found;
}

bool PCurveEndPoint(const PCurve* pcurve, Point2* point) {
  // Searches backwards through the further pieces and takes the first piece last, the reverse of
  // the chain order.
  for (PtrNode* n = GetLastPtrNode(pcurve->pieces); n; n = GetPrevPtrNode(n)) {
    const PCurvePiece* p = PieceOf(GetPtrNodeData(n));
    if (p->count > 0) {
      *point = VertexOf(p, p->count - 1);
      return true;
    }
  }
  if (pcurve->count < 1) return false;
  *point = VertexOf(pcurve, pcurve->count - 1);
  return true;
}

// Compares the end points only, so a lone vertex counts as closed and an empty curve does not.
bool IsPCurveClosed(const PCurve* pcurve) {
  Point2 s, e;
  if (!PCurveStartPoint(pcurve, &s) || !PCurveEndPoint(pcurve, &e)) return false;
  return std::fabs(s.x - e.x) <= PointTolerance && std::fabs(s.y - e.y) <= PointTolerance;
}

// Turns a piece parameter into a segment index and the parameter inside that segment, overwriting
// t. False tells the caller to try the next piece.
bool LookUpPCurveSegment(const PCurvePiece* piece, double* t, int* j) {
  const int segments = SegmentCount(piece);
  // Subtracting the tolerance gives a vertex to the segment that ends there: t = 2 becomes segment
  // 1 at parameter 1, not segment 2 at 0.
  const double k = std::trunc(*t - ParamResolution);
  if (segments == 0) {
    *j = 0;
    return false;
  }
  if (k < 0) {
    *j = 0;
    *t = 0;
    return true;
  }
  if (k >= segments) {
    // Beyond the last vertex: the last segment's parameter, which lies past
    // its end; such a position is no point of the chain.
    *j = segments - 1;
    *t -= segments - 1;
    return *t <= 1 + ParamResolution;
  }
  *j = static_cast<int>(k);
  *t -= k;
  return true;
}

// -------------------------------------------------------------- evaluation

bool PCurveEval(const PCurve* pcurve, double t, Point2* point, Point2* vector) {
  const bool negative = t < 0;
  if (negative) t = 0;
  bool ok = false;
  ForEachPiece(pcurve, [&](const PCurvePiece* p, double offset) {
    if (p->count == 1) {
      // A lone vertex: the point, standing still.
      if (point) *point = VertexOf(p, 0);
      if (vector) *vector = {0, 0};
      ok = true;
      return false;
    }
    double u = t - offset;
    int j;
    if (!LookUpPCurveSegment(p, &u, &j)) return true;
    EvalArc(PCurvePieceSegment(p, j), u, point, vector);
    ok = true;
    return false;
  });
  return ok && !negative;
}

// Fills out with n + 1 entries, under the same rules for negative t and lone vertices as
// PCurveEval.
bool PCurveEvalDerivs(const PCurve* pcurve, double t, int n, Point2* out) {
  const bool negative = t < 0;
  if (negative) t = 0;
  bool ok = false;
  ForEachPiece(pcurve, [&](const PCurvePiece* p, double offset) {
    if (p->count == 1) {
      out[0] = VertexOf(p, 0);
      for (int k = 1; k <= n; ++k) out[k] = {0, 0};
      ok = true;
      return false;
    }
    double u = t - offset;
    int j;
    if (!LookUpPCurveSegment(p, &u, &j)) return true;
    ok = EvalArcDerivs(PCurvePieceSegment(p, j), u, n, out);
    return false;
  });
  return ok && !negative;
}

// Returns 0 when no segment holds t, which cannot be told from a straight segment.
double PCurveCurvature(const PCurve* pcurve, double t) {
  double k = 0;
  ForEachPiece(pcurve, [&](const PCurvePiece* p, double offset) {
    double u = t - offset;
    int j;
    if (!LookUpPCurveSegment(p, &u, &j)) return true;
    k = ArcCurvature(PCurvePieceSegment(p, j));
    return false;
  });
  return k;
}

// Not signed: a range with a greater than b is empty in every piece and gives 0, unlike
// LineSegLength.
double PCurveLength(const PCurve* pcurve, double a, double b) {
  double sum = 0;
  ForEachPiece(pcurve, [&](const PCurvePiece* p, double offset) {
    PieceRange r;
    if (ClampToPiece(p, a, b, offset, &r)) sum += PieceLength(p, r);
    return true;
  });
  return sum;
}

void PCurveBox(const PCurve* pcurve, double a, double b, Box2* box) {
  // Tells whether the box already holds something. If no piece meets the range, the box is never
  // written.
  bool set = false;
  ForEachPiece(pcurve, [&](const PCurvePiece* p, double offset) {
    PieceRange r;
    if (!ClampToPiece(p, a, b, offset, &r)) return true;
    PieceBox(p, r, set, box);
    set = true;
    return true;
  });
}

// The records appended to out are allocated here and pass to the caller with the list. After -1,
// those added before the failure are still in it.
int PCurveExtremes(const PCurve* pcurve, double a, double b, int axis, PtrList* out) {
  int added = 0;
  bool failed = false;
  ForEachPiece(pcurve, [&](const PCurvePiece* p, double offset) {
    bool firstOfPiece = true;
    for (int i = 0; i < SegmentCount(p); ++i) {
      const ArcGeom* g = PCurvePieceSegment(p, i);
      double roots[2];
      const int n = ArcExtremeParams(g, axis, roots);
      for (int k = 0; k < n; ++k) {
        const double t = offset + i + roots[k];
        if (t < a - ParamResolution || t > b + ParamResolution) continue;
        // Neighbouring segments both find the extreme at their shared vertex.
        if (!firstOfPiece) {
          const auto* last = static_cast<const CurveExtreme*>(GetLastPtrListItem(out));
          if (last && std::fabs(last->param.t - t) <= PointTolerance) continue;
        }
        auto* e = static_cast<CurveExtreme*>(KernelAlloc(sizeof(CurveExtreme)));
        if (!e || !AppendPtrListItem(out, e)) {
          KernelFree(e);
          failed = true;
          return false;
        }
        Point2 q;
        EvalArc(g, roots[k], &q, nullptr);
        *e = {{t, static_cast<int>(offset) + i}, axis == 0 ? q.x : q.y, 1};
        firstOfPiece = false;
        ++added;
      }
    }
    return true;
  });
  return failed ? -1 : added;
}

bool TestPointOnPCurve(const PCurve* pcurve, double a, double b, const Point2* p, double tol,
                       double* param, double* dist) {
  bool found = false;
  double bestParam = 0, bestDist = 0;
  // Without dist the first hit in the range is enough. With dist the nearest segment of a piece
  // wins, and the search ends with the first piece that has a hit.
  ForEachPiece(pcurve, [&](const PCurvePiece* piece, double offset) {
    for (int i = 0; i < SegmentCount(piece); ++i) {
      double u, d = 0;
      if (!TestPointOnArc(PCurvePieceSegment(piece, i), p, tol, &u, dist ? &d : nullptr)) continue;
      const double h = offset + i + u;
      if (h < a - ParamResolution || h > b + ParamResolution) continue;
      if (!dist) {
        bestParam = h;
        found = true;
        return false;
      }
      if (!found || d < bestDist) {
        bestParam = h;
        bestDist = d;
        found = true;
      }
    }
    return !found;
  });
  if (!found) return false;
  if (param) *param = bestParam;
  if (dist) *dist = bestDist;
  return true;
}

bool PCurveParamOfPoint(const PCurve* pcurve, double a, double b, const Point2* p, double* t,
                        Point2* foot) {
  bool found = false;
  double bestT = 0, bestD = 0;
  Point2 bestFoot{};
  ForEachPiece(pcurve, [&](const PCurvePiece* piece, double offset) {
    for (int i = 0; i < SegmentCount(piece); ++i) {
      double u;
      Point2 f;
      if (!ArcParamOfPoint(PCurvePieceSegment(piece, i), p, &u, &f)) continue;
      const double g = offset + i + u;
      if (g < a - ParamResolution || g > b + ParamResolution) continue;
      // Squared distances order the candidates just as well and save the square root.
      const double d = Point2DistanceSquared(&f, p);
      if (!found || d < bestD) {
        bestT = g;
        bestD = d;
        bestFoot = f;
        found = true;
      }
    }
    return !found;
  });
  if (!found) return false;
  *t = bestT;
  if (foot) *foot = bestFoot;
  return true;
}

PCurve* PCurveSubRange(const PCurve* pcurve, double a, double b) {
  // Starts without an array because SubRangeOfPiece installs one. If the range misses the first
  // piece, the result keeps an empty first piece and the cut goes to its list. Null is returned
  // only when memory runs out.
  PCurve* result = NewPCurve(0, 0);
  if (!result) return nullptr;
  bool failed = false;
  bool first = true;
  ForEachPiece(pcurve, [&](const PCurvePiece* p, double offset) {
    const bool isFirst = first;
    first = false;
    PieceRange r{std::max(a - offset, 0.0), std::min(b - offset, p->count - 1.0)};
    // Pieces merely touched at a vertex are dropped, so no zero-length piece appears. The test
    // also rejects pieces with fewer than two vertices, which SubRangeOfPiece could not cut.
    if (r.a >= p->count - 1 || r.b <= 0) return true;
    if (isFirst) {
      failed = !SubRangeOfPiece(p, r, result);
      return !failed;
    }
    auto* piece = static_cast<PCurvePiece*>(KernelAlloc(sizeof(PCurvePiece)));
    if (!piece || !SubRangeOfPiece(p, r, piece)) {
      // The record alone is released, since a failed cut leaves it without an array.
      KernelFree(piece);
      failed = true;
      return false;
    }
    if (!result->pieces) result->pieces = NewPtrList();
    if (!result->pieces || !AppendPtrListItem(result->pieces, piece)) {
      // The piece has not joined the list yet, so FreePCurve would not reach it.
      FreePieceItem(piece);
      failed = true;
      return false;
    }
    return true;
  });
  if (failed) {
    FreePCurve(result);
    return nullptr;
  }
  return result;
}

// ----------------------------------------------------------- chain building

PCurvePiece* AppendPCurveVertex(PCurvePiece* piece, const Point2* p, double bulge) {
  if (!piece || piece->count < 1) return nullptr;
  const Point2 q = *p;  // p may point into the array that is about to move
  if (!GrowPCurvePiece(piece, 1)) return nullptr;
  // The bulge describes the new segment and so goes to the vertex it starts from. This must follow
  // the growth: a full piece of 4 has 11 doubles, and slot 11 does not exist before.
  piece->vertices[3 * (piece->count - 1) + 2] = bulge;
  SetVertex(piece, piece->count, q);
  ++piece->count;
  return piece;
}

PCurve* AppendPCurvePoint(PCurve* pcurve, const Point2* p) {
  return AppendPCurveVertex(EndPiece(pcurve), p, 0) ? pcurve : nullptr;
}

// The start of the arc is ignored and the last vertex takes its place, so the two should coincide.
// A null arc leaves the curve unchanged.
PCurve* AppendPCurveArc(PCurve* pcurve, const ArcGeom* arc) {
  if (!arc) return pcurve;
  const Point2 end{arc->x1, arc->y1};
  return AppendPCurveVertex(EndPiece(pcurve), &end, arc->b) ? pcurve : nullptr;
}

PCurve* AppendPCurveArcThrough(PCurve* pcurve, const Point2* m, const Point2* e) {
  Point2 s;
  if (!LastVertexOf(pcurve, &s)) return nullptr;
  ArcGeom g;
  ArcGeomThrough(&s, m, e, &g);
  return AppendPCurveArc(pcurve, &g);
}

PCurve* AppendPCurveTangentArc(PCurve* pcurve, const Point2* e) {
  Point2 s, t;
  if (!LastEndOf(pcurve, &s, &t)) return nullptr;
  ArcGeom g;
  // Without a tangent arc the curve is returned unchanged, whereas AppendPCurveArcWithTangent
  // reports the same case with null.
  if (!TangentArcGeom(&s, &t, e, &g)) return pcurve;
  return AppendPCurveArc(pcurve, &g);
}

PCurve* AppendPCurveArcWithTangent(PCurve* pcurve, const Point2* e, const Point2* v) {
  Point2 s;
  if (!LastVertexOf(pcurve, &s)) return nullptr;
  ArcGeom g;
  if (!TangentArcGeom(&s, v, e, &g)) return nullptr;
  return AppendPCurveArc(pcurve, &g);
}

PCurve* AppendPCurveTangentPoint(PCurve* pcurve, const Point2* p) {
  Point2 s, t;
  if (!LastEndOf(pcurve, &s, &t)) return nullptr;
  Point2 ahead;
  // A second point on the end tangent defines the line on which p is projected, so the new
  // straight segment follows the tangent instead of heading for p itself.
  AddVectors(&s, &t, &ahead);
  Point2 foot;
  ProjectionParam(&s, &ahead, p, &foot);
  return AppendPCurvePoint(pcurve, &foot);
}

PCurve* AppendPCurveFilletArc(PCurve* pcurve, const Point2* c, const Point2* e) {
  Point2 s, T;
  if (!LastEndOf(pcurve, &s, &T)) return nullptr;
  ArcGeom ccw, cw;
  // Both ways round the centre from the last vertex to e are built, one for each turning
  // direction, and exactly one of them is appended.
  ArcGeomAroundCentre(&s, e, c, 1, &ccw);
  ArcGeomAroundCentre(&s, e, c, -1, &cw);
  Point2 P, Q;
  ArcEndTangent(&ccw, &P);
  ArcStartTangent(&cw, &Q);
  // Unit length makes the comparison depend on direction alone; T scales both products alike and
  // can keep its own length.
  NormalizeVector(&P, &P);
  NormalizeVector(&Q, &Q);
  const ArcGeom& chosen = DotProduct(&Q, &T) >= DotProduct(&P, &T) ? cw : ccw;
  return AppendPCurveArc(pcurve, &chosen);
}

PCurve* AppendPCurveArcBetween(PCurve* pcurve, const Point2* p1, const Point2* p2, double bulge,
                               double tol) {
  PCurvePiece* piece = EndPiece(pcurve);
  if (!piece) return nullptr;
  if (piece->count == 2) {
    const Point2 first = VertexOf(piece, 0);
    if (Point2Distance(&first, p1) <= tol || Point2Distance(&first, p2) <= tol) {
      // A lone segment may join by either end: turn it so the touching end is last.
      const Point2 second = VertexOf(piece, 1);
      SetVertex(piece, 0, second);
      SetVertex(piece, 1, first);
      // Running an arc backwards reverses its turning sense, so the bulge changes sign along with
      // the swap.
      piece->vertices[2] = -piece->vertices[2];
    }
  }
  const Point2 last = VertexOf(piece, piece->count - 1);
  if (Point2Distance(&last, p1) <= tol) return AppendPCurveVertex(piece, p2, bulge) ? pcurve : nullptr;
  // The new segment is joined by its far end and so runs from p2 to p1, again with the opposite
  // bulge. If neither end lies within tol, nothing is appended.
  if (Point2Distance(&last, p2) <= tol) return AppendPCurveVertex(piece, p1, -bulge) ? pcurve : nullptr;
  return nullptr;
}

// Appends a straight segment back to the start, without checking whether the ends already meet.
PCurve* ClosePCurve(PCurve* pcurve) {
  Point2 s;
  if (!PCurveStartPoint(pcurve, &s)) return nullptr;
  return AppendPCurvePoint(pcurve, &s);
}

PCurve* RemovePCurveLastVertex(PCurve* pcurve) {
  PCurvePiece* piece = EndPiece(pcurve);
  // The last remaining vertex is kept, because later appends need one to start from. The array
  // keeps its size.
  if (!piece || piece->count <= 1) return nullptr;
  --piece->count;
  return pcurve;
}

PCurve* SetPCurveStart(PCurve* pcurve, const Point2* p) {
  PCurvePiece* target = nullptr;
  if (pcurve->count > 0) {
    target = pcurve;
  } else {
    for (void* item : PtrItems(pcurve->pieces)) {
      if (PieceOf(item)->count > 0) {
        target = PieceOf(item);
        break;
      }
    }
  }
  if (!target) return nullptr;
  // Moves the coordinates only: the bulge stays, so an arc in first place keeps its angle and gets
  // a new radius with its new chord.
  SetVertex(target, 0, *p);
  return pcurve;
}

// Takes in the whole last segment, for a box kept up to date while segments are appended; without
// a segment the box stays as it is.
Box2* ExtendBoxByPCurveEnd(const PCurve* pcurve, Box2* box) {
  const ArcGeom* last = LastSegment(EndPiece(pcurve));
  if (last) ExtendBoxByArc(last, 0, 1, box);
  return box;
}

// -------------------------------------------------------------- transforms

void TranslatePCurve(PCurve* pcurve, const Point2* v) {
  // Copied first, since v may point to a vertex of this curve that the loop is about to change.
  const Point2 d = *v;
  MapPCurvePoints(pcurve, nullptr, false, [&](Point2 q) { return Point2{q.x + d.x, q.y + d.y}; });
}

// Moves q to c + s(q - c): with c = (1, 1) and s = 2, (2, 1) goes to (3, 1). Bulges are ratios and
// do not change with size.
void ScalePCurve(PCurve* pcurve, const Point2* c, double s) {
  const Point2 o = *c;
  MapPCurvePoints(pcurve, nullptr, false,
                  [&](Point2 q) { return Point2{s * q.x + (1 - s) * o.x, s * q.y + (1 - s) * o.y}; });
}

// Nothing is written to dst; it only limits how many further pieces are turned. The centre is read
// again for each vertex, so c must not point into this curve.
void RotatePCurve(PCurve* pcurve, const Point2* c, double cosA, double sinA, const PCurve* dst) {
  MapPCurvePoints(pcurve, dst, false, [&](Point2 q) { return *RotatePoint2CS(&q, c, cosA, sinA, &q); });
}

// A reflection swaps left and right turns, hence the negated bulges. As q and n are read for each
// vertex, they must lie outside this curve.
void MirrorPCurve(PCurve* pcurve, const Point2* q, const Point2* n) {
  MapPCurvePoints(pcurve, nullptr, true, [&](Point2 x) { return *MirrorPoint(&x, q, n, &x); });
}

void TransformPCurve(PCurve* pcurve, const AffineTransform* m, const PCurve* dst) {
  // Bulges change sign only when the map reverses orientation. Their size is kept, which matches
  // the true image of an arc only for maps that turn circles into circles.
  MapPCurvePoints(pcurve, dst, !IsOrientationPreserving(m),
                  [&](Point2 x) { return *AffineMapPoint(m, &x, &x); });
}
