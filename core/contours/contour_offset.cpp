#include "core/contours/contour_offset.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

constexpr double kPi = kTwoPi / 2;

int Count(const ContourBuffer& b) { return std::clamp<int>(b.ContourCount, 0, kContourCapacity); }

void PointAt(double cx, double cy, double r, double angle, double& x, double& y) {
  x = cx + r * std::cos(angle);
  y = cy + r * std::sin(angle);
}

bool Append(ContourBuffer& work, const tgContour& e) {
  if (work.ContourCount >= kContourCapacity) return false;
  work.Entries[work.ContourCount++] = e;
  return true;
}

// Drops the entries marked removed, keeping the order.
void Compact(ContourBuffer& work) {
  const int n = Count(work);
  const auto end = std::remove_if(work.Entries.begin(), work.Entries.begin() + n,
                                  [](const tgContour& e) { return e.Kind == kContourRemoved; });
  work.ContourCount = static_cast<int>(end - work.Entries.begin());
}

void RemoveAt(ContourBuffer& work, int i) {
  const int n = Count(work);
  std::copy(work.Entries.begin() + i + 1, work.Entries.begin() + n, work.Entries.begin() + i);
  work.ContourCount = n - 1;
}

bool OnArc(const tgContour& a, double px, double py) {
  return AngleInArc(a.CX(), a.CY(), a.StartAngle(), a.EndAngle(), px, py);
}

bool OnSegment(const tgContour& l, double px, double py) {
  return ProjectsInsideSegment(l.X1(), l.Y1(), l.X2(), l.Y2(), px, py);
}

bool LineArcCross(const tgContour& line, const tgContour& arc, bool takeFirst) {
  if (!LineHasDirection(line)) return false;
  double p[4];
  if (IntersectLineCircle(line.X1(), line.Y1(), line.X2(), line.Y2(), arc.CX(), arc.CY(), arc.R(), p[0], p[1],
                          p[2], p[3]) != 2)
    return false;
  const int k = takeFirst ? 0 : 2;
  return OnSegment(line, p[k], p[k + 1]) && OnArc(arc, p[k], p[k + 1]);
}

bool Crosses(const tgContour& a, const tgContour& b) {
  if (a.IsLine() && b.IsLine()) return SegmentsCross(a, b);
  if (a.IsLine() && b.IsArc()) return LineArcCross(a, b, b.Kind == kContourClockwise);
  if (a.IsArc() && b.IsLine()) return LineArcCross(b, a, a.Kind == kContourCounterClockwise);
  if (!a.IsArc() || !b.IsArc()) return false;
  double p[4];
  if (IntersectCircles(a.CX(), a.CY(), a.R(), b.CX(), b.CY(), b.R(), p[0], p[1], p[2], p[3]) != 2) return false;
  // The first point lies left of the direction from centre a to centre b.
  const int k = a.Kind == b.Kind ? 0 : 2;
  return OnArc(a, p[k], p[k + 1]) && OnArc(b, p[k], p[k + 1]);
}

// The joins of a circle with its neighbour take the meeting point that is
// right for an inside corner or a rounded outside one; an outside corner
// left sharp would be met at the far crossing, dropping what lies between
// (a short flat on a circle, and its corners). So a corner next to an arc
// is rounded whenever its arc would not be degenerate: its gap is about the
// step times its turn.
double CornerGapNextToArc(double step) { return std::min(kOffsetEps, std::abs(step) * kOffsetEps); }

bool Degenerate(const tgContour& e) {
  if (e.IsLine()) return PointDistance(e.X1(), e.Y1(), e.X2(), e.Y2()) < kOffsetEps;
  if (e.IsArc()) return std::abs(e.EndAngle() - e.StartAngle()) < kOffsetEps;
  return false;
}

// Moves the end of `prev` and the start of `cur` to P.
void MeetAt(tgContour& prev, tgContour& cur, double px, double py) {
  MoveEntryEnd(prev, px, py);
  MoveEntryStart(cur, px, py);
}

