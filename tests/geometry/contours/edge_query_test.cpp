#include "geometry/contours/edge_query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "geometry/base/tolerances.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

constexpr double kPi = std::numbers::pi;
const double kQuarterBulge = std::tan(kPi / 8);

TEST(EdgeEnds, BackwardEdgeRunsAgainstItsCurve) {
  // the curve is stored from (10,0) to (0,0); the edge travels the other way
  Edge* e = LineEdge(10, 0, 0, 0, -1);
  Point2 s, t, tangent;
  ASSERT_EQ(GetEdgeStartPointTangent(e, &s, &tangent), 1);
  GetEdgeEndPoint(e, &t);
  EXPECT_POINT(s, 0, 0);
  EXPECT_POINT(t, 10, 0);
  EXPECT_GT(tangent.x, 0);
  EXPECT_NEAR(tangent.y, 0, 1e-12);
  Point2 chord;
  GetEdgeChord(e, &chord);
  EXPECT_POINT(chord, 10, 0);
  // right of travel along +x is -y
  Point2 off;
  GetEdgeStartOffsetPoint(e, 1, &off);
  EXPECT_POINT(off, 0, -1);
  FreeEdge(e);
}

TEST(EdgeEnds, MissingCurveReportsFailureAndWritesNothing) {
  Edge* e = NewEdge(nullptr, nullptr, 1);
  Point2 p = {7, 7};
  EXPECT_EQ(GetEdgeStartPoint(e, &p), 0);
  EXPECT_EQ(GetEdgeMidPoint(nullptr, &p), 0);
  EXPECT_POINT(p, 7, 7);
  EXPECT_EQ(GetEdgeExtent(e), -1);
  FreeEdge(e);
  ContourOwner empty(NewContour(nullptr, nullptr));
  empty->closed = 1;
  EXPECT_EQ(UpdateContourClosed(empty.get()), 0);
  EXPECT_EQ(empty->closed, 1);  // left as it was when no point can be had
}

struct AngleCase {
  const char* name;
  double x1, y1, x2, y2;
  int sense;
  double angle;
};

class EdgeAngle : public testing::TestWithParam<AngleCase> {};

TEST_P(EdgeAngle, OfTheUnitTangentAlongTravel) {
  const AngleCase& c = GetParam();
  Edge* e = LineEdge(c.x1, c.y1, c.x2, c.y2, c.sense);
  EXPECT_NEAR(GetEdgeStartAngle(e), c.angle, 1e-12);
  FreeEdge(e);
}

