/*
 * Maps between drawing coordinates and panel pixels, and chooses the scale and offset that the
 * mapping uses. DispPos and RealPos undo each other up to rounding; GridPos and ScaleCalc build on
 * them. SetClientSize supplies the centre and clip edges, so it has to run before a fit for the
 * current panel size. AutoScale gathers the records into one box and derives offset and scale from
 * it.
 */
#include "import/panel/panel_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "import/panel/panel_circle_solid.h"
#include "import/panel/panel_geometry_routines.h"
#include "platform/ui/ui_services.h"

namespace {

struct Box {
  // Starts inside out, so that the first point within these limits becomes both corners.
  double MinX = 1e7, MinY = 1e7, MaxX = -1e7, MaxY = -1e7;
  void Add(double x, double y) {
    MinX = std::min(MinX, x), MaxX = std::max(MaxX, x);
    MinY = std::min(MinY, y), MaxY = std::max(MaxY, y);
  }
  void Add(TDPoint p) { Add(p.X, p.Y); }
  // The box of half-extents rx, ry around c.
  void AddAround(TDPoint c, double rx, double ry) {
    Add(c.X - rx, c.Y - ry);
    Add(c.X + rx, c.Y + ry);
  }
};

int Quadrant(double a) {
  // Brings a negative angle into the turn from 0: -π/4 becomes 7π/4, quadrant 4. The clamp keeps a
  // full 2π in quadrant 4 instead of a fifth.
  if (a < 0) a = std::fmod(a, 2 * std::numbers::pi) + 2 * std::numbers::pi;
  return std::clamp(static_cast<int>(a / (std::numbers::pi / 2)), 0, 3) + 1;
}

// An arc's end points and the axis extremes it passes.
void AddArc(Box& box, TDPoint c, double r, double a1, double a2) {
  box.Add(c.X + r * std::cos(a1), c.Y + r * std::sin(a1));
  box.Add(c.X + r * std::cos(a2), c.Y + r * std::sin(a2));
  const int q1 = Quadrant(a1), q2 = Quadrant(a2);
  // Both ends in one quadrant means either a short arc or nearly a full turn, such as -80° to
  // 275°, which passes all four extremes.
  if (q1 == q2 && a2 - a1 > std::numbers::pi) {
    box.AddAround(c, r, r);
    return;
  }
  // The extremes at 90°, 180°, 270° and 0° close the quadrants 1 to 4.
  const TDPoint extreme[4] = {{c.X, c.Y + r}, {c.X - r, c.Y}, {c.X, c.Y - r}, {c.X + r, c.Y}};
  // From 45° to 200° the quadrants are 1 and 3, so the extremes at 90° and 180° are added.
  for (int q = q1; q != q2; q = q % 4 + 1) box.Add(extreme[q - 1]);
}

}  // namespace

void TPanelView::DispPos(double x, double y, double& px, double& py) const {
  const double k = PixelsPerUnit();
  px = RoundHalfAway(x * k + CentreX + OffsetX);
  // Pixels count downwards and drawing y upwards, hence the minus sign.
  py = RoundHalfAway(-k * y + CentreY + OffsetY);
}

void TPanelView::RealPos(int32_t px, int32_t py, double& x, double& y) const {
  const double k = PixelsPerUnit();
  x = (px - CentreX - OffsetX) / k;
  y = (CentreY + OffsetY - py) / k;
}

void TPanelView::GridPos(int32_t px, int32_t py, double& x, double& y) const {
  RealPos(px, py, x, y);
  x = std::nearbyint(x / GridPitch) * GridPitch;
  y = std::nearbyint(y / GridPitch) * GridPitch;
}

// One bit for each side the point lies beyond: left 1, right 2, above 4, below 8. Left and above
// gives 5; a point on an edge counts as inside.
uint8_t TPanelView::Bit4(double px, double py) const {
  uint8_t code = 0;
  if (px < ClipLeft) code |= 1;
  else if (px > ClipRight) code |= 2;
  if (py < ClipTop) code |= 4;
  else if (py > ClipBottom) code |= 8;
  return code;
}

