#include "cam/commands/pocket_work.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "core/contours/contour_chaining.h"
#include "core/contours/entry_geometry.h"
#include "core/contours/neighbour_crossings.h"
#include "cam/commands/pocket_room.h"
#include "core/contours/walls_inside.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

bool IsWall(const tgContour& e) { return e.IsLine() || e.IsArc(); }

}  // namespace

std::vector<std::span<const tgContour>> WorkContours(std::span<const tgContour> work) {
  std::vector<std::span<const tgContour>> contours;
  size_t first = 0;
  while (first < work.size()) {
    size_t end = first + 1;
    if (IsWall(work[first])) {
      double sx = 0, sy = 0, ex = 0, ey = 0;
      EntryStart(work[first], sx, sy);
      for (end = first; end < work.size() && IsWall(work[end]); ++end) {
        EntryEnd(work[end], ex, ey);
        if (PointDistance(sx, sy, ex, ey) < kChainTolerance) {
          ++end;
          break;
        }
      }
      end = std::max(end, first + 1);
    }
    contours.push_back(work.subspan(first, end - first));
    first = end;
  }
  return contours;
}

namespace {

// Two contours nowhere further apart than this are one: no wall that thin
// stands after milling, and given both, the kernel's nesting would take the
// inside of the second for a pocket in the island of the first and mill
// the island through. It holds a circle drawn as a few hundred lines and
// the circle itself.
constexpr double kSameContourTolerance = 0.05;

struct ContourShape {
  std::vector<tgContour> walls;
  std::vector<EntryPoint> points;  // along every wall, ends and between
  EntryBox box;
};

ContourShape ShapeOf(std::span<const tgContour> contour) {
  ContourShape s;
  for (const tgContour& e : contour) {
    const tgContour w = AsWall(e);
    if (!IsWall(w)) continue;
    const EntryBox b = BoxOfEntry(w);
    s.box = s.walls.empty() ? b : EntryBox{std::min(s.box.x0, b.x0), std::min(s.box.y0, b.y0),
                                           std::max(s.box.x1, b.x1), std::max(s.box.y1, b.y1)};
    s.walls.push_back(w);
    // Lines through a circle's points stand off it between them, where
    // their own points find it; sixteen points find the lines' corners.
    const int pieces = e.Kind == kContourRemoved ? 16 : 4;
    for (int k = 0; k < pieces; ++k) s.points.push_back(PointOnEntry(w, double(k) / pieces));
  }
  return s;
}

// Whether every point of a lies within the tolerance of b's walls.
bool PointsNear(const ContourShape& a, const ContourShape& b) {
  for (const EntryPoint& p : a.points)
    if (std::ranges::none_of(b.walls, [&](const tgContour& w) {
          return DistanceToEntry(w, p.x, p.y) <= kSameContourTolerance;
        }))
      return false;
  return true;
}

bool SameContour(const ContourShape& a, const ContourShape& b) {
  const double t = kSameContourTolerance;
  if (std::fabs(a.box.x0 - b.box.x0) > t || std::fabs(a.box.y0 - b.box.y0) > t ||
      std::fabs(a.box.x1 - b.box.x1) > t || std::fabs(a.box.y1 - b.box.y1) > t)
    return false;
  return PointsNear(a, b) && PointsNear(b, a);
}

}  // namespace

bool HasContourPickedTwice(std::span<const tgContour> work) {
  std::vector<ContourShape> contours;
  for (std::span<const tgContour> c : WorkContours(work)) {
    ContourShape s = ShapeOf(c);
    if (!s.walls.empty()) contours.push_back(std::move(s));
  }
  for (size_t a = 0; a < contours.size(); ++a)
    for (size_t b = a + 1; b < contours.size(); ++b)
      if (SameContour(contours[a], contours[b])) return true;
  return false;
}

