/*
 * Turns the nearest-first list of SearchNearElements into the point the cursor stands for.
 * ChooseTrackBranch selects between free point, snap and pick. FindSnapPoint then tries the snap
 * kinds in a fixed order, mostly on the nearest element, and returns the first that fits.
 * PickIntersection runs a search of its own with the wider tolerance. List entries are indices
 * into the element store, so a list must be used with the drawing it was made from, before that
 * store changes.
 */
#include "core/interaction/object_snap.h"

#include "core/display/composite_expansion.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {

namespace {

using jv::tgDrawBase;

bool IsRound(const tgDrawBase& e) { return e.Type == jv::kCircle || e.Type == jv::kArc; }

DPoint Nearer(DPoint a, DPoint b, double x, double y) {
  DPoint o;
  jv::NearerPoint(a.x, a.y, b.x, b.y, x, y, o.x, o.y);
  return o;
}

DPoint LineUnit(const tgDrawBase& e) {
  DPoint u;
  jv::UnitVector(e.R(0), e.R(1), e.R(2), e.R(3), u.x, u.y);
  return u;
}

// The foot of p on the element's infinite line, through a crossing line of
// direction `dir`.
std::optional<DPoint> FootOnLine(const tgDrawBase& e, DPoint a, DPoint b) {
  DPoint f;
  // A return of 0 means the lines have no crossing point, and so there is no foot.
  if (jv::IntersectLines(e.R(0), e.R(1), e.R(2), e.R(3), a.x, a.y, b.x, b.y, f.x, f.y) == 0) return std::nullopt;
  return f;
}

// Scales the cursor's offset from the centre to the radius: centre (0, 0), radius 5 and cursor (6,
// 8) give length 10 and the point (3, 4). A cursor on the centre has no direction, so the point at
// angle zero is taken, which also avoids dividing by zero. An arc is treated as its full circle.
DPoint TowardsCursor(const tgDrawBase& e, double x, double y) {
  const double cx = e.R(0), cy = e.R(1), r = e.R(2);
  const double len = jv::PointDistance(cx, cy, x, y);
  if (len == 0) return {cx + r, cy};
  return {cx + r * (x - cx) / len, cy + r * (y - cy) / len};
}

std::optional<DPoint> PerpendicularSnap(const tgDrawBase& e, DPoint base, double x, double y) {
  if (e.Type == jv::kLine) {
    const DPoint u = LineUnit(e);
    // (u.y, -u.x) is the line's direction turned by a right angle. The 100 merely sets a second
    // point on the perpendicular; the foot may lie beyond the line's ends.
    return FootOnLine(e, base, {base.x + 100 * u.y, base.y - 100 * u.x});
  }
  if (!IsRound(e)) return std::nullopt;
  DPoint u;
  // The line from the base through the centre cuts the circle at distances d - r and d + r. Base
  // (0, 0), centre (10, 0) and radius 3 give points at 7 and 13. A base on the centre has no
  // single direction and gives nothing.
  const double d = jv::UnitVector(base.x, base.y, e.R(0), e.R(1), u.x, u.y);
  if (d < jv::kGeomEps) return std::nullopt;
  const double r = e.R(2);
  return Nearer({base.x + (d - r) * u.x, base.y + (d - r) * u.y}, {base.x + (d + r) * u.x, base.y + (d + r) * u.y},
                x, y);
}

}  // namespace

// Free is tested first, so a snap step with nothing near gives a free point. A snap step with
// elements near becomes Pick when automatic recognition is off, unless one of the free conditions
// holds.
TrackBranch ChooseTrackBranch(int inputFlags, int pickMask, bool autoCancel, int nearCount) {
  const bool snapStep = (inputFlags & kInputSnappedPoint) != 0;
  if ((snapStep && nearCount == 0) || (autoCancel && (pickMask & kPickTracking)) ||
      (inputFlags & kInputFreePoint))
    return TrackBranch::Free;
  if (snapStep && !autoCancel) return TrackBranch::Snap;
  return TrackBranch::Pick;
}

