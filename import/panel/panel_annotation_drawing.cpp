// Dimensions, leaders, arrows and balloons of the panel, drawn in drawing
// units through the painter's primitives.
#include <cmath>
#include <numbers>

#include "import/panel/panel_geometry_routines.h"
#include "import/panel/panel_painter.h"

namespace {

// In drawing units: points closer than this count as one and give no direction, and offsets up to
// this draw no extension line.
constexpr double kTiny = 0.00005;
// Dimension texts are this many dimension-scale units high.
constexpr double kDimTextHeight = 3.2;

struct Vec2 {
  double X, Y;
};
Vec2 Dir(double angle) { return {std::cos(angle), std::sin(angle)}; }

}  // namespace

// (tx, ty) is the tip and (ux, uy) the unit vector the head points along; the two barbs lie
// ArrowLength behind the tip, ArrowHalfWidth to either side. With the tip at (0, 0), direction (1,
// 0), length 3 and half width 1 they are (-3, 1) and (-3, -1). A kind without a case draws
// nothing.
void TPanelPainter::ArrowHead(double tx, double ty, double ux, double uy, uint8_t kind) {
  const double len = sizes_.ArrowLength, half = sizes_.ArrowHalfWidth;
  const double bx = tx - ux * len, by = ty - uy * len;
  const double c1x = bx - half * uy, c1y = by + half * ux;
  const double c2x = bx + half * uy, c2y = by - half * ux;
  switch (kind) {
    case 4:
    case 7:
      DispCircle(tx, ty, 0.6 * dimScale_);
      break;
    case 6:
      // Filled in the line's own colour, whatever brush was left before.
      canvas_.SetBrush(true, penColor_);
      // A solid has four corners, so the triangle repeats its last one.
      DispSolid(tx, ty, c1x, c1y, c2x, c2y, c2x, c2y);
      canvas_.SetBrush(false, 0);
      break;
    case 9:
    case 11:
      DispLine(tx, ty, c1x, c1y);
      DispLine(c2x, c2y, tx, ty);
      if (kind == 11) DispLine(c1x, c1y, c2x, c2y);
      break;
    // A stroke of length ArrowLength centred on the tip and turned 45 degrees from the line; the
    // two directions are half a turn apart.
    case 10: {
      const double theta = std::atan2(uy, ux);
      const Vec2 a = Dir(theta + std::numbers::pi / 4), b = Dir(theta + 5 * std::numbers::pi / 4);
      DispLine(tx + len / 2 * a.X, ty + len / 2 * a.Y, tx + len / 2 * b.X, ty + len / 2 * b.Y);
      break;
    }
    default:
      break;
  }
}

// A line from point 1 to point 2 with its head at point 2. Points that coincide still get a head,
// pointing left.
void TPanelPainter::DispArrow(double x1, double y1, double x2, double y2, uint8_t kind) {
  double ux = -1, uy = 0;
  if (Dist2D(x1, y1, x2, y2) >= kTiny) UnitVector(ux, uy, x1, y1, x2, y2);
  ArrowHead(x2, y2, ux, uy, kind);
  DispLine(x1, y1, x2, y2);
}

// Gives the angle at which text along the line reads without standing on its head, and returns
// false if that meant turning it by half a turn. A line running left has angle pi and gives 0 and
// false. Lines straight up and straight down both give pi / 2, but only the one going down returns
// false. Callers use the result to tell whether the text runs along the line or against it.
bool TPanelPainter::DimVector(double& angle, double x1, double y1, double x2, double y2) {
  angle = AngleOfLine(x1, y1, x2, y2);
  if (angle > std::numbers::pi / 2 && angle <= 1.5 * std::numbers::pi) {
    angle -= std::numbers::pi;
    return false;
  }
  return true;
}

// Lifts the text off its line by TextGap, square to the reading direction: at angle 0 it moves
// straight up.
void TPanelPainter::DimText(double x, double y, double angle, const std::string& text) {
  const Vec2 n = Dir(angle + std::numbers::pi / 2);
  DispText(x + sizes_.TextGap * n.X, y + sizes_.TextGap * n.Y, angle, kDimTextHeight * dimScale_, text);
}

