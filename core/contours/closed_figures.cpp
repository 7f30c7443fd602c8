#include "core/contours/closed_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

#include "core/contours/contour_chaining.h"
#include "core/contours/entry_box_index.h"
#include "core/contours/entry_geometry.h"
#include "core/contours/neighbour_crossings.h"
#include "core/contours/walls_inside.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

// The search's bounds: a layer drawn as a mesh has more loops through a
// line than anybody could mean by one pick, and the command asks there.
constexpr long kMostSteps = 200000;
constexpr size_t kMostFigures = 256;
// Judging the figures against the other lines costs about a figure's
// entries for each line near it; past this the pick asks too.
constexpr long kMostJudging = 20000000;
// Entries of one loop nearer each other than this, away from the point
// where they meet, touch: the loop is no figure.
constexpr double kSelfTouch = 1e-7;
// A piece of another line this near the loop lies on it.
constexpr double kOnLoop = 1e-4;
// A pick this near the line picked lies on it, on neither side.
constexpr double kOnTheLine = 1e-9;

tgContour EntryOfElement(const tgDrawBase& e, int index) {
  tgContour out;
  out.Element = index;
  if (e.Type == kLine) {
    out.Kind = kContourLine;
    for (int k = 0; k < 4; ++k) out.V[k] = e.R(k);
  } else if (e.Type == kArc) {
    out.Kind = kContourCounterClockwise;
    for (int k = 0; k < 5; ++k) out.V[k] = e.R(k);
  } else {  // a circle as its whole turn
    out.Kind = kContourCounterClockwise;
    out.V[0] = e.R(0), out.V[1] = e.R(1), out.V[2] = e.R(2), out.V[3] = 0, out.V[4] = kTwoPi;
  }
  return out;
}

double DistanceToElement(const tgDrawBase& e, double x, double y) {
  if (e.Type == kLine) return PointSegmentDistance(e.R(0), e.R(1), e.R(2), e.R(3), x, y);
  return DistanceToArc(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), x, y);
}

// Points within the tolerance of a node's first point are that node.
class NodeGrid {
 public:
  explicit NodeGrid(double tolerance) : tolerance_(tolerance) {}

  int NodeAt(EntryPoint p) {
    const int64_t cx = Cell(p.x), cy = Cell(p.y);
    for (int64_t i = -1; i <= 1; ++i)
      for (int64_t j = -1; j <= 1; ++j) {
        const auto found = cells_.find(Key(cx + i, cy + j));
        if (found == cells_.end()) continue;
        for (const int n : found->second)
          if (std::hypot(points_[size_t(n)].x - p.x, points_[size_t(n)].y - p.y) < tolerance_) return n;
      }
    points_.push_back(p);
    cells_[Key(cx, cy)].push_back(int(points_.size()) - 1);
    return int(points_.size()) - 1;
  }
  size_t size() const { return points_.size(); }

 private:
  int64_t Cell(double v) const {
    const double c = std::floor(v / tolerance_);
    // Far out, every point shares a cell: slower there, never wrong.
    return std::fabs(c) < 1e15 ? int64_t(c) : (c < 0 ? -int64_t(1e15) : int64_t(1e15));
  }
  static uint64_t Key(int64_t x, int64_t y) {
    return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ (uint64_t(y) + 0x632BE59BD9B4E019ull);
  }

  double tolerance_;
  std::vector<EntryPoint> points_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
};

// An edge of the graph of ends: a line or arc between two nodes; one drawn
// twice (the same ends, the same middle) is one edge.
struct Edge {
  int element = -1;
  int shape = -1;          // its place in the layer's lists
  int from = -1, to = -1;  // the nodes of the element's start and end
};

struct Graph {
  std::vector<int> layer;         // lines, arcs and circles of the layer
  std::vector<tgContour> shapes;  // each as an entry, in the order of `layer`
  std::vector<Edge> edges;
  std::vector<int> edgeOf;        // by position in `layer`: the edge, or -1
  std::vector<std::vector<std::pair<int, int>>> around;  // by node: (edge, other node)
};

