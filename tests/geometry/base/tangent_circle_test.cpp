#include "geometry/base/tangent_circle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

TangentSolverCurve SolverLine(double x, double y, double dx, double dy) {
  TangentSolverCurve c = {};
  c.kind = 0;
  c.p[0] = x;
  c.p[1] = y;
  c.u[0] = dx;
  c.u[1] = dy;
  return c;
}

TangentSolverCurve SolverCircle(double x, double y, double r) {
  TangentSolverCurve c = {};
  c.kind = 1;
  c.p[0] = x;
  c.p[1] = y;
  c.u[0] = 1;
  c.v[1] = 1;
  c.radius = r;
  c.angle0 = 0;
  c.angle1 = 2 * std::numbers::pi;
  return c;
}

struct SolverCase {
  const char* name;
  TangentSolverCurve c1, c2, c3;
  double r, cx, cy, t1, t2, t3;  // start point
  double tol;
  int code;
  double er, ecx, ecy;  // expected circle (checked when the code is 0, 1 or -3)
};

class TangentSolver : public testing::TestWithParam<SolverCase> {};

TEST_P(TangentSolver, CodeAndCircle) {
  const auto& k = GetParam();
  double r = k.r, t1 = k.t1, t2 = k.t2, t3 = k.t3;
  Point2 centre = {k.cx, k.cy};
  int code = 99;
  EXPECT_EQ(SolveTangentCircle(&k.c1, &k.c2, &k.c3, &r, &centre, &t1, &t2, &t3, k.tol, &code),
            k.code);
  EXPECT_EQ(code, k.code);
  if (k.code == 0 || k.code == 1 || k.code == -3) {
    EXPECT_NEAR(r, k.er, 1e-6);
    EXPECT_NEAR(centre.x, k.ecx, 1e-6);
    EXPECT_NEAR(centre.y, k.ecy, 1e-6);
  }
}

// The right triangle (0,0), (4,0), (0,3): incircle r = 1 at (1, 1), touching
// at t = 0.25, 0.6, 2/3; the excircle beyond the hypotenuse has r = 6 at
// (6, 6) and touches the legs' extensions (t1 = 1.5, t3 = -1).
const TangentSolverCurve kBase = SolverLine(0, 0, 4, 0);
const TangentSolverCurve kHyp = SolverLine(4, 0, -4, 3);
const TangentSolverCurve kLeg = SolverLine(0, 3, 0, -3);
const double kSqrt8 = std::sqrt(8.0);

