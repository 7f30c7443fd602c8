/*
 * Runs the operations that tidy a contour or cut it up on small hand-made shapes: joining lines,
 * bridging gaps, closing a profile down to a level, trimming at a crossing, splitting by role and
 * lengthening open ends. Some work in place and others return new contours or lists, so the tests
 * check the result and often also what is left of the input. A returned result is the test's to
 * free, through an owner or a list call.
 */
#include "geometry/contours/contour_cleanups.h"

#include <gtest/gtest.h>

#include "geometry/base/curve_query.h"
#include "geometry/contours/contour_classify.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

// The 3 x 3 square with its bottom side in three collinear pieces whose
// roles are given.
ContourSet* SplitBottomSquare(std::uint32_t r1, std::uint32_t r2, std::uint32_t r3) {
  Contour* c = ContourOf({LineEdge(0, 0, 1, 0), LineEdge(1, 0, 2, 0), LineEdge(2, 0, 3, 0),
                          LineEdge(3, 0, 3, 3), LineEdge(3, 3, 0, 3), LineEdge(0, 3, 0, 0)});
  EdgeAt(c, 0)->roles = r1;
  EdgeAt(c, 1)->roles = r2;
  EdgeAt(c, 2)->roles = r3;
  return NewContourSetOfContour(c);
}

TEST(MergeCollinear, RunsOfOneRoleBecomeOneLine) {
  struct Row {
    const char* name;
    std::uint32_t r1, r2, r3;
    int edges;
  };
  // The six edges lose one for each joint that goes: the second row joins only pieces 2 and 3 and
  // keeps five. An edge of role 1 does merge with one of no role, so the last row comes down to
  // four.
  const Row rows[] = {
      {"one role", 1, 1, 1, 4},
      {"boundary beside island", 1, 2, 2, 5},  // 1 and 2 never merge
      {"role 1 and none", 1, 0, 1, 4},
  };
  for (const Row& r : rows) {
    ContourSet* set = SplitBottomSquare(r.r1, r.r2, r.r3);
    MergeCollinearLines(set);
    auto* c = static_cast<Contour*>(GetFirstPtrListItem(set->contours));
    EXPECT_EQ(GetPtrListCount(c->edges), r.edges) << r.name;
    EXPECT_NEAR(ContourArea(c), 9, 1e-9) << r.name;
    FreeContourSet(set);
  }
  // the merged line keeps only the roles its parts share
  ContourSet* set = SplitBottomSquare(1 | 4, 1, 1 | 4);
  MergeCollinearLines(set);
  auto* c = static_cast<Contour*>(GetFirstPtrListItem(set->contours));
  EXPECT_EQ(EdgeAt(c, 0)->roles, 1u);
  EXPECT_POINT(EndOf(EdgeAt(c, 0)), 3, 0);
  FreeContourSet(set);
}

TEST(MergeCollinear, LastAndFirstMergeOnlyOnAClosedContour) {
  // the closed square starting mid-side: its last and first edges are one side
  ContourOwner closed(ContourOf({LineEdge(1, 0, 3, 0), LineEdge(3, 0, 3, 3), LineEdge(3, 3, 0, 3),
                                 LineEdge(0, 3, 0, 0), LineEdge(0, 0, 1, 0)}));
  // The merged side ends up as the last edge and the old first edge goes, so edge 0 is now the
  // right side. The pass answers 0 here even though two lines were merged.
  EXPECT_EQ(MergeCollinearPass(closed.get()), 0);
  EXPECT_EQ(GetPtrListCount(closed->edges), 4);
  EXPECT_POINT(StartOf(GetLastEdge(closed.get())), 0, 0);
  EXPECT_POINT(EndOf(GetLastEdge(closed.get())), 3, 0);
  // The last and first lines both lie on y = 0, but the gap from x = 0 to x = 1 parts them, so all
  // three edges stay.
  ContourOwner open(ContourOf({LineEdge(1, 0, 3, 0), LineEdge(3, 0, 3, 3), LineEdge(-1, 0, 0, 0)}));
  EXPECT_EQ(MergeCollinearPass(open.get()), 1);
  EXPECT_EQ(GetPtrListCount(open->edges), 3);
}

