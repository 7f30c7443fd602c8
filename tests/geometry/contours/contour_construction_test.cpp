/*
 * Builds contours from loose curves, edges and simple shapes and checks the order, direction and
 * ownership of the parts. A chain starts from one curve and takes on, at either of its two ends,
 * the curve whose end lies nearest within a gap; the meeting kind tells which end of the chain was
 * met and whether the curve runs forward or backward. Curves that are used leave the caller's list
 * and belong to an edge from then on, and the others stay for the caller to free. Further tests
 * insert edges, join open contours and reverse a contour.
 */
#include "geometry/contours/contour_construction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/edge_query.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

// Releases each curve from its owner into the list, so from here on the list, or whoever takes a
// curve out of it, has to free it.
PtrList* CurveList(std::initializer_list<CurveOwner*> curves) {
  PtrList* list = NewPtrList();
  for (CurveOwner* c : curves) AppendPtrListItem(list, c->release());
  return list;
}

void FreeCurves(PtrList* list) { FreePtrListAndItems(list, FreeCurveItem); }

// Shuffled square, mixed directions: the first curve starts the chain, the
// others join at either end (kinds 1, 0 and 11 in turn).
TEST(ChainCurves, ShuffledSquareClosesGrowingBothWays) {
  CurveOwner a = Line(0, 0, 5, 0), b = Line(0, 5, 5, 5), c = Line(0, 5, 0, 0), d = Line(5, 5, 5, 0);
  PtrList* curves = CurveList({&a, &b, &c, &d});
  ContourOwner k(BuildContourFromCurves(nullptr, curves, nullptr, 1e-6));
  ASSERT_TRUE(k);
  EXPECT_EQ(GetPtrListCount(curves), 0);
  ASSERT_EQ(GetPtrListCount(k->edges), 4);
  EXPECT_EQ(k->closed, 1);
  // The chain starts with a, from (0,0) to (5,0). c ends at its start and goes in front as it is,
  // b starts at (0,5) and goes in front turned round, and d ends at (5,0) and follows at the end
  // turned round. That gives b, c, a, d.
  const int senses[4] = {-1, 1, 1, -1};
  const Point2 starts[4] = {{5, 5}, {0, 5}, {0, 0}, {5, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(EdgeAt(k.get(), i)->sense, senses[i]) << i;
    EXPECT_POINT(StartOf(EdgeAt(k.get(), i)), starts[i].x, starts[i].y);
    EXPECT_EQ(EdgeAt(k.get(), i)->owner, k.get());
  }
  EXPECT_NE(k->attributes & kContourGapsClosed, 0u);
  EXPECT_NEAR(k->box.xmax, 5, 1e-9);
  FreeCurves(curves);
}

// Joints 0.05 apart chain within gap 0.1 and then meet exactly; the closing
// pair is joined only when its gap is within the tolerance too.
TEST(ChainCurves, SmallGapsAreClosed) {
  for (double closingGap : {0.05, 0.5}) {
    // The first joint is 0.05 wide. The last curve stops 0.05 or 0.5 short of the start, once
    // within the 0.1 allowed and once beyond it.
    CurveOwner a = Line(0, 0, 4, 0), b = Line(4, 0.05, 0, 3), c = Line(0, 3, 0, closingGap);
    PtrList* curves = CurveList({&a, &b, &c});
    ContourOwner k(BuildContourFromCurves(nullptr, curves, nullptr, 0.1));
    ASSERT_TRUE(k);
    // Closing a gap moves ends and adds no edge, so three come out in both rounds.
    ASSERT_EQ(GetPtrListCount(k->edges), 3) << closingGap;
    const Point2 p = EndOf(EdgeAt(k.get(), 0)), q = StartOf(EdgeAt(k.get(), 1));
    EXPECT_POINT(p, q.x, q.y);
    const Point2 first = StartOf(EdgeAt(k.get(), 0)), last = EndOf(EdgeAt(k.get(), 2));
    EXPECT_EQ(PointsEqual(&first, &last), closingGap < 0.1) << closingGap;
    FreeCurves(curves);
  }
}

// A long chain goes on through a grid of the curve ends; it must pick
// what the search through all the curves picks: the nearest, the first in
// the list on a tie (a line drawn twice), at either end of the chain.
TEST(ChainCurves, LongChainPicksAsTheSearchThroughAllDoes) {
  KernelToleranceScope scope(1e-6);
  constexpr int kLines = 400;
  constexpr double kGap = 1e-4;
  const auto at = [](int k) {
    const double a = 2 * std::acos(-1.0) * (k % kLines) / kLines;
    return Point2{50 * std::cos(a), 50 * std::sin(a)};
  };
  // Scrambled, every third reversed, every seventh joint 5e-5 apart; two
  // spurs out of joints tie with the outline's next line there, one listed
  // first (it is taken and ends that side of the chain), one last.
  const auto spur = [&](int k) { return std::pair{at(k), Point2{at(k).x * 1.1, at(k).y * 1.1}}; };
  std::vector<std::pair<Point2, Point2>> drawn = {spur(300)};
  for (int i = 0; i < kLines; ++i) {
    // 149 shares no factor with 400, so each k turns up exactly once.
    const int k = i * 149 % kLines;
    Point2 a = at(k), b = at(k + 1);
    // Shifted before the swap, so it is the outline end at k + 1 that moves whichever way the line
    // is drawn. The 5e-5 stays within the gap of 1e-4.
    if (k % 7 == 0) b.x += 5e-5;
    if (k % 3 == 0) std::swap(a, b);
    drawn.push_back({a, b});
  }
  drawn.push_back(spur(100));
  const auto listOf = [&](std::vector<Curve*>* made) {
    PtrList* list = NewPtrList();
    for (const auto& [a, b] : drawn) {
      // The pointers are also kept here in drawing order, because chaining takes the curves out of
      // the list.
      made->push_back(NewLineCurve(&a, &b));
      AppendPtrListItem(list, made->back());
    }
    return list;
  };
  std::vector<Curve*> madeA, madeB;
  // Two equal sets of curves, since each way of chaining uses up its own.
  PtrList* searched = listOf(&madeA);
  PtrList* gridded = listOf(&madeB);
  // The search through all, step by step, from the middle of the list.
  ContourOwner expected(NewContour(nullptr, NewPtrList()));
  Point2 S{}, E{};
  Curve* start = madeA[drawn.size() / 2];
  ASSERT_TRUE(AddCurveToChain(expected.get(), start, &S, &E, nullptr, nullptr, kMeetAny, kGap));
  // The curve now belongs to an edge; left in the list it would be found again and later freed
  // twice.
  RemovePtrListItem(searched, start);
  // Growing ends when the two ends of the chain meet, when no curve is left, or when the nearest
  // one lies beyond the gap.
  while (Point2Distance(&S, &E) > kGap && GetPtrListCount(searched) > 0) {
    Point2 cs, ce;
    double d;
    int kind;
    PtrNode* n = FindNearestCurveEnd(searched, &S, &E, &cs, &ce, &d, &kind);
    if (!n || d > kGap) break;
    ASSERT_TRUE(AddCurveToChain(expected.get(), static_cast<Curve*>(n->item), &S, &E, &cs, &ce, kind, kGap));
    RemovePtrNode(searched, n);
  }
  ContourOwner chained(NewContour(nullptr, NewPtrList()));
  ASSERT_EQ(ChainCurvesIntoContour(chained.get(), gridded, madeB[drawn.size() / 2], kGap), 1);
  ASSERT_EQ(GetPtrListCount(chained->edges), GetPtrListCount(expected->edges));
  EXPECT_GT(GetPtrListCount(chained->edges), 300);
  EXPECT_EQ(GetPtrListCount(gridded), GetPtrListCount(searched));
  // The two chains hold different curve objects, so they are compared by the place each curve had
  // when it was drawn.
  const auto indexOf = [](const std::vector<Curve*>& made, const Curve* c) {
    return std::find(made.begin(), made.end(), c) - made.begin();
  };
  for (int i = 0; i < GetPtrListCount(expected->edges); ++i) {
    EXPECT_EQ(indexOf(madeB, EdgeAt(chained.get(), i)->curve), indexOf(madeA, EdgeAt(expected.get(), i)->curve)) << i;
    EXPECT_EQ(EdgeAt(chained.get(), i)->sense, EdgeAt(expected.get(), i)->sense) << i;
  }
  FreeCurves(searched);
  FreeCurves(gridded);
}

TEST(ChainCurves, ClosedContoursComeBeforeOpenOnes) {
  CurveOwner far = Line(20, 20, 30, 30), a = Line(0, 0, 4, 0), b = Line(4, 0, 0, 3),
             c = Line(0, 3, 0, 0), circle = Circle(50, 0, 2);
  // The open line is listed first and still has to come out last, after the triangle and the
  // circle.
  PtrList* curves = CurveList({&far, &a, &b, &c, &circle});
  PtrList* out = BuildContoursFromCurves(nullptr, curves, nullptr, 0, 1e-6);
  ASSERT_EQ(GetPtrListCount(out), 3);
  auto* k0 = static_cast<Contour*>(out->first->item);
  auto* k1 = static_cast<Contour*>(out->first->next->item);
  auto* k2 = static_cast<Contour*>(out->last->item);
  EXPECT_EQ(GetPtrListCount(k0->edges), 3);
  EXPECT_EQ(k0->closed, 1);
  // a full circle becomes two half arcs
  EXPECT_EQ(GetPtrListCount(k1->edges), 2);
  EXPECT_EQ(k1->closed, 1);
  EXPECT_EQ(GetPtrListCount(k2->edges), 1);
  EXPECT_EQ(k2->closed, 0);
  EXPECT_EQ(GetPtrListCount(curves), 0);
  FreePtrListAndItems(out, FreeContourItem);
  FreeCurves(curves);
}

struct NearestCase {
  const char* name;
  // The two ends of the chain that is looking for its next curve.
  Point2 S, E;
  int expectedIndex, expectedKind;
};

class NearestCurveEnd : public testing::TestWithParam<NearestCase> {};

// Curves: 0 (10,1)-(10,-1), 1 (10,-1)-(10,1), 2 (-1,0)-(-3,0).
TEST_P(NearestCurveEnd, FirstOfEqualsAndKindOrder) {
  CurveOwner c0 = Line(10, 1, 10, -1), c1 = Line(10, -1, 10, 1), c2 = Line(-1, 0, -3, 0);
  PtrList* curves = CurveList({&c0, &c1, &c2});
  double d;
  int kind;
  PtrNode* n = FindNearestCurveEnd(curves, &GetParam().S, &GetParam().E, nullptr, nullptr, &d, &kind);
  int index = 0;
  // A null result would count to 3, the length of the list, which no case expects.
  for (PtrNode* m = curves->first; m != n; m = m->next) ++index;
  EXPECT_EQ(index, GetParam().expectedIndex);
  EXPECT_EQ(kind, GetParam().expectedKind);
  FreeCurves(curves);
}

// An end put far off, at (100,100) or (50,50), leaves the other to decide. From (10,-0.9) the end
// of curve 0 is 0.1 away and its start 1.9, so it joins backward, and curve 1, which starts at
// that same point, loses the tie. From (-1.1,0) the start of curve 2 is 0.1 away, so in front of
// the chain it has to run backward.
const NearestCase kNearest[] = {
    // both ends of curve 0 lie 1 from E: kind 10 stays, curve 1 ties and loses
    {"tie_keeps_first_and_kind_10", {100, 100}, {10, 0}, 0, kMeetAtEndForward},
    {"end_nearer_gives_11", {100, 100}, {10, -0.9}, 0, kMeetAtEndBackward},
    {"start_side_gives_0", {-1.1, 0}, {50, 50}, 2, kMeetAtStartBackward},
    {"start_side_end_gives_1", {-2.9, 0}, {50, 50}, 2, kMeetAtStartForward},
};
INSTANTIATE_TEST_SUITE_P(Cases, NearestCurveEnd, testing::ValuesIn(kNearest),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ChainEdges, OrdersAndTurnsEdges) {
  // c leads into a at (0,0), and b ends where a ends, so the order is c, a, b with b turned round.
  CurveOwner a = Line(0, 0, 1, 0), b = Line(2, 0, 1, 0), c = Line(-1, 0, 0, 0);
  PtrList* curves = CurveList({&a, &b, &c});
  PtrList* edges = ChainEdgesFromCurves(curves, 1e-6);
  ASSERT_EQ(GetPtrListCount(edges), 3);
  EXPECT_EQ(GetPtrListCount(curves), 0);
  auto* e0 = static_cast<Edge*>(edges->first->item);
  auto* e2 = static_cast<Edge*>(edges->last->item);
  EXPECT_POINT(StartOf(e0), -1, 0);
  EXPECT_POINT(EndOf(e2), 2, 0);
  EXPECT_EQ(e2->sense, -1);
  FreePtrListAndItems(edges, FreeEdgeItem);
  FreeCurves(curves);
}

TEST(ChainEdges, UnchainedCurveStaysWithTheCaller) {
  CurveOwner a = Line(0, 0, 1, 0), b = Line(1, 0, 2, 0), far = Line(50, 50, 60, 50);
  // Read before CurveList releases the owner, which no longer holds the curve afterwards.
  const Curve* kept = far.get();
  PtrList* curves = CurveList({&a, &b, &far});
  PtrList* edges = ChainEdgesFromCurves(curves, 1e-6);
  ASSERT_EQ(GetPtrListCount(edges), 2);
  ASSERT_EQ(GetPtrListCount(curves), 1);
  EXPECT_EQ(GetFirstPtrListItem(curves), kept);
  // The leftover curve must also keep its ends and direction, not just its place in the list.
  Point2 p;
  CurveStartPoint(kept, &p);
  EXPECT_POINT(p, 50, 50);
  CurveEndPoint(kept, &p);
  EXPECT_POINT(p, 60, 50);
  FreePtrListAndItems(edges, FreeEdgeItem);
  FreeCurves(curves);
}

TEST(ChainEdges, InsertAndReturn) {
  ContourOwner k(ContourOf({LineEdge(0, 0, 1, 0), LineEdge(2, 0, 3, 0)}));
  Edge* mid = LineEdge(1, 0, 2, 0);
  // The new edge goes after the given node; with null, as further down, it goes to the front.
  ASSERT_TRUE(InsertEdgeInContour(k.get(), k->edges->first, mid, false));
  EXPECT_EQ(EdgeAt(k.get(), 1), mid);
  Edge* front = LineEdge(-1, 5, 0, 0);
  ASSERT_TRUE(InsertEdgeInContour(k.get(), nullptr, front, false));
  EXPECT_EQ(EdgeAt(k.get(), 0), front);
  // The edge put in front starts at (-1,5), so the box has to have grown with it.
  EXPECT_NEAR(k->box.ymax, 5, 1e-9);
  EXPECT_EQ(mid->owner, k.get());
  PtrList* curves = NewPtrList();
  // Gives up the contour and passes its curves, two original and two inserted, to the list, which
  // then has to free them.
  ReturnContourCurves(k.release(), curves);
  EXPECT_EQ(GetPtrListCount(curves), 4);
  FreeCurves(curves);
}

TEST(Shapes, RectangleAndCircle) {
  const Point2 c = {1, 2};
  // The point is the lower left corner, so 4 by 3 from (1,2) gives the corners (5,2), (5,5) and
  // (1,5).
  ContourOwner r(RectangleContour(&c, 4, 3, 0));
  ASSERT_TRUE(r);
  ASSERT_EQ(GetPtrListCount(r->edges), 4);
  EXPECT_EQ(r->closed, 1);
  EXPECT_POINT(StartOf(EdgeAt(r.get(), 1)), 5, 2);
  EXPECT_POINT(StartOf(EdgeAt(r.get(), 2)), 5, 5);
  EXPECT_POINT(StartOf(EdgeAt(r.get(), 3)), 1, 5);
  ContourOwner circle(CircleContour(&c, 2));
  ASSERT_TRUE(circle);
  EXPECT_EQ(GetPtrListCount(circle->edges), 1);  // one full-circle edge: no list normalising here
  EXPECT_EQ(circle->closed, 1);
}

TEST(JoinOpen, GroupsReverseAndMerge) {
  PtrList* list = NewPtrList();
  AppendPtrListItem(list, ContourOf({LineEdge(0, 0, 1, 0)}));
  AppendPtrListItem(list, ContourOf({LineEdge(2, 0, 1, 0)}));  // reversed, appended
  AppendPtrListItem(list, ContourOf({LineEdge(5, 5, 6, 6)}));  // fits no group
  AppendPtrListItem(list, ContourOf({LineEdge(-1, 0, 0, 0)}));  // in front
  PtrList* out = JoinOpenContours(list);
  // The join has used up the contours, so only the list itself is left to free.
  FreePtrList(list);
  ASSERT_EQ(GetPtrListCount(out), 2);
  auto* k = static_cast<Contour*>(out->first->item);
  ASSERT_EQ(GetPtrListCount(k->edges), 3);
  EXPECT_POINT(StartOf(EdgeAt(k, 0)), -1, 0);
  EXPECT_POINT(EndOf(EdgeAt(k, 2)), 2, 0);
  EXPECT_EQ(EdgeAt(k, 2)->sense, -1);
  // This edge led the list's first contour and is now second, behind the one joined in front; its
  // owner has to be the contour that holds it now.
  EXPECT_EQ(EdgeAt(k, 1)->owner, k);
  FreePtrListAndItems(out, FreeContourItem);
}

TEST(JoinOpen, ContourWithoutEdgesIsConsumedToo) {
  PtrList* list = NewPtrList();
  AppendPtrListItem(list, ContourOf({LineEdge(0, 0, 1, 0), LineEdge(1, 0, 2, 1)}));
  // A contour with no edge list at all has nothing to add, so the output must hold just the other
  // one with its two edges.
  AppendPtrListItem(list, NewContour(nullptr, nullptr));
  PtrList* out = JoinOpenContours(list);
  FreePtrList(list);
  ASSERT_EQ(GetPtrListCount(out), 1);
  EXPECT_EQ(GetPtrListCount(static_cast<Contour*>(out->first->item)->edges), 2);
  FreePtrListAndItems(out, FreeContourItem);
}

TEST(Reverse, TwiceRestoresSensesCornersAndJoints) {
  ContourOwner k(SquareContour(2));
  const std::uint8_t corners[4] = {1, 3, 2, 4};
  for (int i = 0; i < 4; ++i) EdgeAt(k.get(), i)->corner = corners[i];
  // The joint point goes with the end of its edge, here the corner (2,0) between edges 0 and 1.
  EdgeAt(k.get(), 0)->jointPoint = {2, 0};
  ReverseContour(k.get());
  // the old last edge leads, travelling backwards, and takes the joint of
  // the old third edge (2); the old second takes the old first's 1 as 3; the
  // old first, now last, takes the old last's 4.
  EXPECT_EQ(EdgeAt(k.get(), 0)->sense, -1);
  EXPECT_POINT(StartOf(EdgeAt(k.get(), 0)), 0, 0);
  // The corner value of an edge describes the joint at its end. Reversing swaps the values 1 and 3
  // and leaves 2 and 4 as they are, so a second reversal brings all four back.
  EXPECT_EQ(EdgeAt(k.get(), 0)->corner, 2);
  EXPECT_EQ(EdgeAt(k.get(), 1)->corner, 1);
  EXPECT_EQ(EdgeAt(k.get(), 2)->corner, 3);
  EXPECT_EQ(EdgeAt(k.get(), 3)->corner, 4);
  EXPECT_POINT(EdgeAt(k.get(), 2)->jointPoint, 2, 0);
  ReverseContour(k.get());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(EdgeAt(k.get(), i)->sense, 1);
    EXPECT_EQ(EdgeAt(k.get(), i)->corner, corners[i]);
  }
  EXPECT_POINT(EdgeAt(k.get(), 0)->jointPoint, 2, 0);
}

}  // namespace
