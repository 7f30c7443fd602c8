// Pcurve geometry: parameters across segments, measures, boxes, extremes,
// sub-ranges, the chain-building appends and the transforms.
#include "geometry/curves/pcurve.h"
#include "geometry/curves/pcurve_intersections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "tests/geometry/curves/pcurve_owner.h"

namespace {

// The quarter arc's chord from (10, 0) to (10, 10) is 10 long, and radius = chord / (2 sin 45°) =
// 10 / √2, about 7.071. Expected points, boxes and lengths below derive from this and not from the
// arc code under test.
const double kRadius = 10 / std::sqrt(2.0);

// (0,0) -> (10,0) straight, then a counter-clockwise quarter arc to (10,10)
// about (5,5).
PCurvePtr LineThenQuarter() {
  // Rows of x, y, bulge, where a bulge shapes the segment that starts at its vertex. The last
  // vertex starts none, so 8 numbers make 3 vertices.
  const double v[] = {0, 0, 0, 10, 0, kQuarter, 10, 10};
  return PCurvePtr(NewPCurveFromVertices(v, 3));
}

// Two counter-clockwise half circles of radius 1 about the origin, closed.
PCurvePtr TwoHalfCircles() {
  // Bulge is the tangent of a quarter of the sweep, so a half circle has tan 45° = 1. The chain
  // counts as closed because its last vertex repeats (1, 0).
  const double v[] = {1, 0, 1, -1, 0, 1, 1, 0};
  return PCurvePtr(NewPCurveFromVertices(v, 3));
}

void ExpectPCurvePoint(const Point2& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(PCurve, ParametersRunAcrossSegments) {
  auto pc = LineThenQuarter();
  Point2 p, v;
  // The whole part of a parameter picks the segment and the fraction the place on it: 0.5 is
  // halfway along the 10 long line, 1.5 halfway along the arc.
  ASSERT_TRUE(PCurveEval(pc.get(), 0.5, &p, &v));
  ExpectPCurvePoint(p, 5, 0);
  ASSERT_TRUE(PCurveEval(pc.get(), 1.5, &p, nullptr));
  // the middle of the quarter arc lies on its radius through (1, 0)
  ExpectPCurvePoint(p, 5 + kRadius, 5);
  ASSERT_TRUE(PCurveEval(pc.get(), 2, &p, nullptr));
  ExpectPCurvePoint(p, 10, 10);

  // Parameter 1 could mean the end of segment 0 or the start of segment 1. The lookup settles on
  // the earlier one, so t stays 1 and does not become 0 on the next segment.
  double t = 1;
  int j = -1;
  ASSERT_TRUE(LookUpPCurveSegment(pc.get(), &t, &j));
  EXPECT_EQ(j, 0) << "a vertex belongs to the segment that ends there";
  EXPECT_DOUBLE_EQ(t, 1);

  // negative parameters evaluate the start but report failure
  EXPECT_FALSE(PCurveEval(pc.get(), -0.5, &p, nullptr));
  ExpectPCurvePoint(p, 0, 0);
  // Curvature is signed by the turning sense: zero on the line, and positive 1 / 7.071 on the
  // counter-clockwise arc.
  EXPECT_NEAR(PCurveCurvature(pc.get(), 0.5), 0, 1e-12);
  EXPECT_NEAR(PCurveCurvature(pc.get(), 1.5), 1 / kRadius, 1e-9);
}

TEST(PCurve, SegmentAccess) {
  const Point2 pts[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  PCurvePtr pc(NewPCurveFromPoints(pts, 4));
  EXPECT_EQ(PCurveVertexCount(pc.get()), 4);
  EXPECT_EQ(pc->capacity, 4);
  // Four vertices bound three segments, so the valid indices are 0 to 2, and an index off either
  // end gives null.
  EXPECT_EQ(PCurveSegment(pc.get(), 3), nullptr);
  EXPECT_EQ(PCurveSegment(pc.get(), -1), nullptr);
  // A segment is seen as five numbers in a row, x0, y0, b, x1, y1. Its end is the next vertex's x
  // and y, so neighbouring segments share a vertex.
  const ArcGeom* g = PCurveSegment(pc.get(), 2);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->x0, 1);
  EXPECT_EQ(g->y0, 1);
  EXPECT_EQ(g->b, 0);
  EXPECT_EQ(g->x1, 0);
  EXPECT_EQ(g->y1, 1);
  Point2 s, e;
  double b = 5;
  EXPECT_FALSE(GetPCurveSegmentEnds(pc.get(), 3, &s, &e, &b));
  ASSERT_TRUE(GetPCurveSegmentEnds(pc.get(), 1, &s, &e, &b));
  ExpectPCurvePoint(s, 1, 0);
  ExpectPCurvePoint(e, 1, 1);
  EXPECT_FALSE(IsPCurveClosed(pc.get()));
  // Closing adds a copy of the first vertex, which takes the count from 4 to 5 although the
  // capacity of 4 was already used up.
  ASSERT_TRUE(ClosePCurve(pc.get()));
  EXPECT_TRUE(IsPCurveClosed(pc.get()));
  EXPECT_EQ(PCurveVertexCount(pc.get()), 5);
}

TEST(PCurve, LengthBoxAndSubRange) {
  auto pc = LineThenQuarter();
  const double arc = kRadius * std::numbers::pi / 2;
  // Half the line gives 5 and the whole arc 7.071 · π / 2 = 11.107. The rounded literal checks the
  // formula for arc itself, and the next line then repeats the test at a tight tolerance.
  EXPECT_NEAR(PCurveLength(pc.get(), 0.5, 2), 5 + 11.107, 1e-3);
  EXPECT_NEAR(PCurveLength(pc.get(), 0.5, 2), 5 + arc, 1e-9);
  EXPECT_NEAR(PCurveLength(pc.get(), 0.25, 0.75), 5, 1e-9);
  EXPECT_NEAR(PCurveLength(pc.get(), 1, 1.5), arc / 2, 1e-9);
  EXPECT_NEAR(PCurveLength(pc.get(), 0, 2), 10 + arc, 1e-9);

  Box2 box{};
  // The arc runs from -45° to 45° about (5, 5), so it passes its rightmost point at x = 12.071,
  // beyond both end vertices. A box of the vertices alone would stop at x = 10. Its lowest and
  // highest points are its ends, so y stays within 0 to 10.
  PCurveBox(pc.get(), 0, 2, &box);
  EXPECT_NEAR(box.xmin, 0, 1e-9);
  EXPECT_NEAR(box.ymin, 0, 1e-9);
  EXPECT_NEAR(box.xmax, 5 + kRadius, 1e-9);
  EXPECT_NEAR(box.ymax, 10, 1e-9);
  // half the line and the arc up to its middle, (5 + r, 5)
  PCurveBox(pc.get(), 0.5, 1.5, &box);
  EXPECT_NEAR(box.xmin, 5, 1e-9);
  EXPECT_NEAR(box.ymin, 0, 1e-9);
  EXPECT_NEAR(box.xmax, 5 + kRadius, 1e-9);
  EXPECT_NEAR(box.ymax, 5, 1e-9);

  // The cut chain is numbered afresh from 0: old parameters 0.5, 1 and 1.5 become 0, 1 and 2.
  // Cutting the arc must also give it a new bulge, since the sweep drops from 90° to 45°. The
  // length check at the end would catch the old one being kept.
  PCurvePtr sub(PCurveSubRange(pc.get(), 0.5, 1.5));
  ASSERT_TRUE(sub);
  ASSERT_EQ(sub->count, 3);
  Point2 p;
  PCurveEval(sub.get(), 0, &p, nullptr);
  ExpectPCurvePoint(p, 5, 0);
  PCurveEval(sub.get(), 1, &p, nullptr);
  ExpectPCurvePoint(p, 10, 0);
  PCurveEval(sub.get(), 2, &p, nullptr);
  ExpectPCurvePoint(p, 5 + kRadius, 5);
  EXPECT_NEAR(PCurveLength(sub.get(), 0, 2), 5 + arc / 2, 1e-9);

  // a start just short of the last vertex: a tiny piece of the last segment
  PCurvePtr tail(PCurveSubRange(pc.get(), 2 - 0.5 * ParamResolution, 2));
  ASSERT_TRUE(tail);
  EXPECT_EQ(tail->count, 2);
  PCurvePtr inside(PCurveSubRange(pc.get(), 1.5, 2));
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->count, 2);
  EXPECT_NEAR(PCurveLength(inside.get(), 0, 1), arc / 2, 1e-9);
}

TEST(PCurve, ExtremesCountSharedVerticesOnce) {
  auto pc = TwoHalfCircles();
  PtrListOwner list(NewPtrList());
  // The fourth argument picks the axis, 0 for x. Vertex 1 at (-1, 0) ends one half circle and
  // starts the other, yet gives one record. The closing point (1, 0) gives two, because it is
  // reached at the separate parameters 0 and 2.
  ASSERT_EQ(PCurveExtremes(pc.get(), 0, 2, 0, list.get()), 3);
  const double want[][2] = {{0, 1}, {1, -1}, {2, 1}};  // parameter, x
  int i = 0;
  for (void* item : PtrItems(list.get())) {
    const auto* e = static_cast<const CurveExtreme*>(item);
    EXPECT_NEAR(e->param.t, want[i][0], 1e-9);
    EXPECT_NEAR(e->value, want[i][1], 1e-9);
    EXPECT_EQ(e->side, 1);
    ++i;
  }
  // The records are freed before the list is emptied for reuse. Without the clearing, the freed
  // pointers would still head the list and the lookup of the first item below would return one.
  ForEachPtrListItem(list.get(), KernelFree);
  // y extremes lie inside the segments: top at 0.5, bottom at 1.5
  ClearPtrList(list.get());
  // Starting at 0.6 leaves out the top at 0.5, so only the bottom remains. The ends of the range
  // are not recorded merely for being ends.
  ASSERT_EQ(PCurveExtremes(pc.get(), 0.6, 2, 1, list.get()), 1);
  EXPECT_NEAR(static_cast<const CurveExtreme*>(GetFirstPtrListItem(list.get()))->value, -1, 1e-9);
  ForEachPtrListItem(list.get(), KernelFree);
}

TEST(PCurve, PointTestsAndProjection) {
  auto pc = LineThenQuarter();
  const Point2 far{100, 100};
  double param = -1, dist = -1;
  EXPECT_FALSE(TestPointOnPCurve(pc.get(), 0, 2, &far, 1e-6, &param, &dist));
  const Point2 onArc{5 + kRadius, 5};
  ASSERT_TRUE(TestPointOnPCurve(pc.get(), 0, 2, &onArc, 1e-6, &param, &dist));
  EXPECT_NEAR(param, 1.5, 1e-9);
  EXPECT_NEAR(dist, 0, 1e-9);
  // outside the asked range
  EXPECT_FALSE(TestPointOnPCurve(pc.get(), 0, 1.2, &onArc, 1e-6, &param, nullptr));

  // (10, 0) is the end of the line and the start of the arc; nearest wins
  const Point2 near{4, 0.5};
  double t;
  Point2 foot;
  ASSERT_TRUE(PCurveParamOfPoint(pc.get(), 0, 2, &near, &t, &foot));
  EXPECT_NEAR(t, 0.4, 1e-12);
  ExpectPCurvePoint(foot, 4, 0);
}

TEST(PCurve, CapacityGrowsByTenBeyondTheNeed) {
  // With the start vertex, append k needs k + 1 places. The first append needs 2 and reserves 2 +
  // 10 = 12, which lasts through append 11. Append 12 needs 13 and so reserves 23.
  PCurvePtr pc(NewPCurve(1, 1));
  ASSERT_TRUE(pc);
  const Point2 origin{0, 0};
  SetPCurveStart(pc.get(), &origin);
  for (int k = 1; k <= 12; ++k) {
    const Point2 p{static_cast<double>(k), 0};
    ASSERT_TRUE(AppendPCurvePoint(pc.get(), &p));
    EXPECT_EQ(pc->capacity, k <= 11 ? 12 : 23) << "after append " << k;
  }
  EXPECT_EQ(pc->count, 13);
  Point2 e;
  ASSERT_TRUE(PCurveEndPoint(pc.get(), &e));
  ExpectPCurvePoint(e, 12, 0);
  ASSERT_TRUE(PCurveStartPoint(pc.get(), &e));
  ExpectPCurvePoint(e, 0, 0);
}

TEST(PCurve, AppendsBuildTangentChains) {
  PCurvePtr pc(NewPCurve(2, 1));
  const Point2 o{0, 0}, a{10, 0}, b{10, 10};
  SetPCurveStart(pc.get(), &o);
  ASSERT_TRUE(AppendPCurvePoint(pc.get(), &a));
  // continuing (1, 0) to (10, 10): the counter-clockwise half circle
  ASSERT_TRUE(AppendPCurveTangentArc(pc.get(), &b));
  EXPECT_NEAR(PCurveSegment(pc.get(), 1)->b, 1, 1e-12);
  // at the last vertex itself nothing is appended, still success
  ASSERT_TRUE(AppendPCurveTangentArc(pc.get(), &b));
  EXPECT_EQ(pc->count, 3);
  // the foot of (3, 3) on the end tangent line (pointing -x) through (10, 10)
  const Point2 q{3, 3};
  ASSERT_TRUE(AppendPCurveTangentPoint(pc.get(), &q));
  Point2 e;
  PCurveEndPoint(pc.get(), &e);
  ExpectPCurvePoint(e, 3, 10);
  // over the top of the circle about (6, 10): clockwise, a half circle
  const Point2 top{6, 13}, right{9, 10};
  // The arc starts at the current end (3, 10), so the three points lie on a circle of radius 3.
  // Going left, top, right is clockwise, hence the negative bulge.
  ASSERT_TRUE(AppendPCurveArcThrough(pc.get(), &top, &right));
  EXPECT_NEAR(PCurveSegment(pc.get(), 3)->b, -1, 1e-12);
  ASSERT_TRUE(RemovePCurveLastVertex(pc.get()));
  EXPECT_EQ(pc->count, 4);

  PCurvePtr lone(NewPCurve(1, 1));
  EXPECT_EQ(AppendPCurveTangentArc(lone.get(), &a), nullptr) << "no last segment to continue";
  EXPECT_EQ(RemovePCurveLastVertex(lone.get()), nullptr) << "the last vertex stays";
}

TEST(PCurve, FilletArcContinuesTheLastSegment) {
  // down the left side of a square to (-1, 0), then around (0, 0) to (0, -1)
  PCurvePtr pc(NewPCurve(3, 1));
  // The last segment heads straight down at (-1, 0), which is also the heading of a
  // counter-clockwise turn about the origin there. The arc goes from 180° to 270°, so its bulge is
  // tan 22.5°, about 0.414.
  const Point2 s{-1, 10}, l{-1, 0}, c{0, 0}, f{0, -1};
  SetPCurveStart(pc.get(), &s);
  AppendPCurvePoint(pc.get(), &l);
  ASSERT_TRUE(AppendPCurveFilletArc(pc.get(), &c, &f));
  EXPECT_NEAR(PCurveSegment(pc.get(), 1)->b, kQuarter, 1e-12) << "a quarter turn to the left";
  // the same corner travelled the other way turns right
  PCurvePtr back(NewPCurve(3, 1));
  const Point2 s2{10, -1};
  SetPCurveStart(back.get(), &s2);
  AppendPCurvePoint(back.get(), &f);
  ASSERT_TRUE(AppendPCurveFilletArc(back.get(), &c, &l));
  EXPECT_NEAR(PCurveSegment(back.get(), 1)->b, -kQuarter, 1e-12);
}

struct ArcBetweenCase {
  const char* name;
  Point2 p1, p2;
  double bulge;
  // When false, a null result is expected and the fields after this one are not looked at.
  bool joined;
  Point2 last;       // the new last vertex
  double addedBulge;  // stored with the joining vertex
  // Set when the existing segment had to be turned round, which shows as its bulge going from 0.25
  // to -0.25.
  bool reversedFirst;
};

class ArcBetween : public testing::TestWithParam<ArcBetweenCase> {};

TEST_P(ArcBetween, JoinsAtTheNearEnd) {
  const auto& k = GetParam();
  // one segment (0,0) -> (10,0) with bulge 0.25
  const double v[] = {0, 0, 0.25, 10, 0};
  PCurvePtr pc(NewPCurveFromVertices(v, 2));
  // The last argument is the joining tolerance. The 0.005 and 0.001 gaps in the cases fall within
  // 0.01, while the "apart" arc is 10 away from the chain's end.
  PCurve* r = AppendPCurveArcBetween(pc.get(), &k.p1, &k.p2, k.bulge, 0.01);
  if (!k.joined) {
    EXPECT_EQ(r, nullptr);
    return;
  }
  ASSERT_EQ(r, pc.get());
  ASSERT_EQ(pc->count, 3);
  Point2 e;
  PCurveEndPoint(pc.get(), &e);
  ExpectPCurvePoint(e, k.last.x, k.last.y);
  // An arc appended from its far end is travelled backwards, so its bulge changes sign: 0.5 given
  // from (10, 5) to the chain's end is stored as -0.5.
  EXPECT_DOUBLE_EQ(PCurveSegment(pc.get(), 1)->b, k.addedBulge);
  EXPECT_DOUBLE_EQ(PCurveSegment(pc.get(), 0)->b, k.reversedFirst ? -0.25 : 0.25);
}

const ArcBetweenCase kArcBetween[] = {
    // starts where the chain ends: appended as given
    {"forward", {10, 0}, {10, 5}, 0.5, true, {10, 5}, 0.5, false},
    // ends where the chain ends: appended reversed
    {"reversed", {10, 5}, {10.005, 0}, 0.5, true, {10, 5}, -0.5, false},
    // touches the lone segment's first vertex: the segment turns round
    {"lone_segment_turns", {0, 0.001}, {0, 5}, 0.3, true, {0, 5}, 0.3, true},
    {"apart", {20, 0}, {30, 0}, 0.1, false, {}, 0, false},
};
INSTANTIATE_TEST_SUITE_P(PCurve, ArcBetween, testing::ValuesIn(kArcBetween),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PCurve, TransformsMapVerticesAndKeepOrFlipBulges) {
  auto pc = LineThenQuarter();
  const Point2 q{0, 0}, n{0, 1};  // mirror across the x axis
  // The line is given by a point and its normal. A reflection reverses the turning sense, so the
  // bulge must flip along with the vertices, or the arc would curve to the wrong side of its
  // chord.
  MirrorPCurve(pc.get(), &q, &n);
  EXPECT_NEAR(PCurveSegment(pc.get(), 1)->b, -kQuarter, 1e-15);
  Point2 p;
  PCurveEval(pc.get(), 1.5, &p, nullptr);
  ExpectPCurvePoint(p, 5 + kRadius, -5);

  auto t = LineThenQuarter();
  // The numbers are two rows, x' = -x + 3 and y' = y. The determinant is -1, so bulges flip here
  // too. The same pcurve is passed as source and target, which covers transforming in place.
  const AffineTransform flipX{-1, 0, 3, 0, 1, 0};  // x -> 3 - x
  TransformPCurve(t.get(), &flipX, t.get());
  EXPECT_NEAR(PCurveSegment(t.get(), 1)->b, -kQuarter, 1e-15);
  PCurveEval(t.get(), 2, &p, nullptr);
  ExpectPCurvePoint(p, -7, 10);

  auto r = LineThenQuarter();
  const Point2 c{0, 0};
  // The rotation is given as cosine 0 and sine 1, so (x, y) goes to (-y, x) and the vertex (10, 0)
  // to (0, 10). Turning sense is kept, and so is the bulge.
  RotatePCurve(r.get(), &c, 0, 1, r.get());  // a quarter turn
  EXPECT_NEAR(PCurveSegment(r.get(), 1)->b, kQuarter, 1e-15);
  PCurveEval(r.get(), 1, &p, nullptr);
  ExpectPCurvePoint(p, 0, 10);
  const Point2 shift{1, 2};
  TranslatePCurve(r.get(), &shift);
  // Scaling is about (1, 2): the vertex, moved to (1, 12) by the shift, lies 10 above that centre
  // and ends 20 above it, at (1, 22).
  ScalePCurve(r.get(), &shift, 2);
  PCurveEval(r.get(), 1, &p, nullptr);
  ExpectPCurvePoint(p, 1, 22);
}

TEST(PCurve, DuplicateIsIndependent) {
  auto pc = LineThenQuarter();
  PCurvePtr copy(DuplicatePCurve(pc.get()));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->capacity, pc->capacity);
  EXPECT_EQ(copy->count, 3);
  const Point2 v{1, 1};
  // Only the copy is moved. Had the two shared their vertices, the original's start would read (1,
  // 1) below.
  TranslatePCurve(copy.get(), &v);
  Point2 p;
  PCurveEval(pc.get(), 0, &p, nullptr);
  ExpectPCurvePoint(p, 0, 0);
  EXPECT_NEAR(PCurveLength(copy.get(), 0, 2), PCurveLength(pc.get(), 0, 2), 1e-12);
}

