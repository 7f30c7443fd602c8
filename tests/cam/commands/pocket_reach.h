#pragma once
// Measuring a pocket program as a control runs it: the walls as drawn
// (lines and arcs, exact distances), the material a round tool can reach
// in them (every point within the tool radius of a tool centre that keeps
// the radius from every wall), and the cutting moves of the NC lines run
// through the NC view's interpreter, arcs about the centres it takes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "cam/ncview/nc_interpreter.h"
#include "tests/drawn_walls.h"

namespace pocket_reach {

using drawn_walls::Angle0To2Pi;
using drawn_walls::Dist;
using drawn_walls::P2;
using drawn_walls::Wall;
using drawn_walls::WallArc;
using drawn_walls::WallCircle;
using drawn_walls::WallLine;
using drawn_walls::Walls;

// The squared distance, in raster steps, from every raster point to the
// nearest marked one (Felzenszwalb and Huttenlocher's two passes of lower
// envelopes of parabolas).
inline void LowerEnvelope(std::vector<double>& f) {
  constexpr double kInf = 1e20;
  const size_t n = f.size();
  std::vector<double> out(n, 0.0), z(n + 1, 0.0);
  std::vector<size_t> v(n, 0);
  size_t k = 0;
  z[0] = -kInf, z[1] = kInf;
  const auto cross = [&](size_t q, size_t p) {
    return ((f[q] + double(q) * double(q)) - (f[p] + double(p) * double(p))) / (2.0 * double(q) - 2.0 * double(p));
  };
  for (size_t q = 1; q < n; ++q) {
    double s = cross(q, v[k]);
    while (s <= z[k] && k > 0) s = cross(q, v[--k]);
    ++k;
    v[k] = q, z[k] = s, z[k + 1] = kInf;
  }
  k = 0;
  for (size_t q = 0; q < n; ++q) {
    while (z[k + 1] < double(q)) ++k;
    const double dq = double(q) - double(v[k]);
    out[q] = dq * dq + f[v[k]];
  }
  f = std::move(out);
}

inline std::vector<double> SquaredDistances(const std::vector<char>& marked, int cols, int rows) {
  std::vector<double> d(marked.size());
  for (size_t i = 0; i < d.size(); ++i) d[i] = marked[i] ? 0 : 1e20;
  std::vector<double> line;
  for (int c = 0; c < cols; ++c) {
    line.assign(size_t(rows), 0);
    for (int r = 0; r < rows; ++r) line[size_t(r)] = d[size_t(r) * cols + c];
    LowerEnvelope(line);
    for (int r = 0; r < rows; ++r) d[size_t(r) * cols + c] = line[size_t(r)];
  }
  for (int r = 0; r < rows; ++r) {
    line.assign(d.begin() + std::ptrdiff_t(r) * cols, d.begin() + std::ptrdiff_t(r + 1) * cols);
    LowerEnvelope(line);
    std::copy(line.begin(), line.end(), d.begin() + std::ptrdiff_t(r) * cols);
  }
  return d;
}

// The raster points (cell middles) of the walls' box a round tool of the
// radius can reach: within the radius of a raster point that keeps the
// radius from every wall. Raster tool centres lie inside the true ones, so
// the points asked for are always reachable; what lies within a raster step
// of what the tool cannot reach is not asked for.
struct Reach {
  double x0, y0, step;
  int cols, rows;
  std::vector<char> mustCut;
  double Area() const { return double(std::count(mustCut.begin(), mustCut.end(), 1)) * step * step; }
  P2 At(int c, int r) const { return {x0 + (c + 0.5) * step, y0 + (r + 0.5) * step}; }
};

inline Reach ReachOf(const Walls& walls, double radius, double step) {
  Reach reach{walls.x0, walls.y0, step, int((walls.x1 - walls.x0) / step) + 1, int((walls.y1 - walls.y0) / step) + 1, {}};
  std::vector<char> inside(size_t(reach.cols) * reach.rows), centre(inside.size());
  for (int r = 0; r < reach.rows; ++r) {
    const std::vector<double> xs = walls.Row(reach.At(0, r).y);
    size_t k = 0;
    for (int c = 0; c < reach.cols; ++c) {
      const P2 p = reach.At(c, r);
      while (k < xs.size() && xs[k] <= p.x) ++k;
      const size_t i = size_t(r) * reach.cols + c;
      inside[i] = k % 2 == 1;
      centre[i] = inside[i] && walls.Distance(p, radius + 1) >= radius;
    }
  }
  const std::vector<double> d2 = SquaredDistances(centre, reach.cols, reach.rows);
  const double within = (radius / step) * (radius / step);
  reach.mustCut.resize(inside.size());
  for (size_t i = 0; i < inside.size(); ++i) reach.mustCut[i] = inside[i] && d2[i] <= within;
  return reach;
}

// A cutting move as a control runs it: a line, or an arc about c from
// `from` to `to` (a whole turn when they agree), clockwise or not.
struct Cut {
  bool arc = false;
  P2 from, to, c;
  bool clockwise = false;

