/*
 * Exercises the life of a contour: building it, appending and joining edges, copying, trimming and
 * freeing. The checks centre on state that must stay in step with the edge list, namely the closed
 * flag, the bounding box and the owner pointers, and on source pointers that lead back to the
 * first original. Live edge and curve counts taken before and after some operations show whether
 * dropped pieces were really released. Edges move from one container to another rather than being
 * shared, so the tests also watch who has to free what.
 */
#include "geometry/contours/contour.h"

#include <gtest/gtest.h>

#include <string>

#include "geometry/base/tolerances.h"
#include "geometry/contours/edge_query.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

// Closedness compares x and y each within PointTolerance (1e-5 here).
struct ClosedCase {
  const char* name;
  // A function rather than a ready contour, so that the edges are put together inside the test,
  // under the tolerance set there. The caller owns the result.
  Contour* (*make)();
  int closed;
};

class ContourClosed : public testing::TestWithParam<ClosedCase> {};

TEST_P(ContourClosed, FromEndsOfFirstAndLastEdge) {
  // Must come before make(), because the closed flag is worked out while the contour is built.
  KernelToleranceScope scope(1e-6);
  ContourOwner c(GetParam().make());
  EXPECT_EQ(c->closed, GetParam().closed);
}

const ClosedCase kClosed[] = {
    {"full_circle", [] { return ContourOf({CircleEdge(0, 0, 3)}); }, 1},
    {"one_line", [] { return ContourOf({LineEdge(0, 0, 5, 0)}); }, 0},
    // 0.9e-5 off in x and y: 1.27e-5 along the diagonal, still closed
    {"diagonal_within",
     [] {
       return ContourOf({LineEdge(0, 0, 5, 0), LineEdge(5, 0, 5, 5), LineEdge(5, 5, 0.9e-5, 0.9e-5)});
     },
     1},
    {"x_off_by_1_5_tolerance",
     [] {
       // One axis out of range is enough: x is 1.5e-5 off while y matches exactly.
       return ContourOf({LineEdge(0, 0, 5, 0), LineEdge(5, 0, 5, 5), LineEdge(5, 5, 1.5e-5, 0)});
     },
     0},
    // a backward edge starts at its curve's end
    {"backward_closing_edge",
     [] { return ContourOf({LineEdge(0, 0, 5, 0), LineEdge(5, 5, 5, 0, -1), LineEdge(5, 5, 0, 0)}); },
     1},
};
// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// which limits what ClosedCase::name may hold.
INSTANTIATE_TEST_SUITE_P(Cases, ContourClosed, testing::ValuesIn(kClosed),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ContourRecords, NewContourSetsOwnersAndBox) {
  ContourOwner c(SquareContour(2));
  EXPECT_EQ(GetPtrListCount(c->edges), 4);
  // The edges point back to their contour, so code that moves edges has to update owner as well.
  for (void* item : PtrItems(c->edges)) EXPECT_EQ(static_cast<Edge*>(item)->owner, c.get());
  EXPECT_DOUBLE_EQ(c->box.xmin, 0);
  EXPECT_DOUBLE_EQ(c->box.ymin, 0);
  EXPECT_DOUBLE_EQ(c->box.xmax, 2);
  EXPECT_DOUBLE_EQ(c->box.ymax, 2);
  EXPECT_EQ(c->attributes, 0u);
  EXPECT_EQ(c->links, nullptr);
}

TEST(ContourRecords, AppendEdgesGrowsAnEmptyContour) {
  ContourOwner c(NewContour(nullptr, nullptr));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->closed, 0);
  PtrListOwner first(NewPtrList());
  AppendPtrListItem(first.get(), LineEdge(1, 1, 3, 1));
  AppendPtrListItem(first.get(), LineEdge(3, 1, 3, 4));
  AppendEdgesToContour(c.get(), first.get());
  // The edges have moved to the contour and the list is left empty, so the contour now frees them
  // and the list owner frees just the list.
  EXPECT_EQ(GetPtrListCount(first.get()), 0);
  // The chain runs from (1,1) to (3,4), so its ends are still apart. The edge appended next leads
  // back to (1,1) and closes it.
  EXPECT_EQ(c->closed, 0);
  EXPECT_DOUBLE_EQ(c->box.xmin, 1);
  EXPECT_DOUBLE_EQ(c->box.ymax, 4);
  PtrListOwner rest(NewPtrList());
  AppendPtrListItem(rest.get(), LineEdge(3, 4, 1, 1));
  AppendEdgesToContour(c.get(), rest.get());
  EXPECT_EQ(GetPtrListCount(c->edges), 3);
  EXPECT_EQ(c->closed, 1);
  EXPECT_EQ(GetLastEdge(c.get())->owner, c.get());
}

