/*
 * Checks the operations that find places on a contour and change its start, edges or links, mostly
 * on a square of side 10 whose edges 0 to 3 are bottom, right, top and left. A place is an edge
 * plus a curve parameter, so 0.3 on the bottom edge is (3,0). Many operations move the contour's
 * start, and since EdgeAt counts from the current first edge, the same index can mean another edge
 * after a call. CollectEdgesBetween fills a list with edges separate from the contour's own, which
 * the tests free themselves.
 */
#include "geometry/contours/contour_edits.h"

#include <gtest/gtest.h>

#include <string>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_links.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/regions/link.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

// Both points are exactly 1 away from the corner (0,0), which ends edge 3 and starts edge 0, so
// distance alone cannot choose the edge. The offset (-1,0) is perpendicular to the left edge and
// runs along the bottom one; for (0,-1) it is the other way round.
TEST(NearestLocation, CornerTieGoesToTheMostPerpendicularOffset) {
  ContourOwner square(SquareContour(10));
  struct {
    Point2 p;
    int edge;
    double t;
  } cases[] = {
      // beside the corner (0,0): the left edge's foot beats the bottom edge's start
      {{-1, 0}, 3, 1},
      // below it: the bottom edge's foot comes first and stays
      {{0, -1}, 0, 0},
  };
  for (const auto& c : cases) {
    ContourLocation at;
    Point2 foot;
    // The assertion leaves the test when nothing is found, so the uninitialised location and foot
    // are not read below.
    ASSERT_EQ(FindNearestLocation(square.get(), &c.p, true, &at, &foot), 1);
    EXPECT_EQ(at.edge, EdgeAt(square.get(), c.edge)) << c.p.x << " " << c.p.y;
    EXPECT_NEAR(at.param.t, c.t, 1e-9);
    EXPECT_POINT(foot, 0, 0);
  }
  // The foot is (5,10) on the top edge, straight below the point, hence 12 - 10 = 2.
  const Point2 p = {5, 12};
  EXPECT_NEAR(DistanceToContour(square.get(), &p), 2, 1e-9);
}

TEST(SplitContourAt, AtEdgeEndsTheStartMovesWithoutASplit) {
  ContourOwner square(SquareContour(10));
  // Edges are remembered by pointer before the split, because their indices shift once the start
  // moves.
  Edge* second = EdgeAt(square.get(), 1);
  Edge* last = EdgeAt(square.get(), 3);
  ContourLocation atFirstEnd = {EdgeAt(square.get(), 0), {1, 1}};
  EXPECT_EQ(SplitContourAt(square.get(), &atFirstEnd), 1);
  EXPECT_EQ(GetFirstEdge(square.get()), second);
  EXPECT_EQ(GetPtrListCount(square->edges), 4);
  // The contour now starts with the right edge, so index 3 is the bottom edge. Its end (10,0) is
  // already the start, and the call succeeds without changing the first edge or the count.
  ContourLocation atLastEnd = {EdgeAt(square.get(), 3), {1, 1}};
  Edge* firstBefore = GetFirstEdge(square.get());
  EXPECT_EQ(SplitContourAt(square.get(), &atLastEnd), 1);
  EXPECT_EQ(GetFirstEdge(square.get()), firstBefore);
  EXPECT_EQ(GetPtrListCount(square->edges), 4);
  (void)last;
  ContourOwner open(ContourOf({LineEdge(0, 0, 1, 0)}));
  // A real location gives 0 on this open contour, while a null one gives 1.
  EXPECT_EQ(SplitContourAt(open.get(), &atFirstEnd), 0);
  EXPECT_EQ(SplitContourAt(open.get(), nullptr), 1);
}

// The links of a split edge stay on the piece that holds their parameters
// and keep their points; the first link is the first after the new start.
struct LinkSplitCase {
  const char* name;
  // With -1 the curve is stored from (10,0) to (0,0) and travelled against its parameter.
  int sense;
  double firstT, secondT;  // curve parameters of the links, in contour order
};

class SplitWithLinks : public testing::TestWithParam<LinkSplitCase> {};

