// Owners and builders shared by the offset and region tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/list_owners.h"
#include "geometry/contours/offset_options.h"
#include "tests/pi.h"

using RegionsOwner = RegionListOwner;

struct ContoursFree {
  void operator()(PtrList* l) const { FreePtrListAndItems(l, FreeContourItem); }
};
using ContoursOwner = std::unique_ptr<PtrList, ContoursFree>;

struct SetFree {
  void operator()(ContourSet* s) const { FreeContourSet(s); }
};
using SetOwner = std::unique_ptr<ContourSet, SetFree>;

struct OptionsFree {
  void operator()(OffsetOptions* o) const { FreeOffsetOptions(o); }
};
using OptionsOwner = std::unique_ptr<OffsetOptions, OptionsFree>;

// Tests at the resolution the pocket commands set.
class PocketResolutionTest : public ::testing::Test {
 protected:
  void SetUp() override { SetResolution(1e-6); }
  KernelToleranceScope scope_;
};

inline Contour* Polygon(std::initializer_list<Point2> pts) {
  std::vector<Point2> v(pts);
  return ContourFromPolygon(v.data(), static_cast<int>(v.size()));
}

// The wavy outline through (100·m·cos θ, 60·m·sin θ), m = 1 + 0.03·sin 7θ,
// at n equal steps of θ: counter-clockwise, star-shaped about the origin.
inline std::vector<Point2> WavyOutline(int n) {
  std::vector<Point2> pts;
  for (int k = 0; k < n; ++k) {
    const double t = 2 * kPi * k / n;
    const double m = 1 + 0.03 * std::sin(7 * t);
    pts.push_back({100 * m * std::cos(t), 60 * m * std::sin(t)});
  }
  return pts;
}
