#include "geometry/contours/contour_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "geometry/base/curve_edit.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/edge_query.h"
#include "geometry/curves/bulge_arc.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/pi.h"

namespace {

const double kTan22 = std::tan(kPi / 8);

double Deg(double d) { return d * kPi / 180; }

// Expected ends and, for arcs, bulge of a curve after the meeting.
struct CurveAfter {
  double x1, y1, x2, y2;
  double bulge;  // ignored for lines
};

struct MeetCase {
  const char* name;
  std::function<CurveOwner()> a;
  int endA;
  std::function<CurveOwner()> b;
  int endB;
  CurveAfter a1, b1;
};

class MeetCurves : public testing::TestWithParam<MeetCase> {};

void ExpectCurve(const Curve* c, const CurveAfter& e) {
  Point2 s, t;
  ASSERT_TRUE(CurveStartPoint(c, &s));
  ASSERT_TRUE(CurveEndPoint(c, &t));
  EXPECT_POINT(s, e.x1, e.y1);
  EXPECT_POINT(t, e.x2, e.y2);
  if (c->kind == kCurveArc) {
    EXPECT_NEAR(static_cast<const BulgeArc*>(c->geometry)->b, e.bulge, 1e-9);
    EXPECT_EQ(c->start.t, 0);
    EXPECT_EQ(c->end.t, 1);
    EXPECT_NEAR(c->box.xmin, std::min(s.x, t.x), 1e-9 + std::fabs(e.bulge));  // box refreshed
  }
}

TEST_P(MeetCurves, FreeEndsMoveToOnePoint) {
  const MeetCase& mc = GetParam();
  CurveOwner a = mc.a(), b = mc.b();
  ASSERT_TRUE(MakeCurvesMeet(a.get(), mc.endA, b.get(), mc.endB));
  ExpectCurve(a.get(), mc.a1);
  ExpectCurve(b.get(), mc.b1);
}

const MeetCase kMeet[] = {
    // the free ends move to the crossing of the two unbounded lines
    {"lines_right_angle", [] { return Line(0, 0, 2, 0); }, 1, [] { return Line(3, 1, 3, 5); }, 1,
     {0, 0, 3, 0, 0}, {3, 0, 3, 5, 0}},
    // same direction: the span between the fixed ends divided 2 : 4
    {"lines_collinear", [] { return Line(0, 0, 2, 0); }, 1, [] { return Line(4, 0, 8, 0); }, 1,
     {0, 0, 8.0 / 3, 0, 0}, {8.0 / 3, 0, 8, 0, 0}},
    // already meeting at a slight angle: the joint stays on both lines
    {"lines_meeting_nearly_parallel", [] { return Line(0, 0, 10, 0); }, 1,
     [] { return Line(10, 0, 20, 0.002); }, 1, {0, 0, 10, 0, 0}, {10, 0, 20, 0.002, 0}},
    {"lines_against_each_other", [] { return Line(0, 0, 2, 0); }, 1,
     [] { return Line(3, 1, 0, 1); }, 1, {0, 0, 2.5, 0.5, 0}, {2.5, 0.5, 0, 1, 0}},
    // end codes -1: a's start and b's end are the joint
    {"lines_reversed_codes", [] { return Line(3, 0, 5, 0); }, -1, [] { return Line(0, 5, 0, 1); }, -1,
     {0, 0, 5, 0, 0}, {0, 5, 0, 0, 0}},
    // parallel tangents: the circle tangent at the arc's fixed end touches
    // the line at (0,1), so the arc stays the quarter it was
    {"line_then_arc", [] { return Line(-5, 1, -1, 1); }, 1,
     [] { return Arc(0, 1, -1, 0, kTan22); }, 1, {-5, 1, 0, 1, 0}, {0, 1, -1, 0, kTan22}},
    // the line x = 0.5 cuts the unit circle at 60 degrees
    {"arc_then_line", [] { return Arc(1, 0, 0, 1, kTan22); }, 1,
     [] { return Line(0.5, 2, 0.5, 4); }, 1, {1, 0, 0.5, std::sqrt(3.0) / 2, std::tan(Deg(15))},
     {0.5, std::sqrt(3.0) / 2, 0.5, 4, 0}},
    // unit circles about (0,0) and (1,1) cross at (0,1) and (1,0)
    {"arcs_on_crossing_circles",
     [] { return Arc(1, 0, std::cos(Deg(80)), std::sin(Deg(80)), std::tan(Deg(20))); }, 1,
     [] { return Arc(1 + std::cos(Deg(190)), 1 + std::sin(Deg(190)), 1, 0, std::tan(Deg(20))); }, 1,
     {1, 0, 0, 1, kTan22}, {0, 1, 1, 0, kTan22}},
    // one circle: no touching pair of circles exists, the joint is the gap's
    // midpoint pushed back onto the circle
    {"arcs_on_one_circle_with_gap",
     [] { return Arc(1, 0, std::cos(Deg(80)), std::sin(Deg(80)), std::tan(Deg(20))); }, 1,
     [] { return Arc(std::cos(Deg(100)), std::sin(Deg(100)), -1, 0, std::tan(Deg(20))); }, 1,
     {1, 0, 0, 1, kTan22}, {0, 1, -1, 0, kTan22}},
};
INSTANTIATE_TEST_SUITE_P(Cases, MeetCurves, testing::ValuesIn(kMeet),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(MeetCurvesKinds, OtherKindsAreLeftAlone) {
  const Point2 p = {0, 0}, u = {1, 0}, v = {0, 1};
  CurveOwner corner(NewCornerCurve(&p, &u, &v));
  CurveOwner line = Line(1, 1, 2, 1);
  EXPECT_FALSE(MakeCurvesMeet(line.get(), 1, corner.get(), 1));
  Point2 e;
  CurveEndPoint(line.get(), &e);
  EXPECT_POINT(e, 2, 1);
}

TEST(MeetCurvesKinds, JoiningContoursClosesTheGap) {
  ContourOwner target(ContourOf({LineEdge(0, 0, 4, 0)}));
  ContourOwner source(ContourOf({LineEdge(4, 1, 4, 4)}));
  JoinContours(target.get(), source.get());
  Point2 p;
  GetEdgeStartPoint(GetLastEdge(target.get()), &p);
  EXPECT_POINT(p, 4, 0);
  Edge* a = LineEdge(0, 0, 2, 0);
  Edge* b = LineEdge(3, 4, 3, 1, -1);  // travels (3,1) -> (3,4)
  EXPECT_NEAR(CloseEdgeGap(a, b), std::sqrt(2.0), 1e-12);
  GetEdgeStartPoint(b, &p);
  EXPECT_POINT(p, 3, 0);
  FreeEdge(a);
  FreeEdge(b);
}

struct SmallCase {
  const char* name;
  std::function<CurveOwner()> make;
  double tol;
  int small;
  bool madeStraight;
};

class SmallCurves : public testing::TestWithParam<SmallCase> {};

TEST_P(SmallCurves, SameAnswerBothWays) {
  const SmallCase& sc = GetParam();
  CurveOwner c = sc.make();
  CurveOwner reversed(CopyCurve(c.get()));
  ReverseCurve(reversed.get());
  EXPECT_EQ(IsCurveSmall(c.get(), sc.tol), sc.small);
  EXPECT_EQ(IsCurveSmall(reversed.get(), sc.tol), sc.small);
  if (c->kind == kCurveArc)
    EXPECT_EQ(static_cast<const BulgeArc*>(c->geometry)->b == 0, sc.madeStraight);
}

// PointTolerance 1e-11 throughout.
const SmallCase kSmall[] = {
    {"short_line", [] { return Line(0, 0, 0.5, 0); }, 1, 1, false},
    {"long_line", [] { return Line(0, 0, 2, 0); }, 1, 0, false},
    {"line_range_counts", [] { return CurveOwner(CopyCurveWithRangeT(Line(0, 0, 4, 0).get(), 0.5, 0.6)); },
     1, 1, false},
    {"long_chord_arc", [] { return Arc(0, 0, 2, 0, 0.5); }, 1, 0, false},
    // chord 1e-3 at bulge 1e-9: its rise is below PointTolerance
    {"flat_short_arc", [] { return Arc(0, 0, 1e-3, 0, 1e-9); }, 1e-2, 1, false},
    // rise 1.5e-11: not small, but straight from now on
    {"nearly_flat_short_arc", [] { return Arc(0, 0, 1e-3, 0, 1.5e-8); }, 1e-2, 0, true},
    {"short_round_arc", [] { return Arc(0, 0, 1e-3, 0, 0.5); }, 1e-2, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, SmallCurves, testing::ValuesIn(kSmall),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CurveMeasures, Extent) {
  EXPECT_NEAR(CurveExtent(Line(0, 0, 3, 4).get()), 5, 1e-12);
  EXPECT_NEAR(CurveExtent(Arc(1, 0, -1, 0, 1).get()), 2, 1e-12);
  // Most of a circle: t = 0.25 on a half circle lies where tan(angle/2) =
  // t/(1 - t), at (0.8, 0.6); the chord to (0.8, -0.6) is 1.2, the way from
  // its middle to (-1, 0) is 1.8.
  CurveOwner piece(CopyCurveWithRangeT(Circle(0, 0, 1).get(), 0.25, 1.75));
  EXPECT_NEAR(CurveExtent(piece.get()), 1.8, 1e-9);
  const Point2 p = {0, 0}, u = {1, 0}, v = {0, 1};
  EXPECT_EQ(CurveExtent(CurveOwner(NewCornerCurve(&p, &u, &v)).get()), -1);
}

TEST(CurveMeasures, AreaTerms) {
  const Point2 above = {0, 2};
  // triangle (0,2) (1,0) (3,0)
  CurveOwner part(CopyCurveWithRangeT(Line(0, 0, 4, 0).get(), 0.25, 0.75));
  EXPECT_NEAR(CurveAreaTerm(part.get(), &above), 2, 1e-12);
  EXPECT_NEAR(CurveAreaTerm(Circle(1, 1, 2).get(), nullptr), 4 * kPi, 1e-9);
  // 0.5 .. 1.5 of the unit circle crosses from one half to the other
  CurveOwner half(CopyCurveWithRangeT(Circle(0, 0, 1).get(), 0.5, 1.5));
  EXPECT_NEAR(CurveAreaTerm(half.get(), nullptr), kPi / 2, 1e-9);

  // a quarter disc sums to pi/4 from any origin
  CurveOwner l1 = Line(0, 0, 1, 0), arc = Arc(1, 0, 0, 1, kTan22), l2 = Line(0, 1, 0, 0);
  for (const Point2& o : {Point2{0, 0}, Point2{5, -3}}) {
    const double sum = CurveAreaTerm(l1.get(), &o) + CurveAreaTerm(arc.get(), &o) +
                       CurveAreaTerm(l2.get(), &o);
    EXPECT_NEAR(sum, kPi / 4, 1e-9);
  }
}

TEST(CurveMeasures, RightmostPoint) {
  double maxX = -std::numeric_limits<double>::infinity();
  CurveParam at = {-1, -1};
  EXPECT_TRUE(FindRightmostCurvePoint(Circle(0, 0, 2).get(), &maxX, &at));
  EXPECT_NEAR(maxX, 2, 1e-12);
  EXPECT_NEAR(at.t, 0, 1e-9);
  // not further right than what was found already
  EXPECT_FALSE(FindRightmostCurvePoint(Circle(0, 0, 2).get(), &maxX, &at));

  maxX = -10;
  // the left half circle: its ends tie, the start wins
  EXPECT_TRUE(FindRightmostCurvePoint(Arc(0, 1, 0, -1, 1).get(), &maxX, &at));
  EXPECT_NEAR(maxX, 0, 1e-12);
  EXPECT_NEAR(at.t, 0, 1e-12);

  EXPECT_TRUE(FindRightmostCurvePoint(Line(0, 0, 3, 1).get(), &maxX, &at));
  EXPECT_EQ(maxX, 3);
  EXPECT_EQ(at.t, 1);
  EXPECT_EQ(at.j, 1);
  EXPECT_FALSE(FindRightmostCurvePoint(Line(0, 0, 1, 1).get(), &maxX, &at));
  EXPECT_EQ(maxX, 3);
}

TEST(CurveMeasures, TangentPolylines) {
  Point2 out[4];
  ASSERT_EQ(TangentPolyline(Arc(1, 0, 0, 1, kTan22).get(), 3, out), 3);
  EXPECT_POINT(out[1], 1, 1);
  EXPECT_POINT(out[2], 0, 1);
  ASSERT_EQ(TangentPolyline(Arc(1, 0, 0, 1, kTan22).get(), 4, out), 4);
  EXPECT_POINT(out[1], 1, kTan22);
  EXPECT_POINT(out[2], kTan22, 1);
  // a half circle always gets four points
  ASSERT_EQ(TangentPolyline(Arc(1, 0, -1, 0, 1).get(), 3, out), 4);
  EXPECT_POINT(out[0], 1, 0);
  EXPECT_POINT(out[1], 1, 1);
  EXPECT_POINT(out[2], -1, 1);
  EXPECT_POINT(out[3], -1, 0);
  EXPECT_EQ(TangentPolyline(Line(0, 0, 1, 0).get(), 3, out), 0);
}

TEST(CurveLists, NormalizeSplitsCirclesAndPCurves) {
  PtrList* list = NewPtrList();
  const Point2 o = {0, 0}, x1 = {1, 0};
  AppendPtrListItem(list, NewLineCurve(&o, &x1));
  const double vertices[] = {0, 0, 0, 1, 0, 1, 1, 2, 0};
  AppendPtrListItem(list, NewPCurveCurveFromVertices(vertices, 3));
  const Point2 centre = {5, 5};
  AppendPtrListItem(list, NewCircleCurve(&centre, 1));
  EXPECT_TRUE(NormalizeCurveList(list));
  ASSERT_EQ(GetPtrListCount(list), 5);
  const Curve* c[5];
  int i = 0;
  for (void* item : PtrItems(list)) c[i++] = static_cast<const Curve*>(item);
  EXPECT_EQ(c[1]->kind, kCurveLine);
  EXPECT_EQ(c[2]->kind, kCurveArc);
  Point2 p;
  CurveEndPoint(c[2], &p);
  EXPECT_POINT(p, 1, 2);
  for (int k : {3, 4}) {
    EXPECT_EQ(c[k]->kind, kCurveArc);
    EXPECT_DOUBLE_EQ(c[k]->start.t, 0);
    EXPECT_DOUBLE_EQ(c[k]->end.t, 1);
  }
  Point2 q;
  CurveEndPoint(c[3], &p);
  CurveStartPoint(c[4], &q);
  EXPECT_POINT(p, q.x, q.y);
  CurveEndPoint(c[4], &p);
  EXPECT_POINT(p, 6, 5);
  EXPECT_FALSE(NormalizeCurveList(list));  // nothing left to split
  FreePtrListAndItems(list, FreeCurveItem);
}

}  // namespace

namespace {

TEST(CurveMeasures, TangentDirectionParams) {
  CurveParam out[2];
  // the upper half circle runs along x only at its top, t = 0.5
  EXPECT_EQ(FindTangentDirectionParams(Arc(1, 0, -1, 0, 1).get(), 0, out), 1);
  EXPECT_NEAR(out[0].t, 0.5, 1e-9);
  // a whole circle runs vertical at both seams: t = 0 (x = 1) and t = 1 (x = -1)
  EXPECT_EQ(FindTangentDirectionParams(Circle(0, 0, 1).get(), kPi / 2, out), 2);
  EXPECT_NEAR(out[0].t, 0, 1e-9);
  EXPECT_NEAR(out[1].t, 1, 1e-9);
  EXPECT_EQ(FindTangentDirectionParams(Line(0, 0, 1, 0).get(), 0, out), 0);
}

}  // namespace

namespace {

Point2 PointAtT(const Curve* c, double t) {
  CurveParam p = {t, 0};
  DeriveParamIndex(c, &p);
  Point2 out = {-99, -99};
  EvalCurvePoint(c, &p, &out);
  return out;
}

TEST(RarelyNeeded, MovingOneEndOfTheRange) {
  CurveOwner line = Ranged(Line(0, 0, 4, 0), 0.25, 0.75);
  const Point2 to = {1, 1};
  MoveCurveStart(line.get(), &to);
  EXPECT_POINT(PointAtT(line.get(), 0.25), 1, 1);
  EXPECT_POINT(PointAtT(line.get(), 0.75), 3, 0);

  CurveOwner arc = Arc(1, 0, 0, 1, kTan22);
  const Point2 up = {0, 2};
  MoveCurveEnd(arc.get(), &up);
  EXPECT_POINT(PointAtT(arc.get(), 0), 1, 0);
  EXPECT_POINT(PointAtT(arc.get(), 1), 0, 2);
  EXPECT_DOUBLE_EQ(static_cast<const BulgeArc*>(arc->geometry)->b, kTan22);

  // a range over both halves: (0,1) .. (0,-1) of the unit circle
  CurveOwner piece = Ranged(Circle(0, 0, 1), 0.5, 1.5);
  const Point2 top = {0, 3};
  MoveCurveStart(piece.get(), &top);
  EXPECT_POINT(PointAtT(piece.get(), 0.5), 0, 3);
  EXPECT_POINT(PointAtT(piece.get(), 1.5), 0, -1);
}

TEST(RarelyNeeded, ArcSampleCounts) {
  // half circle, tol 0.01: q = sqrt(0.005), pi / (2 asin q) = 22.2 -> 23
  EXPECT_EQ(ArcSampleCount(Arc(1, 0, -1, 0, 1).get(), nullptr, nullptr, 0.01), 23);
  const double a = 0, b = 2;
  EXPECT_EQ(ArcSampleCount(Circle(0, 0, 1).get(), &a, &b, 0.01), 46);
  EXPECT_EQ(ArcSampleCount(Arc(1, 0, -1, 0, 1).get(), &a, &a, 0.01), 1);
  // flat enough for the chord formula: sqrt(10 * 0.0016 / 0.02) < 1
  EXPECT_EQ(ArcSampleCount(Arc(0, 0, 10, 0, 0.0004).get(), nullptr, nullptr, 0.01), 1);
  EXPECT_EQ(ArcSampleCount(Line(0, 0, 1, 0).get(), nullptr, nullptr, 0.01), 1);
}

TEST(RarelyNeeded, FarthestPoints) {
  Point2 out;
  const Point2 p1 = {1, 5}, p2 = {2, 5};
  ASSERT_TRUE(FarthestCurvePoint(Line(0, 0, 4, 0).get(), &p1, nullptr, nullptr, &out));
  EXPECT_POINT(out, 4, 0);
  FarthestCurvePoint(Line(0, 0, 4, 0).get(), &p2, nullptr, nullptr, &out);
  EXPECT_POINT(out, 0, 0);  // a tie keeps the start
  CurveOwner upper = Arc(1, 0, -1, 0, 1);
  const Point2 below = {0, -0.5}, inside = {0, 0.5}, centre = {0, 0};
  FarthestCurvePoint(upper.get(), &below, nullptr, nullptr, &out);
  EXPECT_POINT(out, 0, 1);  // straight across the circle, on the arc
  FarthestCurvePoint(upper.get(), &inside, nullptr, nullptr, &out);
  EXPECT_POINT(out, 1, 0);  // across would be (0,-1), off the arc
  FarthestCurvePoint(upper.get(), &centre, nullptr, nullptr, &out);
  EXPECT_POINT(out, 0, 1);
}

TEST(RarelyNeeded, SlotAroundALine) {
  Curve* out[4] = {};
  ASSERT_TRUE(BuildSlotCurves(Line(0, 0, 10, 0).get(), 1, out));
  EXPECT_POINT(PointAtT(out[0], 0), 0, -1);  // +1 is to the right of travel
  EXPECT_POINT(PointAtT(out[1], 1), 10, 1);
  Point2 mid;
  CurveMidPoint(out[2], &mid);
  EXPECT_POINT(mid, -1, 0);
  CurveMidPoint(out[3], &mid);
  EXPECT_POINT(mid, 11, 0);
  for (Curve* c : out) FreeCurve(c);
}

TEST(RarelyNeeded, HorizontalLinesAndBoxesAgainstY) {
  EXPECT_EQ(IsHorizontalLineCurve(Line(0, 1, 5, 1).get()), 1);
  EXPECT_EQ(IsHorizontalLineCurve(Line(0, 1, 5, 1.1).get()), 0);
  EXPECT_EQ(IsHorizontalLineCurve(Arc(0, 1, 5, 1, 0.2).get()), 0);
  CurveOwner low = Line(0, 1, 5, 1), high = Line(0, 2, 5, 3);
  PtrListOwner list(NewPtrList());
  AppendPtrListItem(list.get(), low.get());
  AppendPtrListItem(list.get(), high.get());
  EXPECT_EQ(CompareBoxY(list.get(), 0), 1);
  EXPECT_EQ(CompareBoxY(list.get(), 4), -1);
  EXPECT_EQ(CompareBoxY(list.get(), 1.5), 0);
  EXPECT_EQ(CompareCurvesY(list.get(), 1.5), 0);  // one below, one above
  EXPECT_EQ(CompareCurvesY(list.get(), 0.5), 1);
}

}  // namespace

namespace {

struct StepCase {
  const char* name;
  std::function<CurveOwner()> curve;
  std::optional<double> from;
  double dist;
  int dir;
  int reached;
  double t;
  int j;
};

class StepAlong : public testing::TestWithParam<StepCase> {};

TEST_P(StepAlong, ReachedParameter) {
  const StepCase& sc = GetParam();
  CurveParam out = {-9, -9};
  const double* from = sc.from ? &*sc.from : nullptr;
  EXPECT_EQ(StepAlongCurve(sc.curve().get(), from, nullptr, sc.dist, sc.dir, &out), sc.reached);
  EXPECT_NEAR(out.t, sc.t, 1e-9);
  EXPECT_EQ(out.j, sc.j);
}

const StepCase kSteps[] = {
    {"line_forward", [] { return Line(0, 0, 10, 0); }, {}, 3, 1, 1, 0.3, 1},
    {"line_past_end", [] { return Line(0, 0, 10, 0); }, {}, 12, 1, 0, 1.2, 2},
    {"line_backward", [] { return Line(0, 0, 10, 0); }, {}, 3, -1, 1, 0.7, 1},
    {"line_backward_past_start", [] { return Line(0, 0, 10, 0); }, {}, 12, -1, 0, -0.2, 0},
    // a quarter turn along the upper half circle reaches its top
    {"arc_quarter_turn", [] { return Arc(1, 0, -1, 0, 1); }, {}, kPi / 2, 1, 1, 0.5, 0},
    {"arc_backward_quarter", [] { return Arc(1, 0, -1, 0, 1); }, {}, kPi / 2, -1, 1, 0.5, 0},
    {"arc_past_end", [] { return Arc(1, 0, -1, 0, 1); }, {}, 3 * kPi / 2, 1, 0, 1.5, 2},
    // from (0,-1) on a circle: a quarter lands on the seam, a half passes it
    {"circle_onto_seam", [] { return Circle(0, 0, 1); }, 1.5, kPi / 2, 1, 1, 2, 2},
    {"circle_past_seam", [] { return Circle(0, 0, 1); }, 1.5, kPi, 1, 0, 2, 2},
};
INSTANTIATE_TEST_SUITE_P(Cases, StepAlong, testing::ValuesIn(kSteps),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

namespace {

TEST(RarelyNeeded, AngleLeftOfALine) {
  CurveOwner line = Line(0, 0, 1, 0);
  const CurveParam p = {0.25, 1};
  CurveParam out = {-9, -9};
  EXPECT_EQ(AngleLeftOfLine(line.get(), kPi / 2, &p, &out), 2);
  EXPECT_EQ(out.t, 0.25);
  EXPECT_EQ(out.j, 1);
  out = {-9, -9};
  EXPECT_EQ(AngleLeftOfLine(line.get(), -kPi / 2, &p, &out), 0);
  EXPECT_EQ(out.t, -9);
  CurveOwner arc = Arc(1, 0, 0, 1, std::tan(kPi / 8));
  EXPECT_EQ(AngleLeftOfLine(arc.get(), kPi / 2, &p, &out), 0);
}

// Walks by arc length through swept angles over a geometry.
struct WalkCase {
  const char* name;
  ArcGeom geom;
  double from, dist;
  int inside;
  double t;
  Point2 point;
};

class WalkArcGeom : public testing::TestWithParam<WalkCase> {};

TEST_P(WalkArcGeom, ReachedParameter) {
  const WalkCase& wc = GetParam();
  double t = -9;
  EXPECT_EQ(WalkArcGeomByLength(&wc.geom, wc.from, wc.dist, &t), wc.inside);
  if (wc.t >= 0) {  // -1: only the point is checked
    EXPECT_NEAR(t, wc.t, 1e-9);
  }
  Point2 p;
  EvalArc(&wc.geom, t, &p, nullptr);
  EXPECT_POINT(p, wc.point.x, wc.point.y);
}

const double kQuarter = std::tan(kPi / 8);
const WalkCase kWalks[] = {
    {"quarter_arc", {1, 0, kQuarter, 0, 1}, 0, kPi / 8, 1, -1, {std::cos(kPi / 8), std::sin(kPi / 8)}},
    {"quarter_arc_short", {1, 0, kQuarter, 0, 1}, 0, 0.3, 1, -1, {std::cos(0.3), std::sin(0.3)}},
    {"quarter_arc_beyond", {1, 0, kQuarter, 0, 1}, 0, 2, 0, 1, {0, 1}},
    {"quarter_arc_back_past_start", {1, 0, kQuarter, 0, 1}, 0.5, -1, 0, 0, {1, 0}},
    // the same quarter run clockwise from (0,1) to (1,0)
    {"clockwise_quarter", {0, 1, -kQuarter, 1, 0}, 0, 0.3, 1, -1, {std::sin(0.3), std::cos(0.3)}},
    {"straight", {0, 0, 0, 4, 0}, 0, 1, 1, 0.25, {1, 0}},
    {"straight_beyond", {0, 0, 0, 4, 0}, 0.5, 3, 0, 1, {4, 0}},
};
INSTANTIATE_TEST_SUITE_P(Cases, WalkArcGeom, testing::ValuesIn(kWalks),
                         [](const auto& i) { return std::string(i.param.name); });

// Both remaining-distance walks agree over the quarter arc's range 0..1.
struct RemainingCase {
  const char* name;
  double remaining;
  int inside;
  double left;
  Point2 point;
};

class RemainingWalks : public testing::TestWithParam<RemainingCase> {};

TEST_P(RemainingWalks, ConsumeTheDistance) {
  const RemainingCase& rc = GetParam();
  const ArcGeom g = {1, 0, kQuarter, 0, 1};
  double remaining = rc.remaining, t = -9;
  Point2 p = {-99, -99};
  EXPECT_EQ(WalkArcGeomRemaining(&g, 0, 1, &remaining, &p, &t), rc.inside);
  EXPECT_NEAR(remaining, rc.left, 1e-9);
  if (rc.inside) EXPECT_POINT(p, rc.point.x, rc.point.y);

  CurveOwner arc = Arc(1, 0, 0, 1, kQuarter);
  remaining = rc.remaining;
  p = {-99, -99};
  CurveParam out;
  EXPECT_EQ(StepCurveRemaining(arc.get(), 0, 1, &remaining, &p, &out), rc.inside);
  EXPECT_NEAR(remaining, rc.left, 1e-9);
  if (rc.inside) EXPECT_POINT(p, rc.point.x, rc.point.y);
}

const RemainingCase kRemaining[] = {
    {"beyond_the_range", 2, 0, 2 - kPi / 2, {}},
    {"within_the_range", 0.5, 1, 0, {std::cos(0.5), std::sin(0.5)}},
};
INSTANTIATE_TEST_SUITE_P(Cases, RemainingWalks, testing::ValuesIn(kRemaining),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