TEST_P(SplitWithLinks, LinksFollowTheirPieces) {
  const LinkSplitCase& lc = GetParam();
  // the first edge runs (0,0) -> (10,0) either way its curve is stored
  Edge* first = lc.sense == 1 ? LineEdge(0, 0, 10, 0) : LineEdge(10, 0, 0, 0, -1);
  ContourOwner c(ContourOf({first, LineEdge(10, 0, 10, 10), LineEdge(10, 10, 0, 10),
                            LineEdge(0, 10, 0, 0)}));
  Link* before = NewLink();
  Link* after = NewLink();
  for (Link* l : {before, after}) l->edge = first;
  before->param = {lc.firstT, 1};
  after->param = {lc.secondT, 1};
  // The later link goes in first, so an insertion that merely appended would fail the check on the
  // first link.
  InsertLinkInOrder(c.get(), after);
  InsertLinkInOrder(c.get(), before);
  ASSERT_EQ(GetFirstPtrListItem(c->links), before);
  // Parameter 0.5 is (5,0) whichever way the curve is stored, so one location serves both cases.
  const ContourLocation middle = {first, {0.5, 1}};
  ASSERT_EQ(SplitContourAt(c.get(), &middle), 1);
  ASSERT_EQ(GetPtrListCount(c->edges), 5);
  // The original edge object keeps the part after the split and becomes first. The part before it,
  // (0,0) to (5,0), is a new edge at the end of the list, since the closed contour now starts at
  // (5,0).
  EXPECT_EQ(GetFirstEdge(c.get()), first);
  Edge* piece = GetLastEdge(c.get());
  EXPECT_POINT(StartOf(piece), 0, 0);
  EXPECT_POINT(EndOf(piece), 5, 0);
  EXPECT_POINT(StartOf(first), 5, 0);
  EXPECT_EQ(GetFirstPtrListItem(c->links), after);
  EXPECT_EQ(after->edge, first);
  EXPECT_EQ(before->edge, piece);
  Point2 p;
  // Evaluating through the link's current edge and parameter checks the point itself, so the test
  // holds whether or not the split rewrites parameters.
  EdgePointAt(before->edge, &before->param, &p);
  EXPECT_POINT(p, 2.5, 0);
  EdgePointAt(after->edge, &after->param, &p);
  EXPECT_POINT(p, 7.5, 0);
}

// On the backward curve parameter t lies at x = 10 - 10t, so 0.75 is at 2.5 and 0.25 at 7.5. Both
// rows therefore describe the same two points and share the expected values.
const LinkSplitCase kLinkSplits[] = {
    {"forward_edge", 1, 0.25, 0.75},
    {"backward_edge", -1, 0.75, 0.25},
};
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SplitWithLinks, testing::ValuesIn(kLinkSplits),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CollectEdgesBetween, ClosedContourWrapsFromAToB) {
  ContourOwner square(SquareContour(10));
  Edge* a = EdgeAt(square.get(), 2);
  Edge* b = EdgeAt(square.get(), 0);
  const CurveParam ta = {0.5, 1}, tb = {0.5, 1};
  PtrListOwner result(NewPtrList());
  // The way leads from (5,10) over half the top edge, the whole left edge and half the bottom edge
  // to (5,0), which makes three pieces. The 4 is the role bit put on edges covered whole.
  EXPECT_EQ(CollectEdgesBetween(a, &ta, b, &tb, 4, result.get()), 1);
  ASSERT_EQ(GetPtrListCount(result.get()), 3);
  const auto* r0 = static_cast<Edge*>(GetFirstPtrListItem(result.get()));
  const auto* r2 = static_cast<Edge*>(GetLastPtrListItem(result.get()));
  EXPECT_POINT(StartOf(r0), 5, 10);
  EXPECT_POINT(EndOf(r2), 5, 0);
  // only the edge covered whole is marked
  EXPECT_EQ(EdgeAt(square.get(), 3)->roles, 4u);
  EXPECT_EQ(a->roles, 0u);
  EXPECT_EQ(b->roles, 0u);
  // a marked edge on the way is skipped and reported
  PtrListOwner again(NewPtrList());
  // This run relies on the mark the first run left on edge 3; only the two half edges are
  // collected.
  EXPECT_EQ(CollectEdgesBetween(a, &ta, b, &tb, 4, again.get()), 0);
  EXPECT_EQ(GetPtrListCount(again.get()), 2);
  // The collected edges are not the square's own, which the square still frees, so they have to be
  // freed here.
  for (void* e : PtrItems(result.get())) FreeEdge(static_cast<Edge*>(e));
  for (void* e : PtrItems(again.get())) FreeEdge(static_cast<Edge*>(e));
}

