/*
 * Treats contour lines and arcs as curves with one parameter, the share travelled, and derives
 * points, directions, pieces, meetings and distances from it. For arcs, TravelOf first turns the
 * stored angles into a starting angle and a signed sweep, which PointOnEntry and ShareOnEntry
 * convert to a point and back. Meetings are computed on the unbounded line or full circle, then
 * OnBoth drops those outside either entry. The distance functions combine these meetings with the
 * entries' ends and perpendicular points. No state is kept between calls.
 */
#include "core/contours/entry_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

EntryPoint Start(const tgContour& e) { return PointOnEntry(e, 0); }
EntryPoint End(const tgContour& e) { return PointOnEntry(e, 1); }

double Distance(EntryPoint a, EntryPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// An arc from the angle `from` turning by `sweep` (negative clockwise).
struct ArcTravel {
  double from, sweep;
};

// The stored angles don't tell the direction, Kind does: a clockwise arc starts at its EndAngle
// and sweeps backwards. With angles 0 and 1 it becomes {1, -1}, so share 0.25 lies at angle 0.75.
ArcTravel TravelOf(const tgContour& e) {
  const double span = std::abs(e.EndAngle() - e.StartAngle());
  if (e.Kind == kContourClockwise) return {e.EndAngle(), -span};
  return {e.StartAngle(), span};
}

// The share tolerance of an entry: kMeetingTolerance along it.
double ShareSlack(const tgContour& e) {
  // A fixed distance is a larger share of a shorter entry: at length 2 the slack is 5e-10. An
  // entry without length gets none, which avoids dividing by zero.
  const double length = EntryLength(e);
  return length > 0 ? kMeetingTolerance / length : 0;
}

bool WithinShares(double t, double slack) { return t >= -slack && t <= 1 + slack; }

bool OnArc(const tgContour& arc, EntryPoint p, double slack) {
  return WithinShares(ShareOnEntry(arc, p.x, p.y), slack);
}

// Of the points where the whole curves meet, those on both entries, with
// their shares.
int OnBoth(const tgContour& a, const tgContour& b, const EntryPoint* points, int count, EntryMeeting out[2]) {
  int n = 0;
  for (int k = 0; k < count; ++k) {
    const double t = ShareOnEntry(a, points[k].x, points[k].y), u = ShareOnEntry(b, points[k].x, points[k].y);
    // Shares that overshoot an end within the slack are clamped to it, while the point itself is
    // passed on as computed.
    if (WithinShares(t, ShareSlack(a)) && WithinShares(u, ShareSlack(b)))
      out[n++] = {std::clamp(t, 0.0, 1.0), std::clamp(u, 0.0, 1.0), points[k]};
  }
  return n;
}

// The least distance at points inside both entries where the line between
// them is square to each: for a line and an arc, the arc's points whose
// radius is square to the line; for two arcs, their points on the line
// through both centres.
double InnerDistance(const tgContour& a, const tgContour& b) {
  // Infinity stands for "no such point" and drops out of the minimum taken by
  // DistanceBetweenEntries. Two lines always return it, because if they don't cross, their least
  // distance is reached at an end.
  double least = INFINITY;
  if (a.IsLine() && b.IsLine()) return least;
  if (a.IsLine() != b.IsLine()) {
    const tgContour& line = a.IsLine() ? a : b;
    const tgContour& arc = a.IsLine() ? b : a;
    const double dx = line.X2() - line.X1(), dy = line.Y2() - line.Y1(), length = std::hypot(dx, dy);
    if (length == 0) return least;
    const double nx = -dy / length, ny = dx / length, r = std::abs(arc.R());
    // The normal through the centre cuts the circle on both sides of it, and either point may be
    // the one lying on the arc.
    for (const double side : {1.0, -1.0}) {
      const EntryPoint q{arc.CX() + side * r * nx, arc.CY() + side * r * ny};
      const double foot = ((q.x - line.X1()) * dx + (q.y - line.Y1()) * dy) / (length * length);
      if (foot >= 0 && foot <= 1 && OnArc(arc, q, 0))
        least = std::min(least, std::abs((q.x - line.X1()) * nx + (q.y - line.Y1()) * ny));
    }
    return least;
  }
  const double dx = b.CX() - a.CX(), dy = b.CY() - a.CY(), d = std::hypot(dx, dy);
  if (d == 0) return least;  // one circle: an end of one lies within the other's angles
  const double ux = dx / d, uy = dy / d, ra = std::abs(a.R()), rb = std::abs(b.R());
  // Each circle cuts the line through the centres twice, giving four pairs. A pair counts only if
  // both points lie within their arcs.
  for (const double sa : {1.0, -1.0})
    for (const double sb : {1.0, -1.0}) {
      const EntryPoint pa{a.CX() + sa * ra * ux, a.CY() + sa * ra * uy};
      const EntryPoint pb{b.CX() + sb * rb * ux, b.CY() + sb * rb * uy};
      if (OnArc(a, pa, 0) && OnArc(b, pb, 0)) least = std::min(least, Distance(pa, pb));
    }
  return least;
}

}  // namespace

