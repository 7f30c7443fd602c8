#pragma once

// The kernel's 2-D point, which also serves as a vector. Points are passed by
// pointer; an operation that writes a result takes the destination last,
// returns it, and stays correct when the destination is one of its sources.

struct Point2 {
  double x;
  double y;
};

Point2* MakePoint2(double x, double y, Point2* out);
Point2* NewPoint2(double x, double y);  // null when memory is exhausted
void FreePoint2(Point2* p);
Point2* CopyPoint2(const Point2* p, Point2* out);
Point2* ZeroPoint2(Point2* out);

Point2* AddVectors(const Point2* u, const Point2* v, Point2* out);
Point2* SubVectors(const Point2* p, const Point2* q, Point2* out);  // p - q
Point2* NegateVector(const Point2* u, Point2* out);
Point2* ScaleVector(double s, const Point2* u, Point2* out);
Point2* AddScaledVector(const Point2* p, double s, const Point2* u, Point2* out);
Point2* CombineVectors(double s, const Point2* u, double t, const Point2* v, Point2* out);
Point2* AddTwoScaledVectors(const Point2* p, double s, const Point2* u, double t, const Point2* v,
                            Point2* out);
Point2* LerpPoints(const Point2* p, const Point2* q, double t, Point2* out);
Point2* MidPoint(const Point2* p, const Point2* q, Point2* out);
Point2* PerpRight(const Point2* u, Point2* out);  // (u.y, -u.x)
Point2* OffsetAlongPerp(const Point2* p, double s, const Point2* u, Point2* out);

double DotProduct(const Point2* u, const Point2* v);
double CrossProduct(const Point2* u, const Point2* v);
double VectorLength(const Point2* u);
double VectorLength2(const Point2* u);
double ManhattanLength(const Point2* u);
double Point2Distance(const Point2* p, const Point2* q);
double Point2DistanceSquared(const Point2* p, const Point2* q);
double ManhattanDistance(const Point2* p, const Point2* q);
bool PointsEqual(const Point2* p, const Point2* q);
bool IsZeroVector(const Point2* u);

// Divides by the Manhattan length before the Euclidean one so that huge and
// tiny vectors neither overflow nor underflow. False (out untouched) when
// |x| + |y| is at most ParamResolution.
bool NormalizeVector(const Point2* u, Point2* out);
bool ScaleByManhattanLength(const Point2* u, Point2* out);
bool AreParallel(const Point2* u, const Point2* v);
double SinBetween(const Point2* u, const Point2* v);
double CosBetween(const Point2* u, const Point2* v);
double AngleBetween(const Point2* u, const Point2* v);  // ccw from u to v, [0, 2pi)
double DirectionAngle(const Point2* u);
bool IsInsideAngle(const Point2* u, const Point2* v, const Point2* p);

Point2* RotateVector(const Point2* u, double angle, Point2* out);
Point2* RotateVectorCS(const Point2* u, double c, double s, Point2* out);
Point2* RotatePoint2(const Point2* p, const Point2* centre, double angle, Point2* out);
Point2* RotatePoint2CS(const Point2* p, const Point2* centre, double c, double s, Point2* out);
// Reflection of p across the line through q whose unit normal is n.
Point2* MirrorPoint(const Point2* p, const Point2* q, const Point2* n, Point2* out);
// Parameter of the foot of r on the line p->q; foot (optional) := p + t (q - p).
double ProjectionParam(const Point2* p, const Point2* q, const Point2* r, Point2* foot);
int SideOfLine(const Point2* p, const Point2* q, const Point2* u);
void LocalCoords(const Point2* o, const Point2* p, const Point2* r, double* along, double* across);