// On the right edge the way starts at (10,7) and ends at (10,3), behind it. It takes the rest of
// that edge, the top, left and bottom edges, then the stretch from (10,0) to (10,3): five pieces,
// with the same edge giving both the first and the last.
TEST(CollectEdgesBetween, WithinOneEdgeBackwardsGoesAllAround) {
  ContourOwner square(SquareContour(10));
  Edge* e = EdgeAt(square.get(), 1);
  const CurveParam ta = {0.7, 1}, tb = {0.3, 1};
  PtrListOwner result(NewPtrList());
  EXPECT_EQ(CollectEdgesBetween(e, &ta, e, &tb, 0, result.get()), 1);
  ASSERT_EQ(GetPtrListCount(result.get()), 5);
  const auto* first = static_cast<Edge*>(GetFirstPtrListItem(result.get()));
  const auto* last = static_cast<Edge*>(GetLastPtrListItem(result.get()));
  Point2 a, b, c;
  EdgePointAt(e, &ta, &a);
  EdgePointAt(e, &tb, &b);
  EXPECT_POINT(StartOf(first), a.x, a.y);
  EXPECT_POINT(EndOf(last), b.x, b.y);
  // the last piece runs from the edge's start to tb, not from ta
  GetEdgeStartPoint(e, &c);
  EXPECT_POINT(StartOf(last), c.x, c.y);
  for (void* x : PtrItems(result.get())) FreeEdge(static_cast<Edge*>(x));
}

TEST(CollectEdgesBetween, OpenContourFromItsStart) {
  ContourOwner path(ContourOf({LineEdge(0, 0, 1, 0), LineEdge(1, 0, 2, 0), LineEdge(2, 0, 3, 0)}));
  const CurveParam tb = {0.5, 1};
  PtrListOwner result(NewPtrList());
  // A null start edge and parameter mean the beginning of the contour: edge 0 comes whole and edge
  // 1 up to (1.5,0).
  EXPECT_EQ(CollectEdgesBetween(nullptr, nullptr, EdgeAt(path.get(), 1), &tb, 0, result.get()), 1);
  ASSERT_EQ(GetPtrListCount(result.get()), 2);
  EXPECT_POINT(EndOf(static_cast<Edge*>(GetLastPtrListItem(result.get()))), 1.5, 0);
  for (void* e : PtrItems(result.get())) FreeEdge(static_cast<Edge*>(e));
}

TEST(ContourEdits, SplitEdgeAndReplaceASectionByALine) {
  ContourOwner square(SquareContour(10));
  const ContourLocation at = {EdgeAt(square.get(), 0), {0.3, 1}};
  // The returned piece is the part before the cut, (0,0) to (3,0). It becomes the first edge,
  // whereas SplitContourAt puts that part last and moves the start to the cut.
  Edge* piece = SplitEdgeAt(square.get(), &at);
  ASSERT_TRUE(piece);
  EXPECT_EQ(GetFirstEdge(square.get()), piece);
  EXPECT_POINT(EndOf(piece), 3, 0);
  EXPECT_EQ(GetPtrListCount(square->edges), 5);

  // cut the corner (10,10): from the middle of the right edge to the middle
  // of the top edge
  ContourOwner c(SquareContour(10));
  const CurveParam half = {0.5, 1};
  // The new line from (10,5) to (5,10) goes in between the shortened right and top edges, so it is
  // edge 2 and the old top edge becomes edge 3.
  ReplaceSectionByLine(c.get(), EdgeAt(c.get(), 1), &half, EdgeAt(c.get(), 2), &half);
  ASSERT_EQ(GetPtrListCount(c->edges), 5);
  EXPECT_POINT(EndOf(EdgeAt(c.get(), 1)), 10, 5);
  EXPECT_POINT(StartOf(EdgeAt(c.get(), 2)), 10, 5);
  EXPECT_POINT(EndOf(EdgeAt(c.get(), 2)), 5, 10);
  EXPECT_POINT(StartOf(EdgeAt(c.get(), 3)), 5, 10);
}

}  // namespace

