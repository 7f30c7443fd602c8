#include "core/contours/neighbour_crossings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "core/contours/contour_offset.h"
#include "core/contours/entry_geometry.h"
#include "core/contours/offset_loops.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

// The share on each where `prev` crosses `next` again, away from the end
// they share and from their other ends.
std::optional<EntryMeeting> LensCrossing(const tgContour& prev, const tgContour& next) {
  EntryMeeting meets[2];
  const int n = EntryMeetings(prev, next, meets);
  const EntryPoint joint = PointOnEntry(prev, 1);
  const double prevLength = EntryLength(prev), nextLength = EntryLength(next);
  for (int k = 0; k < n; ++k) {
    const EntryMeeting& m = meets[k];
    if (std::hypot(m.p.x - joint.x, m.p.y - joint.y) <= kLensLength) continue;
    if (m.ta * prevLength <= kMeetingTolerance || (1 - m.ta) * prevLength <= kMeetingTolerance) continue;
    if (m.tb * nextLength <= kMeetingTolerance || (1 - m.tb) * nextLength <= kMeetingTolerance) continue;
    return m;
  }
  return std::nullopt;
}

// The two pieces of one element, the one running on into the other, as
// one entry.
tgContour Joined(const tgContour& a, const tgContour& b) {
  tgContour e = a;
  if (e.IsLine()) {
    e.X2() = b.X2(), e.Y2() = b.Y2();
  } else {
    const double turn = std::abs(b.EndAngle() - b.StartAngle());
    if (e.Kind == kContourClockwise)
      e.StartAngle() -= turn;
    else
      e.EndAngle() += turn;
    NormalizeArcAngles(e.StartAngle(), e.EndAngle());
  }
  return e;
}

TurnedLenses TurnPairs(const std::vector<tgContour>& contour, bool closed) {
  const size_t n = contour.size();
  TurnedLenses turned;
  std::vector<tgContour>& out = turned.contour;
  out.reserve(n);
  if (n < 2) return {contour, {}};
  tgContour cur = contour[0];
  for (size_t i = 0; i < n; ++i) {
    const bool last = i + 1 == n;
    if (last && !closed) {
      out.push_back(cur);
      break;
    }
    // A closed contour's last entry meets the first as the pairs left it;
    // a lens there moves the contour's start to the crossing.
    const tgContour next = last ? out.front() : contour[i + 1];
    const std::optional<EntryMeeting> x = LensCrossing(cur, next);
    const tgContour lensEnd = x ? EntryPiece(cur, x->ta, 1) : cur, lensStart = x ? EntryPiece(next, 0, x->tb) : next;
    // A lens turning clockwise has its inside away from the side offset
    // to: the offset of its walls runs round it as round any spike.
    if (!x || HeldArea({lensEnd, lensStart}) <= 0) {
      out.push_back(cur);
      cur = next;
      continue;
    }
    out.push_back(EntryPiece(cur, 0, x->ta));
    out.push_back(ReversedEntry(lensStart));
    out.push_back(ReversedEntry(lensEnd));
    turned.lenses.push_back({lensEnd, lensStart});
    cur = EntryPiece(next, x->tb, 1);
    if (last) out.front() = cur;
  }
  return turned;
}

}  // namespace

bool OnOneElement(const tgContour& a, const tgContour& b) {
  if (a.Kind != b.Kind) return false;
  if (a.IsArc())
    return PointDistance(a.CX(), a.CY(), b.CX(), b.CY()) < kOffsetEps && std::abs(a.R() - b.R()) < kOffsetEps;
  if (!a.IsLine() || !LineHasDirection(a) || !LineHasDirection(b)) return false;
  double ux, uy, vx, vy;
  UnitVector(a.X1(), a.Y1(), a.X2(), a.Y2(), ux, uy);
  UnitVector(b.X1(), b.Y1(), b.X2(), b.Y2(), vx, vy);
  return std::abs(ux * vy - uy * vx) < kOffsetEps && ux * vx + uy * vy > 0;
}

std::vector<tgContour> ContourElements(const std::vector<tgContour>& contour, bool closed) {
  const size_t n = contour.size();
  std::vector<tgContour> elements = contour;
  if (closed && n >= 3 && OnOneElement(contour[n - 1], contour[0])) {
    elements.back() = Joined(contour[n - 1], contour[0]);
    elements.erase(elements.begin());
  }
  return elements;
}

std::optional<EntryPoint> NeighbourCrossing(const tgContour& a, const tgContour& b, double same) {
  const auto near = [&](EntryPoint p, EntryPoint q) { return std::hypot(p.x - q.x, p.y - q.y) <= same; };
  const EntryPoint ends[] = {PointOnEntry(a, 0), PointOnEntry(a, 1), PointOnEntry(b, 0), PointOnEntry(b, 1)};
  EntryMeeting meets[2];
  const int n = EntryMeetings(a, b, meets);
  for (int k = 0; k < n; ++k) {
    const EntryMeeting& m = meets[k];
    if (std::any_of(std::begin(ends), std::end(ends), [&](EntryPoint e) { return near(e, m.p); })) continue;
    const EntryPoint ta = TangentOnEntry(a, m.ta), tb = TangentOnEntry(b, m.tb);
    if (std::abs(ta.x * tb.y - ta.y * tb.x) < kLensCrossingSine) continue;
    return m.p;
  }
  return std::nullopt;
}

TurnedLenses TurnNeighbourLenses(const std::vector<tgContour>& contour, bool closed) {
  const size_t n = contour.size();
  if (n < 2) return {contour, {}};
  // The pieces of an element the contour starts and ends inside are one
  // element for their neighbours.
  const std::vector<tgContour> elements = ContourElements(contour, closed);
  TurnedLenses turned = TurnPairs(elements, closed);
  if (turned.lenses.empty()) return {contour, {}};
  if (closed) turned.contour = LoopStartedAt(std::move(turned.contour), PointOnEntry(contour[0], 0));
  return turned;
}

double HeldArea(const std::vector<tgContour>& loop) {
  if (loop.empty()) return 0;
  // About a point of the loop: ends that meet only within the chaining's
  // tolerance then add their gap times the loop's size, not times the
  // distance from the origin, which would swamp a thin lens.
  const EntryPoint o = PointOnEntry(loop.front(), 0);
  double twice = 0;
  for (const tgContour& e : loop) {
    if (e.IsLine()) {
      twice += (e.X1() - o.x) * (e.Y2() - o.y) - (e.X2() - o.x) * (e.Y1() - o.y);
    } else if (e.IsArc()) {
      // The integral of x dy - y dx along the arc, counter-clockwise.
      const double a = e.StartAngle(), b = e.EndAngle(), r = e.R(), cx = e.CX() - o.x, cy = e.CY() - o.y;
      const double ccw = r * cx * (std::sin(b) - std::sin(a)) + r * r * (b - a) + r * cy * (std::cos(a) - std::cos(b));
      twice += e.Kind == kContourCounterClockwise ? ccw : -ccw;
    }
  }
  return twice / 2;
}

}  // namespace jv
