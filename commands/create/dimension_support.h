#pragma once
// What the dimension commands share: the style a new dimension takes from
// the main window and the settings.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "commands/create/command_support.h"
#include "core/window/draw_form.h"

namespace jv {

// Colour, width, arrowheads, text slant and centring of a new dimension.
struct DimensionStyle {
  int colour = 0;
  int width = 1;
  uint8_t arrow = 0;       // the arrow code of the arrow button's choice
  uint8_t textSlant = 0;   // 1 while the text slant button is down
  bool centreText = false; // the text centring button is down
};
DimensionStyle CurrentDimensionStyle();

// Byte length of a text as the centring measures it (CP932 bytes).
inline int TextBytes(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace jv

namespace jv {

// The two steps of a dimension of one picked element: an element of one of
// `types` (kept in `kept`, prompt `firstPrompt`), then the free point of the
// text (prompt `firstPrompt` + 1), where `place` makes the dimension and
// returns its index; then the command restarts, as it does from any later
// step.
using PlaceDimension = std::function<int(const jv::tgDrawBase& picked, DPoint text)>;
void PickAndPlaceSteps(TDrawForm& form, int event, int firstPrompt, std::initializer_list<int> types, int& kept,
                       const PlaceDimension& place);

}  // namespace jv
