/*
 * Keeps the distance overrides of a contour offset: records that give one contour or edge its own
 * distance. A record is found by its key, compared as a bare pointer, so one added with only a
 * point is not found under an edge until BindDistanceOverrides has keyed it. The list owns its
 * records but not the objects their keys point to.
 */
#include "geometry/contours/offset_options.h"

#include <cmath>

#include "geometry/base/affine.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/edge_query.h"

OffsetOptions* NewOffsetOptions() {
  auto* o = static_cast<OffsetOptions*>(KernelAlloc(sizeof(OffsetOptions)));
  if (!o) return nullptr;
  o->distances = nullptr;
  o->cornerStyle = 0;
  return o;
}

// With null options a new object is made, so the caller must keep the returned pointer.
OffsetOptions* SetOffsetCornerStyle(OffsetOptions* options, std::uint8_t style) {
  if (!options && !(options = NewOffsetOptions())) return nullptr;
  options->cornerStyle = style;
  return options;
}

void FreeDistanceOverrideItem(void* record) { KernelFree(record); }

void FreeOffsetOptions(OffsetOptions* options) {
  if (!options) return;
  FreePtrListAndItems(options->distances, FreeDistanceOverrideItem);
  KernelFree(options);
}

PtrNode* AddDistanceOverrideTo(const void* key, const Point2* point, double distance,
                               PtrList* list) {
  if (!list) return nullptr;
  auto* r = static_cast<DistanceOverride*>(KernelAlloc(sizeof(DistanceOverride)));
  if (!r) return nullptr;
  r->key = key;
  r->point = {0, 0};
  if (!key && point) r->point = *point;
  r->distance = distance;
  PtrNode* node = AppendPtrListItem(list, r);
  // The list did not take the record, so it is freed here.
  if (!node) KernelFree(r);
  return node;
}

PtrNode* AddDistanceOverride(const void* key, const Point2* point, double distance,
                             PtrList** list) {
  if (!list) return nullptr;
  // A list made here stays with the caller even when adding the record then fails.
  if (!*list && !(*list = NewPtrList())) return nullptr;
  return AddDistanceOverrideTo(key, point, distance, *list);
}

DistanceOverride* FindDistanceOverride(const PtrList* list, const void* key, double d,
                                       double* out) {
  for (void* item : PtrItems(list)) {
    auto* r = static_cast<DistanceOverride*>(item);
    if (r->key != key) continue;
    // A stored 3 with d = -5 gives -3; with d = 0 it keeps its own sign.
    if (out) *out = std::fabs(d) <= PointTolerance ? r->distance : std::copysign(r->distance, d);
    return r;
  }
  if (out) *out = d;
  return nullptr;
}

DistanceOverride* FindOptionsOverride(const OffsetOptions* options, const void* key, double d,
                                      double* out) {
  return FindDistanceOverride(options ? options->distances : nullptr, key, d, out);
}

// Sizes are compared without signs: d = 2 with overrides -5 and 3 gives 5, and d = -2 gives -5.
// For d about zero the largest keeps its own sign.
double MaxOverrideDistance(double d, const PtrList* list) {
  double m = d;
  for (void* item : PtrItems(list)) {
    const double r = static_cast<DistanceOverride*>(item)->distance;
    if (std::fabs(m) < std::fabs(r)) m = r;
  }
  if (d > PointTolerance) return std::fabs(m);
  if (d < -PointTolerance) return -std::fabs(m);
  return m;
}

void BindDistanceOverrides(const Contour* c, PtrList* overrides, double limit) {
  for (void* item : PtrItems(overrides)) {
    auto* r = static_cast<DistanceOverride*>(item);
    // Bound records are skipped, so over several calls the first contour within limit keeps the
    // record, even if a later one is nearer.
    if (r->key) continue;
    ContourLocation location;
    Point2 foot;
    if (!FindNearestLocation(c, &r->point, true, &location, &foot)) continue;
    if (std::hypot(foot.x - r->point.x, foot.y - r->point.y) <= limit) r->key = location.edge;
  }
}

void SetOverridePointsToEdgeMiddles(PtrList* overrides) {
  for (void* item : PtrItems(overrides)) {
    auto* r = static_cast<DistanceOverride*>(item);
    // The key is taken for an Edge, so the list must hold no contour keys.
    if (r->key) GetEdgeMidPoint(static_cast<const Edge*>(r->key), &r->point);
  }
}

void TransformDistanceOverrides(PtrList* overrides, const AffineTransform* m) {
  for (void* item : PtrItems(overrides)) {
    auto* r = static_cast<DistanceOverride*>(item);
    // The copy keeps input and output apart while mapping; distances are not scaled.
    const Point2 p = r->point;
    AffineMapPoint(m, &p, &r->point);
  }
}
