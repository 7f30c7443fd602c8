/*
 * Builds the arrowheads, leader and dimension lines and tolerance texts that dimensions and
 * annotations are composed of. UpdateScaledSizes turns the settings into lengths, which the
 * drawing routines read from the target's Sizes. AddArrowLine, AddDimensionLine and
 * AddAngleDimensionArc append their line or arc, work out which way each tip points and leave the
 * head to AddArrowHead, which maps the code to primitives.
 */
#include "core/display/arrowheads.h"

#include "core/display/draw_context.h"
#include "core/geometry/geometry_helpers.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace jv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kCoincident = 0.00005;  // below this two points count as one

using V = std::array<double, 8>;

DPoint Left(DPoint d) { return {-d.y, d.x}; }

}  // namespace

ScaledSizes UpdateScaledSizes(const DimensionSettings& s, double f) {
  ScaledSizes z;
  z.SizeFactor = f;
  z.FontFac = s.FontFac;
  z.ScaledArrowLen = s.ArrowLen * f;
  z.ScaledArrowHalfWidth = s.ArrowWidth * 0.5 * f;
  z.ScaledDotRadius = s.DimDotDia * 0.5 * f;
  z.ScaledDimOutLen = s.DimOutLen * f;
  z.ScaledDimOverLen = s.DimOverLen * f;
  z.ScaledDimSpace = s.DimSpace * f;
  z.ScaledDimTextShift = s.DimTextShift * f;
  // A byte is half as wide as the text is high, so this 3.2 and the one in ValueTextHeight belong
  // together. A size factor of 2 doubles the step but leaves the paper height alone.
  z.ScaledTextStep = s.FontFac * 3.2 * 0.5 * f;
  z.ValueTextHeight = s.FontFac * 3.2;
  z.ToleranceTextHeight = s.FontFac * 2.0;
  return z;
}

DPoint UnitFrom(DPoint from, DPoint to) {
  DPoint u;
  jv::UnitVector(from.x, from.y, to.x, to.y, u.x, u.y);
  return u;
}

double Distance(DPoint a, DPoint b) { return jv::PointDistance(a.x, a.y, b.x, b.y); }

void AppendLine(ExpansionTarget& t, DPoint a, DPoint b) {
  t.Buffer.AddPrimitive(t.Pen, kPrimLine, V{a.x, a.y, b.x, b.y});
}

void AppendCircle(ExpansionTarget& t, DPoint c, double r) { t.Buffer.AddPrimitive(t.Pen, kPrimCircle, V{c.x, c.y, r}); }

void AppendArc(ExpansionTarget& t, DPoint c, double r, double start, double end) {
  t.Buffer.AddPrimitive(t.Pen, kPrimArc, V{c.x, c.y, r, start, end});
}

void AppendText(ExpansionTarget& t, DPoint at, double angle, double height, std::string_view text, bool slant) {
  t.Buffer.AddPrimitive(t.Pen, kPrimText, V{at.x, at.y, angle, height}, text, slant);
}

// The tolerance texts stand one above the other, so only the longer adds to the width. By the
// default settings at size factor 1, five value bytes with "+0.1" and "-0.05" give 8 + 5 + 0.5 =
// 13.5.
double TextRunWidth(const ScaledSizes& s, std::size_t valueBytes, std::string_view lower, std::string_view upper) {
  double w = double(valueBytes) * s.ScaledTextStep;
  if (!lower.empty() || !upper.empty()) {
    // The 0.5 is a drawing length: it does not follow the page's scale.
    w += s.SizeFactor * double(std::max(lower.size(), upper.size())) * s.FontFac + 0.5;
  }
  return w;
}

