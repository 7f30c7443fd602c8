#pragma once
// How the NC view maps program coordinates to pixels: a rotation about the
// X axis (alpha) and the Y axis (beta), a scale and a screen origin, and
// Cohen-Sutherland clipping against the drawing area.
#include <cstdint>

namespace jv {

struct NcViewTransform {
  double Alpha = -0.5, Beta = 0.5;  // radians
  double Scale = 1.0;               // pixels per program unit
  std::int32_t OriginX = 0, OriginY = 0;
  double ClipXMin = 0, ClipYMin = 0, ClipXMax = 0, ClipYMax = 0;

  void ProjectPoint(double x, double y, double z, double& u, double& v) const;
  void WorldToScreen(double u, double v, std::int32_t& px, std::int32_t& py) const;
  // Both at once. The last point is remembered with the view it was taken
  // under: a path's lines start where the one before ended.
  void ScreenPoint(double x, double y, double z, std::int32_t& px, std::int32_t& py) const;
  // Cuts the segment to the clip rectangle; false when nothing of it is left.
  bool ClipLine(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2) const;

 private:
  // The sines and cosines of the angles they were taken for: a drawing
  // projects millions of points under one view.
  mutable double turnAlpha_ = 0, turnBeta_ = 0, cosAlpha_ = 1, sinAlpha_ = 0, cosBeta_ = 1, sinBeta_ = 0;
  struct LastPoint {
    bool valid = false;
    double x = 0, y = 0, z = 0, alpha = 0, beta = 0, scale = 0;
    std::int32_t originX = 0, originY = 0, px = 0, py = 0;
  };
  mutable LastPoint last_;
};

}  // namespace jv
