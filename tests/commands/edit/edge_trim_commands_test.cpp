// Edge (two elements to their corner) and trim (the picked piece between
// crossings removed), driven through the dispatcher.
#include "edit_fixture.h"

namespace {

using namespace edit_test;

using EdgeCommand = EditTest;
using TrimCommand = EditTest;

// Runs command 7030, which brings two picked elements to their common corner, and command 7040,
// which cuts the picked piece out of an element at its crossings with others. The tests draw
// elements, start the command, feed it picks or points as events and then read back the elements,
// the undo list, the step and the messages. Trimming takes only elements marked through Shown as
// cutters, while the edge tests need no mark. Command numbers are decimal but hint ids
// hexadecimal: 7030 shows hint 0x7031.
TEST_F(EdgeCommand, CrossingLinesKeepTheirPickedSides) {
  const int a = Line(0, 0, 10, 0), b = Line(5, -5, 5, 5);
  Start(7030);
  EXPECT_EQ(host.hint, Hint(0x7031));
  EXPECT_EQ(form.input.PickMask, 0x800E);
  Pick(a, 2, 0);
  EXPECT_EQ(host.hint, Hint(0x7032));
  Pick(b, 5, 3);
  EXPECT_LINE(E(a), 0, 0, 5, 0);
  EXPECT_LINE(E(b), 5, 0, 5, 5);
  EXPECT_EQ(host.step, 1);
  // Both lines have changed, yet one undo brings both back, so the command has to record them as
  // one step.
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_LINE(E(a), 0, 0, 10, 0);
  EXPECT_LINE(E(b), 5, -5, 5, 5);
}

TEST_F(EdgeCommand, LinesShortOfTheCornerAreExtended) {
  const int a = Line(0, 0, 4, 0), b = Line(5, 1, 5, 6);
  Start(7030);
  Pick(a, 1, 0);
  Pick(b, 5, 5);
  EXPECT_LINE(E(a), 0, 0, 5, 0);
  EXPECT_LINE(E(b), 5, 0, 5, 6);
}

TEST_F(EdgeCommand, LineAndCircleMakeTheCircleAnArc) {
  const int a = Line(-20, 0, 20, 0), c = Circle(0, 0, 10);
  Start(7030);
  Pick(a, -15, 0);  // the corner is the crossing nearer to this pick
  // The corner (-10, 0) lies at angle pi and this pick at 90 degrees, in the half from 0 to pi, so
  // that half stays and the element turns from circle to arc.
  Pick(c, 0, 10);
  EXPECT_LINE(E(a), -20, 0, -10, 0);
  EXPECT_ARC(E(c), 0, kPi);
}

TEST_F(EdgeCommand, ParallelLinesShowTheMessageAndRestart) {
  const int a = Line(0, 0, 10, 0), b = Line(0, 5, 10, 5);
  Start(7030);
  Pick(a, 1, 0);
  Pick(b, 1, 5);
  EXPECT_EQ(LastError(), "no corner");
  EXPECT_LINE(E(a), 0, 0, 10, 0);
  EXPECT_TRUE(form.drawing.UndoList.empty());
  EXPECT_EQ(host.step, 1);
}

TEST_F(EdgeCommand, FreePointIsRefused) {
  Line(0, 0, 10, 0);
  Start(7030);
  Free(3, 3);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(host.step, 1);
  EXPECT_EQ(host.hint, Hint(0x7031));
}

TEST_F(TrimCommand, LineCrossedTwicePickedInTheMiddleBecomesTwoLines) {
  const int l = Line(0, 0, 30, 0);
  Shown(Line(10, -5, 10, 5));
  Shown(Line(20, -5, 20, 5));
  const size_t before = form.drawing.Elements.size();
  Start(7040);
  EXPECT_EQ(host.hint, Hint(0x7041));
  // The pick at 15 lies between the crossings at 10 and 20, so that piece goes; the picked element
  // keeps the first rest and a new element takes the second.
  Pick(l, 15, 0);
  EXPECT_LINE(E(l), 0, 0, 10, 0);
  auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 20, 0, 30, 0);
  EXPECT_EQ(host.step, 1);
  // The cut takes two undo steps, newest first: this one removes the added line while the picked
  // one stays short, the next gives it back its full length.
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_TRUE(Made(before).empty());
  EXPECT_LINE(E(l), 0, 0, 10, 0);
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_LINE(E(l), 0, 0, 30, 0);
}

struct LineCrossedOnce {
  std::string name;
  double pickX;
  double x1, x2;  // the line left, on y = 0
};

class TrimLineCrossedOnce : public EditTest, public testing::WithParamInterface<LineCrossedOnce> {};