Graph BuildGraph(const Drawing& d, const tgDrawBase& picked, const std::vector<int>& first, double tolerance) {
  Graph g;
  for (int i = 0; i < int(d.Elements.size()); ++i) {
    const tgDrawBase& e = d.Elements[size_t(i)];
    if (e.Deleted || e.Page != picked.Page || e.Layer != picked.Layer) continue;
    if (e.Type != kLine && e.Type != kArc && e.Type != kCircle) continue;
    g.layer.push_back(i);
  }
  // The elements under the pick first, so that an edge drawn twice keeps
  // the one picked.
  std::stable_partition(g.layer.begin(), g.layer.end(),
                        [&](int i) { return std::ranges::find(first, i) != first.end(); });
  NodeGrid nodes(tolerance);
  std::unordered_map<uint64_t, std::vector<int>> byEnds;
  g.edgeOf.assign(g.layer.size(), -1);
  for (size_t k = 0; k < g.layer.size(); ++k) {
    const int i = g.layer[k];
    const tgDrawBase& e = d.Elements[size_t(i)];
    g.shapes.push_back(EntryOfElement(e, i));
    if (e.Type == kCircle) continue;
    const tgContour& s = g.shapes.back();
    const int a = nodes.NodeAt(PointOnEntry(s, 0)), b = nodes.NodeAt(PointOnEntry(s, 1));
    if (a == b) continue;  // no way from one end to another
    const EntryPoint middle = PointOnEntry(s, 0.5);
    const uint64_t key = uint64_t(std::min(a, b)) << 32 | uint64_t(std::max(a, b));
    std::vector<int>& same = byEnds[key];
    const auto twice = std::ranges::find_if(same, [&](int edge) {
      const EntryPoint m = PointOnEntry(g.shapes[size_t(g.edges[size_t(edge)].shape)], 0.5);
      return std::hypot(m.x - middle.x, m.y - middle.y) < tolerance;
    });
    if (twice != same.end()) {
      g.edgeOf[k] = *twice;
      continue;
    }
    g.edgeOf[k] = int(g.edges.size());
    same.push_back(int(g.edges.size()));
    g.edges.push_back({i, int(k), a, b});
  }
  g.around.resize(nodes.size());
  for (int k = 0; k < int(g.edges.size()); ++k) {
    g.around[size_t(g.edges[size_t(k)].from)].push_back({k, g.edges[size_t(k)].to});
    g.around[size_t(g.edges[size_t(k)].to)].push_back({k, g.edges[size_t(k)].from});
  }
  return g;
}

EntryBox BoxOf(const std::vector<tgContour>& entries) {
  EntryBox box = BoxOfEntry(entries.front());
  for (const tgContour& e : entries) {
    const EntryBox b = BoxOfEntry(e);
    box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
  }
  return box;
}

// Whether the loop touches, crosses or runs back along itself anywhere but
// where each entry meets the next.
bool TouchesItself(const std::vector<tgContour>& loop, const EntryBoxIndex& index) {
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    const tgContour& a = loop[i];
    const tgContour& next = loop[(i + 1) % n];
    if (n > 1) {
      const EntryPoint in = TangentOnEntry(a, 1), out = TangentOnEntry(next, 0);
      if (in.x * out.x + in.y * out.y <= -1 + 1e-9) return true;  // straight back
      if (n > 2 && NeighbourCrossing(a, next)) return true;
    }
    bool touches = false;
    index.Query(BoxOfEntry(a).Grown(kSelfTouch), [&](int j) {
      const size_t k = size_t(j);
      if (k <= i || k == (i + 1) % n || (k + 1) % n == i) return true;
      touches = DistanceBetweenEntries(a, loop[k]) <= kSelfTouch;
      return !touches;
    });
    if (touches) return true;
  }
  return false;
}

double DistanceToLoop(const std::vector<tgContour>& loop, const EntryBoxIndex& index, EntryPoint p, double cap) {
  double least = cap;
  index.Query({p.x - cap, p.y - cap, p.x + cap, p.y + cap}, [&](int k) {
    least = std::min(least, DistanceToEntry(loop[size_t(k)], p.x, p.y));
    return true;
  });
  return least;
}

