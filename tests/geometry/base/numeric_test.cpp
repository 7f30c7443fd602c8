/*
 * Checks the numeric core of the geometry code against hand-worked values: kernel tolerances,
 * low-degree root solvers, vector angles, bulge arc formulas, a 3x3 solver and small array
 * helpers. The tolerances are globals shared by the whole process, so each test that changes them
 * holds a KernelToleranceScope, which puts them back for tests such as the angle ones that depend
 * on them. The solvers and angles run from tables of named rows, and both quadratic solvers share
 * one row type. Output slots are often filled with odd values beforehand, so that a skipped or
 * unwanted write shows up.
 */
#include "geometry/base/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geometry/base/tolerances.h"
#include "tests/pi.h"

namespace {

TEST(Tolerances, SetResolutionKeepsTheRatio) {
  // Declared before the reset, so that the values from before this test return when it ends.
  KernelToleranceScope keep;
  ResetKernelTolerances();
  // The point tolerance follows at 10 times the resolution and the fine one at a hundredth: 1e-6
  // gives 1e-5 and 1e-8.
  SetResolution(1e-6);
  EXPECT_DOUBLE_EQ(GetParamResolution(), 1e-6);
  EXPECT_NEAR(PointTolerance, 1e-5, 1e-18);
  EXPECT_NEAR(FineResolution, 1e-8, 1e-20);
  SetResolution(1e-8);
  EXPECT_NEAR(PointTolerance, 1e-7, 1e-20);
  EXPECT_NEAR(GetToleranceRatio(), 10, 1e-9);
}

TEST(Tolerances, ScopeRestoresExactValues) {
  const double point = PointTolerance, param = ParamResolution, fine = FineResolution;
  {
    KernelToleranceScope scope(3e-7);
    EXPECT_DOUBLE_EQ(ParamResolution, 3e-7);
    // Only the ratio changes here: 2 * 3e-7 = 6e-7.
    SetToleranceRatio(2);
    EXPECT_DOUBLE_EQ(PointTolerance, 6e-7);
  }
  // Compared exactly, since the scope must bring back the saved values themselves; recomputing
  // them from the ratio could be off by a rounding.
  EXPECT_EQ(PointTolerance, point);
  EXPECT_EQ(ParamResolution, param);
  EXPECT_EQ(FineResolution, fine);
}

// The result is the number of distinct roots, or -1 where every value is a root. The checks loop
// over roots, so a row needs at least as many multiplicities as roots.
struct QuadraticCase {
  const char* name;
  double a, b, c;
  int result;
  std::vector<double> roots;
  std::vector<int> multiplicities;
};

class Quadratic : public testing::TestWithParam<QuadraticCase> {};

TEST_P(Quadratic, RootsInIncreasingOrder) {
  const auto& k = GetParam();
  // No row expects these fillers, so a root or multiplicity left unwritten fails the comparison.
  double roots[2] = {-99, -99};
  int mult[2] = {-9, -9};
  ASSERT_EQ(SolveQuadratic(k.a, k.b, k.c, roots, mult), k.result);
  for (size_t i = 0; i < k.roots.size(); ++i) {
    EXPECT_NEAR(roots[i], k.roots[i], 1e-12) << i;
    EXPECT_EQ(mult[i], k.multiplicities[i]) << i;
  }
}

// Coefficients of a t^2 + b t + c. The order of the roots turns on the sign of a: (-b - sqrt D) /
// 2a is 1 for (1, -3, 2) but 2 for (-1, 3, -2).
const QuadraticCase kQuadratics[] = {
    {"two_roots", 1, -3, 2, 2, {1, 2}, {1, 1}},
    // leading coefficient negative: the roots still come in increasing order
    {"negative_leading", -1, 3, -2, 2, {1, 2}, {1, 1}},
    {"double_root", 1, -2, 1, 1, {1}, {2}},
    {"no_real_root", 1, 0, 1, 0, {}, {}},
    // no linear term: the symmetric pair, smaller first
    {"symmetric_pair", -1, 0, 4, 2, {-2, 2}, {1, 1}},
    {"double_root_at_zero", 3, 0, 0, 1, {0}, {2}},
    {"all_zero", 0, 0, 0, -1, {}, {0, 0}},
    {"linear_only", 0, 2, -1, 1, {0.5}, {1}},
    // a constant that is not zero has no root at all
    {"constant_only", 0, 0, 5, 0, {}, {0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Cases, Quadratic, testing::ValuesIn(kQuadratics),
                         [](const auto& i) { return std::string(i.param.name); });

// Solves a t + b = 0, so 4t - 1 gives 0.25. With a = 0 the code tells "every t" (-1) from "no t"
// (0), and the 42 must survive both calls. The multiplicity pointer may be null.
TEST(SolveLinear, DegenerateCodesLeaveTheRootUnwritten) {
  double root = 42;
  int mult = 7;
  EXPECT_EQ(SolveLinear(0, 0, &root, &mult), -1);
  EXPECT_EQ(mult, 0);
  EXPECT_EQ(SolveLinear(0, 1, &root, nullptr), 0);
  EXPECT_EQ(root, 42);
  EXPECT_EQ(SolveLinear(4, -1, &root, &mult), 1);
  EXPECT_DOUBLE_EQ(root, 0.25);
  EXPECT_EQ(mult, 1);
}

class BernsteinQuadratic : public testing::TestWithParam<QuadraticCase> {};

TEST_P(BernsteinQuadratic, Roots) {
  const auto& k = GetParam();
  double roots[2] = {-99, -99};
  int mult[2] = {-9, -9};
  ASSERT_EQ(SolveBernsteinQuadratic(k.a, k.b, k.c, roots, mult), k.result);
  for (size_t i = 0; i < k.roots.size(); ++i) {
    EXPECT_NEAR(roots[i], k.roots[i], 1e-12) << i;
    EXPECT_EQ(mult[i], k.multiplicities[i]) << i;
  }
}

// Coefficients of a (1 - t)^2 + 2b t (1 - t) + c t^2. The row (0, 1, 3) is 2t + t^2 = t (t + 2),
// with roots -2 and 0; roots outside 0..1 are reported too.
const QuadraticCase kBernstein[] = {
    // a root at 0, the other at 2b / (2b - c) = -2
    {"root_at_start", 0, 1, 3, 2, {-2, 0}, {1, 1}},
    {"double_root_at_end", 1, 0, 0, 1, {1}, {2}},
    {"double_root_at_start", 0, 0, 1, 1, {0}, {2}},
    // a root at 1, the other at a / (a - 2b) = 2
    {"root_at_end_and_beyond", 1, 0.25, 0, 2, {1, 2}, {1, 1}},
    // (t - 0.25)(t - 0.5) = t^2 - 0.75 t + 0.125 in Bernstein form
    {"interior_roots", 0.125, -0.25, 0.375, 2, {0.25, 0.5}, {1, 1}},
    {"all_zero", 0, 0, 0, -1, {}, {0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Cases, BernsteinQuadratic, testing::ValuesIn(kBernstein),
                         [](const auto& i) { return std::string(i.param.name); });

struct AngleCase {
  const char* name;
  double y, x, angle;
};

class AngleOfVectorTest : public testing::TestWithParam<AngleCase> {};

TEST_P(AngleOfVectorTest, Angle) {
  const auto& k = GetParam();
  // The bound must stay below the tiny angles in the table: at 1e-12, a kept -2e-13 could not be
  // told from 0.
  EXPECT_NEAR(AngleOfVector(k.y, k.x), k.angle, 1e-14);
}

const AngleCase kAngles[] = {
    {"negative_x_axis", 0, -5, kPi},
    {"negative_y_axis", -1, 0, 1.5 * kPi},
    {"positive_y_axis", 2, 0, 0.5 * kPi},
    {"zero_vector", 0, 0, 0},
    // y below PointTolerance counts as zero: no wrap to nearly 2 pi
    {"tiny_negative_y", -1e-13, 1, 0},
    {"fourth_quadrant", -1, 1, 1.75 * kPi},
    // y above PointTolerance, angle within ParamResolution below zero: kept
    {"kept_negative", -2e-11, 100, -2e-13},
};
INSTANTIATE_TEST_SUITE_P(Cases, AngleOfVectorTest, testing::ValuesIn(kAngles),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(BulgeFormulas, ParamAndAngleInvertEachOther) {
  std::mt19937 gen(20261212);
  std::uniform_real_distribution<double> param(0, 1), bulge(-3, 3);
  for (int i = 0; i < 300; ++i) {
    const double t = param(gen);
    double b = bulge(gen);
    // At bulge 0 the arc has no sweep, so every parameter has the same angle and there is nothing
    // to invert.
    if (std::fabs(b) < 1e-3) b = 0.5;
    EXPECT_NEAR(ArcParamAtAngle(ArcAngleAtParam(t, b), b), t, 1e-9) << "t " << t << " b " << b;
  }
}

TEST(BulgeFormulas, AnglesAgainstTheSweep) {
  // A quarter arc has bulge tan(pi/8): the whole arc sweeps pi/2.
  const double quarter = std::tan(kPi / 8);
  EXPECT_NEAR(ArcAngleAtParam(1, quarter), kPi / 2, 1e-12);
  EXPECT_NEAR(SweepOfBulge(quarter), kPi / 2, 1e-12);
  for (double b : {0.2, 1.0, 2.5}) {
    EXPECT_NEAR(ArcAngleAtParam(0.5, b), SweepOfBulge(b) / 2, 1e-12) << b;
    // A clockwise arc sweeps the other way: its angles come out near 2 pi.
    EXPECT_NEAR(ArcAngleAtParam(0.5, -b), 2 * kPi - SweepOfBulge(b) / 2, 1e-12) << b;
  }
}

// A bulge is the tangent of a quarter of the sweep, so halving the sweep halves atan(b). A half
// circle, b = 1, leaves tan(pi/8), about 0.4142, for its first half; HalfArcBulge must agree with
// SubArcBulge over 0..0.5.
TEST(BulgeFormulas, SubArcs) {
  for (double b : {-2.5, -0.3, 0.4142, 1.0, 3.0}) {
    EXPECT_NEAR(SubArcBulge(b, 0, 1), b, 1e-15) << b;
    // The parameterisation is symmetric: the first half sweeps half.
    EXPECT_NEAR(SubArcBulge(b, 0, 0.5), std::tan(std::atan(b) / 2), 1e-12) << b;
    EXPECT_NEAR(HalfArcBulge(b), std::tan(std::atan(b) / 2), 1e-12) << b;
  }
}

TEST(Solve3x3, SolvesAndRefusesSingularSystems) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double rhs[3] = {7, -8, 9};
  double x[3];
  ASSERT_TRUE(Solve3x3(identity, rhs, x));
  EXPECT_DOUBLE_EQ(x[0], 7);
  EXPECT_DOUBLE_EQ(x[1], -8);
  EXPECT_DOUBLE_EQ(x[2], 9);

  // x = (1, 2, 3) by hand
  const double m[9] = {2, 1, 0, 1, 3, 1, 0, 1, 4};
  // The rows give 2 + 2 = 4, 1 + 6 + 3 = 10 and 2 + 12 = 14.
  const double b[3] = {4, 10, 14};
  ASSERT_TRUE(Solve3x3(m, b, x));
  EXPECT_NEAR(x[0], 1, 1e-12);
  EXPECT_NEAR(x[1], 2, 1e-12);
  EXPECT_NEAR(x[2], 3, 1e-12);

  const double equalRows[9] = {1, 2, 3, 1, 2, 3, 0, 1, 5};
  EXPECT_FALSE(Solve3x3(equalRows, b, x));
}

// Entry k of row n sits at 4n + k, so row 3 (1, 3, 3, 1) fills 12 to 15. The six places above the
// diagonal are not written and keep their -1.
TEST(BinomialTable, PascalRowsLeaveTheUpperTriangleAlone) {
  double table[16];
  for (double& v : table) v = -1;
  BuildBinomialTable(4, table);
  const double expected[16] = {1, -1, -1, -1, 1, 1, -1, -1, 1, 2, 1, -1, 1, 3, 3, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(table[i], expected[i]) << i;
}

TEST(SmallHelpers, RangesPairsAndArrays) {
  // Ranges are closed and compared without tolerance: touching at 1 overlaps, a gap of 1e-9 does
  // not.
  EXPECT_TRUE(RangesOverlap(0, 1, 1, 2));
  EXPECT_FALSE(RangesOverlap(0, 1, 1 + 1e-9, 2));
  EXPECT_FALSE(RangesOverlap(3, 4, 0, 1));
  double lo, hi;
  OrderPair(5, 2, &lo, &hi);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 5);
  OrderPair(-1, 3, &lo, &hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 3);
  const double v[3] = {1, -7, 3};
  EXPECT_EQ(MaxAbs(v, 3), 7);
  EXPECT_EQ(MaxAbs(v, 0), 0);
  // A null array gives 1, unlike an empty one, which gives 0.
  EXPECT_EQ(MaxAbs(nullptr, 3), 1.0);
  double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  // Only the first two entries change places; the third stays as it was.
  SwapDoubles(a, b, 2);
  EXPECT_EQ(a[0], 4);
  EXPECT_EQ(b[1], 2);
  EXPECT_EQ(a[2], 3);
  double c[3];
  // The destination is returned, as memcpy does.
  EXPECT_EQ(CopyDoubles(v, 3, c), c);
  EXPECT_EQ(c[1], -7);
}

}  // namespace
