#include "import/panel/panel_entity_plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/base/block_placement.h"

namespace {

struct Vec {
  double x, y, z;
};

// The plane's axes in the world, by the rule every reader takes planes by.
void Axes(const PanelEntityPlane& p, Vec& ax, Vec& ay, Vec& n) {
  double rows[3][3];
  jv::PlaneAxes(p.normal, rows);
  ax = {rows[0][0], rows[0][1], rows[0][2]};
  ay = {rows[1][0], rows[1][1], rows[1][2]};
  n = {rows[2][0], rows[2][1], rows[2][2]};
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
  if (!c.drawn) {  // flat: of no radius, which the store refuses
    w.drawn = false;
    w.a = w.b = 0;
    return w;
  }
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
  if (w.drawn && w.round) w.a = w.b = r;
  return w;
}

PanelWorldCurve PanelEllipseInWorld(const PanelEntityPlane& plane, double cx, double cy, double mx, double my,
                                    double mz, double ratio, double t0, double t1) {
  // The major axis in the plane's own coordinates, its minor axis there,
  // and both back in the world through the plane's map.
  const jv::SpaceMap map = plane.Placement();
  double own[3];
  for (int i = 0; i < 3; ++i) own[i] = mx * map.m[i][0] + my * map.m[i][1] + mz * map.m[i][2];
  const jv::PlanePoint v = jv::MapVector(map, -own[1] * ratio, own[0] * ratio);
  return PanelCurveOfConjugates(cx, cy, mx, my, v.x, v.y, t0, t1);
}
