#include "cam/commands/pocket_work.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "core/contours/contour_chaining.h"
#include "core/contours/entry_geometry.h"
#include "core/contours/neighbour_crossings.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

// A line or arc whichever way it runs: a line's two ends in order, an
// arc's circle and angles.
using WallKey = std::array<double, 6>;

WallKey KeyOf(const tgContour& e) {
  if (e.IsArc()) return {1, e.V[0], e.V[1], e.V[2], e.V[3], e.V[4]};
  std::array<double, 2> a{e.X1(), e.Y1()}, b{e.X2(), e.Y2()};
  if (b < a) std::swap(a, b);
  return {0, a[0], a[1], b[0], b[1], 0};
}

// The way the entry runs along its key: +1 or -1.
int WayOf(const tgContour& e) {
  if (e.IsArc()) return e.Kind == kContourCounterClockwise ? 1 : -1;
  return std::array<double, 2>{e.X1(), e.Y1()} <= std::array<double, 2>{e.X2(), e.Y2()} ? 1 : -1;
}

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

// A picked circle as the whole turn of an arc.
tgContour AsWall(tgContour e) {
  if (e.Kind == kContourRemoved) {
    e.Kind = kContourCounterClockwise;
    e.StartAngle() = 0, e.EndAngle() = kTwoPi;
  }
  return e;
}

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

std::vector<tgContour> PocketWalls(std::span<const tgContour> work) {
  const std::vector<std::span<const tgContour>> contours = WorkContours(work);
  if (contours.size() < 2) return {work.begin(), work.end()};
  std::vector<std::vector<tgContour>> turned;
  for (size_t k = 0; k < contours.size(); ++k) {
    std::vector<tgContour> c(contours[k].begin(), contours[k].end());
    const bool walls = std::ranges::all_of(c, IsWall);
    if (walls && (HeldArea(c) > 0) != (k == 0)) {
      std::ranges::reverse(c);
      for (tgContour& e : c) e = ReversedEntry(e);
    }
    turned.push_back(std::move(c));
  }
  // Each wall by its key: the contour and place of every entry on it, and
  // the way it runs there.
  struct Use {
    size_t contour, index;
    int way;
  };
  std::map<WallKey, std::vector<Use>> uses;
  for (size_t k = 0; k < turned.size(); ++k)
    for (size_t i = 0; i < turned[k].size(); ++i)
      if (IsWall(turned[k][i])) uses[KeyOf(turned[k][i])].push_back({k, i, WayOf(turned[k][i])});
  std::vector<std::vector<char>> shared(turned.size());
  for (size_t k = 0; k < turned.size(); ++k) shared[k].assign(turned[k].size(), 0);
  for (auto& [key, on] : uses) {
    // Pairs run the opposite ways by different contours.
    for (size_t a = 0; a < on.size(); ++a)
      for (size_t b = a + 1; b < on.size() && !shared[on[a].contour][on[a].index]; ++b)
        if (!shared[on[b].contour][on[b].index] && on[a].contour != on[b].contour && on[a].way != on[b].way)
          shared[on[a].contour][on[a].index] = shared[on[b].contour][on[b].index] = 1;
  }
  std::vector<tgContour> walls;
  for (size_t k = 0; k < turned.size(); ++k)
    for (size_t i = 0; i < turned[k].size(); ++i)
      if (!shared[k][i]) walls.push_back(turned[k][i]);
  return walls;
}

}  // namespace jv