TEST_P(TrimLineCrossedOnce, KeepsTheOtherSide) {
  const int l = Line(0, 0, 30, 0);
  Shown(Line(10, -5, 10, 5));
  Start(7040);
  // The single crossing is at x = 10, so the piece runs from there to the end on the pick's side:
  // a pick at 3 removes 0 to 10 and leaves 10 to 30.
  Pick(l, GetParam().pickX, 0);
  EXPECT_LINE(E(l), GetParam().x1, 0, GetParam().x2, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimLineCrossedOnce,
                         testing::Values(LineCrossedOnce{"PickedOnTheFirstSide", 3, 10, 30},
                                         LineCrossedOnce{"PickedOnTheSecondSide", 25, 0, 10}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TrimCommand, UncrossedLineIsDeletedAndUndoBringsItBack) {
  const int l = Line(0, 0, 30, 0);
  Shown(Line(40, -5, 40, 5));  // its line would cross, the segment does not
  Shown(Line(0, -5, 0, 5));    // crossing at the end only
  Start(7040);
  Pick(l, 15, 0);
  // With no crossing strictly inside the line, the whole line is the picked piece, so it is
  // deleted rather than shortened.
  EXPECT_TRUE(E(l).Deleted);
  ASSERT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 1);
  EXPECT_EQ(host.step, 1);
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_FALSE(E(l).Deleted);
}

struct CircleTrim {
  std::string name;
  double pickX, pickY;
  double start, end;
};

class TrimCircleCrossedTwice : public EditTest, public testing::WithParamInterface<CircleTrim> {};

// The chord y = 5 crosses the circle at 30 and 150 degrees.
TEST_P(TrimCircleCrossedTwice, LeavesAnArc) {
  const int c = Circle(0, 0, 10);
  Shown(Line(-20, 5, 20, 5));
  Start(7040);
  Pick(c, GetParam().pickX, GetParam().pickY);
  EXPECT_ARC(E(c), GetParam().start, GetParam().end);
  EXPECT_EQ(form.drawing.UndoList.size(), 1u);
}

// The arc left keeps its start below its end: without the top it goes from 150 to 390 degrees,
// held as -210 to 30, which is -7 pi / 6 to pi / 6.
INSTANTIATE_TEST_SUITE_P(Cases, TrimCircleCrossedTwice,
                         testing::Values(CircleTrim{"TopPieceRemoved", 0, 10, -7 * kPi / 6, kPi / 6},
                                         CircleTrim{"PieceThroughAngleZeroRemoved", 0, -10, kPi / 6, 5 * kPi / 6}),
                         [](const auto& info) { return info.param.name; });

// Mended: the one crossing would leave an arc of no length.
TEST_F(TrimCommand, CircleCrossedOnceIsDeleted) {
  const int c = Circle(0, 0, 10);
  Shown(Line(0, 0, 20, 0));
  Start(7040);
  Pick(c, 0, 10);
  EXPECT_TRUE(E(c).Deleted);
  EXPECT_EQ(E(c).Type, jv::kCircle);
  ASSERT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 1);
}

TEST_F(TrimCommand, ArcCrossingAngleZeroIsCutAlongItsTurn) {
  // -90..90 degrees, crossed at -45 and 45 degrees by x = 7.07.
  const int a = Arc(0, 0, 10, -kPi / 2, kPi / 2);
  const double x = 10 * std::cos(kPi / 4);
  Shown(Line(x, -20, x, 20));
  const size_t before = form.drawing.Elements.size();
  Start(7040);
  Pick(a, 10, 0);
  EXPECT_ARC(E(a), -kPi / 2, -kPi / 4);
  const auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_ARC(made[0], kPi / 4, kPi / 2);
}

enum class NotCutting { OffScreen, HiddenLayer, OtherPage };

class TrimIgnores : public EditTest, public testing::WithParamInterface<NotCutting> {};

TEST_P(TrimIgnores, ElementsNotShownDoNotCut) {
  const int l = Line(0, 0, 30, 0);
  const int cutter = Line(10, -5, 10, 5);
  jv::tgDrawBase& e = form.drawing.Elements[cutter];
  // Only one condition may rule the cutter out, so it starts as shown and each case below changes
  // a single thing.
  e.OnScreen = 1;
  switch (GetParam()) {
    case NotCutting::OffScreen: e.OnScreen = 0; break;
    case NotCutting::HiddenLayer:
      e.Layer = 1;
      form.drawing.Pages[0].Layers[1].LayerVisible = 0;
      break;
    case NotCutting::OtherPage:
      e.Page = 1;
      form.drawing.Pages[1].Shown = 0;
      break;
  }
  Start(7040);
  Pick(l, 3, 0);
  EXPECT_TRUE(E(l).Deleted);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimIgnores,
                         testing::Values(NotCutting::OffScreen, NotCutting::HiddenLayer, NotCutting::OtherPage),
                         [](const auto& info) {
                           switch (info.param) {
                             case NotCutting::OffScreen: return std::string("OffScreen");
                             case NotCutting::HiddenLayer: return std::string("HiddenLayer");
                             default: return std::string("OtherPage");
                           }
                         });

TEST_F(TrimCommand, PointPickIsRefused) {
  const int p = PointAt(1, 1);
  Start(7040);
  Pick(p, 1, 1);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_FALSE(E(p).Deleted);
}

}  // namespace
