#include "cam/commands/pocket_room.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/contours/entry_box_index.h"
#include "core/contours/entry_geometry.h"
#include "core/contours/neighbour_crossings.h"
#include "core/contours/walls_inside.h"
#include "core/geometry/geometry_helpers.h"
#include "geometry/base/point2.h"
#include "geometry/contours/contour.h"
#include "geometry/base/curve_query.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/edge_query.h"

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
  for (const tgContour& entry : work)
    if (const tgContour e = AsWall(entry); e.IsLine() || e.IsArc()) walls.push_back(e);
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
      if (n == 2 && LensThickness(walls[i], walls[size_t(j)], meets[0], meets[1]) <= kGrazingLens) return true;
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

namespace {

// The drawn walls with what the room searches ask of them: their box, the
// raster step over it, and how clear of them a point is.
class WallRoom {
 public:
  explicit WallRoom(std::span<const tgContour> work) : walls_(Walls(work)), index_(walls_) {
    if (walls_.empty()) return;
    box_ = BoxOfEntry(walls_[0]);
    for (const tgContour& w : walls_) {
      const EntryBox b = BoxOfEntry(w);
      box_ = {std::min(box_.x0, b.x0), std::min(box_.y0, b.y0), std::max(box_.x1, b.x1), std::max(box_.y1, b.y1)};
    }
    step_ = std::max({box_.x1 - box_.x0, box_.y1 - box_.y0, 1e-3}) / kMostRasterSide;
  }
  bool Empty() const { return walls_.empty(); }
  const EntryBox& Box() const { return box_; }
  double Step() const { return step_; }
  // The distance to the nearest wall, or `reach` when none is nearer.
  double Clearance(double x, double y, double reach) const {
    double least = reach;
    index_.Query({x - reach, y - reach, x + reach, y + reach}, [&](int i) {
      least = std::min(least, DistanceToEntry(walls_[size_t(i)], x, y));
      return true;
    });
    return least;
  }
  // Where the row at y crosses the walls, in order: the material lies
  // between the first and second, the third and fourth...
  void Row(double y, std::vector<double>& xs) const {
    xs.clear();
    for (const tgContour& w : walls_) RowCrossings(w, y, xs);
    std::sort(xs.begin(), xs.end());
  }

 private:
  std::vector<tgContour> walls_;
  EntryBoxIndex index_;
  EntryBox box_;
  double step_ = 0;
};

}  // namespace

