/*
 * Checks edge and contour queries, range setters, arc joint repair and point classification on
 * small contours whose answers can be worked out by hand. An edge is a stored curve plus a sense,
 * and sense -1 means that travel runs against the curve, so many cases repeat a query on a
 * backward edge. The repair is also compared with a separate model on plain circles: the same pair
 * of arcs is built once as kernel edges and once as model arcs, both are repaired, and the ends,
 * middles and joint tangents are compared. Cases that depend on the resolution hold a
 * KernelToleranceScope for their whole body.
 */
#include "geometry/contours/edge_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "geometry/base/tolerances.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/pi.h"

namespace {

// A bulge is the tangent of a quarter of the sweep, so a quarter circle, sweep pi/2, has
// tan(pi/8), about 0.414, and a half circle has 1.
const double kQuarterBulge = std::tan(kPi / 8);

TEST(EdgeEnds, BackwardEdgeRunsAgainstItsCurve) {
  // the curve is stored from (10,0) to (0,0); the edge travels the other way
  Edge* e = LineEdge(10, 0, 0, 0, -1);
  Point2 s, t, tangent;
  ASSERT_EQ(GetEdgeStartPointTangent(e, &s, &tangent), 1);
  GetEdgeEndPoint(e, &t);
  EXPECT_POINT(s, 0, 0);
  EXPECT_POINT(t, 10, 0);
  // Only the direction is checked, since the tangent's length is not part of what this test fixes.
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
  // The odd value 7 makes a write on the failure path visible.
  Point2 p = {7, 7};
  EXPECT_EQ(GetEdgeStartPoint(e, &p), 0);
  EXPECT_EQ(GetEdgeMidPoint(nullptr, &p), 0);
  EXPECT_POINT(p, 7, 7);
  EXPECT_EQ(GetEdgeExtent(e), -1);
  FreeEdge(e);
  ContourOwner empty(NewContour(nullptr, nullptr));
  // The flag is set by hand to a value the empty contour could not have earned, so that an
  // untouched flag can be told from one recomputed as open.
  empty->closed = 1;
  EXPECT_EQ(UpdateContourClosed(empty.get()), 0);
  EXPECT_EQ(empty->closed, 1);  // left as it was when no point can be had
}

struct AngleCase {
  const char* name;
  double x1, y1, x2, y2;
  int sense;
  // Expected angle in radians within one turn from 0, measured after the sense is applied: the
  // upward line run backward heads down and gives 3pi/2, not pi/2.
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
  // Halfway along the curve's parameter range; an arc has the same curvature everywhere, so the
  // choice does not affect the expected 1/2.
  const CurveParam mid = {0.5, 0};
  double k = 0;
  ASSERT_EQ(GetEdgeCurvatureAt(quarter, &mid, &k), 1);
  EXPECT_NEAR(k, 0.5, 1e-12);
  // The chord is 2.83 while the arc rises only 2 - sqrt(2), about 0.59, above it.
  EXPECT_NEAR(GetEdgeExtent(quarter), 2 * std::sqrt(2.0), 1e-12);  // chord beats sagitta
  Edge* half = ArcEdge(1, 0, -1, 0, 1);
  EXPECT_NEAR(GetEdgeExtent(half), 2, 1e-12);
  Edge* line = LineEdge(0, 0, 3, 4);
  EXPECT_NEAR(GetEdgeExtent(line), 5, 1e-12);
  for (Edge* e : {quarter, half, line}) FreeEdge(e);
}

TEST(EdgeRange, SettersFollowTheSense) {
  Edge* back = LineEdge(0, 0, 10, 0, -1);
  // On a backward edge the travel start is the curve's end, so s = 0.9 must land in curve->end and
  // t = 0.2 in curve->start. The stored range therefore still runs upward.
  const CurveParam s = {0.9, 1}, t = {0.2, 1};
  SetEdgeRange(back, &s, &t);
  EXPECT_DOUBLE_EQ(back->curve->end.t, 0.9);
  EXPECT_DOUBLE_EQ(back->curve->start.t, 0.2);

  // the start is taken, the end before it refused; the start change stays
  Edge* fwd = LineEdge(0, 0, 10, 0);
  // The two ends are applied one after the other: 0.3 is valid against the old end 1.0, then 0.2
  // is refused because it lies before the new start 0.3. A return of 0 thus does not mean that the
  // edge is unchanged.
  const CurveParam a = {0.3, 1}, b = {0.2, 1};
  EXPECT_EQ(SetEdgeRangeChecked(fwd, &a, &b), 0);
  EXPECT_DOUBLE_EQ(fwd->curve->start.t, 0.3);
  EXPECT_DOUBLE_EQ(fwd->curve->end.t, 1.0);
  const CurveParam c = {0.8, 1};
  // A null end is left alone, so the range becomes 0.3 to 0.8, and on a line of length 10 that
  // puts the box's right side at x = 8.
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
  // The second line runs back almost to the origin and leaves a gap of 1.5e-5. The flag is then
  // forced to 1, so the null neighbour shows that the gap was measured and the stored flag was not
  // believed.
  ContourOwner nearly(ContourOf({LineEdge(0, 0, 4, 0), LineEdge(4, 0, 1.5e-5, 0)}));
  nearly->closed = 1;
  EXPECT_EQ(GetNextEdge(GetLastEdge(nearly.get())), nullptr);
  EXPECT_EQ(nearly->closed, 0);
}

TEST(ContourNeighbours, SmoothLocations) {
  // The first joint runs straight on along x, the second turns by 90 degrees, and the closing one
  // meets the diagonal coming back from (5,5).
  ContourOwner c(ContourOf({LineEdge(0, 0, 2, 0), LineEdge(2, 0, 5, 0), LineEdge(5, 0, 5, 5),
                            LineEdge(5, 5, 0, 0)}));
  const ContourLocation inner = {EdgeAt(c.get(), 1), {0.5, 1}};
  // Parameter 0 on edge 1 is the joint with edge 0, and parameter 1 is the joint with edge 2, so
  // an end location is judged by both edges that meet there.
  const ContourLocation straightJoint = {EdgeAt(c.get(), 1), {0, 1}};
  const ContourLocation corner = {EdgeAt(c.get(), 1), {1, 1}};
  const ContourLocation closingCorner = {EdgeAt(c.get(), 0), {0, 1}};
  EXPECT_TRUE(IsLocationSmooth(c.get(), &inner));
  EXPECT_TRUE(IsLocationSmooth(c.get(), &straightJoint));
  EXPECT_FALSE(IsLocationSmooth(c.get(), &corner));
  EXPECT_FALSE(IsLocationSmooth(c.get(), &closingCorner));
  EXPECT_EQ(IsClosingJointSmooth(c.get()), 0);

  // With a single edge the closing joint compares the circle's end with its own start.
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

  // The point is about 0.54 from the middle (4,2) of edge 1 and more than 3 from the bottom edge's
  // middle. The result is that middle, not the foot (4,2.2) of the point on the edge.
  const Point2 near = {4.5, 2.2};
  ASSERT_EQ(GetNearestEdgeMidLocation(c.get(), &near, &p, &loc), 1);
  EXPECT_POINT(p, 4, 2);
  EXPECT_EQ(loc.edge, EdgeAt(c.get(), 1));

  ASSERT_EQ(GetRoleEdgeMidLocation(c.get(), kEdgeRoleIsland, &p, &loc), 1);
  EXPECT_POINT(p, 2, 4);
  // No edge carries this role, so the lookup reports 0.
  EXPECT_EQ(GetRoleEdgeMidLocation(c.get(), 0x400, &p, &loc), 0);

  EXPECT_EQ(FindEdgeWithRole(c.get(), kEdgeRoleIsland), EdgeAt(c.get(), 2));
  // Role 0 matches no edge, so nothing is excluded and the first edge is returned.
  EXPECT_EQ(FindEdgeWithoutRole(c.get(), 0), EdgeAt(c.get(), 0));
  EdgeAt(c.get(), 0)->roles = kEdgeRoleBoundary;
  EXPECT_EQ(FindEdgeWithoutRole(c.get(), kEdgeRoleBoundary), EdgeAt(c.get(), 2));
  EdgeAt(c.get(), 3)->roles = kEdgeRoleIsland;
  // Edges 2 and 3 are both islands by now, so the search from the back passes over them and stops
  // at edge 1.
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
  // The factor belongs to no contour and outlives the test, so it has to be put back or later
  // tests in the same process would run with 7.
  SetContourToleranceFactor(kInitialContourToleranceFactor);
}

TEST(ArcJoints, NoRepairUnlessTwoNearlyTangentArcs) {
  {  // a line followed by an arc
    ContourOwner c(ContourOf({LineEdge(-1, -1, 1, 0), ArcEdge(1, 0, 0, 1, kQuarterBulge)}));
    // A repair gives the edge a new curve object, so an unchanged pointer shows that nothing was
    // rebuilt.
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
    // Turning round swaps the stored curve and the sense together: the edge still travels from
    // (0,1) to (0,2), now with sense 1.
    EXPECT_EQ(b->sense, 1);
    Point2 s, e;
    GetEdgeStartPoint(b, &s);
    GetEdgeEndPoint(b, &e);
    EXPECT_POINT(s, 0, 1);
    EXPECT_POINT(e, 0, 2);
  }
}

// Points are compared here and not curve pointers, because tangent arcs may still be rebuilt onto
// the same circle. The middle of the second arc is checked as well, since the ends alone would not
// show an arc flipped to the other side of its chord.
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
  // The last arc is stored from (0, lastEndY) to (2,2) and run backward, so this is where the
  // contour ends: 0 meets the first arc's start at the origin, 3 leaves it open.
  double lastEndY;
  int closed;
  int lastSense;
};

