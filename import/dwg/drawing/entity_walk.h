// The walk of a loaded CAD model into elements of the current page: lines,
// arcs, circles and texts; everything else gives nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/model/drawing.h"
#include "core/model/model_settings.h"

namespace jv::dwg {

class TcdDXFConverter;

// The drawing's colour index of a COLORREF (low 24 bits only); colours the
// drawing has no index for take `autoPen`.
int RGBToColorIndex(uint32_t Color, int AutoPen);

struct ImportTarget {
  jorvak::Drawing& drawing;
  jorvak::ModelSettings rules;
  // Makes the named layer current before an entity's elements are made;
  // false leaves the entity out.
  std::function<bool(const std::string&)> selectLayer;
};

// Walks the converter's current layout with inserts expanded and makes the
// elements in the drawing's current page and layer.
void WalkIntoDrawing(TcdDXFConverter& Converter, ImportTarget& Target);

}  // namespace jv::dwg
