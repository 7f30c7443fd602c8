#include "core/contours/contour_offset.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "core/contours/entry_geometry.h"
#include "core/contours/neighbour_crossings.h"
#include "core/contours/offset_loops.h"
#include "core/contours/sharp_corners.h"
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

bool WithinArcSweep(const tgContour& a, double px, double py) {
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
  return OnSegment(line, p[k], p[k + 1]) && WithinArcSweep(arc, p[k], p[k + 1]);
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
  return WithinArcSweep(a, p[k], p[k + 1]) && WithinArcSweep(b, p[k], p[k + 1]);
}

// The joins of a circle with its neighbour take the meeting point that is
// right for an inside corner or a rounded outside one; an outside corner
// left sharp would be met at the far crossing, dropping what lies between
// (a short flat on a circle, and its corners). So a corner next to an arc
// is rounded whenever its arc would not be degenerate: its gap is about the
// step times its turn.
double CornerGapNextToArc(double step) { return std::min(kOffsetEps, std::abs(step) * kOffsetEps); }

// Moves the end of `prev` and the start of `cur` to P.
void MeetAt(tgContour& prev, tgContour& cur, double px, double py) {
  MoveEntryEnd(prev, px, py);
  MoveEntryStart(cur, px, py);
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

bool IsClosed(const ContourBuffer& b) {
  const int n = Count(b);
  if (n < 2) return false;
  double sx, sy, ex, ey;
  EntryStart(b.Entries[0], sx, sy);
  EntryEnd(b.Entries[n - 1], ex, ey);
  return PointDistance(sx, sy, ex, ey) <= kCornerGap;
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
  arc.Element = kCornerElement;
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

namespace {

// Where `prev` and `cur` meet when joined, on their whole curves. Two
// lines whose ends already (nearly) meet are not joined. After a clockwise
// arc the later point along a line, after a counter-clockwise one the
// earlier; before a clockwise arc the earlier point along a line, before a
// counter-clockwise one the later. Two arcs meet at the point left of the
// direction between their centres when they turn the same way, else at the
// one on the right. Computed exactly; curves that miss each other by no
// more than the coincidence tolerance meet where they come nearest.
bool MeetingPoint(const tgContour& prev, const tgContour& cur, EntryPoint& p) {
  EntryPoint two[2];
  if (prev.IsLine() && cur.IsLine()) {
    if (PointDistance(prev.X2(), prev.Y2(), cur.X1(), cur.Y1()) < kOffsetEps) return false;
    return LinesMeeting(prev, cur, p) == 1;
  }
  if (prev.IsArc() && cur.IsArc()) {
    const int n = CirclesMeetings(prev, cur, two, kOffsetEps);
    p = two[n == 2 && prev.Kind != cur.Kind ? 1 : 0];
    return n > 0;
  }
  if (prev.IsArc() && cur.IsLine()) {
    const int n = LineCircleMeetings(cur, prev, two, kOffsetEps);
    p = two[n == 2 && prev.Kind == kContourClockwise ? 1 : 0];
    return n > 0;
  }
  if (!prev.IsLine() || !cur.IsArc()) return false;
  const int n = LineCircleMeetings(prev, cur, two, kOffsetEps);
  p = two[n == 2 && cur.Kind == kContourCounterClockwise ? 1 : 0];
  return n > 0;
}

// Joins `cur` to `prev`: both take their meeting point.
void JoinPair(tgContour& prev, tgContour& cur) {
  EntryPoint p;
  if (MeetingPoint(prev, cur, p)) MeetAt(prev, cur, p.x, p.y);
}

// Where neighbours meet in the join of a pass. Unlike MeetingPoint, two
// lines whose ends nearly meet are met too: at a turn of a fraction of a
// degree the ends of the first pass lie closer than the coincidence
// tolerance, and the chain must not be left open there.
bool JoinPoint(const tgContour& prev, const tgContour& cur, EntryPoint& p) {
  if (prev.IsLine() && cur.IsLine()) return LinesMeeting(prev, cur, p) == 1;
  return MeetingPoint(prev, cur, p);
}

// Closes a gap no wider than the coincidence tolerance where the curves
// give no meeting point to join at (lines all but in line, curves that
// miss each other): two lines meet halfway, a line's end goes to the arc's,
// and between two arcs a line as short as the gap joins them. The loop
// cutting follows the chain only across ends that meet.
std::optional<tgContour> CloseSmallGap(tgContour& prev, tgContour& cur, EntryPoint end, EntryPoint start) {
  if (prev.IsLine() && cur.IsLine()) {
    const double mx = (end.x + start.x) / 2, my = (end.y + start.y) / 2;
    prev.X2() = mx, prev.Y2() = my;
    cur.X1() = mx, cur.Y1() = my;
    return std::nullopt;
  }
  if (prev.IsLine()) {
    prev.X2() = start.x, prev.Y2() = start.y;
    return std::nullopt;
  }
  if (cur.IsLine()) {
    cur.X1() = end.x, cur.Y1() = end.y;
    return std::nullopt;
  }
  tgContour link;
  link.Element = 0;
  link.Kind = kContourLine;
  link.X1() = end.x, link.Y1() = end.y, link.X2() = start.x, link.Y2() = start.y;
  return link;
}

// Joins `prev` to `cur` where their curves meet (trimming both at an inside
// corner, carrying both on to the point of a sharp outside one), unless the
// meeting point lies before the start of `prev` or past the end of `cur`:
// the move overtook one of them. Then a straight bridge from the one to the
// other keeps the chain whole; it runs nearer the contour than the distance,
// and the loop cutting drops it with what was overtaken. Ends nearer than
// the coincidence tolerance are closed up as they are.
std::optional<tgContour> JoinNeighbours(tgContour& prev, tgContour& cur, double step) {
  const EntryPoint end = PointOnEntry(prev, 1), start = PointOnEntry(cur, 0);
  const double gap = std::hypot(start.x - end.x, start.y - end.y);
  if (gap <= kMeetingTolerance) return std::nullopt;
  EntryPoint at;
  if (JoinPoint(prev, cur, at)) {
    const double t = ShareOnEntry(prev, at.x, at.y), u = ShareOnEntry(cur, at.x, at.y);
    const double slackPrev = EntryLength(prev) > 0 ? kMeetingTolerance / EntryLength(prev) : 0;
    const double slackCur = EntryLength(cur) > 0 ? kMeetingTolerance / EntryLength(cur) : 0;
    // Carried on past an end only about as far as a sharp corner moved by
    // the step takes them, the step times the tangent of half the turn
    // between them: a far meeting of nearly parallel curves is no corner.
    const EntryPoint a = TangentOnEntry(prev, 1), b = TangentOnEntry(cur, 0);
    const double cosTurn = std::clamp(a.x * b.x + a.y * b.y, -1.0, 1.0);
    const double halfTurnTangent = std::sqrt((1 - cosTurn) / std::max(1 + cosTurn, 1e-12));
    const double reach = 2 * (gap + std::abs(step) * halfTurnTangent) + kCornerGap;
    const bool near = (t <= 1 || std::hypot(at.x - end.x, at.y - end.y) <= reach) &&
                      (u >= 0 || std::hypot(at.x - start.x, at.y - start.y) <= reach);
    if (t >= -slackPrev && u <= 1 + slackCur && near) {
      prev = EntryPiece(prev, 0, std::max(t, 0.0));
      cur = EntryPiece(cur, std::min(u, 1.0), 1);
      if (prev.IsLine()) prev.X2() = at.x, prev.Y2() = at.y;
      if (cur.IsLine()) cur.X1() = at.x, cur.Y1() = at.y;
      return std::nullopt;
    }
  }
  if (gap <= kOffsetEps) return CloseSmallGap(prev, cur, end, start);
  tgContour bridge;
  bridge.Element = kBridgeElement;
  bridge.Kind = kContourLine;
  bridge.X1() = end.x, bridge.Y1() = end.y, bridge.X2() = start.x, bridge.Y2() = start.y;
  return bridge;
}

// A loop a pass left out, with the distance it had then.
struct LeftOut {
  std::vector<tgContour> loop;
  double done;
};

// The entries into the buffer, with the element index that marks the
// corner arcs and bridges; the note indices stay with their positions.
void CopyBack(ContourBuffer& b, const std::vector<tgContour>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    tgContour& out = b.Entries[i];
    const tgContour& w = entries[i];
    out.Element = w.Element;
    out.Kind = w.Kind;
    std::copy(std::begin(w.V), std::end(w.V), std::begin(out.V));
    if (out.IsArc()) NormalizeArcAngles(out.StartAngle(), out.EndAngle());
  }
  b.ContourCount = static_cast<int>(entries.size());
}

enum class PassesEnd { kReached, kVanished, kFailed };

// The passes that take the buffer from `done` (0 before the first) on to
// the distance: 0.01 first, then steps of 2.0 and the rest. Every pass is
// held to its distance from the walls, the contour the offset started
// from. Loops left out on the way are kept with the distance they had.
PassesEnd RunPasses(ContourBuffer& b, const OffsetWalls& walls, double done, double distance,
                    std::vector<LeftOut>& leftOut, UserNotes& notes) {
  auto work = std::make_unique<ContourBuffer>();
  while (done != distance) {
    double step = kFirstOffsetStep;
    if (done == 0) {
      done = kFirstOffsetStep;
    } else {
      step = kOffsetStep;
      done += kOffsetStep;
      if (done > distance) {  // the last pass lands on the distance itself
        step = distance - (done - kOffsetStep);
        done = distance;
      }
    }
    if (!OffsetPass(b, *work, step, notes)) return PassesEnd::kFailed;
    LoopCut cut = RemoveContourLoops(JoinPass(*work, walls.Closed(), step), walls, done);
    if (cut.entries.size() < 2) return PassesEnd::kVanished;
    if (cut.entries.size() > kContourCapacity) {
      notes.push_back({NoteKind::ErrorBox, kContourOverflowText});
      return PassesEnd::kFailed;
    }
    for (std::vector<tgContour>& loop : cut.leftOut) leftOut.push_back({std::move(loop), done});
    CopyBack(b, cut.entries);
  }
  return PassesEnd::kReached;
}

// Whether a loop left out still holds an offset at the whole distance (one
// that vanishes before was no part of the offset), or a part it leaves out
// in turn does.
bool Outlasts(const LeftOut& l, const OffsetWalls& walls, double distance) {
  if (l.loop.size() > kContourCapacity) return true;
  auto b = std::make_unique<ContourBuffer>();
  CopyBack(*b, l.loop);
  std::vector<LeftOut> further;
  UserNotes ignored;
  const PassesEnd end = RunPasses(*b, walls, l.done, distance, further, ignored);
  return end != PassesEnd::kVanished ||
         std::any_of(further.begin(), further.end(), [&](const LeftOut& f) { return Outlasts(f, walls, distance); });
}

}  // namespace

void JoinAtLine(ContourBuffer& work, int i) { JoinPair(work.Entries[i - 1], work.Entries[i]); }
void JoinAtClockwiseArc(ContourBuffer& work, int i) { JoinPair(work.Entries[i - 1], work.Entries[i]); }
void JoinAtCounterClockwiseArc(ContourBuffer& work, int i) { JoinPair(work.Entries[i - 1], work.Entries[i]); }

std::vector<tgContour> JoinPass(const ContourBuffer& work, bool closed, double step) {
  std::vector<tgContour> chain;
  chain.reserve(2 * static_cast<size_t>(Count(work)));
  for (int i = 0; i < Count(work); ++i) {
    tgContour cur = work.Entries[i];
    if (!cur.IsLine() && !cur.IsArc()) continue;
    if (!chain.empty())
      if (const std::optional<tgContour> bridge = JoinNeighbours(chain.back(), cur, step)) chain.push_back(*bridge);
    chain.push_back(cur);
  }
  if (closed && chain.size() >= 2) {
    tgContour first = chain.front();
    const std::optional<tgContour> bridge = JoinNeighbours(chain.back(), first, step);
    chain.front() = first;
    if (bridge) chain.push_back(*bridge);
  }
  return chain;
}

namespace {

// The offset of the passes, from the contour `walls` was made of: the loop
// kept in the buffer, and whether a part left out on the way holds an offset
// at the distance too.
enum class OffsetEnd { kDone, kPartLeftOut, kVanished, kFailed };

OffsetEnd RunOffset(ContourBuffer& b, const OffsetWalls& walls, double distance, UserNotes& notes) {
  std::vector<LeftOut> leftOut;
  double done = 0;
  for (;;) {
    const PassesEnd end = RunPasses(b, walls, done, distance, leftOut, notes);
    if (end == PassesEnd::kFailed) return OffsetEnd::kFailed;
    if (end == PassesEnd::kReached) break;
    // The loop kept so far vanished before the distance: a part left out
    // on the way may hold it yet, the latest first.
    while (!leftOut.empty() && leftOut.back().loop.size() > kContourCapacity) leftOut.pop_back();
    if (leftOut.empty()) return OffsetEnd::kVanished;
    CopyBack(b, leftOut.back().loop);
    done = leftOut.back().done;
    leftOut.pop_back();
  }
  const bool partLeftOut =
      std::any_of(leftOut.begin(), leftOut.end(), [&](const LeftOut& l) { return Outlasts(l, walls, distance); });
  return partLeftOut ? OffsetEnd::kPartLeftOut : OffsetEnd::kDone;
}

// Whether the inside of a lens on the side offset to holds an offset at the
// distance: a part the offset of the turned contour leaves out.
bool LensHoldsOffset(const std::vector<std::vector<tgContour>>& lenses, const OffsetWalls& walls, double distance) {
  if (lenses.empty()) return false;
  // A lens is a closed loop, whether the contour is or not.
  const OffsetWalls closedWalls(walls.Entries(), true);
  for (const std::vector<tgContour>& lens : lenses) {
    auto b = std::make_unique<ContourBuffer>();
    CopyBack(*b, lens);
    UserNotes ignored;
    const OffsetEnd end = RunOffset(*b, closedWalls, distance, ignored);
    if (end == OffsetEnd::kDone || end == OffsetEnd::kPartLeftOut) return true;
  }
  return false;
}

}  // namespace

bool OffsetContour(ContourBuffer& b, double distance, UserNotes& notes, OffsetCorners corners) {
  const int n = Count(b);
  if (n < 2) {
    notes.push_back({NoteKind::ErrorBox, kTooFewEntriesText});
    return false;
  }
  if (!(std::abs(distance) <= kOffsetDistanceLimit)) {
    notes.push_back({NoteKind::ErrorBox, kOffsetPastLimitText});
    return false;
  }
  if (std::abs(distance) < kOffsetEps) return false;
  // The element indices belong to the positions; within the offset they
  // mark the corner arcs and bridges.
  std::vector<int32_t> elements(kContourCapacity);
  for (int i = 0; i < kContourCapacity; ++i) elements[i] = b.Entries[i].Element;
  const bool closed = IsClosed(b);
  std::vector<tgContour> contour(b.Entries.begin(), b.Entries.begin() + n);
  for (tgContour& e : contour) e.Element = 0;
  const TurnedLenses turned = TurnNeighbourLenses(contour, closed);
  OffsetEnd end = OffsetEnd::kFailed;
  if (turned.contour.size() > kContourCapacity) {
    notes.push_back({NoteKind::ErrorBox, kContourOverflowText});
  } else {
    CopyBack(b, turned.contour);
    const OffsetWalls walls(turned.contour, closed);
    end = RunOffset(b, walls, distance, notes);
    if (end == OffsetEnd::kVanished) notes.push_back({NoteKind::ErrorBox, kOffsetTooNarrowText});
    if (end == OffsetEnd::kDone && LensHoldsOffset(turned.lenses, walls, distance)) end = OffsetEnd::kPartLeftOut;
    if (corners == OffsetCorners::kSharp && (end == OffsetEnd::kDone || end == OffsetEnd::kPartLeftOut)) {
      std::vector<tgContour> loop(b.Entries.begin(), b.Entries.begin() + Count(b));
      SharpenCorners(loop, walls, distance);
      CopyBack(b, loop);
    }
  }
  for (int i = 0; i < kContourCapacity; ++i) b.Entries[i].Element = elements[i];
  if (end == OffsetEnd::kPartLeftOut) notes.push_back({NoteKind::ExclamationBox, kOffsetPartLeftOutText});
  return end == OffsetEnd::kDone || end == OffsetEnd::kPartLeftOut;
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
  // A loop whose offset cut the split element away starts and ends on two
  // other elements: nothing is to be joined back, and joining them would cut
  // across the corner between them.
  const EntryPoint end = PointOnEntry(last, 1), start = PointOnEntry(first, 0);
  if (std::hypot(end.x - start.x, end.y - start.y) <= kOffsetEps && !OnOneElement(first, last)) return true;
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

std::optional<EntryPoint> FindContourCrossing(const ContourBuffer& b) {
  const int count = Count(b);
  const bool closed = IsClosed(b);
  // A contour closed or cut inside an element starts and ends with two
  // pieces of it: the entries next to them are that element's neighbours.
  const std::vector<tgContour> e =
      ContourElements(std::vector<tgContour>(b.Entries.begin(), b.Entries.begin() + count), closed);
  const int n = static_cast<int>(e.size());
  for (int i = 0; i < n; ++i)
    for (int j = n - 1; j > i; --j) {
      const bool cyclic = closed && i == 0 && j == n - 1 && n > 2;
      if (j == i + 1 || cyclic) {
        // Neighbours cross beyond the end they share, but in a lens.
        if (const std::optional<EntryPoint> x = cyclic ? NeighbourCrossing(e[j], e[i]) : NeighbourCrossing(e[i], e[j]))
          return x;
        continue;
      }
      if (!Crosses(e[i], e[j])) continue;
      EntryMeeting meets[2];
      const int k = EntryMeetings(e[i], e[j], meets);
      if (k == 2 && LensThickness(e[i], e[j], meets[0], meets[1]) <= kGrazingLens) continue;
      return k > 0 ? meets[0].p : PointOnEntry(e[j], 0);
    }
  return std::nullopt;
}

bool ContourHasNoCrossing(const ContourBuffer& b) { return !FindContourCrossing(b); }

}  // namespace jv