// Two arcs meet at the intersection left of the direction between their
// centres when they turn the same way, else at the one on the right.
void JoinArcs(tgContour& prev, tgContour& cur) {
  double p[4];
  const int n = IntersectCircles(prev.CX(), prev.CY(), prev.R(), cur.CX(), cur.CY(), cur.R(), p[0], p[1], p[2], p[3]);
  if (n == 0) return;
  const int k = (n == 2 && prev.Kind != cur.Kind) ? 2 : 0;
  MeetAt(prev, cur, p[k], p[k + 1]);
}

void SetArcAngle(tgContour& e, bool start, double angle) {
  double& a = start ? e.StartAngle() : e.EndAngle();
  a = angle;
  if (e.StartAngle() > e.EndAngle()) {
    if (start)
      e.StartAngle() -= kTwoPi;
    else
      e.EndAngle() += kTwoPi;
  }
  NormalizeArcAngles(e.StartAngle(), e.EndAngle());
}

// Twice the signed area a contour encloses, its closing chord included:
// positive when it runs counter-clockwise. Arcs add their circular segment.
double TwiceSignedArea(const ContourBuffer& b) {
  double s = 0;
  for (int i = 0; i < Count(b); ++i) {
    const tgContour& e = b.Entries[i];
    double x1, y1, x2, y2;
    EntryStart(e, x1, y1);
    EntryEnd(e, x2, y2);
    s += x1 * y2 - x2 * y1;
    if (!e.IsArc()) continue;
    const double sweep = std::abs(e.EndAngle() - e.StartAngle());
    const double segment = e.R() * e.R() * (sweep - std::sin(sweep));
    s += e.Kind == kContourCounterClockwise ? segment : -segment;
  }
  return s;
}

double Perimeter(const ContourBuffer& b) {
  double s = 0;
  for (int i = 0; i < Count(b); ++i) {
    const tgContour& e = b.Entries[i];
    if (e.IsLine()) s += PointDistance(e.X1(), e.Y1(), e.X2(), e.Y2());
    if (e.IsArc()) s += e.R() * std::abs(e.EndAngle() - e.StartAngle());
  }
  return s;
}

bool IsClosed(const ContourBuffer& b) {
  const int n = Count(b);
  if (n < 2) return false;
  double sx, sy, ex, ey;
  EntryStart(b.Entries[0], sx, sy);
  EntryEnd(b.Entries[n - 1], ex, ey);
  return PointDistance(sx, sy, ex, ey) <= kCornerGap;
}

// A closed contour stays one closed chain: the joins put each pair of
// neighbours at one point. A pass whose entries no longer meet (neighbours
// whose curves missed each other once the ones between were overtaken) has
// collapsed the contour.
bool StaysClosedChain(const ContourBuffer& b) {
  const int n = Count(b);
  for (int i = 1; i < n; ++i) {
    double ex, ey, sx, sy;
    EntryEnd(b.Entries[i - 1], ex, ey);
    EntryStart(b.Entries[i], sx, sy);
    if (PointDistance(ex, ey, sx, sy) > kCornerGap) return false;
  }
  return IsClosed(b);
}

// A pass keeps the turning of a closed contour. When its elements were moved
// past each other without crossing (the contour collapsed), the joins leave
// it turned inside out or flat. Flat means a mean width (twice the area over
// the perimeter) below the coincidence tolerance.
bool KeepsItsTurning(const ContourBuffer& in, const ContourBuffer& out) {
  const double before = TwiceSignedArea(in);
  if (std::abs(before) <= kOffsetEps * Perimeter(in)) return true;  // no turning to keep
  const double after = TwiceSignedArea(out);
  return (before > 0 ? after : -after) > kOffsetEps * Perimeter(out);
}

double Sweep(const tgContour& e) { return std::abs(e.EndAngle() - e.StartAngle()); }

// How far the join carried a line's end back past its start (negative when
// the line still runs its way).
double BackwardsBy(const tgContour& before, const tgContour& after) {
  const double dx = before.X2() - before.X1(), dy = before.Y2() - before.Y1();
  const double len = std::hypot(dx, dy);
  if (len == 0) return 0;
  return -((after.X2() - after.X1()) * dx + (after.Y2() - after.Y1()) * dy) / len;
}

