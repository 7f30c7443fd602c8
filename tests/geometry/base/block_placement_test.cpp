// The map an insert places its block by, and what circles, arcs and texts
// become through it: the one placement File > Open and the DXF-read item
// share. The DXF-read item once moved and scaled points only, so that a
// turned block came in unturned and a mirrored arc ran the wrong way.
#include "geometry/base/block_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using jv::PlanePoint;

constexpr double kPi = std::numbers::pi;
constexpr double kFlat[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// The plane of the normal (0, 0, -1) by the arbitrary-axis rule: a
// mirrored part seen from below.
constexpr double kFromBelow[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};

struct PlacementRow {
  const char* name;
  double base[3], scale[3], degrees;
  const double (*axes)[3];
  double at[3];
  PlanePoint from, to;  // a point of the block and where it lands
};

class InsertPlacement : public testing::TestWithParam<PlacementRow> {};

TEST_P(InsertPlacement, PutsTheBlockPointWhereTheInsertSays) {
  const PlacementRow& row = GetParam();
  const jv::SpaceMap map = jv::InsertPlacement({}, row.base, row.scale, row.degrees, row.axes, row.at);
  const PlanePoint p = jv::MapPoint(map, row.from.x, row.from.y);
  EXPECT_NEAR(p.x, row.to.x, 1e-9);
  EXPECT_NEAR(p.y, row.to.y, 1e-9);
}

const PlacementRow kPlacements[] = {
    // insert_rotation.dxf: scale 2, turned 90 degrees, at (100, 100).
    {"turned_and_scaled", {0, 0, 0}, {2, 2, 1}, 90, kFlat, {100, 100, 0}, {10, 0}, {100, 120}},
    {"mirrored_in_x", {0, 0, 0}, {-1, 1, 1}, 0, kFlat, {200, 100, 0}, {10, 0}, {190, 100}},
    {"base_point_taken_off", {5, 5, 0}, {1, 1, 1}, 0, kFlat, {0, 0, 0}, {5, 5}, {0, 0}},
    {"stretched_then_turned", {0, 0, 0}, {3, 1, 1}, 90, kFlat, {0, 0, 0}, {1, 1}, {-1, 3}},
    {"seen_from_below", {0, 0, 0}, {1, 1, 1}, 0, kFromBelow, {-50, 0, 0}, {10, 0}, {-60, 0}},
};
INSTANTIATE_TEST_SUITE_P(Inserts, InsertPlacement, testing::ValuesIn(kPlacements),
                         [](const auto& i) { return std::string(i.param.name); });

struct CurveRow {
  const char* name;
  double ux, uy, vx, vy, t0, t1;
  bool full;
  bool round;
  double a, b, start, end;  // half axes; world angles of a round one, else parameters
};

class ConjugateCurve : public testing::TestWithParam<CurveRow> {};

TEST_P(ConjugateCurve, IsTheCircleArcOrEllipseOfTheImage) {
  const CurveRow& row = GetParam();
  const jv::PlaneCurve c = jv::CurveOfConjugates(0, 0, row.ux, row.uy, row.vx, row.vy, row.t0, row.t1, row.full);
  ASSERT_TRUE(c.drawn);
  EXPECT_EQ(c.round, row.round);
  EXPECT_NEAR(c.a, row.a, 1e-9);
  EXPECT_NEAR(c.b, row.b, 1e-9);
  // Angles and parameters compare by the directions they give.
  const auto on = [](double t) { return PlanePoint{std::cos(t), std::sin(t)}; };
  EXPECT_NEAR(on(c.t0).x, on(row.start).x, 1e-9);
  EXPECT_NEAR(on(c.t0).y, on(row.start).y, 1e-9);
  EXPECT_NEAR(on(c.t1).x, on(row.end).x, 1e-9);
  EXPECT_NEAR(on(c.t1).y, on(row.end).y, 1e-9);
  EXPECT_NEAR(c.t1 - c.t0, row.end - row.start, 1e-9);
}

const CurveRow kCurves[] = {
    // A circle of radius 2 scaled (2, 1) is an ellipse of half axes 4 and 2.
    {"circle_stretched", 4, 0, 0, 2, 0, 2 * kPi, true, false, 4, 2, 0, 2 * kPi},
    // The arc of radius 5 from 0 to 90 degrees, mirrored in X: from 90 to 180.
    {"arc_mirrored", -5, 0, 0, 5, 0, kPi / 2, false, true, 5, 5, kPi / 2, kPi},
    // Scaled 2 and turned 90 degrees: radius 10, from 90 to 180.
    {"arc_turned_and_scaled", 0, 10, -10, 0, 0, kPi / 2, false, true, 10, 10, kPi / 2, kPi},
    {"arc_as_it_stands", 1, 0, 0, 1, 0.5, 1.5, false, true, 1, 1, 0.5, 1.5},
};
INSTANTIATE_TEST_SUITE_P(Curves, ConjugateCurve, testing::ValuesIn(kCurves),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ConjugateCurve, AFlatImageDrawsNothing) {
  EXPECT_FALSE(jv::CurveOfConjugates(0, 0, 1, 0, 2, 0, 0, 1, false).drawn);
}

struct TextRow {
  const char* name;
  PlanePoint along, up;
  bool mirrored;
  double angle, heightScale, widthFactor;  // the width factor of a text of factor 1
};

class PlacedText : public testing::TestWithParam<TextRow> {};

TEST_P(PlacedText, TakesItsAngleHeightAndMirrorFromTheMap) {
  const TextRow& row = GetParam();
  const jv::PlacedText t = jv::TextThrough(row.along, row.up);
  ASSERT_TRUE(t.drawn);
  EXPECT_EQ(t.mirrored, row.mirrored);
  EXPECT_NEAR(t.angle, row.angle, 1e-12);
  EXPECT_NEAR(t.heightScale, row.heightScale, 1e-12);
  EXPECT_NEAR(jv::WidthFactorThrough(t, 1), row.widthFactor, 1e-12);
  // A mirrored note starts at the far end of the text it stands for.
  const PlanePoint start = jv::NoteStart(t, {0, 0}, 10);
  EXPECT_NEAR(start.x, row.mirrored ? 10 * row.along.x / std::hypot(row.along.x, row.along.y) : 0, 1e-12);
}

const TextRow kTexts[] = {
    {"turned_and_scaled", {0, 3}, {-3, 0}, false, kPi / 2, 3, 1},
    {"mirrored_in_x", {-1, 0}, {0, 1}, true, 0, 1, 1},
    {"stretched_along", {2, 0}, {0, 1}, false, 0, 1, 2},
    {"upside_down_doubled", {1, 0}, {0, -2}, true, -kPi, 2, 0.5},
};
INSTANTIATE_TEST_SUITE_P(Texts, PlacedText, testing::ValuesIn(kTexts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PlacedText, AFlatteningMapDrawsNothing) { EXPECT_FALSE(jv::TextThrough({1, 0}, {0, 0}).drawn); }

// The plane an entity is drawn in, by its extrusion: the axes ezdxf's OCS
// gives for the same normal (its ux, uy, uz). The rule is decided on the
// unit normal: (0.02, 0, 2) lies near the world's Z and takes its X from
// the world's Y, which the CAD engine once decided on the normal as the
// file gives it, turning such an entity a quarter. A normal of no length
// leaves the world's own plane.
struct PlaneRow {
  const char* name;
  double normal[3];
  double axes[3][3];
};
class PlaneAxes : public testing::TestWithParam<PlaneRow> {};
TEST_P(PlaneAxes, AreThoseOfTheArbitraryAxisRule) {
  double rows[3][3];
  jv::PlaneAxes(GetParam().normal, rows);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(rows[i][j], GetParam().axes[i][j], 1e-12) << i << "," << j;
  // The entity's own map takes its points along the same axes.
  const jv::SpaceMap map = jv::PlanePlacement(GetParam().normal);
  const PlanePoint p = jv::MapPoint(map, 1, 2, 3);
  EXPECT_NEAR(p.x, rows[0][0] + 2 * rows[1][0] + 3 * rows[2][0], 1e-12);
  EXPECT_NEAR(p.y, rows[0][1] + 2 * rows[1][1] + 3 * rows[2][1], 1e-12);
}
const PlaneRow kPlanes[] = {
    {"world", {0, 0, 1}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"seen_from_below", {0, 0, -1}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
    {"along_x", {1, 0, 0}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
    {"near_z_not_of_unit_length",
     {0.02, 0, 2},
     {{0.999950003749688, 0, -0.009999500037497}, {0, 1, 0}, {0.009999500037497, 0, 0.999950003749688}}},
    {"tilted", {0.6, 0, 0.8}, {{0, 1, 0}, {-0.8, 0, 0.6}, {0.6, 0, 0.8}}},
    {"tilted_not_of_unit_length", {0, -3, 4}, {{1, 0, 0}, {0, 0.8, 0.6}, {0, -0.6, 0.8}}},
    {"nearly_from_below",
     {1e-3, 1e-3, -1},
     {{-0.999999500000375, 0, -0.0009999995},
      {-9.999985e-07, 0.999999500000875, 0.000999998500002},
      {0.000999999000001, 0.000999999000001, -0.9999990000015}}},
    {"no_length", {0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"past_the_doubles", {1e200, 1e200, 1e200}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
};
INSTANTIATE_TEST_SUITE_P(Planes, PlaneAxes, testing::ValuesIn(kPlanes),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
