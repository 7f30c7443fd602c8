#include "platform/gdi/window_surface.h"

#include <cstring>

namespace jv {

void WindowSurface::Resize(int width, int height, QRgb fill) {
  Window = MakeCanvasImage(width, height, fill);
  Back = MakeCanvasImage(width, height, fill);
}

void WindowSurface::CopyBackToWindow() {
  // A deep copy: the window image must not share pixels with the bitmap that
  // the next redraw draws on. Same-sized images copy into the window's own
  // pixels, so a redraw asks for no new memory.
  if (Window.size() == Back.size() && Window.format() == Back.format() &&
      Window.bytesPerLine() == Back.bytesPerLine()) {
    std::memcpy(Window.bits(), Back.constBits(), static_cast<std::size_t>(Back.sizeInBytes()));
  } else {
    Window = Back.copy();
  }
}

}  // namespace jv