const AngleCase kAngles[] = {
    {"along_x", 0, 0, 1, 0, 1, 0},
    {"up", 0, 0, 0, 1, 1, kPi / 2},
    {"up_backward", 0, 0, 0, 1, -1, 3 * kPi / 2},
    // 2pi - 1e-13 lies within ParamResolution (1e-12) below a full turn
    {"just_below_full_turn", 0, 0, 1, -1e-13, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, EdgeAngle, testing::ValuesIn(kAngles),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(EdgeShape, CurvatureAndExtent) {
  // quarter of the circle of radius 2: curvature 1/2, whatever the sense
  Edge* quarter = ArcEdge(2, 0, 0, 2, kQuarterBulge, -1);
  const CurveParam mid = {0.5, 0};
  double k = 0;
  ASSERT_EQ(GetEdgeCurvatureAt(quarter, &mid, &k), 1);
  EXPECT_NEAR(k, 0.5, 1e-12);
  EXPECT_NEAR(GetEdgeExtent(quarter), 2 * std::sqrt(2.0), 1e-12);  // chord beats sagitta
  Edge* half = ArcEdge(1, 0, -1, 0, 1);
  EXPECT_NEAR(GetEdgeExtent(half), 2, 1e-12);
  Edge* line = LineEdge(0, 0, 3, 4);
  EXPECT_NEAR(GetEdgeExtent(line), 5, 1e-12);
  for (Edge* e : {quarter, half, line}) FreeEdge(e);
}

TEST(EdgeRange, SettersFollowTheSense) {
  Edge* back = LineEdge(0, 0, 10, 0, -1);
  const CurveParam s = {0.9, 1}, t = {0.2, 1};
  SetEdgeRange(back, &s, &t);
  EXPECT_DOUBLE_EQ(back->curve->end.t, 0.9);
  EXPECT_DOUBLE_EQ(back->curve->start.t, 0.2);

  // the start is taken, the end before it refused; the start change stays
  Edge* fwd = LineEdge(0, 0, 10, 0);
  const CurveParam a = {0.3, 1}, b = {0.2, 1};
  EXPECT_EQ(SetEdgeRangeChecked(fwd, &a, &b), 0);
  EXPECT_DOUBLE_EQ(fwd->curve->start.t, 0.3);
  EXPECT_DOUBLE_EQ(fwd->curve->end.t, 1.0);
  const CurveParam c = {0.8, 1};
  EXPECT_EQ(SetEdgeRangeChecked(fwd, nullptr, &c), 1);
  EXPECT_DOUBLE_EQ(fwd->curve->box.xmax, 8);  // the curve's box follows
  FreeEdge(back);
  FreeEdge(fwd);
}

TEST(ContourNeighbours, WrapOnlyOnClosedContours) {
  ContourOwner square(SquareContour(4));
  Edge* first = GetFirstEdge(square.get());
  Edge* last = GetLastEdge(square.get());
  EXPECT_EQ(GetPrevEdge(first), last);
  EXPECT_EQ(GetNextEdge(last), first);
  EXPECT_EQ(GetNextEdge(first), EdgeAt(square.get(), 1));

  ContourOwner open(ContourOf({LineEdge(0, 0, 4, 0), LineEdge(4, 0, 4, 4)}));
  EXPECT_EQ(GetPrevEdge(GetFirstEdge(open.get())), nullptr);
  EXPECT_EQ(GetNextEdge(GetLastEdge(open.get())), nullptr);

  // the closed flag is recomputed on the way: 1.5 tolerances apart is open
  KernelToleranceScope scope(1e-6);
  ContourOwner nearly(ContourOf({LineEdge(0, 0, 4, 0), LineEdge(4, 0, 1.5e-5, 0)}));
  nearly->closed = 1;
  EXPECT_EQ(GetNextEdge(GetLastEdge(nearly.get())), nullptr);
  EXPECT_EQ(nearly->closed, 0);
}

TEST(ContourNeighbours, SmoothLocations) {
  ContourOwner c(ContourOf({LineEdge(0, 0, 2, 0), LineEdge(2, 0, 5, 0), LineEdge(5, 0, 5, 5),
                            LineEdge(5, 5, 0, 0)}));
  const ContourLocation inner = {EdgeAt(c.get(), 1), {0.5, 1}};
  const ContourLocation straightJoint = {EdgeAt(c.get(), 1), {0, 1}};
  const ContourLocation corner = {EdgeAt(c.get(), 1), {1, 1}};
  const ContourLocation closingCorner = {EdgeAt(c.get(), 0), {0, 1}};
  EXPECT_TRUE(IsLocationSmooth(c.get(), &inner));
  EXPECT_TRUE(IsLocationSmooth(c.get(), &straightJoint));
  EXPECT_FALSE(IsLocationSmooth(c.get(), &corner));
  EXPECT_FALSE(IsLocationSmooth(c.get(), &closingCorner));
  EXPECT_EQ(IsClosingJointSmooth(c.get()), 0);

  ContourOwner circle(ContourOf({CircleEdge(0, 0, 1)}));
  EXPECT_EQ(IsClosingJointSmooth(circle.get()), 1);
}

TEST(ContourLocations, MiddlesAndRoles) {
  ContourOwner c(SquareContour(4));
  EdgeAt(c.get(), 1)->roles = kEdgeRoleBoundary;
  EdgeAt(c.get(), 2)->roles = kEdgeRoleIsland;
  Point2 p;
  ContourLocation loc;
  ASSERT_EQ(GetContourMidLocation(c.get(), &p, &loc), 1);
  EXPECT_POINT(p, 2, 0);
  EXPECT_EQ(loc.edge, EdgeAt(c.get(), 0));
  EXPECT_DOUBLE_EQ(loc.param.t, 0.5);

  const Point2 near = {4.5, 2.2};
  ASSERT_EQ(GetNearestEdgeMidLocation(c.get(), &near, &p, &loc), 1);
  EXPECT_POINT(p, 4, 2);
  EXPECT_EQ(loc.edge, EdgeAt(c.get(), 1));

  ASSERT_EQ(GetRoleEdgeMidLocation(c.get(), kEdgeRoleIsland, &p, &loc), 1);
  EXPECT_POINT(p, 2, 4);
  EXPECT_EQ(GetRoleEdgeMidLocation(c.get(), 0x400, &p, &loc), 0);

  EXPECT_EQ(FindEdgeWithRole(c.get(), kEdgeRoleIsland), EdgeAt(c.get(), 2));
  EXPECT_EQ(FindEdgeWithoutRole(c.get(), 0), EdgeAt(c.get(), 0));
  EdgeAt(c.get(), 0)->roles = kEdgeRoleBoundary;
  EXPECT_EQ(FindEdgeWithoutRole(c.get(), kEdgeRoleBoundary), EdgeAt(c.get(), 2));
  EdgeAt(c.get(), 3)->roles = kEdgeRoleIsland;
  EXPECT_EQ(FindLastEdgeWithoutRole(c.get(), kEdgeRoleIsland), EdgeAt(c.get(), 1));
}

TEST(ContourLocations, LastNonDegenerateEdgeSkipsZeroLengthEdges) {
  ContourOwner c(ContourOf({LineEdge(0, 0, 4, 0), LineEdge(4, 0, 4, 4), LineEdge(4, 4, 4, 4)}));
  EXPECT_EQ(GetLastNonDegenerateEdge(c.get()), EdgeAt(c.get(), 1));
}

TEST(ToleranceFactor, StartsAtOneHundred) {
  EXPECT_EQ(GetContourToleranceFactor(), 100.0);
  SetContourToleranceFactor(7);
  EXPECT_EQ(GetContourToleranceFactor(), 7.0);
  SetContourToleranceFactor(kInitialContourToleranceFactor);
}

TEST(ArcJoints, NoRepairUnlessTwoNearlyTangentArcs) {
  {  // a line followed by an arc
    ContourOwner c(ContourOf({LineEdge(-1, -1, 1, 0), ArcEdge(1, 0, 0, 1, kQuarterBulge)}));
    const Curve* before = EdgeAt(c.get(), 1)->curve;
    RepairArcJoint(EdgeAt(c.get(), 0), EdgeAt(c.get(), 1));
    EXPECT_EQ(EdgeAt(c.get(), 1)->curve, before);
  }
  {  // two arcs at a right angle: only the backward one is turned round
    ContourOwner c(ContourOf({ArcEdge(1, 0, 0, 1, kQuarterBulge), ArcEdge(0, 2, 0, 1, 0.3, -1)}));
    const Curve* before = EdgeAt(c.get(), 0)->curve;
    RepairArcJoint(EdgeAt(c.get(), 0), EdgeAt(c.get(), 1));
    EXPECT_EQ(EdgeAt(c.get(), 0)->curve, before);
    Edge* b = EdgeAt(c.get(), 1);
    EXPECT_EQ(b->sense, 1);
    Point2 s, e;
    GetEdgeStartPoint(b, &s);
    GetEdgeEndPoint(b, &e);
    EXPECT_POINT(s, 0, 1);
    EXPECT_POINT(e, 0, 2);
  }
}

TEST(ArcJoints, TwoQuartersOfOneCircleKeepTheirJoint) {
  ContourOwner c(ContourOf({ArcEdge(1, 0, 0, 1, kQuarterBulge), ArcEdge(0, 1, -1, 0, kQuarterBulge)}));
  RepairArcJoint(EdgeAt(c.get(), 0), EdgeAt(c.get(), 1));
  Point2 p;
  GetEdgeStartPoint(EdgeAt(c.get(), 0), &p);
  EXPECT_POINT(p, 1, 0);
  GetEdgeEndPoint(EdgeAt(c.get(), 0), &p);
  EXPECT_POINT(p, 0, 1);
  GetEdgeStartPoint(EdgeAt(c.get(), 1), &p);
  EXPECT_POINT(p, 0, 1);
  GetEdgeEndPoint(EdgeAt(c.get(), 1), &p);
  EXPECT_POINT(p, -1, 0);
  GetEdgeMidPoint(EdgeAt(c.get(), 1), &p);
  EXPECT_POINT(p, -std::sqrt(0.5), std::sqrt(0.5));
}

// The closing pair (last arc, first arc) is visited only on a closed
// contour; visiting it turns the backward last arc round.
struct SmoothCase {
  const char* name;
  double lastEndY;
  int closed;
  int lastSense;
};

class SmoothPairs : public testing::TestWithParam<SmoothCase> {};

TEST_P(SmoothPairs, ClosingPairOnlyWhenClosed) {
  const SmoothCase& sc = GetParam();
  Contour* c = ContourOf({ArcEdge(0, 0, 2, 0, 1), LineEdge(2, 0, 2, 2),
                          ArcEdge(0, sc.lastEndY, 2, 2, 0.5, -1)});
  ASSERT_EQ(c->closed, sc.closed);
  PtrListOwner sets(NewPtrList());
  ContourSet* set = NewContourSetOfContour(c);
  AppendPtrListItem(sets.get(), set);
  SmoothArcJoints(sets.get());
  EXPECT_EQ(GetLastEdge(c)->sense, sc.lastSense);
  FreeContourSet(set);
}

const SmoothCase kSmooth[] = {
    {"open", 3, 0, -1},
    {"closed", 0, 1, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, SmoothPairs, testing::ValuesIn(kSmooth),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// Two arcs whose directions at the joint differ by 1e-3 rad (under the 1.4e-3
// that ParamResolution 1e-6 lets through): the joint is rebuilt, the far ends
// stay, and the two still meet.
TEST(ArcJoints, NearlyTangentArcsAreRebuiltAndStillMeet) {
  KernelToleranceScope scope(1e-6);
  // a: quarter of the unit circle ending at (0,1) heading -x; b: an arc
  // leaving (0,1) in a direction turned 1e-3 rad from -x
  const double turn = 1e-3;
  const Point2 start = {0, 1}, dir = {-std::cos(turn), -std::sin(turn)};
  const Point2 end = {start.x + 2 * dir.x - 0.5, start.y + 2 * dir.y - 0.5};
  Curve* bc = NewArcCurveStartTangent(&start, &dir, &end);
  ASSERT_TRUE(bc);
  ContourOwner c(ContourOf({ArcEdge(1, 0, 0, 1, kQuarterBulge), NewEdge(nullptr, bc, 1)}));
  Edge* a = EdgeAt(c.get(), 0);
  Edge* b = EdgeAt(c.get(), 1);
  const Curve* before = a->curve;
  RepairArcJoint(a, b);
  EXPECT_NE(a->curve, before);
  Point2 p, q;
  GetEdgeStartPoint(a, &p);
  EXPECT_POINT(p, 1, 0);
  GetEdgeEndPoint(b, &p);
  EXPECT_POINT(p, end.x, end.y);
  GetEdgeEndPoint(a, &p);
  GetEdgeStartPoint(b, &q);
  EXPECT_POINT(p, q.x, q.y);
}

}  // namespace
