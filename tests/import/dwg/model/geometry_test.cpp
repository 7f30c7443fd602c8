/*
 * Tests the geometry routines under the drawing model: boxes, extrusion axes, 4x3 matrices, line
 * intersections, number parsing and list helpers. Expected values are worked out by hand or come
 * from a second route to the same result, such as a transform followed by its inverse.
 * Table-driven cases feed the parameterised tests for intersections and number texts.
 */
#include "import/dwg/model/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace jv::dwg {
namespace {

void ExpectNear(const TFPoint& a, const TFPoint& b, double tol = 1e-9) {
  EXPECT_NEAR(a.X, b.X, tol);
  EXPECT_NEAR(a.Y, b.Y, tol);
  EXPECT_NEAR(a.Z, b.Z, tol);
}

// The bad box acts as the empty value for union: the first point sets all six sides, and later
// points only push them outwards. After (-1, 4, 0) the right side stays 3 and the bottom stays -2.
TEST(Boxes, UnitingAPointIntoTheBadBoxGivesThatPointsBox) {
  TFRect r = BadRect();
  EXPECT_TRUE(IsBadRect(r));
  ExpandFRect(r, {3, -2, 5});
  EXPECT_FALSE(IsBadRect(r));
  EXPECT_EQ(r.Left, 3);
  EXPECT_EQ(r.Right, 3);
  EXPECT_EQ(r.Top, -2);
  EXPECT_EQ(r.Bottom, -2);
  EXPECT_EQ(r.Z1, 5);
  EXPECT_EQ(r.Z2, 5);
  ExpandFRect(r, {-1, 4, 0});
  EXPECT_EQ(r.Left, -1);
  EXPECT_EQ(r.Top, 4);
  EXPECT_EQ(r.Z1, 0);
  EXPECT_EQ(r.Right, 3);
  EXPECT_EQ(r.Bottom, -2);
  EXPECT_EQ(r.Z2, 5);
}

TEST(Boxes, UnionWithAnInvalidBoxChangesNothing) {
  TFRect r = MakeFRect(0, 1, 0, 1, 0, 0);
  UnionFRect(r, BadRect());
  UnionFRect(r, MakeFRect(5, 0, 0, 4, 1, 0));  // Right < Left
  EXPECT_EQ(r.Left, 0);
  EXPECT_EQ(r.Right, 1);
  EXPECT_EQ(r.Top, 1);
  EXPECT_EQ(r.Bottom, 0);
  UnionFRect(r, MakeFRect(-2, 3, -1, 0, 2, 1));
  EXPECT_EQ(r.Left, -2);
  EXPECT_EQ(r.Top, 3);
  EXPECT_EQ(r.Z1, -1);
  EXPECT_EQ(r.Z2, 1);
}

// Left and right, and bottom and top, are swapped into order, but Z1 = 9 stays above Z2 = 2, so
// callers can't rely on ordered Z values afterwards.
TEST(Boxes, NormalizeLeavesZAlone) {
  TFRect r = MakeFRect(5, -1, 9, 1, 3, 2);
  NormalizeFRect(r);
  EXPECT_EQ(r.Left, 1);
  EXPECT_EQ(r.Right, 5);
  EXPECT_EQ(r.Top, 3);
  EXPECT_EQ(r.Bottom, -1);
  EXPECT_EQ(r.Z1, 9);
  EXPECT_EQ(r.Z2, 2);
}

// The turn is counterclockwise about the origin, not the box centre. The corners go to (0, 0), (h,
// h), (0, 2h) and (-h, h), and the new box encloses them.
TEST(Boxes, RotatingAUnitSquareBy45DegreesGivesItsDiamondBox) {
  TFRect r = FloatRect(0, 1, 1, 0);
  RotateFRect(r, 45);
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(r.Left, -h, 1e-12);
  EXPECT_NEAR(r.Right, h, 1e-12);
  EXPECT_NEAR(r.Top, 2 * h, 1e-12);
  EXPECT_NEAR(r.Bottom, 0, 1e-12);
}

TEST(Extrusion, ArbitraryAxesOfTheZAxisAreTheWorldAxes) {
  TFPoint ax, ay, az;
  DoNewAutoCADAxes({0, 0, 1}, ax, ay, az);
  ExpectNear(ax, {1, 0, 0});
  ExpectNear(ay, {0, 1, 0});
  ExpectNear(az, {0, 0, 1});
}

TEST(Extrusion, ANormalCloseToZTakesTheYAxisAsHelper) {
  // 0.01 < 1/64, so W = (0, 1, 0) and Ax = W x N = (1, 0, -0.01) normalised.
  const TFPoint n{0.01, 0, 1};
  TFPoint ax, ay, az;
  DoNewAutoCADAxes(n, ax, ay, az);
  const double l = std::sqrt(1 + 1e-4);
  ExpectNear(ax, {1 / l, 0, -0.01 / l}, 1e-12);
  // With 0.02 (>= 1/64) the helper is Z: Ax = Z x N = (0, 0.02, 0) -> (0, 1, 0).
  DoNewAutoCADAxes({0.02, 0, 1}, ax, ay, az);
  ExpectNear(ax, {0, 1, 0}, 1e-12);
}

TEST(Extrusion, ExtrusionUndoesPreExtrusion) {
  // The normals cover both choices of helper axis, a flipped Z and lengths other than one; the
  // round trip must restore the point for each of them.
  const TFPoint normals[] = {{0, 0, 1}, {0.01, 0, 1}, {1, 2, 3}, {0, -1, 0}, {-0.3, 0.2, -0.9}};
  for (const TFPoint& n : normals) {
    TFPoint p{3.5, -7.25, 2};
    DoPreExtrusion(p, n);
    DoExtrusion(p, n);
    ExpectNear(p, {3.5, -7.25, 2}, 1e-9);
  }
}

TEST(Extrusion, MatFromExtrTurnsAboutZFirst) {
  TFMatrix4x3 m;
  MatFromExtr({0, 0, 1}, m, 90);
  ExpectNear(PtXMat({1, 0, 0}, m), {0, 1, 0}, 1e-12);
  MatFromExtr({0, 0, -1}, m, 0);  // Ax = (-1, 0, 0) for the flipped normal
  // Ay remains (0, 1, 0) for this normal, so X and Z change sign while Y is kept.
  ExpectNear(PtXMat({1, 2, 3}, m), {-1, 2, -3}, 1e-12);
}

TEST(Extrusion, TurnAroundOfVector) {
  // The axis has length 2, yet the result keeps length 1: only the direction of the axis counts.
  ExpectNear(TurnAroundOfVector({1, 0, 0}, {0, 0, 2}, M_PI / 2), {0, 1, 0}, 1e-12);
  // A tiny angle or a zero axis returns the point as it was.
  const TFPoint p{1.5, 2, 3};
  const TFPoint q = TurnAroundOfVector(p, {0, 0, 1}, 1e-7);
  // Compared exactly, because a real turn by 1e-7 would change the coordinates by too little for
  // the usual tolerance to notice.
  EXPECT_EQ(q.X, p.X);
  EXPECT_EQ(q.Y, p.Y);
  EXPECT_EQ(q.Z, p.Z);
  ExpectNear(TurnAroundOfVector(p, {0, 0, 0}, 1), p, 0);
}

TEST(Extrusion, ViewTwistMatrixOfThePlanViewIsATurnAboutZ) {
  TFMatrix4x3 m;
  GetViewTwistMatrix({0, 0, 1}, m, 0);
  ExpectNear(PtXMat({2, 3, 4}, m), {2, 3, 4}, 1e-12);
  // Axes turned by -90 degrees: Ax = (0, -1, 0), Ay = (1, 0, 0) as columns.
  GetViewTwistMatrix({0, 0, 1}, m, 90);
  // Points are row vectors, so each result coordinate is the dot product with a column: (0, 1, 0)
  // gives -1 with Ax and 0 with Ay.
  ExpectNear(PtXMat({0, 1, 0}, m), {-1, 0, 0}, 1e-12);
}

// MatXMat(a, b) applies a first and b second; swapping the arguments gives a different transform.
// The fixed seed keeps the random matrices the same in each run.
TEST(Matrices, ProductEqualsApplyingOneAfterTheOther) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> u(-10, 10);
  for (int trial = 0; trial < 20; ++trial) {
    TFMatrix4x3 a, b;
    for (auto& row : a.M)
      for (double& v : row) v = u(rng);
    for (auto& row : b.M)
      for (double& v : row) v = u(rng);
    const TFMatrix4x3 ab = MatXMat(a, b);
    for (int k = 0; k < 5; ++k) {
      const TFPoint p{u(rng), u(rng), u(rng)};
      ExpectNear(PtXMat(p, ab), PtXMat(PtXMat(p, a), b), 1e-8);
    }
  }
}