// Where the shape runs against the loop: cut where it meets the loop's
// entries or passes their ends, each piece lies inside, outside, or on it.
struct Sides {
  bool inside = false, outside = false;
};
Sides SidesOf(const tgContour& shape, const std::vector<tgContour>& loop, const EntryBoxIndex& index,
              double tolerance) {
  std::vector<double> cuts{0, 1};
  index.Query(BoxOfEntry(shape).Grown(tolerance), [&](int k) {
    const tgContour& w = loop[size_t(k)];
    EntryMeeting meets[2];
    const int n = EntryMeetings(shape, w, meets);
    for (int m = 0; m < n; ++m) cuts.push_back(meets[m].ta);
    for (const double t : {0.0, 1.0}) {
      const EntryPoint end = PointOnEntry(w, t);
      if (DistanceToEntry(shape, end.x, end.y) <= tolerance) cuts.push_back(ShareOnEntry(shape, end.x, end.y));
    }
    return true;
  });
  std::ranges::sort(cuts);
  Sides sides;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double t0 = std::clamp(cuts[k], 0.0, 1.0), t1 = std::clamp(cuts[k + 1], 0.0, 1.0);
    if (t1 - t0 < 1e-12) continue;
    const EntryPoint p = PointOnEntry(shape, (t0 + t1) / 2);
    if (DistanceToLoop(loop, index, p, kOnLoop) < kOnLoop) continue;
    (InsideWalls(loop, p.x, p.y) ? sides.inside : sides.outside) = true;
    if (sides.inside && sides.outside) break;
  }
  return sides;
}

class FigureSearch {
 public:
  FigureSearch(const Graph& g, double tolerance, double x, double y, bool pickHasASide)
      : g_(g), shapes_(g.shapes), tolerance_(tolerance), x_(x), y_(y), side_(pickHasASide) {}

  // Every loop that starts with `start` (an edge from node u to node v).
  void LoopsFrom(int startEdge, const tgContour& start, int u, int v, FiguresAtPick& out) {
    std::vector<char> visited(g_.around.size(), 0);
    struct Frame {
      int node;
      size_t next;
      int via;
    };
    std::vector<Frame> stack{{v, 0, startEdge}};
    visited[size_t(v)] = 1;
    size_t found = 0;
    while (!stack.empty()) {
      if (++steps_ > kMostSteps) {
        out.complete = false;
        return;
      }
      Frame& top = stack.back();
      const auto& around = g_.around[size_t(top.node)];
      if (top.next == around.size()) {
        visited[size_t(top.node)] = 0;
        stack.pop_back();
        continue;
      }
      const auto [edge, other] = around[top.next++];
      if (edge == startEdge) continue;
      if (other == u) {
        std::vector<int> path;
        for (const Frame& f : stack) path.push_back(f.via);
        path.push_back(edge);
        Keep(path, start, u, out);
        if (!out.complete || ++found > kMostFigures) {
          out.complete = false;
          return;
        }
        continue;
      }
      if (visited[size_t(other)]) continue;
      visited[size_t(other)] = 1;
      stack.push_back({other, 0, edge});
    }
  }

 private:
  void Keep(const std::vector<int>& path, const tgContour& start, int u, FiguresAtPick& out) {
    ClosedFigure f;
    f.first = start.Element;
    f.entries.push_back(start);
    int at = g_.edges[size_t(path[0])].from == u ? g_.edges[size_t(path[0])].to : g_.edges[size_t(path[0])].from;
    for (size_t k = 1; k < path.size(); ++k) {
      const Edge& e = g_.edges[size_t(path[k])];
      const bool forward = e.from == at;
      tgContour entry = g_.shapes[size_t(e.shape)];
      if (!forward) entry = ReversedEntry(entry);
      f.entries.push_back(entry);
      at = forward ? e.to : e.from;
    }
    const EntryBoxIndex index(f.entries);
    f.edges = path;
    std::ranges::sort(f.edges);
    // Kept, but judged no further: a command refuses such a loop where it
    // crosses itself, if it is all there is.
    f.touchesItself = TouchesItself(f.entries, index);
    if (f.touchesItself) {
      out.figures.push_back(std::move(f));
      return;
    }
    f.area = std::fabs(HeldArea(f.entries));
    f.holdsPick = side_ && InsideWalls(f.entries, x_, y_);
    Judge(f, index);
    if (judging_ > kMostJudging) out.complete = false;
    out.figures.push_back(std::move(f));
  }

