// Which closed figure a pick of the island pocket means. The pick decides:
// the outline is the figure the pick lies on, on the pick's side (the
// smallest that holds the pick, or, picked from outside, the smallest
// across the line); an island is the whole figure picked, lines drawn
// inside it adding nothing (of the figures through the line that no other
// line runs across and that were not collected already, one drawn on its
// own, with no line inside, before one round lines; then the one the pick
// lies in; then the smallest). Where that leaves two figures alike, the
// chain asks.
#pragma once

#include <span>
#include <vector>

#include "core/contours/contour_buffer.h"

#include "core/model/drawing.h"

namespace jv {

enum class PocketFigureRole { Outline, Island };

struct PocketFigure {
  enum class Way {
    Follow,  // chain `route` from its first element without asking
    Ask,     // the pick leaves a choice: chain from the picked element, asking at branches
    Open,    // no closed figure runs through the pick
  };
  Way way = Way::Ask;
  std::vector<int> route;  // the elements in chain order; route[0] starts the chain
};

// `collected`: the contours picked before, which an island ranks last.
PocketFigure PocketFigureAtPick(const Drawing& d, int element, double x, double y, PocketFigureRole role,
                                const std::vector<std::span<const tgContour>>& collected = {});

}  // namespace jv
