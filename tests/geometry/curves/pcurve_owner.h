// A pcurve owned by the test that built it, shared by the pcurve tests.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/curves/pcurve.h"

struct PCurveFree {
  void operator()(PCurve* p) const { FreePCurve(p); }
};
using PCurvePtr = std::unique_ptr<PCurve, PCurveFree>;

// From x, y, bulge rows; the last row needs no bulge.
inline PCurvePtr FromVertices(std::vector<double> v) {
  return PCurvePtr(NewPCurveFromVertices(v.data(), static_cast<int>((v.size() + 1) / 3)));
}

// The bulge of a quarter circle.
inline const double kQuarter = std::tan(std::numbers::pi / 8);
