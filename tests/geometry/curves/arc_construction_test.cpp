#include "geometry/curves/arc_construction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>

#include "geometry/base/tolerances.h"
#include "random_arcs.h"
#include "tests/pi.h"

namespace {

const double kTan8 = std::tan(kPi / 8);      // quarter circle
const double kTan3_8 = std::tan(3 * kPi / 8);  // three quarters

struct ArcFree {
  void operator()(BulgeArc* a) const { FreeBulgeArc(a); }
};
using ArcOwner = std::unique_ptr<BulgeArc, ArcFree>;

void ExpectArc(const ArcGeom& g, double x0, double y0, double b, double x1, double y1,
               double tol = 1e-9) {
  EXPECT_NEAR(g.x0, x0, tol);
  EXPECT_NEAR(g.y0, y0, tol);
  EXPECT_NEAR(g.b, b, tol);
  EXPECT_NEAR(g.x1, x1, tol);
  EXPECT_NEAR(g.y1, y1, tol);
}

struct FromCentreCase {
  const char* name;
  double radius, sweep;
  int direction;
  ArcGeom want;
  double rangeEnd;
  bool degenerate;
};
void PrintTo(const FromCentreCase& c, std::ostream* os) { *os << c.name; }

class FromCentre : public testing::TestWithParam<FromCentreCase> {};

TEST_P(FromCentre, EndsBulgeAndRange) {
  const auto& k = GetParam();
  const Point2 origin{0, 0};
  BulgeArc arc;
  EXPECT_EQ(SetArcFromCentre(&origin, k.radius, 0, k.sweep, k.direction, &arc), k.rangeEnd);
  ExpectArc(arc, k.want.x0, k.want.y0, k.want.b, k.want.x1, k.want.y1);
  EXPECT_EQ(arc.degenerate != 0, k.degenerate);
}

const FromCentreCase kFromCentre[] = {
    {"quarter_ccw", 1, kPi / 2, 1, {1, 0, kTan8, 0, 1}, 1, false},
    // a full sweep is stored as its first half with the range 0..2
    {"full_circle", 1, 2 * kPi, 1, {1, 0, 1, -1, 0}, 2, false},
    {"quarter_cw", 1, kPi / 2, -1, {1, 0, -kTan8, 0, -1}, 1, false},
    // any direction other than 1 is clockwise
    {"direction_zero_is_cw", 1, kPi / 2, 0, {1, 0, -kTan8, 0, -1}, 1, false},
    // zero radius: a carrier of radius 0.5 (chord 1 at the start tolerances)
    {"zero_radius_half", 0, kPi, 1, {0.5, 0, 1, -0.5, 0}, 1, true},
};
INSTANTIATE_TEST_SUITE_P(ArcConstruction, FromCentre, testing::ValuesIn(kFromCentre),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ArcConstruction, CirclesAndTheirDegenerateForms) {
  const Point2 c{2, 3};
  BulgeArc arc;
  ExpectArc(*SetCircle(&c, 4, &arc), 6, 3, 1, -2, 3);
  EXPECT_EQ(arc.degenerate, 0);
  SetCircle(&c, 0, &arc);  // carrier radius 1 = 0.1 · the tolerance ratio
  EXPECT_EQ(arc.degenerate, 1);
  EXPECT_NEAR(ArcRadius(&arc), 1, 1e-12);
  Point2 centre;
  BulgeArcCentre(&arc, &centre);
  EXPECT_NEAR(centre.x, 2, 1e-12);
  const Point2 p{2, 5};
  ExpectArc(*SetCircleThroughPoint(&c, &p, &arc), 2, 5, 1, 2, 1);
  EXPECT_EQ(arc.degenerate, 0);
  SetCircleThroughPoint(&c, &c, &arc);
  EXPECT_EQ(arc.degenerate, 1);
  ArcOwner owned(NewCircle(&c, 4));
  ASSERT_TRUE(owned);
  EXPECT_NEAR(BulgeArcLength(owned.get(), 0, 2), 8 * kPi, 1e-12);
}

TEST(ArcConstruction, ThreePointArcs) {
  const Point2 s{1, 0}, m{0, -1}, e{0, 1};
  ArcOwner arc(NewArcThrough(&s, &m, &e));
  ASSERT_TRUE(arc);
  // the clockwise three-quarter arc
  EXPECT_NEAR(arc->b, -2.414214, 1e-6);
  EXPECT_NEAR(arc->b, -kTan3_8, 1e-12);
  EXPECT_EQ(arc->degenerate, 0);
  const Point2 right{0.8, 0.8};
  ArcGeom g;
  EXPECT_GT(ArcGeomThrough(&s, &right, &e, &g)->b, 0);  // middle right of the chord: ccw
  const Point2 onChord{0.5, 0.5};
  EXPECT_EQ(ArcGeomThrough(&s, &onChord, &e, &g)->b, 0);
  // all three points on one spot: no chord, a straight (empty) arc instead of NaN
  EXPECT_EQ(ArcGeomThrough(&s, &m, &s, &g)->b, 0);
}

TEST(ArcConstruction, TangentArcs) {
  const Point2 s{1, 0}, t{0, 1}, e{-1, 0};
  ArcOwner half(NewTangentArc(&s, &t, &e));
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->b, 1, 1e-12);
  EXPECT_EQ(NewTangentArc(&s, &t, &s), nullptr);
  const Point2 zero{0, 0};
  EXPECT_EQ(NewTangentArc(&s, &zero, &e), nullptr);
  // a tangent straight back at the start would need a whole circle
  const Point2 back{1, 0};
  EXPECT_EQ(NewTangentArc(&s, &back, &e), nullptr);
  ArcGeom g;
  EXPECT_EQ(TangentArcGeom(&s, &zero, &e, &g), nullptr);
  EXPECT_EQ(g.b, 0);
  // end tangent (0, -1) at (-1, 0): the same half circle
  const Point2 down{0, -1};
  ArcOwner toEnd(NewTangentArcToEnd(&s, &e, &down));
  ASSERT_TRUE(toEnd);
  ExpectArc(*toEnd, 1, 0, 1, -1, 0);
}

