#pragma once
// Window tests of the selection windows (window trap, area delete,
// stretch): does an element, or a buffer of primitives, touch a window?
#include <functional>

#include "core/display/primitive_buffer.h"
#include "core/model/drawing.h"

namespace jv {

// A window with its corners in order (left <= right, bottom <= top).
struct TrapWindow {
  double Left = 0, Bottom = 0, Right = 0, Top = 0;
};

TrapWindow OrderedWindow(double x1, double y1, double x2, double y2);
// Inside or on the border.
bool PointInWindow(const TrapWindow& w, double x, double y);
// The points of the arc from `start` every 0.087 rad while below `end`; the
// first inside ends the search. A circle is the arc 0 to 2 pi (73 points).
bool ArcPointsInWindow(const TrapWindow& w, double cx, double cy, double r, double start, double end);

// True when any primitive of the buffer has a part in the window: points
// and texts by their first point, lines by any part, circles, dots and
// arcs by their points every 0.087 rad; arrow triangles never.
bool PrimitivesInRect(const PrimitiveBuffer& b, double left, double bottom, double right, double top);

// The window test by element type. `expand` fills `buffer` with a symbol,
// dimension or annotation and answers false when it could not.
using ExpandInto = std::function<bool(const jv::tgDrawBase&)>;
bool ElementTouchesWindow(const jv::Drawing& d, const jv::tgDrawBase& e, const TrapWindow& w,
                          PrimitiveBuffer& buffer, const ExpandInto& expand);

// Whether an element takes part in a selection window at all: on screen at
// its last drawing, not deleted, on the current page, and on the current
// layer (`currentLayerOnly`) or a visible layer of the current page.
bool WindowCandidate(const jv::Drawing& d, const jv::tgDrawBase& e, bool currentLayerOnly);

}  // namespace jv
