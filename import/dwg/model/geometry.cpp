/*
 * Does the arithmetic on points, boxes and 4x3 row-vector matrices that the drawing model rests
 * on. Boxes grow point by point from an inverted start box, and a box that is still inverted
 * counts as empty. The axes that DoNewAutoCADAxes derives from a normal feed the extrusion, matrix
 * and view routines. Line intersection works in the XY plane and serves the box-and-line routine,
 * which sorts its hits by X. Angles are in degrees except in TurnAroundOfVector, which takes
 * radians. The only stored state is one constant set of axes made on first use.
 */
#include "import/dwg/model/geometry.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/base/block_placement.h"

namespace jv::dwg {

TFPoint MakeFPoint(double X, double Y, double Z) { return {X, Y, Z}; }
TF2DPoint MakeF2DPoint(double X, double Y) { return {X, Y}; }
TFPoint FltPoint3D(double X, double Y, double Z) { return {X, Y, Z}; }
TFPoint FloatPoint(double X, double Y) { return {X, Y, 0}; }
TdxfPoint MakeDXFPoint(float X, float Y, float Z) { return {X, Y, Z}; }
TFPoint MakeFPointFromDXF(const TdxfPoint& P) { return {P.X, P.Y, P.Z}; }
TdxfPoint MakeDXFFromFPoint(const TFPoint& P) {
  return {static_cast<float>(P.X), static_cast<float>(P.Y), static_cast<float>(P.Z)};
}

TFRect MakeFRect(double Left, double Top, double Z1, double Right, double Bottom, double Z2) {
  return {Left, Top, Z1, Right, Bottom, Z2};
}
TFRect FloatRect(double Left, double Top, double Right, double Bottom) {
  return {Left, Top, 0, Right, Bottom, 0};
}
// Inverted so that uniting the first point into it gives that point's box.
TFRect BadRect() { return {1e20, -1e20, 1e20, -1e20, 1e20, -1e20}; }
TFRect UnitRect() { return {0, 1, 0, 1, 0, 0}; }

// The test is negated as a whole so that a NaN bound also makes the box bad. A box of zero size,
// such as that of a single point, is good.
bool IsBadRect(const TFRect& R) {
  return !(R.Right >= R.Left && R.Top >= R.Bottom && R.Z2 >= R.Z1);
}

void UnionFRect(TFRect& R, const TFRect& S) {
  // An empty box must not be united: its corners are (1e20, -1e20, 1e20) and (-1e20, 1e20, -1e20),
  // and expanding by them would stretch R over the whole range.
  if (IsBadRect(S)) return;
  ExpandFRect(R, S.TopLeft());
  ExpandFRect(R, S.BottomRight());
}

void OffsetFRect(TFRect& R, double dX, double dY, double dZ) {
  R.Left += dX;
  R.Right += dX;
  R.Top += dY;
  R.Bottom += dY;
  R.Z1 += dZ;
  R.Z2 += dZ;
}

// Orders X and Y only. An empty box therefore stays bad afterwards, because its Z1 is still above
// its Z2.
void NormalizeFRect(TFRect& R) {
  if (R.Left > R.Right) std::swap(R.Left, R.Right);
  if (R.Bottom > R.Top) std::swap(R.Bottom, R.Top);
}

// The limits are tested before the cast because converting a double outside the float range is
// undefined in C++. NaN fails both comparisons and goes through the cast.
float ToSingle(double V) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (V > kMax) return std::numeric_limits<float>::max();
  if (V < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(V);
}

// Turns about the Z axis, counterclockwise for positive degrees: (1, 0) by 90 gives (0, 1), up to
// rounding. Z is kept.
TFPoint RotateFPoint(const TFPoint& P, double Angle) {
  const double a = Radian(Angle), c = std::cos(a), s = std::sin(a);
  return {P.X * c - P.Y * s, P.X * s + P.Y * c, P.Z};
}

namespace {
// Maps every corner and boxes the results, so the new box encloses the turned one and is usually
// larger. The unit square turned by 45 degrees becomes about 1.414 wide and high, and turning it
// back does not restore the old size.
template <class Map> void BoxOfCorners(TFRect& R, Map map) {
  const double xs[2] = {R.Left, R.Right}, ys[2] = {R.Top, R.Bottom}, zs[2] = {R.Z1, R.Z2};
  TFRect out = BadRect();
  // A flat box (the same Z twice, to the bit) has four corners, each met
  // twice in a row: once is the same.
  const int zCount = std::bit_cast<uint64_t>(zs[0]) == std::bit_cast<uint64_t>(zs[1]) ? 1 : 2;
  for (double x : xs)
    for (double y : ys)
      for (int k = 0; k < zCount; ++k) ExpandFRect(out, map(TFPoint{x, y, zs[k]}));
  // R is written only here, after its bounds were copied and all corners mapped.
  R = out;
}
}  // namespace

void RotateFRect(TFRect& R, double Angle) {
  // Without a turn the box keeps its exact bounds, free of rounding.
  if (Angle == 0) return;
  BoxOfCorners(R, [&](const TFPoint& p) { return RotateFPoint(p, Angle); });
}

void TransRectCorners(TFRect& R, const TFMatrix4x3& M) {
  BoxOfCorners(R, [&](const TFPoint& p) { return PtXMat(p, M); });
}

double Degree(double A) { return A * 180.0 / std::numbers::pi; }
double Radian(double A) { return A * std::numbers::pi / 180.0; }
// atan2 stays defined for |X| slightly above 1 from rounding.
double CDArcCos(double X) { return std::atan2(std::sqrt(std::fabs(1 - X * X)), X); }

double DistanceF(const TFPoint& P, const TFPoint& Q) {
  return std::sqrt((P.X - Q.X) * (P.X - Q.X) + (P.Y - Q.Y) * (P.Y - Q.Y) +
                   (P.Z - Q.Z) * (P.Z - Q.Z));
}
double DistanceI(const TPoint& P, const TPoint& Q) {
  // Converting before subtracting keeps the difference of two far apart integers from overflowing.
  const double dx = double(P.X) - Q.X, dy = double(P.Y) - Q.Y;
  return std::sqrt(dx * dx + dy * dy);
}
double Min(double A, double B) { return A < B ? A : B; }
double Max(double A, double B) { return A > B ? A : B; }
void SwapCDFloats(double& A, double& B) { std::swap(A, B); }
void SwapInts(int& A, int& B) { std::swap(A, B); }

// Scales V by A / B, or by B / A when Invert is set: A = 2, B = 4, V = 10 gives 5, inverted 20. If
// either A or B is zero there is no ratio, and V comes back unchanged.
double Proportional(double A, double B, double V, bool Invert) {
  if (A != 0 && B != 0) return Invert ? V * B / A : V * A / B;
  return V;
}

namespace {
// Parses a number at the start of s; returns the characters used (0: none).
size_t ParsePrefix(std::string_view s, double& value) {
  size_t start = 0;
  // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over here.
  if (!s.empty() && s[0] == '+') start = 1;
  const char* b = s.data() + start;
  // std::from_chars ignores the locale, so the decimal separator is a point on every system. The
  // general format takes both 12.5 and 1e3.
  auto r = std::from_chars(b, s.data() + s.size(), value, std::chars_format::general);
  // "inf" and "nan" are words, not numbers, in drawing files.
  if (r.ec != std::errc() || r.ptr == b || !std::isfinite(value)) return 0;
  // Counted from the start of s, so a skipped plus is included.
  return r.ptr - s.data();
}
}  // namespace

// Reads a number after trimming blanks and tabs: " 12.5mm " gives 12.5. Default is returned for
// blank text, for text that starts with no number, and for a number outside the double range such
// as 1e999.
double ConvToFloatDef(std::string_view S, double Default) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t')) S.remove_suffix(1);
  double v = 0;
  const size_t used = ParsePrefix(S, v);
  if (used == 0) return Default;
  return v;  // the whole text, or the number before the first offending character
}