std::optional<CamPoint> FindRoomOutside(std::span<const tgContour> work, double distance, const PtrList* regions) {
  const WallRoom room(work);
  if (room.Empty()) return std::nullopt;
  const EntryBox& box = room.Box();
  const double clear = std::fabs(distance) + kRoomMargin, step = room.Step();
  const auto clearance = [&](double x, double y, double reach) { return room.Clearance(x, y, reach); };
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
    room.Row(y, xs);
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

namespace {

// The raster of FindRoomUncut, and which of its points lie within a radius
// of the path's cutting moves.
class CutRaster {
 public:
  CutRaster(const EntryBox& box, double step, double radius)
      : x0_(box.x0 + step * 0.4871), y0_(box.y0 + step * 0.5137), step_(step), radius_(radius),
        cols_(int((box.x1 - x0_) / step) + 1), rows_(int((box.y1 - y0_) / step) + 1),
        cut_(size_t(cols_) * size_t(rows_), 0) {}
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  double X(int c) const { return x0_ + c * step_; }
  double Y(int r) const { return y0_ + r * step_; }
  bool Cut(int c, int r) const { return cut_[size_t(r) * cols_ + c] != 0; }

  // Marks the points within the radius of the straight move from a to b
  // (a plunge where they agree): on each row, the span the band about the
  // move and the disks at its ends cover, one span since they make a
  // convex whole.
  void Move(Point2 a, Point2 b) {
    if (!std::isfinite(a.x + a.y + b.x + b.y)) return;
    const int r0 = First(std::min(a.y, b.y) - radius_, y0_, rows_);
    const int r1 = Last(std::max(a.y, b.y) + radius_, y0_, rows_);
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // The band's corners, a radius either side of the move.
    const double nx = length > 0 ? -dy / length * radius_ : 0, ny = length > 0 ? dx / length * radius_ : 0;
    const Point2 band[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    for (int r = r0; r <= r1; ++r) {
      const double y = Y(r);
      double lo = HUGE_VAL, hi = -HUGE_VAL;
      for (const Point2& end : {a, b}) {
        const double h = radius_ * radius_ - (y - end.y) * (y - end.y);
        if (h < 0) continue;
        lo = std::min(lo, end.x - std::sqrt(h)), hi = std::max(hi, end.x + std::sqrt(h));
      }
      for (int k = 0; length > 0 && k < 4; ++k) {
        const Point2 &p = band[k], &q = band[(k + 1) % 4];
        if ((p.y - y) * (q.y - y) > 0 || p.y == q.y) continue;
        const double x = p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
        lo = std::min(lo, x), hi = std::max(hi, x);
      }
      if (!(lo <= hi)) continue;
      const int c0 = First(lo, x0_, cols_), c1 = Last(hi, x0_, cols_);
      for (int c = c0; c <= c1; ++c) cut_[size_t(r) * cols_ + c] = 1;
    }
  }

 private:
  // The first and last of `count` raster lines from `origin` at or after
  // (before) v, clamped before they become ints.
  int First(double v, double origin, int count) const {
    return int(std::clamp(std::ceil((v - origin) / step_), 0.0, double(count)));
  }
  int Last(double v, double origin, int count) const {
    return int(std::clamp(std::floor((v - origin) / step_), -1.0, double(count - 1)));
  }

  double x0_, y0_, step_, radius_;
  int cols_, rows_;
  std::vector<char> cut_;
};

// Arcs of the path are marked by chords this close to them, at most so many.
constexpr double kChordSag = 1e-3;
constexpr double kMostChords = 1e5;

void MarkEdge(CutRaster& raster, const Edge& edge) {
  Point2 s{}, e{};
  if (!GetEdgeStartPoint(&edge, &s) || !GetEdgeEndPoint(&edge, &e)) return;
  Point2 c{};
  double r = 0, a = 0, sweep = 0;
  int direction = 0;
  if (!edge.curve || edge.curve->kind == kCurveLine || !GetArcInfo(edge.curve, &c, &r, &a, &sweep, &direction) ||
      !(r > kChordSag)) {
    raster.Move(s, e);
    return;
  }
  const double turn = direction == 1 ? sweep : -sweep;
  const double pieces = std::ceil(sweep / (2 * std::acos(1 - kChordSag / r)));
  const int chords = pieces >= 1 ? int(std::min(pieces, kMostChords)) : 1;
  Point2 from{c.x + r * std::cos(a), c.y + r * std::sin(a)};
  for (int k = 1; k <= chords; ++k) {
    const double at = a + turn * k / chords;
    const Point2 to{c.x + r * std::cos(at), c.y + r * std::sin(at)};
    raster.Move(from, to);
    from = to;
  }
}

}  // namespace

std::optional<CamPoint> FindRoomUncut(std::span<const tgContour> work, double distance, const ToolPath& path,
                                      double radius) {
  const WallRoom room(work);
  if (room.Empty()) return std::nullopt;
  // A point the tool reaches with a hair to spare, to a hair past the
  // radius, and chords of the arcs within their sag of them.
  CutRaster raster(room.Box(), room.Step(), radius + kRoomMargin - kChordSag);
  for (void* node : PtrItems(path.items)) {
    const auto& item = *static_cast<const ToolPathItem*>(node);
    if (item.kind == kToolPathPlunge || item.kind == kToolPathReplunge) {
      if (const auto* at = std::get_if<ToolPathPoint>(&item.payload); at && at->valid) raster.Move(at->point, at->point);
    } else if (item.kind == kToolPathFeedLink) {
      if (const auto* link = std::get_if<ToolPathSegment>(&item.payload); link && link->fromValid && link->toValid)
        raster.Move(link->from, link->to);
    } else if (item.kind == kToolPathContourPass) {
      if (const auto* pass = std::get_if<Contour*>(&item.payload); pass && *pass)
        for (void* edge : PtrItems((*pass)->edges)) MarkEdge(raster, *static_cast<const Edge*>(edge));
    }
  }
  const double clear = std::fabs(distance) + kRoomMargin;
  std::vector<double> xs;
  for (int r = 0; r < raster.Rows(); ++r) {
    const double y = raster.Y(r);
    room.Row(y, xs);
    size_t k = 0;
    for (int c = 0; c < raster.Cols(); ++c) {
      const double x = raster.X(c);
      while (k < xs.size() && xs[k] <= x) ++k;
      if (k % 2 == 0 || k >= xs.size() || raster.Cut(c, r) || x - xs[k - 1] < clear || xs[k] - x < clear) continue;
      if (room.Clearance(x, y, clear) >= clear) return CamPoint{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace jv