// A line the join turned round, or an arc it took the long way round (to
// nearly a whole turn), was overtaken by its neighbours.
bool TurnedRound(const tgContour& before, const tgContour& after) {
  if (before.IsArc() && after.IsArc()) return Sweep(after) > Sweep(before) + kPi;
  return before.IsLine() && after.IsLine() && BackwardsBy(before, after) > kCornerGap;
}

// The same for a piece of a split element, however little it was overtaken:
// a piece left turned round by a hair would run back along its line.
bool Overtaken(const tgContour& before, const tgContour& after) {
  if (before.IsArc() && after.IsArc()) return Sweep(after) > Sweep(before) + kPi;
  return before.IsLine() && after.IsLine() && BackwardsBy(before, after) > 0;
}

}  // namespace

void MoveLineLeft(tgContour& line, double d) {
  double ux, uy;
  UnitVector(line.X1(), line.Y1(), line.X2(), line.Y2(), ux, uy);
  line.X1() -= uy * d, line.Y1() += ux * d;
  line.X2() -= uy * d, line.Y2() += ux * d;
}

// Exact, not through the pseudo-angle: that one snaps directions within
// 0.00005 of an axis, a turn of 0.005 on a corner arc of the first pass
// (radius 0.01), which would fold the corner of a short flat away.
double AngleOfPoint(double cx, double cy, double px, double py) {
  const double a = std::atan2(py - cy, px - cx);
  if (a >= 0) return a;
  const double turned = a + kTwoPi;
  return turned < kTwoPi ? turned : 0.0;
}

void MoveEntryEnd(tgContour& e, double px, double py) {
  if (e.IsLine()) {
    e.X2() = px;
    e.Y2() = py;
  } else if (e.IsArc()) {
    SetArcAngle(e, e.Kind == kContourClockwise, AngleOfPoint(e.CX(), e.CY(), px, py));
  }
}

void MoveEntryStart(tgContour& e, double px, double py) {
  if (e.IsLine()) {
    e.X1() = px;
    e.Y1() = py;
  } else if (e.IsArc()) {
    SetArcAngle(e, e.Kind == kContourCounterClockwise, AngleOfPoint(e.CX(), e.CY(), px, py));
  }
}

bool InsertCornerArc(ContourBuffer& work, int previousKind, int currentKind, double step, double vx, double vy,
                     double ex, double ey, double nx, double ny) {
  double a1 = AngleOfPoint(vx, vy, ex, ey);
  double a2 = AngleOfPoint(vx, vy, nx, ny);
  const double h1 = RadToPseudoAngle(a1);
  // Bring the pair within half a turn of each other.
  if (std::abs(a1 - a2) > kPi) {
    if (std::abs(a1) < kOffsetEps)
      a1 = kTwoPi;
    else if (std::abs(a2) < kOffsetEps)
      a2 = kTwoPi;
    else if (a1 > a2)
      a1 -= kTwoPi;
    else
      a2 -= kTwoPi;
  }
  // A half turn is ambiguous: the kinds decide which side the arc goes.
  const double turn = std::abs(a1 - a2);
  if (kPi - kOffsetEps < turn && turn < kPi + kOffsetEps) {
    const bool towardsClockwise = (previousKind == kContourLine && currentKind == kContourClockwise) ||
                                  previousKind == kContourClockwise;
    const bool towardsCounter = (previousKind == kContourLine && currentKind == kContourCounterClockwise) ||
                                previousKind == kContourCounterClockwise;
    if (towardsClockwise) {
      if (std::abs(RadToPseudoAngle(a1) - h1) > kOffsetEps) {
        a1 -= kPi;
        a2 -= kPi;
        NormalizeArcAngles(a1, a2);
      }
      if (a1 > a2) std::swap(a1, a2);
    } else if (towardsCounter) {
      if (std::abs(RadToPseudoAngle(a2) - h1) > kOffsetEps) {
        a1 -= kPi;
        a2 -= kPi;
        NormalizeArcAngles(a1, a2);
      }
      if (a1 < a2) std::swap(a1, a2);
    }
  }
  if (!(a1 > a2)) return true;  // an inside corner: the join closes it
  tgContour arc;
  arc.Kind = kContourClockwise;
  arc.CX() = vx;
  arc.CY() = vy;
  arc.R() = step;
  arc.StartAngle() = a2;
  arc.EndAngle() = a1;
  return Append(work, arc);
}