// Draws a dimension line with two end marks and returns the reading angle for the text, which the
// caller draws itself.
double TPanelPainter::DispDblArrow(double x1, double y1, double x2, double y2, double tx, double ty,
                                   double textRoom, uint8_t arrow1, uint8_t arrow2) {
  // End 1 becomes the end nearer the text; the arrow kinds are swapped too, so each stays at its
  // own point.
  if (Dist2D(tx, ty, x1, y1) > Dist2D(tx, ty, x2, y2)) {
    std::swap(x1, x2), std::swap(y1, y2), std::swap(arrow1, arrow2);
  }
  double theta;
  const bool upright = DimVector(theta, x1, y1, x2, y2);
  double ux, uy;
  UnitVector(ux, uy, x1, y1, x2, y2);
  const int side = SegmentSide(x1, y1, x2, y2, tx, ty);
  // Text that runs against the line needs its own length added for the line to reach under all of
  // it. With ends (0, 0) and (10, 0), text at (15, 0) and room 4, the swap makes (10, 0) end 1 and
  // the line runs left, so it is not upright. The line then starts 5 + 4 beyond end 1, at (19, 0),
  // just where the text ends.
  const double extra = upright ? 0 : textRoom;
  if (side == 0) {
    DispLine(x1, y1, x2, y2);
    ArrowHead(x1, y1, -ux, -uy, arrow1);
    ArrowHead(x2, y2, ux, uy, arrow2);
    return theta;
  }
  // The text lies outside: the line runs out through it, arrows point in.
  const double room = sizes_.ArrowRoom;
  const double out1 = side < 0 ? Dist2D(tx, ty, x1, y1) + extra : room;
  const double out2 = side < 0 ? room : Dist2D(tx, ty, x2, y2) + extra;
  DispLine(x1 - out1 * ux, y1 - out1 * uy, x2 + out2 * ux, y2 + out2 * uy);
  ArrowHead(x1, y1, ux, uy, arrow1);
  ArrowHead(x2, y2, -ux, -uy, arrow2);
  return theta;
}

// The arc form of the double arrow: the radius is the distance from the centre to the text point,
// so the arc passes through the text.
void TPanelPainter::DispArcArrow(double cx, double cy, double a1, double a2, double tx, double ty,
                                 double halfTextRoom, uint8_t arrow1, uint8_t arrow2) {
  double r = Dist2D(cx, cy, tx, ty);
  // Keeps the divisions by r further down away from zero when the text sits on the centre.
  if (r < 0.01) r = 0.00005;
  // Copies are normalised because the ends, tangents and outer arcs below are worked out from the
  // angles as given.
  double s = a1, e = a2;
  CadNormalizeArcAngles(s, e);
  DispArc(cx, cy, r, s, e);
  double e1x, e1y, e2x, e2y;
  PointAtPseudo(e1x, e1y, cx, cy, r, RadToPseudo(a1));
  PointAtPseudo(e2x, e2y, cx, cy, r, RadToPseudo(a2));
  // Tangents: increasing angle at E1 is (-sin, cos), decreasing at E2 (sin, -cos).
  const Vec2 up1{-std::sin(a1), std::cos(a1)}, down2{std::sin(a2), -std::cos(a2)};
  // With the text between the ends the heads point outwards, hence the negated tangents; otherwise
  // they point into the arc from outside.
  if (PseudoInArc(cx, cy, a1, a2, tx, ty)) {
    ArrowHead(e1x, e1y, -up1.X, -up1.Y, arrow1);
    ArrowHead(e2x, e2y, -down2.X, -down2.Y, arrow2);
    return;
  }
  // Lengths turned into angles at the centre: a length equal to r gives 45 degrees.
  const double u = std::atan(sizes_.ArrowRoom / r), v = std::atan(halfTextRoom / r);
  const double tau = AngleOfLine(cx, cy, tx, ty);
  auto arc = [&](double from, double to) {
    CadNormalizeArcAngles(from, to);
    DispArc(cx, cy, r, from, to);
  };
  // The end nearer the text gets an arc reaching past the text's middle by half its room, the
  // other a short tail of ArrowRoom. On a tie the text counts as nearer the second end.
  if (Dist2D(tx, ty, e1x, e1y) >= Dist2D(tx, ty, e2x, e2y)) {
    arc(a1 - u, a1);
    arc(a2, tau + v);
  } else {
    arc(tau - v, a1);
    arc(a2, a2 + u);
  }
  ArrowHead(e1x, e1y, up1.X, up1.Y, arrow1);
  ArrowHead(e2x, e2y, down2.X, down2.Y, arrow2);
}

