// Measures of offset contours for the tests: exact distances from a point to
// lines and arcs of the contour buffer, and points sampled along entries.
// Written plainly, apart from the offset's own code, so that they judge it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_fixtures.h"

namespace jv::test {

inline double Wrap(double a) {
  a = std::fmod(a, 2 * kPi);
  return a < 0 ? a + 2 * kPi : a;
}

inline double Sweep(const tgContour& e) { return std::abs(e.EndAngle() - e.StartAngle()); }

inline double Length(const tgContour& e) {
  return e.IsLine() ? std::hypot(e.X2() - e.X1(), e.Y2() - e.Y1()) : e.R() * Sweep(e);
}

// The exact distance from P to an entry (a segment or an arc).
inline double DistanceToEntry(const tgContour& e, Pt p) {
  if (e.IsLine()) {
    const double dx = e.X2() - e.X1(), dy = e.Y2() - e.Y1(), len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - e.X1()) * dx + (p.y - e.Y1()) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - e.X1() - t * dx, p.y - e.Y1() - t * dy);
  }
  if (Wrap(std::atan2(p.y - e.CY(), p.x - e.CX()) - e.StartAngle()) <= Sweep(e))
    return std::abs(std::hypot(p.x - e.CX(), p.y - e.CY()) - e.R());
  double least = 1e300;
  for (double a : {e.StartAngle(), e.EndAngle()})
    least = std::min(least, std::hypot(p.x - e.CX() - e.R() * std::cos(a), p.y - e.CY() - e.R() * std::sin(a)));
  return least;
}

inline double DistanceToContour(const std::vector<tgContour>& c, Pt p) {
  double least = 1e300;
  for (const tgContour& e : c) least = std::min(least, DistanceToEntry(e, p));
  return least;
}

// The point at share t (0 to 1) of an entry, in its direction of travel.
inline Pt PointAlong(const tgContour& e, double t) {
  if (e.IsLine()) return {e.X1() + t * (e.X2() - e.X1()), e.Y1() + t * (e.Y2() - e.Y1())};
  const double from = e.Kind == kContourClockwise ? e.EndAngle() : e.StartAngle();
  const double to = e.Kind == kContourClockwise ? e.StartAngle() : e.EndAngle();
  const double a = from + t * (to - from);
  return {e.CX() + e.R() * std::cos(a), e.CY() + e.R() * std::sin(a)};
}

// Points along every entry no farther apart than `step`, the ends included.
inline std::vector<Pt> Samples(const std::vector<tgContour>& c, double step) {
  std::vector<Pt> out;
  for (const tgContour& e : c) {
    const int n = std::max(2, static_cast<int>(Length(e) / step) + 1);
    for (int k = 0; k <= n; ++k) out.push_back(PointAlong(e, static_cast<double>(k) / n));
  }
  return out;
}

// The widest gap between an entry's end and the next one's start, of a
// closed contour the last one's end and the first one's start included.
inline double WidestGap(const std::vector<tgContour>& c, bool closed = true) {
  double widest = 0;
  for (size_t i = 0; i + (closed ? 0 : 1) < c.size(); ++i) {
    double ex, ey, sx, sy;
    EntryEnd(c[i], ex, ey);
    EntryStart(c[(i + 1) % c.size()], sx, sy);
    widest = std::max(widest, std::hypot(sx - ex, sy - ey));
  }
  return widest;
}

// The least distance from the path to the contour: the nearest samples,
// every `step` along each entry, refined by a search along it.
inline double NearestDistance(const std::vector<tgContour>& path, const std::vector<tgContour>& contour, double step) {
  double least = 1e300;
  for (const tgContour& e : path) {
    const int n = std::max(2, static_cast<int>(Length(e) / step) + 1);
    auto at = [&](double t) { return DistanceToContour(contour, PointAlong(e, t)); };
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
inline std::vector<Pt> ReachableCentres(const std::vector<tgContour>& contour, double d) {
  std::vector<Pt> centres;
  for (const tgContour& e : contour) {
    const int n = std::max(4, static_cast<int>(Length(e) / 0.5));
    for (int k = 1; k < n; ++k) {
      const Pt q = PointAlong(e, static_cast<double>(k) / n);
      Pt left;  // unit normal to the left of the travel
      if (e.IsLine()) {
        const double len = Length(e);
        left = {-(e.Y2() - e.Y1()) / len, (e.X2() - e.X1()) / len};
      } else {
        const double towardsCentre = e.Kind == kContourCounterClockwise ? 1 : -1;
        left = {towardsCentre * (e.CX() - q.x) / e.R(), towardsCentre * (e.CY() - q.y) / e.R()};
      }
      const Pt c{q.x + d * left.x, q.y + d * left.y};
      if (DistanceToContour(contour, c) >= d - 1e-9) centres.push_back(c);
    }
  }
  return centres;
}

inline void FillEntries(ContourBuffer& b, const std::vector<tgContour>& entries) {
  b.ContourCount = static_cast<int>(entries.size());
  std::copy(entries.begin(), entries.end(), b.Entries.begin());
}

}  // namespace jv::test
