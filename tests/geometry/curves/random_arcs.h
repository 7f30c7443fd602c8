// Arcs made from a centre, a radius and angles by plain trigonometry, so that
// tests know the circle independently of the arc code they check.
#pragma once

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/curves/bulge_arc.h"

struct ArcSpec {
  Point2 centre;
  double radius;
  double startAngle;
  double sweep;  // signed: positive counter-clockwise
};

inline Point2 PointAtAngle(const ArcSpec& s, double angle) {
  return {s.centre.x + s.radius * std::cos(angle), s.centre.y + s.radius * std::sin(angle)};
}

inline ArcGeom ArcOf(const ArcSpec& s) {
  const Point2 p = PointAtAngle(s, s.startAngle), q = PointAtAngle(s, s.startAngle + s.sweep);
  return {p.x, p.y, std::tan(s.sweep / 4), q.x, q.y};
}

inline BulgeArc BulgeArcOf(const ArcSpec& s) {
  BulgeArc a;
  static_cast<ArcGeom&>(a) = ArcOf(s);
  a.degenerate = 0;
  return a;
}

// Arcs of every size and turning sense, away from the full circle (whose
// bulge grows without bound) and from the straight line.
class RandomArcs {
 public:
  explicit RandomArcs(unsigned seed) : rng_(seed) {}
  ArcSpec Next() {
    std::uniform_real_distribution<double> coord(-100, 100), logr(-2, 2), angle(0, 2 * std::numbers::pi),
        sweep(0.05, 2 * std::numbers::pi - 0.05), coin(0, 1);
    ArcSpec s;
    s.centre = {coord(rng_), coord(rng_)};
    s.radius = std::pow(10.0, logr(rng_));
    s.startAngle = angle(rng_);
    s.sweep = sweep(rng_) * (coin(rng_) < 0.5 ? -1 : 1);
    return s;
  }
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};
