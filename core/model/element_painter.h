// How the drawing's operations ask the window to draw an element. The model
// never draws by itself; the window passes its painter, tests pass a fake.
#pragma once

namespace jv {

struct Drawing;

inline constexpr int kEraseColour = 17;  // the screen background

class ElementPainter {
 public:
  virtual ~ElementPainter() = default;
  // Draws element `index` in colour index `colour` and tells whether any of
  // it fell inside the window.
  virtual bool DrawElement(const Drawing& d, int index, int colour) = 0;
};

}  // namespace jv
