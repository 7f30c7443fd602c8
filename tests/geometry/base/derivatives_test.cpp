#include "geometry/base/derivatives.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/base/numeric.h"

namespace {

TEST(RationalDerivs, ProjectsHomogeneousDerivatives) {
  // x = 1 / (1 + t) and y = t / (1 + t) at t = 0: derivatives 1, -1, 2, -6
  // and 0, 1, -2, 6.
  const double H[12] = {1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  Point2 Q[4];
  ASSERT_TRUE(RationalCurveDerivs(H, 3, Q));
  const double ex[4] = {1, -1, 2, -6}, ey[4] = {0, 1, -2, 6};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(Q[k].x, ex[k], 1e-12) << k;
    EXPECT_NEAR(Q[k].y, ey[k], 1e-12) << k;
  }
  ASSERT_TRUE(RationalCurveDerivs(H, 1, Q));
  EXPECT_NEAR(Q[1].x, -1, 1e-12);
  const double noWeight[3] = {1, 1, 1e-13};
  EXPECT_FALSE(RationalCurveDerivs(noWeight, 0, Q));
}

TEST(RationalDerivs, QuadraticPowerForm) {
  const double c0[3] = {1, 2, 3}, c1[3] = {0, 1, -1}, c2[3] = {2, 0, 1};
  double out[12];
  for (double& v : out) v = 99;
  QuadraticDerivs3(c0, c1, c2, 2, 3, out);
  const double expected[12] = {9, 4, 5, 8, 1, 3, 4, 0, 2, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(out[i], expected[i]) << i;
}

TEST(OffsetDerivs, SpeedOfAParabola) {
  // P = (t, t^2) at t = 1: speed sqrt(1 + 4t^2) = sqrt 5, its derivatives
  // 4t / sqrt(1 + 4t^2) and 4 / (1 + 4t^2)^1.5.
  const Point2 V[3] = {{1, 2}, {0, 2}, {0, 0}};
  double table[9];
  BuildBinomialTable(3, table);
  double s[3];
  ASSERT_TRUE(SpeedDerivs(V, table, 2, s));
  EXPECT_NEAR(s[0], std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(s[1], 4 / std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(s[2], 4 / std::pow(5.0, 1.5), 1e-12);
  const Point2 still[3] = {{0, 0}, {1, 0}, {0, 0}};
  EXPECT_FALSE(SpeedDerivs(still, table, 2, s));
}

TEST(OffsetDerivs, CircleGrowsByTheDistance) {
  // (cos t, sin t) at t = 0 runs counter-clockwise: its right normal points
  // outwards, so the offset by d is the circle of radius 1 + d.
  const Point2 D[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  Point2 N[3];
  ASSERT_TRUE(UnitNormalDerivs(D, 2, N));
  EXPECT_NEAR(N[0].x, 1, 1e-12);
  EXPECT_NEAR(N[1].y, 1, 1e-12);
  EXPECT_NEAR(N[2].x, -1, 1e-12);
  Point2 out[3];
  ASSERT_TRUE(OffsetCurveDerivs(D, 0.5, 2, out));
  const double ex[3] = {1.5, 0, -1.5}, ey[3] = {0, 1.5, 0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(out[k].x, ex[k], 1e-12) << k;
    EXPECT_NEAR(out[k].y, ey[k], 1e-12) << k;
  }
  const Point2 cusp[2] = {{0, 0}, {0, 0}};
  EXPECT_FALSE(OffsetCurveDerivs(cusp, 1, 0, out));
}

TEST(OffsetDerivs, ParabolaNormalAgainstDifferences) {
  // P = (t, t^2): N(t) = (2t, -1) / sqrt(1 + 4t^2). At t = 1 by hand:
  // N = (2, -1)/sqrt5, N' = (2, 4) / 5^1.5.
  const Point2 D[3] = {{1, 1}, {1, 2}, {0, 2}};
  Point2 N[2];
  ASSERT_TRUE(UnitNormalDerivs(D, 1, N));
  EXPECT_NEAR(N[0].x, 2 / std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(N[0].y, -1 / std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(N[1].x, 2 / std::pow(5.0, 1.5), 1e-12);
  EXPECT_NEAR(N[1].y, 4 / std::pow(5.0, 1.5), 1e-12);
}

}  // namespace