namespace {

TEST(ContourEdits, StartNearAPointAndCutBetween) {
  ContourOwner square(SquareContour(10));
  const Point2 nearTop = {4, 11};
  // The start lands on the top edge's middle (5,10), not on the foot (4,10) of the given point.
  // That splits the edge, hence five edges.
  ASSERT_EQ(SetStartNearPoint(square.get(), nullptr, &nearTop), 1);
  EXPECT_POINT(StartOf(GetFirstEdge(square.get())), 5, 10);
  EXPECT_EQ(GetPtrListCount(square->edges), 5);

  ContourOwner c(SquareContour(10));
  Edge* left = EdgeAt(c.get(), 3);
  EXPECT_EQ(RotateStartToEdge(c.get(), left), 1);
  EXPECT_EQ(GetFirstEdge(c.get()), left);
  const Point2 nearRight = {12, 5};
  // The right edge is nearest to (12,5). The start goes to that edge's own start (10,0), not to
  // the foot (10,5), because this call picks an existing edge.
  EXPECT_EQ(RotateStartToNearestEdge(c.get(), &nearRight), 1);
  EXPECT_POINT(StartOf(GetFirstEdge(c.get())), 10, 0);

  // the part from the bottom edge's middle to the right edge's middle
  ContourOwner cut(SquareContour(10));
  const CurveParam half = {0.5, 1};
  // The 0 does not mean that nothing was done: the checks below find the contour cut down to
  // (5,0), (10,0), (10,5).
  EXPECT_EQ(CutContourBetween(cut.get(), EdgeAt(cut.get(), 0), &half, EdgeAt(cut.get(), 1), &half), 0);
  ASSERT_EQ(GetPtrListCount(cut->edges), 2);
  EXPECT_POINT(StartOf(GetFirstEdge(cut.get())), 5, 0);
  EXPECT_POINT(EndOf(GetLastEdge(cut.get())), 10, 5);

  // an open path is turned to start at the end nearer the point
  ContourOwner path(ContourOf({LineEdge(0, 0, 1, 0), LineEdge(1, 0, 2, 0)}));
  const Point2 atTwo = {2.5, 0};
  // The end (2,0) is nearer to (2.5,0) than the start (0,0), so the path is reversed and 1
  // returned. The second call finds it already turned and returns 0.
  EXPECT_EQ(ReverseTowardPoint(path.get(), &atTwo), 1);
  EXPECT_POINT(StartOf(GetFirstEdge(path.get())), 2, 0);
  EXPECT_EQ(ReverseTowardPoint(path.get(), &atTwo), 0);
}

TEST(NearestLocation, WithinARangeAndOnRoleEdges) {
  ContourOwner square(SquareContour(10));
  // from the top edge's middle to the bottom edge's middle: the right edge
  // is not in the range, so (12,4) finds the bottom edge's piece end
  const ContourLocation from = {EdgeAt(square.get(), 2), {0.5, 1}};
  const ContourLocation to = {EdgeAt(square.get(), 0), {0.5, 1}};
  const Point2 p = {12, 4};
  ContourLocation at;
  Point2 foot;
  ASSERT_EQ(FindNearestLocationInRange(square.get(), &from, &to, &p, true, &at, &foot), 1);
  EXPECT_EQ(at.edge, EdgeAt(square.get(), 0));
  EXPECT_POINT(foot, 5, 0);
  EdgeAt(square.get(), 2)->roles = kEdgeRoleIsland;
  // The right edge passes closer to (12,4) but lacks the role. Only the top edge carries it, and
  // its nearest point is its start (10,10).
  ASSERT_EQ(FindNearestLocationWithRole(square.get(), &p, kEdgeRoleIsland, true, &at, &foot), 1);
  EXPECT_EQ(at.edge, EdgeAt(square.get(), 2));
  EXPECT_POINT(foot, 10, 10);
}

TEST(LinkOrder, RotateToANodeOrToTheFirstEdge) {
  ContourOwner c(SquareContour(10));
  Link* onThird = NewLink();
  Link* onSecond = NewLink();
  onThird->edge = EdgeAt(c.get(), 2);
  onSecond->edge = EdgeAt(c.get(), 1);
  onThird->param = onSecond->param = {0.5, 1};
  InsertLinkInOrder(c.get(), onThird);
  InsertLinkInOrder(c.get(), onSecond);
  EXPECT_EQ(GetFirstPtrListItem(c->links), onSecond);
  // Here 1 means that the first link comes earlier along the contour; CompareLocations reports
  // that same order as -1.
  EXPECT_EQ(CompareLinkPositions(onSecond, onThird), 1);
  // The given node becomes the head of the list. Null brings back the order that begins at the
  // contour's first edge.
  EXPECT_EQ(RotateLinks(c.get(), GetLastPtrNode(c->links)), 1);
  EXPECT_EQ(GetFirstPtrListItem(c->links), onThird);
  EXPECT_EQ(RotateLinks(c.get(), nullptr), 1);
  EXPECT_EQ(GetFirstPtrListItem(c->links), onSecond);
  // a link at an edge's end sits where one at the next edge's start does
  Link* atEnd = NewLink();
  atEnd->edge = EdgeAt(c.get(), 1);
  atEnd->param = {1, 1};
  Link* atStart = NewLink();
  atStart->edge = EdgeAt(c.get(), 2);
  atStart->param = {0, 1};
  EXPECT_EQ(CompareLinkPositions(atEnd, atStart), 0);
  // These two links were never put into the contour's list, so freeing the contour would not reach
  // them.
  FreeLink(atEnd);
  FreeLink(atStart);
}

}  // namespace