// The tolerance applies to each axis separately, not to the distance between the points.
bool PointsDiffer(const TFPoint& A, const TFPoint& B) {
  return std::fabs(A.X - B.X) > 1e-6 || std::fabs(A.Y - B.Y) > 1e-6 ||
         std::fabs(A.Z - B.Z) > 1e-6;
}
bool IsExtruded(const TFPoint& N) { return !(N.X == 0 && N.Y == 0 && N.Z == 1); }
bool IsNonZero(const TFPoint& N) { return !(N.X == 0 && N.Y == 0 && N.Z == 0); }

// Length in the XY plane; Z is ignored. An overflowing or NaN length becomes 0, so callers get a
// finite number.
double Length2D(const TFPoint& V) {
  const double l = std::sqrt(V.X * V.X + V.Y * V.Y);
  return std::isfinite(l) ? l : 0.0;
}

// Each call multiplies the stored entry again: fetching the same index twice with Scale 2 leaves X
// and Y four times as large. Z is not scaled. The pointer refers into the vector and is lost when
// the vector reallocates.
TFPoint* GetVertex(std::vector<TFPoint>* List, int Index, double Scale) {
  if (!List || Index < 0 || Index >= static_cast<int>(List->size())) return nullptr;
  TFPoint& p = (*List)[Index];
  p.X *= Scale;
  p.Y *= Scale;
  return &p;
}

