/*
 * Turns stored records into canvas calls in two stages: the Disp methods take drawing units and
 * map them through the view to pixels, and the Draw methods take pixels, clip them and round them.
 * Paint lays down the background, then the grid, then the records in stored order, so later ones
 * cover earlier ones. Filled shapes skip the segment clipping and reach the canvas as whole
 * polygons, under a brush that PaintRecord sets and takes off again. Two pieces of state carry
 * over between calls: the current pen, which DispText changes and restores, and the last point of
 * DrawPoly, so a curve must open with `start` true.
 */
#include "import/panel/panel_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "core/geometry/geometry_helpers.h"
#include "import/panel/panel_circle_solid.h"
#include "import/panel/panel_geometry_routines.h"

namespace {

// Angle loops end a little early so that rounding of the last step does not
// add a point on top of the closing one.
constexpr double kAngleSlack = 1e-9;

// The index is the panel colour number itself, with nothing taken off: 2 is 0xFF0000. Entries 0
// and 1 are both black.
constexpr std::array<uint32_t, 17> kColors = {
    0x000000, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    0xC00080, 0xC08040, 0xFF8000, 0x80C080, 0x0080FF, 0x8040FF, 0xC0C0C0, 0x808080};

// Angular step of circles and arcs by their radius in pixels: finer for
// larger ones, so that the polygon stays within about a pixel.
double AngleStep(double r) {
  // The steps are radians, from 20° down to a quarter of a degree. A chord strays from its arc by
  // r * (1 - cos(step / 2)): at 16 pixels with 20° that is 0.24, at 600 with 5° it is 0.57.
  if (r < 16) return 0.3490658503988659;
  if (r < 100) return 0.17453292519943295;
  if (r < 600) return 0.08726646259971647;
  if (r < 1280) return 0.03490658503988659;
  if (r < 6400) return 0.017453292519943295;
  if (r < 12800) return 0.008726646259971648;
  return 0.004363323129985824;
}

// Steps from `from` to `to`; one turn at most, whatever the angles.
int StepCount(double from, double to, double step) {
  // A full circle at 20° gives 18, and the callers place points 1 to 17 and then the end point
  // themselves. A span that is zero, negative or NaN gives 0, which leaves just the start and end
  // points joined.
  const double span = std::min(to - from, jv::kTwoPi + step);
  return span > 0 ? static_cast<int>(std::ceil((span - kAngleSlack) / step)) : 0;
}

int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// Two colours the eye hardly tells apart on the pane.
bool NearlyEqual(uint32_t a, uint32_t b) {
  // Every channel must be closer than this. 0xE0E0E0 is 31 from white and counts as equal;
  // 0xC0C0C0 is 63 away and does not.
  constexpr int kNear = 48;
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(a, shift) - Channel(b, shift)) >= kNear) return false;
  return true;
}

// Weights of 3, 6 and 1 tenths for red, green and blue keep the result in 0..255. Pure green gives
// 153 and counts as light, pure red gives 76 and counts as dark.
int Brightness(uint32_t rgb) { return (Channel(rgb, 16) * 3 + Channel(rgb, 8) * 6 + Channel(rgb, 0)) / 10; }

}  // namespace

uint32_t PanelColorRgb(uint8_t color) { return color < kColors.size() ? kColors[color] : 0; }

// Pen changes go through here and not straight to the canvas, because DispText reads the
// remembered style and colour to put the pen back.
void TPanelPainter::SetPen(uint8_t style, uint32_t color) {
  penStyle_ = style;
  penColor_ = color;
  canvas_.SetPen(style, color);
}

// ---- whole picture -----------------------------------------------------------

