// The plane a DXF entity is drawn in (its extrusion, groups 210/220/230)
// and the arbitrary-axis rule that takes its points and curves to the
// world. A mirrored part is drawn in a plane seen from below.
#pragma once

#include "geometry/base/block_placement.h"
#include "import/panel/panel_store.h"

struct PanelEntityPlane {
  double normal[3] = {0, 0, 1};

  bool Flat() const { return normal[0] == 0 && normal[1] == 0 && normal[2] == 1; }
  // The world X and Y of a point given in the plane.
  TDPoint Map(double x, double y, double z) const;
  // The plane's X and Y axes and its normal in the world, as rows.
  void AxisRows(double rows[3][3]) const;
  // The map that takes the plane's points to the world.
  jv::SpaceMap Placement() const { return jv::PlanePlacement(normal); }
};

// A circle or arc of the plane (centre, radius, angles t0..t1 in radians
// counter-clockwise there) as the world sees it: a circle or arc, turned
// and mirrored as the plane lies, or an ellipse where the plane is tilted;
// not `drawn` where the plane stands on edge to the world's XY plane and
// the curve flattens to a line.
struct PanelWorldCurve {
  bool drawn = true;
  bool round = true;
  double cx = 0, cy = 0;
  double rotation = 0, a = 0, b = 0;  // the ellipse's axis angle and half axes
  double t0 = 0, t1 = 0;              // world angles (round) or ellipse parameters
};

// The curve C + u cos t + v sin t (t from t0 to t1) of the world, for any
// pair u, v (a circle's or ellipse's image under a linear map): a circle
// or arc when round, else an ellipse; a mirrored pair runs the other way.
PanelWorldCurve PanelCurveOfConjugates(double cx, double cy, double ux, double uy, double vx, double vy, double t0,
                                       double t1);

PanelWorldCurve PanelCurveInWorld(const PanelEntityPlane& plane, double cx, double cy, double cz, double r,
                                  double t0, double t1);

// An ELLIPSE as a file gives it: its centre (cx, cy) and the end of its
// major axis from there (mx, my, mz) in the world, its minor axis `ratio`
// of the major, a quarter turn on from it about the plane's normal, the
// parameters t0..t1 running counter-clockwise as seen from the normal.
PanelWorldCurve PanelEllipseInWorld(const PanelEntityPlane& plane, double cx, double cy, double mx, double my,
                                    double mz, double ratio, double t0, double t1);