// With pitch 5, 12.4 becomes 2.48, then 2, then 10. The pitch must not be zero.
DPoint GridRound(DPoint p, double pitch) {
  return {jv::RoundHalfAway(p.x / pitch) * pitch, jv::RoundHalfAway(p.y / pitch) * pitch};
}

int IntersectElements(const tgDrawBase& first, const tgDrawBase& other, DPoint& p1, DPoint& p2) {
  const bool line1 = first.Type == jv::kLine, line2 = other.Type == jv::kLine;
  if (line1 && line2) {
    const int n = jv::IntersectLines(first.R(0), first.R(1), first.R(2), first.R(3), other.R(0), other.R(1),
                                         other.R(2), other.R(3), p1.x, p1.y);
    // With a single crossing p2 repeats p1, here and in the cases below, so both are set. On 0
    // neither point is meaningful.
    p2 = p1;
    return n == 0 ? 0 : 1;
  }
  if ((line1 && IsRound(other)) || (IsRound(first) && line2)) {
    // Sorts the pair so that the line comes first, whichever order the caller used.
    const tgDrawBase& l = line1 ? first : other;
    const tgDrawBase& c = line1 ? other : first;
    const int n = jv::IntersectLineCircle(l.R(0), l.R(1), l.R(2), l.R(3), c.R(0), c.R(1), c.R(2), p1.x, p1.y,
                                              p2.x, p2.y);
    if (n == 1) p2 = p1;
    return n;
  }
  if (IsRound(first) && IsRound(other)) {
    const int n = jv::IntersectCircles(first.R(0), first.R(1), first.R(2), other.R(0), other.R(1), other.R(2),
                                           p1.x, p1.y, p2.x, p2.y);
    if (n == 1) p2 = p1;
    return n;
  }
  return 0;
}

namespace {

// The first later entry that meets the nearest element decides; of two
// points the one nearer the cursor (a tie takes the second).
std::optional<DPoint> NearestIntersection(const jv::Drawing& d, const NearElements& n, double x, double y) {
  const tgDrawBase& e = d.Elements[n.NearList[0].Element];
  for (int i = 1; i < n.NearCount; ++i) {
    DPoint p1, p2;
    const int count = IntersectElements(e, d.Elements[n.NearList[i].Element], p1, p2);
    if (count == 0) continue;
    return count == 1 ? p1 : Nearer(p1, p2, x, y);
  }
  return std::nullopt;
}

}  // namespace

