#include "core/contours/sharp_corners.h"

#include <cmath>

#include "core/contours/entry_box_index.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

// A corner arc whose neighbours meet it closer than this, and as near
// tangentially, is still the round corner the pass made.
constexpr double kJointTolerance = 1e-6;
constexpr double kTangentTolerance = 1e-6;

double CornerPointDistance(EntryPoint a, EntryPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The arc's travel: the angle it starts at and the signed angle it turns.
void Travel(const tgContour& e, double& from, double& sweep) {
  const double span = std::abs(e.EndAngle() - e.StartAngle());
  if (e.Kind == kContourClockwise) {
    from = e.EndAngle(), sweep = -span;
  } else {
    from = e.StartAngle(), sweep = span;
  }
}

// The turn in [0, 2pi) from angle a to angle b the way `sign` turns.
double TurnFrom(double a, double b, double sign) {
  double w = std::fmod((b - a) * sign, kTwoPi);
  if (w < 0) w += kTwoPi;
  return w;
}

// How far along the entry's curve P lies past its end (atEnd) or before its
// start; below 0 when it cannot be reached that way.
double Reach(const tgContour& e, EntryPoint p, bool atEnd) {
  if (e.IsLine()) {
    const EntryPoint u = TangentOnEntry(e, 0), from = PointOnEntry(e, atEnd ? 1 : 0);
    const double along = ((p.x - from.x) * u.x + (p.y - from.y) * u.y) * (atEnd ? 1 : -1);
    return along >= -kMeetingTolerance ? std::max(along, 0.0) : -1;
  }
  if (!(e.R() > 0)) return -1;
  double from = 0, sweep = 0;
  Travel(e, from, sweep);
  const double sign = sweep < 0 ? -1 : 1, angle = std::atan2(p.y - e.CY(), p.x - e.CX());
  const double w = atEnd ? TurnFrom(from + sweep, angle, sign) : TurnFrom(angle, from, sign);
  // Carried round onto itself, the arc would pass its own other end.
  if (w + std::abs(sweep) >= kTwoPi - kMeetingTolerance) return -1;
  return w * e.R();
}

bool IsCornerArc(const tgContour& e) { return e.IsArc() && e.Element == kCornerElement; }

// The corner arc is the one the pass made between the two: each meets it
// end to start, in the same direction.
bool Flanks(const tgContour& prev, const tgContour& arc, const tgContour& next) {
  if (!prev.IsLine() && !prev.IsArc()) return false;
  if (!next.IsLine() && !next.IsArc()) return false;
  if (IsCornerArc(prev) || IsCornerArc(next) || prev.Element == kBridgeElement || next.Element == kBridgeElement)
    return false;
  auto smooth = [](const tgContour& a, const tgContour& b) {
    const EntryPoint ta = TangentOnEntry(a, 1), tb = TangentOnEntry(b, 0);
    return CornerPointDistance(PointOnEntry(a, 1), PointOnEntry(b, 0)) <= kJointTolerance &&
           ta.x * tb.x + ta.y * tb.y >= 1 - kTangentTolerance;
  };
  return smooth(prev, arc) && smooth(arc, next);
}

// Whether two entries meet anywhere but at the point `allowed`.
bool MeetElsewhere(const tgContour& a, const tgContour& b, EntryPoint allowed) {
  EntryMeeting meets[2];
  const int n = EntryMeetings(a, b, meets);
  for (int k = 0; k < n; ++k)
    if (CornerPointDistance(meets[k].p, allowed) > kJointTolerance) return true;
  return false;
}

}  // namespace

tgContour ExtendedAtEnd(const tgContour& e, double length) {
  tgContour out = e;
  if (e.IsLine()) {
    const EntryPoint u = TangentOnEntry(e, 0);
    out.X2() += u.x * length, out.Y2() += u.y * length;
  } else if (e.IsArc()) {
    (e.Kind == kContourClockwise ? out.StartAngle() : out.EndAngle()) +=
        (e.Kind == kContourClockwise ? -1 : 1) * length / e.R();
    NormalizeArcAngles(out.StartAngle(), out.EndAngle());
  }
  return out;
}

tgContour ExtendedAtStart(const tgContour& e, double length) {
  tgContour out = e;
  if (e.IsLine()) {
    const EntryPoint u = TangentOnEntry(e, 0);
    out.X1() -= u.x * length, out.Y1() -= u.y * length;
  } else if (e.IsArc()) {
    (e.Kind == kContourClockwise ? out.EndAngle() : out.StartAngle()) +=
        (e.Kind == kContourClockwise ? 1 : -1) * length / e.R();
    NormalizeArcAngles(out.StartAngle(), out.EndAngle());
  }
  return out;
}