  // Calls visit on points at most `spacing` apart along the move; an arc
  // whose ends lie at different radii runs as a spiral between them.
  template <class Visit>
  void Sample(double spacing, Visit visit) const {
    if (!arc) {
      const int n = std::max(1, int(std::ceil(Dist(from, to) / spacing)));
      for (int i = 0; i <= n; ++i) visit(P2{from.x + (to.x - from.x) * i / n, from.y + (to.y - from.y) * i / n});
      return;
    }
    const double r0 = Dist(from, c), r1 = Dist(to, c);
    SampleArc(r0, r1, spacing, visit);
  }
  // Calls visit on the chords of the move: a line whole, an arc in chords
  // whose sagitta stays below a thousandth.
  template <class Visit>
  void Chords(Visit visit) const {
    if (!arc) {
      visit(from, to);
      return;
    }
    const double r0 = Dist(from, c), r1 = Dist(to, c);
    P2 last;
    bool started = false;
    SampleArc(r0, r1, std::sqrt(8 * std::max(r0, r1) * 1e-3), [&](P2 p) {
      if (started) visit(last, p);
      last = p, started = true;
    });
  }

 private:
  template <class Visit>
  void SampleArc(double r0, double r1, double spacing, Visit visit) const {
    const double a0 = std::atan2(from.y - c.y, from.x - c.x);
    double sweep = std::atan2(to.y - c.y, to.x - c.x) - a0;
    if (clockwise) {
      while (sweep >= 0) sweep -= 2 * std::numbers::pi;
    } else {
      while (sweep <= 0) sweep += 2 * std::numbers::pi;
    }
    const int n = std::max(1, int(std::ceil(std::fabs(sweep) * std::max(r0, r1) / spacing)));
    for (int i = 0; i <= n; ++i) {
      const double f = double(i) / n, r = r0 + (r1 - r0) * f;
      visit(P2{c.x + r * std::cos(a0 + sweep * f), c.y + r * std::sin(a0 + sweep * f)});
    }
  }
};

// What the interpreter does with the lines: the moves below Z 0 that cut
// (a plunge cuts where it stands), the XY rapids below Z 0, and the blocks
// a control would refuse.
struct ControlRun {
  std::vector<Cut> cuts;
  int rapidsInMaterial = 0;
  int refused = 0;
};

class CutSink : public jv::NcPathSink {
 public:
  bool arc = false, clockwise = false;
  P2 centre;
  std::vector<std::pair<P2, P2>> feeds;  // XY lines below Z 0, and plunges
  int rapidsInMaterial = 0;
  void Line3D(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t style,
              std::uint32_t) override {
    const bool moves = x1 != x2 || y1 != y2;
    if (style == jv::kNcDotted) {
      if (moves && std::max(z1, z2) < 0) ++rapidsInMaterial;
      return;
    }
    if ((moves && std::max(z1, z2) < 0) || (!moves && z2 < 0 && z2 < z1)) feeds.push_back({{x1, y1}, {x2, y2}});
  }
  void ArcCentre(double cx, double cy, bool cw) override { arc = true, clockwise = cw, centre = {cx, cy}; }
};

inline ControlRun RunLines(const std::vector<std::string>& lines) {
  ControlRun run;
  CutSink sink;
  jv::NcInterpreter nc;
  nc.Sink = &sink;
  nc.StartProgram();
  std::int32_t state = jv::kNcRunning;
  for (const std::string& line : lines) {
    const auto text = jv::PrepareBlockText(line);
    if (!text || nc.ParseBlock(*text) == 0) continue;
    const P2 from{nc.State.X, nc.State.Y};
    sink.arc = false;
    sink.feeds.clear();
    nc.Fault = jv::kNcNoFault;
    nc.ExecuteBlock(state);
    if (nc.Fault != jv::kNcNoFault) ++run.refused;
    if (sink.arc && nc.State.Z < 0) {
      run.cuts.push_back({true, from, {nc.State.X, nc.State.Y}, sink.centre, sink.clockwise});
    } else if (!sink.arc) {
      for (const auto& [a, b] : sink.feeds) run.cuts.push_back({false, a, b, {}, false});
    }
  }
  run.rapidsInMaterial = sink.rapidsInMaterial;
  return run;
}

// Plunges (G01 Z lines below 0) whose next line retracts to the height.
inline int PlungesRetractedAtOnce(const std::vector<std::string>& lines, double retractHeight) {
  const auto z = [](const std::string& line, const char* code) {
    return line.rfind(code, 0) == 0 ? std::atof(line.c_str() + 4) : std::numeric_limits<double>::quiet_NaN();
  };
  int n = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (z(lines[i], "G01Z") < 0 && z(lines[i + 1], "G00Z") >= retractHeight) ++n;
  return n;
}

// The raster points the reach asks for that lie farther than `radius`
// from every cut; the first of them in *first.
inline int UncutPoints(const Reach& reach, const std::vector<Cut>& cuts, double radius, P2* first) {
  // Each row's spans within the radius of a chord of the cuts.
  std::vector<std::vector<std::pair<double, double>>> spans(size_t(reach.rows));
  auto capsule = [&](P2 a, P2 b) {
    const double lo = std::min(a.y, b.y) - radius, hi = std::max(a.y, b.y) + radius;
    const int r0 = std::max(0, int(std::ceil((lo - reach.y0) / reach.step - 0.5)));
    const int r1 = std::min(reach.rows - 1, int(std::floor((hi - reach.y0) / reach.step - 0.5)));
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    for (int r = r0; r <= r1; ++r) {
      const double y = reach.y0 + (r + 0.5) * reach.step;
      double xmin = 1e300, xmax = -1e300;
      for (const P2& e : {a, b}) {
        const double h = radius * radius - (y - e.y) * (y - e.y);
        if (h < 0) continue;
        xmin = std::min(xmin, e.x - std::sqrt(h));
        xmax = std::max(xmax, e.x + std::sqrt(h));
      }
      if (len > 0) {
        // The band across the chord: its cut with the row.
        const double nx = -dy / len * radius, ny = dx / len * radius;
        const P2 q[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
        for (int i = 0; i < 4; ++i) {
          const P2 &p = q[i], &s = q[(i + 1) % 4];
          if ((p.y - y) * (s.y - y) > 0 || p.y == s.y) continue;
          const double x = p.x + (s.x - p.x) * (y - p.y) / (s.y - p.y);
          xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        }
      }
      if (xmin <= xmax) spans[size_t(r)].push_back({xmin, xmax});
    }
  };
  for (const Cut& cut : cuts) cut.Chords(capsule);
  int uncut = 0;
  for (int r = 0; r < reach.rows; ++r) {
    auto& row = spans[size_t(r)];
    std::sort(row.begin(), row.end());
    size_t k = 0;
    double covered = -1e300;
    for (int c = 0; c < reach.cols; ++c) {
      if (!reach.mustCut[size_t(r) * reach.cols + c]) continue;
      const P2 p = reach.At(c, r);
      while (k < row.size() && row[k].first <= p.x) covered = std::max(covered, row[k++].second);
      if (covered < p.x && uncut++ == 0 && first) *first = p;
    }
  }
  return uncut;
}

// The least distance from the cuts' tool centres to the walls, and where.
inline double NearestWall(const Walls& walls, const std::vector<Cut>& cuts, double cap, P2* at) {
  double nearest = cap;
  for (const Cut& cut : cuts)
    cut.Sample(0.05, [&](P2 p) {
      const double d = walls.Distance(p, cap);
      if (d < nearest) nearest = d, *at = p;
    });
  return nearest;
}

}  // namespace pocket_reach