class SmoothPairs : public testing::TestWithParam<SmoothCase> {};

TEST_P(SmoothPairs, ClosingPairOnlyWhenClosed) {
  const SmoothCase& sc = GetParam();
  // The line in the middle keeps the two arcs from being neighbours except across the closing
  // joint, so a changed sense on the last arc can only come from that pair.
  Contour* c = ContourOf({ArcEdge(0, 0, 2, 0, 1), LineEdge(2, 0, 2, 2),
                          ArcEdge(0, sc.lastEndY, 2, 2, 0.5, -1)});
  ASSERT_EQ(c->closed, sc.closed);
  PtrListOwner sets(NewPtrList());
  ContourSet* set = NewContourSetOfContour(c);
  AppendPtrListItem(sets.get(), set);
  SmoothArcJoints(sets.get());
  EXPECT_EQ(GetLastEdge(c)->sense, sc.lastSense);
  // Freeing the set also frees the contour inside it; the list owner only releases the list, so
  // the set is freed by hand.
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
  // The turn passes the tangency check because 1 - cos(1e-3) is about 5e-7, below the resolution
  // 1e-6.
  const Point2 start = {0, 1}, dir = {-std::cos(turn), -std::sin(turn)};
  // The end, near (-2.5, 0.5), is moved off the tangent line so that the curve through it is a
  // true arc.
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
  // The joint itself may have moved, so the two edges are compared with each other and not with
  // the old point (0,1).
  GetEdgeEndPoint(a, &p);
  GetEdgeStartPoint(b, &q);
  EXPECT_POINT(p, q.x, q.y);
}

}  // namespace