TEST(Matrices, StdMatAndRotationTest) {
  const TFMatrix4x3 m = StdMat({2, 3, 4}, {1, 1, 1});
  // Scaling comes before the offset: 1 * 2 + 1 = 3, 1 * 3 + 1 = 4, 1 * 4 + 1 = 5.
  ExpectNear(PtXMat({1, 1, 1}, m), {3, 4, 5});
  EXPECT_FALSE(IsRotated(m));
  TFMatrix4x3 r;
  MatFromExtr({0, 0, 1}, r, 30);
  EXPECT_TRUE(IsRotated(r));
  // For this pure offset the transposed matrix acts as the inverse, so the origin lands on the
  // negated offset.
  const TFMatrix4x3 t = TransposeMat(StdMat({1, 1, 1}, {5, 6, 7}));
  ExpectNear(PtXMat({0, 0, 0}, t), {-5, -6, -7});
}

// One pair of lines with the expected result; point is compared only when mode is imPoint, so the
// other rows leave it empty.
struct IntersectionCase {
  const char* name;
  TcdLine l1, l2;
  TIntersectionMode mode;
  TFPoint point;
};
// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const IntersectionCase& c, std::ostream* os) { *os << c.name; }

class IntersectionTest : public testing::TestWithParam<IntersectionCase> {};

