/*
 * Builds families of offsets from one contour, either as a chain of single contours or as a list
 * per step, and closed shapes put together from a few curves. In the repeats each step offsets the
 * result of the step before, so one that yields nothing ends the chain. The slot and the edge
 * bands both gather loose curves into an array and hand it to one helper, which builds a contour
 * and frees the curves.
 */
#include "geometry/contours/offset_repeats.h"

#include <cmath>

#include "geometry/base/curve.h"
#include "geometry/base/curve_edit.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/region_boolean.h"

namespace {

// q lies |d| from p across the unit tangent t.
bool BesideAt(const Point2& p, const Point2& q, const Point2& t, double d) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double n = std::hypot(t.x, t.y);
  if (n <= 0) return false;
  const double along = (dx * t.x + dy * t.y) / n;
  // Both tests are needed: with t = (1, 0) and d = 2, q - p = (0, -2) passes, while (2, 0) has the
  // right length but lies along the tangent. The side is not checked.
  return std::fabs(along) <= PointTolerance &&
         std::fabs(std::hypot(dx, dy) - std::fabs(d)) <= PointTolerance;
}

// The tangents are those of next, so each of its ends must lie square across from the matching end
// of previous. An end that cannot be read counts as no match.
bool LiesBeside(const Contour* previous, const Contour* next, double d) {
  Point2 p0, p1, q0, q1, t0, t1;
  if (!GetContourStartPoint(previous, &p0) || !GetContourEndPoint(previous, &p1)) return false;
  if (!GetContourStartPointTangent(next, &q0, &t0) || !GetContourEndPointTangent(next, &q1, &t1))
    return false;
  return BesideAt(p0, q0, t0, d) && BesideAt(p1, q1, t1, d);
}

Contour* ContourOfCurveArray(Curve** curves, int n) {
  PtrList* list = NewPtrList();
  if (!list) return nullptr;
  // Null entries are skipped, so a partly filled array still goes through. A curve the list could
  // not take is freed here, since freeing the list reaches only its own items.
  for (int i = 0; i < n; ++i)
    if (curves[i] && !AppendPtrListItem(list, curves[i])) FreeCurve(curves[i]);
  Contour* c = BuildContourFromCurves(nullptr, list, nullptr, 10 * PointTolerance);
  FreePtrListAndItems(list, FreeCurveItem);
  return c;
}

}  // namespace

int RepeatContourOffset(const Contour* c, double d, int count, const OffsetOptions* options,
                        Contour** slots) {
  if (count <= 0 || !slots) return 0;
  // Cleared before anything can fail, so that after an early return the slots not reached read as
  // null.
  for (int i = 0; i < count; ++i) slots[i] = nullptr;
  slots[0] = CopyContour(c, nullptr, nullptr);
  if (!slots[0]) return 0;
  for (int i = 1; i < count; ++i) {
    PtrList* results = OffsetSingleContour(slots[i - 1], d, options, nullptr);
    if (GetPtrListCount(results) == 0) {
      FreePtrList(results);
      // Slots 0 to i-1 are filled here. With i starting at 1, this result cannot be confused with
      // the 0 for a failed copy or the negative no-match result.
      return i;
    }
    Contour* taken = nullptr;
    if (GetPtrListCount(results) == 1) {
      // A lone result is taken without testing where its ends lie; only a choice among several
      // needs LiesBeside, and the first match wins.
      taken = static_cast<Contour*>(GetFirstPtrListItem(results));
    } else {
      for (void* item : PtrItems(results))
        if (!taken && LiesBeside(slots[i - 1], static_cast<Contour*>(item), d))
          taken = static_cast<Contour*>(item);
    }
    for (void* item : PtrItems(results))
      if (item != taken) FreeContour(static_cast<Contour*>(item));
    FreePtrList(results);
    if (!taken) return -i;
    slots[i] = taken;
  }
  return count;
}

int RepeatContourListOffset(const Contour* c, double d, int count, const OffsetOptions* options,
                            PtrList** lists) {
  if (count <= 0 || !lists) return 0;
  for (int i = 0; i < count; ++i) lists[i] = nullptr;
  lists[0] = NewPtrList();
  Contour* copy = CopyContour(c, nullptr, nullptr);
  if (!lists[0] || !copy || !AppendPtrListItem(lists[0], copy)) {
    // Reached with a copy that is in no list, so it is freed here; lists[0], if made, stays with
    // the caller and is empty.
    FreeContour(copy);
    return 0;
  }
  for (int i = 1; i < count; ++i) {
    lists[i] = NewPtrList();
    if (!lists[i]) return i;
    if (!OffsetContourList(lists[i - 1], d, options, lists[i])) {
      // A failed contour leaves the list partial: it counts as empty.
      for (void* item : PtrItems(lists[i])) FreeContour(static_cast<Contour*>(item));
      ClearPtrList(lists[i]);
    }
    // The empty list itself stays in lists[i] for the caller to free.
    if (GetPtrListCount(lists[i]) == 0) return i;
  }
  return count;
}

Contour* SlotContour(const Point2* a, const Point2* b, double d) {
  Curve* line = NewLineCurve(a, b);
  if (!line) return nullptr;
  Curve* parts[4] = {nullptr, nullptr, nullptr, nullptr};
  const bool made = BuildSlotCurves(line, d, parts);
  FreeCurve(line);
  return made ? ContourOfCurveArray(parts, 4) : nullptr;
}

PtrList* BuildEdgeBands(const Contour* c, double d, PtrList* out) {
  if (!c) return out;
  PtrList* bands = NewPtrList();
  if (!bands) return out;
  for (void* item : PtrItems(c->edges)) {
    const auto* e = static_cast<const Edge*>(item);
    // A reversed edge runs against its curve, so the distance changes sign to stay on the same
    // side of the contour.
    Curve* curves[4] = {CopyCurve(e->curve), OffsetCurveSingle(e->curve, e->sense < 0 ? -d : d),
                        nullptr, nullptr};
    Point2 s0, e0, s1, e1;
    if (curves[0] && curves[1] && CurveStartPoint(curves[0], &s0) &&
        CurveEndPoint(curves[0], &e0) && CurveStartPoint(curves[1], &s1) &&
        CurveEndPoint(curves[1], &e1)) {
      curves[2] = NewLineCurve(&e0, &e1);
      curves[3] = NewLineCurve(&s1, &s0);
    }
    Contour* band = ContourOfCurveArray(curves, 4);
    if (!band) continue;
    OrientContour(band, 1);
    ContourSet* region = NewContourSetOfContour(band);
    if (!region) {
      // The band is freed separately only when no region was made of it; afterwards it goes with
      // the region.
      FreeContour(band);
      continue;
    }
    if (!AppendPtrListItem(bands, region)) FreeContourSet(region);
  }
  PtrList* united = UniteRegionList(bands, nullptr);
  FreePtrListAndItems(united, FreeContourSetItem);
  FreePtrListAndItems(bands, FreeContourSetItem);
  return out;
}