double EntryLength(const tgContour& e) {
  if (e.IsLine()) return std::hypot(e.X2() - e.X1(), e.Y2() - e.Y1());
  if (e.IsArc()) return std::abs(e.R()) * std::abs(e.EndAngle() - e.StartAngle());
  return 0;
}

EntryPoint PointOnEntry(const tgContour& e, double t) {
  if (!e.IsArc()) return {e.X1() + t * (e.X2() - e.X1()), e.Y1() + t * (e.Y2() - e.Y1())};
  const ArcTravel a = TravelOf(e);
  const double angle = a.from + t * a.sweep;
  return {e.CX() + e.R() * std::cos(angle), e.CY() + e.R() * std::sin(angle)};
}

// An entry that is no arc and has no length yields the zero vector, so callers can't rely on a
// unit length there.
EntryPoint TangentOnEntry(const tgContour& e, double t) {
  if (!e.IsArc()) {
    const double length = EntryLength(e);
    return length > 0 ? EntryPoint{(e.X2() - e.X1()) / length, (e.Y2() - e.Y1()) / length} : EntryPoint{};
  }
  const ArcTravel a = TravelOf(e);
  // A negative radius puts the point opposite its angle and so reverses the motion, as a clockwise
  // sweep does; the two together cancel out.
  const double angle = a.from + t * a.sweep, turn = (a.sweep < 0) != (e.R() < 0) ? -1 : 1;
  return {-turn * std::sin(angle), turn * std::cos(angle)};
}

double ShareOnEntry(const tgContour& e, double x, double y) {
  if (!e.IsArc()) {
    const double dx = e.X2() - e.X1(), dy = e.Y2() - e.Y1(), len2 = dx * dx + dy * dy;
    return len2 > 0 ? ((x - e.X1()) * dx + (y - e.Y1()) * dy) / len2 : 0;
  }
  const ArcTravel a = TravelOf(e);
  const double span = std::abs(a.sweep);
  if (span == 0) return 0;
  // The angle of P about the centre (of a reflected circle for a radius
  // below 0), counted from the start the way the arc turns.
  const double angle = std::atan2(y - e.CY(), x - e.CX()) + (e.R() < 0 ? std::numbers::pi : 0);
  // fmod keeps the sign of its argument, hence the shift into 0 to a full turn. For an arc from 0
  // to pi/2, a point at angle -0.1 first gives 6.18; that is 4.61 past the end but only 0.1 before
  // the start, so it becomes -0.1 and the share about -0.06. A point at angle 2 stays past the
  // end, at share 1.27.
  double w = std::fmod((angle - a.from) * (a.sweep < 0 ? -1 : 1), kTwoPi);
  if (w < 0) w += kTwoPi;
  if (w > span && w - span > kTwoPi - w) w -= kTwoPi;  // nearer the start than the end
  return w / span;
}

tgContour EntryPiece(const tgContour& e, double t0, double t1) {
  tgContour piece = e;
  if (!e.IsArc()) {
    const EntryPoint a = PointOnEntry(e, t0), b = PointOnEntry(e, t1);
    piece.X1() = a.x, piece.Y1() = a.y, piece.X2() = b.x, piece.Y2() = b.y;
    return piece;
  }
  const ArcTravel a = TravelOf(e);
  const double from = a.from + t0 * a.sweep, to = a.from + t1 * a.sweep;
  // A clockwise piece runs from the larger angle to the smaller, so the two are sorted; the copied
  // Kind still carries the direction. Shares 0 to 0.25 of a clockwise arc over angles 0 to 1 are
  // stored as 0.75 and 1.
  piece.StartAngle() = std::min(from, to);
  piece.EndAngle() = std::max(from, to);
  NormalizeArcAngles(piece.StartAngle(), piece.EndAngle());
  return piece;
}