bool OffsetPass(const ContourBuffer& in, ContourBuffer& work, double step, UserNotes& notes) {
  work.ContourCount = 0;
  const double arcGap = CornerGapNextToArc(step);
  int previousKind = 0;
  double lastX = 0, lastY = 0;  // end of the last output entry
  const int n = Count(in);
  for (int i = 0; i < n; ++i) {
    tgContour e = in.Entries[i];
    bool ok = true;
    // The new start N is compared with the last output end; a wider gap than
    // `gap` is an outside corner about the vertex V (the old start). Measured
    // exactly: the gaps next to arcs are finer than PointDistance tells.
    auto corner = [&](double vx, double vy, double nx, double ny, double gap) {
      if (work.ContourCount > 0 && std::hypot(nx - lastX, ny - lastY) > gap)
        ok = InsertCornerArc(work, previousKind, e.Kind, step, vx, vy, lastX, lastY, nx, ny);
    };
    if (e.Kind == kContourLine) {
      const double vx = e.X1(), vy = e.Y1();
      MoveLineLeft(e, step);
      corner(vx, vy, e.X1(), e.Y1(), previousKind == kContourLine ? kCornerGap : arcGap);
      ok = ok && Append(work, e);
      lastX = e.X2(), lastY = e.Y2();
    } else if (e.Kind == kContourClockwise) {
      double vx, vy, nx, ny;
      PointAt(e.CX(), e.CY(), e.R(), e.EndAngle(), vx, vy);
      e.R() += step;
      PointAt(e.CX(), e.CY(), e.R(), e.EndAngle(), nx, ny);
      corner(vx, vy, nx, ny, arcGap);
      ok = ok && Append(work, e);
      PointAt(e.CX(), e.CY(), e.R(), e.StartAngle(), lastX, lastY);
    } else if (e.Kind == kContourCounterClockwise) {
      const double r = e.R() - step;
      double vx, vy;
      PointAt(e.CX(), e.CY(), e.R(), e.StartAngle(), vx, vy);
      if (std::abs(r) < kOffsetEps) {
        // shrunk to its centre: nothing is left of it
      } else if (r >= kCornerGap) {
        double nx, ny;
        e.R() = r;
        PointAt(e.CX(), e.CY(), e.R(), e.StartAngle(), nx, ny);
        corner(vx, vy, nx, ny, arcGap);
        ok = ok && Append(work, e);
        PointAt(e.CX(), e.CY(), e.R(), e.EndAngle(), lastX, lastY);
      } else {
        // The arc vanishes; the contour goes on from its centre, and the
        // corner towards it is taken as one after a line.
        if (work.ContourCount > 0)
          ok = InsertCornerArc(work, kContourLine, kContourCounterClockwise, step, vx, vy, lastX, lastY, e.CX(),
                               e.CY());
        lastX = e.CX(), lastY = e.CY();
      }
    }
    if (e.Kind != kContourRemoved) previousKind = e.Kind;
    if (!ok || work.ContourCount >= kContourCapacity) {
      notes.push_back({NoteKind::ErrorBox, kContourOverflowText});
      return false;
    }
  }
  return true;
}

