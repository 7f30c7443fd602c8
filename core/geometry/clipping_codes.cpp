#include "core/geometry/clipping_codes.h"

#include <utility>

namespace jv {

int RectOutCode(double left, double top, double right, double bottom, double x, double y) {
  int code = 0;
  if (x < left) code = 1;
  if (x > right) code = 2;
  if (y < bottom) code += 4;
  if (y > top) code += 8;
  return code;
}

int SegmentInRect(double left, double top, double right, double bottom, double x1, double y1, double x2,
                  double y2) {
  // Each pass moves the outside end onto one border line, so four passes
  // settle any segment; the bound only guards against NaN coordinates.
  for (int pass = 0; pass < 16; ++pass) {
    int c1 = RectOutCode(left, top, right, bottom, x1, y1);
    int c2 = RectOutCode(left, top, right, bottom, x2, y2);
    if (c1 == 0 && c2 == 0) return 1;
    if ((c1 & c2) != 0) return 0;
    if (c2 == 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      c2 = c1;
    }
    if (c2 & 1) {
      y2 += (y1 - y2) * (left - x2) / (x1 - x2);
      x2 = left;
    } else if (c2 & 2) {
      y2 += (y1 - y2) * (right - x2) / (x1 - x2);
      x2 = right;
    } else if (c2 & 8) {
      x2 += (x1 - x2) * (top - y2) / (y1 - y2);
      y2 = top;
    } else {
      x2 += (x1 - x2) * (bottom - y2) / (y1 - y2);
      y2 = bottom;
    }
  }
  return 0;
}

}  // namespace jv
