#pragma once
// Makes the consecutive entries of a closed chained contour meet exactly.
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/model/draw_base.h"

namespace jv::edit {

struct ContourRepair {
  bool tooLong = false;  // no room for the two wrap entries
  int repairs = 0;
  std::vector<jv::tgPoint> joints;  // where each repair met
};

// Repairs the joints in place. The buffer afterwards holds the closing
// entries as well; the contour itself is at places 1 to n (the count
// before) and is unchanged when the result is too long.
ContourRepair RepairContour(jv::ContourBuffer& b);

}  // namespace jv::edit
