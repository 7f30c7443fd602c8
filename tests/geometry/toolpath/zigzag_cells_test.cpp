#include "geometry/toolpath/zigzag_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/contours/contour_classify.h"
#include "geometry/contours/edge_query.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

using ZigzagCellsTest = PocketResolutionTest;

// A cell between a division line at y = 0 (towards +x) and one at y = 10
// (towards -x).
Contour* CellBetweenLevels() {
  Contour* cell = Square(0, 0, 20, 10);
  EdgeAt(cell, 0)->roles = kZigzagDivisionPlusX;
  EdgeAt(cell, 2)->roles = kZigzagDivisionMinusX;
  return cell;
}

TEST_F(ZigzagCellsTest, FittedPassCount) {
  EXPECT_EQ(FittedPassCount(10.0, 3.0, kPassCountAny), 4);
  EXPECT_EQ(FittedPassCount(10.0, 3.0, kPassCountOdd), 5);
  EXPECT_EQ(FittedPassCount(10.0, 3.0, kPassCountEven), 4);
  EXPECT_EQ(FittedPassCount(9.0, 3.0, kPassCountAny), 3);
  EXPECT_EQ(FittedPassCount(1.0, 3.0, kPassCountEven), 2);
}

TEST_F(ZigzagCellsTest, EntryAndExitDirectionsFollowTheMarks) {
  constexpr std::uint32_t kStart = kZigzagContinueAtStart, kEnd = kZigzagContinueAtEnd;
  constexpr std::uint32_t kBefore = kZigzagSideBefore, kAfter = kZigzagSideAfter;
  constexpr int kBack = kDirectionBack, kAlong = kDirectionAlong, kOpen = kDirectionOpen;
  struct Case {
    std::uint32_t roles;
    int walk, previous, entry;
  };
  const std::vector<Case> cases = {
      {kStart, kAlong, kAlong, kBack},  // the continue marks come first
      {kEnd, kBack, kBack, kAlong},
      {kStart | kEnd | kZigzagStartMark, kAlong, kBack, kAlong},  // a start edge: the walk's
      {kZigzagStartMark, kOpen, kAlong, kBack},                   // else against the last cell
      {kBefore, kOpen, kBack, kAlong},
      {kBefore, kOpen, kOpen, kAlong},  // then the side marks
      {kAfter, kOpen, kOpen, kBack},
      {kBefore | kAfter, kOpen, kOpen, kOpen},
  };
  for (const Case& c : cases) {
    ContourOwner cell(CellBetweenLevels());
    Edge* e = EdgeAt(cell.get(), 0);
    e->roles |= c.roles;
    EXPECT_EQ(EntryDirection(e, c.walk, c.previous), c.entry) << std::hex << c.roles;
  }
  ContourOwner cell(CellBetweenLevels());
  Edge* x = EdgeAt(cell.get(), 2);
  EXPECT_EQ(ExitDirection(nullptr), kOpen);
  EXPECT_EQ(ExitDirection(x), kOpen);
  x->roles |= kAfter;
  EXPECT_EQ(ExitDirection(x), kAlong);
  x->roles |= kBefore;
  EXPECT_EQ(ExitDirection(x), kBack);
  x->roles |= kZigzagEdgeCut;
  EXPECT_EQ(ExitDirection(x), kOpen);
  // Agreeing directions ask for an odd count of spacings, differing ones an
  // even count: the alternation then ends at the exit's side.
  EXPECT_EQ(PassParity(kAlong, kAlong), kPassCountOdd);
  EXPECT_EQ(PassParity(kBack, kBack), kPassCountOdd);
  EXPECT_EQ(PassParity(kAlong, kBack), kPassCountEven);
  EXPECT_EQ(PassParity(kOpen, kBack), kPassCountAny);
  EXPECT_EQ(PassParity(kAlong, kOpen), kPassCountAny);
}

TEST_F(ZigzagCellsTest, FittedTableRunsFromLevelToLevel) {
  ContourOwner cell(CellBetweenLevels());
  Edge* bottom = EdgeAt(cell.get(), 0);
  Edge* top = EdgeAt(cell.get(), 2);
  bool upward = false, fitted = false;
  // n = 4 spacings of 2.5: the lines on the two levels run along the
  // division edges, the three between them are passes.
  TableOwner any(BuildCellScanTable(cell.get(), bottom, top, 3.0, kPassCountAny, &upward, &fitted));
  ASSERT_TRUE(any);
  EXPECT_TRUE(upward);
  EXPECT_TRUE(fitted);
  EXPECT_EQ(PassLevels(any.get()), std::vector<double>({2.5, 5.0, 7.5}));
  // An odd count: n = 5, lines 2.0 apart.
  TableOwner odd(BuildCellScanTable(cell.get(), bottom, top, 3.0, kPassCountOdd, &upward, &fitted));
  ASSERT_TRUE(odd);
  const std::vector<double> levels = PassLevels(odd.get());
  ASSERT_EQ(levels.size(), 4u);
  for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], 2.0 * (i + 1), 1e-9);
  // Entered from the top: cut downward.
  TableOwner down(BuildCellScanTable(cell.get(), top, bottom, 3.0, kPassCountAny, &upward, &fitted));
  ASSERT_TRUE(down);
  EXPECT_FALSE(upward);
  EXPECT_NEAR(PassLevels(down.get()).front(), 7.5, 1e-9);
}

