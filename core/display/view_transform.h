#pragma once
// The view of the drawing window: world millimetres (y up) against screen
// pixels (y down), the rounding every drawing routine relies on, clipping to
// the window, scale changes about the window centre and zoom to fit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace jv {

struct DPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const DPoint&, const DPoint&) = default;
};

struct IPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const IPoint&, const IPoint&) = default;
};

struct ClipRectangle {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// At view scale 1 one pixel is 0.28 mm; the factor is 1/0.28 as the drawing
// code has always held it, in extended precision.
inline constexpr long double kPixelFactor = 3.5714285714285710887L;

// Screen coordinates are cut toward zero when they reach the canvas. Far
// off-screen values (large scales, long polyline steps) are clamped first:
// converting a double beyond the 32-bit range to an integer is undefined.
// The bound leaves room for the small offsets added to pixel positions.
inline constexpr double kPixelLimit = 1.0e9;
inline std::int32_t CutToPixel(double v) {
  if (std::isnan(v)) return 0;
  return std::int32_t(std::clamp(v, -kPixelLimit, kPixelLimit));
}

// The paper sheet of a page as zoom to fit frames it.
struct PageSheet {
  double OriginX = 0;
  double OriginY = 0;
  int PaperCode = 4;    // 0-4 = A0-A4
  int Orientation = 0;  // 0 landscape, 1 portrait
  double PageScale = 1;
};

struct ViewState {
  double ViewScale = 1.0;
  IPoint ViewOffset;
  IPoint ViewCentre;
  ClipRectangle ClipRect;
  double GridPitch = 1.0;
  std::function<void()> Beep;  // the window's beep; tests count it

  // Window centre and clip rectangle after the client area changed size.
  void Resize(int clientWidth, int clientHeight);

  // k = scale times the pixel factor, formed once per conversion.
  double PixelsPerMm() const;
  DPoint WorldToScreen(double x, double y) const;
  DPoint WorldToScreenRounded(double x, double y) const;
  DPoint ScreenToWorld(std::int32_t px, std::int32_t py) const;
  DPoint ScreenToGrid(std::int32_t px, std::int32_t py) const;
  int ClipOutcode(double x, double y) const;
  bool ClipSegment(DPoint& p1, DPoint& p2) const;

  // False (after a beep) for a scale outside 1e-5..10000; the view is kept.
  bool SetScale(double scale);
  // True when the view moved; the caller then redraws the page.
  bool BringPointIntoView(double x, double y);
  // Frames the sheet and the given element points; the caller redraws and
  // shows the scale.
  void ZoomToFit(const PageSheet& sheet, std::span<const DPoint> elementPoints);
};

// The axis directions (0, 90, 180 and 270 degrees) that the counter-clockwise
// sweep from a1 to a2 passes. A sweep that starts and ends in one quadrant
// passes all four when it spans more than half a turn.
struct AxisCrossings {
  bool right = false, top = false, left = false, bottom = false;
};
AxisCrossings SweepAxisCrossings(double a1, double a2);

// The points an arc adds to the zoom-to-fit extent: its two ends and the
// axis points (0, 90, 180, 270 degrees) its sweep passes.
std::vector<DPoint> ArcExtentPoints(double cx, double cy, double r, double a1, double a2);
// `add` for each of those points in the same order, without storing them.
template <class Add> void ForEachArcExtentPoint(double cx, double cy, double r, double a1, double a2, Add&& add) {
  add(DPoint{cx + r * std::cos(a1), cy + r * std::sin(a1)});
  add(DPoint{cx + r * std::cos(a2), cy + r * std::sin(a2)});
  const AxisCrossings c = SweepAxisCrossings(a1, a2);
  if (c.right) add(DPoint{cx + r, cy});
  if (c.top) add(DPoint{cx, cy + r});
  if (c.left) add(DPoint{cx - r, cy});
  if (c.bottom) add(DPoint{cx, cy - r});
}

}  // namespace jv