TEST(PCurve, LoneVertexHasAPointBoxAndNoSegment) {
  PCurvePtr pc(NewPCurve(1, 1));
  const Point2 v{3, 4};
  SetPCurveStart(pc.get(), &v);
  Box2 box{};
  PCurveBox(pc.get(), 0, 0, &box);
  EXPECT_EQ(box.xmin, 3);
  EXPECT_EQ(box.ymax, 4);
  Point2 p, d;
  // Evaluation succeeds at parameter 0 even though there is no segment to evaluate.
  EXPECT_TRUE(PCurveEval(pc.get(), 0, &p, &d));
  ExpectPCurvePoint(p, 3, 4);
  EXPECT_EQ(PCurveLength(pc.get(), 0, 0), 0);
  EXPECT_EQ(PCurveSegment(pc.get(), 0), nullptr);
}

// (0,0)-(1,0) as the first piece, continued by a further piece
// (1,0)-(1,1)-(2,1): one chain of four vertices.
PCurvePtr TwoPieces() {
  const double v[] = {0, 0, 0, 1, 0};
  PCurvePtr pc(NewPCurveFromVertices(v, 2));
  PCurvePiece* more = NewPCurvePiece(nullptr, 3);
  // A further piece begins with the vertex the chain has reached, here (1, 0). The repeated vertex
  // counts once, so 2 and 3 stored vertices make a chain of 4.
  const double w[] = {1, 0, 0, 1, 1, 0, 2, 1};
  std::copy(std::begin(w), std::end(w), more->vertices);
  // The vertices were copied in directly, bypassing the appends, so the count has to be set by
  // hand.
  more->count = 3;
  pc->pieces = NewPtrList();
  AppendPtrListItem(pc->pieces, more);
  return pc;
}

