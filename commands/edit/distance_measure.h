#pragma once
// The measurement between two picks of the distance analysis.
#include "core/model/draw_base.h"

namespace jv::edit {

// A pick: a snapped point or an element whose record was copied at the
// pick; `clickX/Y` is where the user clicked.
struct MeasurePick {
  bool isElement = false;
  jv::tgDrawBase record;
  double x = 0, y = 0;  // a point pick
  double clickX = 0, clickY = 0;
};

struct Measurement {
  enum Status { kDistance, kAngle, kSameCircle, kZero } status = kDistance;
  enum Form { kPlain, kWithParts, kWithCentreDistance } form = kPlain;
  double d = 0;       // the distance, or the angle in degrees
  double partX = 0, partY = 0;
  double centreDistance = 0;
};

Measurement Measure(const MeasurePick& first, const MeasurePick& second);

}  // namespace jv::edit