void GetSinglePts(std::span<const TFPoint> Points, std::vector<TFPoint>* List) {
  if (!List) return;
  List->assign(Points.begin(), Points.end());
}

TFMatrix4x3 IdentityMat() {
  TFMatrix4x3 m;
  m.M[0][0] = m.M[1][1] = m.M[2][2] = 1;
  return m;
}

// Scales by S first, then shifts by T: with S = (2, 2, 2) and T = (1, 0, 0) the point (3, 0, 0)
// goes to (7, 0, 0).
TFMatrix4x3 StdMat(const TFPoint& S, const TFPoint& T) {
  TFMatrix4x3 m;
  m.M[0][0] = S.X;
  m.M[1][1] = S.Y;
  m.M[2][2] = S.Z;
  MatOffset(m, T);
  return m;
}

// Replaces the translation row instead of adding to it; the axes stay as they are.
void MatOffset(TFMatrix4x3& M, const TFPoint& T) {
  M.M[3][0] = T.X;
  M.M[3][1] = T.Y;
  M.M[3][2] = T.Z;
}

TFMatrix4x3 MatXMat(const TFMatrix4x3& A, const TFMatrix4x3& B) {
  // Written out: each sum starts from 0 and adds in the same order.
  TFMatrix4x3 r;
  for (int i = 0; i < 4; ++i) {
    const double* a = A.M[i];
    for (int j = 0; j < 3; ++j) r.M[i][j] = ((0.0 + a[0] * B.M[0][j]) + a[1] * B.M[1][j]) + a[2] * B.M[2][j];
  }
  // Row 3 of A is a point, not a direction, so after passing through the axes of B it also takes
  // the translation of B. The fourth column, (0, 0, 0, 1), is implied and not stored.
  for (int j = 0; j < 3; ++j) r.M[3][j] += B.M[3][j];
  return r;
}

// Looks only for mixing between axes. Pure scaling, mirroring along an axis and a half turn, whose
// diagonal is (-1, -1, 1), give false, and the translation plays no part.
bool IsRotated(const TFMatrix4x3& M) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (i != j && std::fabs(M.M[i][j]) > 1e-6) return true;
  return false;
}

TFMatrix4x3 TransposeMat(const TFMatrix4x3& M) {
  TFMatrix4x3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.M[i][j] = M.M[j][i];
  for (int j = 0; j < 3; ++j) r.M[3][j] = -M.M[3][j];
  return r;
}

// Cross product by the right-hand rule: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). Swapping the
// arguments flips the sign, and parallel vectors give zero.
TFPoint Vector(const TFPoint& A, const TFPoint& B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

// The zero vector has no direction; it stays the zero vector rather than
// spreading NaN through a drawing.
TFPoint Ort(const TFPoint& V) {
  const double l = std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z);
  if (l == 0) return {0, 0, 0};
  return {V.X / l, V.Y / l, V.Z / l};
}

TFPoint Reverse(const TFPoint& V) { return {-V.X, -V.Y, -V.Z}; }