TEST(PCurve, FurtherPiecesContinueTheChain) {
  auto pc = TwoPieces();
  EXPECT_EQ(PCurveVertexCount(pc.get()), 4);
  // Chain segment 0 lies in the first piece, so index 2 is the further piece's second segment, (1,
  // 1) to (2, 1).
  const ArcGeom* g = PCurveSegment(pc.get(), 2);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->x0, 1);
  EXPECT_EQ(g->y1, 1);
  EXPECT_EQ(PCurveSegment(pc.get(), 3), nullptr);
  EXPECT_NEAR(PCurveLength(pc.get(), 0, 3), 3, 1e-12);
  EXPECT_NEAR(PCurveLength(pc.get(), 0.5, 2.5), 2, 1e-12);
  Point2 p;
  ASSERT_TRUE(PCurveEval(pc.get(), 2.5, &p, nullptr));
  ExpectPCurvePoint(p, 1.5, 1);
  ASSERT_TRUE(PCurveEndPoint(pc.get(), &p));
  ExpectPCurvePoint(p, 2, 1);
  Box2 box{};
  PCurveBox(pc.get(), 0.5, 2.5, &box);
  EXPECT_EQ(box.xmin, 0.5);
  EXPECT_EQ(box.xmax, 1.5);
  EXPECT_EQ(box.ymax, 1);

  PCurvePtr sub(PCurveSubRange(pc.get(), 0.5, 2.5));
  ASSERT_TRUE(sub);
  // The cut keeps the division into pieces: (0.5, 0), (1, 0) in the first and (1, 0), (1, 1),
  // (1.5, 1) in the further one. Lengths 0.5 + 1 + 0.5 give 2.
  EXPECT_EQ(sub->count, 2);
  ASSERT_EQ(GetPtrListCount(sub->pieces), 1);
  EXPECT_EQ(PCurveVertexCount(sub.get()), 4);
  EXPECT_NEAR(PCurveLength(sub.get(), 0, 3), 2, 1e-12);

  // The end vertex is stored in the further piece, so moving the copy and reading both ends shows
  // that the pieces are duplicated too, not shared.
  PCurvePtr copy(DuplicatePCurve(pc.get()));
  ASSERT_TRUE(copy);
  const Point2 up{0, 5};
  TranslatePCurve(copy.get(), &up);
  ASSERT_TRUE(PCurveEndPoint(copy.get(), &p));
  ExpectPCurvePoint(p, 2, 6);
  ASSERT_TRUE(PCurveEndPoint(pc.get(), &p));
  ExpectPCurvePoint(p, 2, 1);
  // hits carry chain parameters and the segment index within the piece
  const LineSeg across{1.5, 0, 1.5, 2};
  PtrListOwner hits(NewPtrList());
  ASSERT_EQ(IntersectPCurveLine(pc.get(), &across, hits.get()), 1);
  const auto* hit = static_cast<const CurveHit*>(GetFirstPtrListItem(hits.get()));
  EXPECT_NEAR(hit->p1.t, 2.5, 1e-12);
  EXPECT_EQ(hit->p1.j, 1);
  ForEachPtrListItem(hits.get(), FreeCurveHitItem);
  // appends go to the end piece
  const Point2 next{3, 1};
  ASSERT_TRUE(AppendPCurvePoint(pc.get(), &next));
  EXPECT_EQ(PCurveVertexCount(pc.get()), 5);
  // The count field covers the first piece alone, so it stays 2 while the chain grows to 5
  // vertices.
  EXPECT_EQ(pc->count, 2);
}

}  // namespace