TEST_F(ZigzagCellsTest, TableFromTheEntryAloneIsNotFitted) {
  ContourOwner cell(CellBetweenLevels());
  bool upward = false, fitted = true;
  TableOwner t(BuildCellScanTable(cell.get(), EdgeAt(cell.get(), 2), nullptr, 3.0, kPassCountAny,
                                  &upward, &fitted));
  ASSERT_TRUE(t);
  EXPECT_FALSE(fitted);
  EXPECT_FALSE(upward);
  EXPECT_EQ(PassLevels(t.get()), std::vector<double>({7.0, 4.0, 1.0}));
}

TEST_F(ZigzagCellsTest, SplitAtAPointGivesTwinCutsAboveAndBelow) {
  PtrList* cells = NewPtrList();
  AppendPtrListItem(cells, Square(0, 0, 10, 10));
  ContoursOwner owner(cells);
  const Point2 p = {4, 3};
  ASSERT_TRUE(SplitCellAtPoint(cells, &p));
  ASSERT_EQ(GetPtrListCount(cells), 2);
  auto* upper = static_cast<Contour*>(GetFirstPtrListItem(cells));
  auto* lower = static_cast<Contour*>(GetLastPtrListItem(cells));
  EXPECT_NEAR(ContourArea(upper), 70.0, 1e-9);
  EXPECT_NEAR(ContourArea(lower), 30.0, 1e-9);
  EXPECT_TRUE(upper->attributes & kZigzagDivisionPlusX);
  EXPECT_TRUE(lower->attributes & kZigzagDivisionMinusX);
  // The cut starts at the point and every cut edge has its twin.
  Edge* first = GetFirstEdge(upper);
  // The tool stands at the start of the first cut edge and at the end of
  // the last; the twins carry the marks the other way round.
  EXPECT_EQ(first->roles, kZigzagStartMark | kZigzagDivisionPlusX | kZigzagContinueAtStart);
  EXPECT_TRUE(GetLastEdge(upper)->roles & kZigzagContinueAtEnd);
  EXPECT_TRUE(first->partner->roles & kZigzagContinueAtEnd);
  EXPECT_POINT(StartOf(first), 4, 3);
  int cuts = 0;
  for (void* c : PtrItems(cells)) {
    for (void* item : PtrItems(static_cast<Contour*>(c)->edges)) {
      const auto* e = static_cast<Edge*>(item);
      if (!IsCellDivision(e)) continue;
      ++cuts;
      ASSERT_NE(e->partner, nullptr);
      EXPECT_EQ(e->partner->partner, e);
      EXPECT_POINT(StartOf(e->partner), EndOf(e).x, EndOf(e).y);
    }
  }
  EXPECT_EQ(cuts, 4);
  const Point2 outside = {20, 20};
  EXPECT_FALSE(SplitCellAtPoint(cells, &outside));
}

TEST_F(ZigzagCellsTest, PairingTiesTwinsAndLeavesLoneEdgesUnpaired) {
  PtrList* cells = NewPtrList();
  Contour* below = Square(0, 0, 10, 5);
  Contour* above = Square(0, 5, 10, 10);
  Contour* apart = Square(20, 0, 30, 5);
  EdgeAt(below, 2)->roles = kZigzagDivisionMinusX;
  EdgeAt(above, 0)->roles = kZigzagDivisionPlusX;
  EdgeAt(apart, 2)->roles = kZigzagDivisionMinusX;
  for (Contour* c : {below, above, apart}) AppendPtrListItem(cells, c);
  ContoursOwner owner(cells);
  PairCellLinks(cells);
  EXPECT_EQ(EdgeAt(below, 2)->partner, EdgeAt(above, 0));
  EXPECT_EQ(EdgeAt(above, 0)->partner, EdgeAt(below, 2));
  EXPECT_EQ(EdgeAt(apart, 2)->partner, nullptr);
  for (void* c : PtrItems(cells)) PrepareCell(static_cast<Contour*>(c));
  EXPECT_TRUE(below->attributes & kZigzagDivisionMinusX);
  // The bottom and top lines of the cells are level lines.
  EXPECT_TRUE(EdgeAt(below, 0)->roles & kZigzagLevelLine);
  EXPECT_FALSE(EdgeAt(below, 2)->roles & kZigzagLevelLine);
}

}  // namespace
