#include "geometry/base/block_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jv {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A map as four rows, the last the move. Products are summed in one order,
// from 0, so that a map built twice is the same to the last bit.
struct Rows {
  double M[4][3] = {};
};

Rows RowsOf(const SpaceMap& s) {
  Rows r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.M[i][j] = s.m[i][j];
  for (int j = 0; j < 3; ++j) r.M[3][j] = s.t[j];
  return r;
}

SpaceMap MapOf(const Rows& r) {
  SpaceMap s;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s.m[i][j] = r.M[i][j];
  for (int j = 0; j < 3; ++j) s.t[j] = r.M[3][j];
  return s;
}

Rows Times(const Rows& A, const Rows& B) {
  Rows r;
  for (int i = 0; i < 4; ++i) {
    const double* a = A.M[i];
    for (int j = 0; j < 3; ++j) r.M[i][j] = ((0.0 + a[0] * B.M[0][j]) + a[1] * B.M[1][j]) + a[2] * B.M[2][j];
  }
  for (int j = 0; j < 3; ++j) r.M[3][j] += B.M[3][j];
  return r;
}

// Asked of every insert: written out.
bool IsIdentity(const double (*m)[3]) {
  return m[0][0] == 1 && m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][1] == 1 && m[1][2] == 0 &&
         m[2][0] == 0 && m[2][1] == 0 && m[2][2] == 1;
}

// Scaled by `s`, then moved by `t`.
Rows ScaleMove(const double s[3], const double t[3]) {
  Rows r;
  for (int i = 0; i < 3; ++i) {
    r.M[i][i] = s[i];
    r.M[3][i] = t[i];
  }
  return r;
}

}  // namespace

PlanePoint MapPoint(const SpaceMap& map, double x, double y, double z) {
  // Sums in long double: a point far from the origin keeps its digits.
  const auto along = [&](int j) {
    return static_cast<double>(static_cast<long double>(x) * map.m[0][j] + static_cast<long double>(y) * map.m[1][j] +
                               static_cast<long double>(z) * map.m[2][j] + map.t[j]);
  };
  return {along(0), along(1)};
}

PlanePoint MapVector(const SpaceMap& map, double x, double y, double z) {
  return {x * map.m[0][0] + y * map.m[1][0] + z * map.m[2][0], x * map.m[0][1] + y * map.m[1][1] + z * map.m[2][1]};
}

void PlaneAxes(const double normal[3], double rows[3][3]) {
  const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  double n[3] = {0, 0, 1};
  if (length > 0 && std::isfinite(length))
    for (int i = 0; i < 3; ++i) n[i] = normal[i] / length;
  // A normal near the world's Z takes its X from the world's Y, any other
  // from the world's Z; the test is made on the unit normal.
  constexpr double kBound = 1.0 / 64;
  const double w[3] = {0.0, std::fabs(n[0]) < kBound && std::fabs(n[1]) < kBound ? 1.0 : 0.0,
                       std::fabs(n[0]) < kBound && std::fabs(n[1]) < kBound ? 0.0 : 1.0};
  const auto cross = [](const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
    const double l = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    if (l > 0)
      for (int i = 0; i < 3; ++i) out[i] /= l;
  };
  cross(w, n, rows[0]);
  cross(n, rows[0], rows[1]);
  for (int i = 0; i < 3; ++i) rows[2][i] = n[i];
}

SpaceMap PlanePlacement(const double normal[3]) {
  SpaceMap map;
  PlaneAxes(normal, map.m);
  return map;
}

SpaceMap InsertPlacement(const SpaceMap& before, const double base[3], const double scale[3], double degrees,
                         const double axes[3][3], const double at[3]) {
  static constexpr double kOnes[3] = {1, 1, 1}, kNone[3] = {0, 0, 0};
  const double off[3] = {-base[0], -base[1], -base[2]};
  // Moved at most, as most inserts are: the map the products below give,
  // to the last bit, without them.
  if (degrees == 0 && scale[0] == 1 && scale[1] == 1 && scale[2] == 1 && IsIdentity(before.m) &&
      before.t[0] == 0 && before.t[1] == 0 && before.t[2] == 0 && IsIdentity(axes)) {
    SpaceMap moved;
    for (int j = 0; j < 3; ++j) moved.t[j] = (0.0 + off[j]) + at[j];
    return moved;
  }
  Rows r = Times(RowsOf(before), ScaleMove(kOnes, off));
  r = Times(r, ScaleMove(scale, kNone));
  // The turn about the normal, then the plane's axes.
  const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  Rows turn = ScaleMove(kOnes, kNone);
  turn.M[0][0] = c;
  turn.M[0][1] = s;
  turn.M[1][0] = -s;
  turn.M[1][1] = c;
  Rows plane;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) plane.M[i][j] = axes[i][j];
  r = Times(r, Times(turn, plane));
  return MapOf(Times(r, ScaleMove(kOnes, at)));
}

PlaneCurve CurveOfConjugates(double cx, double cy, double ux, double uy, double vx, double vy, double t0, double t1,
                             bool full) {
  PlaneCurve w;
  w.cx = cx;
  w.cy = cy;
  // The image's own axes: the parameter tau where the conjugate pair u, v
  // turns into a perpendicular one.
  const double tau = 0.5 * std::atan2(2 * (ux * vx + uy * vy), (ux * ux + uy * uy) - (vx * vx + vy * vy));
  const double ct = std::cos(tau), st = std::sin(tau);
  const double ax = ux * ct + vx * st, ay = uy * ct + vy * st;
  const double bx = -ux * st + vx * ct, by = -uy * st + vy * ct;
  w.a = std::hypot(ax, ay);
  w.b = std::hypot(bx, by);
  if (w.a < 1e-12 || w.b < 1e-12) {
    w.drawn = false;
    return w;
  }
  w.rotation = std::atan2(ay, ax);
  // A mirroring map runs the parameter the other way round.
  const bool turned = ax * by - ay * bx < 0;
  const double span = full ? kTwoPi : t1 - t0;
  double start = full ? 0 : (turned ? tau - t1 : t0 - tau);
  start = std::fmod(start, kTwoPi);
  if (start < 0) start += kTwoPi;
  w.round = std::fabs(w.a - w.b) <= 1e-9 * std::max(w.a, w.b);
  if (w.round) {
    w.t0 = w.rotation + start;
    w.t1 = w.rotation + start + span;
  } else {
    w.t0 = start;
    w.t1 = start + span;
  }
  return w;
}

PlacedText TextThrough(PlanePoint along, PlanePoint up) {
  PlacedText t;
  const double upLength = std::hypot(up.x, up.y), alongLength = std::hypot(along.x, along.y);
  if (upLength == 0 || alongLength == 0) {
    t.drawn = false;
    return t;
  }
  // The height follows the up (a map scaled (1, -2) doubles it), the width
  // factor what the map stretches along the line.
  t.mirrored = along.x * up.y - along.y * up.x < 0;
  t.angle = t.mirrored ? std::atan2(-along.y, -along.x) : std::atan2(along.y, along.x);
  t.heightScale = upLength;
  t.along = along;
  t.alongLength = alongLength;
  return t;
}

double WidthFactorThrough(const PlacedText& t, double widthFactor) {
  return widthFactor * t.alongLength / t.heightScale;
}

PlanePoint NoteStart(const PlacedText& t, PlanePoint at, double length) {
  if (!t.mirrored) return at;
  return {at.x + length * t.along.x / t.alongLength, at.y + length * t.along.y / t.alongLength};
}

}  // namespace jv