// Point 1 is the text, points 2 and 3 are measured, and angle is the direction of the extension
// lines. Each measured point is moved along that direction until it is level with the text. For
// (0, 0) and (10, 0) with text at (5, 4) and angle pi / 2, the offset o is 4 and the feet are (0,
// 4) and (10, 4).
void TPanelPainter::DispDim(double x1, double y1, double x2, double y2, double x3, double y3, double angle,
                            uint8_t arrow1, uint8_t arrow2, const std::string& text) {
  const Vec2 a = Dir(angle);
  Vec2 feet[2];
  const Vec2 measured[2] = {{x2, y2}, {x3, y3}};
  for (int i = 0; i < 2; ++i) {
    const Vec2 m = measured[i];
    const double o = (x1 - m.X) * a.X + (y1 - m.Y) * a.Y;
    feet[i] = {m.X + o * a.X, m.Y + o * a.Y};
    if (std::fabs(o) > kTiny) {
      // The gap and the overshoot take the sign of the offset, so the extension line leaves the
      // measured point towards the foot and runs past it on either side.
      const double g = o > 0 ? sizes_.ExtensionGap : -sizes_.ExtensionGap;
      const double s = o > 0 ? sizes_.ExtensionOvershoot : -sizes_.ExtensionOvershoot;
      DispLine(m.X + g * a.X, m.Y + g * a.Y, m.X + (o + s) * a.X, m.Y + (o + s) * a.Y);
    }
  }
  const double theta =
      DispDblArrow(feet[0].X, feet[0].Y, feet[1].X, feet[1].Y, x1, y1, TextRoom(text), arrow1, arrow2);
  DimText(x1, y1, theta, text);
}

// A diameter: the line through the centre (x2, y2) and the text point cuts the circle in the two
// ends. Text on the centre gives a horizontal diameter.
void TPanelPainter::DispDimPie(double x1, double y1, double x2, double y2, double r, uint8_t arrow1,
                               uint8_t arrow2, const std::string& text) {
  double ux = 1, uy = 0;
  if (Dist2D(x1, y1, x2, y2) >= kTiny) UnitVector(ux, uy, x2, y2, x1, y1);
  const double theta =
      DispDblArrow(x2 + r * ux, y2 + r * uy, x2 - r * ux, y2 - r * uy, x1, y1, TextRoom(text), arrow1, arrow2);
  DimText(x1, y1, theta, text);
}

// A radius from the centre (x2, y2) to the rim, on the side of the text. A positive offset starts
// the line that far from the centre.
void TPanelPainter::DispDimR(double x1, double y1, double x2, double y2, double r, double offset, uint8_t arrow,
                             const std::string& text) {
  // Text on the centre gives no direction, so it is moved one unit to the right, and the text is
  // drawn there too.
  if (x1 == x2 && y1 == y2) x1 += 1;
  double ux, uy;
  const double d = UnitVector(ux, uy, x2, y2, x1, y1);
  const double sx = offset > 0 ? x2 + offset * ux : x2, sy = offset > 0 ? y2 + offset * uy : y2;
  const double ex = x2 + r * ux, ey = y2 + r * uy;
  double theta;
  const bool upright = DimVector(theta, sx, sy, ex, ey);
  if (r < d) {
    DispLine(sx, sy, ex, ey);
    // Text beyond the rim has the arrow come back from outside. If it reads away from the centre,
    // the arrow starts at its far end so that the line runs under it: centre (0, 0), radius 5,
    // text at (8, 0) and room 4 give an arrow from (12, 0) to (5, 0).
    const double l = upright ? TextRoom(text) : 0;
    DispArrow(x1 + l * ux, y1 + l * uy, ex, ey, arrow);
  } else {
    DispArrow(sx, sy, ex, ey, arrow);
  }
  DimText(x1, y1, theta, text);
}

