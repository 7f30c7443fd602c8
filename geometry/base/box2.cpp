/*
 * Makes, widens, joins and tests axis-aligned boxes. Results go into storage the caller passes and
 * come back as the return value, so calls can be nested; NewBox2 alone allocates, and its box is
 * given back with FreeBox2. BoxOfPoints seeds a box with one point and widens it by the rest,
 * while the overlap tests all end in BoxesOverlapBy with different margins.
 */
#include "geometry/base/box2.h"

#include <cmath>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"

Box2* NewBox2(const Point2* min, const Point2* max) {
  auto* b = static_cast<Box2*>(KernelAlloc(sizeof(Box2)));
  if (b) *b = {min->x, min->y, max->x, max->y};
  return b;
}

void FreeBox2(Box2* b) { KernelFree(b); }

Box2* SetBoxToPoint(Box2* b, const Point2* p) {
  *b = {p->x, p->y, p->x, p->y};
  return b;
}

// Needs xmin <= xmax and ymin <= ymax, as SetBoxToPoint leaves them: the else skips the upper side
// once the lower one has moved.
Box2* ExtendBoxByPoint(Box2* b, const Point2* p) {
  if (p->x < b->xmin)
    b->xmin = p->x;
  else if (p->x > b->xmax)
    b->xmax = p->x;
  if (p->y < b->ymin)
    b->ymin = p->y;
  else if (p->y > b->ymax)
    b->ymax = p->y;
  return b;
}

Box2* ExtendBoxByBox(Box2* b1, const Box2* b2) { return UnionBoxes(b1, b2, b1); }

// out may be b1 or b2, as ExtendBoxByBox uses it: all four values are worked out before any is
// stored.
Box2* UnionBoxes(const Box2* b1, const Box2* b2, Box2* out) {
  *out = {std::fmin(b1->xmin, b2->xmin), std::fmin(b1->ymin, b2->ymin),
          std::fmax(b1->xmax, b2->xmax), std::fmax(b1->ymax, b2->ymax)};
  return out;
}

Box2* CopyBox2(const Box2* b, Box2* out) {
  *out = *b;
  return out;
}

Box2* GrowBox(Box2* b, double margin) {
  b->xmin -= margin;
  b->ymin -= margin;
  b->xmax += margin;
  b->ymax += margin;
  return b;
}

Point2* BoxCentre(const Box2* b, Point2* out) {
  return MakePoint2((b->xmin + b->xmax) / 2, (b->ymin + b->ymax) / 2, out);
}

Box2* SetBoxFromCentre(Box2* b, const Point2* centre, double width, double height) {
  const double cx = centre ? centre->x : 0;
  const double cy = centre ? centre->y : 0;
  const double hw = std::fabs(width) / 2;
  const double hh = std::fabs(height) / 2;
  *b = {cx - hw, cy - hh, cx + hw, cy + hh};
  return b;
}

// The margin counts once per gap, not once per box: sides at 1 and 3 meet with margin 2. Touching
// counts as overlap.
bool BoxesOverlapBy(const Box2* b1, const Box2* b2, double margin) {
  if (b2->xmin - margin > b1->xmax) return false;
  if (b1->xmin - margin > b2->xmax) return false;
  if (b2->ymin - margin > b1->ymax) return false;
  if (b1->ymin - margin > b2->ymax) return false;
  return true;
}

bool BoxesOverlap(const Box2* b1, const Box2* b2) { return BoxesOverlapBy(b1, b2, PointTolerance); }

bool BoxesOverlapWithin(const Box2* b1, const Box2* b2, double distance) {
  return BoxesOverlapBy(b1, b2, distance + PointTolerance);
}

bool PointInBox(const Box2* b, const Point2* p, double margin) {
  return p->x >= b->xmin - margin && p->x <= b->xmax + margin && p->y >= b->ymin - margin &&
         p->y <= b->ymax + margin;
}

Box2* BoxOfPoints(const Point2* points, int n, Box2* out) {
  SetBoxToPoint(out, &points[0]);
  for (int i = 1; i < n; ++i) ExtendBoxByPoint(out, &points[i]);
  return out;
}

double BoxSpan(const Box2* b) { return std::fabs(b->xmax - b->xmin) + std::fabs(b->ymax - b->ymin); }
