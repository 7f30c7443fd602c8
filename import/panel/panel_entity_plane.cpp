#include "import/panel/panel_entity_plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/base/block_placement.h"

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

void PanelEntityPlane::AxisRows(double rows[3][3]) const {
  Vec ax{1, 0, 0}, ay{0, 1, 0}, n{0, 0, 1};
  if (!Flat()) Axes(*this, ax, ay, n);
  for (int i = 0; i < 3; ++i) {
    const Vec& v = i == 0 ? ax : i == 1 ? ay : n;
    rows[i][0] = v.x;
    rows[i][1] = v.y;
    rows[i][2] = v.z;
  }
}

PanelWorldCurve PanelCurveOfConjugates(double cx, double cy, double ux, double uy, double vx, double vy, double t0,
                                       double t1) {
  // As every road that places blocks makes it.
  const jv::PlaneCurve c = jv::CurveOfConjugates(cx, cy, ux, uy, vx, vy, t0, t1, false);
  PanelWorldCurve w;
  w.cx = cx;
  w.cy = cy;
  if (!c.drawn) return w;  // flat: of no radius, which the store refuses
  w.round = c.round;
  w.rotation = c.rotation;
  w.a = c.a;
  w.b = c.b;
  w.t0 = c.t0;
  w.t1 = c.t1;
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
