#include "geometry/base/curve_intersect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/base/box2.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/pcurve_curve.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/line_arc_intersections.h"

namespace {

// Starts with the built-in pcurve kernels (see the pcurve operations in
// curve.cpp for why they are referred to here).
PCurveHitKernels g_pcurveKernels = {nullptr, nullptr, nullptr, nullptr};
const PCurveHitKernels* g_activeKernels = &kPCurveHitKernels;

const LineSeg* LineOf(const Curve* c) { return static_cast<const LineSeg*>(c->geometry); }
const BulgeArc* BulgeArcOf(const Curve* c) { return static_cast<const BulgeArc*>(c->geometry); }
bool IsLineOrArc(const Curve* c) { return c->kind == kCurveLine || c->kind == kCurveArc; }

// The piece index a hit parameter gets on a curve of this kind.
int IndexAt(const Curve* c, double t) {
  return c->kind == kCurveLine ? 1 : static_cast<int>(std::trunc(t));
}

bool InRange(const Curve* c, double t) {
  return t >= c->start.t - ParamResolution && t <= c->end.t + ParamResolution;
}

CurveHit* HitOf(const PtrNode* node) { return static_cast<CurveHit*>(GetPtrNodeData(node)); }

// The first of the last n nodes of a list (the new hits of one call).
PtrNode* FirstOfLast(const PtrList* list, int n) {
  PtrNode* node = GetLastPtrNode(list);
  for (int i = 1; i < n && node; ++i) node = GetPrevPtrNode(node);
  return n > 0 ? node : nullptr;
}

// The solvers' raw hits of two lines or arcs, on whole carriers: a line is
// unbounded and an arc stands for its whole circle (parameters 0..2).
struct RawHits {
  double ta[4] = {};
  double tb[4] = {};
  Point2 points[4] = {};
  int codes[4] = {};
  std::uint8_t flags[4] = {};
};

int SolveCarriers(const Curve* a, const Curve* b, RawHits& h) {
  if (a->kind == kCurveLine && b->kind == kCurveLine)
    return IntersectLineSegs(LineOf(a), LineOf(b), h.ta, h.tb, h.points, h.codes, h.flags);
  if (a->kind == kCurveLine)
    return IntersectCircleLine(LineOf(a), BulgeArcOf(b), h.ta, h.tb, h.points, h.codes, h.flags);
  if (b->kind == kCurveLine)
    return IntersectCircleLine(LineOf(b), BulgeArcOf(a), h.tb, h.ta, h.points, h.codes, h.flags);
  return IntersectArcCircles(BulgeArcOf(a), BulgeArcOf(b), h.ta, h.tb, h.points, h.codes, h.flags);
}

// A circle piece that runs over the seam (start after 0, end at 2) finds a
// hit at the seam as parameter 0; it belongs to the piece as 2.
void MoveSeamHits(const Curve* c, double* t, int n) {
  if (c->kind != kCurveArc) return;
  if (c->start.t <= ParamResolution || c->end.t < 2.0 - ParamResolution) return;
  for (int i = 0; i < n; ++i)
    if (std::fabs(t[i]) <= PointTolerance) t[i] = 2.0;
}

// Merges the raw hits among themselves only, then appends them to hits.
int AppendMerged(const Curve* a, const Curve* b, const RawHits& h, int n, PtrList* hits) {
  PtrList* scratch = NewPtrList();
  if (!scratch) return 0;
  for (int i = 0; i < n; ++i) {
    const CurveParam p1{h.ta[i], IndexAt(a, h.ta[i])};
    const CurveParam p2{h.tb[i], IndexAt(b, h.tb[i])};
    AddCurveHit(scratch, &p1, &p2, &h.points[i], 0.0, h.codes[i], h.flags[i]);
  }
  const int count = GetPtrListCount(scratch);
  ConcatPtrLists(hits, scratch);
  FreePtrList(scratch);
  return count;
}

// Ends of the common piece of two coincident curves, merged straight into
// the caller's list so that an overlap end replaces a crossing listed there.
int AppendOverlap(const Curve* a, const Curve* b, PtrList* hits) {
  RawHits h;
  const int n =
      a->kind == kCurveLine
          ? OverlapLineRanges(LineOf(a), a->start.t, a->end.t, LineOf(b), b->start.t, b->end.t, h.ta,
                              h.tb, h.points, h.codes)
          : OverlapArcRanges(BulgeArcOf(a), a->start.t, a->end.t, BulgeArcOf(b), b->start.t, b->end.t, h.ta,
                             h.tb, h.points, h.codes);
  int appended = 0;
  for (int i = 0; i < n; ++i) {
    const CurveParam p1{h.ta[i], 1}, p2{h.tb[i], 1};
    if (AddCurveHit(hits, &p1, &p2, &h.points[i], 0.0, h.codes[i], 0)) ++appended;
  }
  return appended;
}

// Seam, order along an arc first, merging: the solvers' hits become CurveHits.
int AppendLineArcHits(const Curve* a, const Curve* b, RawHits& h, int n, PtrList* hits) {
  MoveSeamHits(a, h.ta, n);
  MoveSeamHits(b, h.tb, n);
  if (a->kind == kCurveArc && n == 2 && h.ta[0] > h.ta[1]) {
    std::swap(h.ta[0], h.ta[1]);
    std::swap(h.tb[0], h.tb[1]);
    std::swap(h.points[0], h.points[1]);
    std::swap(h.codes[0], h.codes[1]);
    std::swap(h.flags[0], h.flags[1]);
  }
  return AppendMerged(a, b, h, n, hits);
}

// A closed pcurve finds every hit at its closing vertex twice, at both ends.
int DropClosingHits(const Curve* c, int side, PtrList* hits, int n) {
  if (c->kind != kCurvePCurve || !IsCurveClosed(c)) return n;
  return n - RemoveHitsAtParam(&c->end, side, hits, n);
}

int PCurveHits(const Curve* a, const Curve* b, PtrList* hits) {
  PtrList* scratch = NewPtrList();
  if (!scratch) return 0;
  const PCurveHitKernels& k = *g_activeKernels;
  const auto withOther = [&](const Curve* pcurve, const Curve* other) {
    const auto kernel = other->kind == kCurveLine ? k.withLine : k.withArc;
    return kernel ? kernel(pcurve, other, scratch) : 0;
  };
  int n = 0;
  if (a->kind == kCurvePCurve && b->kind == kCurvePCurve) {
    n = k.withPCurve ? k.withPCurve(a, b, scratch) : 0;
    n = DropClosingHits(a, 1, scratch, n);
    n = DropClosingHits(b, 2, scratch, n);
  } else if (a->kind == kCurvePCurve) {
    n = withOther(a, b);
    n = DropClosingHits(a, 1, scratch, n);
  } else {
    n = withOther(b, a);
    SwapHitParams(scratch, n);
    n = DropClosingHits(b, 2, scratch, n);
  }
  ConcatPtrLists(hits, scratch);
  FreePtrList(scratch);
  return n;
}

int SelfIntersections(const Curve* c, PtrList* hits) {
  if (c->kind != kCurvePCurve || !g_activeKernels->self) return 0;
  PtrList* scratch = NewPtrList();
  if (!scratch) return 0;
  int n = g_activeKernels->self(c, scratch);
  n = DropClosingHits(c, 1, scratch, n);
  ConcatPtrLists(hits, scratch);
  FreePtrList(scratch);
  return n;
}

// Drops the new hits that lie outside either curve's range.
int KeepInRanges(const Curve* a, const Curve* b, PtrList* hits, int n) {
  int kept = n;
  PtrNode* node = GetLastPtrNode(hits);
  for (int i = 0; i < n && node; ++i) {
    PtrNode* prev = GetPrevPtrNode(node);
    CurveHit* h = HitOf(node);
    if (!InRange(a, h->p1.t) || !InRange(b, h->p2.t)) {
      RemovePtrNode(hits, node);
      FreeCurveHit(h);
      --kept;
    }
    node = prev;
  }
  return kept;
}

}  // namespace

