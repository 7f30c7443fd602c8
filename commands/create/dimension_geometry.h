#pragma once
// Where the dimension commands put their measured points, extension lines
// and angles, on plain element records. Nothing here touches a window.
#include <string>

#include "core/display/view_transform.h"
#include "core/model/draw_base.h"

namespace jv {

// Coordinates, centres and radii closer than this count as equal.
inline constexpr double kDimensionCoincide = 0.00005;
// Measured distances below this make no dimension.
inline constexpr double kDimensionMinDistance = 0.001;

// One input of a linear dimension: the element it designates (a point
// record for a snapped point), where it was picked, and whether Shift was
// held then.
struct DimensionInput {
  jv::tgDrawBase element;
  DPoint pick;
  bool shift = false;
};
DimensionInput SnappedInput(DPoint p);

// The measured points, extension-line angle and value of a linear
// dimension, or the error text that says why there is none.
struct LinearMeasure {
  DPoint first, second;
  double angle = 0;
  double value = 0;
  int errorText = 0;
};

// Whether a line picked first is measured whole: a horizontal line for the
// horizontal dimension, a vertical one for the vertical dimension.
bool MeasuredWhole(const jv::tgDrawBase& line, bool vertical);

// The horizontal dimension (difference in x; extension lines at pi/2) or,
// with `vertical`, the vertical one (difference in y; at 0) of two inputs
// with the text point `t`.
LinearMeasure MeasureAlongAxis(const DimensionInput& a, const DimensionInput& b, DPoint t, bool vertical);

// The true distance of two inputs (points, lines, circles); the extension
// lines stand on the side of `t`.
LinearMeasure MeasureDistance(const DimensionInput& a, const DimensionInput& b, DPoint t);

// The leg of a 45-degree chamfer whose hypotenuse is the line.
double ChamferLeg(const jv::tgDrawBase& line);

// An angle dimension between two lines meeting at `vertex`, each picked at
// a point: the arc runs counter-clockwise from the picked side of the first
// line to the picked side of the second.
struct AngleMeasure {
  double start = 0, end = 0;  // radians, end >= start
  double degrees = 0;
  double firstExtension = 0, secondExtension = 0;  // where each extension line begins
};
AngleMeasure MeasureAngle(const jv::tgDrawBase& first, DPoint firstPick, const jv::tgDrawBase& second,
                          DPoint secondPick, DPoint vertex, DPoint t);

// The X and Y offset texts of a coordinate dimension, the shorter given
// leading blanks so that both are equally long.
void PadToSameLength(std::string& x, std::string& y);

}  // namespace jv
