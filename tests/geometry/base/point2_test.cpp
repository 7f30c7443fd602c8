/*
 * Exercises the planar primitives with inputs small enough to work out by hand: vectors and
 * projections, boxes, affine maps, and a corner that holds one point with two tangents. The calls
 * take pointers and write through out-parameters; several also return that pointer, so a result
 * can be dereferenced inside the check. Outputs are sometimes preset to 9, which shows whether a
 * call wrote to them.
 */
#include "geometry/base/point2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "geometry/base/affine.h"
#include "geometry/base/box2.h"
#include "geometry/base/corner.h"
#include "geometry/base/tolerances.h"
#include "tests/pi.h"

namespace {

// EXPECT_NEAR accepts a difference equal to the tolerance, so tol = 0 demands an exact match, used
// for values that must be copied or left untouched.
void ExpectPoint2(const Point2& p, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(Vectors, NormalizeRefusesTinyVectorsAndWorksInPlace) {
  Point2 u = {3, 4}, out = {9, 9};
  ASSERT_TRUE(NormalizeVector(&u, &out));
  ExpectPoint2(out, 0.6, 0.8);
  Point2 tiny = {1e-13, 0};
  // Overwrites the earlier 0.6, 0.8 so that a write by the refused call would show.
  out = {9, 9};
  EXPECT_FALSE(NormalizeVector(&tiny, &out));
  ExpectPoint2(out, 9, 9, 0);
  // Input and output are the same object, so the length must be known before either component is
  // replaced.
  ASSERT_TRUE(NormalizeVector(&u, &u));
  ExpectPoint2(u, 0.6, 0.8);
  // Manhattan scaling first: huge and tiny components neither overflow nor underflow.
  Point2 huge = {3e307, 4e307};
  ASSERT_TRUE(NormalizeVector(&huge, &out));
  ExpectPoint2(out, 0.6, 0.8);
  Point2 small = {3e-300, -4e-300};
  EXPECT_FALSE(NormalizeVector(&small, &out));
  EXPECT_DOUBLE_EQ(VectorLength(&huge), 5e307);
}

struct ParallelCase {
  const char* name;
  Point2 u, v;
  bool parallel;
};

class Parallel : public testing::TestWithParam<ParallelCase> {};

TEST_P(Parallel, RelativeTest) {
  const auto& k = GetParam();
  EXPECT_EQ(AreParallel(&k.u, &k.v), k.parallel);
}

// An opposite direction still counts as parallel. In slightly_turned the sine of the angle is
// about 1e-9, which is already too much.
const ParallelCase kParallel[] = {
    {"opposite", {1, 0}, {-2, 0}, true},
    {"slightly_turned", {1, 0}, {1, 1e-9}, false},
    // the test is relative to the lengths, so scale does not matter
    {"long_and_short", {1e6, 1e6}, {1e-6, 1e-6}, true},
    {"perpendicular", {0, 3}, {2, 0}, false},
};
// The lambda's result becomes part of the test name, so case names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Parallel, testing::ValuesIn(kParallel),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Vectors, AnglesRotationsAndReflections) {
  Point2 ex = {1, 0}, down = {0, -1};
  // The angle runs counter-clockwise from the first vector to the second and is not negative: 270
  // degrees here, and 90 with the arguments swapped.
  EXPECT_NEAR(AngleBetween(&ex, &down), 1.5 * kPi, 1e-14);
  EXPECT_NEAR(AngleBetween(&down, &ex), 0.5 * kPi, 1e-15);
  Point2 diag = {-2, -2};
  EXPECT_NEAR(DirectionAngle(&diag), 1.25 * kPi, 1e-15);
  Point2 zero = {0, 0};
  EXPECT_EQ(DirectionAngle(&zero), 0);

  Point2 p = {2, 0}, centre = {1, 0}, out;
  ExpectPoint2(*RotatePoint2(&p, &centre, kPi / 2, &out), 1, 1);
  RotatePoint2(&p, &centre, kPi, &p);  // in place
  ExpectPoint2(p, 0, 0);

  Point2 q = {2, 3}, origin = {0, 0}, n = {1, 0};
  // The third argument is the normal of the mirror line, not its direction, so n = (1, 0) mirrors
  // across x = 0 and negates x.
  ExpectPoint2(*MirrorPoint(&q, &origin, &n, &out), -2, 3);
  // across the line y = 1
  Point2 onLine = {5, 1}, ny = {0, 1};
  ExpectPoint2(*MirrorPoint(&q, &onLine, &ny, &out), 2, -1);
}

TEST(Vectors, ProjectionAndLocalFrame) {
  Point2 p = {1, 1}, q = {5, 1}, r = {2, 4}, foot;
  // The chord is (4, 0) and r - p is (1, 3), so the parameter is 4 / 16 = 0.25.
  EXPECT_DOUBLE_EQ(ProjectionParam(&p, &q, &r, &foot), 0.25);
  ExpectPoint2(foot, 2, 1);
  Point2 beyond = {9, -3};
  // The parameter is not clamped to the chord: 32 / 16 = 2 lies beyond q. The foot may be null
  // when it is not wanted.
  EXPECT_DOUBLE_EQ(ProjectionParam(&p, &q, &beyond, nullptr), 2);
  double along, across;
  LocalCoords(&p, &q, &r, &along, &across);
  EXPECT_DOUBLE_EQ(along, 0.25);
  EXPECT_DOUBLE_EQ(across, 0.75);  // 3 to the left of a chord of length 4

  Point2 dir = {1, 0}, origin = {0, 0};
  Point2 above = {0, 1}, nearLine = {0, 5e-12}, below = {3, -2};
  // The sign is the reverse of LocalCoords: left of the direction gives -1 and right gives 1. An
  // offset of 5e-12 still counts as on the line.
  EXPECT_EQ(SideOfLine(&above, &origin, &dir), -1);
  EXPECT_EQ(SideOfLine(&nearLine, &origin, &dir), 0);
  EXPECT_EQ(SideOfLine(&below, &origin, &dir), 1);
}

TEST(Vectors, EqualityUsesPointTolerance) {
  Point2 a = {1, 2}, b = {1 + 0.9e-11, 2 - 0.9e-11}, c = {1 + 2e-11, 2};
  EXPECT_TRUE(PointsEqual(&a, &b));
  EXPECT_FALSE(PointsEqual(&a, &c));
  KernelToleranceScope coarse(1e-6);  // PointTolerance 1e-5
  // The pair that differed a moment ago is now equal, so PointsEqual uses the tolerance in force
  // at the time of the call.
  EXPECT_TRUE(PointsEqual(&a, &c));
}

TEST(Boxes, OverlapTouchingAndSeparated) {
  // Initialisers run xmin, ymin, xmax, ymax. The two boxes share only the edge x = 1, which counts
  // as overlap.
  Box2 a = {0, 0, 1, 1}, touching = {1, 0, 2, 1};
  EXPECT_TRUE(BoxesOverlap(&a, &touching));
  Box2 apart = {1 + 2 * PointTolerance, 0, 2, 1};
  EXPECT_FALSE(BoxesOverlap(&a, &apart));
  EXPECT_TRUE(BoxesOverlapWithin(&a, &apart, 3 * PointTolerance));
  Box2 above = {0, 1.5, 1, 2};
  EXPECT_FALSE(BoxesOverlap(&a, &above));
  EXPECT_TRUE(BoxesOverlapBy(&a, &above, 0.5));
}

TEST(Boxes, BuildingAndExtending) {
  Box2 b;
  Point2 origin = {0, 0}, p = {-1, 2};
  // Gives the uninitialised box its first extent; extending only widens what is already there, so
  // this must come first.
  SetBoxToPoint(&b, &origin);
  ExtendBoxByPoint(&b, &p);
  EXPECT_EQ(b.xmin, -1);
  EXPECT_EQ(b.ymax, 2);
  EXPECT_EQ(b.xmax, 0);
  EXPECT_EQ(b.ymin, 0);

  Box2 other = {3, -4, 5, 1}, u;
  UnionBoxes(&b, &other, &u);
  EXPECT_EQ(u.xmin, -1);
  EXPECT_EQ(u.ymin, -4);
  EXPECT_EQ(u.xmax, 5);
  EXPECT_EQ(u.ymax, 2);
  ExtendBoxByBox(&b, &other);
  EXPECT_EQ(b.ymin, -4);

  Point2 c = {10, 20};
  // These are full sizes, and the sign of the width is ignored: 10 - 2 = 8 to 10 + 2 = 12. A null
  // centre, below, stands for the origin.
  SetBoxFromCentre(&b, &c, -4, 2);
  EXPECT_EQ(b.xmin, 8);
  EXPECT_EQ(b.xmax, 12);
  EXPECT_EQ(b.ymin, 19);
  EXPECT_EQ(b.ymax, 21);
  SetBoxFromCentre(&b, nullptr, 2, 2);
  EXPECT_EQ(b.xmin, -1);
  Point2 centre;
  BoxCentre(&other, &centre);
  ExpectPoint2(centre, 4, -1.5);
  GrowBox(&other, 1);
  EXPECT_EQ(other.xmin, 2);
  EXPECT_EQ(other.ymax, 2);
  // The span is width plus height. Growing by 1 moved each side outwards, giving 2..6 by -5..2.
  EXPECT_EQ(BoxSpan(&other), 4 + 7);
  const Point2 pts[3] = {{1, 1}, {-2, 0}, {0, 5}};
  BoxOfPoints(pts, 3, &b);
  EXPECT_EQ(b.xmin, -2);
  EXPECT_EQ(b.ymax, 5);
  Point2 in = {-2.05, 0};
  EXPECT_FALSE(PointInBox(&b, &in, 0));
  EXPECT_TRUE(PointInBox(&b, &in, 0.1));
}

TEST(Affine, ComposeAppliesTheFirstTransformFirst) {
  AffineTransform shift, turn, both;
  Point2 v = {1, 0}, origin = {0, 0}, out;
  AffineFromTranslation(&v, &shift);
  AffineFromRotation(&origin, kPi / 2, &turn);
  ComposeAffine(&shift, &turn, &both);
  // The shift takes the origin to (1, 0), and the quarter turn then takes that to (0, 1).
  ExpectPoint2(*AffineMapPoint(&both, &origin, &out), 0, 1);
  // the other order rotates first: the origin stays and is then moved
  ComposeAffine(&turn, &shift, &both);
  ExpectPoint2(*AffineMapPoint(&both, &origin, &out), 1, 0);
  PreApplyAffine(&shift, &turn);  // shift := turn after shift
  ExpectPoint2(*AffineMapPoint(&shift, &origin, &out), 0, 1);
}

TEST(Affine, RotationAndScaleAboutACentre) {
  AffineTransform m;
  Point2 centre = {1, 1}, p = {2, 1}, out;
  AffineFromRotation(&centre, kPi / 2, &m);
  ExpectPoint2(*AffineMapPoint(&m, &p, &out), 1, 2);
  EXPECT_TRUE(IsOrientationPreserving(&m));
  AffineFromScale(&centre, 3, -2, &m);
  // Scaling acts on the offset from the centre: (1, 0) becomes (3, 0), hence (4, 1).
  ExpectPoint2(*AffineMapPoint(&m, &p, &out), 4, 1);
  Point2 q = {1, 2};
  ExpectPoint2(*AffineMapPoint(&m, &q, &out), 1, -1);
  EXPECT_FALSE(IsOrientationPreserving(&m));
  EXPECT_DOUBLE_EQ(AffineDeterminant(&m), -6);
}

struct ConformalCase {
  const char* name;
  AffineTransform m;
  bool conformal;
};

class Conformal : public testing::TestWithParam<ConformalCase> {};

TEST_P(Conformal, UniformScaleRotationOrMirror) {
  EXPECT_EQ(IsConformal(&GetParam().m), GetParam().conformal);
}

// Coefficients run a, b, tx, c, d, ty. A conformal map needs columns (a, c) and (b, d) of equal
// length at right angles: (0, 2) and (-2, 0) pass, while the shear's (1, 0) and (1, 1) do not.
const ConformalCase kConformal[] = {
    {"rotation_and_scale", {0, -2, 5, 2, 0, 7}, true},
    {"mirror", {-1, 0, 0, 0, 1, 0}, true},
    {"non_uniform_scale", {2, 0, 0, 0, 1, 0}, false},
    {"shear", {1, 1, 0, 0, 1, 0}, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, Conformal, testing::ValuesIn(kConformal),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Affine, FitRecoversASimilarityWithACyclicOffset) {
  const double s = 1.7, angle = 0.6;
  const AffineTransform truth = {s * std::cos(angle), -s * std::sin(angle), 3,
                                 s * std::sin(angle), s * std::cos(angle),  -2};
  Point2 P[10], Q[10];
  for (int i = 0; i < 10; ++i) P[i] = {std::cos(i * 1.3) * (i + 1), std::sin(i * 0.7) * 4 - i};
  const int k = 3;
  // Stores the image of P[i] three places further on, wrapping at 10, so the fit succeeds only if
  // it pairs the points with the same offset k.
  for (int i = 0; i < 10; ++i) AffineMapPoint(&truth, &P[i], &Q[(i + k) % 10]);
  AffineTransform fit;
  ASSERT_TRUE(FitAffine(P, Q, 10, k, &fit));
  EXPECT_NEAR(fit.a, truth.a, 1e-9);
  EXPECT_NEAR(fit.b, truth.b, 1e-9);
  EXPECT_NEAR(fit.tx, 3, 1e-9);
  EXPECT_NEAR(fit.c, truth.c, 1e-9);
  EXPECT_NEAR(fit.d, truth.d, 1e-9);
  EXPECT_NEAR(fit.ty, -2, 1e-9);
  // all points on one line: the normal equations are singular
  Point2 line[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_FALSE(FitAffine(line, line, 4, 0, &fit));
}

TEST(Corner, TangentOnlyAtTheEnds) {
  Point2 pts[3] = {{2, 3}, {1, 0}, {0, 1}};
  CornerPoint* c = NewCornerPointFromArray(pts);
  ASSERT_NE(c, nullptr);
  Point2 p = {9, 9}, t = {9, 9};
  // The tangent is undefined between the ends, so the call fails, yet the position is still
  // written. Without a tangent request the same parameter succeeds.
  EXPECT_FALSE(EvalCorner(c, 0.5, &p, &t));
  ExpectPoint2(p, 2, 3, 0);
  EXPECT_TRUE(EvalCorner(c, 0.5, &p, nullptr));
  ASSERT_TRUE(EvalCorner(c, 0, nullptr, &t));
  ExpectPoint2(t, 1, 0, 0);
  // A parameter just past 1 is accepted as the end and yields the outgoing tangent.
  ASSERT_TRUE(EvalCorner(c, 1 + 1e-13, nullptr, &t));
  ExpectPoint2(t, 0, 1, 0);
  Point2 d[4] = {{9, 9}, {9, 9}, {9, 9}, {9, 9}};
  // Order 3 fills four entries: position, end tangent, then zeros, so the array needs order + 1
  // elements.
  EXPECT_TRUE(EvalCornerDerivs(c, 1, 3, d));
  ExpectPoint2(d[0], 2, 3, 0);
  ExpectPoint2(d[1], 0, 1, 0);
  ExpectPoint2(d[2], 0, 0, 0);
  ExpectPoint2(d[3], 0, 0, 0);
  EXPECT_FALSE(EvalCornerDerivs(c, 0.3, 1, d));
  FreeCornerPoint(c);
  FreeCornerPoint(nullptr);
}

}  // namespace