CurveHit* NewCurveHit() { return static_cast<CurveHit*>(KernelAlloc(sizeof(CurveHit))); }

void FreeCurveHit(CurveHit* hit) { KernelFree(hit); }

void FreeCurveHitItem(void* hit) { FreeCurveHit(static_cast<CurveHit*>(hit)); }

CurveHit* AppendNewCurveHit(PtrList* hits, const CurveHit& value) {
  CurveHit* h = NewCurveHit();
  if (!h) return nullptr;
  *h = value;
  if (!AppendPtrListItem(hits, h)) {
    FreeCurveHit(h);
    return nullptr;
  }
  return h;
}

void SetPCurveHitKernels(const PCurveHitKernels* kernels) {
  g_pcurveKernels = kernels ? *kernels : PCurveHitKernels{};
  g_activeKernels = &g_pcurveKernels;
}

bool AddCurveHit(PtrList* hits, const CurveParam* p1, const CurveParam* p2, const Point2* point,
                 double distance, int code, std::uint8_t flag) {
  for (PtrNode* node = GetLastPtrNode(hits); node; node = GetPrevPtrNode(node)) {
    CurveHit* h = HitOf(node);
    // A contact of order m moves its parameter by about the m-th root of a
    // perturbation, so tangencies merge over a wider parameter distance.
    const int m = std::max(h->code, code);
    const double tol = m <= 1 ? ParamResolution
                       : m == 2 ? std::sqrt(ParamResolution)
                                : std::pow(ParamResolution, 1.0 / m);
    if (std::fabs(h->p1.t - p1->t) > tol || std::fabs(h->p2.t - p2->t) > tol) continue;
    if ((code < 0 && h->code > 0) || distance < h->distance) {
      h->point = *point;
      h->distance = distance;
      h->p1 = *p1;
      h->p2 = *p2;
      h->code = code;
    }
    return false;
  }
  return AppendNewCurveHit(hits, {*point, distance, *p1, *p2, code, flag}) != nullptr;
}