TEST(MergeHorizontal, LevelLinesJoin) {
  ContourOwner c(ContourOf({LineEdge(0, 0, 1, 0), LineEdge(1, 0, 2, 0), LineEdge(2, 0, 2, 1)}));
  EdgeAt(c.get(), 0)->roles = 1;
  EdgeAt(c.get(), 1)->roles = 4;
  EXPECT_TRUE(MergeHorizontalLines(c.get()));
  ASSERT_EQ(GetPtrListCount(c->edges), 2);
  EXPECT_POINT(EndOf(EdgeAt(c.get(), 0)), 2, 0);
  // The collinear merge keeps the shared roles, while this one unites them: 1 | 4 = 5.
  EXPECT_EQ(EdgeAt(c.get(), 0)->roles, 5u);
  // Nothing level is left to join, and false reports that.
  EXPECT_FALSE(MergeHorizontalLines(c.get()));
}

TEST(GapLines, CopyBridgesGaps) {
  ContourOwner c(ContourOf({LineEdge(0, 0, 1, 0), LineEdge(2, 0, 2, 1)}));
  ContourOwner copy(CopyWithGapLines(c.get()));
  // Only the gap between neighbours is bridged; the stretch from the end (2,1) back to the start
  // (0,0) gets no line.
  ASSERT_EQ(GetPtrListCount(copy->edges), 3);
  EXPECT_EQ(EdgeAt(copy.get(), 1)->roles, kEdgeRoleGapLine);
  EXPECT_POINT(StartOf(EdgeAt(copy.get(), 1)), 1, 0);
  EXPECT_POINT(EndOf(EdgeAt(copy.get(), 1)), 2, 0);
  EXPECT_EQ(GetPtrListCount(c->edges), 2);
  // The gap line shifts the positions, so edge 1 of the source matches edge 2 of the copy.
  EXPECT_EQ(FindEdgeCopy(EdgeAt(c.get(), 1), copy.get()), EdgeAt(copy.get(), 2));
}

TEST(Levels, ArcAboveTheLevelGetsOnlyTheClosingLine) {
  PtrList* edges = NewPtrList();
  // Bulge -1 is a clockwise half turn, so the arc goes over the top. Its ends already lie on level
  // 0, and no side lines are needed.
  AppendPtrListItem(edges, ArcEdge(0, 0, 10, 0, -1));  // over (5,5)
  ContourOwner c(CloseDownToLevel(edges, 0));
  ASSERT_TRUE(c);
  // The edges have moved into the contour; the emptied list still belongs to the test.
  EXPECT_EQ(GetPtrListCount(edges), 0);
  ASSERT_EQ(GetPtrListCount(c->edges), 2);
  Edge* line = nullptr;
  for (void* item : PtrItems(c->edges))
    if (static_cast<Edge*>(item)->curve->kind == kCurveLine) line = static_cast<Edge*>(item);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->roles, kEdgeRoleGapLine | kEdgeRoleClosingLine);
  // made from (10,0) to (0,0); the contour is then turned counter-clockwise
  Point2 p;
  // The curve is read instead of the edge, because turning the contour changes the sense of an
  // edge and leaves its curve as it was made.
  CurveStartPoint(line->curve, &p);
  EXPECT_POINT(p, 10, 0);
  CurveEndPoint(line->curve, &p);
  EXPECT_POINT(p, 0, 0);
  EXPECT_EQ(GetContourOrientation(c.get()), kCounterClockwise);
  EXPECT_EQ(c->closed, 1);
  ContourOwner open(ContourWithoutClosingLine(c.get()));
  ASSERT_TRUE(open);
  EXPECT_EQ(GetPtrListCount(open->edges), 1);
  EXPECT_EQ(open->edges->first->item != nullptr, true);
  FreePtrList(edges);
}