namespace {
// By the rule every reader of drawings takes an entity's plane by.
void NewAxes(const TFPoint& N, TFPoint& Ax, TFPoint& Ay, TFPoint& Az) {
  const double normal[3] = {N.X, N.Y, N.Z};
  double rows[3][3];
  jv::PlaneAxes(normal, rows);
  Ax = {rows[0][0], rows[0][1], rows[0][2]};
  Ay = {rows[1][0], rows[1][1], rows[1][2]};
  Az = {rows[2][0], rows[2][1], rows[2][2]};
}
}  // namespace

void DoNewAutoCADAxes(const TFPoint& N, TFPoint& Ax, TFPoint& Ay, TFPoint& Az) {
  // Nearly every entity lies in the drawing's plane: its axes, as the
  // general way makes them, are made once.
  struct Axes {
    TFPoint X, Y, Z;
  };
  // A local static is initialised once, on the first call, and C++ makes that safe between
  // threads.
  static const Axes up = [] {
    Axes a;
    NewAxes({0, 0, 1}, a.X, a.Y, a.Z);
    return a;
  }();
  const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  // Compared by bits, so a normal with a negative zero or a last-digit deviation takes the general
  // way. The stored axes thus stand in only for the very input they were made from.
  if (bits(N.X) == bits(0.0) && bits(N.Y) == bits(0.0) && bits(N.Z) == bits(1.0)) {
    Ax = up.X;
    Ay = up.Y;
    Az = up.Z;
    return;
  }
  NewAxes(N, Ax, Ay, Az);
}