int LinesMeeting(const tgContour& a, const tgContour& b, EntryPoint& p) {
  const double d1x = a.X2() - a.X1(), d1y = a.Y2() - a.Y1(), d2x = b.X2() - b.X1(), d2y = b.Y2() - b.Y1();
  const double cross = d1x * d2y - d1y * d2x;
  // Parallel to the last bits of the directions.
  if (std::abs(cross) <= 1e-14 * std::hypot(d1x, d1y) * std::hypot(d2x, d2y)) return 0;
  const double t = ((b.X1() - a.X1()) * d2y - (b.Y1() - a.Y1()) * d2x) / cross;
  p = {a.X1() + t * d1x, a.Y1() + t * d1y};
  return 1;
}

int LineCircleMeetings(const tgContour& line, const tgContour& arc, EntryPoint out[2], double touch) {
  const double dx = line.X2() - line.X1(), dy = line.Y2() - line.Y1(), length = std::hypot(dx, dy);
  if (length == 0) return 0;
  const double ux = dx / length, uy = dy / length;
  // The centre is split into its distance along the line and its signed distance from it. For a
  // line from (0,0) towards (10,0) and a circle of radius 5 about (4,3), along is 4, across is -3
  // and half is 4, so the meetings lie at x = 0 and x = 8.
  const double along = (arc.CX() - line.X1()) * ux + (arc.CY() - line.Y1()) * uy;
  const double across = (arc.CX() - line.X1()) * uy - (arc.CY() - line.Y1()) * ux;
  const double r = std::abs(arc.R());
  if (std::abs(across) > r + touch) return 0;
  const double half = std::sqrt(std::max(0.0, r * r - across * across));
  // Two meetings this close together count as one, placed at the foot of the centre on the line; a
  // near miss within `touch` gives the same point.
  if (std::abs(across) >= r || half <= kMeetingTolerance) {
    out[0] = {line.X1() + along * ux, line.Y1() + along * uy};
    return 1;
  }
  out[0] = {line.X1() + (along - half) * ux, line.Y1() + (along - half) * uy};
  out[1] = {line.X1() + (along + half) * ux, line.Y1() + (along + half) * uy};
  return 2;
}

int CirclesMeetings(const tgContour& a, const tgContour& b, EntryPoint out[2], double touch) {
  const double dx = b.CX() - a.CX(), dy = b.CY() - a.CY(), d = std::hypot(dx, dy);
  const double ra = std::abs(a.R()), rb = std::abs(b.R());
  // Rejects circles with a common centre, which have no direction between centres to divide by,
  // circles too far apart, and one lying wholly inside the other.
  if (d <= kMeetingTolerance || d > ra + rb + touch || d < std::abs(ra - rb) - touch) return 0;
  const double ux = dx / d, uy = dy / d;
  // Touching outside or inside, or missing by no more than `touch`: the
  // point of a's circle on the centres' line.
  if (d >= ra + rb || d <= std::abs(ra - rb)) {
    // When b's circle surrounds a's, they touch on the side of a facing away from b's centre. With
    // radii 1 and 3 and centres 2 apart, that is 1 behind a's centre.
    const double side = d <= std::abs(ra - rb) && rb > ra ? -1 : 1;
    out[0] = {a.CX() + side * ra * ux, a.CY() + side * ra * uy};
    return 1;
  }
  // The distance from a's centre to the chord shared by both circles. Two radii of 5 with centres
  // 6 apart give along 3 and half 4.
  const double along = (d * d + ra * ra - rb * rb) / (2 * d);
  const double half = std::sqrt(std::max(0.0, ra * ra - along * along));
  const EntryPoint m{a.CX() + along * ux, a.CY() + along * uy};
  if (half <= kMeetingTolerance) {
    out[0] = m;
    return 1;
  }
  out[0] = {m.x - half * uy, m.y + half * ux};
  out[1] = {m.x + half * uy, m.y - half * ux};
  return 2;
}

