#include "geometry/base/fillet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "geometry/base/curve_query.h"
#include "tests/pi.h"

namespace {

CurveOwner FilletLine(double x1, double y1, double x2, double y2) {
  const Point2 p = {x1, y1}, q = {x2, y2};
  return CurveOwner(NewLineCurve(&p, &q));
}

double Dist(const Point2& p, double x, double y) { return std::hypot(p.x - x, p.y - y); }

struct CornerCase {
  const char* name;
  double angle;        // between the two lines leaving the corner at the origin
  bool reverseFirst;   // the first line ends at the corner instead of starting there
  double touch;        // r cot(angle / 2)
  double centre;       // r / sin(angle / 2)
};

class FilletAtCorner : public testing::TestWithParam<CornerCase> {};

TEST_P(FilletAtCorner, TouchPointsAndCentre) {
  const auto& k = GetParam();
  CurveOwner a = k.reverseFirst ? FilletLine(10, 0, 0, 0) : FilletLine(0, 0, 10, 0);
  CurveOwner b = FilletLine(0, 0, 10 * std::cos(k.angle), 10 * std::sin(k.angle));
  Point2 ta, tb, centre;
  CurveParam pa, pb;
  ASSERT_TRUE(FilletCurves(a.get(), b.get(), 1, &pa, &pb, &ta, &tb, &centre));
  EXPECT_NEAR(Dist(ta, 0, 0), k.touch, 1e-9);
  EXPECT_NEAR(Dist(tb, 0, 0), k.touch, 1e-9);
  EXPECT_NEAR(Dist(centre, 0, 0), k.centre, 1e-9);
  EXPECT_NEAR(Dist(centre, ta.x, ta.y), 1, 1e-9);
  EXPECT_NEAR(ta.y, 0, 1e-12);  // on the first line
  Point2 onA;
  EvalCurvePoint(a.get(), &pa, &onA);
  EXPECT_NEAR(Dist(onA, ta.x, ta.y), 0, 1e-9);
}

const CornerCase kCorners[] = {
    {"right_angle", kPi / 2, false, 1, std::sqrt(2.0)},
    {"sixty_degrees", kPi / 3, false, std::sqrt(3.0), 2},
    // the chosen end of the first line is its end: the parameter moves back
    {"right_angle_first_reversed", kPi / 2, true, 1, std::sqrt(2.0)},
    {"obtuse", 2 * kPi / 3, false, 1 / std::sqrt(3.0), 2 / std::sqrt(3.0)},
};
INSTANTIATE_TEST_SUITE_P(Cases, FilletAtCorner, testing::ValuesIn(kCorners),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Fillet, ParallelEndsFail) {
  CurveOwner a = FilletLine(0, 0, 10, 0), b = FilletLine(0, 1, 10, 1);
  Point2 centre;
  EXPECT_FALSE(FilletCurves(a.get(), b.get(), 1, nullptr, nullptr, nullptr, nullptr, &centre));
}

TEST(Fillet, LinesThatDoNotMeet) {
  // (1, 0)..(10, 0) and (0, 1)..(0, 10) would meet at the origin.
  CurveOwner a = FilletLine(1, 0, 10, 0), b = FilletLine(0, 1, 0, 10);
  Point2 ta, tb, centre;
  ASSERT_TRUE(FilletCurves(a.get(), b.get(), 2, nullptr, nullptr, &ta, &tb, &centre));
  EXPECT_NEAR(Dist(ta, 2, 0), 0, 1e-9);
  EXPECT_NEAR(Dist(tb, 0, 2), 0, 1e-9);
  EXPECT_NEAR(Dist(centre, 2, 2), 0, 1e-9);
}

TEST(Fillet, StartFromTheSharedCorner) {
  CurveOwner a = FilletLine(0, 0, 10, 0), b = FilletLine(0, 0, 0, 10);
  CurveParam pa = a->start, pb = b->start;
  Point2 centre;
  ASSERT_TRUE(FilletFromGuess(a.get(), &pa, b.get(), &pb, 1, nullptr, nullptr, &centre));
  EXPECT_NEAR(pa.t, 0.1, 1e-12);
  EXPECT_NEAR(pb.t, 0.1, 1e-12);
  EXPECT_NEAR(Dist(centre, 1, 1), 0, 1e-9);

  // leaving the corner in the same direction is a cusp
  CurveOwner c = FilletLine(0, 0, 5, 0);
  pa = a->start;
  CurveParam pc = c->start;
  EXPECT_FALSE(FilletFromGuess(a.get(), &pa, c.get(), &pc, 1, nullptr, nullptr, &centre));
  // meeting away from both ends is not a corner start
  pa = {0.5, 1};
  CurveOwner d = FilletLine(5, -5, 5, 5);
  CurveParam pd = {0.5, 1};
  EXPECT_FALSE(FilletFromGuess(a.get(), &pa, d.get(), &pd, 1, nullptr, nullptr, &centre));
}

TEST(Fillet, ArcAndLineFromTheirSharedCorner) {
  // The circle of radius 2 about (0, 2) from its lowest point (0, 0) to
  // (2, 2), and the line from (0, 0) down along y = x. The fillet of radius 1
  // touches the circle from outside: its centre lies 3 from (0, 2) and 1 from
  // the line, on the side where x - y = sqrt 2.
  const Point2 c = {0, 2};
  CurveOwner circle(NewCircleCurve(&c, 2));
  SetCurveRangeT(circle.get(), 1.5, 2);
  CurveOwner line = FilletLine(0, 0, -10, -10);
  Point2 ta, tb, centre;
  CurveParam pa = circle->start, pb = line->start;
  ASSERT_TRUE(FilletFromGuess(circle.get(), &pa, line.get(), &pb, 1, &ta, &tb, &centre));
  EXPECT_GT(pa.t, 1.5);  // moved into the arc
  EXPECT_EQ(pa.j, 1);
  EXPECT_NEAR(Dist(centre, 0, 2), 3, 1e-9);
  EXPECT_NEAR(centre.x - centre.y, std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(Dist(ta, 0, 2), 2, 1e-9);
  EXPECT_NEAR(Dist(ta, centre.x, centre.y), 1, 1e-9);
  EXPECT_NEAR(tb.x, tb.y, 1e-9);
  EXPECT_NEAR(Dist(tb, centre.x, centre.y), 1, 1e-9);
}

}  // namespace