namespace {
double Dot(const TFPoint& a, const TFPoint& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
}  // namespace

// Takes a world point into the object's system: each new coordinate is the dot product with one
// axis. With perpendicular unit axes DoExtrusion undoes it.
void DoPreExtrusion(TFPoint& P, const TFPoint& N) {
  TFPoint ax, ay, az;
  DoNewAutoCADAxes(N, ax, ay, az);
  P = {Dot(P, ax), Dot(P, ay), Dot(P, az)};
}

void DoExtrusion(TFPoint& P, const TFPoint& N) {
  TFPoint ax, ay, az;
  DoNewAutoCADAxes(N, ax, ay, az);
  // Adds up the axes weighted by the object coordinates, giving a world point. The right side is
  // complete before the assignment, so all three sums read the old P.
  P = {P.X * ax.X + P.Y * ay.X + P.Z * az.X, P.X * ax.Y + P.Y * ay.Y + P.Z * az.Y,
       P.X * ax.Z + P.Y * ay.Z + P.Z * az.Z};
}

// Builds a matrix that first turns by Angle degrees about the object's own Z axis and then carries
// the object's axes into the world. The translation is zero; a caller that needs one can set it
// with MatOffset.
void MatFromExtr(const TFPoint& N, TFMatrix4x3& M, double Angle) {
  TFPoint ax, ay, az;
  DoNewAutoCADAxes(N, ax, ay, az);
  TFMatrix4x3 e;
  const TFPoint rows[3] = {ax, ay, az};
  for (int i = 0; i < 3; ++i) {
    e.M[i][0] = rows[i].X;
    e.M[i][1] = rows[i].Y;
    e.M[i][2] = rows[i].Z;
  }
  const double a = Radian(Angle), c = std::cos(a), s = std::sin(a);
  TFMatrix4x3 rz = IdentityMat();
  rz.M[0][0] = c;
  // With row vectors, row 0 is the image of the X axis: at 90 degrees it is (0, 1, 0). The plus
  // sign therefore stands here and the minus in row 1.
  rz.M[0][1] = s;
  rz.M[1][0] = -s;
  rz.M[1][1] = c;
  M = MatXMat(rz, e);
}

// Rodrigues' rotation about an axis through the origin, with Angle in radians. It follows the
// right-hand rule: (1, 0, 0) turned by pi / 2 about (0, 0, 1) gives (0, 1, 0).
TFPoint TurnAroundOfVector(const TFPoint& P, const TFPoint& Axis, double Angle) {
  const double len2 = Dot(Axis, Axis);
  if (std::fabs(Angle) < 1e-6 || len2 == 0) return P;
  TFPoint u = Axis;
  // The formula needs a unit axis; one that already has length 1 is used as it is, without another
  // rounding.
  if (len2 != 1) u = Ort(u);
  const double c = std::cos(Angle), s = std::sin(Angle), t = 1 - c;
  const double r[3][3] = {
      {c + u.X * u.X * t, u.X * u.Y * t - u.Z * s, u.X * u.Z * t + u.Y * s},
      {u.Y * u.X * t + u.Z * s, c + u.Y * u.Y * t, u.Y * u.Z * t - u.X * s},
      {u.Z * u.X * t - u.Y * s, u.Z * u.Y * t + u.X * s, c + u.Z * u.Z * t}};
  return {r[0][0] * P.X + r[0][1] * P.Y + r[0][2] * P.Z,
          r[1][0] * P.X + r[1][1] * P.Y + r[1][2] * P.Z,
          r[2][0] * P.X + r[2][1] * P.Y + r[2][2] * P.Z};
}

void GetViewTwistMatrix(const TFPoint& ViewDir, TFMatrix4x3& M, double Twist) {
  M = IdentityMat();
  TFPoint ax, ay, az;
  DoNewAutoCADAxes(ViewDir, ax, ay, az);
  // The Z axis is the one turned about, so only the other two need turning. The twist is negated
  // and converted because TurnAroundOfVector takes radians.
  ax = TurnAroundOfVector(ax, az, -Radian(Twist));
  ay = TurnAroundOfVector(ay, az, -Radian(Twist));
  const TFPoint cols[3] = {ax, ay, az};
  // Axes stored as columns make PtXMat take the dot product with each, so world points come out in
  // view coordinates. MatFromExtr stores its axes as rows and goes the opposite way.
  for (int j = 0; j < 3; ++j) {
    M.M[0][j] = cols[j].X;
    M.M[1][j] = cols[j].Y;
    M.M[2][j] = cols[j].Z;
  }
}

// Intersects the two lines extended without end, in XY only; the Z of the result is 0. The
// returned point is an intersection only when Mode is imPoint: parallel lines give imNone and
// coinciding ones imLine.
TFPoint GetIntersectingPoint(const TcdLine& L1, const TcdLine& L2, TIntersectionMode& Mode) {
  TFPoint r{0, 0, 0};
  Mode = TIntersectionMode::imPoint;
  // A line whose ends differ by less than 1e-6 in X is taken as vertical, since its slope would be
  // a division by almost nothing.
  const bool v1 = std::fabs(L1.Point2.X - L1.Point1.X) < 1e-6;
  const bool v2 = std::fabs(L2.Point2.X - L2.Point1.X) < 1e-6;
  if (v1) {
    r.X = L1.Point2.X;
    if (L2.Point2.X != L2.Point1.X) {
      const double k2 = (L2.Point2.Y - L2.Point1.Y) / (L2.Point2.X - L2.Point1.X);
      r.Y = k2 * r.X + (L2.Point1.Y - L2.Point1.X * k2);
    } else {
      Mode = L2.Point1.X != L1.Point1.X ? TIntersectionMode::imNone : TIntersectionMode::imLine;
    }
    return r;
  }
  const double k1 = (L1.Point2.Y - L1.Point1.Y) / (L1.Point2.X - L1.Point1.X);
  const double b1 = L1.Point1.Y - k1 * L1.Point1.X;
  if (v2) {
    r.X = L2.Point1.X;
    r.Y = k1 * r.X + b1;
    return r;
  }
  const double k2 = (L2.Point2.Y - L2.Point1.Y) / (L2.Point2.X - L2.Point1.X);
  const double b2 = L2.Point1.Y - k2 * L2.Point1.X;
  if (k1 != k2) {
    // Solves k1 * x + b1 = k2 * x + b2. For y = x and y = 2 - x this gives X = (2 - 0) / (1 + 1) =
    // 1 and Y = 1.
    r.X = (b2 - b1) / (k1 - k2);
    r.Y = b1 + k1 * r.X;
  } else {
    Mode = b1 != b2 ? TIntersectionMode::imNone : TIntersectionMode::imLine;
  }
  return r;
}

// Places P against the directed segment from A to B: 0 left, 1 right, 2 beyond B, 3 behind A, 4
// between, 5 on A, 6 on B. For A = (0, 0) and B = (4, 0), the point (1, 1) gives 0, (5, 0) gives 2
// and (-1, 0) gives 3.
int ClassifyPoint(const TFPoint& P, const TFPoint& A, const TFPoint& B) {
  const double ax = B.X - A.X, ay = B.Y - A.Y, bx = P.X - A.X, by = P.Y - A.Y;
  // Twice the signed area of the triangle A, B, P. It grows with the length of AB, so the
  // tolerance below is one of area, not of distance.
  const double s = ax * by - bx * ay;
  if (s > 1e-6) return 0;
  if (s < -1e-6) return 1;
  if (ax * bx < 0 || ay * by < 0) return 3;
  if (bx * bx + by * by > ax * ax + ay * ay) return 2;
  if (P.X == A.X && P.Y == A.Y) return 5;
  if (P.X == B.X && P.Y == B.Y) return 6;
  return 4;
}

// Cuts the box with the endless line through L and returns at most two points, ordered by X. For a
// box from (0, 0) to (2, 2) and the line y = x, all four sides report a hit, and two points
// remain: (0, 0) and (2, 2).
std::vector<TFPoint> GetIntresectingRectAndLine(const TFRect& R, const TcdLine& L,
                                                TIntersectionMode& Mode) {
  const TFPoint c[4] = {{R.Left, R.Top, 0}, {R.Right, R.Top, 0}, {R.Right, R.Bottom, 0},
                        {R.Left, R.Bottom, 0}};
  std::vector<TFPoint> hits;
  for (int i = 0; i < 4; ++i) {
    const TcdLine side{c[i], c[(i + 1) % 4]};
    TIntersectionMode m;
    TFPoint p = GetIntersectingPoint(side, L, m);
    // A side is intersected as an endless line, so the hit must also lie between its corners. The
    // margin keeps hits at a corner that rounding pushed slightly outside.
    const bool within = m == TIntersectionMode::imPoint &&
                        p.X >= std::min(side.Point1.X, side.Point2.X) - 1e-6 &&
                        p.X <= std::max(side.Point1.X, side.Point2.X) + 1e-6 &&
                        p.Y >= std::min(side.Point1.Y, side.Point2.Y) - 1e-6 &&
                        p.Y <= std::max(side.Point1.Y, side.Point2.Y) + 1e-6;
    // A miss is stored with the largest X, so that there are always four entries to sort and the
    // misses come last.
    hits.push_back(within ? p : TFPoint{MaxTcdFloat, MaxTcdFloat, 0});
  }
  SortList(hits, CompareFPointByXCoord, 0, 3);
  std::vector<TFPoint> out;
  for (const TFPoint& p : hits) {
    if (p.X == MaxTcdFloat) continue;
    // A line through a corner meets two sides at the same point, which is kept once.
    if (!out.empty() && !PointsDiffer(out.back(), p)) continue;
    out.push_back(p);
    if (out.size() == 2) break;
  }
  Mode = out.empty() ? TIntersectionMode::imNone : TIntersectionMode::imPoint;
  return out;
}

namespace {
// Gives the sign that SortList and BinSearch expect. NaN is neither greater nor less, so it
// compares equal to everything.
template <class T> int Cmp(T a, T b) { return a > b ? 1 : (a < b ? -1 : 0); }
}  // namespace
int CompareFPointByXCoord(const TFPoint& A, const TFPoint& B) { return Cmp(A.X, B.X); }
int CompareFPointByYCoord(const TFPoint& A, const TFPoint& B) { return Cmp(A.Y, B.Y); }
int CompareDXFPointByXCoord(const TdxfPoint& A, const TdxfPoint& B) { return Cmp(A.X, B.X); }
int CompareDXFPointByYCoord(const TdxfPoint& A, const TdxfPoint& B) { return Cmp(A.Y, B.Y); }

}  // namespace jv::dwg
