/*
 * Builds the primitives of the dimension types from an element's stored numbers and its texts.
 * ExpandDimension picks the expander by type; each one clears the buffer, reads points, lengths
 * and flags at fixed byte offsets, then appends lines, arrows and texts. The offsets of the flags
 * differ between types, so they can't be carried from one expander to another. Gaps, overruns and
 * text steps come from the target's Sizes, which must be set beforehand. Where ReadableAngle is
 * used, its result decides on which side of the text point the line must reach along the text.
 */
#include "core/display/dimension_expansion.h"

#include "core/geometry/geometry_helpers.h"

#include <cstdint>
#include <numbers>

namespace jv {

namespace {

constexpr double kDimCoincident = 0.00005;

// A point is two 8-byte reals, x then y, so consecutive points of a record lie 16 bytes apart.
DPoint PointAt(const jv::tgDrawBase& e, int offset) { return {e.Real(offset), e.Real(offset + 8)}; }

// Points from a text's base line upwards.
DPoint Perp(double a) { return Direction(a + std::numbers::pi / 2); }

double RunWidth(const ExpansionTarget& t, const jv::DimTexts& x) {
  return TextRunWidth(t.Sizes, x.value.size(), x.lower, x.upper);
}

void ValueText(ExpansionTarget& t, DPoint at, double angle, const jv::DimTexts& x, bool slant) {
  AppendText(t, at, angle, t.Sizes.ValueTextHeight, x.value, slant);
}

void Tolerances(ExpansionTarget& t, DPoint base, double angle, const jv::DimTexts& x, bool slant) {
  AddToleranceTexts(t, base, angle, x.value.size(), x.lower, x.upper, slant);
}

// The value text SHIFT above its base line through `at`, the tolerance
// texts behind it from `from`.
void TextsAlong(ExpansionTarget& t, DPoint at, DPoint from, double a, const jv::DimTexts& x, bool slant) {
  ValueText(t, at + t.Sizes.ScaledDimTextShift * Perp(a), a, x, slant);
  Tolerances(t, from, a, x, slant);
}

// An extension line from GAP off the measured point p to OVER beyond the
// dimension line, which lies q along e from p.
void ExtensionLine(ExpansionTarget& t, DPoint p, DPoint e, double q) {
  const ScaledSizes& z = t.Sizes;
  // The sign of q gives the side. With a gap of 1 and an overrun of 2, q = 10 draws from 1 to 12
  // along e, and q = -10 from -1 to -12.
  if (q > 0) {
    AppendLine(t, p + z.ScaledDimSpace * e, p + (q + z.ScaledDimOverLen) * e);
  } else {
    AppendLine(t, p - z.ScaledDimSpace * e, p + (q - z.ScaledDimOverLen) * e);
  }
}

// The circle point towards the text, (1, 0) when the text is on the centre.
DPoint TowardsText(DPoint m, DPoint text) {
  if (Distance(m, text) < kDimCoincident) return {1, 0};
  return UnitFrom(m, text);
}

}  // namespace

// Projects both measured points onto the dimension line through the text, draws the extension
// lines to it, then the line between the two feet. AddDimensionLine returns the angle the texts
// are set at, so it has to run before them.
void ExpandLinearDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& x) {
  t.Buffer.Clear();
  const DPoint text = PointAt(e, 0);
  const DPoint p[2] = {PointAt(e, 16), PointAt(e, 32)};
  const double theta = e.Real(48);
  // The byte holds a signed number: 226 is a slant of -30 degrees.
  const int slantDegrees = static_cast<int8_t>(e.Byte(56));
  const bool noExt[2] = {e.Byte(59) != 0, e.Byte(60) != 0};
  const bool slant = e.Byte(61) != 0;
  // Theta is the direction of the extension lines, so the dimension line runs square to it,
  // through the text and s. For theta = 90 degrees s lies 100 to the right of the text and the
  // dimension line is level.
  const DPoint s = text + 100.0 * DPoint{std::sin(theta), -std::cos(theta)};

  DPoint dir = Direction(theta);
  DPoint foot[2];
  double q[2];
  for (int i = 0; i < 2; ++i) {
    const double signedDistance = jv::SignedLineDistance(s.x, s.y, text.x, text.y, p[i].x, p[i].y);
    q[i] = signedDistance;
    foot[i] = p[i] + signedDistance * Direction(theta);
  }
  if (slantDegrees != 0) {
    // A slant that makes the extension lines run along the dimension line
    // leaves no feet; such a dimension keeps its square feet.
    const DPoint slanted = Direction(theta + jv::DegToRad(slantDegrees));
    DPoint f[2];
    bool met = true;
    for (int i = 0; i < 2 && met; ++i) {
      const DPoint far = p[i] + 100.0 * slanted;
      met = jv::IntersectLines(text.x, text.y, s.x, s.y, p[i].x, p[i].y, far.x, far.y, f[i].x, f[i].y) != 0;
    }
    if (met) {
      // Taken over only when both points have a foot, so that a square and a slanted foot are
      // never mixed.
      dir = slanted;
      for (int i = 0; i < 2; ++i) {
        const double d = Distance(p[i], f[i]);
        // Distance has no sign, so the side found for the square foot is kept; ExtensionLine needs
        // it to run the right way.
        q[i] = q[i] < 0 ? -d : d;
        foot[i] = f[i];
      }
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (std::fabs(q[i]) > kDimCoincident && !noExt[i]) ExtensionLine(t, p[i], dir, q[i]);
  }
  const double a = AddDimensionLine(t, foot[0], foot[1], text, RunWidth(t, x), e.Byte(57), e.Byte(58));
  TextsAlong(t, text, text, a, x, slant);
}

// The dimension line is a full diameter through the centre, aimed at the text: for centre (0, 0),
// r = 10 and the text at (30, 0) it joins (10, 0) and (-10, 0).
void ExpandDiameterDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& x) {
  t.Buffer.Clear();
  const DPoint text = PointAt(e, 0), m = PointAt(e, 16);
  const double r = e.Real(32);
  const bool slant = e.Byte(42) != 0;
  const DPoint u = TowardsText(m, text);
  const double a = AddDimensionLine(t, m + r * u, m - r * u, text, RunWidth(t, x), e.Byte(40), e.Byte(41));
  TextsAlong(t, text, text, a, x, slant);
}

void ExpandLeaderDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& x) {
  t.Buffer.Clear();
  const DPoint text = PointAt(e, 0), m = PointAt(e, 16);
  const double r = e.Real(32);
  const bool slant = e.Byte(42) != 0;
  const DPoint end = m + r * TowardsText(m, text);
  AddArrowLine(t, text, end, e.Byte(40));
  const double w = RunWidth(t, x);
  if (text.x >= end.x) {
    AppendLine(t, text, {text.x + w, text.y});
    TextsAlong(t, text, text, 0, x, slant);
  } else {
    // The shelf runs left, but the text still reads left to right, so it starts at the shelf's far
    // end: a width of 12 at text.x = 50 starts it at 38.
    const DPoint shelfEnd{text.x - w, text.y};
    AppendLine(t, text, shelfEnd);
    TextsAlong(t, shelfEnd, shelfEnd, 0, x, slant);
  }
}

void ExpandRadiusDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& x) {
  t.Buffer.Clear();
  const DPoint text = PointAt(e, 0), m = PointAt(e, 16);
  const double r = e.Real(32), startOffset = e.Real(40);
  const int code = e.Byte(48);
  const bool slant = e.Byte(50) != 0;
  // A text exactly on the centre gives no direction, so the line is laid out as if the text were 1
  // to the right.
  const DPoint tp = (text == m) ? DPoint{text.x + 1, text.y} : text;
  double a = 0;
  if (e.Byte(49) != 0) {
    // One line from behind the text through the centre to the far side.
    const DPoint u = UnitFrom(tp, m);
    const DPoint end = m + r * u;
    const bool kept = ReadableAngle(end, m, a);
    // When the direction from the far side to the centre is kept, the text runs outwards from tp,
    // so the line starts that much farther out to pass under it. Turned round, the text runs
    // towards the centre, where the line already lies.
    const double b = kept ? -double(x.value.size()) * t.Sizes.ScaledTextStep : 0.0;
    AddArrowLine(t, tp + b * u, end, code);
  } else {
    const DPoint u = UnitFrom(m, tp);
    const double d = Distance(m, tp);
    const DPoint start = startOffset > 0 ? m + startOffset * u : m;
    const DPoint end = m + r * u;
    const bool kept = ReadableAngle(start, end, a);
    // A text inside or on the circle needs one arrow line. Outside, a plain line reaches the
    // circle and the arrow comes back to it from the text: with r = 10, d = 25 and a kept width of
    // 8, the arrow line runs from 33 to 10.
    if (r >= d) {
      AddArrowLine(t, start, end, code);
    } else {
      const double b = kept ? RunWidth(t, x) : 0.0;
      AppendLine(t, start, end);
      AddArrowLine(t, tp + b * u, end, code);
    }
  }
  TextsAlong(t, tp, text, a, x, slant);
}

void ExpandChamferDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& x) {
  t.Buffer.Clear();
  const DPoint text = PointAt(e, 0), pa = PointAt(e, 16), pb = PointAt(e, 32);
  const int code = e.Byte(48);
  const bool slant = e.Byte(49) != 0;
  const DPoint u = UnitFrom(pa, pb);
  // Coinciding edge points leave no edge line: the foot is then the edge point.
  DPoint foot = pa;
  jv::PerpendicularFoot(pa.x, pa.y, pb.x, pb.y, text.x, text.y, foot.x, foot.y);
  // A text on the edge line leaves the leader no direction, so it is moved 0.1 square to the edge.
  // For an edge running along +x that is towards -y.
  const DPoint tp = Distance(foot, text) < 0.01 ? text + 0.1 * DPoint{u.y, -u.x} : text;
  double a = 0;
  if (ReadableAngle(foot, tp, a)) {
    AddArrowLine(t, tp + RunWidth(t, x) * UnitFrom(foot, tp), foot, code);
  } else {
    AddArrowLine(t, tp, foot, code);
  }
  const ScaledSizes& z = t.Sizes;
  // A foot off the edge gets a line leading to it from the nearer corner: for an edge from 0 to
  // 10, a foot at 14, a gap of 1 and an overrun of 2, it runs from 11 to 16. A foot on the edge
  // needs none.
  switch (jv::SegmentParameterSide(pa.x, pa.y, pb.x, pb.y, tp.x, tp.y)) {
    case -1: AppendLine(t, pa - z.ScaledDimSpace * u, foot - z.ScaledDimOverLen * u); break;
    case 1: AppendLine(t, pb + z.ScaledDimSpace * u, foot + z.ScaledDimOverLen * u); break;
    default: break;
  }
  TextsAlong(t, tp, text, a, x, slant);
}

void ExpandAngleDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& x) {
  t.Buffer.Clear();
  const DPoint text = PointAt(e, 0), m = PointAt(e, 16);
  const double a1 = e.Real(32), a2 = e.Real(40), r1 = e.Real(48), r2 = e.Real(56);
  const bool noExt1 = e.Byte(66) != 0, noExt2 = e.Byte(67) != 0;
  const bool slant = e.Byte(68) != 0;
  const ScaledSizes& z = t.Sizes;
  const double f = z.SizeFactor;

  const double radius = Distance(m, text);
  DPoint tp = text;
  // A text on the centre has no angle of its own; a point just off it, halfway between the two
  // sides, supplies one.
  if (radius < kDimCoincident) tp = text + 0.1 * Direction(a1 + (a2 - a1) * 0.5);
  const double theta = jv::PseudoAngleToRad(jv::PseudoAngle(m.x, m.y, tp.x, tp.y));
  const double halfText = 0.8 * f * double(x.value.size());
  // The text reads from left to right across the radius, centred on the
  // text point, 0.5 f above the arc.
  double a;
  DPoint base, at;
  // Below the centre the text is turned by half a turn against the upper case, so it stays
  // upright. At theta = 90 and at 270 degrees alike a is 0, the base starts halfText to the left,
  // and the value is lifted upwards.
  if (theta >= std::numbers::pi) {
    a = theta - 3 * std::numbers::pi / 2;
    base = tp + halfText * Direction(theta - std::numbers::pi / 2);
    at = base - 0.5 * f * Direction(theta);
  } else {
    a = theta - std::numbers::pi / 2;
    base = tp + halfText * Direction(theta + std::numbers::pi / 2);
    at = base + 0.5 * f * Direction(theta);
  }
  ValueText(t, at, a, x, slant);
  Tolerances(t, base, a, x, slant);

  // Runs from the side's own radius to the arc, in either direction. With a gap of 1, an overrun
  // of 2 and the arc at 30, a start of 10 draws from 11 to 32, and a start of 40 from 39 to 28. A
  // start within 0.2 of the arc draws nothing.
  auto extension = [&](double angle, double start, bool suppressed) {
    if (std::fabs(radius - start) <= 0.2 || suppressed) return;
    const double from = radius - start > 0 ? start + z.ScaledDimSpace : start - z.ScaledDimSpace;
    const double to = start >= radius ? radius - z.ScaledDimOverLen : radius + z.ScaledDimOverLen;
    AppendLine(t, m + from * Direction(angle), m + to * Direction(angle));
  };
  extension(a1, r1, noExt1);
  extension(a2, r2, noExt2);

  // The halving is done in whole bytes, so 5 bytes give 2 steps, not 2.5.
  const double halfWidth = double(x.value.size() / 2) * z.ScaledTextStep;
  AddAngleDimensionArc(t, m, a1, a2, tp, halfWidth, e.Byte(64), e.Byte(65));
}

void ExpandCoordinateDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& x) {
  t.Buffer.Clear();
  const DPoint text = PointAt(e, 0), p = PointAt(e, 16);
  const bool slant = e.Byte(33) != 0;
  const ScaledSizes& z = t.Sizes;
  AddArrowLine(t, text, p, e.Byte(32));
  // The shelf follows the "Y" line and runs away from the measured point.
  const double n = double(x.lower.size());
  double x0, start;
  // Both texts start at the shelf's left end. With 5 bytes and a step of 2, a measured point to
  // the right puts that end 10 left of the text point; otherwise it is the text point itself.
  if (p.x > text.x) {
    x0 = text.x - n * z.ScaledTextStep;
    start = x0;
  } else {
    x0 = text.x + n * z.ScaledTextStep;
    start = text.x;
  }
  AppendLine(t, text, {x0, text.y});
  const double lineStep = z.SizeFactor * z.FontFac * 3.2;
  AppendText(t, {start, text.y + lineStep + z.ScaledDimTextShift}, 0, z.ValueTextHeight, x.upper, slant);
  AppendText(t, {start, text.y + z.ScaledDimTextShift}, 0, z.ValueTextHeight, x.lower, slant);
}

void ExpandType24Dimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& x) {
  t.Buffer.Clear();
  const DPoint text = PointAt(e, 0), p1 = PointAt(e, 16), p2 = PointAt(e, 32);
  const bool slant = e.Byte(48) != 0;
  const ScaledSizes& z = t.Sizes;
  double a = 0;
  // The angle comes from the line p1 to p2, even when a further line leads on from p2 to the text.
  const bool kept = ReadableAngle(p1, p2, a);
  const DPoint u = UnitFrom(p1, p2);
  AppendLine(t, p1 + z.ScaledDimSpace * u, p2);
  if (Distance(p2, text) > 0.1) AppendLine(t, p2, text);
  const double w = RunWidth(t, x);
  if (kept) {
    ValueText(t, text + z.ScaledDimTextShift * Perp(a), a, x, slant);
    AppendLine(t, text, text + w * Direction(a));  // the shelf lies between the two
    Tolerances(t, text, a, x, slant);
  } else {
    // With the direction turned, the shelf runs back against the reading direction, so that the
    // text ends at the text point instead of starting there.
    const DPoint end = text - w * Direction(a);
    AppendLine(t, text, end);
    TextsAlong(t, end, end, a, x, slant);
  }
}

// An unknown type returns false before anything is cleared, so the caller can go on to another
// expander with the buffer as it was.
bool ExpandDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& x) {
  switch (e.Type) {
    case jv::kLinearDim: ExpandLinearDimension(t, e, x); return true;
    case jv::kDiameterDim: ExpandDiameterDimension(t, e, x); return true;
    case jv::kLeaderDim: ExpandLeaderDimension(t, e, x); return true;
    case jv::kRadiusDim: ExpandRadiusDimension(t, e, x); return true;
    case jv::kChamferDim: ExpandChamferDimension(t, e, x); return true;
    case jv::kAngleDim: ExpandAngleDimension(t, e, x); return true;
    case jv::kCoordinateDim: ExpandCoordinateDimension(t, e, x); return true;
    case jv::kFileDim: ExpandType24Dimension(t, e, x); return true;
    default: return false;
  }
}

}  // namespace jv
