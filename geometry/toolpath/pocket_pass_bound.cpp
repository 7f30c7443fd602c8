/*
 * Puts upper limits on pocketing work from each region's area and outer box alone, adding up a
 * count per region without building any toolpath.
 */
#include "geometry/toolpath/pocket_pass_bound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/contours/contour.h"
#include "geometry/contours/contour_classify.h"

namespace {

const Contour* OuterOfRegion(const void* region) {
  return static_cast<const Contour*>(GetFirstPtrListItem(static_cast<const ContourSet*>(region)->contours));
}

}  // namespace

double PocketRingBound(const PtrList* regions, double stepOver) {
  // The negated test also catches NaN; infinity then exceeds every finite limit.
  if (!(stepOver > 0)) return HUGE_VAL;
  double rings = 0;
  for (void* item : PtrItems(regions)) {
    const Contour* outer = OuterOfRegion(item);
    if (!outer) continue;
    // A disk of radius r inside fits the box and has no more area.
    const double area = std::fabs(ContourSetArea(static_cast<const ContourSet*>(item)));
    // A 100 by 20 rectangle gives min(25.2, 50, 10) = 10, so step-over 4 counts floor(2.5) + 1 = 3
    // rings.
    const double r = std::min({std::sqrt(area / std::numbers::pi), 0.5 * (outer->box.xmax - outer->box.xmin),
                               0.5 * (outer->box.ymax - outer->box.ymin)});
    rings += std::floor(r / stepOver) + 1;
  }
  return rings;
}

double PocketPassBound(const PtrList* regions, double stepOver) {
  if (!(stepOver > 0)) return HUGE_VAL;
  // Summed as double, since a tiny step-over could overflow an integer count.
  double passes = 0;
  for (void* item : PtrItems(regions))
    if (const Contour* outer = OuterOfRegion(item)) passes += std::floor((outer->box.ymax - outer->box.ymin) / stepOver) + 1;
  return passes;
}