struct AroundCentreCase {
  const char* name;
  Point2 s, e;
  int direction;
  double bulge;
};
void PrintTo(const AroundCentreCase& c, std::ostream* os) { *os << c.name; }

class AroundCentre : public testing::TestWithParam<AroundCentreCase> {};

TEST_P(AroundCentre, TurnsTheAskedWay) {
  const auto& k = GetParam();
  const Point2 c{0, 0};
  ArcOwner arc(NewArcAroundCentre(&c, &k.s, &k.e, k.direction));
  ASSERT_TRUE(arc);
  EXPECT_NEAR(arc->b, k.bulge, 1e-9);
  EXPECT_NEAR(arc->x0, k.s.x, 0);
  EXPECT_NEAR(arc->y1, k.e.y, 0);
}

const AroundCentreCase kAroundCentre[] = {
    {"short_way_ccw", {1, 0}, {0, 1}, 1, kTan8},
    {"long_way_cw", {1, 0}, {0, 1}, -1, -kTan3_8},
    {"long_way_ccw", {0, 1}, {1, 0}, 1, kTan3_8},
    {"opposite_ccw", {1, 0}, {-1, 0}, 1, 1},
    {"opposite_cw", {1, 0}, {-1, 0}, -1, -1},
    // unequal radii: leave the start square to its radius
    {"unequal_radii", {1, 0}, {-3, 0}, 1, 1},
};
INSTANTIATE_TEST_SUITE_P(ArcConstruction, AroundCentre, testing::ValuesIn(kAroundCentre),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ArcConstruction, ArcsAroundCorners) {
  const Point2 c{0, 0}, east{2, 0}, north{0, 5}, south{0, -1}, west{-1, 0};
  // a left turn: the offset side (right) is outside, a quarter ccw arc
  ArcOwner left(NewArcAroundCorner(&c, 1, &east, &north));
  ASSERT_TRUE(left);
  ExpectArc(*left, 0, -1, kTan8, 1, 0);
  EXPECT_EQ(left->degenerate, 0);
  // a right turn gives the clockwise quarter
  ArcOwner right(NewArcAroundCorner(&c, 1, &east, &south));
  ExpectArc(*right, 0, -1, -kTan8, -1, 0);
  // a U-turn: the half circle, counter-clockwise
  ArcOwner back(NewArcAroundCorner(&c, 1, &east, &west));
  ExpectArc(*back, 0, -1, 1, 0, 1);
  // a zero radius is flagged, the carrier keeps radius 1
  ArcOwner point(NewArcAroundCorner(&c, 0, &east, &north));
  EXPECT_EQ(point->degenerate, 1);
  EXPECT_NEAR(ArcRadius(point.get()), 1, 1e-12);
}

