/*
 * Closes the small gaps between consecutive entries by recomputing each joint from the lines and
 * circles the entries lie on. The buffer is first wrapped with copies of its last and first
 * entries, then walked once, each joint being solved according to the kinds of its two entries.
 * Line ends are moved to the joint, while arcs keep centre and radius and have just an angle
 * turned. Entries change as the walk proceeds, so a later joint sees the results of the earlier
 * ones.
 */
#include "commands/edit/contour_repair.h"

#include <optional>

#include "core/geometry/geometry_helpers.h"

namespace jv::edit {
namespace {

using jv::tgContour;
using jv::tgPoint;

// Ends closer than this count as meeting; they are neither moved nor reported.
constexpr double kMet = 0.0001;
constexpr double kConcentric = 0.00005;

tgPoint RunStart(const tgContour& e) {
  tgPoint p;
  jv::EntryStart(e, p.x, p.y);
  return p;
}
tgPoint RunEnd(const tgContour& e) {
  tgPoint p;
  jv::EntryEnd(e, p.x, p.y);
  return p;
}

tgPoint Nearer(tgPoint a, tgPoint b, tgPoint to) {
  tgPoint o;
  jv::NearerPoint(a.x, a.y, b.x, b.y, to.x, to.y, o.x, o.y);
  return o;
}

// The arc's angle at its run end (`atEnd`) or run start turned towards J.
void TurnArc(tgContour& arc, bool atEnd, tgPoint j) {
  const double a = jv::PseudoAngleToRad(jv::PseudoAngle(arc.CX(), arc.CY(), j.x, j.y));
  // A clockwise arc ends its run at the start angle and begins it at the end angle; a
  // counter-clockwise one does the reverse.
  const bool start = (arc.Kind == jv::kContourClockwise) == atEnd;
  (start ? arc.StartAngle() : arc.EndAngle()) = a;
  jv::NormalizeArcAngles(arc.StartAngle(), arc.EndAngle());
}

std::optional<tgPoint> LineLine(const tgContour& p, const tgContour& c) {
  tgPoint j;
  if (jv::IntersectLines(p.X1(), p.Y1(), p.X2(), p.Y2(), c.X1(), c.Y1(), c.X2(), c.Y2(), j.x, j.y) == 0)
    return std::nullopt;
  return j;
}

// `arcPoint` is the arc's own point at the joint.
tgPoint LineArc(const tgContour& line, const tgContour& arc, tgPoint arcPoint) {
  tgPoint a, b;
  const int n = jv::IntersectLineCircle(line.X1(), line.Y1(), line.X2(), line.Y2(), arc.CX(), arc.CY(), arc.R(),
                                            a.x, a.y, b.x, b.y);
  // Taking the crossing nearer the arc's present end keeps the joint from jumping to the far side
  // of the circle.
  if (n == 2) return Nearer(a, b, arcPoint);
  if (n == 1) return a;
  // The line misses the circle: the foot of the centre on it, the gap left.
  double ux, uy;
  jv::UnitVector(line.X1(), line.Y1(), line.X2(), line.Y2(), ux, uy);
  tgPoint j;
  // The second line leaves the centre at right angles to the first; 100 just sets how far off its
  // second point lies. For a horizontal line the joint is straight above or below the centre.
  jv::IntersectLines(line.X1(), line.Y1(), line.X2(), line.Y2(), arc.CX(), arc.CY(), arc.CX() + 100 * uy,
                         arc.CY() - 100 * ux, j.x, j.y);
  return j;
}

std::optional<tgPoint> ArcArc(const tgContour& p, const tgContour& c) {
  tgPoint a, b;
  const int n = jv::IntersectCircles(p.CX(), p.CY(), p.R(), c.CX(), c.CY(), c.R(), a.x, a.y, b.x, b.y);
  if (n == 2) return Nearer(a, b, RunStart(c));
  if (n == 1) return a;
  const double d = jv::PointDistance(p.CX(), p.CY(), c.CX(), c.CY());
  // With the centres this close there is no usable direction between them, so the joint is left
  // alone.
  if (d < kConcentric) return std::nullopt;
  const double towards = jv::PseudoAngle(c.CX(), c.CY(), p.CX(), p.CY());
  const double away = jv::PseudoAngle(p.CX(), p.CY(), c.CX(), c.CY());
  tgPoint j;
  // Picks the point of c's circle closest to p's. With p of radius 10 at (0,0) and c of radius 2
  // at (20,0), 10 < 22 gives (18,0), facing p. With c at (5,0) inside p, 10 < 7 fails and the far
  // side (7,0) is taken.
  jv::PointAtPseudoAngle(c.CX(), c.CY(), c.R(), p.R() < d + c.R() ? towards : away, j.x, j.y);
  return j;
}

// Repairs the joint of `p` into `c`; the joint point, if one was found.
std::optional<tgPoint> RepairJoint(tgContour& p, tgContour& c) {
  const tgPoint end = RunEnd(p), start = RunStart(c);
  if (jv::PointDistance(end.x, end.y, start.x, start.y) < kMet) return std::nullopt;
  std::optional<tgPoint> j;
  if (p.IsLine() && c.IsLine()) {
    j = LineLine(p, c);
    if (j) {
      p.X2() = j->x, p.Y2() = j->y;
      c.X1() = j->x, c.Y1() = j->y;
    }
  } else if (p.IsArc() && c.IsLine()) {
    j = LineArc(c, p, end);
    c.X1() = j->x, c.Y1() = j->y;
    TurnArc(p, true, *j);
  } else if (p.IsLine() && c.IsArc()) {
    j = LineArc(p, c, start);
    p.X2() = j->x, p.Y2() = j->y;
    TurnArc(c, false, *j);
  } else if (p.IsArc() && c.IsArc()) {
    j = ArcArc(p, c);
    if (j) {
      TurnArc(p, true, *j);
      TurnArc(c, false, *j);
    }
  }
  return j;
}

}  // namespace

ContourRepair RepairContour(jv::ContourBuffer& b) {
  ContourRepair r;
  const int n = b.ContourCount;
  // The wrap uses places up to n + 1, so the check must come before anything is shifted.
  if (n + 2 >= jv::kContourCapacity) {
    r.tooLong = true;
    return r;
  }
  if (n < 1) return r;
  // Wrap: every entry gets a predecessor and a successor.
  for (int k = n - 1; k >= 0; --k) b[k + 1] = b[k];
  b[0] = b[n];
  b[n + 1] = b[1];
  b.ContourCount = n + 2;
  // The closing joint is visited twice: first against the copy of the last entry to move place 1,
  // finally against the copy of the first to move place n.
  for (int a = 1; a <= n + 1; ++a) {
    if (auto j = RepairJoint(b[a - 1], b[a])) {
      ++r.repairs;
      r.joints.push_back(*j);
    }
  }
  return r;
}

}  // namespace jv::edit
