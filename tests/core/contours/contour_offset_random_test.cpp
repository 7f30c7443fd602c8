// The offset of contours of lines and arcs never comes nearer the contour
// than the distance asked, and passes wherever a round tool touching the wall
// can. A fixed-seed table of random outlines (stars with arcs of 150 to 200
// degrees, narrow necks between two lobes, slots and V notches cut into an
// edge) is offset to both sides by distances from 0.004 (a pass back after
// the first) to 10, by the roads the commands take. The faults this pins:
// the loop cutting judged the loops by crossings alone. It removed
// everything between a crossing pair though an element between still
// limited the path, tested one crossing point per pair, and never saw the
// parallel sides of a neck pass each other; the old offset cut into the
// wall by up to the whole distance, and refused offsets a tool fits.
//
// Measured on the curves: the least distance of the offset path to the
// contour (sampled and refined about the nearest sample), the side it lies
// on, that it stays one chain, and how far it passes from the centres of a
// round tool touching the wall; a part left out beyond a neck is told.
#include "core/contours/contour_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_fixtures.h"
#include "core/contours/contour_measures.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/user_note.h"

namespace jv::random_outline_test {
namespace {

using test::kPi;
using test::Pt;

// How much nearer than the distance an offset point may come: the offset is
// exact up to rounding, far below the last decimal of a program.
constexpr double kGougeTol = 1e-5;
// The offset path is sampled this densely, then refined about its nearest
// samples.
constexpr double kSampleStep = 0.1;

// A reproducible stream of reals in [0, 1) (splitmix64), the same on every
// standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  double Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1p-53;
  }
  double In(double lo, double hi) { return lo + (hi - lo) * Next(); }
  int Below(int n) { return std::min(n - 1, static_cast<int>(Next() * n)); }

 private:
  uint64_t state_;
};

double Rad(double degrees) { return degrees * kPi / 180; }

// One edge of an outline from its vertex to the next one: a line (sweep 0),
// an arc bulging outwards (sweep > 0, travelled counter-clockwise) or one
// dented inwards (sweep < 0, travelled clockwise).
struct Edge {
  Pt from;
  double sweep;
};

tgContour EdgeEntry(Pt a, Pt b, double sweep) {
  if (sweep == 0) return test::Line(a.x, a.y, b.x, b.y);
  const double s = std::abs(sweep), chord = std::hypot(b.x - a.x, b.y - a.y);
  const double r = chord / 2 / std::sin(s / 2), h = r * std::cos(s / 2);
  const Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2}, left{-(b.y - a.y) / chord, (b.x - a.x) / chord};
  const double side = sweep > 0 ? 1 : -1;  // the centre left of a -> b for a counter-clockwise arc
  const Pt c{m.x + side * h * left.x, m.y + side * h * left.y};
  const double aa = std::atan2(a.y - c.y, a.x - c.x);
  tgContour e = sweep > 0 ? test::Arc(kContourCounterClockwise, c.x, c.y, r, aa, aa + s)
                          : test::Arc(kContourClockwise, c.x, c.y, r, aa - s, aa);
  NormalizeArcAngles(e.StartAngle(), e.EndAngle());
  return e;
}

// The outline travelled counter-clockwise (its inside on the left).
std::vector<tgContour> Entries(const std::vector<Edge>& edges) {
  std::vector<tgContour> out;
  for (size_t i = 0; i < edges.size(); ++i)
    out.push_back(EdgeEntry(edges[i].from, edges[(i + 1) % edges.size()].from, edges[i].sweep));
  return out;
}

// The outline as a polygon fine enough to judge crossings and sides.
std::vector<Pt> Polygon(const std::vector<tgContour>& c, double step) {
  std::vector<Pt> out;
  for (const tgContour& e : c) {
    const int n = e.IsLine() ? 1 : std::max(2, static_cast<int>(test::Sweep(e) / Rad(1)) + 1);
    const int m = std::max(n, static_cast<int>(test::Length(e) / step));
    for (int k = 0; k < m; ++k) out.push_back(test::PointAlong(e, static_cast<double>(k) / m));
  }
  return out;
}

