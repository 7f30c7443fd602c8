#pragma once
// The value text of a dimension, the arrow codes behind the arrow menu, and
// the placing of a dimension's text in the middle of its dimension line or
// arc. Plain functions of the record and the settings they are given; the
// drawing window's members of the same names read the main window's
// settings at the moment of the call.
#include <string>

#include "core/model/draw_base.h"

namespace jv {

// The value times `factor`, written as a whole number (rounding mode 0) or
// with 1 to 4 decimals; any other mode gives an empty text. `cutZeros`
// drops trailing zeros after the point, and the point when nothing follows.
std::string FormatDimensionValue(double value, bool cutZeros, int roundingMode, double factor);

// Arrow menu position (0 none .. 7 triangle) to the code elements store,
// and back; anything outside the menu is "none".
int ArrowIndexToCode(int index);
int ArrowCodeToIndex(int code);

// Where the extension lines of a linear dimension (type 16) meet its
// dimension line through the text point: the two ends of the dimension line.
struct Feet {
  double x1, y1, x2, y2;
};
Feet ExtensionFeet(const jv::tgDrawBase& e);

// Of two coordinates the one nearer `reference`; the second at a tie.
double NearerValue(double reference, double first, double second);

// The text point of a linear dimension (type 16) moved onto the middle of
// its dimension line, half the width of a text of `textLength` bytes of
// height `textHeight` before it, so that the text is centred.
void CenterLinearText(jv::tgDrawBase& e, int textLength, double textHeight);
// The text point of an angle or arc-length dimension (type 22) moved to the
// middle of its arc.
void CenterAngleText(jv::tgDrawBase& e);
// Whether the text point lies strictly between the extension lines
// (a dimension of no length counts as inside).
bool LinearTextInside(const jv::tgDrawBase& e);
bool AngleTextInside(const jv::tgDrawBase& e);

}  // namespace jv
