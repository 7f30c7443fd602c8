/*
 * Checks how contour passes are strung into one tool path, and when moves are put between them.
 * The tests compare the sequence of item kinds: 7 is a rapid, 6 a contour, and 0 and 3 are the
 * point items that stand before a contour and before a rapid. A path takes over the contours given
 * to it, so the tests do not free them.
 */
#include "geometry/toolpath/tool_path_building.h"

#include <gtest/gtest.h>

#include "geometry/contours/contour_measures.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

using ToolPathBuildingTest = PocketResolutionTest;

TEST_F(ToolPathBuildingTest, PassesAreLinkedOnlyWhenTheToolMustMove) {
  ToolPathOwner path(NewToolPath());
  Contour* first = Square(0, 0, 10, 10);
  ASSERT_EQ(AppendContourPass(first, nullptr, nullptr, path.get()), 1);
  EXPECT_EQ(first->attributes & kContourUsedInPass, kContourUsedInPass);
  EXPECT_EQ(Kinds(path.get()), (std::vector<int>{7, 0, 6}));
  // The first rapid has no known origin, so its from point is marked invalid.
  EXPECT_EQ(std::get<ToolPathSegment>(ItemAt(path.get(), 0)->payload).fromValid, 0);
  // Starts where the last pass ended: nothing in between.
  ASSERT_EQ(AppendContourPass(Square(0, 0, 5, 5), nullptr, nullptr, path.get()), 1);
  EXPECT_EQ(Kinds(path.get()), (std::vector<int>{7, 0, 6, 6}));
  // Entered in the middle of its second edge.
  Contour* third = Square(1, 1, 4, 4);
  // The second edge runs from (4,1) to (4,4), so parameter 0.5 is the point (4,2.5), the same as
  // entry.
  ContourLocation at;
  MakeEdgeLocation(static_cast<Edge*>(third->edges->first->next->item), 0.5, &at);
  const Point2 entry{4, 2.5};
  ASSERT_EQ(AppendContourPass(third, &entry, &at, path.get()), 1);
  EXPECT_EQ(Kinds(path.get()), (std::vector<int>{7, 0, 6, 6, 3, 7, 0, 6}));
  const auto& rapid = std::get<ToolPathSegment>(ItemAt(path.get(), 5)->payload);
  EXPECT_POINT(rapid.from, 0, 0);
  EXPECT_POINT(rapid.to, 4, 2.5);
  Point2 start;
  // The contour itself is changed to begin at the entry, no longer at (1,1).
  GetContourStartPoint(third, &start);
  EXPECT_POINT(start, 4, 2.5);
}

TEST_F(ToolPathBuildingTest, FinishingClosesThePathOnce) {
  const Point2 p{3, 4};
  // An empty path stays empty; otherwise just the missing part of the closing 3, 7 is added, so
  // finishing again changes nothing.
  struct Case {
    std::vector<int> tail, expected;
  } cases[] = {{{}, {}},
               {{0}, {0, 3, 7}},
               {{0, 3}, {0, 3, 7}},
               {{0, 3, 7}, {0, 3, 7}}};
  for (const Case& c : cases) {
    ToolPathOwner path(NewToolPath());
    for (int k : c.tail) {
      // A rapid carries a segment, not a point, and the check below reads it as one.
      if (k == kToolPathRapid)
        AddToolPathSegmentItem(path.get(), false, k, &p, nullptr);
      else
        AddToolPathPointItem(path.get(), false, k, &p);
    }
    EXPECT_EQ(FinishToolPath(path.get()), 1);
    EXPECT_EQ(Kinds(path.get()), c.expected);
    if (c.expected.size() == 3) {
      const auto& rapid = std::get<ToolPathSegment>(ItemAt(path.get(), 2)->payload);
      EXPECT_EQ(rapid.toValid, 0);
      EXPECT_POINT(rapid.from, 3, 4);
    }
  }
  EXPECT_EQ(FinishToolPath(nullptr), 1);
}

TEST_F(ToolPathBuildingTest, JoiningMovesTheOtherPathsItems) {
  for (const bool touching : {true, false}) {
    ToolPathOwner path(NewToolPath()), other(NewToolPath());
    AppendContourPass(Square(0, 0, 10, 10), nullptr, nullptr, path.get());
    // Both squares at (0,0) meet where the first pass ends. The one at (5,5) does not, so a 3, 7,
    // 0 link goes in between.
    Contour* next = touching ? Square(0, 0, 2, 2) : Square(5, 5, 6, 6);
    AddToolPathContourItem(other.get(), false, next);
    EXPECT_EQ(JoinToolPaths(path.get(), other.get()), 1);
    // The items are moved, not shared, so both owners can free their path.
    EXPECT_EQ(GetToolPathItemCount(other.get()), 0);
    EXPECT_EQ(Kinds(path.get()), touching ? (std::vector<int>{7, 0, 6, 6})
                                          : (std::vector<int>{7, 0, 6, 3, 7, 0, 6}));
  }
}

}  // namespace
