#pragma once
// Small plane-geometry routines of the panel's painting and readers:
// rounding, distances, line equations, and directions as pseudo-angles
// (quadrant + tan of half the angle within it), which grow with the angle
// and need no arc tangent to compute from coordinates.
#include <cstdint>

int32_t RoundHalfAway(double x);
void SwapByte(uint8_t& a, uint8_t& b);
void SwapDouble(double& a, double& b);

double Dist2D(double x1, double y1, double x2, double y2);
// The distance from the first point to the second and the unit vector
// along it; coinciding points give (0, 0) and a distance of 0.00001.
double UnitVector(double& ux, double& uy, double x1, double y1, double x2, double y2);
// Where P projects onto the segment: -1 before its start, 1 beyond its end,
// 0 on it (or when the segment has no length).
int SegmentSide(double x1, double y1, double x2, double y2, double px, double py);

// The normalised equation a·x + b·y + k = 0 of the line through two points.
void LineCoefficients(double& a, double& b, double& k, double x1, double y1, double x2, double y2);
// The signed distance of P from the line through the two points.
double LineDistance(double x1, double y1, double x2, double y2, double px, double py);
// False for parallel lines.
bool CadIntersectLines(double& x, double& y, double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4);

// Pseudo-angle (0 to 4) of the direction from the first point to the second.
double CadPseudoAngle(double x1, double y1, double x2, double y2);
double RadToPseudo(double angle);
double PseudoToRad(double pseudo);
// Direction from the first point to the second in [0, 2π].
double AngleOfLine(double x1, double y1, double x2, double y2);
void PointAtPseudo(double& x, double& y, double cx, double cy, double r, double pseudo);
// Whether the direction from the centre to P lies strictly inside the
// counter-clockwise arc from a1 to a2.
bool PseudoInArc(double cx, double cy, double a1, double a2, double px, double py);
void CadNormalizeArcAngles(double& a1, double& a2);