// The arrow runs from the text through the centre to the opposite rim: with centre (0, 0), radius
// 5, text at (8, 0) and room 4 it goes from (12, 0) to (-5, 0).
void TPanelPainter::DispDimRin(double x1, double y1, double x2, double y2, double r, double /*offset*/,
                               uint8_t arrow, const std::string& text) {
  if (x1 == x2 && y1 == y2) x1 += 1;
  double ux, uy;
  UnitVector(ux, uy, x1, y1, x2, y2);
  const double ex = x2 + r * ux, ey = y2 + r * uy;
  double theta;
  const bool upright = DimVector(theta, ex, ey, x2, y2);
  const double l = upright ? -TextRoom(text) : 0;
  DispArrow(x1 + l * ux, y1 + l * uy, ex, ey, arrow);
  DimText(x1, y1, theta, text);
}

// Distance from the text point to the line through points 2 and 3. The foot is where the
// perpendicular through the text meets that line.
void TPanelPainter::DispDimCf(double x1, double y1, double x2, double y2, double x3, double y3, uint8_t arrow,
                              const std::string& text) {
  double ux, uy;
  UnitVector(ux, uy, x2, y2, x3, y3);
  double fx = x2, fy = y2;
  CadIntersectLines(fx, fy, x2, y2, x3, y3, x1, y1, x1 - uy, y1 + ux);
  // Text on the line itself is pushed 0.1 off it, square to the line, so the arrow has a direction
  // and the foot stays put.
  if (Dist2D(x1, y1, fx, fy) < kTiny) x1 -= 0.1 * uy, y1 += 0.1 * ux;
  double theta;
  if (DimVector(theta, fx, fy, x1, y1)) {
    double vx, vy;
    UnitVector(vx, vy, fx, fy, x1, y1);
    const double l = TextRoom(text);
    DispArrow(x1 + l * vx, y1 + l * vy, fx, fy, arrow);
  } else {
    DispArrow(x1, y1, fx, fy, arrow);
  }
  const double gap = sizes_.ExtensionGap, over = sizes_.ExtensionOvershoot;
  // A foot beyond either end is joined to that end by an extension line. For the segment (0, 0) to
  // (10, 0) and text at (14, 3), it runs from 10 plus the gap to 14 plus the overshoot.
  switch (SegmentSide(x2, y2, x3, y3, x1, y1)) {
    case -1: DispLine(x2 - gap * ux, y2 - gap * uy, fx - over * ux, fy - over * uy); break;
    case 1: DispLine(x3 + gap * ux, y3 + gap * uy, fx + over * ux, fy + over * uy); break;
    default: break;
  }
  DimText(x1, y1, theta, text);
}