void AddArrowHead(ExpansionTarget& t, int code, DPoint e, DPoint axis, DPoint datumNormal, DPoint datumApex,
                  double slashAngle) {
  const ScaledSizes& z = t.Sizes;
  // The tip lies on e, and the body's two corners one arrow length behind it against the axis.
  const DPoint base = e - z.ScaledArrowLen * axis;
  const DPoint c1 = base + z.ScaledArrowHalfWidth * Left(axis);
  const DPoint c2 = base - z.ScaledArrowHalfWidth * Left(axis);
  switch (code) {
    case 1:
    case 6:
      t.Buffer.AddPrimitive(t.Pen, code == 1 ? kPrimHollowTriangle : kPrimFilledTriangle,
                            V{c1.x, c1.y, e.x, e.y, c2.x, c2.y});
      break;
    case 3:
    case 4:
    case 7:
      t.Buffer.AddPrimitive(t.Pen, code == 7 ? kPrimFilledDot : kPrimHollowDot, V{e.x, e.y, z.ScaledDotRadius});
      break;
    case 9:
    case 11:
      AppendLine(t, e, c1);
      AppendLine(t, e, c2);
      if (code == 11) AppendLine(t, c2, c1);
      break;
    case 10: {
      const double h = z.ScaledArrowLen / 2;
      AppendLine(t, e + h * Direction(slashAngle), e + h * Direction(slashAngle + kPi));
      break;
    }
    case 12: {
      // The base edge is one arrow length long and centred on e; AddArrowLine and the dimension
      // lines put the apex half that length away, which makes a right-angled triangle.
      const DPoint a = e + (z.ScaledArrowLen / 2) * datumNormal;
      const DPoint b = e - (z.ScaledArrowLen / 2) * datumNormal;
      t.Buffer.AddPrimitive(t.Pen, kPrimFilledTriangle, V{a.x, a.y, b.x, b.y, datumApex.x, datumApex.y});
      break;
    }
    default:
      break;  // 0, 2, 5, 8 and 13 and above have no head
  }
}

void AddArrowLine(ExpansionTarget& t, DPoint s, DPoint e, int code) {
  DPoint d = UnitFrom(s, e);
  // Points this close give no usable direction, so the head is made to point left.
  if (Distance(s, e) < kCoincident) d = {-1, 0};
  AppendLine(t, s, e);
  // The slash leans the same way whether the leader points up or down.
  const double slash = std::acos(std::clamp(d.x, -1.0, 1.0)) + kPi / 4;
  AddArrowHead(t, code, e, d, Left(d), e - (t.Sizes.ScaledArrowLen / 2) * d, slash);
}

bool ReadableAngle(DPoint p1, DPoint p2, double& angle) {
  angle = jv::PseudoAngleToRad(jv::PseudoAngle(p1.x, p1.y, p2.x, p2.y));
  // A text running straight up keeps its 90 degrees, while 180 becomes 0 and 270 becomes 90.
  if (angle > kPi / 2 && angle <= 3 * kPi / 2) {
    angle -= kPi;
    return false;
  }
  return true;
}

double AddDimensionLine(ExpansionTarget& t, DPoint p1, DPoint p2, DPoint text, double runWidth, int code1, int code2) {
  // From here on p1 is the end nearer the text; the codes change places with the points so that
  // each head stays at its own end.
  if (Distance(p1, text) > Distance(p2, text)) {
    std::swap(p1, p2);
    std::swap(code1, code2);
  }
  double a = 0;
  const bool kept = ReadableAngle(p1, p2, a);
  const DPoint u = UnitFrom(p1, p2);
  const ScaledSizes& z = t.Sizes;
  DPoint axis1, axis2;
  if (jv::SegmentParameterSide(p1.x, p1.y, p2.x, p2.y, text.x, text.y) == 0) {
    AppendLine(t, p1, p2);
    axis1 = -1.0 * u;
    axis2 = u;
  } else {
    // The text lies beyond p1: the line runs on under it, and a turned text
    // runs away from p1, so the line must pass under its whole width.
    const double k = Distance(p1, text) + (kept ? 0.0 : runWidth);
    AppendLine(t, p1 - k * u, p2 + z.ScaledDimOutLen * u);
    axis1 = u;
    axis2 = -1.0 * u;
  }
  const double slash = a + kPi / 4;
  const double h = z.ScaledArrowLen / 2;
  AddArrowHead(t, code1, p1, axis1, Left(u), p1 + h * u, slash);
  AddArrowHead(t, code2, p2, axis2, Left(u), p2 - h * u, slash);
  return a;
}