const SolverCase kCases[] = {
    {"incircle", kBase, kHyp, kLeg, 0.8, 1.2, 0.9, 0.3, 0.5, 0.6, 1e-5, 0, 1, 1, 1},
    {"excircle_outside_range", kBase, kHyp, kLeg, 5.5, 5.7, 6.2, 1.4, 0.45, -0.9, 1e-5, 1, 6, 6, 6},
    // between the parallels y = 0 and y = 4, touching x = 0
    {"parallels", SolverLine(0, 0, 10, 0), SolverLine(0, 4, 10, 0), SolverLine(0, -5, 0, 10), 1.5, 2.5, 1.8, 0.2,
     0.3, 0.7, 1e-5, 0, 2, 2, 2},
    // the unit circle and the parallels y = -1, y = 3: r = 2 at (sqrt 8, 1)
    {"circle_and_parallels", SolverCircle(0, 0, 1), SolverLine(-10, -1, 20, 0), SolverLine(-10, 3, 20, 0), 1.8, 2.6,
     1.1, 0.06, 0.62, 0.63, 1e-5, 0, 2, kSqrt8, 1},
    // a line whose direction is zero makes its tangency row vanish
    {"zero_direction", kBase, kHyp, SolverLine(0, 3, 0, 0), 0.8, 1.2, 0.9, 0.3, 0.5, 0.6, 1e-5, -2, 0, 0,
     0},
    // F depends on r squared: a negative start stays negative
    {"negative_radius", kBase, kHyp, kLeg, -0.8, 1.2, 0.9, 0.3, 0.5, 0.6, 1e-5, -3, -1, 1, 1},
    // a zero tolerance is never met: every correction is spent
    {"never_within_tolerance", kBase, kHyp, kLeg, 0.8, 1.2, 0.9, 0.3, 0.5, 0.6, 0, -1, 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, TangentSolver, testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TangentSolverState, LastIterateIsWrittenBack) {
  double r = 0.8, t1 = 0.3, t2 = 0.5, t3 = 0.6;
  Point2 centre = {1.2, 0.9};
  EXPECT_EQ(SolveTangentCircle(&kBase, &kHyp, &kLeg, &r, &centre, &t1, &t2, &t3, 0, nullptr), -1);
  // after 20 corrections the iterate sits on the incircle
  EXPECT_NEAR(r, 1, 1e-9);
  EXPECT_NEAR(t1, 0.25, 1e-9);
  EXPECT_NEAR(t2, 0.6, 1e-9);
  EXPECT_NEAR(t3, 2.0 / 3.0, 1e-9);
}

TEST(TangentSolverState, UnknownKindIsRefused) {
  TangentSolverCurve bad = kBase;
  bad.kind = 7;
  double r = 0.8, t1 = 0.3, t2 = 0.5, t3 = 0.6;
  Point2 centre = {1.2, 0.9};
  EXPECT_EQ(SolveTangentCircle(&bad, &kHyp, &kLeg, &r, &centre, &t1, &t2, &t3, 1e-5, nullptr), -2);
  EXPECT_EQ(r, 0.8);
}

TEST(GaussJordan, RowSwapNegatesTheDeterminant) {
  double a[6] = {0, 1, 2, 1, 0, 3};
  double det = 0;
  EXPECT_EQ(GaussJordanSolve(a, 2, 3, &det, 1e-14), 0);
  EXPECT_EQ(det, -1);
  EXPECT_DOUBLE_EQ(a[2], 3);  // x
  EXPECT_DOUBLE_EQ(a[5], 2);  // y
}

TEST(GaussJordan, SingularAndOverflow) {
  double singular[6] = {1, 2, 3, 2, 4, 6};
  double det = 42;
  EXPECT_EQ(GaussJordanSolve(singular, 2, 3, &det, 1e-14), -1);
  EXPECT_EQ(det, 42);  // not written
  double huge[6] = {1e200, 0, 1e200, 0, 1e200, 3e200};
  EXPECT_EQ(GaussJordanSolve(huge, 2, 3, &det, -1e-14), 1);
  EXPECT_EQ(det, 0);
  EXPECT_DOUBLE_EQ(huge[2], 1);  // the solution is still there
  EXPECT_DOUBLE_EQ(huge[5], 3);
  // 2x + y = 5, x + 3y + z = 8.25, y + 4z = 14 has the solution (2, 1, 3.25)
  double three[12] = {2, 1, 0, 5, 1, 3, 1, 8.25, 0, 1, 4, 14};
  EXPECT_EQ(GaussJordanSolve(three, 3, 4, &det, 1e-14), 0);
  EXPECT_NEAR(three[3], 2, 1e-12);
  EXPECT_NEAR(three[7], 1, 1e-12);
  EXPECT_NEAR(three[11], 3.25, 1e-12);
  EXPECT_NEAR(det, 2 * 11 - 1 * 4, 1e-12);
}

struct ThreePointCase {
  const char* name;
  double x1, y1, x2, y2, x3, y3, g;
  int result;
  double cx, cy, r;
};

class ThreePoints : public testing::TestWithParam<ThreePointCase> {};

TEST_P(ThreePoints, Circle) {
  const auto& k = GetParam();
  double cx = 99, cy = 99, r = 99;
  EXPECT_EQ(CircleThrough3Points(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, &cx, &cy, &r, k.g), k.result);
  if (k.result == 1) {
    EXPECT_NEAR(cx, k.cx, 1e-12);
    EXPECT_NEAR(cy, k.cy, 1e-12);
    EXPECT_NEAR(r, k.r, 1e-12);
  }
}

const ThreePointCase kThreePoints[] = {
    {"right_angle", 0, 0, 2, 0, 0, 2, 0.01, 1, 1, 1, std::sqrt(2.0)},
    {"collinear_apart", 0, 0, 1, 0, 2, 0, 0.1, 0, 0, 0, 0},
    {"first_two_coincide", 0, 0, 0, 0, 2, 0, 0.1, 1, 1, 0, 1},
    {"first_and_third_coincide", 0, 0, 4, 0, 0, 0, 0.1, 1, 2, 0, 2},
    {"last_two_coincide", 0, 0, 2, 0, 2, 0, 0.1, 1, 1, 0, 1},
    {"all_coincide", 1, 1, 1, 1, 1, 1, 0.1, 1, 1, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, ThreePoints, testing::ValuesIn(kThreePoints),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Solve2x2, SolvesOrRefuses) {
  double x = 0, y = 0;
  // x + y - 3 = 0, x - y - 1 = 0 -> (2, 1)
  EXPECT_EQ(Solve2x2(1, 1, -3, 1, -1, -1, &x, &y, 1e-15), 1);
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, 1);
  EXPECT_EQ(Solve2x2(1, 2, 0, 2, 4, 1, &x, &y, 1e-15), 0);
}

}  // namespace
