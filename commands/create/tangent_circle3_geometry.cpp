/*
 * Finds the circles touching three elements and appends them to a TangentSolutions. Three lines
 * are solved directly: a parallel pair gives circles midway between the two, and a triangle gives
 * its excircles and incircle from corners, side lengths and outer bisectors. Other combinations
 * are turned into solver curves and tried from a grid of starting parameters, with repeated
 * results filtered out. Both ways judge success by the count in the output, or add to it, so
 * callers pass it in empty.
 */
#include "commands/create/tangent_circle3_geometry.h"

#include <cmath>

#include "core/geometry/geometry_helpers.h"

namespace jv {

namespace {

using jv::kGeomEps;

// The search's fixed numbers: a circle's parameter range stops short of a
// full turn, a point is a tiny circle, and solutions this close are one.
constexpr double kCircleEndAngle = 6.278185307179586;
constexpr double kPointRadius = 5e-8;
constexpr double kSearchTolerance = 1e-5;
// Applied separately to x, y and radius, so solutions 0.004 apart in each are taken as one.
constexpr double kSameSolution = 0.005;
constexpr int kGridSteps = 21;  // -0.01, 0.04, ..., 0.99

double GridValue(int i) { return -0.01 + 0.05 * i; }

double Apart(DPoint a, DPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The pair (a, b) is the unit normal pointing left of p1 to p2, which is what lets Shifted use it
// as a direction.
struct Line {
  DPoint p1, p2;
  double a = 0, b = 0, c = 0;  // normalised; positive on the left
};

Line LineFrom(const jv::tgDrawBase& e) {
  Line l{{e.R(0), e.R(1)}, {e.R(2), e.R(3)}};
  jv::LineEquation(l.p1.x, l.p1.y, l.p2.x, l.p2.y, l.a, l.b, l.c);
  return l;
}

// The line moved by k times its left unit normal.
Line Shifted(const Line& l, double k) {
  // Only the two points move; c keeps the unshifted line's value, so a shifted line is to be used
  // through its points, as Cross does.
  Line out = l;
  out.p1 = {l.p1.x + k * l.a, l.p1.y + k * l.b};
  out.p2 = {l.p2.x + k * l.a, l.p2.y + k * l.b};
  return out;
}

bool Cross(DPoint p1, DPoint p2, DPoint p3, DPoint p4, DPoint& out) {
  return jv::IntersectLines(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, out.x, out.y) != 0;
}
bool Cross(const Line& l, const Line& m, DPoint& out) { return Cross(l.p1, l.p2, m.p1, m.p2, out); }

// The cross product of two unit normals is the sine of the angle between them, so lines running in
// opposite directions count as parallel too.
bool Parallel(const Line& l, const Line& m) { return std::fabs(l.a * m.b - m.a * l.b) < kGeomEps; }

void AppendCircle(TangentSolutions& out, DPoint centre, double r) {
  // Append may leave the count as it was; the radius is written only when a new entry exists to
  // hold it.
  const int before = out.count;
  out.Append(centre.x, centre.y);
  if (out.count > before) out.items[before].radius = r;
}

// Two parallel lines p and q with the line crossing them: the circles of
// half their distance about the middle line touching the crossing line,
// the one on its right first.
int BetweenParallels(const Line& p, const Line& q, const Line& crossing, TangentSolutions& out) {
  // For p along y = 0 to the right and q at y = 4, half is -2, the middle line y = 2 and the
  // radius 2. A crossing line going up x = 0 then gives centres (2, 2) and (-2, 2).
  const double half = -0.5 * jv::SignedLineDistance(p.p1.x, p.p1.y, p.p2.x, p.p2.y, q.p1.x, q.p1.y);
  if (std::fabs(half) < kGeomEps) return kTextCoincidentLines;
  const Line middle = Shifted(p, -half);  // half times the right-hand normal
  const double r = std::fabs(half);
  for (double side : {-r, r}) {
    DPoint centre;
    if (Cross(middle, Shifted(crossing, side), centre)) AppendCircle(out, centre, r);
  }
  return out.count == 0 ? kTextAllParallel : 0;
}

// The line through the corner across the direction from the incentre.
DPoint OuterBisectorPoint(DPoint corner, DPoint incentre) {
  // The outer bisector is perpendicular to the line from incentre to corner. The 100 only sets a
  // second point well apart from the corner, as the line is used as infinite.
  double ux = 0, uy = 0;
  jv::UnitVector(incentre.x, incentre.y, corner.x, corner.y, ux, uy);
  return {corner.x - 100 * uy, corner.y + 100 * ux};
}

bool Finite(double radius, const Point2& centre) {
  return std::isfinite(radius) && std::isfinite(centre.x) && std::isfinite(centre.y);
}

bool Close(double x, double y, double r, double x2, double y2, double r2) {
  return std::fabs(x - x2) < kSameSolution && std::fabs(y - y2) < kSameSolution && std::fabs(r - r2) < kSameSolution;
}

// A picked circle, arc or point's own circle, or a solution found before.
bool Repeats(const TangentSolutions& found, const std::optional<TangentSolverCurve> (&curves)[3], double r,
             const Point2& c) {
  // A circle touches itself, so the solver may return a picked one. The optionals are read
  // unchecked: the caller must have made sure that all three hold a curve.
  for (const auto& curve : curves)
    if (curve->kind == 1 && Close(c.x, c.y, r, curve->p[0], curve->p[1], curve->radius)) return true;
  for (int i = 0; i < found.count; ++i) {
    const TangentSolution& s = found.items[i];
    if (Close(c.x, c.y, r, s.x, s.y, s.radius)) return true;
  }
  return false;
}

}  // namespace

// Returns a reference to one shared function object, so an assignment through it affects every
// later search.
TangentSolverCall& TangentCircleSolver() {
  static TangentSolverCall solver = [](const TangentSolverCurve& c1, const TangentSolverCurve& c2,
                                       const TangentSolverCurve& c3, double& radius, Point2& centre, double& t1,
                                       double& t2, double& t3, double tolerance) {
    int code = 0;
    return SolveTangentCircle(&c1, &c2, &c3, &radius, &centre, &t1, &t2, &t3, tolerance, &code);
  };
  return solver;
}

// A line's u is the whole vector from start to end, not a unit vector. An arc is passed as its
// full circle, since its end angles are not read, and a point as a circle of radius 5e-8.
std::optional<TangentSolverCurve> SolverCurveOf(const jv::tgDrawBase& e) {
  TangentSolverCurve c{};
  switch (e.Type) {
    case jv::kLine:
      c.kind = 2;
      c.p[0] = e.R(0), c.p[1] = e.R(1);
      c.u[0] = e.R(2) - e.R(0), c.u[1] = e.R(3) - e.R(1);
      return c;
    case jv::kPoint:
    case jv::kCircle:
    case jv::kArc:
      c.kind = 1;
      c.p[0] = e.R(0), c.p[1] = e.R(1);
      c.u[0] = 1;
      c.v[1] = 1;
      c.radius = e.Type == jv::kPoint ? kPointRadius : e.R(2);
      c.angle0 = 0;
      c.angle1 = kCircleEndAngle;
      return c;
    default:
      return std::nullopt;
  }
}

int TangentCirclesOf3Lines(const jv::tgDrawBase& e1, const jv::tgDrawBase& e2,
                           const jv::tgDrawBase& e3, TangentSolutions& out) {
  const Line l1 = LineFrom(e1), l2 = LineFrom(e2), l3 = LineFrom(e3);
  const bool p12 = Parallel(l1, l2), p23 = Parallel(l2, l3), p31 = Parallel(l3, l1);
  // Must come before the single pair tests, which take the remaining line as one that crosses the
  // pair.
  if (p12 && p23 && p31) return kTextAllParallel;
  if (p12) return BetweenParallels(l1, l2, l3, out);
  if (p23) return BetweenParallels(l2, l3, l1, out);
  if (p31) return BetweenParallels(l3, l1, l2, out);

  DPoint c12, c23, c31;
  if (!Cross(l1, l2, c12) || !Cross(l2, l3, c23) || !Cross(l3, l1, c31)) return kTextLinesThroughOnePoint;
  // Each length is a side of the triangle: a lies on l2, b on l3 and c on l1.
  const double a = Apart(c12, c23), b = Apart(c23, c31), c = Apart(c31, c12);
  if (a < kGeomEps || b < kGeomEps || c < kGeomEps) return kTextLinesThroughOnePoint;
  const double sum = a + b + c, s = sum / 2;
  // Each corner is weighted by the side opposite it: c12 by b, c23 by c and c31 by a.
  const DPoint in{(b * c12.x + c * c23.x + a * c31.x) / sum, (b * c12.y + c * c23.y + a * c31.y) / sum};
  // Sides 3, 4 and 5 give s = 6 and a radius of sqrt(3 * 2 * 1 / 6) = 1. The fmax keeps rounding
  // in a very flat triangle from putting a negative number under the root.
  const double inRadius = std::sqrt(std::fmax(0.0, (s - a) * (s - b) * (s - c) / s));

  const DPoint corners[3] = {c12, c23, c31};
  DPoint far[3];
  for (int i = 0; i < 3; ++i) far[i] = OuterBisectorPoint(corners[i], in);
  // The outer bisectors of two corners meet at an excentre. It is equally far from all three
  // lines, so measuring to l1 alone gives the radius.
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    DPoint centre;
    if (!Cross(corners[i], far[i], corners[j], far[j], centre)) continue;
    const double r = std::fabs(jv::SignedLineDistance(l1.p1.x, l1.p1.y, l1.p2.x, l1.p2.y, centre.x, centre.y));
    AppendCircle(out, centre, r);
  }
  AppendCircle(out, in, inRadius);
  return 0;
}

int TangentCirclesBySearch(const jv::tgDrawBase& e1, const jv::tgDrawBase& e2,
                           const jv::tgDrawBase& e3, TangentSolutions& out) {
  const std::optional<TangentSolverCurve> curves[3] = {SolverCurveOf(e1), SolverCurveOf(e2), SolverCurveOf(e3)};
  for (const auto& c : curves)
    if (!c) return kTextNoTouchingCircle;
  try {
    const TangentSolverCall& solve = TangentCircleSolver();
    // Every call starts where the previous one ended, whatever its result.
    double radius = 10.0;
    Point2 centre{0, 0};
    // 21 values for each of three parameters make 9261 solver calls. As radius and centre carry
    // over, changing the loop order changes the starting values of later calls.
    for (int i = 0; i < kGridSteps; ++i)
      for (int j = 0; j < kGridSteps; ++j)
        for (int k = 0; k < kGridSteps; ++k) {
          // Set afresh for each call because the solver takes them by reference and may overwrite
          // them.
          double t1 = GridValue(i), t2 = GridValue(j), t3 = GridValue(k);
          if (solve(*curves[0], *curves[1], *curves[2], radius, centre, t1, t2, t3, kSearchTolerance) != 0) continue;
          // The finite test is needed first: a value that is not a number is never Close to
          // anything and would be appended as new.
          if (!Finite(radius, centre) || Repeats(out, curves, radius, centre)) continue;
          AppendCircle(out, {centre.x, centre.y}, radius);
        }
  } catch (...) {
    // Drops circles found before the exception, so a failure text never comes with a partial
    // result.
    out = TangentSolutions{};
    return kTextSearchFailed;
  }
  return out.count == 0 ? kTextNoTouchingCircle : 0;
}

int TangentCirclesOf3(const jv::tgDrawBase& e1, const jv::tgDrawBase& e2, const jv::tgDrawBase& e3,
                      TangentSolutions& out) {
  if (e1.Type == jv::kLine && e2.Type == jv::kLine && e3.Type == jv::kLine)
    return TangentCirclesOf3Lines(e1, e2, e3, out);
  return TangentCirclesBySearch(e1, e2, e3, out);
}

}  // namespace jv