void SwapHitParams(PtrList* hits, int n) {
  for (PtrNode* node = FirstOfLast(hits, n); node; node = GetNextPtrNode(node)) {
    CurveHit* h = HitOf(node);
    std::swap(h->p1, h->p2);
  }
}

int RemoveHitsAtParam(const CurveParam* q, int side, PtrList* hits, int n) {
  if (side != 1 && side != 2) return 0;
  int removed = 0;
  PtrNode* node = FirstOfLast(hits, n);
  while (node) {
    PtrNode* next = GetNextPtrNode(node);
    CurveHit* h = HitOf(node);
    const CurveParam& p = side == 1 ? h->p1 : h->p2;
    if (h->code > 0 && p.j == q->j && std::fabs(p.t - q->t) <= ParamResolution) {
      RemovePtrNode(hits, node);
      FreeCurveHit(h);
      ++removed;
    }
    node = next;
  }
  return removed;
}

int IntersectCurves(const Curve* a, const Curve* b, PtrList* hits) {
  if (a == b) return SelfIntersections(a, hits);
  if (!BoxesOverlap(&a->box, &b->box)) return 0;
  const auto served = [](const Curve* c) { return IsLineOrArc(c) || c->kind == kCurvePCurve; };
  if (!served(a) || !served(b)) return 0;  // corners meet nothing
  int n;
  if (IsLineOrArc(a) && IsLineOrArc(b)) {
    RawHits h;
    n = SolveCarriers(a, b, h);
    // Coincident carriers are answered by the overlap, already within the ranges.
    if (n < 0) return a->kind == b->kind ? AppendOverlap(a, b, hits) : -1;
    n = AppendLineArcHits(a, b, h, n, hits);
  } else {
    n = PCurveHits(a, b, hits);
  }
  return KeepInRanges(a, b, hits, n);
}

int IntersectCurveCarriers(const Curve* a, const Curve* b, PtrList* hits) {
  if (a == b) return SelfIntersections(a, hits);
  if (IsLineOrArc(a) && IsLineOrArc(b)) {
    RawHits h;
    const int n = SolveCarriers(a, b, h);
    return n < 0 ? -1 : AppendLineArcHits(a, b, h, n, hits);
  }
  if (a->kind != kCurvePCurve && b->kind != kCurvePCurve) return 0;
  if (!IsLineOrArc(a) && a->kind != kCurvePCurve) return 0;
  if (!IsLineOrArc(b) && b->kind != kCurvePCurve) return 0;
  return PCurveHits(a, b, hits);
}

int IntersectCurvesToArrays(const Curve* a, const Curve* b, double* ta, double* tb, Point2* points,
                            int* codes, std::uint8_t* flags) {
  if (!BoxesOverlap(&a->box, &b->box)) return 0;
  if (a == b) return -25;
  if (!IsLineOrArc(a) || !IsLineOrArc(b)) return -4;
  RawHits h;
  const int n = SolveCarriers(a, b, h);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (!InRange(a, h.ta[i]) || !InRange(b, h.tb[i])) continue;
    ta[kept] = h.ta[i];
    tb[kept] = h.tb[i];
    points[kept] = h.points[i];
    codes[kept] = h.codes[i];
    if (flags) flags[kept] = h.flags[i];
    ++kept;
  }
  return n < 0 ? n : kept;
}
