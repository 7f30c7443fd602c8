#pragma once
// Cohen-Sutherland outcodes in drawing orientation (y up: top >= bottom).

namespace jv {

// 1 left of, 2 right of (replaces 1; both cannot hold), +4 below, +8 above;
// 0 inside or on the border.
int RectOutCode(double left, double top, double right, double bottom, double x, double y);

// 1 when some part of the segment lies inside the rectangle or on its
// border, else 0.
int SegmentInRect(double left, double top, double right, double bottom, double x1, double y1, double x2,
                  double y2);

}  // namespace jv