namespace {

// An independent model of the joint repair on plain circles: an arc is its
// two ends, centre, radius and turning sense.
struct ModelArc {
  Point2 s, e, c;
  double r;
  bool ccw;
};

Point2 Add(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
Point2 Sub(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
Point2 Scale(Point2 a, double k) { return {a.x * k, a.y * k}; }
double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
double Dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
double Norm(Point2 a) { return std::hypot(a.x, a.y); }
// Rotates counter-clockwise for a positive angle in radians.
Point2 Turned(Point2 v, double angle) {
  return {v.x * std::cos(angle) - v.y * std::sin(angle), v.x * std::sin(angle) + v.y * std::cos(angle)};
}

// The arc from s through q to e, with the centre found as the circumcentre relative to s. The
// three points must not lie on one line, where d is 0. For (1,0), (0,1), (-1,0): b = (-1,1), c =
// (-2,0), d = 4, the offset is (-1,0), so the centre is the origin; Cross(c, b) = -2 puts q right
// of the chord, hence counter-clockwise.
ModelArc ModelThrough3(Point2 s, Point2 q, Point2 e) {
  const Point2 b = Sub(q, s), c = Sub(e, s);
  const double d = 2 * Cross(b, c);
  const double bb = Dot(b, b), cc = Dot(c, c);
  const Point2 centre = Add(s, {(c.y * bb - b.y * cc) / d, (b.x * cc - c.x * bb) / d});
  return {s, e, centre, Norm(Sub(s, centre)), Cross(c, b) < 0};
}

// Unit tangent of travel at a point of the arc.
Point2 ModelTangent(const ModelArc& a, Point2 at) {
  const Point2 radial = Scale(Sub(at, a.c), 1 / Norm(Sub(at, a.c)));
  return a.ccw ? Point2{-radial.y, radial.x} : Point2{radial.y, -radial.x};
}

// The middle of the arc lies right of its chord for a counter-clockwise arc.
Point2 ModelMid(const ModelArc& a) {
  // The ends must differ, since the chord gives the direction. For the unit quarter from (1,0) to
  // (0,1) the chord is (-1,1), side is (1,1), and the middle comes out at (0.707, 0.707).
  const Point2 d = Sub(a.e, a.s);
  const Point2 side = a.ccw ? Point2{d.y, -d.x} : Point2{-d.y, d.x};
  return Add(a.c, Scale(side, a.r / Norm(side)));
}

struct ModelOutcome {
  bool settled;  // ended on d <= resolution
  // Rebuilds made before stopping; 0 means the arcs were refused at once and are unchanged.
  int passes;
};

// Moves the joint by half the difference of the unit tangents and refits both arcs through their
// far ends and old middles, until the move is at most res. It gives up when the tangents differ
// too much, which can also happen after some passes, as each refit changes them. The step does not
// grow with the radius, so large arcs need many passes.
ModelOutcome ModelRepair(ModelArc& a, ModelArc& b, double res) {
  int passes = 0;
  // Starting d at 1 forces a first pass, whatever the joint looks like.
  for (double d = 1.0; d > res;) {
    const Point2 p = a.e, t1 = ModelTangent(a, a.e), t2 = ModelTangent(b, b.s);
    // With res = 1e-6 this lets through turns up to about 1.41e-3 rad, as 1 - cos(x) is close to
    // x*x/2.
    if (std::fabs(1 - Dot(t1, t2)) >= res) return {false, passes};
    const Point2 m = Add(p, Scale(Sub(t2, t1), 0.5));
    a = ModelThrough3(a.s, ModelMid(a), m);
    b = ModelThrough3(m, ModelMid(b), b.e);
    d = Norm(Sub(p, m));
    ++passes;
  }
  return {true, passes};
}

// Arc a ends at p heading at angle phi; arc b leaves p heading at phi + kink.
// Each turns counter-clockwise for sense +1 and sweeps its angle.
struct ArcPair {
  // Sweeps are positive angles in radians; the direction is carried by turn alone, +1 or -1.
  double r1, sweep1;
  int turn1;
  double r2, sweep2;
  int turn2;
  double kink;
};

// Each centre lies a radius to the left of the heading for turn +1, to the right for -1. Arc a is
// then swept back from p to find its start, and arc b forward to find its end. With p at the
// origin, phi = 0, r1 = 2 and a sweep of pi/2 to the left, the centre is (0,2) and arc a starts at
// (-2,2).
void MakePair(const ArcPair& pp, Point2 p, double phi, ModelArc* ma, ModelArc* mb) {
  const Point2 u = {std::cos(phi), std::sin(phi)};
  const Point2 ca = Add(p, Scale({-u.y, u.x}, pp.turn1 * pp.r1));
  const Point2 sa = Add(ca, Turned(Sub(p, ca), -pp.turn1 * pp.sweep1));
  *ma = {sa, p, ca, pp.r1, pp.turn1 > 0};
  const Point2 v = {std::cos(phi + pp.kink), std::sin(phi + pp.kink)};
  const Point2 cb = Add(p, Scale({-v.y, v.x}, pp.turn2 * pp.r2));
  const Point2 eb = Add(cb, Turned(Sub(p, cb), pp.turn2 * pp.sweep2));
  *mb = {p, eb, cb, pp.r2, pp.turn2 > 0};
}

// A kernel edge over the model arc, stored backwards for sense -1.
Edge* EdgeOfModel(const ModelArc& m, double sweep, int sense) {
  // Seen from its other end an arc bulges to the opposite side, so the backward form swaps the
  // ends and negates the bulge; sense -1 then restores the same travel.
  const double bulge = (m.ccw ? 1 : -1) * std::tan(sweep / 4);
  if (sense == 1) return NewEdge(nullptr, NewBulgeArcCurve(&m.s, &m.e, bulge), 1);
  return NewEdge(nullptr, NewBulgeArcCurve(&m.e, &m.s, -bulge), -1);
}

// Scaled to length 1 so that dot products and differences of tangents measure direction only.
Point2 UnitEndTangent(const Edge* e) {
  Point2 t;
  GetEdgeEndTangent(e, &t);
  return Scale(t, 1 / Norm(t));
}

Point2 UnitStartTangent(const Edge* e) {
  Point2 t;
  GetEdgeStartTangent(e, &t);
  return Scale(t, 1 / Norm(t));
}

// The largest distance of the edge's start, end and middle from the given points. Three points fix
// an arc, so a small gap means the same circle and the same side of the chord.
double EdgeGap(const Edge* e, Point2 s, Point2 m, Point2 end) {
  return std::max({Norm(Sub(StartOf(e), s)), Norm(Sub(EndOf(e), end)), [&] {
                     Point2 mid;
                     GetEdgeMidPoint(e, &mid);
                     return Norm(Sub(mid, m));
                   }()});
}

// Large arcs settle only after many passes; each must still end tangent.
class SettlingJoints : public testing::TestWithParam<double> {};

TEST_P(SettlingJoints, LargeArcsEndTangent) {
  KernelToleranceScope scope(1e-6);
  const double r = GetParam();
  ModelArc ma, mb;
  // A turn of 0.0012 gives 1 - cos of 7.2e-7, just inside the limit, so the repair has nearly the
  // largest turn it accepts to remove.
  MakePair({r, 3, 1, r, 3, 1, 0.0012}, {0, 0}, 0, &ma, &mb);
  ContourOwner c(ContourOf({EdgeOfModel(ma, 3, 1), EdgeOfModel(mb, 3, 1)}));
  Edge* a = EdgeAt(c.get(), 0);
  Edge* b = EdgeAt(c.get(), 1);
  RepairArcJoint(a, b);
  // Rounding errors grow with the coordinates, so the allowance scales with the radius.
  const double tol = 1e-9 * r;
  EXPECT_LE(Norm(Sub(EndOf(a), StartOf(b))), tol);
  EXPECT_LE(Norm(Sub(StartOf(a), ma.s)), tol);
  EXPECT_LE(Norm(Sub(EndOf(b), mb.e)), tol);
  // The repair stops once half the tangent difference is at most 1e-6, which is where the 2e-6
  // comes from.
  EXPECT_LE(Norm(Sub(UnitEndTangent(a), UnitStartTangent(b))), 2e-6);
}

INSTANTIATE_TEST_SUITE_P(Radii, SettlingJoints, testing::Values(1.0, 10.0, 100.0, 1000.0),
                         [](const auto& i) { return "r" + std::to_string(static_cast<int>(i.param)); });

// Checks the kernel's repair of one pair against the model: same outcome,
// same curves.
void ExpectRepairAsModel(const ArcPair& pp, Point2 p, double phi, int senseA, int senseB,
                         int* settled) {
  ModelArc ma, mb;
  MakePair(pp, p, phi, &ma, &mb);
  ContourOwner c(ContourOf({EdgeOfModel(ma, pp.sweep1, senseA), EdgeOfModel(mb, pp.sweep2, senseB)}));
  Edge* a = EdgeAt(c.get(), 0);
  Edge* b = EdgeAt(c.get(), 1);
  RepairArcJoint(a, b);
  // Must come after the edges are built, because the model repair overwrites ma and mb with its
  // result.
  const ModelOutcome outcome = ModelRepair(ma, mb, ParamResolution);
  const Point2 t1 = UnitEndTangent(a), t2 = UnitStartTangent(b);
  if (outcome.settled) {
    ++*settled;
    EXPECT_LE(Norm(Sub(t1, t2)), 2 * ParamResolution) << pp.r1 << " " << pp.kink;
  } else {
    // An unsettled pair has to be left with a joint that fails the tangency check; a tangent
    // result would mean the kernel went on where the model stopped.
    EXPECT_GE(std::fabs(1 - Dot(t1, t2)), ParamResolution) << pp.r1 << " " << pp.kink;
  }
  if (outcome.passes > 0) {
    EXPECT_LE(EdgeGap(a, ma.s, ModelMid(ma), ma.e), 1e-9) << pp.r1 << " " << pp.kink;
    EXPECT_LE(EdgeGap(b, mb.s, ModelMid(mb), mb.e), 1e-9) << pp.r1 << " " << pp.kink;
  }
}

TEST(SettlingJointsModel, ShortArcsStopOnATurnedJoint) {
  KernelToleranceScope scope(1e-6);
  int settled = 0;
  // The starting turn is tiny, 1 - cos(4e-5) being about 8e-10, so ending unsettled means that the
  // passes themselves widened it past the limit.
  ExpectRepairAsModel({2.9, 0.21, 1, 2.9, 0.21, 1, 4e-5}, {0, 0}, 0, 1, 1, &settled);
  EXPECT_EQ(settled, 0);
}

TEST(SettlingJointsModel, RandomPairsEndAsTheModel) {
  KernelToleranceScope scope(1e-6);
  // The fixed seed makes the engine yield the same sequence on each run, so a failing pair can be
  // met again.
  std::mt19937 rng(4817);
  // The largest turn, 0.0013, gives 1 - cos of about 8.5e-7, so each pair is accepted for a first
  // pass and the curve comparison is reached.
  std::uniform_real_distribution<double> radius(2, 50), sweep(0.2, 2.5), kink(-0.0013, 0.0013),
      coord(-100, 100), angle(0, 2 * kPi);
  std::uniform_int_distribution<int> coin(0, 1);
  const int kPairs = 3000;
  int settled = 0;
  for (int i = 0; i < kPairs; ++i) {
    // Inside braces the draws are evaluated from left to right, so the values reach the fields in
    // a fixed order.
    const ArcPair pp = {radius(rng), sweep(rng), coin(rng) ? 1 : -1,
                        radius(rng), sweep(rng), coin(rng) ? 1 : -1, kink(rng)};
    const Point2 p = {coord(rng), coord(rng)};
    const double phi = angle(rng);
    ExpectRepairAsModel(pp, p, phi, coin(rng) ? 1 : -1, coin(rng) ? 1 : -1, &settled);
    // Stops at the first failing pair, which keeps the log to one case.
    if (HasFailure()) break;
  }
  // both endings occur among them
  EXPECT_GT(settled, 0);
  EXPECT_LT(settled, kPairs);
}

}  // namespace

namespace {

// Kind 3 gives the side of the nearest edge: -1 left of its direction, 1 right, 0 on it. Kinds 1
// and 2 give opposite signs for the same outside point, and the value 7 gives 0.
TEST(ClassifyPointSide, KindsAndTheSideOfTheNearestEdge) {
  ContourOwner square(SquareContour(10));
  struct {
    Point2 p;
    int kind, side;
  } cases[] = {
      {{5, 1}, 3, -1},   // left of the bottom edge's direction: inside
      {{5, -1}, 3, 1},
      {{5, 0}, 3, 0},
      {{50, 50}, 1, 1},
      {{50, 50}, 2, -1},
      {{5, 1}, 7, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassifyPointSide(square.get(), &c.p, c.kind), c.side) << c.p.x << " " << c.p.y << " " << c.kind;
}

}  // namespace
