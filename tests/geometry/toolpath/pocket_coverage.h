// Checks that a pocket path neither leaves its tool-centre region nor
// leaves material: sampled feed moves stay inside, and every raster point of
// the region lies within the tool radius of some feed move.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <variant>
#include <vector>

#include "geometry/contours/contour_measures.h"
#include "geometry/contours/edge_query.h"
#include "geometry/toolpath/tool_path.h"

struct CircleHole {
  Point2 centre;
  double radius;
};

// An axis-parallel rectangle less circular holes.
struct RectRegion {
  double x0, y0, x1, y1;
  std::vector<CircleHole> holes;

  double Outside(const Point2& p) const {  // > 0 outside, by how much
    double d = std::max({x0 - p.x, p.x - x1, y0 - p.y, p.y - y1});
    for (const CircleHole& h : holes)
      d = std::max(d, h.radius - std::hypot(p.x - h.centre.x, p.y - h.centre.y));
    return d;
  }
};

struct Segment {
  Point2 a, b;
};

// Feed moves: kind-5 links and kind-6 passes, as points every `spacing`
// along them, and as a polyline (lines whole, arcs in chords of `chord`).
inline void FeedMoves(const ToolPath* path, double spacing, double chord,
                      std::vector<Point2>* samples, std::vector<Segment>* segments) {
  auto line = [&](const Point2& a, const Point2& b) {
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / spacing)));
    for (int i = 0; i <= n; ++i)
      samples->push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
  };
  for (void* it : PtrItems(path->items)) {
    auto* item = static_cast<ToolPathItem*>(it);
    if (item->kind == kToolPathFeedLink) {
      const auto& s = std::get<ToolPathSegment>(item->payload);
      line(s.from, s.to);
      segments->push_back({s.from, s.to});
    } else if (item->kind == kToolPathContourPass) {
      for (void* e : PtrItems(std::get<Contour*>(item->payload)->edges)) {
        auto* edge = static_cast<Edge*>(e);
        CurveParam from, to;
        GetEdgeStartParam(edge, &from);
        GetEdgeEndParam(edge, &to);
        const double length = EdgeLength(edge, nullptr, nullptr);
        auto at = [&](double f) {
          CurveParam p;
          MakeEdgeParam(edge, from.t + (to.t - from.t) * f, &p);
          Point2 q;
          EdgePointAt(edge, &p, &q);
          return q;
        };
        const int n = std::max(1, static_cast<int>(std::ceil(length / spacing)));
        for (int i = 0; i <= n; ++i) samples->push_back(at(static_cast<double>(i) / n));
        const int m = edge->curve->kind == 0 ? 1 : std::max(2, static_cast<int>(std::ceil(length / chord)));
        for (int i = 1; i <= m; ++i)
          segments->push_back({at(static_cast<double>(i - 1) / m), at(static_cast<double>(i) / m)});
      }
    }
  }
}

// A star-shaped outline (counter-clockwise about the origin) moved inward
// by inset, less circular holes: the tool-centre region of such a pocket.
// Segments are kept in cells of the inset's size, so the distance to the
// outline looks at nine cells only.
class StarRegion {
 public:
  double x0, y0, x1, y1;  // box of the outline

  StarRegion(std::vector<Point2> outline, double inset, std::vector<CircleHole> holes)
      : outline_(std::move(outline)), inset_(inset), holes_(std::move(holes)) {
    x0 = y0 = 1e300;
    x1 = y1 = -1e300;
    for (const Point2& p : outline_) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      double a = std::atan2(p.y, p.x);
      while (!angles_.empty() && a < angles_.back()) a += 2 * std::numbers::pi;
      angles_.push_back(a);
    }
    cols_ = static_cast<int>((x1 - x0) / inset_) + 1;
    rows_ = static_cast<int>((y1 - y0) / inset_) + 1;
    cells_.resize(static_cast<size_t>(cols_) * rows_);
    for (size_t i = 0; i < outline_.size(); ++i) {
      const Point2& a = outline_[i];
      const Point2& b = outline_[(i + 1) % outline_.size()];
      for (int r = Row(std::min(a.y, b.y)); r <= Row(std::max(a.y, b.y)); ++r)
        for (int c = Col(std::min(a.x, b.x)); c <= Col(std::max(a.x, b.x)); ++c)
          cells_[static_cast<size_t>(r) * cols_ + c].push_back(static_cast<int>(i));
    }
  }

  double Outside(const Point2& p) const {  // > 0 outside, by how much
    double nearest = 1e300;
    for (int r = std::max(0, Row(p.y) - 1); r <= std::min(rows_ - 1, Row(p.y) + 1); ++r)
      for (int c = std::max(0, Col(p.x) - 1); c <= std::min(cols_ - 1, Col(p.x) + 1); ++c)
        for (int i : cells_[static_cast<size_t>(r) * cols_ + c])
          nearest = std::min(nearest, SegmentDistance2(i, p));
    // Beyond the nine cells the outline is farther than the inset.
    nearest = std::min(std::sqrt(nearest), inset_);
    double d = Inside(p) ? inset_ - nearest : inset_ + nearest;
    for (const CircleHole& h : holes_) {
      const double dx = p.x - h.centre.x, dy = p.y - h.centre.y;
      d = std::max(d, h.radius - std::sqrt(dx * dx + dy * dy));
    }
    return d;
  }

 private:
  int Col(double x) const { return std::clamp(static_cast<int>((x - x0) / inset_), 0, cols_ - 1); }
  int Row(double y) const { return std::clamp(static_cast<int>((y - y0) / inset_), 0, rows_ - 1); }

  double SegmentDistance2(int i, const Point2& p) const {
    const Point2& a = outline_[i];
    const Point2& b = outline_[(i + 1) % outline_.size()];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double ex = p.x - a.x - t * dx, ey = p.y - a.y - t * dy;
    return ex * ex + ey * ey;
  }

  // Left of the outline edge whose angular sector holds p.
  bool Inside(const Point2& p) const {
    double a = std::atan2(p.y, p.x);
    while (a < angles_.front()) a += 2 * std::numbers::pi;
    const size_t k = static_cast<size_t>(std::upper_bound(angles_.begin(), angles_.end(), a) - angles_.begin()) - 1;
    const Point2& s = outline_[k];
    const Point2& e = outline_[(k + 1) % outline_.size()];
    return (e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x) > 0;
  }

  std::vector<Point2> outline_;
  double inset_;
  std::vector<CircleHole> holes_;
  std::vector<double> angles_;
  int cols_ = 0, rows_ = 0;
  std::vector<std::vector<int>> cells_;
};