TEST_P(IntersectionTest, ModeAndPoint) {
  const IntersectionCase& c = GetParam();
  TIntersectionMode mode;
  const TFPoint p = GetIntersectingPoint(c.l1, c.l2, mode);
  EXPECT_EQ(mode, c.mode);
  if (c.mode == TIntersectionMode::imPoint) ExpectNear(p, c.point, 1e-12);
}

// The two points of a line only give its direction and position, and the line runs on past them:
// (0, 1)-(1, 2) is y = x + 1 and meets x = 3 at (3, 4), outside its own points. Verticals have
// rows of their own in either position, since their slope is infinite.
const IntersectionCase kIntersections[] = {
    {"crossing", {{0, 0, 0}, {2, 2, 0}}, {{0, 2, 0}, {2, 0, 0}}, TIntersectionMode::imPoint, {1, 1, 0}},
    // parallel distinct lines never meet
    {"parallel", {{0, 0, 0}, {1, 1, 0}}, {{0, 1, 0}, {1, 2, 0}}, TIntersectionMode::imNone, {}},
    {"same_line_twice", {{0, 0, 0}, {1, 1, 0}}, {{2, 2, 0}, {3, 3, 0}}, TIntersectionMode::imLine, {}},
    {"first_vertical", {{3, 0, 0}, {3, 5, 0}}, {{0, 1, 0}, {1, 2, 0}}, TIntersectionMode::imPoint, {3, 4, 0}},
    {"second_vertical", {{0, 1, 0}, {1, 2, 0}}, {{3, 0, 0}, {3, 5, 0}}, TIntersectionMode::imPoint, {3, 4, 0}},
    {"two_verticals", {{3, 0, 0}, {3, 5, 0}}, {{4, 0, 0}, {4, 5, 0}}, TIntersectionMode::imNone, {}},
    {"one_vertical_twice", {{3, 0, 0}, {3, 5, 0}}, {{3, 7, 0}, {3, 9, 0}}, TIntersectionMode::imLine, {}},
};
// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, IntersectionTest, testing::ValuesIn(kIntersections),
                         [](const auto& i) { return std::string(i.param.name); });

// Left and right are seen looking from A to B, so here positive Y is left. Points on the line
// itself are told apart further: behind A, beyond B, on either end, or between them.
TEST(Intersections, ClassifyPointAgainstASegment) {
  const TFPoint a{0, 0, 0}, b{2, 0, 0};
  EXPECT_EQ(ClassifyPoint({1, 1, 0}, a, b), 0);   // left
  EXPECT_EQ(ClassifyPoint({1, -1, 0}, a, b), 1);  // right
  EXPECT_EQ(ClassifyPoint({-1, 0, 0}, a, b), 3);  // behind A
  EXPECT_EQ(ClassifyPoint({3, 0, 0}, a, b), 2);   // beyond B
  EXPECT_EQ(ClassifyPoint(a, a, b), 5);
  EXPECT_EQ(ClassifyPoint(b, a, b), 6);
  EXPECT_EQ(ClassifyPoint({1, 0, 0}, a, b), 4);
}

TEST(Intersections, LineThroughABoxCrossesTwoSides) {
  TIntersectionMode mode;
  // The rectangle is given as left, top, right, bottom, so the line y = 1 enters at x = 0 and
  // leaves at x = 4.
  auto pts = GetIntresectingRectAndLine(FloatRect(0, 2, 4, 0), {{-1, 1, 0}, {5, 1, 0}}, mode);
  EXPECT_EQ(mode, TIntersectionMode::imPoint);
  ASSERT_EQ(pts.size(), 2u);
  ExpectNear(pts[0], {0, 1, 0});
  ExpectNear(pts[1], {4, 1, 0});
  pts = GetIntresectingRectAndLine(FloatRect(0, 2, 4, 0), {{-1, 5, 0}, {5, 5, 0}}, mode);
  EXPECT_EQ(mode, TIntersectionMode::imNone);
  EXPECT_TRUE(pts.empty());
}

