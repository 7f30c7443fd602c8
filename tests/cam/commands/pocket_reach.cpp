/*
 * Works out which raster points of a pocket a round tool must cut, then measures the cuts of a
 * program against them. ReachOf marks the material, picks the points where the tool centre may
 * stand and grows these by the radius with a distance transform. RunLines independently turns NC
 * lines into cuts. UncutPoints compares the two row by row, while NearestWall needs only the walls
 * and the cuts. Results pass by value and nothing is kept between calls, so a caller must give
 * ReachOf and UncutPoints the same radius.
 */
#include "tests/cam/commands/pocket_reach.h"

namespace pocket_reach {
namespace {

// The squared distance, in raster steps, from every raster point to the
// nearest marked one (Felzenszwalb and Huttenlocher's two passes of lower
// envelopes of parabolas).
void LowerEnvelope(std::vector<double>& f) {
  // Large but finite, so that the difference of two unmarked points in cross stays a number; true
  // infinities would give NaN.
  constexpr double kInf = 1e20;
  const size_t n = f.size();
  std::vector<double> out(n, 0.0), z(n + 1, 0.0);
  std::vector<size_t> v(n, 0);
  size_t k = 0;
  z[0] = -kInf, z[1] = kInf;
  // The place where the parabolas rooted at q and p meet; right of it the later one, q, is the
  // lower.
  const auto cross = [&](size_t q, size_t p) {
    return ((f[q] + double(q) * double(q)) - (f[p] + double(p) * double(p))) / (2.0 * double(q) - 2.0 * double(p));
  };
  for (size_t q = 1; q < n; ++q) {
    // A parabola that q undercuts before its own stretch begins is nowhere lowest and is dropped.
    // v holds the roots that remain, and root v[k] rules from z[k] to z[k + 1].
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

// The squared distance splits into a column part and a row part, so the second pass starts from
// the results of the first. A column without marks stays near 1e20 and takes its distances from
// other columns in the row pass.
std::vector<double> SquaredDistances(const std::vector<char>& marked, int cols, int rows) {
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

}  // namespace

namespace {

// The reach of a region whose raster points `inside` marks, row by row,
// keeping the radius from `walls` and from every one of `more`.
template <class Inside>
Reach ReachIn(const Walls& walls, const std::vector<Walls>& more, double radius, double step, Inside inside) {
  // The added cell covers the remainder of the division: a width of 50 at step 0.5 gives 101
  // columns, the last middle at 50.25.
  Reach reach{walls.x0, walls.y0, step, int((walls.x1 - walls.x0) / step) + 1, int((walls.y1 - walls.y0) / step) + 1, {}};
  std::vector<char> in(size_t(reach.cols) * reach.rows), centre(in.size());
  for (int r = 0; r < reach.rows; ++r) {
    inside(reach, r, in.begin() + std::ptrdiff_t(r) * reach.cols);
    for (int c = 0; c < reach.cols; ++c) {
      const size_t i = size_t(r) * reach.cols + c;
      if (!in[i]) continue;
      const P2 p = reach.At(c, r);
      bool clear = walls.Distance(p, radius + 1) >= radius;
      for (size_t k = 0; clear && k < more.size(); ++k) clear = more[k].Distance(p, radius + 1) >= radius;
      centre[i] = clear;
    }
  }
  const std::vector<double> d2 = SquaredDistances(centre, reach.cols, reach.rows);
  // The distances are squared and in raster steps, so the radius is brought to the same unit:
  // radius 2 at step 0.05 gives 1600. With no centre at all, every distance stays far above this
  // and nothing must be cut.
  const double within = (radius / step) * (radius / step);
  reach.mustCut.resize(in.size());
  for (size_t i = 0; i < in.size(); ++i) reach.mustCut[i] = in[i] && d2[i] <= within;
  return reach;
}

// Marks the row's raster points inside the walls: between the first and
// second crossing, the third and fourth... `mark` sets or clears them.
template <class It>
void MarkRow(const Reach& reach, int r, const Walls& walls, It row, char mark) {
  // The crossings must ascend, since k only moves forward along the row. With crossings at 0 and
  // 50, a point at 10 has passed one and is inside; a point at 60 has passed two and is left as it
  // was.
  const std::vector<double> xs = walls.Row(reach.At(0, r).y);
  size_t k = 0;
  for (int c = 0; c < reach.cols; ++c) {
    const P2 p = reach.At(c, r);
    while (k < xs.size() && xs[k] <= p.x) ++k;
    if (k % 2 == 1) row[c] = mark;
  }
}

}  // namespace

Reach ReachOf(const Walls& walls, double radius, double step) {
  return ReachIn(walls, {}, radius, step, [&](const Reach& reach, int r, auto row) { MarkRow(reach, r, walls, row, 1); });
}

Reach ReachOf(const Walls& outline, const std::vector<Walls>& islands, double radius, double step) {
  return ReachIn(outline, islands, radius, step, [&](const Reach& reach, int r, auto row) {
    MarkRow(reach, r, outline, row, 1);
    // Islands are cleared one by one after the outline is marked. An island inside another clears
    // points already clear, where one parity count over all walls would turn them back into
    // material.
    for (const Walls& island : islands) MarkRow(reach, r, island, row, 0);
  });
}

namespace {

// Collects what one block draws. RunLines resets arc and feeds before each block, while
// rapidsInMaterial adds up over the whole run.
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
    // A move in XY counts only with both ends below Z 0. One without XY travel counts only when it
    // goes down and ends below Z 0, so retracts are left out; it is kept as a line of no length.
    if ((moves && std::max(z1, z2) < 0) || (!moves && z2 < 0 && z2 < z1)) feeds.push_back({{x1, y1}, {x2, y2}});
  }
  void ArcCentre(double cx, double cy, bool cw) override { arc = true, clockwise = cw, centre = {cx, cy}; }
};

}  // namespace

ControlRun RunLines(const std::vector<std::string>& lines) {
  ControlRun run;
  CutSink sink;
  jv::NcInterpreter nc;
  nc.Sink = &sink;
  nc.StartProgram();
  std::int32_t state = jv::kNcRunning;
  for (const std::string& line : lines) {
    // Lines that give no block are skipped and do not count as refused.
    const auto text = jv::PrepareBlockText(line);
    if (!text || nc.ParseBlock(*text) == 0) continue;
    // Taken before the block runs, because executing it moves the interpreter's position on to the
    // end point.
    const P2 from{nc.State.X, nc.State.Y};
    sink.arc = false;
    sink.feeds.clear();
    // Cleared for each block, so that one fault is counted once. The run goes on after a fault,
    // and what the faulting block drew is still taken.
    nc.Fault = jv::kNcNoFault;
    nc.ExecuteBlock(state);
    if (nc.Fault != jv::kNcNoFault) ++run.refused;
    if (sink.arc && nc.State.Z < 0) {
      run.cuts.push_back({true, from, {nc.State.X, nc.State.Y}, sink.centre, sink.clockwise});
    } else if (!sink.arc) {
      // Feeds are read only from a block without an arc, so an arc block gives one cut at most.
      for (const auto& [a, b] : sink.feeds) run.cuts.push_back({false, a, b, {}, false});
    }
  }
  run.rapidsInMaterial = sink.rapidsInMaterial;
  return run;
}

int UncutPoints(const Reach& reach, const std::vector<Cut>& cuts, double radius, P2* first) {
  // Each row's spans within the radius of a chord of the cuts.
  std::vector<std::vector<std::pair<double, double>>> spans(size_t(reach.rows));
  auto capsule = [&](P2 a, P2 b) {
    const double lo = std::min(a.y, b.y) - radius, hi = std::max(a.y, b.y) + radius;
    // Row r has its middle at y0 + (r + 0.5) * step, hence the half taken off. With y0 = 0, step
    // 0.5 and a band from 1 to 3, the rows are 2 to 5, at y 1.25 to 2.75.
    const int r0 = std::max(0, int(std::ceil((lo - reach.y0) / reach.step - 0.5)));
    const int r1 = std::min(reach.rows - 1, int(std::floor((hi - reach.y0) / reach.step - 0.5)));
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    for (int r = r0; r <= r1; ++r) {
      const double y = reach.y0 + (r + 0.5) * reach.step;
      // A chord widened by the radius is convex, so a row meets it in one span, found from the end
      // discs and the band between them. For a chord (0,0)-(10,0), radius 2 and y = 1, the band
      // gives 0 to 10 and the discs widen it to -1.73 to 11.73.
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
          // Edges wholly on one side of the row are passed over. Level edges would divide by zero,
          // and their corners are found through the neighbouring edges.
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
    // The farthest right end among the spans begun so far. It is a running maximum because a long
    // early span can outlast later ones.
    double covered = -1e300;
    for (int c = 0; c < reach.cols; ++c) {
      if (!reach.mustCut[size_t(r) * reach.cols + c]) continue;
      const P2 p = reach.At(c, r);
      while (k < row.size() && row[k].first <= p.x) covered = std::max(covered, row[k++].second);
      // A point on a span's end counts as cut. Only the first uncut point is stored, and first may
      // be null.
      if (covered < p.x && uncut++ == 0 && first) *first = p;
    }
  }
  return uncut;
}

// Returns cap and leaves *at untouched when no sample comes nearer than that; otherwise at must
// point to a place to write. Cuts are sampled 0.05 apart, so the result can lie slightly above the
// true least distance.
double NearestWall(const Walls& walls, const std::vector<Cut>& cuts, double cap, P2* at) {
  double nearest = cap;
  for (const Cut& cut : cuts)
    cut.Sample(0.05, [&](P2 p) {
      const double d = walls.Distance(p, cap);
      if (d < nearest) nearest = d, *at = p;
    });
  return nearest;
}

}  // namespace pocket_reach