bool SegmentsCross(const tgContour& a, const tgContour& b) {
  const double d1x = a.X2() - a.X1(), d1y = a.Y2() - a.Y1();
  const double d2x = b.X2() - b.X1(), d2y = b.Y2() - b.Y1();
  const double cross = d1x * d2y - d1y * d2x;
  if (std::abs(cross) < kOffsetEps) return false;
  const double wx = b.X1() - a.X1(), wy = b.Y1() - a.Y1();
  const double t = (wx * d2y - wy * d2x) / cross;
  const double u = (wx * d1y - wy * d1x) / cross;
  return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

int FindLastCrossing(const ContourBuffer& work, int i) {
  for (int j = Count(work) - 1; j >= i + 2; --j)
    if (Crosses(work.Entries[i], work.Entries[j])) return j;
  return 0;
}

bool RemoveContourLoops(ContourBuffer& work) {
  for (int i = 0; i < Count(work); ++i) {
    // Every cut removes at least one entry, so this ends.
    for (int j = FindLastCrossing(work, i); j != 0; j = FindLastCrossing(work, i)) {
      for (int k = i + 1; k < j; ++k) work.Entries[k].Kind = kContourRemoved;
      Compact(work);
    }
  }
  Compact(work);
  return work.ContourCount >= 2;
}

namespace {

void JoinToLine(tgContour& prev, tgContour& cur) {
  if (!LineHasDirection(cur)) return;
  double p[4];
  if (prev.IsLine()) {
    if (PointDistance(prev.X2(), prev.Y2(), cur.X1(), cur.Y1()) < kOffsetEps || !LineHasDirection(prev)) return;
    if (IntersectLines(prev.X1(), prev.Y1(), prev.X2(), prev.Y2(), cur.X1(), cur.Y1(), cur.X2(), cur.Y2(), p[0],
                       p[1]) == 0)
      return;
    MeetAt(prev, cur, p[0], p[1]);
    return;
  }
  if (!prev.IsArc()) return;
  const int n = IntersectLineCircle(cur.X1(), cur.Y1(), cur.X2(), cur.Y2(), prev.CX(), prev.CY(), prev.R(), p[0], p[1],
                                    p[2], p[3]);
  if (n == 0) return;
  // After a clockwise arc the later point along the line, after a
  // counter-clockwise one the earlier.
  const int k = (n == 2 && prev.Kind == kContourClockwise) ? 2 : 0;
  MeetAt(prev, cur, p[k], p[k + 1]);
}

void JoinToArc(tgContour& prev, tgContour& cur) {
  if (prev.IsArc()) return JoinArcs(prev, cur);
  if (!prev.IsLine() || !LineHasDirection(prev)) return;
  double p[4];
  const int n = IntersectLineCircle(prev.X1(), prev.Y1(), prev.X2(), prev.Y2(), cur.CX(), cur.CY(), cur.R(), p[0],
                                    p[1], p[2], p[3]);
  if (n == 0) return;
  // Before a clockwise arc the earlier point along the line, before a
  // counter-clockwise one the later.
  const int k = (n == 2 && cur.Kind == kContourCounterClockwise) ? 2 : 0;
  MeetAt(prev, cur, p[k], p[k + 1]);
}

// Joins `cur` to `prev` by the kind of `cur`.
void JoinPair(tgContour& prev, tgContour& cur) {
  if (cur.IsLine()) JoinToLine(prev, cur);
  if (cur.IsArc()) JoinToArc(prev, cur);
}

// A closed contour whose ends lie inside one element (split there for the
// offset): its two pieces lie on one circle or one line.
bool EndsOnOneElement(const ContourBuffer& b) {
  const int n = Count(b);
  if (n < 2 || !IsClosed(b)) return false;
  const tgContour& first = b.Entries[0];
  const tgContour& last = b.Entries[n - 1];
  if (first.Kind != last.Kind) return false;
  if (first.IsArc())
    return PointDistance(first.CX(), first.CY(), last.CX(), last.CY()) < kOffsetEps &&
           std::abs(first.R() - last.R()) < kOffsetEps;
  if (!first.IsLine() || !LineHasDirection(first) || !LineHasDirection(last)) return false;
  double u1x, u1y, u2x, u2y;
  UnitVector(first.X1(), first.Y1(), first.X2(), first.Y2(), u1x, u1y);
  UnitVector(last.X1(), last.Y1(), last.X2(), last.Y2(), u2x, u2y);
  return std::abs(u1x * u2y - u1y * u2x) < kOffsetEps && u1x * u2x + u1y * u2y > 0;
}

// Joins the last entry to the first across the seam: two pieces of one
// circle or line meet as they are; after a piece went, its neighbour meets
// the other piece at their crossing. True when 2 or more entries remain.
bool JoinAtTheSeam(ContourBuffer& work, bool& turnedRound) {
  while (Count(work) >= 2) {
    tgContour& first = work.Entries[0];
    tgContour& last = work.Entries[Count(work) - 1];
    const tgContour was[2] = {last, first};
    JoinPair(last, first);
    if (TurnedRound(was[0], last) || TurnedRound(was[1], first)) turnedRound = true;
    if (Degenerate(last))
      RemoveAt(work, Count(work) - 1);
    else if (Degenerate(first))
      RemoveAt(work, 0);
    else
      break;
  }
  return Count(work) >= 2;
}

}  // namespace

void JoinAtLine(ContourBuffer& work, int i) { JoinToLine(work.Entries[i - 1], work.Entries[i]); }
void JoinAtClockwiseArc(ContourBuffer& work, int i) { JoinToArc(work.Entries[i - 1], work.Entries[i]); }
void JoinAtCounterClockwiseArc(ContourBuffer& work, int i) { JoinToArc(work.Entries[i - 1], work.Entries[i]); }

namespace {

// The join pass. With `seam` the first and last entries are the two pieces
// of the element the contour was split in, and the loop cutting never tested
// across the seam between them: a piece that its neighbour overtook (a
// corner cut back past the seam) comes out turned round, and is dropped
// rather than taken for a collapse; the seam join then meets the other piece.
bool JoinEntries(ContourBuffer& work, bool& turnedRound, bool seam) {
  turnedRound = false;
  bool firstInPlace = seam, lastInPlace = seam;
  bool dropFirst = false, dropLast = false;
  int i = 1;
  while (i < Count(work)) {
    const bool prevIsPiece = firstInPlace && i == 1;
    const bool curIsPiece = lastInPlace && i == Count(work) - 1;
    const int kind = work.Entries[i].Kind;
    const tgContour prev = work.Entries[i - 1], cur = work.Entries[i];
    if (kind == kContourLine) JoinAtLine(work, i);
    if (kind == kContourClockwise) JoinAtClockwiseArc(work, i);
    if (kind == kContourCounterClockwise) JoinAtCounterClockwiseArc(work, i);
    if (prevIsPiece ? Overtaken(prev, work.Entries[i - 1]) : TurnedRound(prev, work.Entries[i - 1]))
      (prevIsPiece ? dropFirst : turnedRound) = true;
    if (curIsPiece ? Overtaken(cur, work.Entries[i]) : TurnedRound(cur, work.Entries[i]))
      (curIsPiece ? dropLast : turnedRound) = true;
    int current = i;
    bool removed = false;
    if (Degenerate(work.Entries[i - 1])) {
      if (i == 1) firstInPlace = false;
      RemoveAt(work, i - 1);
      current = i - 1;
      removed = true;
    }
    if (current < Count(work) && Degenerate(work.Entries[current])) {
      if (current == Count(work) - 1) lastInPlace = false;
      RemoveAt(work, current);
      removed = true;
    }
    // After a removal the entry that moved into the place is joined next.
    i = removed ? std::max(current, 1) : i + 1;
  }
  if (dropLast && lastInPlace && Count(work) > 2) RemoveAt(work, Count(work) - 1);
  if (dropFirst && firstInPlace && Count(work) > 2) RemoveAt(work, 0);
  return work.ContourCount >= 2;
}

}  // namespace

bool JoinPass(ContourBuffer& work, bool& turnedRound) { return JoinEntries(work, turnedRound, false); }

bool OffsetContour(ContourBuffer& b, double distance, UserNotes& notes) {
  if (Count(b) < 2) {
    notes.push_back({NoteKind::ErrorBox, kTooFewEntriesText});
    return false;
  }
  if (std::abs(distance) < kOffsetEps) return false;
  auto work = std::make_unique<ContourBuffer>();
  // Decided once: after a piece has gone the ends meet at a corner.
  const bool splitInOneElement = EndsOnOneElement(b);
  double done = kFirstOffsetStep, step = kFirstOffsetStep;
  for (;;) {
    if (!OffsetPass(b, *work, step, notes)) return false;
    // A closed contour that collapsed in this pass comes out of the joins
    // with entries turned round, torn apart or turned inside out.
    bool turnedRound = false;
    const bool closed = IsClosed(b);
    if (!RemoveContourLoops(*work) || !JoinEntries(*work, turnedRound, splitInOneElement) ||
        (splitInOneElement && !JoinAtTheSeam(*work, turnedRound)) ||
        (closed && (turnedRound || !StaysClosedChain(*work) || !KeepsItsTurning(b, *work)))) {
      notes.push_back({NoteKind::ErrorBox, kOffsetFailedText});
      return false;
    }
    // Element and note indices stay with their positions.
    for (int i = 0; i < work->ContourCount; ++i) {
      tgContour& out = b.Entries[i];
      const tgContour& w = work->Entries[i];
      out.Kind = w.Kind;
      std::copy(std::begin(w.V), std::end(w.V), std::begin(out.V));
      if (out.IsArc()) NormalizeArcAngles(out.StartAngle(), out.EndAngle());
    }
    b.ContourCount = work->ContourCount;
    if (done == distance) return true;
    step = kOffsetStep;
    done += kOffsetStep;
    if (done > distance) {
      step = distance - (done - kOffsetStep);
      done = distance;
    }
  }
}

bool CloseContourForOffset(ContourBuffer& b, UserNotes& notes) {
  const int n = Count(b);
  if (n >= kContourCapacity) {
    notes.push_back({NoteKind::ErrorBox, kContourOverflowText});
    return false;
  }
  if (n == 0) return false;
  tgContour& first = b.Entries[0];
  tgContour& copy = b.Entries[n];
  copy = first;
  b.ContourCount = n + 1;
  if (first.IsLine()) {
    double ux, uy;
    const double half = UnitVector(first.X1(), first.Y1(), first.X2(), first.Y2(), ux, uy) / 2;
    const double mx = first.X1() + half * ux, my = first.Y1() + half * uy;
    first.X1() = mx, first.Y1() = my;
    copy.X2() = mx, copy.Y2() = my;
  } else if (first.IsArc()) {
    const double mid = first.StartAngle() + std::abs(first.EndAngle() - first.StartAngle()) / 2;
    if (first.Kind == kContourClockwise) {
      first.EndAngle() = mid;
      copy.StartAngle() = mid;
    } else {
      first.StartAngle() = mid;
      copy.EndAngle() = mid;
    }
  }
  return true;
}

bool MergeContourAfterOffset(ContourBuffer& b, UserNotes& notes) {
  const int n = Count(b);
  if (n < 2) return false;
  tgContour last = b.Entries[n - 1];
  tgContour& first = b.Entries[0];
  b.ContourCount = n - 1;
  if (last.Kind != first.Kind) {
    notes.push_back({NoteKind::ErrorBox, kOffsetFailedText});
    return false;
  }
  if (first.IsLine()) {
    if (PointDistance(first.X1(), first.Y1(), last.X2(), last.Y2()) > kOffsetEps) return false;
    first.X1() = last.X1();
    first.Y1() = last.Y1();
    return true;
  }
  // The halves meet at the split angle, or a whole turn apart after the
  // angles were normalised separately.
  const bool counter = first.Kind == kContourCounterClockwise;
  double& join = counter ? first.StartAngle() : first.EndAngle();
  const double lastJoin = counter ? last.EndAngle() : last.StartAngle();
  const double c = std::abs(join - lastJoin);
  if (c > kOffsetEps) {
    if (c != kTwoPi) {
      notes.push_back({NoteKind::ErrorBox, kOffsetFailedText});
      return false;
    }
    const double shift = lastJoin > join ? -kTwoPi : kTwoPi;
    last.StartAngle() += shift;
    last.EndAngle() += shift;
  }
  if (std::abs(join - (counter ? last.EndAngle() : last.StartAngle())) > kOffsetEps) {
    if (!counter) notes.push_back({NoteKind::ErrorBox, kOffsetFailedText});
    return false;
  }
  join = counter ? last.StartAngle() : last.EndAngle();
  return true;
}

bool ContourHasNoCrossing(const ContourBuffer& b) {
  for (int i = 0; i < Count(b); ++i)
    if (FindLastCrossing(b, i) != 0) return false;
  return true;
}

}  // namespace jv