void TPanelPainter::Paint(const TPanelRecords& records, uint32_t background, bool showGrid, uint32_t gridColor) {
  // Must be set before the first record, since PaintRecord compares each pen colour with it.
  // PaintRecord called on its own uses the value of the last Paint, or white.
  background_ = background & 0xFFFFFF;
  canvas_.SetBrush(true, background);
  // When the clip box overhangs the pane equally on both sides, the margins cancel in the sum:
  // from -10 to 810 gives 800, the pane's width.
  canvas_.FillRect(0, 0, static_cast<int>(view_.ClipRight + view_.ClipLeft),
                   static_cast<int>(view_.ClipBottom + view_.ClipTop), background);
  if (showGrid) {
    // The pitch is in drawing units and shrinks as the scale grows, so the lines stay equally far
    // apart in pixels: 5 units at scale 2, 20 at scale 0.5.
    view_.GridPitch = 10 / view_.Scale;
    const double pitch = view_.GridPitch;
    double gx0, gy0, gx1, gy1;
    view_.GridPos(static_cast<int32_t>(view_.ClipLeft), static_cast<int32_t>(view_.ClipTop), gx0, gy0);
    view_.GridPos(static_cast<int32_t>(view_.ClipRight), static_cast<int32_t>(view_.ClipBottom), gx1, gy1);
    SetPen(0, gridColor);
    // Counted loops: a pitch tiny against the coordinates never stalls them.
    const int columns = static_cast<int>(std::ceil((gx1 - gx0 + 2 * pitch) / pitch));
    // The lines start one pitch before the left border. For a view 100 wide with pitch 10 there
    // are 12 of them, the last at gx0 + 100, the right border.
    for (int i = 0; i < columns; ++i) {
      const double v = gx0 - pitch + i * pitch;
      DispLine(v, gy0 + pitch, v, gy1 - pitch);
    }
    // Drawing Y grows upward, so the top border gy0 is the larger value and the rows are counted
    // up from gy1.
    const int rows = static_cast<int>(std::ceil((gy0 - gy1 + 2 * pitch) / pitch));
    for (int i = 0; i < rows; ++i) {
      const double v = gy1 - pitch + i * pitch;
      DispLine(gx0 - pitch, v, gx1 + pitch, v);
    }
  }
  // Records begin with the hollow brush. The filled kinds below switch it on and must put it back,
  // or the records after them would start with a solid one.
  canvas_.SetBrush(false, 0);
  for (const std::span<const TDrawBase> run : records.Records)
    for (const TDrawBase& record : run) PaintRecord(records, record);
}