// Kinds other than line and arc match no case and give 0. LineCircleMeetings needs its line first,
// so the arguments are swapped for an arc and a line, but OnBoth still gets a and b in order,
// which keeps ta on a.
int EntryMeetings(const tgContour& a, const tgContour& b, EntryMeeting out[2]) {
  EntryPoint p[2];
  int all = 0;
  if (a.IsLine() && b.IsLine()) all = LinesMeeting(a, b, p[0]);
  if (a.IsArc() && b.IsArc()) all = CirclesMeetings(a, b, p);
  if (a.IsLine() && b.IsArc()) all = LineCircleMeetings(a, b, p);
  if (a.IsArc() && b.IsLine()) all = LineCircleMeetings(b, a, p);
  return OnBoth(a, b, p, all, out);
}

double LensThickness(const tgContour& a, const tgContour& b, const EntryMeeting& m0, const EntryMeeting& m1) {
  const auto middle = [](const tgContour& e, double t0, double t1) {
    double t = (t0 + t1) / 2;
    // Round a whole circle the lens may hold the circle's start between
    // the two points: its middle then lies half a turn on.
    if (e.IsArc() && std::abs(t1 - t0) > 0.5 && std::abs(e.EndAngle() - e.StartAngle()) >= kTwoPi - 1e-9)
      t = std::fmod(t + 0.5, 1.0);
    return PointOnEntry(e, t);
  };
  const EntryPoint pa = middle(a, m0.ta, m1.ta), pb = middle(b, m0.tb, m1.tb);
  return std::max(DistanceToEntry(b, pa.x, pa.y), DistanceToEntry(a, pb.x, pb.y));
}

double DistanceToEntry(const tgContour& e, double x, double y) {
  if (!e.IsArc()) {
    const double t = std::clamp(ShareOnEntry(e, x, y), 0.0, 1.0);
    return Distance({x, y}, PointOnEntry(e, t));
  }
  const double fromCentre = std::hypot(x - e.CX(), y - e.CY());
  // At the centre the point has no angle, and the whole arc is equally far away.
  if (fromCentre == 0) return std::abs(e.R());
  const double t = ShareOnEntry(e, x, y);
  // Within the arc's angles the nearest point is on the same radius; outside them it is one of the
  // ends.
  if (t >= 0 && t <= 1) return std::abs(fromCentre - std::abs(e.R()));
  return std::min(Distance({x, y}, Start(e)), Distance({x, y}, End(e)));
}

double DistanceBetweenEntries(const tgContour& a, const tgContour& b) {
  EntryMeeting m[2];
  // Crossing entries must be caught first, since the candidates below could all be above 0 for
  // them. Overlapping parallel lines or arcs of one circle report no meeting here, but an end of
  // one then lies on the other and brings the minimum down to about 0.
  if (EntryMeetings(a, b, m) > 0) return 0;
  const EntryPoint as = Start(a), ae = End(a), bs = Start(b), be = End(b);
  return std::min({DistanceToEntry(b, as.x, as.y), DistanceToEntry(b, ae.x, ae.y), DistanceToEntry(a, bs.x, bs.y),
                   DistanceToEntry(a, be.x, be.y), InnerDistance(a, b)});
}

EntryBox BoxOfEntry(const tgContour& e) {
  const EntryPoint s = Start(e), t = End(e);
  EntryBox box{std::min(s.x, t.x), std::min(s.y, t.y), std::max(s.x, t.x), std::max(s.y, t.y)};
  if (!e.IsArc()) return box;
  const double r = std::abs(e.R());
  // An arc can reach past its ends only at the circle's four axis points, and only those it passes
  // through count. A half circle of radius 1 about the origin from 0 to pi has both ends at y = 0;
  // its top point raises y1 to 1, while the bottom one is skipped.
  const EntryPoint axes[] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
  for (const EntryPoint& a : axes) {
    const EntryPoint p{e.CX() + a.x, e.CY() + a.y};
    if (!OnArc(e, p, 0)) continue;
    box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
  }
  return box;
}

}  // namespace jv