// A polygon outline (counter-clockwise) less polygon islands, moved inward
// by inset: the tool-centre region of a pocket with straight walls. Islands
// may touch the outline or each other.
struct PolygonRegion {
  double x0, y0, x1, y1;  // box of the outline

  PolygonRegion(std::vector<Point2> outline, std::vector<std::vector<Point2>> islands, double inset)
      : outline_(std::move(outline)), islands_(std::move(islands)), inset_(inset) {
    x0 = y0 = 1e300;
    x1 = y1 = -1e300;
    for (const Point2& p : outline_)
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }

  double Outside(const Point2& p) const {  // > 0 outside, by how much
    bool inside = Contains(outline_, p);
    double nearest = Distance(outline_, p);
    for (const std::vector<Point2>& island : islands_) {
      inside = inside && !Contains(island, p);
      nearest = std::min(nearest, Distance(island, p));
    }
    return inside ? inset_ - nearest : inset_ + nearest;
  }

 private:
  static bool Contains(const std::vector<Point2>& polygon, const Point2& p) {
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
      const Point2& a = polygon[i];
      const Point2& b = polygon[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) in = !in;
    }
    return in;
  }

  static double Distance(const std::vector<Point2>& polygon, const Point2& p) {
    double d2 = 1e300;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
      const Point2& a = polygon[j];
      const Point2& b = polygon[i];
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      const double ex = p.x - a.x - t * dx, ey = p.y - a.y - t * dy;
      d2 = std::min(d2, ex * ex + ey * ey);
    }
    return std::sqrt(d2);
  }

  std::vector<Point2> outline_;
  std::vector<std::vector<Point2>> islands_;
  double inset_;
};

// The largest distance by which a sample leaves the region.
template <class Region>
double WorstGouge(const Region& region, const std::vector<Point2>& samples) {
  double worst = -1e300;
  for (const Point2& p : samples) worst = std::max(worst, region.Outside(p));
  return worst;
}

// Raster points of the region farther than radius from every segment. The
// raster takes the middles of step-sized cells from the box's corner: a row
// along the box's edge would run through the outline's lowest vertex.
template <class Region>
int UncutPoints(const Region& region, const std::vector<Segment>& segments, double radius,
                double step, Point2* first) {
  const double y0 = region.y0 + step / 2, x0 = region.x0 + step / 2;
  const int rows = static_cast<int>(std::floor((region.y1 - y0) / step)) + 1;
  std::vector<std::vector<std::pair<double, double>>> covered(rows);
  for (const Segment& s : segments) {
    const double lo = std::min(s.a.y, s.b.y) - radius, hi = std::max(s.a.y, s.b.y) + radius;
    const int r0 = std::max(0, static_cast<int>(std::ceil((lo - y0) / step)));
    const int r1 = std::min(rows - 1, static_cast<int>(std::floor((hi - y0) / step)));
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, len2 = dx * dx + dy * dy;
    for (int r = r0; r <= r1; ++r) {
      const double y = y0 + r * step;
      // The capsule around the segment is convex: its cut with the row is
      // the hull of the cuts of the two end disks and the band between.
      double xmin = 1e300, xmax = -1e300;
      for (const Point2& c : {s.a, s.b}) {
        const double h = radius * radius - (y - c.y) * (y - c.y);
        if (h < 0) continue;
        xmin = std::min(xmin, c.x - std::sqrt(h));
        xmax = std::max(xmax, c.x + std::sqrt(h));
      }
      if (len2 > 0) {
        const double len = std::sqrt(len2), nx = -dy / len * radius, ny = dx / len * radius;
        const Point2 corners[4] = {{s.a.x + nx, s.a.y + ny}, {s.b.x + nx, s.b.y + ny},
                                   {s.b.x - nx, s.b.y - ny}, {s.a.x - nx, s.a.y - ny}};
        for (int i = 0; i < 4; ++i) {
          const Point2& p = corners[i];
          const Point2& q = corners[(i + 1) % 4];
          if ((p.y - y) * (q.y - y) > 0 || p.y == q.y) continue;
          const double x = p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
          xmin = std::min(xmin, x);
          xmax = std::max(xmax, x);
        }
      }
      if (xmin <= xmax) covered[r].push_back({xmin - 1e-7, xmax + 1e-7});
    }
  }
  int uncut = 0;
  for (int r = 0; r < rows; ++r) {
    auto& spans = covered[r];
    std::sort(spans.begin(), spans.end());
    const double y = y0 + r * step;
    size_t k = 0;
    double reach = -1e300;
    for (double x = x0; x <= region.x1 + 1e-9; x += step) {
      if (region.Outside({x, y}) > 0) continue;
      while (k < spans.size() && spans[k].first <= x) reach = std::max(reach, spans[k++].second);
      if (reach < x) {
        if (uncut++ == 0 && first) *first = {x, y};
      }
    }
  }
  return uncut;
}
