#include "import/panel/panel_entity_plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Vec {
  double x, y, z;
};

Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Vec Unit(const Vec& v) {
  const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0 ? Vec{v.x / l, v.y / l, v.z / l} : Vec{0, 0, 0};
}

// The plane's axes in the world by the arbitrary-axis rule; a zero or
// unusable normal counts as the world's own plane.
void Axes(const PanelEntityPlane& p, Vec& ax, Vec& ay, Vec& n) {
  n = Unit({p.normal[0], p.normal[1], p.normal[2]});
  if (!(n.x * n.x + n.y * n.y + n.z * n.z > 0.5)) {
    ax = {1, 0, 0};
    ay = {0, 1, 0};
    n = {0, 0, 1};
    return;
  }
  constexpr double kBound = 1.0 / 64;
  const Vec w = std::fabs(n.x) < kBound && std::fabs(n.y) < kBound ? Vec{0, 1, 0} : Vec{0, 0, 1};
  ax = Unit(Cross(w, n));
  ay = Unit(Cross(n, ax));
}

}  // namespace

TDPoint PanelEntityPlane::Map(double x, double y, double z) const {
  if (Flat()) return {x, y};
  Vec ax, ay, n;
  Axes(*this, ax, ay, n);
  return {x * ax.x + y * ay.x + z * n.x, x * ax.y + y * ay.y + z * n.y};
}

PanelWorldCurve PanelCurveOfConjugates(double cx, double cy, double ux, double uy, double vx, double vy, double t0,
                                       double t1) {
  PanelWorldCurve w;
  w.cx = cx;
  w.cy = cy;
  // The curve's own axes lie at the parameter tau where the pair u, v
  // turns perpendicular.
  const double tau = 0.5 * std::atan2(2 * (ux * vx + uy * vy), (ux * ux + uy * uy) - (vx * vx + vy * vy));
  const double ct = std::cos(tau), st = std::sin(tau);
  const double px = ux * ct + vx * st, py = uy * ct + vy * st;
  const double qx = -ux * st + vx * ct, qy = -uy * st + vy * ct;
  w.a = std::hypot(px, py);
  w.b = std::hypot(qx, qy);
  w.rotation = std::atan2(py, px);
  // A mirrored pair runs clockwise: the same curve from t1 back to t0.
  const bool turned = px * qy - py * qx < 0;
  const double span = t1 - t0;
  const double start = turned ? tau - t1 : t0 - tau;
  w.round = std::fabs(w.a - w.b) <= 1e-9 * std::max(w.a, w.b);
  if (w.round) {
    w.t0 = w.rotation + start;
    w.t1 = w.t0 + span;
  } else {
    w.t0 = start;
    w.t1 = start + span;
  }
  return w;
}

namespace {

// The curve C + u cos t + v sin t of the plane (t from t0 to t1) in the
// world.
PanelWorldCurve CurveThrough(const PanelEntityPlane& plane, double cx, double cy, double cz, double pu[2],
                             double pv[2], double t0, double t1) {
  const TDPoint c = plane.Map(cx, cy, cz);
  Vec ax, ay, n;
  Axes(plane, ax, ay, n);
  return PanelCurveOfConjugates(c.X, c.Y, pu[0] * ax.x + pu[1] * ay.x, pu[0] * ax.y + pu[1] * ay.y,
                                pv[0] * ax.x + pv[1] * ay.x, pv[0] * ax.y + pv[1] * ay.y, t0, t1);
}

}  // namespace

PanelWorldCurve PanelCurveInWorld(const PanelEntityPlane& plane, double cx, double cy, double cz, double r,
                                  double t0, double t1) {
  if (plane.Flat()) {
    PanelWorldCurve w;
    w.cx = cx;
    w.cy = cy;
    w.a = w.b = r;
    w.t0 = t0;
    w.t1 = t1;
    return w;
  }
  double u[2] = {r, 0}, v[2] = {0, r};
  PanelWorldCurve w = CurveThrough(plane, cx, cy, cz, u, v, t0, t1);
  if (w.round) w.a = w.b = r;
  return w;
}

PanelWorldCurve PanelEllipseInWorld(const PanelEntityPlane& plane, double cx, double cy, double rotation, double a,
                                    double b, double t0, double t1) {
  const double c = std::cos(rotation), s = std::sin(rotation);
  double u[2] = {a * c, a * s}, v[2] = {-b * s, b * c};
  return CurveThrough(plane, cx, cy, 0, u, v, t0, t1);
}
