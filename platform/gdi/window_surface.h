#pragma once
// The window canvas and the back bitmap of a drawing window or panel: two
// images the size of the client area with a canvas on each. Full redraws
// draw on the back bitmap and copy it over at once; paint events only copy
// the window image to the screen.
#include "platform/gdi/canvas.h"

#include <QImage>

namespace jv {

class WindowSurface {
 public:
  WindowSurface() = default;
  WindowSurface(const WindowSurface&) = delete;  // the canvases point into it
  WindowSurface& operator=(const WindowSurface&) = delete;

  QImage Window;
  QImage Back;
  Canvas WindowCanvas{&Window};
  Canvas BackCanvas{&Back};

  // New blank images after the client area changed size; the canvases keep
  // their pens, brushes and fonts.
  void Resize(int width, int height, QRgb fill);
  void CopyBackToWindow();
};

}  // namespace jv
