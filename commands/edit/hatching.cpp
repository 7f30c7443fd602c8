/*
 * Sweeps a straight line across the marked boundaries and keeps the stretches of it that lie
 * inside them. The sweep starts at the boundary point furthest back against the stepping direction
 * and moves one pitch at a time. For each position the crossings with the marked elements are
 * gathered, sorted along the line and checked, then joined two by two into segments. The first
 * position without a crossing ends the sweep, and passing either limit discards every segment made
 * so far.
 */
#include "commands/edit/hatching.h"

#include <cmath>

#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

using namespace jv;

constexpr double kFar = 9999999;
constexpr double kArcStep = 0.087;
constexpr double kCoincident = 0.00005;

struct Crossing {
  double x, y, distance;
};

void Angles(const tgDrawBase& e, double& start, double& end) {
  if (e.Type == kCircle) {
    start = 0;
    end = kTwoPi;
  } else {
    start = e.R(3);
    end = e.R(4);
  }
}

// The boundary point nearest to the far point (fx, fy): where the hatch
// starts.
void StartPoint(const Drawing& d, double fx, double fy, double& sx, double& sy) {
  // Larger than kFar, so that ordinary boundary points beat it. With nothing marked, sx and sy
  // keep the caller's values.
  double best = 999999900;
  auto consider = [&](double x, double y) {
    const double dist = PointDistance(x, y, fx, fy);
    if (dist < best) {
      best = dist;
      sx = x;
      sy = y;
    }
  };
  for (const tgDrawBase& e : d.Elements) {
    if (!e.WorkMark) continue;
    if (e.Type == kLine) {
      consider(e.R(0), e.R(1));
      consider(e.R(2), e.R(3));
    } else if (e.Type == kCircle || e.Type == kArc) {
      double a = 0, end = 0;
      Angles(e, a, end);
      do {
        consider(e.R(0) + e.R(2) * std::cos(a), e.R(1) + e.R(2) * std::sin(a));
        a += kArcStep;
      } while (a < end);
    }
  }
}

// False when the line has too many crossings.
bool GatherCrossings(const Drawing& d, double x1, double y1, double x2, double y2, std::vector<Crossing>& out) {
  out.clear();
  auto add = [&](double x, double y) {
    // Accepts 31 crossings; the 32nd makes the gathering fail.
    if (static_cast<int>(out.size()) >= kHatchCrossingLimit - 1) return false;
    // Measured from the line's far end (x1, y1), so sorting by distance gives the order along the
    // line.
    out.push_back({x, y, PointDistance(x1, y1, x, y)});
    return true;
  };
  for (const tgDrawBase& e : d.Elements) {
    if (!e.WorkMark) continue;
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (e.Type == kLine) {
      // The intersection is taken with the infinite line through the element, so the point must
      // also project onto the segment itself.
      if (IntersectLines(x1, y1, x2, y2, e.R(0), e.R(1), e.R(2), e.R(3), ax, ay) &&
          ProjectsOnSegment(e.R(0), e.R(1), e.R(2), e.R(3), ax, ay) && !add(ax, ay))
        return false;
    } else if (e.Type == kCircle || e.Type == kArc) {
      const int n = IntersectLineCircle(x1, y1, x2, y2, e.R(0), e.R(1), e.R(2), ax, ay, bx, by);
      double start = 0, end = 0;
      Angles(e, start, end);
      const bool full = e.Type == kCircle;
      if (n >= 1 && (full || AngleInArcTolerant(e.R(0), e.R(1), start, end, ax, ay)) && !add(ax, ay)) return false;
      if (n == 2 && (full || AngleInArcTolerant(e.R(0), e.R(1), start, end, bx, by)) && !add(bx, by)) return false;
    }
  }
  // Equal distances keep their order.
  for (std::size_t pass = 0; pass + 1 < out.size(); ++pass) {
    bool swapped = false;
    for (std::size_t i = 0; i + 1 < out.size() - pass; ++i) {
      if (out[i].distance > out[i + 1].distance) {
        std::swap(out[i], out[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  return true;
}

// Pairing needs an even count and neighbours at least kCoincident apart. A corner hit can yield
// the same point twice, and a tangent a single one.
bool Usable(const std::vector<Crossing>& c) {
  if (c.size() % 2 != 0) return false;
  for (std::size_t i = 0; i + 1 < c.size(); ++i)
    if (PointDistance(c[i].x, c[i].y, c[i + 1].x, c[i + 1].y) < kCoincident) return false;
  return true;
}

}  // namespace

// At angle 0 and pitch 5 the far point lies straight below, so the sweep starts at the lowest
// boundary point and its first line runs 5 above it.
HatchOutcome ComputeHatch(const Drawing& d, double angle, double pitch, std::vector<tgP2>& segments) {
  segments.clear();
  const double t = DegToRad(angle);
  const double quarter = DegToRad(90);
  double sx = 0, sy = 0;
  StartPoint(d, kFar * std::cos(t - quarter), kFar * std::sin(t - quarter), sx, sy);
  const double vx = pitch * std::cos(t + quarter), vy = pitch * std::sin(t + quarter);
  sx += vx;
  sy += vy;
  const double ux = std::cos(t), uy = std::sin(t);
  std::vector<Crossing> crossings;
  crossings.reserve(kHatchCrossingLimit);
  for (;;) {
    const double x1 = sx + kFar * ux, y1 = sy + kFar * uy;
    const double x2 = sx - kFar * ux, y2 = sy - kFar * uy;
    if (!GatherCrossings(d, x1, y1, x2, y2, crossings)) {
      segments.clear();
      return HatchOutcome::TooManyCrossings;
    }
    if (crossings.empty()) break;
    // The shift stays in sx and sy, so later lines are spaced from the shifted position. A pitch
    // of 0 would never get past such a line.
    if (!Usable(crossings)) {
      // A line through a corner or along a tangent: shifted a little.
      sx += vx / 100;
      sy += vy / 100;
      continue;
    }
    // Crossings at 0, 4, 6 and 10 give the segments 0 to 4 and 6 to 10; the hole between 4 and 6
    // stays empty.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      if (static_cast<int>(segments.size()) >= kHatchSegmentLimit - 1) {
        segments.clear();
        return HatchOutcome::TooManySegments;
      }
      const auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
      segments.push_back({f(crossings[i].x), f(crossings[i].y), f(crossings[i + 1].x), f(crossings[i + 1].y)});
    }
    sx += vx;
    sy += vy;
  }
  return HatchOutcome::Made;
}

}  // namespace jv