TEST(ArcConstruction, ArcFromTangentPointsIsFlagged) {
  const Point2 p{0, 0}, q{0, 0}, east{3, 0}, north{0, 1};
  ArcOwner arc(NewArcFromTangentPoints(&p, &q, &east, &north, 2));
  ASSERT_TRUE(arc);
  ExpectArc(*arc, 0, -2, kTan8, 2, 0);
  EXPECT_EQ(arc->degenerate, 1);
  // a U-turn: a half circle instead of 0/0
  const Point2 west{-1, 0};
  ArcOwner uTurn(NewArcFromTangentPoints(&p, &q, &east, &west, 1));
  ASSERT_TRUE(uTurn);
  EXPECT_EQ(uTurn->b, 1);
}

TEST(ArcConstruction, ArcFromTwoTangents) {
  const Point2 s{1, 0}, e{0, 1};
  const Point2 ts{0, 2}, te{-1, 0};
  ArcOwner quarter(NewArcFromTwoTangents(&s, &ts, &e, &te));
  ASSERT_TRUE(quarter);
  EXPECT_NEAR(quarter->b, kTan8, 1e-12);
  // tangents square to the chord: the half circle (the half-angle of 90° is 1)
  const Point2 w{-1, 0}, up{0, 1}, down{0, -1};
  ArcOwner half(NewArcFromTwoTangents(&s, &up, &w, &down));
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->b, 1, 1e-12);
  // past a right angle to the chord: the three-quarter arc, still the same way round
  const Point2 p0{1, 0}, p1{0, -1};
  const Point2 t0{0, 1}, t1{1, 0};
  ArcOwner big(NewArcFromTwoTangents(&p0, &t0, &p1, &t1));
  ASSERT_TRUE(big);
  EXPECT_NEAR(big->b, kTan3_8, 1e-12);
  // a tangent along the chord asks for no arc at all
  const Point2 along{-1, 1};
  EXPECT_EQ(NewArcFromTwoTangents(&s, &along, &e, &along), nullptr);
  EXPECT_EQ(NewArcFromTwoTangents(&s, &ts, &s, &te), nullptr);
}

TEST(ArcOffset, QuarterArcOffsetsAndCollapses) {
  const ArcGeom q{1, 0, kTan8, 0, 1};
  ArcGeom out;
  ASSERT_TRUE(OffsetArc(&q, -0.5, &out));
  EXPECT_NEAR(ArcRadius(&out), 0.5, 1e-12);
  ExpectArc(out, 0.5, 0, kTan8, 0, 0.5, 1e-12);
  ASSERT_TRUE(OffsetArc(&q, 2, &out));
  EXPECT_NEAR(ArcRadius(&out), 3, 1e-12);
  EXPECT_FALSE(OffsetArc(&q, -1, &out));
  EXPECT_FALSE(OffsetArc(&q, -1.5, &out));

  BulgeArc arc;
  static_cast<ArcGeom&>(arc) = q;
  arc.degenerate = 0;
  BulgeArc collapsed;
  EXPECT_TRUE(OffsetBulgeArc(&arc, -1, &collapsed));
  EXPECT_EQ(collapsed.degenerate, 1);
  Point2 p;
  EvalBulgeArc(&collapsed, 0.3, &p, nullptr);
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 0, 1e-12);
  // in place, the collapse still keeps the original carrier
  EXPECT_TRUE(OffsetBulgeArc(&arc, -1, &arc));
  EXPECT_EQ(arc.degenerate, 1);
  EXPECT_NEAR(ArcRadius(&arc), 1, 1e-12);
  // and the point grows back into an arc of radius |dist| with the same sweep
  BulgeArc grown;
  EXPECT_TRUE(OffsetBulgeArc(&arc, 0.25, &grown));
  EXPECT_EQ(grown.degenerate, 0);
  ExpectArc(grown, 0.25, 0, kTan8, 0, 0.25, 1e-12);
  EXPECT_FALSE(OffsetBulgeArc(&arc, -0.25, &grown));
}