std::optional<CornerPoint> SharpCornerPoint(const tgContour& prev, const tgContour& next) {
  EntryPoint points[2];
  int n = 0;
  if (prev.IsLine() && next.IsLine())
    n = LinesMeeting(prev, next, points[0]);
  else if (prev.IsLine() && next.IsArc())
    n = LineCircleMeetings(prev, next, points);
  else if (prev.IsArc() && next.IsLine())
    n = LineCircleMeetings(next, prev, points);
  else if (prev.IsArc() && next.IsArc())
    n = CirclesMeetings(prev, next, points);
  std::optional<CornerPoint> best;
  for (int k = 0; k < n; ++k) {
    const double a = Reach(prev, points[k], true), b = Reach(next, points[k], false);
    if (a < 0 || b < 0) continue;
    if (!best || a + b < best->prevLength + best->nextLength) best = CornerPoint{points[k], a, b};
  }
  return best;
}

void SharpenCorners(std::vector<tgContour>& loop, const OffsetWalls& walls, double distance) {
  const int n = static_cast<int>(loop.size());
  if (n < 3) return;
  const bool closed = walls.Closed();
  const double least = walls.Least(distance);
  // The round loop's entries by their boxes; carrying an entry on only adds
  // to it, and what is added is kept apart.
  const EntryBoxIndex index(loop);
  std::vector<bool> gone(n, false);
  std::vector<tgContour> added;
  for (int k = 0; k < n; ++k) {
    if (!IsCornerArc(loop[k])) continue;
    if (!closed && (k == 0 || k == n - 1)) continue;
    const int p = (k + n - 1) % n, q = (k + 1) % n;
    if (p == q || gone[p] || gone[q] || !Flanks(loop[p], loop[k], loop[q])) continue;
    const std::optional<CornerPoint> corner = SharpCornerPoint(loop[p], loop[q]);
    if (!corner) continue;
    const tgContour prev = ExtendedAtEnd(loop[p], corner->prevLength);
    const tgContour next = ExtendedAtStart(loop[q], corner->nextLength);
    // The pieces that make the corner sharp, from the old ends to its point.
    std::vector<tgContour> pieces;
    if (corner->prevLength > 0) pieces.push_back(EntryPiece(prev, 1 - corner->prevLength / EntryLength(prev), 1));
    if (corner->nextLength > 0) pieces.push_back(EntryPiece(next, 0, corner->nextLength / EntryLength(next)));
    bool keeps = true;
    for (const tgContour& piece : pieces) {
      keeps = keeps && walls.NearestWithin(piece, least) >= least;
      index.Query(BoxOfEntry(piece).Grown(kJointTolerance), [&](int j) {
        if (j == p || j == k || j == q || gone[j]) return true;
        EntryMeeting meets[2];
        keeps = keeps && EntryMeetings(piece, loop[j], meets) == 0;
        return keeps;
      });
      for (size_t a = 0; keeps && a < added.size(); ++a) {
        EntryMeeting meets[2];
        keeps = !BoxOfEntry(added[a]).Overlaps(BoxOfEntry(piece).Grown(kJointTolerance)) ||
                EntryMeetings(piece, added[a], meets) == 0;
      }
      // Besides, each meets the old neighbours and the other piece at the
      // corner's point alone.
      keeps = keeps && !MeetElsewhere(piece, loop[p], corner->p) && !MeetElsewhere(piece, loop[q], corner->p);
    }
    if (pieces.size() == 2) keeps = keeps && !MeetElsewhere(pieces[0], pieces[1], corner->p);
    if (!keeps) continue;
    loop[p] = prev, loop[q] = next;
    if (prev.IsLine()) loop[p].X2() = corner->p.x, loop[p].Y2() = corner->p.y;
    if (next.IsLine()) loop[q].X1() = corner->p.x, loop[q].Y1() = corner->p.y;
    gone[k] = true;
    added.insert(added.end(), pieces.begin(), pieces.end());
  }
  std::vector<tgContour> out;
  out.reserve(n);
  for (int k = 0; k < n; ++k)
    if (!gone[k]) out.push_back(loop[k]);
  loop = std::move(out);
}

}  // namespace jv
