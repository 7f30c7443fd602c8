#include "cam/commands/pocket_room.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/contours/entry_box_index.h"
#include "core/contours/entry_geometry.h"
#include "core/contours/neighbour_crossings.h"
#include "core/geometry/geometry_helpers.h"
#include "geometry/base/point2.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/contour_classify.h"

namespace jv {
namespace {

// Points this close are one: a shared end, a meeting at an end. The
// pocket chains its curves with the same gap.
constexpr double kSamePoint = 1e-4;
// Tangents whose cross product is below this touch rather than cross.
constexpr double kTouching = 1e-6;
// A point with room keeps this much more than the distance from the walls,
// so that the offset's own rounding never makes it one it left out.
constexpr double kRoomMargin = 0.01;
constexpr int kMostRasterSide = 200;
// A spot found by climbing between the raster's points is told when its
// clearest point keeps more than the distance by the gap the walls are
// chained with: however little the tool fits by there, it reaches a
// crescent of the material (some 40 mm2 for a tool of 10 between circles),
// and the offset drops spots of a thousandth. The gap is still well over
// the offset's tolerance, so that a spot the regions hold is found inside
// them.
constexpr double kSpotMargin = kSamePoint;
// The climb stops on grids this fine.
constexpr double kSpotFinest = 1e-6;
// Climbs from one raster at most: each costs some two thousand distances.
constexpr int kMostClimbs = 256;

double Distance(EntryPoint a, EntryPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The work entries with every picked circle (kind 0) as a whole
// counter-clockwise arc, the form the entry geometry works on.
std::vector<tgContour> Walls(std::span<const tgContour> work) {
  std::vector<tgContour> walls;
  for (tgContour e : work) {
    if (e.Kind == kContourRemoved) {
      e.Kind = kContourCounterClockwise;
      e.StartAngle() = 0, e.EndAngle() = kTwoPi;
    }
    if (e.IsLine() || e.IsArc()) walls.push_back(e);
  }
  return walls;
}

bool Crosses(const tgContour& a, const tgContour& b, const EntryMeeting& m) {
  const EntryPoint ends[] = {PointOnEntry(a, 0), PointOnEntry(a, 1), PointOnEntry(b, 0), PointOnEntry(b, 1)};
  for (const EntryPoint& e : ends)
    if (Distance(e, m.p) <= kSamePoint) return false;
  const EntryPoint ta = TangentOnEntry(a, m.ta), tb = TangentOnEntry(b, m.tb);
  return std::fabs(ta.x * tb.y - ta.y * tb.x) > kTouching;
}

// Whether the entries share an end: neighbours in a chain, whichever way
// each runs.
bool ShareAnEnd(const tgContour& a, const tgContour& b) {
  for (const double s : {0.0, 1.0})
    for (const double t : {0.0, 1.0})
      if (Distance(PointOnEntry(a, s), PointOnEntry(b, t)) <= kSamePoint) return true;
  return false;
}

// Where a horizontal line crosses the entry, each end counted on one side
// only, so that a line through a joint counts it once.
void RowCrossings(const tgContour& e, double y, std::vector<double>& xs) {
  if (e.IsLine()) {
    if ((e.Y1() > y) != (e.Y2() > y)) xs.push_back(e.X1() + (e.X2() - e.X1()) * (y - e.Y1()) / (e.Y2() - e.Y1()));
    return;
  }
  const double r = std::fabs(e.R()), dy = y - e.CY();
  if (std::fabs(dy) >= r) return;
  const double dx = std::sqrt(r * r - dy * dy);
  for (const double x : {e.CX() - dx, e.CX() + dx}) {
    const double t = ShareOnEntry(e, x, y);
    if (t < 0 || t > 1) continue;
    // At an end the arc counts when the rest of it lies above the line.
    if (t == 0 || t == 1) {
      const EntryPoint other = PointOnEntry(e, t == 0 ? 1e-6 : 1 - 1e-6);
      if (!(other.y > y)) continue;
    }
    xs.push_back(x);
  }
}

// From a raster point with clearance c, the clearest point near it: none
// when a neighbour on the raster is as clear (the point lies on the slope
// of a larger room or along a channel of even width, not on a spot of its
// own). Else a search on ever finer grids of 9 by 9 about the best point
// so far.
template <class Clearance>
std::optional<CamPoint> ClimbToSpot(double x, double y, double c, double step, const Clearance& clearance,
                                    int& climbs) {
  const double reach = c + 2 * step;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j)
      if ((i != 0 || j != 0) && clearance(x + i * step, y + j * step, reach) >= c) return std::nullopt;
  if (++climbs > kMostClimbs) return std::nullopt;
  double best = c, half = step;
  while (half > kSpotFinest) {
    const double cx = x, cy = y;
    for (int i = -4; i <= 4; ++i)
      for (int j = -4; j <= 4; ++j) {
        const double px = cx + half * i / 4, py = cy + half * j / 4;
        const double here = clearance(px, py, reach);
        if (here > best) best = here, x = px, y = py;
      }
    half /= 2;
  }
  return CamPoint{x, y};
}

}  // namespace

std::optional<CamPoint> FindOutlineCrossing(std::span<const tgContour> work) {
  const std::vector<tgContour> walls = Walls(work);
  const EntryBoxIndex index(walls);
  std::optional<CamPoint> found;
  for (size_t i = 0; i < walls.size() && !found; ++i) {
    index.Query(BoxOfEntry(walls[i]).Grown(kSamePoint), [&](int j) {
      if (size_t(j) <= i) return true;
      // Neighbours cross where they meet again, but in a lens at a tip.
      if (ShareAnEnd(walls[i], walls[size_t(j)])) {
        if (const std::optional<EntryPoint> x = NeighbourCrossing(walls[i], walls[size_t(j)], kSamePoint))
          found = CamPoint{x->x, x->y};
        return !found;
      }
      EntryMeeting meets[2];
      const int n = EntryMeetings(walls[i], walls[size_t(j)], meets);
      for (int k = 0; k < n; ++k) {
        if (!Crosses(walls[i], walls[size_t(j)], meets[k])) continue;
        found = CamPoint{meets[k].p.x, meets[k].p.y};
        return false;
      }
      return true;
    });
  }
  return found;
}

bool InsideWalls(std::span<const tgContour> walls, double x, double y) {
  std::vector<double> xs;
  for (const tgContour& w : Walls(walls)) RowCrossings(w, y, xs);
  return std::ranges::count_if(xs, [x](double c) { return c > x; }) % 2 == 1;
}

std::optional<CamPoint> FindRoomOutside(std::span<const tgContour> work, double distance, const PtrList* regions) {
  const std::vector<tgContour> walls = Walls(work);
  if (walls.empty()) return std::nullopt;
  EntryBox box = BoxOfEntry(walls[0]);
  for (const tgContour& w : walls) {
    const EntryBox b = BoxOfEntry(w);
    box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
  }
  const double clear = std::fabs(distance) + kRoomMargin;
  const double step = std::max({box.x1 - box.x0, box.y1 - box.y0, 1e-3}) / kMostRasterSide;
  const EntryBoxIndex index(walls);
  // The distance to the nearest wall, or `reach` when none is nearer.
  const auto clearance = [&](double x, double y, double reach) {
    double least = reach;
    index.Query({x - reach, y - reach, x + reach, y + reach}, [&](int i) {
      least = std::min(least, DistanceToEntry(walls[size_t(i)], x, y));
      return true;
    });
    return least;
  };
  // Made for the first roomy point only: most drawings never need it.
  std::optional<RegionListPointClassifier> outside;
  const auto leftOut = [&](double x, double y) {
    const Point2 p{x, y};
    if (GetPtrListCount(regions) == 0) return true;
    if (!outside) outside.emplace(regions);
    return outside->Classify(&p) == 1;
  };
  std::vector<double> xs;
  int climbs = 0;
  // Rows and columns through the cells' middles, off the joints of round
  // coordinates.
  for (double y = box.y0 + step * 0.5137; y < box.y1; y += step) {
    xs.clear();
    for (const tgContour& w : walls) RowCrossings(w, y, xs);
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
      for (double x = xs[k] + step * 0.4871; x < xs[k + 1]; x += step) {
        if (x - xs[k] < clear - step || xs[k + 1] - x < clear - step) continue;
        const double c = clearance(x, y, clear);
        if (c >= clear) {
          if (leftOut(x, y)) return CamPoint{x, y};
          continue;
        }
        // A spot smaller than the raster, where the tool only just fits
        // between walls (between islands), falls between its points. From
        // a point within a step of fitting that no neighbour beats, climb
        // to the spot's clearest point.
        if (c < clear - step) continue;
        if (const std::optional<CamPoint> top = ClimbToSpot(x, y, c, step, clearance, climbs);
            top && clearance(top->x, top->y, clear) >= std::fabs(distance) + kSpotMargin &&
            InsideWalls(work, top->x, top->y) && leftOut(top->x, top->y))
          return top;
      }
  }
  return std::nullopt;
}

}  // namespace jv