std::optional<SnapPoint> FindSnapPoint(const PickScope& s, const NearElements& n, double x, double y,
                                       const SnapButtons& b, std::optional<DPoint> base) {
  if (n.NearCount == 0) return std::nullopt;
  const jv::Drawing& d = s.Drawing;
  const tgDrawBase& e = d.Elements[n.NearList[0].Element];
  const double tol = PickTolerance(kTrackPixels, s.ViewScale);
  // The element being near is not enough: a long line may pass under the cursor while its end is
  // far off, so most snap points are tested themselves.
  auto within = [&](DPoint p) { return jv::PointDistance(p.x, p.y, x, y) < tol; };

  // With On set, this rule is final for types from 16 up: if it finds no point, none of the later
  // rules is tried.
  if (b.On && e.Type >= 16) {
    if (!s.Expansion) return std::nullopt;
    const std::optional<DPoint> p = CompositeOnPoint(*s.Expansion, d, e, x, y);
    if (!p) return std::nullopt;
    return SnapPoint{*p, CursorShape::On};
  }
  // Points and symbols snap whatever the remaining buttons say and without a distance test of
  // their own.
  if (e.Type == jv::kPoint || e.Type == jv::kSymbol) return SnapPoint{{e.R(0), e.R(1)}, CursorShape::Keep};
  // A point or symbol in second place beats the button rules below, so a point lying on a line is
  // still caught when the line is nearer.
  if (n.NearCount >= 2) {
    const tgDrawBase& second = d.Elements[n.NearList[1].Element];
    if (second.Type == jv::kPoint || second.Type == jv::kSymbol)
      return SnapPoint{{second.R(0), second.R(1)}, CursorShape::Arrow};
  }
  // When the foot is missing or too far away, control falls through to the next rule; the rules
  // below do the same.
  if (b.Vert && base) {
    const std::optional<DPoint> p = PerpendicularSnap(e, *base, x, y);
    if (p && within(*p)) return SnapPoint{*p, CursorShape::Vertical};
  }
  if (b.Cross && n.NearCount >= 2) {
    const std::optional<DPoint> p = NearestIntersection(d, n, x, y);
    if (p && within(*p)) return SnapPoint{*p, CursorShape::Cross};
  }
  if (b.Side) {
    if (e.Type == jv::kLine) {
      const DPoint p1{e.R(0), e.R(1)}, p2{e.R(2), e.R(3)};
      if (within(p1) || within(p2)) return SnapPoint{Nearer(p1, p2, x, y), CursorShape::Side};
    } else if (e.Type == jv::kArc) {
      DPoint sp, ep;
      jv::ArcEndPoints(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), sp.x, sp.y, ep.x, ep.y);
      // The start is tested first and wins when both arc ends are in reach, while a line gives its
      // nearer end.
      if (within(sp)) return SnapPoint{sp, CursorShape::Side};
      if (within(ep)) return SnapPoint{ep, CursorShape::Side};
    }
  }
  if (b.Pole && IsRound(e)) {
    const double cx = e.R(0), cy = e.R(1), r = e.R(2);
    // The four axis points are those of the full circle, so on an arc one may lie outside the
    // sweep.
    for (DPoint p : {DPoint{cx + r, cy}, DPoint{cx, cy + r}, DPoint{cx - r, cy}, DPoint{cx, cy - r}})
      if (within(p)) return SnapPoint{p, CursorShape::Pole};
  }
  if (b.Centre) {
    if (e.Type == jv::kLine) {
      const DPoint mid{(e.R(0) + e.R(2)) / 2, (e.R(1) + e.R(3)) / 2};
      if (within(mid)) return SnapPoint{mid, CursorShape::Centre};
    } else if (IsRound(e)) {
      // The centre is taken at any distance from the cursor. As this returns, a circle or arc does
      // not reach the On rule while Centre is set.
      return SnapPoint{{e.R(0), e.R(1)}, CursorShape::ArcCentre};
    }
  }
  if (b.On) {
    if (e.Type == jv::kLine) {
      const DPoint u = LineUnit(e);
      // The crossing line runs through the cursor at right angles to the element, so the result is
      // the cursor's own foot on it.
      const std::optional<DPoint> p = FootOnLine(e, {x + 100 * u.y, y - 100 * u.x}, {x - 100 * u.y, y + 100 * u.x});
      if (p && within(*p)) return SnapPoint{*p, CursorShape::On};
    } else if (IsRound(e)) {
      return SnapPoint{TowardsCursor(e, x, y), CursorShape::On};
    }
  }
  return std::nullopt;
}

IntersectionResult PickIntersection(const PickScope& s, double x, double y) {
  NearElements n;
  SearchNearElements(s, x, y, kIntersectionPixels, SearchKind::Intersection, n);
  if (n.NearCount == 0) return {};
  const std::optional<DPoint> p = NearestIntersection(s.Drawing, n, x, y);
  // The crossing itself must also lie within reach, 16 pixels or 4.48 units at scale 1. A single
  // near element has nothing to cross and gives NoPoint too.
  if (!p || jv::PointDistance(p->x, p->y, x, y) >= PickTolerance(kIntersectionPixels, s.ViewScale))
    return {IntersectionPick::NoPoint, {}};
  return {IntersectionPick::Found, *p};
}

}  // namespace jv