void AddAngleDimensionArc(ExpansionTarget& t, DPoint m, double a1, double a2, DPoint text, double halfWidth,
                          int code1, int code2) {
  const ScaledSizes& z = t.Sizes;
  double r = Distance(m, text);
  if (r < 0.0001) r = 0.00005;
  AppendArc(t, m, r, a1, a2);
  DPoint e1, e2;
  jv::PointAtPseudoAngle(m.x, m.y, r, jv::RadToPseudoAngle(a1), e1.x, e1.y);
  jv::PointAtPseudoAngle(m.x, m.y, r, jv::RadToPseudoAngle(a2), e2.x, e2.y);
  const DPoint r1 = UnitFrom(m, e1), r2 = UnitFrom(m, e2);
  const bool inside = jv::AngleInArc(m.x, m.y, a1, a2, text.x, text.y);
  if (!inside) {
    const double alpha = std::atan(z.ScaledDimOutLen / r);
    const double beta = std::atan(halfWidth / r);
    const double toText = jv::PseudoAngleToRad(jv::PseudoAngle(m.x, m.y, text.x, text.y));
    double s1, f1, s2, f2;
    // The end nearer the text gets an arc reaching to the far side of the text, the other a short
    // tail of alpha; an out length of 5 on a radius of 20 is about 14 degrees.
    if (Distance(e1, text) >= Distance(e2, text)) {
      s1 = a1 - alpha, f1 = a1, s2 = a2, f2 = toText + beta;
    } else {
      s1 = toText - beta, f1 = a1, s2 = a2, f2 = a2 + alpha;
    }
    jv::NormalizeArcAngles(s1, f1);
    jv::NormalizeArcAngles(s2, f2);
    AppendArc(t, m, r, s1, f1);
    AppendArc(t, m, r, s2, f2);
  }
  // Inside, the bodies lie on the arc and the tips point outwards; outside,
  // the bodies lie beyond the ends and the tips point inwards.
  const double sign = inside ? 1.0 : -1.0;
  // With the text inside, d1 is the clockwise tangent at e1 and d2 the counter-clockwise one at
  // e2, both leading off the arc; the sign reverses them for a text outside.
  const DPoint d1 = sign * DPoint{r1.y, -r1.x};
  const DPoint d2 = sign * DPoint{-r2.y, r2.x};
  const double h = z.ScaledArrowLen / 2;
  AddArrowHead(t, code1, e1, d1, r1, e1 - h * d1, a1 - kPi / 4);
  AddArrowHead(t, code2, e2, d2, r2, e2 - h * d2, a2 - kPi / 4);
}

void AddToleranceTexts(ExpansionTarget& t, DPoint base, double angle, std::size_t valueBytes, std::string_view lower,
                       std::string_view upper, bool slant) {
  const ScaledSizes& z = t.Sizes;
  // The texts start half a paper millimetre behind the value. The upper one is raised by the lower
  // one's height on top of the shift: 2.5 against 0.5 by the default settings at size factor 1.
  const DPoint behind = base + (0.5 * z.SizeFactor + double(valueBytes) * z.ScaledTextStep) * Direction(angle);
  const DPoint up = Direction(angle + kPi / 2);
  if (!lower.empty()) AppendText(t, behind + z.ScaledDimTextShift * up, angle, z.ToleranceTextHeight, lower, slant);
  if (!upper.empty()) {
    const double rise = z.SizeFactor * z.FontFac * 2 + z.ScaledDimTextShift;
    AppendText(t, behind + rise * up, angle, z.ToleranceTextHeight, upper, slant);
  }
}

}  // namespace jv
