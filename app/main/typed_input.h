#pragma once
// What Enter in the command input box makes of the box's text, before any
// window is involved: a value, coordinates or a text to send, an evaluated
// expression to show, or a beep. Numbers are read by the one rule of typed
// numbers (platform/text/typed_number.h), as in every other field.
#include <cstdint>
#include <optional>
#include <string>

#include "core/window/input_state.h"

namespace jv {

class TEasyCalc;

struct TypedInput {
  // PastTheNumbers: a number (or a coordinate) larger than a double holds.
  enum class Kind { Nothing, Beep, Show, Value, Point, Text, PastTheNumbers };
  Kind kind = Kind::Nothing;
  double value = 0;       // Value
  WorldPoint point;       // Point, as typed (no origin added)
  std::string text;       // Show: the box's new text; Text: the text to send
};

// Reads the box's text for a step with the given input flags.
TypedInput ReadTypedInput(const std::string& boxText, int32_t inputFlags, TEasyCalc& calc);

// A text is an expression when an operator stands after its first character;
// the sign of a number's exponent (1e-3) is none.
bool IsExpression(const std::string& text);

// The general number format of evaluated results (up to 15 significant digits).
std::string GeneralNumber(double value);

// Where typed coordinates are measured from: the machining origin on the CAM
// page, else the local origin when one is set, except in the edit commands.
WorldPoint TypedPointInDrawing(WorldPoint typed, bool camPage, WorldPoint machiningOrigin,
                               const LocalOriginState& local, int32_t commandNo);

}  // namespace jv
