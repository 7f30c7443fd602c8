#pragma once
// What a linear DIMENSION of another program's drawing means by its
// definition points and its text, for the readers that draw one whose block
// is missing: the CAD engine (File > Open, the start-up read, the DWG-read
// item) and the DXF-read item read it alike.
//
// Points as the format gives them: P10 on the dimension line where one of
// the extension lines meets it, P13 and P14 the origins of the two
// extension lines; a rotated dimension's line runs at its angle, an
// aligned one's along P13-P14.

#include <string>
#include <string_view>

namespace jv {

struct DimensionPoint {
  double x = 0, y = 0;
};

struct LinearDimensionDefinition {
  // A rotated or aligned dimension of finite points whose line has a
  // direction and that measures something: the only kind drawn from its
  // points.
  bool drawn = false;
  DimensionPoint along;              // unit direction of the dimension line
  DimensionPoint across;             // unit direction from the extension lines' origins to the line
  DimensionPoint foot13, foot14;     // where the extension lines meet the dimension line
  double measure = 0;                // the distance between the two feet
};

// `type`: group 70 of the dimension, its low three bits the kind (0
// rotated, 1 aligned); `degrees`: a rotated dimension's angle (group 50).
LinearDimensionDefinition LinearDimensionOf(int type, double degrees, DimensionPoint p10, DimensionPoint p13,
                                            DimensionPoint p14);

// The measurement as a built dimension shows it: four decimals, fewer when
// the number has more than three integer digits (seven significant digits
// at most).
std::string DimensionMeasureText(double measure);

// The text a dimension shows, by its group 1 `given` and its measurement
// text: none given or "<>" is the measurement, "<>" inside a text stands
// for it, one space shows no text, any other text replaces it.
std::string DimensionShownText(std::string_view given, std::string_view measure);

}  // namespace jv
