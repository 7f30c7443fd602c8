// The walk of a loaded CAD model into elements of the current page: lines,
// arcs, circles, ellipses, points and texts; what gives nothing is counted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/model/drawing.h"
#include "core/model/model_settings.h"

namespace jv::dwg {

class TcdDXFConverter;

// The drawing's colour index of a COLORREF (low 24 bits only); colours the
// drawing has no index for take `autoPen`.
int RGBToColorIndex(uint32_t Color, int AutoPen);

struct ImportTarget {
  jv::Drawing& drawing;
  jv::ModelSettings rules;
  // Makes the named layer current before an entity's elements are made;
  // false leaves the entity out.
  std::function<bool(const std::string&)> selectLayer;
  // Out: the kinds of the entities that gave no element, with their
  // counts, the readers' unread ones included.
  std::map<std::string, int> leftOut = {};
};

// Walks the converter's current layout with inserts expanded and makes the
// elements in the drawing's current page and layer. When that layout gives
// nothing, the first other layout that gives something is walked instead.
void WalkIntoDrawing(TcdDXFConverter& Converter, ImportTarget& Target);

}  // namespace jv::dwg