struct NumberCase {
  const char* name;
  const char* text;
  double def, expected;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
class ConvToFloatTest : public testing::TestWithParam<NumberCase> {};
TEST_P(ConvToFloatTest, Value) {
  EXPECT_DOUBLE_EQ(ConvToFloatDef(GetParam().text, GetParam().def), GetParam().expected);
}
// The default of 7 differs from each parsed value, so a fallback can't pass for a successful
// parse. A number followed by letters counts up to the first letter, but a text without a leading
// number gives the default.
const NumberCase kNumbers[] = {
    {"plain", "2.5", 7, 2.5},
    {"exponent", "-1.5e2", 7, -150},
    {"non_numeric_gives_default", "abc", 7, 7},
    {"empty_gives_default", "", 7, 7},
    {"number_then_letters", "12.5mm", 7, 12.5},
    {"blanks_and_plus", " +3 ", 7, 3},
    {"nan_is_a_word", "nan", 7, 7},
    {"out_of_range", "1e999", 7, 7},
};
INSTANTIATE_TEST_SUITE_P(Texts, ConvToFloatTest, testing::ValuesIn(kNumbers),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Numbers, SmallRoutines) {
  // Direct proportion gives 2 * 10 / 4 = 5 and the inverse one 4 * 10 / 2 = 20. A zero first
  // argument would divide by zero in the inverse form, and the third argument comes back instead.
  EXPECT_DOUBLE_EQ(Proportional(2, 4, 10, false), 5);
  EXPECT_DOUBLE_EQ(Proportional(2, 4, 10, true), 20);
  EXPECT_DOUBLE_EQ(Proportional(0, 4, 10, true), 10);
  EXPECT_FALSE(PointsDiffer({1, 1, 1}, {1 + 1e-7, 1, 1}));
  EXPECT_TRUE(PointsDiffer({1, 1, 1}, {1, 1, 1 + 1e-5}));
  EXPECT_FALSE(IsExtruded({0, 0, 1}));
  EXPECT_TRUE(IsExtruded({0, 0, -1}));
  EXPECT_FALSE(IsNonZero({0, 0, 0}));
  EXPECT_DOUBLE_EQ(Length2D({3, 4, 12}), 5);
  // The argument lies just above 1, as rounding can leave it, where std::acos would return NaN.
  EXPECT_NEAR(CDArcCos(1.0000000001), 0, 1e-4);
}

TEST(Lists, GetVertexScalesInPlaceAndRefusesOutOfRange) {
  std::vector<TFPoint> pts{{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(GetVertex(&pts, 2, 2), nullptr);
  EXPECT_EQ(GetVertex(&pts, -1, 2), nullptr);
  // X and Y are doubled but Z stays 6. The change is made in the caller's list, as the check of
  // pts[1] shows.
  TFPoint* v = GetVertex(&pts, 1, 2);
  ASSERT_NE(v, nullptr);
  ExpectNear(*v, {8, 10, 6});
  ExpectNear(pts[1], {8, 10, 6});
}

TEST(Lists, SortAndBinarySearch) {
  std::vector<TFPoint> pts{{5, 0, 0}, {1, 0, 0}, {4, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 0, 0}};
  // Both bounds are inclusive: 5 is the index of the last of six elements.
  SortList(pts, CompareFPointByXCoord, 0, 5);
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_LE(pts[i - 1].X, pts[i].X);
  int index = -1;
  EXPECT_TRUE(BinSearch(pts, CompareFPointByXCoord, index, TFPoint{4, 0, 0}));
  EXPECT_EQ(pts[index].X, 4);
  EXPECT_FALSE(BinSearch(pts, CompareFPointByXCoord, index, TFPoint{3.5, 0, 0}));
  // The sorted X values are 1, 1, 2, 3, 4, 5, so 3.5 belongs at index 4. A failed search still
  // sets index, to 0 for an empty list.
  EXPECT_EQ(index, 4);  // insertion point before 4
  std::vector<TFPoint> empty;
  EXPECT_FALSE(BinSearch(empty, CompareFPointByXCoord, index, TFPoint{}));
  EXPECT_EQ(index, 0);
}

}  // namespace
}  // namespace jv::dwg