TEST(ArcOffset, ClockwiseArcsCollapseOnTheOtherSide) {
  const ArcGeom cw{1, 0, -kTan8, 0, -1};
  ArcGeom out;
  EXPECT_TRUE(OffsetArc(&cw, -3, &out));  // to the left of travel: outward
  EXPECT_NEAR(ArcRadius(&out), 4, 1e-12);
  EXPECT_FALSE(OffsetArc(&cw, 1, &out));
  const ArcGeom dot{1, 1, 1, 1, 1};
  out = {9, 9, 9, 9, 9};
  EXPECT_FALSE(OffsetArc(&dot, 1, &out));
  EXPECT_EQ(out.x0, 9);  // no chord: untouched
}

TEST(ArcOffset, RandomArcsOffsetToConcentricArcs) {
  RandomArcs gen(7);
  for (int i = 0; i < 200; ++i) {
    const ArcSpec s = gen.Next();
    const ArcGeom g = ArcOf(s);
    const double dist = gen.Uniform(-0.9, 0.9) * s.radius;
    ArcGeom out;
    ASSERT_TRUE(OffsetArc(&g, dist, &out));
    // right of travel is outward on a counter-clockwise arc
    const double want = s.radius + (s.sweep > 0 ? dist : -dist);
    const double scale = std::max(1.0, std::hypot(s.centre.x, s.centre.y));
    EXPECT_NEAR(ArcRadius(&out), want, 1e-9 * scale);
    Point2 c;
    ArcCentre(&out, &c);
    EXPECT_NEAR(c.x, s.centre.x, 1e-9 * scale);
    EXPECT_NEAR(c.y, s.centre.y, 1e-9 * scale);
    ArcGeom scaled;
    ScaleArcAboutCentre(&g, want, &scaled);
    ExpectArc(scaled, out.x0, out.y0, out.b, out.x1, out.y1, 1e-9 * scale);
  }
}

TEST(ArcTransforms, OnlySimilaritiesMapArcs) {
  const ArcGeom q{1, 0, kTan8, 0, 1};
  ArcGeom out{9, 9, 9, 9, 9};
  const AffineTransform stretch{2, 0, 0, 0, 1, 0};
  EXPECT_FALSE(TransformArc(&q, &stretch, &out));
  EXPECT_EQ(out.x0, 9);
  const AffineTransform rotation{0, -1, 0, 1, 0, 0};
  ASSERT_TRUE(TransformArc(&q, &rotation, &out));
  ExpectArc(out, 0, 1, kTan8, -1, 0, 1e-12);
  const AffineTransform mirror{1, 0, 0, 0, -1, 0};
  ASSERT_TRUE(TransformArc(&q, &mirror, &out));
  ExpectArc(out, 1, 0, -kTan8, 0, -1, 1e-12);
  BulgeArc arc;
  static_cast<ArcGeom&>(arc) = q;
  arc.degenerate = 1;
  BulgeArc mapped;
  ASSERT_TRUE(TransformBulgeArc(&arc, &rotation, &mapped));
  EXPECT_EQ(mapped.degenerate, 1);
  EXPECT_FALSE(TransformBulgeArc(&arc, &stretch, &mapped));
}

TEST(ArcTransforms, RigidMovesKeepOrFlipTheBulge) {
  const ArcGeom q{1, 0, kTan8, 0, 1};
  ArcGeom out;
  const Point2 v{1, 2}, origin{0, 0}, nx{1, 0};
  ExpectArc(*TranslateArc(&q, &v, &out), 2, 2, kTan8, 1, 3, 1e-12);
  ExpectArc(*ScaleArc(&q, &v, -2, &out), -1, 2, kTan8, 1, 0, 1e-12);
  ExpectArc(*RotateArc(&q, &origin, -1, 0, &out), -1, 0, kTan8, 0, -1, 1e-12);
  ExpectArc(*MirrorArc(&q, &origin, &nx, &out), -1, 0, -kTan8, 0, 1, 1e-12);
  BulgeArc arc;
  static_cast<ArcGeom&>(arc) = q;
  arc.degenerate = 1;
  BulgeArc moved;
  EXPECT_EQ(MirrorBulgeArc(&arc, &origin, &nx, &moved)->degenerate, 1);
  EXPECT_EQ(TranslateBulgeArc(&arc, &v, &moved)->degenerate, 1);
  EXPECT_EQ(RotateBulgeArc(&arc, &origin, 0, 1, &moved)->degenerate, 1);
  EXPECT_EQ(ScaleBulgeArc(&arc, &v, 3, &moved)->degenerate, 1);
}

}  // namespace
