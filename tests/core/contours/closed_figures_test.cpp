// The closed figures through a pick: every loop the chaining could follow
// from the line picked (and from another line lying under the pick alike),
// none through a point twice or running back along itself, each with what
// it holds and whether another line runs across it. The island pocket
// chooses among these; the cases are the drawings where the chaining's own
// turn at each branch took a loop nobody meant.
#include "core/contours/closed_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/contours/contour_chaining.h"
#include "core/contours/contour_fixtures.h"
#include "core/model/element_constructors.h"

namespace jv {
namespace {

using test::Pt;

// A figure by its area and what is said of it.
struct Found {
  double area;
  bool holdsPick, crossed, holdsLines;
};
void PrintTo(const Found& f, std::ostream* os) {
  *os << "{" << f.area << (f.holdsPick ? " holds the pick" : "") << (f.crossed ? " crossed" : "")
      << (f.holdsLines ? " holds lines" : "") << "}";
}
bool operator==(const Found& a, const Found& b) {
  return std::fabs(a.area - b.area) < 1e-6 && a.holdsPick == b.holdsPick && a.crossed == b.crossed &&
         a.holdsLines == b.holdsLines;
}

void Box(Drawing& d, double x0, double y0, double x1, double y1) {
  test::AddPolyline(d, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
}
// Two 20 x 20 squares side by side, each drawn whole; the left one's
// bottom is element 0.
void SquaresSideBySide(Drawing& d) {
  Box(d, 20, 20, 40, 40);
  Box(d, 40, 20, 60, 40);
}
// A boss (20,10)-(70,50), its bottom element 0, and both its diagonals.
void BossWithDiagonals(Drawing& d) {
  Box(d, 20, 10, 70, 50);
  test::AddLine(d, 20, 10, 70, 50);
  test::AddLine(d, 70, 10, 20, 50);
}
// A U (20,20)-(60,60) open at the top, its left side element 0, and a lid
// (20,60)-(60,68) across its mouth.
void ULid(Drawing& d) {
  test::AddPolyline(d, {{20, 60}, {20, 20}, {60, 20}, {60, 60}, {50, 60}, {50, 30}, {30, 30}, {30, 60}}, true);
  Box(d, 20, 60, 60, 68);
}
// A square whose bottom is drawn twice, the copy element 4.
void SideDrawnTwice(Drawing& d) {
  Box(d, 0, 0, 10, 10);
  test::AddLine(d, 10, 0, 0, 0);
}
// An open chain with a branch.
void Branching(Drawing& d) {
  test::AddLine(d, 0, 0, 10, 0);
  test::AddLine(d, 10, 0, 10, 10);
  test::AddLine(d, 10, 0, 20, 0);
}
// A room (20,0)-(80,40) standing on the side (0,0)-(100,0) of a larger
// outline, both drawn whole: the pick on the room's bottom lies on both.
void RoomOnALargerOutline(Drawing& d) {
  test::AddLine(d, 20, 0, 80, 0);
  test::AddPolyline(d, {{80, 0}, {80, 40}, {20, 40}, {20, 0}}, false);
  Box(d, 0, 0, 100, 60);
}
// A circle round the middle of a square, and a line through both.
void CircleAndLineInASquare(Drawing& d) {
  Box(d, 0, 0, 40, 40);
  AddCircleElement(d, 1, 0, 1, 20, 20, 5);
  test::AddLine(d, 20, -10, 20, 10);
}

struct FigureCase {
  const char* name;
  void (*draw)(Drawing&);
  int picked;
  Pt pick;
  std::vector<Found> figures;  // by area
  int touching = 0;            // loops that touch or cross themselves
};
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

const FigureCase kCases[] = {
    {"SquaresSideBySideFromBelow", SquaresSideBySide, 0, {30, 19.8},
     {{400, false, false, false}, {800, false, false, true}}},
    {"SquaresSideBySideFromInside", SquaresSideBySide, 0, {30, 20.2},
     {{400, true, false, false}, {800, true, false, true}}},
    // the triangles are cut by the other diagonal; the crossing loop of
    // both diagonals touches itself (it is left out here)
    {"BossWithItsDiagonals", BossWithDiagonals, 0, {45, 9.8},
     {{1000, false, true, true}, {1000, false, true, true}, {2000, false, false, true}},
     1},
    // the U alone holds no line; round it and the lid's bottom, or round
    // both, the loop holds the U's inner walls
    {"UAndItsLid", ULid, 0, {19.8, 40}, {{1000, false, false, false}, {1600, false, false, true},
                                         {1920, false, false, true}}},
    // from under the lid's bottom in the U's gap: the lid, or the U's
    // outside with the lid's bottom (the loop round the gap runs back along
    // the lid's bottom, and is none)
    {"LidFromTheGap", ULid, 8, {40, 59.8}, {{320, false, false, false}, {1600, true, false, true}}, 1},
    {"ASideDrawnTwiceIsOneLine", SideDrawnTwice, 4, {5, 0.2}, {{100, true, false, false}}},
    {"OpenChain", Branching, 0, {5, 1}, {}},
    // picked on the larger outline's side where the room stands on it:
    // both lines lie under the pick
    {"RoomOnALargerOutline", RoomOnALargerOutline, 4, {50, 0.1},
     {{2400, true, false, false}, {6000, true, false, true}}},
    // a circle and a line inside count as lines it holds; the line also
    // runs out of it
    {"CircleAndLineInASquare", CircleAndLineInASquare, 0, {30, 0.2}, {{1600, true, true, true}}},
};

class ClosedFigures : public testing::TestWithParam<FigureCase> {};

TEST_P(ClosedFigures, FindsEveryLoopThroughThePickAndWhatItHolds) {
  const FigureCase& c = GetParam();
  Drawing d = Fresh();
  c.draw(d);
  const FiguresAtPick found = ClosedFiguresAtPick(d, c.picked, c.pick.x, c.pick.y, kChainTolerance);
  EXPECT_TRUE(found.complete);
  std::vector<Found> figures;
  int touching = 0;
  for (const ClosedFigure& f : found.figures) {
    touching += f.touchesItself;
    if (f.touchesItself) continue;
    figures.push_back({f.area, f.holdsPick, f.crossed, f.holdsLines});
    // Each runs as the chaining runs it from its first element.
    const tgDrawBase& first = d.Elements[size_t(f.first)];
    const tgContour start = FirstChainEntry(first, f.first, c.pick.x, c.pick.y);
    EXPECT_EQ(f.entries.front().Kind, start.Kind);
    EXPECT_EQ(f.entries.front().X1(), start.X1());
    EXPECT_EQ(f.entries.front().Y1(), start.Y1());
    for (size_t k = 0; k < f.entries.size(); ++k) {
      double ex, ey, sx, sy;
      EntryEnd(f.entries[k], ex, ey);
      EntryStart(f.entries[(k + 1) % f.entries.size()], sx, sy);
      EXPECT_NEAR(ex, sx, 1e-9);
      EXPECT_NEAR(ey, sy, 1e-9);
    }
  }
  std::ranges::stable_sort(figures, {}, &Found::area);
  std::vector<Found> expected = c.figures;
  std::ranges::stable_sort(expected, {}, &Found::area);
  EXPECT_EQ(figures, expected);
  EXPECT_EQ(touching, c.touching);
}

INSTANTIATE_TEST_SUITE_P(Picks, ClosedFigures, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A mesh of lines has more loops through one of them than a pick can be
// judged by: the search stops at its bound, in bounded time, and says so.
TEST(ClosedFiguresBound, AMeshStopsTheSearch) {
  Drawing d = Fresh();
  constexpr int kSide = 14;
  int middle = -1;
  for (int i = 0; i <= kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      const int h = test::AddLine(d, j, i, j + 1, i);
      test::AddLine(d, i, j, i, j + 1);
      if (i == kSide / 2 && j == kSide / 2) middle = h;
    }
  const FiguresAtPick found = ClosedFiguresAtPick(d, middle, kSide / 2 + 0.5, kSide / 2 + 0.1, kChainTolerance);
  EXPECT_FALSE(found.complete);
}

}  // namespace
}  // namespace jv
