// Small stateless 2-D routines on points, lines, circles and arcs in drawing
// coordinates (millimetres, y up, radians counter-clockwise from +x).
//
// Picking, snapping, previews and the redraw call these for every element on
// every mouse move, so they allocate nothing and write their answers into
// caller-supplied reals. Their tolerances and their answers on degenerate
// input are part of the contract: callers test counts, flags and the exact
// quadrant values directly.
#pragma once

namespace jv {

// Tolerances of the helpers; each comment says what it is compared with.
inline constexpr double kGeomEps = 0.00005;        // squared lengths, axis snaps, determinants, discriminants
inline constexpr double kSegmentParamTop = 1.00005;  // upper bound of t in ProjectsOnSegment
inline constexpr double kZeroDistanceSq = 1e-10;   // PointDistance reports 0 below this squared distance
inline constexpr double kParamSideLenSq = 5e-8;    // SegmentParameterSide: degenerate segment
inline constexpr double kTinyAngle = 1e-12;        // RadToPseudoAngle: nonzero angles below this are 0
inline constexpr double kUnitSubstitute = 0.00001; // UnitVector length for coincident points
inline constexpr double kTwoPi = 6.283185307179586;

double RoundHalfAway(double x);
double DegToRad(double degrees);
double RadToDeg(double radians);
void RotatePoint(double x, double y, double cx, double cy, double angle, double& ox, double& oy);
void RotatePointInPlace(double& x, double& y, double cx, double cy, double angle);
double PointDistance(double x1, double y1, double x2, double y2);
void NearerPoint(double x1, double y1, double x2, double y2, double rx, double ry, double& ox, double& oy);
double UnitVector(double x1, double y1, double x2, double y2, double& ux, double& uy);
bool ProjectsInsideSegment(double x1, double y1, double x2, double y2, double px, double py);
int SegmentParameterSide(double x1, double y1, double x2, double y2, double px, double py);
bool PointSideOfLine(double x1, double y1, double x2, double y2, double px, double py);
double PointSegmentDistance(double x1, double y1, double x2, double y2, double px, double py);
void LineEquation(double x1, double y1, double x2, double y2, double& a, double& b, double& c);
double SignedLineDistance(double x1, double y1, double x2, double y2, double px, double py);

// Pseudo-angle: quadrant (0..3) plus tan of half the angle within the
// quadrant, in [0, 4]; 4.0 is the same direction as 0.0. It orders
// directions like the angles do without any arc tangent.
double RadToPseudoAngle(double angle);
double PseudoAngleToRad(double pseudo);
void PointAtPseudoAngle(double cx, double cy, double r, double pseudo, double& ox, double& oy);
double PseudoAngle(double x1, double y1, double x2, double y2);

void ArcEndPoints(double cx, double cy, double r, double a1, double a2,
                  double& sx, double& sy, double& ex, double& ey);
bool AngleInArc(double cx, double cy, double a1, double a2, double px, double py);
bool AngleInArcTolerant(double cx, double cy, double a1, double a2, double px, double py);
double DistanceToCircle(double cx, double cy, double r, double px, double py);
double DistanceToArc(double cx, double cy, double r, double a1, double a2, double px, double py);
void LineFootAndDirection(double a, double b, double c, double& fx, double& fy, double& dx, double& dy);
int PerpendicularFoot(double x1, double y1, double x2, double y2, double px, double py, double& fx, double& fy);

// Infinite lines through P1P2 and P3P4; 0 when they count as parallel.
int IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double& ox, double& oy);
// Infinite line and full circle: 0, 1 (tangent: the foot of the centre) or 2
// points, the first lying earlier in the direction P1 -> P2.
int IntersectLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                        double& ox1, double& oy1, double& ox2, double& oy2);
// Two full circles: 0, 1 (touching) or 2 points, the first left of M1 -> M2.
int IntersectCircles(double cx1, double cy1, double r1, double cx2, double cy2, double r2,
                     double& ox1, double& oy1, double& ox2, double& oy2);
// Brings an arc's angles into the order the arc records keep: end <= 2pi,
// start >= -2pi and start <= end for spans up to one turn. A span a whole
// turn to rounding stays a whole turn.
void NormalizeArcAngles(double& start, double& end);
bool ProjectsOnSegment(double x1, double y1, double x2, double y2, double px, double py);

}  // namespace jv
