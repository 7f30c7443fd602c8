/*
 * Turns the entries of a chained contour into a length, an enclosed area and a centre of gravity,
 * reading the buffer without changing it. Length and area take arcs exactly from radius and sweep,
 * while the centre replaces them with chords. Area and centre use just the run end of each entry,
 * so they rely on each entry starting where the one before it ends, and on the last ending where
 * the first starts.
 */
#include "commands/edit/contour_measures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/geometry/geometry_helpers.h"

namespace jv::edit {
namespace {

constexpr int kMaxVertices = jv::kContourCapacity;
constexpr double kChordStep = 0.174532925;  // 10 degrees
constexpr double kCentroidThird = 0.3333333333;
constexpr double kLeastArea = 0.00005;

int Count(const jv::ContourBuffer& b) { return std::min(b.ContourCount, jv::kContourCapacity); }

struct Vertex {
  double x, y;
};

}  // namespace

double ContourLength(const jv::ContourBuffer& b) {
  double sum = 0;
  for (int k = 0; k < Count(b); ++k) {
    const jv::tgContour& e = b[k];
    if (e.IsLine())
      sum += jv::PointDistance(e.X1(), e.Y1(), e.X2(), e.Y2());
    else if (e.IsArc())
      sum += e.R() * std::numbers::pi / 180 * jv::RadToDeg(std::abs(e.EndAngle() - e.StartAngle()));
  }
  return sum;
}

double ContourArea(const jv::ContourBuffer& b) {
  const int n = Count(b);
  if (n == 0) return 0;
  std::vector<Vertex> v(n);
  for (int k = 0; k < n; ++k) jv::EntryEnd(b[k], v[k].x, v[k].y);
  // Heights from the last vertex keep the products small.
  double sum = 0, prevX = v[n - 1].x, prevH = 0;
  for (int j = 0; j < n; ++j) {
    const double h = v[j].y - v[n - 1].y;
    // Trapezoid sum, positive for a counter-clockwise run: ends (2,0), (2,2), (0,2), (0,0) sum to
    // 8, halved to 4.
    sum += (prevX - v[j].x) * (prevH + h);
    prevX = v[j].x;
    prevH = h;
  }
  double area = sum / 2;
  for (int k = 0; k < n; ++k) {
    const jv::tgContour& e = b[k];
    if (!e.IsArc()) continue;
    const double t = e.EndAngle() - e.StartAngle();
    // Area between arc and chord; a half circle of radius 1 gives 1.5708. It is added or
    // subtracted by direction, so it must join the signed sum before the absolute value is taken.
    const double segment = 0.5 * e.R() * e.R() * (t - std::sin(t));
    area += e.Kind == jv::kContourCounterClockwise ? segment : -segment;
  }
  return std::abs(area);
}

Centroid ContourCentroid(const jv::ContourBuffer& b) {
  std::vector<Vertex> v;
  v.reserve(256);
  auto add = [&v](double x, double y) {
    if (static_cast<int>(v.size()) < kMaxVertices) v.push_back({x, y});
  };
  auto onArc = [&add](const jv::tgContour& e, double a) {
    add(e.CX() + e.R() * std::cos(a), e.CY() + e.R() * std::sin(a));
  };
  for (int k = 0; k < Count(b) && static_cast<int>(v.size()) < kMaxVertices; ++k) {
    const jv::tgContour& e = b[k];
    if (e.IsLine()) {
      add(e.X2(), e.Y2());
    } else if (e.Kind == jv::kContourClockwise) {
      // A clockwise entry runs from its end angle down to its start angle. Its first point is left
      // out because the previous entry supplied it; a 25-degree sweep adds points at 10, 20 and 25
      // degrees.
      for (double a = e.EndAngle() - kChordStep; a > e.StartAngle() && static_cast<int>(v.size()) < kMaxVertices;
           a -= kChordStep)
        onArc(e, a);
      onArc(e, e.StartAngle());
    } else if (e.Kind == jv::kContourCounterClockwise) {
      for (double a = e.StartAngle() + kChordStep; a < e.EndAngle() && static_cast<int>(v.size()) < kMaxVertices;
           a += kChordStep)
        onArc(e, a);
      onArc(e, e.EndAngle());
    }
  }
  Centroid c;
  const int q = static_cast<int>(v.size());
  // Points past the limit are dropped while collecting, so a full list may be incomplete and
  // counts as too many.
  if (q >= kMaxVertices) {
    c.status = Centroid::kTooManyVertices;
    return c;
  }
  if (q < 3) return c;
  const double x0 = v[q - 1].x, y0 = v[q - 1].y;
  double sx = 0, sy = 0, s = 0;
  for (int k = 1; k <= q - 2; ++k) {
    const Vertex& a = v[k - 1];
    const Vertex& p = v[k];
    // Twice the signed area of the triangle formed with the last vertex, used as its weight.
    const double w = (a.x - x0) * (p.y - y0) - (p.x - x0) * (a.y - y0);
    sx += (a.x + p.x) * w;
    sy += (a.y + p.y) * w;
    s += w;
  }
  // A clockwise run makes the sum negative and ends here too, as no area.
  if (s < kLeastArea) return c;
  c.status = Centroid::kFound;
  c.x = (x0 + sx / s) * kCentroidThird;
  c.y = (y0 + sy / s) * kCentroidThird;
  return c;
}

}  // namespace jv::edit