TEST(ContourRecords, JoinMovesEdgesAndRecomputesClosed) {
  // Two open halves of a square. They meet at (4,4), and the end of the second returns to (0,0),
  // so the joined contour is closed though neither half was.
  ContourOwner target(ContourOf({LineEdge(0, 0, 4, 0), LineEdge(4, 0, 4, 4)}));
  ContourOwner source(ContourOf({LineEdge(4, 4, 0, 4), LineEdge(0, 4, 0, 0)}));
  EXPECT_EQ(JoinContours(target.get(), source.get()), target.get());
  EXPECT_EQ(GetPtrListCount(target->edges), 4);
  EXPECT_EQ(GetPtrListCount(source->edges), 0);
  EXPECT_EQ(target->closed, 1);
  for (void* item : PtrItems(target->edges)) EXPECT_EQ(static_cast<Edge*>(item)->owner, target.get());
  EXPECT_DOUBLE_EQ(target->box.ymax, 4);
}

TEST(ContourRecords, AnEmptiedContourTakesTheBoxOfWhatJoinsIt) {
  ContourOwner target(ContourOf({LineEdge(-9, -9, -8, -9)}));
  const CurveParam at = {0.5, 1};
  TrimContour(target.get(), nullptr, &at, nullptr, &at);  // nothing left, the box is stale
  ASSERT_EQ(GetPtrListCount(target->edges), 0);
  ContourOwner source(ContourOf({LineEdge(1, 1, 3, 2)}));
  JoinContours(target.get(), source.get());
  // Merging with the stale box would leave xmin and ymin at -9. A contour without edges has to
  // take over the incoming box instead of growing its own.
  EXPECT_DOUBLE_EQ(target->box.xmin, 1);
  EXPECT_DOUBLE_EQ(target->box.ymin, 1);
  EXPECT_DOUBLE_EQ(target->box.xmax, 3);

  // The same rule holds when the edges arrive through AppendEdgesToContour.
  PtrListOwner more(NewPtrList());
  ContourOwner emptied(ContourOf({LineEdge(-9, -9, -8, -9)}));
  TrimContour(emptied.get(), nullptr, &at, nullptr, &at);
  AppendPtrListItem(more.get(), LineEdge(1, 1, 3, 2));
  AppendEdgesToContour(emptied.get(), more.get());
  EXPECT_DOUBLE_EQ(emptied->box.xmin, 1);
  EXPECT_DOUBLE_EQ(emptied->box.ymin, 1);
}

TEST(ContourRecords, CopyRunsToTheEndWhenLastPrecedesFirst) {
  ContourOwner c(SquareContour(4));
  c->attributes = 0x2000;
  // Edge 0 comes before edge 2, so the copy takes edges 2 and 3, (4,4) -> (0,4) -> (0,0), and
  // stops there instead of wrapping round to edge 0.
  ContourOwner copy(CopyContour(c.get(), EdgeAt(c.get(), 2), EdgeAt(c.get(), 0)));
  ASSERT_TRUE(copy);
  ASSERT_EQ(GetPtrListCount(copy->edges), 2);
  EXPECT_POINT(StartOf(GetFirstEdge(copy.get())), 4, 4);
  EXPECT_POINT(EndOf(GetLastEdge(copy.get())), 0, 0);
  EXPECT_EQ(copy->owner, nullptr);
  EXPECT_EQ(copy->source, c.get());
  EXPECT_EQ(copy->attributes, 0x2000u);
  EXPECT_EQ(GetFirstEdge(copy.get())->owner, copy.get());
  EXPECT_EQ(GetFirstEdge(copy.get())->source, EdgeAt(c.get(), 2));
  // The curve is duplicated too, so changing the copy's curve bounds leaves the original edge
  // alone.
  EXPECT_NE(GetFirstEdge(copy.get())->curve, EdgeAt(c.get(), 2)->curve);

  // copies of copies remember the first source
  ContourOwner again(CopyContour(copy.get(), nullptr, nullptr));
  EXPECT_EQ(again->source, c.get());
  EXPECT_EQ(GetFirstEdge(again.get())->source, EdgeAt(c.get(), 2));
}

