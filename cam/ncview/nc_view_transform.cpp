/*
 * Turns program points into pixels and cuts pixel lines to the drawing area. A point is rotated
 * into the view, scaled, flipped in y, truncated and then shifted by the origin; ScreenPoint does
 * this in one call, and ClipLine works on such pixels. The const methods write the cached sines
 * and the last point, so two threads must not project through one transform at the same time.
 */
#include "cam/ncview/nc_view_transform.h"

#include <cmath>

namespace jv {

namespace {

// Pixel values are kept far inside the int range: zooming in has no limit,
// and the axes reach 5000 units out.
constexpr double kPixelLimit = 1e8;

std::int32_t TruncPixel(double v) {
  // The tests are negated so that NaN, which compares false, ends at the lower limit instead of
  // reaching the cast, which is undefined for it.
  if (!(v > -kPixelLimit)) return static_cast<std::int32_t>(-kPixelLimit);
  if (!(v < kPixelLimit)) return static_cast<std::int32_t>(kPixelLimit);
  return static_cast<std::int32_t>(v);
}

enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

}  // namespace

void NcViewTransform::ProjectPoint(double x, double y, double z, double& u, double& v) const {
  if (Alpha != turnAlpha_) {
    turnAlpha_ = Alpha;
    cosAlpha_ = std::cos(Alpha);
    sinAlpha_ = std::sin(Alpha);
  }
  if (Beta != turnBeta_) {
    turnBeta_ = Beta;
    cosBeta_ = std::cos(Beta);
    sinBeta_ = std::sin(Beta);
  }
  u = cosBeta_ * x + sinBeta_ * z;
  v = cosAlpha_ * y - sinAlpha_ * (-sinBeta_ * x + cosBeta_ * z);
}

void NcViewTransform::WorldToScreen(double u, double v, std::int32_t& px, std::int32_t& py) const {
  px = TruncPixel(u * Scale) + OriginX;
  // Screen y grows downwards, hence the minus. The origin is added after the truncation towards
  // zero: v = 2.57 at scale 10 gives -25 plus OriginY.
  py = TruncPixel(-v * Scale) + OriginY;
}

void NcViewTransform::ScreenPoint(double x, double y, double z, std::int32_t& px, std::int32_t& py) const {
  LastPoint& l = last_;
  if (!(l.valid && x == l.x && y == l.y && z == l.z && Alpha == l.alpha && Beta == l.beta && Scale == l.scale &&
        OriginX == l.originX && OriginY == l.originY)) {
    // ProjectPoint and WorldToScreen written out, to the same roundings:
    // this runs for every point of a drawing.
    if (Alpha != turnAlpha_ || Beta != turnBeta_) {
      // The call is made for the cached sines and cosines it refreshes; its u and v are dropped.
      double u, v;
      ProjectPoint(x, y, z, u, v);
    }
    const double u = cosBeta_ * x + sinBeta_ * z;
    const double v = cosAlpha_ * y - sinAlpha_ * (-sinBeta_ * x + cosBeta_ * z);
    const double su = u * Scale, sv = -v * Scale;
    const bool inside = su > -kPixelLimit && su < kPixelLimit && sv > -kPixelLimit && sv < kPixelLimit;
    l.px = (inside ? static_cast<std::int32_t>(su) : TruncPixel(su)) + OriginX;
    l.py = (inside ? static_cast<std::int32_t>(sv) : TruncPixel(sv)) + OriginY;
    l.valid = true;
    l.x = x, l.y = y, l.z = z;
    l.alpha = Alpha, l.beta = Beta, l.scale = Scale;
    l.originX = OriginX, l.originY = OriginY;
  }
  px = l.px;
  py = l.py;
}

bool NcViewTransform::ClipLine(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2) const {
  const auto code = [this](double x, double y) {
    int c = 0;
    if (x < ClipXMin) c |= kLeft;
    if (x > ClipXMax) c |= kRight;
    if (y < ClipYMin) c |= kTop;
    if (y > ClipYMax) c |= kBottom;
    return c;
  };
  int c1 = code(x1, y1), c2 = code(x2, y2);
  // Each pass moves one end onto a clip edge; four edges end it.
  for (int pass = 0; pass < 8; ++pass) {
    if ((c1 | c2) == 0) return true;
    if (c1 & c2) return false;
    // The ends share no outside bit here, so the other end is not beyond the edge chosen below and
    // the divisor cannot be zero. With a clip area of 0 to 100, the line (-50, 0) to (50, 100)
    // gets y = 0 + 100 * 50 / 100, and its first end becomes (0, 50).
    const int c = c1 ? c1 : c2;
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    double x, y;
    if (c & kTop) {
      x = x1 + dx * (ClipYMin - y1) / dy;
      y = ClipYMin;
    } else if (c & kBottom) {
      x = x1 + dx * (ClipYMax - y1) / dy;
      y = ClipYMax;
    } else if (c & kRight) {
      y = y1 + dy * (ClipXMax - x1) / dx;
      x = ClipXMax;
    } else {
      y = y1 + dy * (ClipXMin - x1) / dx;
      x = ClipXMin;
    }
    if (c == c1) {
      x1 = TruncPixel(x), y1 = TruncPixel(y);
      c1 = code(x1, y1);
    } else {
      x2 = TruncPixel(x), y2 = TruncPixel(y);
      c2 = code(x2, y2);
    }
  }
  return (c1 | c2) == 0;
}

}  // namespace jv