void TPanelPainter::PaintRecord(const TPanelRecords& r, const TDrawBase& d) {
  // A pen about the background's colour (white on a white pane, as DXF
  // colour 7 often is) would draw nothing: it draws black on a light pane
  // and white on a dark one, as the import's white conversion does.
  uint32_t color = PanelColorRgb(d.Color);
  // White on a white pane becomes black, while yellow stays, its blue being 255 away. The replaced
  // colour also serves as the brush of filled kinds and the pen of a text's box.
  if (NearlyEqual(color, background_)) color = Brightness(background_) >= 128 ? 0x000000 : 0xFFFFFF;
  SetPen(d.LineStyle, color);
  // All four points and the extra are looked up before the kind is known, so a record's references
  // must be readable even where its kind does not use them.
  const TDPoint p1 = r.Pt(d.P1), p2 = r.Pt(d.P2), p3 = r.Pt(d.P3), p4 = r.Pt(d.P4);
  const TDrawExtra& extra = r.Extra(d);
  // There is no default: a kind without a case here draws nothing.
  switch (d.Kind) {
    case TEntitie::etPoint: DispPoint(p1.X, p1.Y); break;
    case TEntitie::etLine: DispLine(p1.X, p1.Y, p2.X, p2.Y); break;
    case TEntitie::etCircle: DispCircle(p1.X, p1.Y, extra.Radius); break;
    case TEntitie::etArc: DispArc(p1.X, p1.Y, extra.Radius, extra.StartAngle, extra.EndAngle); break;
    case TEntitie::etElps:
      DispElps(p1.X, p1.Y, extra.Rotation, extra.RadiusX, extra.RadiusY, extra.StartAngle, extra.EndAngle);
      break;
    case TEntitie::etSolid:
      canvas_.SetBrush(true, color);
      DispSolid(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
      canvas_.SetBrush(false, 0);
      break;
    case TEntitie::etHatch:
      canvas_.SetBrush(true, color);
      DispHatch(r.List(d.List));
      canvas_.SetBrush(false, 0);
      break;
    case TEntitie::etCircleSolid:
      canvas_.SetBrush(true, color);
      // The curved shape is first turned into a boundary of points, so it is filled by the same
      // routine as a four-cornered solid.
      DispFilled(CircleSolidBoundary(r.CircleSolid(d)));
      canvas_.SetBrush(false, 0);
      break;
    case TEntitie::etSpln: DispSpline(r.List(d.List), d.Closed != 0); break;
    case TEntitie::etDim:
      DispDim(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, extra.Angle, d.Arrow1, d.Arrow2, extra.Text);
      break;
    case TEntitie::etDimPie: DispDimPie(p1.X, p1.Y, p2.X, p2.Y, extra.Radius, d.Arrow1, d.Arrow2, extra.Text); break;
    case TEntitie::etDimR: DispDimR(p1.X, p1.Y, p2.X, p2.Y, extra.Radius, extra.Offset, d.Arrow, extra.Text); break;
    case TEntitie::etDimRin: DispDimRin(p1.X, p1.Y, p2.X, p2.Y, extra.Radius, extra.Offset, d.Arrow, extra.Text); break;
    case TEntitie::etDimAngl:
      DispDimAngl(p1.X, p1.Y, p2.X, p2.Y, extra.StartAngle, extra.EndAngle, extra.Dist1, extra.Dist2, d.Arrow1, d.Arrow2, extra.Text);
      break;
    case TEntitie::etDimCf: DispDimCf(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, d.Arrow, extra.Text); break;
    case TEntitie::etText: DispText(p1.X, p1.Y, extra.Angle, extra.Height, extra.Text); break;
    case TEntitie::etArrow: DispTxArrow(p1.X, p1.Y, p2.X, p2.Y, d.Arrow, extra.Text); break;
    case TEntitie::etSecAr1: DispSecAr1(p1.X, p1.Y, p2.X, p2.Y, d.Arrow); break;
    case TEntitie::etSecAr2: DispSecAr2(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, d.Arrow); break;
    case TEntitie::etSecAr3: DispSecAr3(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y, d.Arrow); break;
    case TEntitie::etBaln: DispBaln(p1.X, p1.Y, p2.X, p2.Y, extra.Radius, d.Arrow, extra.Text); break;
  }
}

// ---- pixel primitives --------------------------------------------------------

void TPanelPainter::DrawPoint(double px, double py) {
  // Bit4 is 0 inside the clip box and otherwise has a bit for each side the point is beyond. A
  // point is not clipped in part: with its centre outside, the whole mark is dropped.
  if (view_.Bit4(px, py) != 0) return;
  const int x = RoundHalfAway(px), y = RoundHalfAway(py);
  // The mark is a square one pixel out from the rounded centre: for (10, 10) it runs from 9 to 11
  // both ways.
  canvas_.MoveTo(x - 1, y + 1);
  canvas_.LineTo(x - 1, y - 1);
  canvas_.LineTo(x + 1, y - 1);
  canvas_.LineTo(x + 1, y + 1);
  canvas_.LineTo(x - 1, y + 1);
}

namespace {

// Cohen–Sutherland: false when nothing of the segment is inside.
bool ClipSegment(const TPanelView& v, double& x1, double& y1, double& x2, double& y2) {
  uint8_t c1 = v.Bit4(x1, y1), c2 = v.Bit4(x2, y2);
  for (int guard = 0; guard < 8; ++guard) {  // each pass moves one end onto a border
    if ((c1 | c2) == 0) return true;
    // A common bit means both ends lie beyond the same side. Testing it first also protects the
    // divisions below: if just one end is beyond a side, the two coordinates differ and the
    // divisor is not zero.
    if (c1 & c2) return false;
    const bool first = c1 != 0;
    const uint8_t c = first ? c1 : c2;
    double x, y;
    if (c & 1) {
      // The border value is assigned, not computed, so rounding cannot leave the end beyond it.
      // With ClipLeft 0, the line from (-50, 50) to (50, 70) is cut to start at (0, 60).
      y = y1 + (y2 - y1) * (v.ClipLeft - x1) / (x2 - x1), x = v.ClipLeft;
    } else if (c & 2) {
      y = y1 + (y2 - y1) * (v.ClipRight - x1) / (x2 - x1), x = v.ClipRight;
    } else if (c & 4) {
      x = x1 + (x2 - x1) * (v.ClipTop - y1) / (y2 - y1), y = v.ClipTop;
    } else {
      x = x1 + (x2 - x1) * (v.ClipBottom - y1) / (y2 - y1), y = v.ClipBottom;
    }
    if (first) {
      // The moved end is classified anew because it may still lie beyond the top or bottom.
      x1 = x, y1 = y, c1 = v.Bit4(x, y);
    } else {
      x2 = x, y2 = y, c2 = v.Bit4(x, y);
    }
  }
  return false;
}

}  // namespace

void TPanelPainter::DrawLine(double px1, double py1, double px2, double py2) {
  // Clipping comes before rounding, so far-off coordinates are cut to the view before they become
  // integers.
  if (!ClipSegment(view_, px1, py1, px2, py2)) return;
  canvas_.MoveTo(RoundHalfAway(px1), RoundHalfAway(py1));
  canvas_.LineTo(RoundHalfAway(px2), RoundHalfAway(py2));
}

void TPanelPainter::DrawPoly(bool start, double px, double py) {
  if (start) {
    canvas_.MoveTo(RoundHalfAway(px), RoundHalfAway(py));
  } else {
    // The test uses the previous point as given, not where the canvas pen stands, which may be a
    // border after a clipped segment.
    const uint8_t c1 = view_.Bit4(lastX_, lastY_), c2 = view_.Bit4(px, py);
    if (c1 & c2) {
      canvas_.MoveTo(RoundHalfAway(px), RoundHalfAway(py));
    } else if (c1 | c2) {
      double x1 = lastX_, y1 = lastY_, x2 = px, y2 = py;
      if (ClipSegment(view_, x1, y1, x2, y2)) {
        // The pen is moved first because the visible piece may begin at a border and not at the
        // previous point.
        canvas_.MoveTo(RoundHalfAway(x1), RoundHalfAway(y1));
        canvas_.LineTo(RoundHalfAway(x2), RoundHalfAway(y2));
      } else {
        canvas_.MoveTo(RoundHalfAway(px), RoundHalfAway(py));
      }
    } else {
      // Both ends are inside, so the pen already stands on the previous point and no move is
      // needed.
      canvas_.LineTo(RoundHalfAway(px), RoundHalfAway(py));
    }
  }
  // Kept unrounded and unclipped, so the next segment is cut along its true line.
  lastX_ = px;
  lastY_ = py;
}

namespace {

bool CircleBoxOutside(const TPanelView& v, double cx, double cy, double r) {
  // A circle is rejected when its bounding box lies wholly beyond one side. One that surrounds the
  // view passes, and its segments are clipped one by one.
  return cx + r < v.ClipLeft || cx - r > v.ClipRight || cy + r < v.ClipTop || cy - r > v.ClipBottom;
}

}  // namespace

void TPanelPainter::DrawCircle(double px, double py, double r) {
  // Written as a negation so that a NaN radius is refused along with zero and negative ones.
  if (!(r > 0) || CircleBoxOutside(view_, px, py, r)) return;
  const double step = AngleStep(r);
  DrawPoly(true, px + r, py);
  const int n = StepCount(0, jv::kTwoPi, step);
  for (int i = 1; i < n; ++i) DrawPoly(false, px + r * std::cos(i * step), py - r * std::sin(i * step));
  // Closes on the same expression as the start, so the two ends meet on the same pixel.
  DrawPoly(false, px + r, py);
}

void TPanelPainter::DrawArc(double px, double py, double r, double startAngle, double endAngle) {
  if (!(r > 0) || CircleBoxOutside(view_, px, py, r)) return;
  const double step = AngleStep(r);
  DrawPoly(true, px + r * std::cos(startAngle), py - r * std::sin(startAngle));
  const int n = StepCount(startAngle, endAngle, step);
  // For 0° to 90° at 50 pixels the step is 10°, so this loop places 10° to 80° and the exact end
  // angle follows after it.
  for (int i = 1; i < n; ++i) {
    const double a = startAngle + i * step;
    DrawPoly(false, px + r * std::cos(a), py - r * std::sin(a));
  }
  DrawPoly(false, px + r * std::cos(endAngle), py - r * std::sin(endAngle));
}

// ---- drawing primitives ------------------------------------------------------

void TPanelPainter::DispPoint(double x, double y) {
  double px, py;
  view_.DispPos(x, y, px, py);
  DrawPoint(px, py);
}

void TPanelPainter::DispLine(double x1, double y1, double x2, double y2) {
  double px1, py1, px2, py2;
  view_.DispPos(x1, y1, px1, py1);
  view_.DispPos(x2, y2, px2, py2);
  DrawLine(px1, py1, px2, py2);
}

void TPanelPainter::DispBox(double x1, double y1, double x2, double y2) {
  DispLine(x1, y1, x2, y1);
  DispLine(x2, y1, x2, y2);
  DispLine(x2, y2, x1, y2);
  DispLine(x1, y2, x1, y1);
}

void TPanelPainter::DispCircle(double cx, double cy, double r) {
  double px, py;
  view_.DispPos(cx, cy, px, py);
  // The radius is in pixels from here on, so the angular step follows the size on the pane.
  DrawCircle(px, py, r * view_.PixelsPerUnit());
}

void TPanelPainter::DispArc(double cx, double cy, double r, double startAngle, double endAngle) {
  double px, py;
  view_.DispPos(cx, cy, px, py);
  DrawArc(px, py, r * view_.PixelsPerUnit(), startAngle, endAngle);
}

void TPanelPainter::DispElps(double cx, double cy, double rotation, double rx, double ry, double startAngle,
                             double endAngle) {
  constexpr double kStep = 0.08726646259971647;  // 5°
  const double c = std::cos(rotation), s = std::sin(rotation);
  auto at = [&](double t, bool start) {
    // The angle is the ellipse's parameter, not the direction from its centre: half axes 4 and 2
    // at 45° give (2.83, 1.41), which lies at about 27°. Rotation is applied after this, then the
    // centre is added.
    const double u = rx * std::cos(t), v = ry * std::sin(t);
    const double x = rotation == 0 ? cx + u : cx + u * c - v * s;
    const double y = rotation == 0 ? cy + v : cy + u * s + v * c;
    double px, py;
    view_.DispPos(x, y, px, py);
    DrawPoly(start, px, py);
  };
  at(startAngle, true);
  const int n = StepCount(startAngle, endAngle, kStep);
  for (int i = 1; i < n; ++i) at(startAngle + i * kStep, false);
  at(endAngle, false);
}

void TPanelPainter::DispSolid(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                              double y4) {
  DispFilled({{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}});
}

void TPanelPainter::DispFilled(const TArrayDPoint& points) {
  std::vector<TPanelPixel> corners;
  corners.reserve(points.size());
  // Starts with all four sides set and keeps those that every corner is beyond. With no corners it
  // stays set, so an empty list never reaches the canvas.
  uint8_t shared = 0xF;
  for (const TDPoint& p : points) {
    double px, py;
    view_.DispPos(p.X, p.Y, px, py);
    shared &= view_.Bit4(px, py);
    corners.push_back({RoundHalfAway(px), RoundHalfAway(py)});
  }
  if (shared) return;
  canvas_.Polygon(corners);
}

void TPanelPainter::DispHatch(const TArrayDPoint& points) {
  std::vector<TPanelPixel> corners;
  corners.reserve(points.size());
  bool inside = false;
  for (const TDPoint& p : points) {
    double px, py;
    view_.DispPos(p.X, p.Y, px, py);
    // The polygon goes to the canvas once at least one corner is in the view. The corners outside
    // are still collected, since the outline needs them.
    inside = inside || view_.Bit4(px, py) == 0;
    corners.push_back({RoundHalfAway(px), RoundHalfAway(py)});
  }
  if (inside) canvas_.Polygon(corners);
}

void TPanelPainter::DispSpline(const TArrayDPoint& points, bool closed) {
  const size_t n = points.size();
  if (n < 2) return;
  // The points with their neighbours before and after, so every segment
  // has the four points its tangents need. The table is as long as the
  // spline needs.
  TArrayDPoint t;
  t.reserve(n + 4);
  if (closed) {
    // Closed A, B, C becomes B C A B C A B, with the curve starting at index 2. The remainder
    // keeps the index valid for two points as well.
    t.push_back(points[(n + n - 2) % n]);
    t.push_back(points[n - 1]);
  } else {
    // Open A, B, C becomes A A B C C. The doubled ends make the curve leave and arrive along its
    // first and last chords.
    t.push_back(points[0]);
  }
  t.insert(t.end(), points.begin(), points.end());
  if (closed) {
    t.push_back(points[0]);
    t.push_back(points[1]);
  } else {
    t.push_back(points[n - 1]);
  }
  const size_t first = closed ? 2 : 1;
  const size_t segments = closed ? n : n - 1;
  auto control = [](TDPoint from, TDPoint ahead, TDPoint behind, double len) {
    const double dx = ahead.X - behind.X, dy = ahead.Y - behind.Y;
    const double d = std::hypot(dx, dy);
    // Moves from the point by `len` parallel to the line through its two neighbours. When these
    // coincide there is no direction, and the point itself is returned instead of dividing by
    // zero.
    return d > 0 ? TDPoint{from.X + len * dx / d, from.Y + len * dy / d} : from;
  };
  auto plot = [&](TDPoint p, bool start) {
    double px, py;
    view_.DispPos(p.X, p.Y, px, py);
    DrawPoly(start, px, py);
  };
  plot(t[first], true);
  for (size_t s = 0; s < segments; ++s) {
    const TDPoint p0 = t[first + s - 1], p1 = t[first + s], p2 = t[first + s + 1], p3 = t[first + s + 2];
    const double len = 0.3 * std::hypot(p2.X - p1.X, p2.Y - p1.Y);
    // At a shared point, the second control of one segment and the first of the next lie on one
    // line on opposite sides, so the curve passes through without a corner.
    const TDPoint c1 = control(p1, p2, p0, len), c2 = control(p2, p1, p3, len);
    // Starts at 1 because the previous segment ended on p1. At 20 the weights are 0, 0, 0 and 1,
    // so each segment ends on its given point.
    for (int i = 1; i <= 20; ++i) {
      const double u = i / 20.0, w = 1 - u;
      const double a = w * w * w, b = 3 * w * w * u, c = 3 * w * u * u, e = u * u * u;
      plot({a * p1.X + b * c1.X + c * c2.X + e * p2.X, a * p1.Y + b * c1.Y + c * c2.Y + e * p2.Y}, false);
    }
  }
}

void TPanelPainter::DispText(double x, double y, double angle, double height, const std::string& text) {
  if (text.empty()) return;
  const double k = view_.PixelsPerUnit();
  // The width is an estimate of half the height per byte: four bytes at 20 pixels high make 40. It
  // serves the visibility test and the substitute box, not the lettering.
  const double h = height * k, w = h / 2 * text.size();
  double px, py;
  view_.DispPos(x, y, px, py);
  // Pixel Y grows downward: along the text (cos, -sin), up (-sin, -cos).
  const double ax = std::cos(angle), ay = -std::sin(angle), ux = -std::sin(angle), uy = -std::cos(angle);
  const std::array<TDPoint, 4> box = {TDPoint{px, py}, {px + w * ax, py + w * ay},
                                      {px + w * ax + h * ux, py + w * ay + h * uy}, {px + h * ux, py + h * uy}};
  uint8_t shared = 0xF;
  for (const TDPoint& c : box) shared &= view_.Bit4(c.X, c.Y);
  // The text is dropped only when all four corners are beyond one side, so text partly in view is
  // still drawn.
  if (shared) return;
  const int hp = RoundHalfAway(height * view_.Scale / TPanelView::kPixelSize);
  // Heights of 4 to 1000 pixels are drawn as letters.
  if (hp > 3 && hp < 1001) {
    if (angle < 0) angle += jv::kTwoPi;
    canvas_.SetBrush(false, 0);
    // The canvas takes tenths of a degree: 30° is passed as 300, and -90°, raised by a turn above,
    // as 2700.
    canvas_.TextOut(RoundHalfAway(px), RoundHalfAway(py), RoundHalfAway(angle * 180 / std::numbers::pi * 10), hp, text);
    return;
  }
  // Too small or too large to read: the box with its diagonals.
  const uint8_t style = penStyle_;
  // This overwrites the remembered style, so the old one is saved first and restored at the end
  // for whatever the same record draws next.
  SetPen(4, penColor_);
  // DrawLine clips each edge, so a box far larger than the view is drawn only where it crosses it.
  for (int i = 0; i < 4; ++i) DrawLine(box[i].X, box[i].Y, box[(i + 1) % 4].X, box[(i + 1) % 4].Y);
  DrawLine(box[0].X, box[0].Y, box[2].X, box[2].Y);
  DrawLine(box[1].X, box[1].Y, box[3].X, box[3].Y);
  SetPen(style, penColor_);
}
