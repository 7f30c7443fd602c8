#pragma once
// The panel's simple 2-D view: scale, pan offset and clip rectangle, the
// conversions between drawing points and pixels, and fitting the view to
// the records. Plain data, so that tests need no window.
#include <cstdint>
#include <span>
#include <vector>

#include "import/panel/panel_store.h"

class TPanelView {
 public:
  // Scale limits of zooming and fitting.
  static constexpr double kMinScale = 1e-5;
  static constexpr double kMaxScale = 1e4;
  // At scale 1 one pixel is 0.28 mm.
  static constexpr double kPixelSize = 0.28;

  double ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
  int32_t CentreX = 0, CentreY = 2;
  int32_t OffsetX = 0, OffsetY = 0;
  double Scale = 1.0;
  double GridPitch = 10.0;

  double PixelsPerUnit() const { return Scale / kPixelSize; }
  void DispPos(double x, double y, double& px, double& py) const;
  void RealPos(int32_t px, int32_t py, double& x, double& y) const;
  // RealPos rounded to the nearest multiple of the grid pitch.
  void GridPos(int32_t px, int32_t py, double& x, double& y) const;
  // Outcode against the clip rectangle: 1 left, 2 right, 4 above, 8 below.
  uint8_t Bit4(double px, double py) const;
  // Changes the scale keeping the point under the centre pixel in place;
  // a scale out of range beeps and returns false.
  bool ScaleCalc(double newScale);
  // Clip rectangle and centre for a client area inside a bevel.
  void SetClientSize(int width, int height, int bevelWidth);
  // Fits the view to the records (dimension and arrow records do not count).
  void AutoScale(const TPanelRecords& records);
};
