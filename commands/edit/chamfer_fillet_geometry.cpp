/*
 * Computes where chamfers and fillets between two elements can lie and which one a click means.
 * For a chamfer, the elements' crossings are the corners, a circle of radius d about each corner
 * cuts both elements, and the cuts are paired into a caller-owned list that ChooseChamfer later
 * sorts by the click. For a fillet, FilletCentres gives the centres; once one is chosen,
 * FilletCorner, FilletTangentPoint and FilletArc turn it into trim points and an arc. Nothing is
 * kept here between calls, and candidates are appended, so a new search needs an emptied list.
 */
#include "commands/edit/chamfer_fillet_geometry.h"

#include <cmath>
#include <utility>

#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"

namespace jv {

namespace {

using PointPair = std::optional<std::array<DPoint, 2>>;

CircleGeom CircleOf(const jv::tgDrawBase& e) { return {e.R(0), e.R(1), e.R(2)}; }

DPoint Mid(DPoint a, DPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// A negative length steps away from `to`, which FilletTangentPoint uses to reach the opposite side
// of a circle.
DPoint Along(DPoint from, DPoint to, double length) {
  double ux = 0, uy = 0;
  jv::UnitVector(from.x, from.y, to.x, to.y, ux, uy);
  return {from.x + length * ux, from.y + length * uy};
}

// The two points at distance d from the corner x on the element; nothing
// when the routines do not give two.
PointPair OnLine(const LineEnds& l, DPoint x, double d) {
  DPoint p, q;
  if (jv::IntersectLineCircle(l.x1, l.y1, l.x2, l.y2, x.x, x.y, d, p.x, p.y, q.x, q.y) != 2) return std::nullopt;
  return std::array<DPoint, 2>{p, q};
}

PointPair OnCircle(const CircleGeom& c, DPoint x, double d) {
  DPoint p, q;
  if (jv::IntersectCircles(c.cx, c.cy, c.r, x.x, x.y, d, p.x, p.y, q.x, q.y) != 2) return std::nullopt;
  return std::array<DPoint, 2>{p, q};
}

// Gives four candidates per corner. Lines along the axes crossing at (0, 0) with d = 10 pair (10,
// 0) and (-10, 0) with (0, 10) and (0, -10). Two corners make eight, which is the list's full
// size.
void AllPairings(const PointPair& a, const PointPair& b, DPoint corner, ChamferCandidates& out) {
  if (!a || !b) return;
  for (const DPoint& pa : *a)
    for (const DPoint& pb : *b) out.Append(pa, pb, corner);
}

// A line and a circle; `lineIsA` says which of them is element A.
void LineCirclePairs(LineEnds line, const CircleGeom& c, double d, bool lineIsA, ChamferCandidates& out) {
  DPoint x[2];
  const int n = jv::IntersectLineCircle(line.x1, line.y1, line.x2, line.y2, c.cx, c.cy, c.r, x[0].x, x[0].y,
                                            x[1].x, x[1].y);
  if (n == 2) {
    for (const DPoint& corner : x) {
      const PointPair pl = OnLine(line, corner, d), pc = OnCircle(c, corner, d);
      // The point on element A must stay first whichever element is the line, because MakeChamfer
      // trims A to the candidate's first point and B to its second.
      if (lineIsA)
        AllPairings(pl, pc, corner, out);
      else
        AllPairings(pc, pl, corner, out);
    }
    return;
  }
  if (n != 1) return;
  // Touching: the line is turned so that the circle lies on its right and
  // the two points of each pair lie on the same side of the corner.
  if (jv::SignedLineDistance(line.x1, line.y1, line.x2, line.y2, c.cx, c.cy) > 0)
    line = {line.x2, line.y2, line.x1, line.y1};
  const PointPair pl = OnLine(line, x[0], d), pc = OnCircle(c, x[0], d);
  if (!pl || !pc) return;
  // Pairing by equal index depends on the order in which the two intersection routines return
  // their points; a change there would join points across the corner.
  for (int i = 0; i < 2; ++i) {
    if (lineIsA)
      out.Append((*pl)[i], (*pc)[i], x[0]);
    else
      out.Append((*pc)[i], (*pl)[i], x[0]);
  }
}

}  // namespace

void ChamferCandidates::Append(DPoint a, DPoint b, DPoint corner) {
  // A candidate beyond the array's size is dropped without notice.
  if (count >= static_cast<int>(items.size())) return;
  items[count++] = ChamferCandidate{a, b, Mid(a, b), 0, corner};
}

void ChamferCandidatesLineLine(const LineEnds& a, const LineEnds& b, double d, ChamferCandidates& out) {
  DPoint x;
  // Without a crossing there is no corner, so the list stays as it was and a count of 0 tells the
  // command that nothing was found.
  if (!jv::IntersectLines(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, x.x, x.y)) return;
  AllPairings(OnLine(a, x, d), OnLine(b, x, d), x, out);
}

void ChamferCandidatesLineCircle(const LineEnds& a, const CircleGeom& b, double d, ChamferCandidates& out) {
  LineCirclePairs(a, b, d, true, out);
}

void ChamferCandidatesCircleLine(const CircleGeom& a, const LineEnds& b, double d, ChamferCandidates& out) {
  LineCirclePairs(b, a, d, false, out);
}

void ChamferCandidatesCircleCircle(const CircleGeom& a, const CircleGeom& b, double d, ChamferCandidates& out) {
  DPoint x[2];
  const int n = jv::IntersectCircles(a.cx, a.cy, a.r, b.cx, b.cy, b.r, x[0].x, x[0].y, x[1].x, x[1].y);
  if (n == 2) {
    for (const DPoint& corner : x) AllPairings(OnCircle(a, corner, d), OnCircle(b, corner, d), corner, out);
    return;
  }
  if (n != 1) return;
  const PointPair pa = OnCircle(a, x[0], d), pb = OnCircle(b, x[0], d);
  if (!pa || !pb) return;
  out.Append((*pa)[0], (*pb)[1], x[0]);
  out.Append((*pa)[1], (*pb)[0], x[0]);
}

void ChamferCandidatesFor(const jv::tgDrawBase& a, const jv::tgDrawBase& b, double d,
                          ChamferCandidates& out) {
  const bool lineA = a.Type == jv::kLine, lineB = b.Type == jv::kLine;
  if (lineA && lineB) return ChamferCandidatesLineLine(LineOf(a), LineOf(b), d, out);
  if (lineA) return ChamferCandidatesLineCircle(LineOf(a), CircleOf(b), d, out);
  if (lineB) return ChamferCandidatesCircleLine(CircleOf(a), LineOf(b), d, out);
  ChamferCandidatesCircleCircle(CircleOf(a), CircleOf(b), d, out);
}

// The list must not be empty, since the first item is returned regardless. The result refers into
// the list and changes with it.
const ChamferCandidate& ChooseChamfer(ChamferCandidates& list, bool bothLines, double d, DPoint p) {
  const int n = list.count;
  for (int i = 0; i < n; ++i) {
    ChamferCandidate& c = list.items[i];
    // Worked out afresh from the end points, so a second call on the same list does not add to an
    // earlier shift.
    c.mid = Mid(c.a, c.b);
    const double length = Apart(c.a, c.b);
    if (!bothLines && length > 0) {
      const bool left = jv::SignedLineDistance(c.a.x, c.a.y, c.b.x, c.b.y, p.x, p.y) >= 0;
      // Dividing by the length makes the shift exactly 3d. From (0, 0) to (4, 0) with d = 2 and
      // the click above, k is 1.5 and the mid point (2, 0) moves to (2, 6).
      const double k = (left ? 3 : -3) * d / length;  // along the left normal (-dy, dx)
      c.mid.x -= k * (c.b.y - c.a.y);
      c.mid.y += k * (c.b.x - c.a.x);
    }
    c.distance = Apart(c.mid, p);
  }
  // Neighbours swap only when the earlier is strictly farther.
  for (int pass = 0; pass + 1 < n; ++pass)
    for (int i = 0; i + 1 < n; ++i)
      if (list.items[i].distance > list.items[i + 1].distance) std::swap(list.items[i], list.items[i + 1]);
  return list.items[0];
}

DPoint PastChamferPoint(const jv::tgDrawBase& e, DPoint n, DPoint x) {
  if (e.Type == jv::kLine) return {2 * n.x - x.x, 2 * n.y - x.y};
  // On the circle, half as far again round from the corner: at most a
  // quarter turn past n, so never round to the corner's other side.
  const double cx = e.R(0), cy = e.R(1);
  const double ux = x.x - cx, uy = x.y - cy, vx = n.x - cx, vy = n.y - cy;
  // The signed angle from the corner to n, halved, so the turn goes on in the direction that leads
  // away from the corner. On a circle of radius 10 about (0, 0), corner (10, 0) and n (0, 10) give
  // 45 degrees and the point (-7.07, 7.07).
  const double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy) / 2;
  const double c = std::cos(turn), s = std::sin(turn);
  return {cx + vx * c - vy * s, cy + vx * s + vy * c};
}

bool LeavesLineFromCorner(const jv::tgDrawBase& e, DPoint n, DPoint ref, DPoint x) {
  if (e.Type != jv::kLine) return true;
  const std::optional<LineEnds> moved = MovedLine(LineOf(e), n, ref);
  if (!moved) return false;
  const DPoint first{moved->x1, moved->y1}, second{moved->x2, moved->y2};
  // One end of the moved line lies at n, so the end farther from n is the one that was kept.
  const DPoint kept = Apart(first, n) > Apart(second, n) ? first : second;
  if (jv::IsRefusedLine(n.x, n.y, kept.x, kept.y)) return false;
  // A new end on the far end's side of the corner must stop short of it.
  // Past the corner's other side the line is stretched through the corner,
  // as a chamfer or fillet outside the turn asks.
  const LineEnds l = LineOf(e);
  const DPoint p1{l.x1, l.y1}, p2{l.x2, l.y2};
  const DPoint far = Apart(p1, x) > Apart(p2, x) ? p1 : p2;
  // A positive dot product puts n and the far end on the same side of the corner. With the corner
  // at (0, 0) and the far end at (10, 0), n = (9, 0) leaves 1 and passes, (10, 0) leaves 0 and
  // fails, and (-9, 0) is on the other side and passes.
  const bool farSide = (n.x - x.x) * (far.x - x.x) + (n.y - x.y) * (far.y - x.y) > 0;
  return !farSide || Apart(far, x) - Apart(n, x) >= kMinLineLength;
}

DPoint FilletCornerLineCircle(const LineEnds& l, const CircleGeom& c, DPoint ref) {
  DPoint p1, p2;
  const int n = jv::IntersectLineCircle(l.x1, l.y1, l.x2, l.y2, c.cx, c.cy, c.r, p1.x, p1.y, p2.x, p2.y);
  if (n > 0) return NearerOf(n, p1, p2, ref);
  DPoint foot;
  jv::PerpendicularFoot(l.x1, l.y1, l.x2, l.y2, c.cx, c.cy, foot.x, foot.y);
  return foot;
}

DPoint FilletCornerCircleCircle(const CircleGeom& c1, const CircleGeom& c2, DPoint ref) {
  DPoint p1, p2;
  const int n = jv::IntersectCircles(c1.cx, c1.cy, c1.r, c2.cx, c2.cy, c2.r, p1.x, p1.y, p2.x, p2.y);
  if (n > 0) return NearerOf(n, p1, p2, ref);
  const DPoint m1{c1.cx, c1.cy}, m2{c2.cx, c2.cy};
  // Circles of radius 2 about (0, 0) and radius 3 about (10, 0) face each other at (2, 0) and (7,
  // 0), giving (4.5, 0).
  if (Apart(m1, m2) >= c1.r + c2.r) return Mid(Along(m1, m2, c1.r), Along(m2, m1, c2.r));
  const bool firstInner = c1.r < c2.r;
  const CircleGeom& inner = firstInner ? c1 : c2;
  const CircleGeom& outer = firstInner ? c2 : c1;
  const DPoint mo{outer.cx, outer.cy}, mi{inner.cx, inner.cy};
  double ux = 0, uy = 0;
  // The direction runs from the outer centre through the inner one, to where the gap is narrowest.
  // An outer circle of radius 10 about (0, 0) and an inner one of radius 2 about (3, 0) give (5,
  // 0) and (10, 0), so the corner is (7.5, 0).
  jv::UnitVector(mo.x, mo.y, mi.x, mi.y, ux, uy);
  const DPoint innerFar{mi.x + inner.r * ux, mi.y + inner.r * uy};
  const DPoint outerPoint{mo.x + outer.r * ux, mo.y + outer.r * uy};
  return Mid(innerFar, outerPoint);
}

// MakeFillet uses this point as the trim reference for both elements, so it decides which piece of
// each is kept.
DPoint FarPointOfCircle(DPoint x, DPoint q, double r) {
  double ux = 0, uy = 0;
  jv::UnitVector(x.x, x.y, q.x, q.y, ux, uy);
  return {q.x + r * ux, q.y + r * uy};
}

DPoint FilletTangentPoint(const jv::tgDrawBase& e, const CircleGeom& f) {
  DPoint p1, p2;
  if (e.Type == jv::kLine) {
    const LineEnds l = LineOf(e);
    // The circles and lines here touch rather than cross, so rounding may yield two close
    // crossings, one or none; the first is near enough, and the foot covers none.
    if (jv::IntersectLineCircle(l.x1, l.y1, l.x2, l.y2, f.cx, f.cy, f.r, p1.x, p1.y, p2.x, p2.y) > 0) return p1;
    jv::PerpendicularFoot(l.x1, l.y1, l.x2, l.y2, f.cx, f.cy, p1.x, p1.y);
    return p1;
  }
  const CircleGeom c = CircleOf(e);
  if (jv::IntersectCircles(c.cx, c.cy, c.r, f.cx, f.cy, f.r, p1.x, p1.y, p2.x, p2.y) > 0) return p1;
  const DPoint m{c.cx, c.cy}, q{f.cx, f.cy};
  const DPoint towards = Along(m, q, c.r), away = Along(m, q, -c.r);
  // The far side wins when the fillet circle encloses the element's circle. For radius 10 about
  // (0, 0) and a fillet of radius 12 about (2, 0), the near point (10, 0) misses by 4 and the far
  // point (-10, 0) by 0.
  const double gapTowards = std::fabs(Apart(towards, q) - f.r), gapAway = std::fabs(Apart(away, q) - f.r);
  return gapAway < gapTowards ? away : towards;
}

DPoint FilletCorner(const jv::tgDrawBase& a, const jv::tgDrawBase& b, DPoint ref) {
  const bool lineA = a.Type == jv::kLine, lineB = b.Type == jv::kLine;
  if (lineA && lineB) {
    DPoint x;
    // Parallel lines have no crossing, so the click itself serves as the corner.
    if (!jv::IntersectLines(a.R(0), a.R(1), a.R(2), a.R(3), b.R(0), b.R(1), b.R(2), b.R(3), x.x, x.y)) return ref;
    return x;
  }
  if (lineA) return FilletCornerLineCircle(LineOf(a), CircleOf(b), ref);
  if (lineB) return FilletCornerLineCircle(LineOf(b), CircleOf(a), ref);
  return FilletCornerCircleCircle(CircleOf(a), CircleOf(b), ref);
}

void FilletCentres(const jv::tgDrawBase& a, const jv::tgDrawBase& b, double r, TangentSolutions& out) {
  const bool lineA = a.Type == jv::kLine, lineB = b.Type == jv::kLine;
  if (lineA && lineB)
    return TangentCentersLineLine(a.R(0), a.R(1), a.R(2), a.R(3), b.R(0), b.R(1), b.R(2), b.R(3), r, out);
  if (lineA || lineB) {
    // Centres do not record which element they came from, so the line can go first whatever the
    // order of the picks.
    const jv::tgDrawBase& l = lineA ? a : b;
    const jv::tgDrawBase& c = lineA ? b : a;
    return TangentCentersLineCircle(l.R(0), l.R(1), l.R(2), l.R(3), c.R(0), c.R(1), c.R(2), r, out);
  }
  TangentCentersCircleCircle(a.R(0), a.R(1), a.R(2), b.R(0), b.R(1), b.R(2), r, out);
}

ArcRange FilletArc(DPoint q, double r, DPoint t1, DPoint t2, DPoint x) {
  double a1 = DirectionFrom(q.x, q.y, t1), a2 = DirectionFrom(q.x, q.y, t2);
  if (a1 > a2) std::swap(a1, a2);
  const double near = jv::DistanceToArc(q.x, q.y, r, a1, a2, x.x, x.y);
  // The other arc starts a full turn lower, keeping its start below its end across angle zero.
  // Tangent directions 0 and 3π/2 with a corner towards (1, -1) give -π/2 to 0, the quarter arc,
  // instead of the three-quarter one.
  const double other = jv::DistanceToArc(q.x, q.y, r, a2 - jv::kTwoPi, a1, x.x, x.y);
  if (near < other) return {a1, a2};
  return {a2 - jv::kTwoPi, a1};
}

}  // namespace jv
