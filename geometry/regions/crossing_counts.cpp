/*
 * Counts ray crossings for a contour by adding up the answers of its edge curves, and for a region
 * by adding up those of its contours. Two templates do the walking, and the public functions
 * supply the count for one item as a lambda, with the ray towards +x or along a given direction.
 */
#include "geometry/regions/crossing_counts.h"

#include "geometry/contours/contour_crossings.h"

namespace {

// Sums the per-curve answers; the first negative one is returned at once.
template <class Count>
int SumOverEdges(const Contour* c, Count count) {
  if (!c) return 0;
  int total = 0;
  for (void* item : PtrItems(c->edges)) {
    const Edge* e = static_cast<const Edge*>(item);
    if (!e->curve) continue;
    const int n = count(e->curve);
    // A partial total means nothing once an edge gives a special answer. With several such edges,
    // their order in the list decides which negative value is returned.
    if (n < 0) return n;
    total += n;
  }
  return total;
}

template <class Count>
int SumOverContours(const ContourSet* set, Count count) {
  if (!set) return 0;
  int total = 0;
  for (void* item : PtrItems(set->contours)) {
    const int n = count(static_cast<const Contour*>(item));
    if (n < 0) return n;
    total += n;
  }
  return total;
}

}  // namespace

int CountRayCrossingsOfContour(const Contour* c, const Point2* p, std::uint8_t reportOn) {
  return SumOverEdges(c, [&](const Curve* curve) { return CountRayCrossings(curve, p, reportOn); });
}

int CountRayCrossingsInRegion(const ContourSet* set, const Point2* p, std::uint8_t reportOn) {
  return SumOverContours(
      set, [&](const Contour* c) { return CountRayCrossingsOfContour(c, p, reportOn); });
}

int CountDirectedCrossingsOfContour(const Contour* c, const Point2* p, double cosA, double sinA,
                                    std::uint8_t reportOn) {
  return SumOverEdges(c, [&](const Curve* curve) {
    return CountRayCrossingsInDirection(curve, p, cosA, sinA, reportOn);
  });
}

int CountDirectedCrossingsInRegion(const ContourSet* set, const Point2* p, double cosA, double sinA,
                                   std::uint8_t reportOn) {
  return SumOverContours(set, [&](const Contour* c) {
    return CountDirectedCrossingsOfContour(c, p, cosA, sinA, reportOn);
  });
}
