// Pcurve Curves: the built-in pcurve geometry is there without any setup,
// and the curve-level split, assembly, offset and intersections of pcurves.
#include "geometry/base/pcurve_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/base/curve_edit.h"
#include "geometry/base/curve_intersect.h"
#include "geometry/base/curve_query.h"

namespace {

// Bulge of a quarter circle: the tangent of a quarter of its angle, pi/2.
const double kQuarter = std::tan(std::numbers::pi / 8);

// Takes x, y, bulge per vertex in one flat list, each bulge shaping the segment to the next
// vertex. The last vertex leaves its bulge out, hence the + 1: 8 numbers make (8 + 1) / 3 = 3
// vertices.
CurveOwner PCurveCurve(std::vector<double> v) {
  return CurveOwner(NewPCurveCurveFromVertices(v.data(), static_cast<int>((v.size() + 1) / 3)));
}

// Owns a list of Curves.
struct CurveList {
  PtrList* list;
  // Takes over the list it is given, curves included, so a list returned by a split or merge can
  // be passed straight in.
  explicit CurveList(PtrList* l = NewPtrList()) : list(l) {}
  ~CurveList() { FreePtrListAndItems(list, FreeCurveItem); }
  // Counts from 0 and gives null past the end. The curve still belongs to the list and must not be
  // freed or kept beyond it.
  const Curve* at(int i) const {
    int k = 0;
    for (void* item : PtrItems(list))
      if (k++ == i) return static_cast<const Curve*>(item);
    return nullptr;
  }
  int count() const { return GetPtrListCount(list); }
};

// The destructor body runs before the members are destroyed, so the hits are freed while the list
// still stands, and the list owner then frees the list.
struct HitList {
  PtrListOwner list{NewPtrList()};
  ~HitList() { ForEachPtrListItem(list.get(), FreeCurveHitItem); }
};

void ExpectPCurvePoint(const Point2& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(PCurveCurves, BuiltInGeometryNeedsNoSetup) {
  EXPECT_EQ(GetPCurveCurveOps(), &kPCurveCurveOps);
  auto c = PCurveCurve({0, 0, 0, 10, 0, kQuarter, 10, 10});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->end.t, 2);
  EXPECT_EQ(c->end.j, 1);
  // The quarter arc from (10, 0) to (10, 10) has its centre at (5, 5) and radius 10 / sqrt 2,
  // about 7.07, so it reaches x = 12.07, beyond both its ends. Its length is that radius times
  // pi/2.
  EXPECT_NEAR(c->box.xmax, 5 + 10 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(c->box.ymax, 10, 1e-9);
  EXPECT_NEAR(CurveLength(c.get()), 10 + 5 * std::sqrt(2.0) * std::numbers::pi / 2, 1e-9);
  const Point2 p{3, 4};
  CurveOwner one(NewPCurveCurveAtDefault(&p));
  ASSERT_TRUE(one);
  EXPECT_EQ(GetPCurveVertexCount(one.get()), 1);
}

TEST(PCurveCurves, OffsetAppendsOneCurvePerPiece) {
  auto l = PCurveCurve({0, 0, 0, 10, 0, 0, 10, 10});
  CurveList out;
  // A positive distance goes to the right of the path, here outside the corner. The two sides keep
  // their length of 10 and a quarter circle of radius 1 joins them: three segments, 20 + pi/2
  // long.
  ASSERT_EQ(OffsetCurve(l.get(), 1, out.list), 1);
  const Curve* o = out.at(0);
  EXPECT_EQ(o->kind, kCurvePCurve);
  EXPECT_EQ(o->start.t, 0);
  EXPECT_EQ(o->end.t, 3);
  EXPECT_EQ(o->end.j, 2);
  EXPECT_NEAR(CurveLength(o), 20 + std::numbers::pi / 2, 1e-9);
  EXPECT_NEAR(o->box.xmax, 11, 1e-9);
  EXPECT_NEAR(o->box.ymin, -1, 1e-9);

  CurveList same;
  ASSERT_EQ(OffsetCurve(l.get(), 0, same.list), 1) << "a copy";
  // Each list frees its own curves, so the copy must not share the geometry of the source.
  EXPECT_NE(same.at(0)->geometry, l->geometry);

  // the U's inner offset breaks in two
  auto u = PCurveCurve({0, 0, 0, 10, 0, 0, 10, 3, 0, 0, 3});
  CurveList two;
  // The legs are 3 apart, so moving each inwards by 2 carries them past each other: the lower to y
  // = 2, the upper to y = 1.
  ASSERT_EQ(OffsetCurve(u.get(), -2, two.list), 2);
  EXPECT_EQ(two.at(0)->end.t, 2);
  EXPECT_EQ(two.at(1)->end.t, 1);
  // The single form gives null when the offset does not come out as one curve. On the inside of
  // the L, at distance 1, both sides shorten to 9, which makes 18.
  EXPECT_EQ(OffsetCurveSingle(u.get(), -2), nullptr);
  CurveOwner single(OffsetCurveSingle(l.get(), -1));
  ASSERT_TRUE(single);
  EXPECT_NEAR(CurveLength(single.get()), 18, 1e-9);
}

TEST(PCurveCurves, PiecesCoverTheRange) {
  auto c = PCurveCurve({0, 0, 0, 10, 0, kQuarter, 10, 10, 0, 0, 10});
  // The range starts halfway along the first line, takes in the whole arc and ends a quarter into
  // the last line. Each piece has its own parameter from 0, so 2.25 becomes 0.25 on the third
  // piece.
  const CurveParam s{0.5, 0}, e{2.25, 2};
  ASSERT_TRUE(SetCurveRange(c.get(), &s, &e));
  CurveList pieces(ExplodePCurveCurve(c.get(), nullptr));
  ASSERT_EQ(pieces.count(), 3);
  const Curve* first = pieces.at(0);
  EXPECT_EQ(first->kind, kCurveLine);
  EXPECT_DOUBLE_EQ(first->start.t, 0.5);
  EXPECT_DOUBLE_EQ(first->end.t, 1);
  const Curve* arc = pieces.at(1);
  EXPECT_EQ(arc->kind, kCurveArc);
  EXPECT_DOUBLE_EQ(arc->start.t, 0);
  EXPECT_DOUBLE_EQ(arc->end.t, 1);
  const Curve* last = pieces.at(2);
  EXPECT_EQ(last->kind, kCurveLine);
  EXPECT_DOUBLE_EQ(last->start.t, 0);
  EXPECT_DOUBLE_EQ(last->end.t, 0.25);
  EXPECT_EQ(last->end.j, 1);
  Point2 p;
  CurveEndPoint(last, &p);
  // A quarter of the way from (10, 10) to (0, 10).
  ExpectPCurvePoint(p, 7.5, 10);
  // Segments count from 0, so 3 is one past the last.
  EXPECT_EQ(PCurvePieceCurve(c.get(), 3), nullptr);
  const Point2 q{0, 0};
  CurveOwner line(NewLineCurve(&q, &p));
  EXPECT_EQ(ExplodePCurveCurve(line.get(), nullptr), nullptr);
}

TEST(PCurveCurves, TrimKeepsThePartAsWholeGeometry) {
  auto c = PCurveCurve({0, 0, 0, 10, 0, kQuarter, 10, 10});
  const double a = 0.5, b = 1.5;
  // Unlike setting a range, the trim rebuilds the vertices: the cut points (5, 0) and the middle
  // of the arc become the ends, and the parameter runs from 0 to 2 again.
  ASSERT_TRUE(TrimPCurveCurve(c.get(), &a, &b));
  EXPECT_EQ(GetPCurveVertexCount(c.get()), 3);
  EXPECT_EQ(c->start.t, 0);
  EXPECT_EQ(c->end.t, 2);
  EXPECT_EQ(c->end.j, 1);
  Point2 p;
  CurveStartPoint(c.get(), &p);
  ExpectPCurvePoint(p, 5, 0);
  CurveEndPoint(c.get(), &p);
  ExpectPCurvePoint(p, 5 + 10 / std::sqrt(2.0), 5);
  EXPECT_NEAR(c->box.xmin, 5, 1e-9);
}

// The curves come out of order: the second joins ahead of the first, and the arc has to be turned
// round. The input list frees its curves at the end of the test, so the merge must leave them to
// it.
TEST(PCurveCurves, MergeJoinsChainedCurvesReversingWhereNeeded) {
  const Point2 P{0, 0}, Q{10, 0}, R{10, 10}, S{0, 10};
  CurveList in;
  AppendPtrListItem(in.list, NewLineCurve(&Q, &R));
  AppendPtrListItem(in.list, NewLineCurve(&P, &Q));
  AppendPtrListItem(in.list, NewBulgeArcCurve(&S, &R, 0.5));  // joins by its end
  CurveOwner pc(MergeCurvesToPCurve(in.list, 1e-6));
  ASSERT_TRUE(pc);
  ASSERT_EQ(GetPCurveVertexCount(pc.get()), 4);
  EXPECT_EQ(pc->end.t, 3);
  EXPECT_EQ(pc->end.j, 2);
  const Point2 want[] = {P, Q, R, S};
  for (int i = 0; i < 3; ++i) {
    Point2 s, e;
    double bulge;
    ASSERT_TRUE(GetPCurveSegment(pc.get(), i, &s, &e, &bulge));
    ExpectPCurvePoint(s, want[i].x, want[i].y);
    ExpectPCurvePoint(e, want[i + 1].x, want[i + 1].y);
    // The arc was given from S to R with bulge 0.5; walked from R to S it turns the other way, so
    // the sign flips.
    EXPECT_DOUBLE_EQ(bulge, i == 2 ? -0.5 : 0);
  }
}

TEST(PCurveCurves, MergeStartsANewPCurveAtAGap) {
  const Point2 P{0, 0}, Q{10, 0}, R{10, 10}, T{50, 50}, U{60, 50};
  CurveList in;
  AppendPtrListItem(in.list, NewLineCurve(&P, &Q));
  AppendPtrListItem(in.list, NewLineCurve(&Q, &R));
  AppendPtrListItem(in.list, NewLineCurve(&T, &U));
  CurveList out(MergeCurvesToPCurves(in.list, 1e-6, nullptr));
  ASSERT_EQ(out.count(), 2);
  EXPECT_EQ(GetPCurveVertexCount(out.at(0)), 3);
  EXPECT_EQ(GetPCurveVertexCount(out.at(1)), 2);
  Point2 p;
  CurveStartPoint(out.at(1), &p);
  ExpectPCurvePoint(p, 50, 50);

  CurveOwner pc(NewPCurveCurveAtDefault(&P));
  CurveOwner far(NewLineCurve(&T, &U));
  // A curve that does not touch the end is refused with null, and the pcurve keeps its range.
  EXPECT_EQ(AppendCurveToPCurve(pc.get(), far.get(), 1e-6), nullptr);
  EXPECT_EQ(pc->end.t, 0);
}

TEST(PCurveCurves, VertexAppendsMoveTheEnd) {
  const Point2 o{0, 0}, a{10, 0}, b{10, 10};
  CurveOwner c(NewPCurveCurveAtDefault(&o));
  ASSERT_TRUE(AppendPointToPCurveCurve(c.get(), &a));
  EXPECT_EQ(c->end.t, 1);
  EXPECT_EQ(c->end.j, 0);
  // The arc leaves (10, 0) along the x axis, the direction of the line before it, and ends
  // straight above at (10, 10). That makes a half circle of radius 5 about (10, 5).
  ASSERT_TRUE(AppendTangentArcToPCurveCurve(c.get(), &b));
  EXPECT_EQ(c->end.t, 2);
  EXPECT_NEAR(c->box.xmax, 15, 1e-9) << "the half circle bulges to x = 15";
  // to the last vertex itself: nothing appended, the end stays
  ASSERT_TRUE(AppendTangentArcToPCurveCurve(c.get(), &b));
  EXPECT_EQ(c->end.t, 2);
  ASSERT_TRUE(RemovePCurveCurveLastVertex(c.get()));
  EXPECT_EQ(c->end.t, 1);
  EXPECT_EQ(c->end.j, 0);
  // The box has to shrink with the removed arc, from 15 back to 10.
  EXPECT_NEAR(c->box.xmax, 10, 1e-9);
  // Start point, bulge, end point: the start is the pcurve's last vertex, and bulge 1 is a half
  // circle.
  const ArcGeom arc{10, 0, 1, 10, 10};
  ASSERT_TRUE(AppendArcToPCurveCurve(c.get(), &arc));
  EXPECT_EQ(c->end.t, 2);
  const Point2 line{0, 0};
  CurveOwner notPCurve(NewLineCurve(&line, &a));
  // A curve of another kind is refused with null.
  EXPECT_EQ(AppendPointToPCurveCurve(notPCurve.get(), &b), nullptr);
}

struct CurveHitCase {
  const char* name;
  std::vector<double> pcurve;
  int selfHits;
};

class PCurveSelfHits : public testing::TestWithParam<CurveHitCase> {};

TEST_P(PCurveSelfHits, ClosingVertexIsNoCrossing) {
  auto c = PCurveCurve(GetParam().pcurve);
  HitList h;
  // Passing one curve twice asks for its crossings with itself. Neighbouring segments share a
  // vertex, and in a closed pcurve so do the last and the first; neither counts.
  EXPECT_EQ(IntersectCurves(c.get(), c.get(), h.list.get()), GetParam().selfHits);
  EXPECT_EQ(GetPtrListCount(h.list.get()), GetParam().selfHits);
}

// In both figures of eight the two diagonals cross at (5, 5), whether or not the last side closes
// the path.
const CurveHitCase kSelfCases[] = {
    {"closed_square", {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0}, 0},
    {"figure_eight", {0, 0, 0, 10, 10, 0, 10, 0, 0, 0, 10, 0, 0, 0}, 1},
    {"open_figure_eight", {0, 0, 0, 10, 10, 0, 10, 0, 0, 0, 10}, 1},
};
INSTANTIATE_TEST_SUITE_P(PCurveCurves, PCurveSelfHits, testing::ValuesIn(kSelfCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PCurveCurves, IntersectionsThroughTheDispatch) {
  auto square = PCurveCurve({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0});
  // a line through the closing vertex: one hit, not one at each end
  const Point2 a{-5, -5}, b{5, 5};
  CurveOwner diagonal(NewLineCurve(&a, &b));
  HitList h;
  ASSERT_EQ(IntersectCurves(square.get(), diagonal.get(), h.list.get()), 1);
  const auto* hit = static_cast<const CurveHit*>(GetFirstPtrListItem(h.list.get()));
  ExpectPCurvePoint(hit->point, 0, 0);
  EXPECT_NEAR(hit->p2.t, 0.5, 1e-12);

  // line first: the parameters come back swapped
  HitList h2;
  ASSERT_EQ(IntersectCurves(diagonal.get(), square.get(), h2.list.get()), 1);
  hit = static_cast<const CurveHit*>(GetFirstPtrListItem(h2.list.get()));
  EXPECT_NEAR(hit->p1.t, 0.5, 1e-12);

  // a circle about the square's centre crosses each side twice
  const Point2 centre{5, 5};
  // The radius lies between 5, the distance to the sides, and about 7.07, the distance to the
  // corners, so the circle cuts each of the four sides twice.
  CurveOwner circle(NewCircleCurve(&centre, 5.5));
  HitList h3;
  EXPECT_EQ(IntersectCurves(square.get(), circle.get(), h3.list.get()), 8);
  int onSecondHalf = 0;
  // The circle's parameter runs from 0 to 2 with 1 halfway round. The hits lie evenly about the
  // centre, so four of the eight fall past 1.
  for (void* item : PtrItems(h3.list.get())) onSecondHalf += static_cast<CurveHit*>(item)->p2.t > 1;
  EXPECT_EQ(onSecondHalf, 4);

  // two pcurves: the square and a bar across it
  auto bar = PCurveCurve({-1, 5, 0, 11, 5});
  HitList h4;
  EXPECT_EQ(IntersectCurves(square.get(), bar.get(), h4.list.get()), 2);
}

}  // namespace