void TPanelPainter::DispDimAngl(double x1, double y1, double x2, double y2, double a1, double a2, double dist1,
                                double dist2, uint8_t arrow1, uint8_t arrow2, const std::string& text) {
  double rho = Dist2D(x1, y1, x2, y2);
  // Text on the vertex is pushed 0.1 along the bisector of the two angles, so that the arc has a
  // radius.
  if (rho < kTiny) {
    const Vec2 b = Dir(a1 + (a2 - a1) / 2);
    x1 += 0.1 * b.X, y1 += 0.1 * b.Y;
    rho = Dist2D(x1, y1, x2, y2);
  }
  const double beta = AngleOfLine(x2, y2, x1, y1);
  const double half = text.size() * 0.8 * dimScale_;
  const Vec2 d = Dir(beta);
  double sx, sy, textAngle;
  // Centres the text on the ray from the vertex and keeps it readable in both halves of the turn.
  // At beta = pi / 2 and at 1.5 pi the text angle is 0 and the start lies half a width to the
  // left. Below the vertex the text shifts towards it instead of away, which puts it above the arc
  // there as well.
  if (beta < std::numbers::pi) {
    const Vec2 n = Dir(beta + std::numbers::pi / 2);
    sx = x1 + dimScale_ * d.X + half * n.X, sy = y1 + dimScale_ * d.Y + half * n.Y;
    textAngle = beta - std::numbers::pi / 2;
  } else {
    const Vec2 n = Dir(beta - std::numbers::pi / 2);
    sx = x1 - 2 * dimScale_ * d.X + half * n.X, sy = y1 - 2 * dimScale_ * d.Y + half * n.Y;
    textAngle = beta - 1.5 * std::numbers::pi;
  }
  DispArcArrow(x2, y2, a1, a2, x1, y1, text.size() / 2.0 * sizes_.CharPitch, arrow1, arrow2);
  const double gap = sizes_.ExtensionGap, over = sizes_.ExtensionOvershoot;
  for (auto [a, dist] : {std::pair{a1, dist1}, {a2, dist2}}) {
    // A measured point within 0.2 of the arc gets no extension line.
    if (!(std::fabs(rho - dist) > 0.2)) continue;
    const Vec2 l = Dir(a);
    // Starts a gap away from the measured point on the side of the arc and ends just past the arc:
    // with dist 10 and rho 6 it runs from 10 - gap to 6 - over, with dist 3 from 3 + gap to 6 +
    // over.
    const double from = dist > rho ? dist - gap : dist + gap;
    const double to = dist >= rho ? rho - over : rho + over;
    DispLine(x2 + from * l.X, y2 + from * l.Y, x2 + to * l.X, y2 + to * l.Y);
  }
  DispText(sx, sy, textAngle, kDimTextHeight * dimScale_, text);
}

void TPanelPainter::DispTxArrow(double x1, double y1, double x2, double y2, uint8_t arrow,
                                const std::string& text) {
  DispArrow(x1, y1, x2, y2, arrow);
  if (text.empty()) return;
  const double len = TextRoom(text);
  // The text and its underline go on the side away from the arrow: with x1 = 10, room 4 and the
  // arrow going right, they span 6 to 10.
  const double left = x2 <= x1 ? x1 : x1 - len;
  DispLine(left, y1, left + len, y1);
  DispText(left, y1 + sizes_.TextGap, 0, kDimTextHeight * dimScale_, text);
}

void TPanelPainter::DispSecAr1(double x1, double y1, double x2, double y2, uint8_t arrow) {
  DispArrow(x1, y1, x2, y2, arrow);
}

// Point 3 is the bend: the path runs 1, 3, 2 with the head at point 2.
void TPanelPainter::DispSecAr2(double x1, double y1, double x2, double y2, double x3, double y3, uint8_t arrow) {
  DispArrow(x3, y3, x2, y2, arrow);
  DispLine(x1, y1, x3, y3);
}

// Two bends: the path runs 1, 4, 3, 2 with the head at point 2.
void TPanelPainter::DispSecAr3(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                               double y4, uint8_t arrow) {
  DispArrow(x3, y3, x2, y2, arrow);
  DispLine(x3, y3, x4, y4);
  DispLine(x1, y1, x4, y4);
}

void TPanelPainter::DispBaln(double x1, double y1, double x2, double y2, double r, uint8_t arrow,
                             const std::string& text) {
  double ux, uy;
  UnitVector(ux, uy, x1, y1, x2, y2);
  // The leader starts on the rim, not at the centre, so it does not cross the text.
  DispArrow(x1 + r * ux, y1 + r * uy, x2, y2, arrow);
  DispCircle(x1, y1, r);
  // Also keeps the division by the text size below from meeting zero.
  if (text.empty()) return;
  // The text is fitted to a width of 1.4 r, taking a character as half as wide as it is high: r =
  // 5 and "12" give width 7 and height 7, starting 3.5 left of and below the centre.
  const double w = 1.4 * r, h = w / text.size() * 2;
  DispText(x1 - w / 2, y1 - h / 2, 0, h, text);
}
