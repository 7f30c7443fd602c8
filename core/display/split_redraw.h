#pragma once
// The full redraw of a large page in parts: the page's elements are cut into
// consecutive ranges in index order, each drawn on its own thread with its
// own canvas and context onto an image of the window's size, and the images
// are laid over the window's in range order. Each part draws with the very
// coordinates, clipping and pens of the one-thread redraw, so the pixels are
// the same; what would depend on the state an earlier part leaves behind, or
// on the pixels below, is drawn on one thread.
#include "core/display/element_drawing.h"

#include <optional>
#include <vector>

namespace jv {

// The page drawn as DrawPageElements draws it, in parts; nothing (and
// nothing drawn) when the page or the canvas is not for drawing in parts.
std::optional<std::vector<int>> DrawPageElementsInParts(DrawContext& dc, jv::Drawing& d, int hiddenElement,
                                                        bool backLayerColor, const ElementLook& look,
                                                        const RedrawSplit& split);

}  // namespace jv