bool SegmentsMeet(Pt a, Pt b, Pt c, Pt d) {
  auto orient = [](Pt o, Pt p, Pt q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
  const double d1 = orient(a, b, c), d2 = orient(a, b, d), d3 = orient(c, d, a), d4 = orient(c, d, b);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// The unit direction of travel at share t of an entry.
Pt Tangent(const tgContour& e, double t) {
  if (e.IsLine()) {
    const double len = test::Length(e);
    return {(e.X2() - e.X1()) / len, (e.Y2() - e.Y1()) / len};
  }
  const Pt p = test::PointAlong(e, t);
  const double turn = e.Kind == kContourCounterClockwise ? 1 : -1;
  return {-turn * (p.y - e.CY()) / e.R(), turn * (p.x - e.CX()) / e.R()};
}

// Whether the outline is simple and runs counter-clockwise (a deep dent can
// turn it round), and turns by less than 175 degrees at every corner: a
// spike whose sides leave it nearly the same way, one of them curving back,
// crosses the other at once.
bool Simple(const std::vector<tgContour>& c) {
  for (size_t i = 0; i < c.size(); ++i) {
    const Pt a = Tangent(c[i], 1), b = Tangent(c[(i + 1) % c.size()], 0);
    if (a.x * b.x + a.y * b.y < std::cos(Rad(175))) return false;
  }
  const std::vector<Pt> p = Polygon(c, 0.5);
  const size_t n = p.size();
  double twiceArea = 0;
  for (size_t i = 0; i < n; ++i) twiceArea += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  if (twiceArea <= 0) return false;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  return true;
}

// Winding number of the polygon about q.
int Winding(const std::vector<Pt>& poly, Pt q) {
  int w = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Pt a = poly[i], b = poly[(i + 1) % poly.size()];
    const double side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
    if (a.y <= q.y && b.y > q.y && side > 0) ++w;
    if (a.y > q.y && b.y <= q.y && side < 0) --w;
  }
  return w;
}

// ---- random outlines -------------------------------------------------------

double EdgeSweep(Random& rng, double longArcShare) {
  const double u = rng.Next();
  if (u < 0.35) return 0;
  const double sign = rng.Next() < 0.6 ? 1 : -1;
  if (u < 0.35 + longArcShare) return sign * Rad(rng.In(150, 200));
  return sign * Rad(rng.In(15, 100));
}

// Vertices about the origin at sorted random angles and radii.
std::vector<Pt> StarVertices(Random& rng, int n, double rLow, double rHigh) {
  std::vector<double> angles;
  for (int k = 0; k < n; ++k) angles.push_back(2 * kPi * (k + rng.In(0.1, 0.9)) / n);
  std::vector<Pt> v;
  for (double a : angles) {
    const double r = rng.In(rLow, rHigh);
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

std::vector<Edge> Star(Random& rng) {
  const std::vector<Pt> v = StarVertices(rng, 3 + rng.Below(6), 15, 45);
  std::vector<Edge> edges;
  for (const Pt& p : v) edges.push_back({p, EdgeSweep(rng, 0.45)});
  return edges;
}

// Two lobes of arcs joined by a neck of lines, as narrow as a tool; its
// upper side is sometimes dented inwards.
std::vector<Edge> Neck(Random& rng) {
  const double half = rng.In(0.5, 8), r1 = rng.In(10, 25), r2 = rng.In(8, 22), length = rng.In(2, 20);
  const double left = -length / 2, right = length / 2;
  // Each lobe's circle passes through the neck's ends; a lobe is two arcs
  // meeting at its far end.
  const double l = left - std::sqrt(r1 * r1 - half * half), r = right + std::sqrt(r2 * r2 - half * half);
  const double leftSweep = kPi - std::asin(half / r1), rightSweep = kPi - std::asin(half / r2);
  return {{{left, -half}, 0},
          {{right, -half}, rightSweep},
          {{r + r2, 0}, rightSweep},
          {{right, half}, rng.Next() < 0.5 ? 0 : -Rad(rng.In(5, 40))},
          {{left, half}, leftSweep},
          {{l - r1, 0}, leftSweep}};
}

// A star of lines and short arcs with a slot (square, or round at the
// bottom) or a V notch cut into its longest line.
std::vector<Edge> Notched(Random& rng) {
  const std::vector<Pt> v = StarVertices(rng, 3 + rng.Below(4), 25, 45);
  std::vector<Edge> edges;
  for (const Pt& p : v) edges.push_back({p, rng.Next() < 0.6 ? 0 : Rad(rng.In(15, 170))});
  size_t longest = 0;
  double best = -1;
  for (size_t i = 0; i < v.size(); ++i) {
    const Pt a = v[i], b = v[(i + 1) % v.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len > best) best = len, longest = i;
  }
  const Pt a = v[longest], b = v[(longest + 1) % v.size()];
  const Pt u{(b.x - a.x) / best, (b.y - a.y) / best}, in{-u.y, u.x};
  const double w = std::min(best * 0.5, rng.In(1.5, 16)), depth = rng.In(3, 18);
  const double at = rng.In(0.25, 0.75) * (best - w);
  auto point = [&](double along, double down) { return Pt{a.x + along * u.x + down * in.x, a.y + along * u.y + down * in.y}; };
  std::vector<Edge> notch;
  notch.push_back({a, 0});
  const int kind = rng.Below(3);
  if (kind == 0) {  // square slot
    notch.push_back({point(at, 0), 0});
    notch.push_back({point(at, depth), 0});
    notch.push_back({point(at + w, depth), 0});
    notch.push_back({point(at + w, 0), 0});
  } else if (kind == 1) {  // slot with a round bottom
    notch.push_back({point(at, 0), 0});
    notch.push_back({point(at, depth), kPi});
    notch.push_back({point(at + w, depth), 0});
    notch.push_back({point(at + w, 0), 0});
  } else {  // V notch
    notch.push_back({point(at, 0), 0});
    notch.push_back({point(at + w / 2, depth), 0});
    notch.push_back({point(at + w, 0), 0});
  }
  edges.erase(edges.begin() + longest);
  edges.insert(edges.begin() + longest, notch.begin(), notch.end());
  return edges;
}

struct Outline {
  std::string name;
  std::vector<tgContour> entries;  // counter-clockwise
  uint64_t seed;                   // of the approach points and the splits
};
void PrintTo(const Outline& o, std::ostream* os) { *os << o.name; }

// Turned and moved off the origin, so that no axis helps.
std::vector<tgContour> Placed(std::vector<tgContour> c, double turn, Pt shift) {
  const double cs = std::cos(turn), sn = std::sin(turn);
  auto move = [&](double& x, double& y) {
    const double nx = x * cs - y * sn + shift.x, ny = x * sn + y * cs + shift.y;
    x = nx, y = ny;
  };
  for (tgContour& e : c) {
    if (e.IsLine()) {
      move(e.X1(), e.Y1());
      move(e.X2(), e.Y2());
    } else {
      move(e.CX(), e.CY());
      e.StartAngle() += turn, e.EndAngle() += turn;
      NormalizeArcAngles(e.StartAngle(), e.EndAngle());
    }
  }
  return c;
}

std::vector<Outline> RandomOutlines() {
  Random rng(0x6f75676531313200ull);
  std::vector<Outline> out;
  const struct {
    const char* name;
    std::vector<Edge> (*make)(Random&);
    int count;
  } kinds[] = {{"star", Star, 60}, {"neck", Neck, 30}, {"notch", Notched, 30}};
  for (const auto& kind : kinds) {
    for (int k = 0; k < kind.count;) {
      std::vector<tgContour> c = Entries(kind.make(rng));
      c = Placed(c, rng.In(0, 2 * kPi), {rng.In(-50, 50), rng.In(-50, 50)});
      if (!Simple(c)) continue;
      out.push_back({std::string(kind.name) + "_" + std::to_string(k), c, static_cast<uint64_t>(rng.Next() * 0x1p53)});
      ++k;
    }
  }
  return out;
}

// ---- the roads of the commands ---------------------------------------------

// Closed around its first element and merged back (the offset commands),
// split at a point on one element (the closed-contour machining command),
// or opened there by leaving out the piece before the point (an open
// contour of nearly the whole outline: the offsets of its two ends meet).
enum class Road { kClosed, kSplit, kOpen };

// The contour with the entry `first` first, cut at share t of it: the
// machining command's cut at the approach.
std::vector<tgContour> SplitAt(const std::vector<tgContour>& c, size_t first, double t) {
  std::vector<tgContour> out(c.begin() + first, c.end());
  out.insert(out.end(), c.begin(), c.begin() + first);
  tgContour head = out[0], tail = out[0];
  const Pt p = test::PointAlong(out[0], t);
  if (head.IsLine()) {
    head.X1() = p.x, head.Y1() = p.y;
    tail.X2() = p.x, tail.Y2() = p.y;
  } else {
    const double from = head.Kind == kContourClockwise ? head.EndAngle() : head.StartAngle();
    const double to = head.Kind == kContourClockwise ? head.StartAngle() : head.EndAngle();
    const double a = from + t * (to - from);
    if (head.Kind == kContourClockwise) {
      head.EndAngle() = a, tail.StartAngle() = a;
    } else {
      head.StartAngle() = a, tail.EndAngle() = a;
    }
  }
  out[0] = head;
  out.push_back(tail);
  return out;
}

struct Outcome {
  bool done = false;
  UserNotes notes;
  std::vector<tgContour> path;
};

Outcome OffsetByRoad(const std::vector<tgContour>& contour, Road road, double d, size_t first, double t) {
  auto b = std::make_unique<ContourBuffer>();
  Outcome o;
  if (road == Road::kClosed) {
    std::vector<tgContour> c(contour.begin() + first, contour.end());
    c.insert(c.end(), contour.begin(), contour.begin() + first);
    test::FillEntries(*b, c);
    o.done = CloseContourForOffset(*b, o.notes) && ContourHasNoCrossing(*b) && OffsetContour(*b, d, o.notes) &&
             MergeContourAfterOffset(*b, o.notes);
  } else {
    std::vector<tgContour> split = SplitAt(contour, first, t);
    if (road == Road::kOpen) split.pop_back();
    test::FillEntries(*b, split);
    o.done = OffsetContour(*b, d, o.notes);
  }
  if (o.done) o.path.assign(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
  return o;
}

// ---- measures --------------------------------------------------------------

// The least distance from the path to the contour: the nearest samples,
// refined by a search along their entry.
double Nearest(const std::vector<tgContour>& path, const std::vector<tgContour>& contour) {
  double least = 1e300;
  for (const tgContour& e : path) {
    const int n = std::max(2, static_cast<int>(test::Length(e) / kSampleStep) + 1);
    auto at = [&](double t) { return test::DistanceToContour(contour, test::PointAlong(e, t)); };
    int best = 0;
    double bestValue = 1e300;
    for (int k = 0; k <= n; ++k) {
      const double v = at(static_cast<double>(k) / n);
      if (v < bestValue) bestValue = v, best = k;
    }
    double lo = std::max(0, best - 1) / static_cast<double>(n), hi = std::min(n, best + 1) / static_cast<double>(n);
    for (int round = 0; round < 60; ++round) {
      const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
      if (at(m1) < at(m2))
        hi = m2;
      else
        lo = m1;
    }
    least = std::min({least, bestValue, at((lo + hi) / 2)});
  }
  return least;
}

// Where a round tool of radius d touches the wall from the offset side and
// keeps clear of the rest of it, its centre lies on the offset: these
// centres, from points of the wall every half millimetre.
std::vector<Pt> ReachableCentres(const std::vector<tgContour>& contour, double d) {
  std::vector<Pt> centres;
  for (const tgContour& e : contour) {
    const int n = std::max(4, static_cast<int>(test::Length(e) / 0.5));
    for (int k = 1; k < n; ++k) {
      const Pt q = test::PointAlong(e, static_cast<double>(k) / n);
      Pt left;  // unit normal to the left of the travel
      if (e.IsLine()) {
        const double len = test::Length(e);
        left = {-(e.Y2() - e.Y1()) / len, (e.X2() - e.X1()) / len};
      } else {
        const double towardsCentre = e.Kind == kContourCounterClockwise ? 1 : -1;
        left = {towardsCentre * (e.CX() - q.x) / e.R(), towardsCentre * (e.CY() - q.y) / e.R()};
      }
      const Pt c{q.x + d * left.x, q.y + d * left.y};
      if (test::DistanceToContour(contour, c) >= d - 1e-9) centres.push_back(c);
    }
  }
  return centres;
}

bool HasNote(const UserNotes& notes, const char* text) {
  return std::any_of(notes.begin(), notes.end(), [&](const UserNote& n) { return n.text == text; });
}

// How far a reachable centre may lie from the path: the path is exact up to
// the entries shorter than the coincidence tolerance it leaves out.
constexpr double kCoverTol = 1e-4;

class RandomOutlineOffset : public testing::TestWithParam<Outline> {};

TEST_P(RandomOutlineOffset, KeepsTheDistanceAndReachesWhatATouchingToolReaches) {
  const Outline& o = GetParam();
  Random rng(o.seed);
  for (const bool inside : {true, false}) {
    std::vector<tgContour> contour = o.entries;
    if (!inside) {
      auto b = std::make_unique<ContourBuffer>();
      test::FillEntries(*b, contour);
      ReverseContourBuffer(*b);
      contour.assign(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
    }
    const std::vector<Pt> polygon = Polygon(o.entries, 0.2);
    for (const double d : {0.004, 0.7, 2.5, 5.0, 7.3, 10.0}) {
      const std::vector<Pt> centres = ReachableCentres(contour, d);
      for (const Road road : {Road::kClosed, Road::kSplit, Road::kOpen}) {
        const size_t first = static_cast<size_t>(rng.Below(static_cast<int>(contour.size())));
        const double t = rng.In(0.05, 0.95);
        const char* roadName[] = {" closed", " split", " open"};
        SCOPED_TRACE(std::string(inside ? "inside" : "outside") + roadName[static_cast<int>(road)] + " by " +
                     std::to_string(d) + " from entry " + std::to_string(first) + " at " + std::to_string(t));
        const Outcome r = OffsetByRoad(contour, road, d, first, t);
        if (road == Road::kOpen) {
          // The walls are the open contour; its offset is one chain.
          std::vector<tgContour> walls = SplitAt(contour, first, t);
          walls.pop_back();
          if (!r.done) {
            EXPECT_TRUE(HasNote(r.notes, kOffsetFailedText));
            continue;
          }
          EXPECT_GE(Nearest(r.path, walls), d - kGougeTol);
          EXPECT_LE(test::WidestGap(r.path, false), kOffsetEps);
          continue;
        }
        if (!r.done) {
          // Refused only where no round tool fits, and said so.
          EXPECT_TRUE(centres.empty());
          EXPECT_TRUE(HasNote(r.notes, kOffsetFailedText));
          continue;
        }
        EXPECT_GE(Nearest(r.path, contour), d - kGougeTol);
        EXPECT_LE(test::WidestGap(r.path), kOffsetEps);
        EXPECT_EQ(Winding(polygon, test::PointAlong(r.path[0], 0.5)) != 0, inside);
        double farthest = 0;
        for (const Pt& c : centres) farthest = std::max(farthest, test::DistanceToContour(r.path, c));
        // A part beyond a neck the tool cannot pass is left out, and only
        // then, with a note.
        if (HasNote(r.notes, kOffsetPartLeftOutText)) {
          EXPECT_GT(farthest, kCoverTol);
          EXPECT_EQ(r.notes.size(), 1u);
        } else {
          EXPECT_LE(farthest, kCoverTol);
          EXPECT_TRUE(r.notes.empty());
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, RandomOutlineOffset, testing::ValuesIn(RandomOutlines()),
                         [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace jv::random_outline_test
