// Options of the contour offset: the corner style and distance overrides
// keyed by a contour or an edge (or located by a point until bound).
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"

struct DistanceOverride {
  const void* key;  // the Contour or Edge; null when located by point
  Point2 point;
  double distance;  // signed
};

// Corner styles: 0 round joins, 1 sharp (two segments), else three segments.
struct OffsetOptions {
  PtrList* distances;  // of DistanceOverride, or null
  std::uint8_t cornerStyle;
};

OffsetOptions* NewOffsetOptions();
OffsetOptions* SetOffsetCornerStyle(OffsetOptions* options, std::uint8_t style);
void FreeOffsetOptions(OffsetOptions* options);
void FreeDistanceOverrideItem(void* record);

// Creates the list when *list is null; returns the new node.
PtrNode* AddDistanceOverride(const void* key, const Point2* point, double distance, PtrList** list);
PtrNode* AddDistanceOverrideTo(const void* key, const Point2* point, double distance,
                               PtrList* list);

// The first record keyed by key, or null. *out gets its distance (with the
// sign of d unless d is about zero), or d when none is found.
DistanceOverride* FindDistanceOverride(const PtrList* list, const void* key, double d, double* out);
DistanceOverride* FindOptionsOverride(const OffsetOptions* options, const void* key, double d,
                                      double* out);

// The largest distance among d and the overrides, with the sign of d.
double MaxOverrideDistance(double d, const PtrList* list);

struct AffineTransform;
struct Contour;
// Every override without a key whose point lies within limit of the
// contour is keyed by the edge nearest to its point.
void BindDistanceOverrides(const Contour* c, PtrList* overrides, double limit);
// Every keyed override's point becomes the middle of its edge.
void SetOverridePointsToEdgeMiddles(PtrList* overrides);
void TransformDistanceOverrides(PtrList* overrides, const AffineTransform* m);