TEST(ContourRecords, CopyEdgeKeepsMarksButNotThePartner) {
  Edge* e = LineEdge(0, 0, 1, 0, -1);
  Edge* other = LineEdge(0, 1, 1, 1);
  e->partner = other;
  e->roles = 3;
  e->corner = 4;
  e->jointPoint = {2, 5};
  Edge* copy = CopyEdge(e);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->partner, nullptr);
  EXPECT_EQ(copy->sense, -1);
  EXPECT_EQ(copy->roles, 3u);
  EXPECT_EQ(copy->corner, 4);
  EXPECT_EQ(copy->jointPoint.y, 5);
  Edge* copy2 = CopyEdge(copy);
  // The source is e and not the intermediate copy, as with contours.
  EXPECT_EQ(copy2->source, e);
  // The partner is a plain link that e does not own, so the four edges are freed separately.
  for (Edge* x : {e, other, copy, copy2}) FreeEdge(x);
}

TEST(ContourTrim, PiecesOfTwoInnerEdges) {
  const int liveBefore = GetLiveEdgeCount();
  ContourOwner c(SquareContour(4));
  // Edge 1 runs (4,0) -> (4,4) and edge 2 runs (4,4) -> (0,4), so halfway along them lie (4,2) and
  // (2,4), the new ends.
  const CurveParam start = {0.5, 1}, end = {0.5, 1};
  EXPECT_EQ(TrimContour(c.get(), EdgeAt(c.get(), 1), &start, EdgeAt(c.get(), 2), &end), 0);
  ASSERT_EQ(GetPtrListCount(c->edges), 2);
  EXPECT_POINT(StartOf(GetFirstEdge(c.get())), 4, 2);
  EXPECT_POINT(EndOf(GetLastEdge(c.get())), 2, 4);
  // The square had four edges, and the two outside the trimmed range must be freed, not just
  // unlinked.
  EXPECT_EQ(GetLiveEdgeCount(), liveBefore + 2);
}

TEST(ContourTrim, BackwardEdgeTrimsItsOwnStart) {
  // travels (10,0) -> (0,0); its start 0.8 on the curve lies at (8,0)
  ContourOwner c(ContourOf({LineEdge(0, 0, 10, 0, -1)}));
  // Since the edge travels against its curve, the start parameter is the larger one. The end, 0.3,
  // lies at (3,0).
  const CurveParam start = {0.8, 1}, end = {0.3, 1};
  TrimContour(c.get(), nullptr, &start, nullptr, &end);
  EXPECT_POINT(StartOf(GetFirstEdge(c.get())), 8, 0);
  EXPECT_POINT(EndOf(GetFirstEdge(c.get())), 3, 0);
}

TEST(ContourTrim, VanishingEndsAreRemoved) {
  {  // one edge, locations that meet
    ContourOwner c(ContourOf({LineEdge(0, 0, 10, 0)}));
    Edge* e = GetFirstEdge(c.get());
    const CurveParam at = {0.4, 1};
    EXPECT_EQ(TrimContour(c.get(), e, &at, e, &at), 0);
    EXPECT_EQ(GetPtrListCount(c->edges), 0);
  }
  {  // distinct edges trimmed to their shared corner
    ContourOwner c(SquareContour(4));
    // Parameter 1 on edge 1 and parameter 0 on edge 2 are both the corner (4,4), so each edge
    // shrinks to zero length and must go.
    const CurveParam start = {1, 1}, end = {0, 1};
    TrimContour(c.get(), EdgeAt(c.get(), 1), &start, EdgeAt(c.get(), 2), &end);
    EXPECT_EQ(GetPtrListCount(c->edges), 0);
  }
}

TEST(ContourTrim, AcrossTheSeamOfAFullCircle) {
  Edge* e = CircleEdge(0, 0, 1);
  // The circle's parameter runs from 0 to 2. Going from 1.5 to 0.5 passes the seam, which one
  // increasing range cannot express, so the result is two edges: a new one for 1.5 to 2 and e
  // itself for 0 to 0.5.
  const CurveParam start = {1.5, 1}, end = {0.5, 0};
  Edge* piece = TrimEdgeAcrossSeam(e, &start, &end);
  ASSERT_NE(piece, nullptr);
  ASSERT_NE(piece, e);
  EXPECT_DOUBLE_EQ(piece->curve->start.t, 1.5);
  EXPECT_DOUBLE_EQ(piece->curve->end.t, 2.0);
  EXPECT_DOUBLE_EQ(e->curve->start.t, 0.0);
  EXPECT_DOUBLE_EQ(e->curve->end.t, 0.5);
  // The new piece belongs to the caller.
  FreeEdge(piece);

  // a range that does not wrap is simply set
  const CurveParam a = {0.2, 0}, b = {0.7, 0};
  // At this point e covers 0 to 0.5, yet the end becomes 0.7: the bounds are replaced, not clipped
  // to the current range. The return value is e itself, so there is no second edge to free.
  EXPECT_EQ(TrimEdgeAcrossSeam(e, &a, &b), e);
  EXPECT_DOUBLE_EQ(e->curve->start.t, 0.2);
  EXPECT_DOUBLE_EQ(e->curve->end.t, 0.7);
  FreeEdge(e);
}

