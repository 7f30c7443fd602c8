#include "platform/gdi/window_surface.h"

namespace jv {

void WindowSurface::Resize(int width, int height, QRgb fill) {
  Window = MakeCanvasImage(width, height, fill);
  Back = MakeCanvasImage(width, height, fill);
}

void WindowSurface::CopyBackToWindow() {
  // A deep copy: the window image must not share pixels with the bitmap that
  // the next redraw draws on.
  Window = Back.copy();
}

}  // namespace jv
