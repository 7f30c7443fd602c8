#pragma once
// Where a block's figures land when an insert places them. The CAD engine
// (File > Open, the start-up read, the DWG-read item) and the DXF-read item
// build an insert's map here and take circles, arcs, ellipses and texts
// through a map here, so that both place a block alike: turned, scaled,
// mirrored, stretched.

namespace jv {

// An affine map of space in row form, as the CAD engine's matrices: a point
// p goes to p m + t.
struct SpaceMap {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double t[3] = {0, 0, 0};
};

struct PlanePoint {
  double x = 0, y = 0;
};

// The world X and Y of the point (x, y, z) through `map`, and of the vector.
PlanePoint MapPoint(const SpaceMap& map, double x, double y, double z = 0);
PlanePoint MapVector(const SpaceMap& map, double x, double y, double z = 0);

// The axes of the plane an entity is drawn in, whose normal is its
// extrusion `normal`, by the arbitrary-axis rule on the unit normal: the
// rows are the plane's X, its Y and the unit normal in the world. A normal
// that cannot be made a unit vector (zero, or past the doubles) gives the
// world's own axes.
void PlaneAxes(const double normal[3], double rows[3][3]);

// Where an entity drawn in the plane of `normal` puts its points: its own
// coordinates taken to the world by the plane's axes, the map an insert of
// no turn, scale or move with that extrusion builds.
SpaceMap PlanePlacement(const double normal[3]);

// Where an insert puts the points of its block: after `before` (the
// identity, or what the insert's own matrix starts from), the block's
// `base` point taken off, scaled by `scale` (X, Y, Z), turned `degrees` counter-clockwise
// about the insert's normal, carried into the insert's plane (`axes`, rows:
// its X, Y and normal in the world), then moved to `at`, the insertion
// point in the world. An array's cells are the same map moved by the
// image of their offset through the turn alone (`InsertPlacement` of no
// base, unit scale and no move).
SpaceMap InsertPlacement(const SpaceMap& before, const double base[3], const double scale[3], double degrees,
                         const double axes[3][3], const double at[3]);

// The curve C + U cos t + V sin t of the plane, t from t0 to t1 (radians,
// t1 above t0; `full` for the whole curve): what any map makes of a
// circle, arc or ellipse. It is round (a circle or arc of radius a = b,
// angles t0..t1) or an ellipse (axis angle `rotation`, half axes a and b,
// parameters t0..t1). A mirrored pair runs the other way: the same points
// from t1 back to t0. The start lies in [0, 2 pi) before the axis angle is
// added. `drawn` is false where the image is flat.
struct PlaneCurve {
  bool drawn = true;
  bool round = true;
  double cx = 0, cy = 0;
  double rotation = 0, a = 0, b = 0;
  double t0 = 0, t1 = 0;
};
PlaneCurve CurveOfConjugates(double cx, double cy, double ux, double uy, double vx, double vy, double t0, double t1,
                             bool full);

// A polyline's segment whose bulge is smaller than this is the line between
// its ends: its arc (of radius about a quarter of the chord over the bulge)
// bows less than the last bits of an arc's angles move its ends, so no arc
// holds it (a bulge of 1e-15 over 10 mm is an arc of radius 2.5e15).
inline constexpr double kLeastArcBulge = 1e-8;

// A text whose baseline direction and up a linear map took to `along` and
// `up` (the images of the unit vectors): its angle, how its height and its
// width factor scale, and whether the map mirrors it. A mirrored text is
// drawn as a note running back from the far end of the mirrored one with
// its letters upright, along `along` (of length `alongLength`).
// `drawn` is false where the map flattens the text.
struct PlacedText {
  bool drawn = true;
  double angle = 0;
  double heightScale = 1;  // the length of the up's image
  bool mirrored = false;
  PlanePoint along;
  double alongLength = 1;
};
PlacedText TextThrough(PlanePoint along, PlanePoint up);
// The text's width factor as the map stretches it along its line.
double WidthFactorThrough(const PlacedText& t, double widthFactor);
// Where the note of a placed text starts: `at`, the point of its note,
// moved to the far end of a mirrored text `length` long.
PlanePoint NoteStart(const PlacedText& t, PlanePoint at, double length);

}  // namespace jv