TEST(ContourTrim, TinyPieceIsNotMade) {
  Edge* e = LineEdge(0, 0, 10, 0);
  const CurveParam a = {0.5, 1};
  // Equal parameters would give an edge of zero length, so the result is null and callers have to
  // check for it.
  EXPECT_EQ(CopyEdgePiece(e, &a, &a), nullptr);
  const CurveParam b = {0.75, 1};
  Edge* piece = CopyEdgePiece(e, &a, &b);
  ASSERT_TRUE(piece);
  EXPECT_POINT(StartOf(piece), 5, 0);
  EXPECT_POINT(EndOf(piece), 7.5, 0);
  FreeEdge(piece);
  FreeEdge(e);
}

// The destructor lambda registered below captures nothing, so it counts through this global.
int g_linksFreed = 0;

TEST(ContourSets, OwnershipAndCopies) {
  // Both counts are compared again at the end, so every set, contour and edge made in this test
  // has to be freed exactly once.
  const int edgesBefore = GetLiveEdgeCount();
  const int curvesBefore = GetLiveCurveCount();
  ContourSet* set = NewContourSetOfContour(SquareContour(4));
  ASSERT_TRUE(set);
  Contour* island = ContourOf({CircleEdge(2, 2, 1, -1)});
  AppendPtrListItem(set->contours, island);
  // Appending to the list does not set the owner, so it is set by hand.
  island->owner = set;
  int auxTarget = 0;
  set->aux = &auxTarget;
  EXPECT_EQ(static_cast<Contour*>(GetFirstPtrListItem(set->contours))->owner, set);

  ContourSet* copy = CopyContourSet(set);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->source, set);
  // The copy carries the same aux pointer, not a duplicate of what it points to. Here that is a
  // local variable, so freeing a set must leave it alone.
  EXPECT_EQ(copy->aux, &auxTarget);
  EXPECT_EQ(GetPtrListCount(copy->contours), 2);
  auto* copiedIsland = static_cast<Contour*>(GetLastPtrListItem(copy->contours));
  EXPECT_EQ(copiedIsland->owner, copy);
  EXPECT_EQ(copiedIsland->source, island);
  EXPECT_EQ(GetFirstEdge(copiedIsland)->sense, -1);
  ContourSet* copy2 = CopyContourSet(copy);
  EXPECT_EQ(copy2->source, set);

  // links are released through the destructor the region code registers
  island->links = NewPtrList();
  // Null items serve here because the destructor just counts calls. It runs once per item, null or
  // not, which gives 2.
  AppendPtrListItem(island->links, nullptr);
  AppendPtrListItem(island->links, nullptr);
  g_linksFreed = 0;
  SetContourLinkDestructor([](void*) { ++g_linksFreed; });
  FreeContourSet(set);
  // The registration outlives this test unless it is cleared.
  SetContourLinkDestructor(nullptr);
  EXPECT_EQ(g_linksFreed, 2);

  // shells give up their lists, not what the lists hold
  PtrListOwner contours(CopyPtrList(copy2->contours));
  FreeContourSetShell(copy2);
  auto* first = static_cast<Contour*>(GetFirstPtrListItem(contours.get()));
  PtrListOwner edges(CopyPtrList(first->edges));
  FreeContourShell(first);
  // The last contour is freed whole, edges included, while the edges of the first have to be freed
  // one by one after its shell.
  FreeContour(static_cast<Contour*>(GetLastPtrListItem(contours.get())));
  for (void* item : PtrItems(edges.get())) FreeEdge(static_cast<Edge*>(item));
  // The set it was copied from is already gone, so the copy must not need its source in order to
  // be freed.
  FreeContourSet(copy);
  // The free functions accept null and do nothing, so the counts below stay balanced.
  FreeContourSet(nullptr);
  FreeContour(nullptr);
  FreeEdge(nullptr);
  EXPECT_EQ(GetLiveEdgeCount(), edgesBefore);
  EXPECT_EQ(GetLiveCurveCount(), curvesBefore);
}

}  // namespace