namespace {

// Points of a contour nearer another's walls than this lie on them: an
// island drawn against the outline touches it there.
constexpr double kOnWall = 1e-3;
// Walls of two contours that lie on one line or circle to this, and ends
// this close, are shared; the pocket chains its curves with a far smaller
// gap, so pieces cut at each other's ends still chain.
constexpr double kSharedWall = 1e-4;

// The first sampled point of a that lies off b's walls; none when all of
// them lie on b (a runs along b all round).
std::optional<EntryPoint> PointOff(const ContourShape& a, const ContourShape& b) {
  for (const EntryPoint& p : a.points)
    if (std::ranges::all_of(b.walls, [&](const tgContour& w) { return DistanceToEntry(w, p.x, p.y) > kOnWall; }))
      return p;
  return std::nullopt;
}

bool BoxWithin(const EntryBox& a, const EntryBox& b) {
  return a.x0 >= b.x0 - kOnWall && a.y0 >= b.y0 - kOnWall && a.x1 <= b.x1 + kOnWall && a.y1 <= b.y1 + kOnWall;
}

// Whether a lies inside b (or along it), for contours that do not cross:
// any point of a off b's walls tells.
bool Inside(const ContourShape& a, const ContourShape& b) {
  if (!BoxWithin(a.box, b.box)) return false;
  const std::optional<EntryPoint> p = PointOff(a, b);
  return !p || InsideWalls(b.walls, p->x, p->y);
}

// Whether no point of a lies inside b: a beside b, touching it or not.
bool Beside(const ContourShape& a, const ContourShape& b) {
  return std::ranges::none_of(a.points, [&](const EntryPoint& p) {
    return InsideWalls(b.walls, p.x, p.y) &&
           std::ranges::all_of(b.walls, [&](const tgContour& w) { return DistanceToEntry(w, p.x, p.y) > kOnWall; });
  });
}

// Whether two contours run along one drawn line or arc.
bool SharesALine(std::span<const tgContour> a, std::span<const tgContour> b) {
  std::vector<int32_t> lines;
  for (const tgContour& o : b)
    if (o.Element >= 0) lines.push_back(o.Element);
  std::ranges::sort(lines);
  return std::ranges::any_of(a, [&](const tgContour& e) { return std::ranges::binary_search(lines, e.Element); });
}

EntryPoint StartOf(const tgContour& e) { return PointOnEntry(e, 0); }
EntryPoint EndOf(const tgContour& e) { return PointOnEntry(e, 1); }
double Gap(EntryPoint a, EntryPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Whether the contour is a circle, or a chain of walls each starting where
// the one before it ends and the last ending where the first starts.
bool Closes(std::span<const tgContour> c) {
  if (c.size() == 1 && c[0].Kind == kContourRemoved) return true;
  if (!std::ranges::all_of(c, IsWall)) return false;
  for (size_t k = 0; k < c.size(); ++k)
    if (Gap(EndOf(c[k]), StartOf(c[(k + 1) % c.size()])) >= kChainTolerance) return false;
  return true;
}

// Whether the walls lie on one line or one circle.
bool OnOneCarrier(const tgContour& a, const tgContour& b) {
  if (a.IsArc() != b.IsArc()) return false;
  if (a.IsArc())
    return Gap({a.CX(), a.CY()}, {b.CX(), b.CY()}) <= kSharedWall && std::fabs(std::fabs(a.R()) - std::fabs(b.R())) <= kSharedWall;
  const auto offLine = [](const tgContour& l, EntryPoint p) {
    const double dx = l.X2() - l.X1(), dy = l.Y2() - l.Y1(), len = std::hypot(dx, dy);
    return len > 0 ? std::fabs((p.x - l.X1()) * dy - (p.y - l.Y1()) * dx) / len : Gap(p, StartOf(l));
  };
  return offLine(a, StartOf(b)) <= kSharedWall && offLine(a, EndOf(b)) <= kSharedWall &&
         offLine(b, StartOf(a)) <= kSharedWall && offLine(b, EndOf(a)) <= kSharedWall;
}

struct Piece {
  tgContour e;
  size_t contour;
  EntryBox box;
};

// The wall cut where the ends of walls of other contours on its line or
// circle lie inside it, so that a side an island shares with a part of the
// outline's side is a piece of its own.
void CutAtSharedEnds(const Piece& w, const std::vector<Piece>& all, std::vector<Piece>& out) {
  std::vector<double> shares;
  const double length = EntryLength(w.e);
  for (const Piece& o : all) {
    if (o.contour == w.contour || !o.box.Overlaps(w.box.Grown(kSharedWall)) || !OnOneCarrier(w.e, o.e)) continue;
    for (const EntryPoint p : {StartOf(o.e), EndOf(o.e)}) {
      if (DistanceToEntry(w.e, p.x, p.y) > kSharedWall) continue;
      if (Gap(p, StartOf(w.e)) <= kSharedWall || Gap(p, EndOf(w.e)) <= kSharedWall) continue;
      const double t = ShareOnEntry(w.e, p.x, p.y);
      if (t > 0 && t < 1) shares.push_back(t);
    }
  }
  if (shares.empty() || !(length > 0)) {
    out.push_back(w);
    return;
  }
  std::ranges::sort(shares);
  shares.push_back(1);
  double from = 0;
  for (const double t : shares) {
    if ((t - from) * length <= kSharedWall) continue;
    const tgContour piece = EntryPiece(w.e, from, t);
    out.push_back({piece, w.contour, BoxOfEntry(piece)});
    from = t;
  }
}

// Whether two pieces of different contours are one wall run the opposite
// ways: ends and middles on each other.
bool OneWallBothWays(const Piece& a, const Piece& b) {
  return a.contour != b.contour && a.box.Overlaps(b.box.Grown(kSharedWall)) && OnOneCarrier(a.e, b.e) &&
         Gap(StartOf(a.e), EndOf(b.e)) <= kSharedWall && Gap(EndOf(a.e), StartOf(b.e)) <= kSharedWall &&
         Gap(PointOnEntry(a.e, 0.5), PointOnEntry(b.e, 0.5)) <= kSharedWall;
}

// A picked circle as a whole turn, the way given, where a wall of another
// contour lies on its circle and it has to be cut there.
tgContour CircleAsTurn(tgContour e, bool clockwise) {
  e.Kind = clockwise ? kContourClockwise : kContourCounterClockwise;
  e.StartAngle() = 0, e.EndAngle() = kTwoPi;
  return e;
}

}  // namespace

PocketRegionWalls PocketRegionOf(std::span<const tgContour> work) {
  PocketRegionWalls region;
  const std::vector<std::span<const tgContour>> contours = WorkContours(work);
  // Walls not collected contour by contour (no command gives such, the
  // kernel chains them as they come) have no outline and islands to tell.
  if (contours.size() < 2 || !std::ranges::all_of(contours, Closes)) {
    region.walls.assign(work.begin(), work.end());
    return region;
  }
  std::vector<ContourShape> shapes;
  for (std::span<const tgContour> c : contours) shapes.push_back(ShapeOf(c));
  const auto empty = [&](size_t k) { return shapes[k].walls.empty(); };
  // The outermost contour that holds the first one is the outline.
  size_t outline = 0;
  for (size_t k = 1; k < shapes.size(); ++k)
    if (!empty(k) && !empty(outline) && Inside(shapes[outline], shapes[k]) && !Inside(shapes[k], shapes[outline]))
      outline = k;
  std::vector<size_t> islands;
  for (size_t k = 0; k < shapes.size(); ++k) {
    if (k == outline || empty(k)) continue;
    if (!Inside(shapes[k], shapes[outline])) {
      // Cut off from the outline's figure by the outline's own lines (its
      // pick took the part round the island), it keeps what it holds.
      if (SharesALine(contours[k], contours[outline]) && Beside(shapes[k], shapes[outline])) {
        if (!region.islandAddsNothing) region.islandAddsNothing = PointOff(shapes[k], shapes[outline]);
        continue;
      }
      region.islandOutside = PointOff(shapes[k], shapes[outline]);
      return region;
    }
    islands.push_back(k);
  }
  // Islands inside another island; of two along each other, the later.
  std::vector<size_t> kept;
  for (const size_t k : islands) {
    const bool inner = std::ranges::any_of(islands, [&](size_t j) {
      return j != k && Inside(shapes[k], shapes[j]) && (j < k || !Inside(shapes[j], shapes[k]));
    });
    if (inner) {
      ++region.islandsInIslands;
      if (!region.islandAddsNothing && !shapes[k].points.empty()) region.islandAddsNothing = shapes[k].points.front();
    } else {
      kept.push_back(k);
    }
  }
  if (kept.empty()) {
    region.walls.assign(contours[outline].begin(), contours[outline].end());
    return region;
  }
  // The outline counter-clockwise, the islands clockwise.
  std::vector<size_t> order{outline};
  order.insert(order.end(), kept.begin(), kept.end());
  std::vector<std::vector<tgContour>> turned;
  for (size_t n = 0; n < order.size(); ++n) {
    std::vector<tgContour> c(contours[order[n]].begin(), contours[order[n]].end());
    if (std::ranges::all_of(c, IsWall) && (HeldArea(c) > 0) != (n == 0)) {
      std::ranges::reverse(c);
      for (tgContour& e : c) e = ReversedEntry(e);
    }
    turned.push_back(std::move(c));
  }
  std::vector<Piece> walls;
  for (size_t n = 0; n < turned.size(); ++n)
    for (const tgContour& e : turned[n]) walls.push_back({e, n, BoxOfEntry(AsWall(e))});
  // A circle that another contour's wall runs along is cut as an arc.
  for (Piece& p : walls) {
    if (p.e.Kind != kContourRemoved) continue;
    const tgContour turn = CircleAsTurn(p.e, p.contour != 0);
    if (std::ranges::any_of(walls, [&](const Piece& o) {
          return o.contour != p.contour && IsWall(o.e) && o.box.Overlaps(p.box) && OnOneCarrier(turn, o.e);
        }))
      p.e = turn;
  }
  std::vector<Piece> pieces;
  for (const Piece& w : walls) {
    if (IsWall(w.e)) CutAtSharedEnds(w, walls, pieces);
    else pieces.push_back(w);
  }
  std::vector<char> shared(pieces.size(), 0);
  for (size_t a = 0; a < pieces.size(); ++a) {
    if (shared[a] || !IsWall(pieces[a].e)) continue;
    for (size_t b = a + 1; b < pieces.size(); ++b)
      if (!shared[b] && IsWall(pieces[b].e) && OneWallBothWays(pieces[a], pieces[b])) {
        shared[a] = shared[b] = 1;
        break;
      }
  }
  for (size_t k = 0; k < pieces.size(); ++k)
    if (!shared[k]) region.walls.push_back(pieces[k].e);
  return region;
}

std::vector<tgContour> PocketWalls(std::span<const tgContour> work) { return PocketRegionOf(work).walls; }

}  // namespace jv