TEST(Levels, OpenZigzagMakesARegionPerRun) {
  // two humps down to the level y = 0 with side lines where needed
  ContourOwner c(ContourOf({LineEdge(0, 2, 2, 0), LineEdge(2, 0, 4, 3), LineEdge(4, 3, 6, 0)}));
  // Starts at a value that is not the answer, so the call has to write the level it finds.
  double level = -1;
  PtrList* regions = SplitIntoLevelRegions(c.get(), &level);
  EXPECT_NEAR(level, 0, 1e-9);
  ASSERT_EQ(GetPtrListCount(regions), 2);
  double areas[2];
  int i = 0;
  // The first run needs a side line down from (0,2) and encloses 2 * 2 / 2 = 2; the second is a
  // triangle of base 4 and height 3 and encloses 6.
  for (void* item : PtrItems(regions)) areas[i++] = ContourSetArea(static_cast<ContourSet*>(item));
  EXPECT_NEAR(areas[0], 2, 1e-9);
  EXPECT_NEAR(areas[1], 6, 1e-9);
  EXPECT_EQ(GetPtrListCount(c->edges), 3);  // the input stays
  FreePtrListAndItems(regions, FreeContourSetItem);
}

TEST(CrossingTrims, CurveCutBackToTheSquare) {
  ContourOwner square(SquareContour(10));
  ContourOwner line(ContourOf({LineEdge(-5, 5, 15, 5)}));
  TrimCurveToFirstCrossing(EdgeAt(line.get(), 0), square.get());
  EXPECT_POINT(EndOf(EdgeAt(line.get(), 0)), 0, 5);
  // Trimming changes the edge in place, so the second trim needs a fresh line. The first keeps the
  // part before the square, this one the part after it.
  ContourOwner again(ContourOf({LineEdge(-5, 5, 15, 5)}));
  TrimCurveToLastCrossing(EdgeAt(again.get(), 0), square.get());
  EXPECT_POINT(StartOf(EdgeAt(again.get(), 0)), 10, 5);
}

TEST(Roles, RunsOfBoundaryAndIslandEdges) {
  ContourOwner c(ContourOf({LineEdge(0, 0, 1, 0), LineEdge(1, 0, 2, 0), LineEdge(2, 0, 3, 0),
                            LineEdge(3, 0, 4, 0)}));
  const std::uint32_t roles[4] = {1, 1, 2, 0};
  for (int i = 0; i < 4; ++i) EdgeAt(c.get(), i)->roles = roles[i];
  // Edge 3 has no role and comes out with attribute 2 like the island run before it, yet as a run
  // of its own.
  PtrList* runs = SplitContourByRoles(c.get());
  ASSERT_EQ(GetPtrListCount(runs), 3);
  const int counts[3] = {2, 1, 1};
  const std::uint32_t values[3] = {1, 2, 2};
  int i = 0;
  for (void* item : PtrItems(runs)) {
    auto* run = static_cast<Contour*>(item);
    EXPECT_EQ(GetPtrListCount(run->edges), counts[i]) << i;
    EXPECT_EQ(run->attributes, values[i]) << i;
    ++i;
  }
  FreePtrListAndItems(runs, FreeContourItem);
}

TEST(Extensions, TangentLinesAtOpenEnds) {
  ContourOwner c(ContourOf({LineEdge(0, 0, 5, 0), LineEdge(5, 0, 5, 5)}));
  // A new line of length 2 goes in front, laid back along the direction of the first edge, and the
  // old edges stay as they are.
  EXPECT_EQ(ExtendContourStart(c.get(), 2), 1);
  ASSERT_EQ(GetPtrListCount(c->edges), 3);
  EXPECT_POINT(StartOf(EdgeAt(c.get(), 0)), -2, 0);
  EXPECT_POINT(EndOf(EdgeAt(c.get(), 0)), 0, 0);
  EXPECT_EQ(ExtendContourEnd(c.get(), 1), 1);
  EXPECT_POINT(EndOf(GetLastEdge(c.get())), 5, 6);
  ContourOwner square(SquareContour(10));
  // A closed contour has no open ends, so nothing is added and the answer is 0.
  EXPECT_EQ(ExtendContourEnds(square.get(), 2), 0);
  EXPECT_EQ(GetPtrListCount(square->edges), 4);
}

}  // namespace