bool TPanelView::ScaleCalc(double newScale) {
  // Written as a negation so that NaN is refused too.
  if (!(newScale >= kMinScale && newScale <= kMaxScale)) {
    jv::Ui().Beep();
    return false;
  }
  double x, y, px, py;
  // Taken at the old scale, so it must precede the assignment. The offsets then bring this point
  // back to the centre: an OffsetX of -50 becomes -100 when the pixels per unit double.
  RealPos(CentreX, CentreY, x, y);
  Scale = newScale;
  DispPos(x, y, px, py);
  OffsetX = CentreX - RoundHalfAway(px - OffsetX);
  OffsetY = CentreY - RoundHalfAway(py - OffsetY);
  return true;
}

void TPanelView::SetClientSize(int width, int height, int bevelWidth) {
  ClipLeft = ClipTop = 2 * bevelWidth;
  ClipRight = width - 2 * bevelWidth;
  ClipBottom = height - 2 * bevelWidth;
  CentreX = width / 2;
  CentreY = height / 2 + 2;
}

void TPanelView::AutoScale(const TPanelRecords& r) {
  if (r.Records.empty()) return;
  Box box;
  const auto add = [&](const TDrawBase& d) {
    const TDrawExtra& extra = r.Extra(d);
    switch (d.Kind) {
      case TEntitie::etPoint:
        // The margin gives a lone point a 2 by 2 box, so it is fitted like any other shape.
        box.AddAround(r.Pt(d.P1), 1, 1);
        break;
      case TEntitie::etLine:
      case TEntitie::etArrow:
      case TEntitie::etBaln:
        box.Add(r.Pt(d.P1));
        box.Add(r.Pt(d.P2));
        break;
      case TEntitie::etCircle:
        box.AddAround(r.Pt(d.P1), extra.Radius, extra.Radius);
        break;
      case TEntitie::etArc:
        AddArc(box, r.Pt(d.P1), extra.Radius, extra.StartAngle, extra.EndAngle);
        break;
      case TEntitie::etElps:
        box.AddAround(r.Pt(d.P1), extra.RadiusX, extra.RadiusY);
        break;
      case TEntitie::etSolid:
        for (int32_t p : {d.P1, d.P2, d.P3, d.P4}) box.Add(r.Pt(p));
        break;
      case TEntitie::etHatch:
      case TEntitie::etSpln:
        for (const TDPoint& p : r.List(d.List)) box.Add(p);
        break;
      case TEntitie::etCircleSolid:
        for (const TDPoint& p : CircleSolidBoundary(r.CircleSolid(d))) box.Add(p);
        break;
      case TEntitie::etText: {
        const TDPoint p = r.Pt(d.P1);
        box.Add(p);
        // Estimates the width as half the height per byte: 10 bytes at height 4 take 20.
        box.Add(p.X + extra.Text.size() * extra.Height / 2, p.Y + extra.Height);
        break;
      }
      default:  // dimensions, notes and arrows: the points they are drawn at
        for (int32_t p : {d.P1, d.P2, d.P3, d.P4})
          if (p >= 0) box.Add(r.Pt(p));
        break;
    }
  };
  for (const std::span<const TDrawBase> run : r.Records)
    for (const TDrawBase& d : run) add(d);
  const double dx = box.MaxX - box.MinX, dy = box.MaxY - box.MinY;
  if (dx == 0 && dy == 0) {
    // One point only: nothing to fit, so keep the scale and centre on it.
    OffsetX = RoundHalfAway(-box.MinX * PixelsPerUnit());
    OffsetY = RoundHalfAway(box.MinY * PixelsPerUnit() - 2);
    return;
  }
  const double w = (ClipRight - ClipLeft) * kPixelSize, h = (ClipBottom - ClipTop) * kPixelSize;
  // The tighter axis decides: 200 by 50 in a 100 by 100 panel gives 0.5, then 0.475 with the
  // margin. Comparing first also avoids dividing by a zero dx or dy.
  double s = dy / h >= dx / w ? h / dy : w / dx;
  s *= 0.95;
  if (std::isnan(s)) return;  // a panel without size
  OffsetX = RoundHalfAway(-(box.MinX + dx / 2) * s / kPixelSize);
  // The 2 cancels the one SetClientSize adds to CentreY.
  OffsetY = RoundHalfAway((box.MinY + dy / 2) * s / kPixelSize - 2);
  if (s >= kMinScale && s <= kMaxScale) Scale = s;
}