  // What the other lines, arcs and circles of the layer do against the
  // figure: run across it, or lie inside it.
  void Judge(ClosedFigure& f, const EntryBoxIndex& index) {
    shapes_.Query(BoxOf(f.entries).Grown(tolerance_), [&](int j) {
      judging_ += long(f.entries.size());
      const size_t k = size_t(j);
      if (g_.edgeOf[k] >= 0 && std::ranges::binary_search(f.edges, g_.edgeOf[k])) return true;
      const Sides sides = SidesOf(g_.shapes[k], f.entries, index, tolerance_);
      f.crossed = f.crossed || (sides.inside && sides.outside);
      f.holdsLines = f.holdsLines || sides.inside;
      return !f.crossed && judging_ <= kMostJudging;
    });
  }

  const Graph& g_;
  const EntryBoxIndex shapes_;
  double tolerance_, x_, y_;
  bool side_;
  long steps_ = 0, judging_ = 0;
};

}  // namespace

std::vector<int> ClosedFigure::Route() const {
  std::vector<int> route;
  for (const tgContour& e : entries) route.push_back(e.Element);
  return route;
}

FiguresAtPick ClosedFiguresAtPick(const Drawing& d, int element, double x, double y, double tolerance) {
  FiguresAtPick out;
  if (element < 0 || element >= int(d.Elements.size())) return out;
  const tgDrawBase& picked = d.Elements[size_t(element)];
  if (picked.Type != kLine && picked.Type != kArc) return out;
  // The lines and arcs the pick lies on alike: a side two figures share,
  // drawn once for each. A pick right on the line has no side to tell
  // them apart by: the line picked is the one meant, and no figure holds
  // the pick.
  const double off = DistanceToElement(picked, x, y);
  const bool onTheLine = off <= kOnTheLine;
  const double reach = off + tolerance;
  std::vector<int> under{element};
  for (int i = 0; i < int(d.Elements.size()) && !onTheLine; ++i) {
    const tgDrawBase& e = d.Elements[size_t(i)];
    if (i == element || e.Deleted || e.Page != picked.Page || e.Layer != picked.Layer) continue;
    if ((e.Type == kLine || e.Type == kArc) && DistanceToElement(e, x, y) <= reach) under.push_back(i);
  }
  const Graph g = BuildGraph(d, picked, under, tolerance);
  FigureSearch search(g, tolerance, x, y, !onTheLine);
  std::vector<int> started;
  for (const int i : under) {
    const size_t k = size_t(std::ranges::find(g.layer, i) - g.layer.begin());
    const int edge = k < g.edgeOf.size() ? g.edgeOf[k] : -1;
    // A line drawn twice under the pick is searched once, from the copy kept.
    if (edge < 0 || g.edges[size_t(edge)].element != i || std::ranges::find(started, edge) != started.end()) continue;
    started.push_back(edge);
    const tgContour start = FirstChainEntry(d.Elements[size_t(i)], i, x, y);
    const bool forward = start.IsLine() ? start.X1() == d.Elements[size_t(i)].R(0) &&
                                              start.Y1() == d.Elements[size_t(i)].R(1)
                                        : start.Kind == kContourCounterClockwise;
    const Edge& e = g.edges[size_t(edge)];
    search.LoopsFrom(edge, start, forward ? e.from : e.to, forward ? e.to : e.from, out);
    if (!out.complete) break;
  }
  return out;
}

}  // namespace jv
