// Where two curves meet: the one entry point the contour engine uses, the
// hit record it reads, the merging of near-duplicate hits and the overlap
// handling of coincident curves.
#pragma once

#include <cstdint>

#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"

// code: the order of contact, 1 a crossing, 2 a tangency (odd transversal,
// even tangential); negative codes mark the ends of an overlap. Parameters
// are on the curve's geometry (0..2 on a circle), not fractions of its range.
struct CurveHit {
  Point2 point;
  double distance;  // a quality measure; the smaller wins when hits merge
  CurveParam p1;
  CurveParam p2;
  int code;
  std::uint8_t flag;  // near tangency, as the solver reported it
};

CurveHit* NewCurveHit();  // uninitialised; null when memory is exhausted
void FreeCurveHit(CurveHit* hit);
void FreeCurveHitItem(void* hit);  // item destructor for lists of hits
// A new record holding value, appended; null (nothing allocated) when memory
// is exhausted.
CurveHit* AppendNewCurveHit(PtrList* hits, const CurveHit& value);

// Appends the hits of a and b (the self-intersections when a is b) to the
// caller's list and returns their number; -1 when the curves coincide and
// are neither two lines nor two arcs.
int IntersectCurves(const Curve* a, const Curve* b, PtrList* hits);

// The same on the curves' whole geometry: no box test and no range filter,
// so a line counts as its whole carrier line and an arc as its circle; -1
// (nothing appended) when the geometries coincide.
int IntersectCurveCarriers(const Curve* a, const Curve* b, PtrList* hits);

// Merges one hit into the list; true only when a new record was appended.
bool AddCurveHit(PtrList* hits, const CurveParam* p1, const CurveParam* p2, const Point2* point,
                 double distance, int code, std::uint8_t flag);

void SwapHitParams(PtrList* hits, int n);
// Among the last n hits, frees those with a positive code at q on side 1 (p1)
// or 2 (p2); returns how many.
int RemoveHitsAtParam(const CurveParam* q, int side, PtrList* hits, int n);

// Lines and arcs only, into arrays with room for two hits: 0 for boxes
// apart, -25 for a curve with itself, -4 for another kind.
int IntersectCurvesToArrays(const Curve* a, const Curve* b, double* ta, double* tb, Point2* points,
                            int* codes, std::uint8_t* flags);

// The pcurve kernels live with the pcurve geometry and plug in here; the
// built-in ones (kPCurveHitKernels, pcurve_curve.h) are in place from the
// start. Each appends CurveHits with the pcurve's parameters in p1 and
// returns their number; setting null unplugs them (a pcurve meets nothing).
struct PCurveHitKernels {
  int (*withLine)(const Curve* pcurve, const Curve* line, PtrList* hits);
  int (*withArc)(const Curve* pcurve, const Curve* arc, PtrList* hits);
  int (*withPCurve)(const Curve* a, const Curve* b, PtrList* hits);
  int (*self)(const Curve* pcurve, PtrList* hits);
};
void SetPCurveHitKernels(const PCurveHitKernels* kernels);
