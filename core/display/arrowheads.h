#pragma once
// The drawing operations that dimensions and annotations share: arrowheads
// chosen by an arrow code, leader lines, the readable text angle, the
// straight and the arc dimension line, and tolerance texts. Each only
// appends to the primitive buffer with the current pen; none empties it.
#include "core/display/primitive_buffer.h"
#include "core/display/view_transform.h"

#include <cmath>
#include <cstddef>
#include <string_view>

namespace jv {

class DrawContext;


// The dimension settings as the settings store keeps them (paper mm).
struct DimensionSettings {
  double ArrowLen = 2.5;
  double ArrowWidth = 1.0;
  double DimOutLen = 5.0;
  double DimOverLen = 2.0;
  double DimSpace = 1.0;
  double DimTextShift = 0.5;
  double DimDotDia = 2.0;
  double FontFac = 1.0;
};

// The settings turned into drawing lengths by the page's size factor, so
// that composite elements keep their printed size on pages of any scale.
struct ScaledSizes {
  double SizeFactor = 1.0;
  double FontFac = 1.0;
  double ScaledArrowLen = 0;        // AL
  double ScaledArrowHalfWidth = 0;  // AW
  double ScaledDotRadius = 0;       // DR
  double ScaledDimOutLen = 0;       // OUT
  double ScaledDimOverLen = 0;      // OVER
  double ScaledDimSpace = 0;        // GAP
  double ScaledDimTextShift = 0;    // SHIFT
  double ScaledTextStep = 0;        // CW: one byte of a value text
  double ValueTextHeight = 0;       // paper mm
  double ToleranceTextHeight = 0;   // paper mm
};

ScaledSizes UpdateScaledSizes(const DimensionSettings& s, double sizeFactor);

// Where an expansion appends: the buffer, the pen in force and the sizes.
struct ExpansionTarget {
  PrimitiveBuffer& Buffer;
  DrawContext& Pen;
  ScaledSizes Sizes;
};

// Small vector arithmetic for the constructions.
inline DPoint operator+(DPoint a, DPoint b) { return {a.x + b.x, a.y + b.y}; }
inline DPoint operator-(DPoint a, DPoint b) { return {a.x - b.x, a.y - b.y}; }
inline DPoint operator*(double k, DPoint a) { return {k * a.x, k * a.y}; }
inline DPoint Direction(double angle) { return {std::cos(angle), std::sin(angle)}; }
DPoint UnitFrom(DPoint from, DPoint to);  // (0, 0) for coinciding points
double Distance(DPoint a, DPoint b);

// Appending helpers; texts take their height in paper millimetres.
void AppendLine(ExpansionTarget& t, DPoint a, DPoint b);
void AppendCircle(ExpansionTarget& t, DPoint c, double r);
void AppendArc(ExpansionTarget& t, DPoint c, double r, double start, double end);
void AppendText(ExpansionTarget& t, DPoint at, double angle, double height, std::string_view text, bool slant);

// Text run width W of a value text of `valueBytes` bytes and its tolerance texts.
double TextRunWidth(const ScaledSizes& s, std::size_t valueBytes, std::string_view lower, std::string_view upper);

// The head of an arrow code at E. `axis` points from the head's body to its
// tip; `datumNormal` and `datumApex` place a datum triangle; `slashAngle`
// is the direction of a slash.
void AddArrowHead(ExpansionTarget& t, int code, DPoint e, DPoint axis, DPoint datumNormal, DPoint datumApex,
                  double slashAngle);

void AddArrowLine(ExpansionTarget& t, DPoint s, DPoint e, int code);
// The text angle for a text along p1 -> p2; false when it was turned.
bool ReadableAngle(DPoint p1, DPoint p2, double& angle);
// The straight dimension line; returns the text angle.
double AddDimensionLine(ExpansionTarget& t, DPoint p1, DPoint p2, DPoint text, double runWidth, int code1, int code2);
void AddAngleDimensionArc(ExpansionTarget& t, DPoint m, double a1, double a2, DPoint text, double halfWidth,
                          int code1, int code2);
void AddToleranceTexts(ExpansionTarget& t, DPoint base, double angle, std::size_t valueBytes, std::string_view lower,
                       std::string_view upper, bool slant);

}  // namespace jv
