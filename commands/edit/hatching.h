#pragma once
// The hatch lines of the marked boundaries (work mark set on lines,
// circles and arcs): parallel lines one pitch apart, cut into segments by
// pairing their crossings, so that inner boundaries are left out.
#include <vector>

#include "core/model/drawing.h"

namespace jv {

enum class HatchOutcome { Made, TooManyCrossings, TooManySegments };

inline constexpr int kHatchCrossingLimit = 32;
inline constexpr int kHatchSegmentLimit = 1000;

// `angle` in degrees, `pitch` positive. The segments carry single
// precision, as the hatching element keeps them.
HatchOutcome ComputeHatch(const jv::Drawing& d, double angle, double pitch, std::vector<jv::tgP2>& segments);

}  // namespace jv
