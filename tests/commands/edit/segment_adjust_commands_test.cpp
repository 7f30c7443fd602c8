// Segment adjust, continuous segment adjust and break, driven through the
// dispatcher.
#include "edit_fixture.h"

namespace {

using namespace edit_test;

using SegmentAdjust = EditTest;
using ContinuousAdjust = EditTest;
using Break = EditTest;

// A free point acts through its foot on the line: (20, 5) gives (20, 0). The end nearer to the
// pick at x = 8 is the one that moves, and the far end stays.
TEST_F(SegmentAdjust, FarPointExtendsTheLineToTheFoot) {
  const int l = Line(0, 0, 10, 0);
  Start(7000);
  EXPECT_EQ(host.hint, Hint(0x7001));
  EXPECT_EQ(form.input.PickMask, 0x800E);
  Pick(l, 8, 0);
  EXPECT_EQ(host.hint, Hint(0x7002));
  EXPECT_EQ(form.input.PickMask, 0x101F);
  EXPECT_EQ(form.input.ExcludedElement, l) << "the line cannot be its own boundary";
  Free(20, 5);
  EXPECT_LINE(E(l), 0, 0, 20, 0);
  EXPECT_EQ(host.step, 1);
  // Once the command is back at step 1 the exclusion has to be lifted, or the same line could not
  // be picked next.
  EXPECT_EQ(form.input.ExcludedElement, -1);
  ASSERT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 2);
}

// The pick at x = 2 is nearer to (0, 0), so this end is moved to the crossing (5, 0). The part
// that was picked is the part that goes.
TEST_F(SegmentAdjust, BoundaryAcrossTheMiddleCutsAwayThePickedEnd) {
  const int l = Line(0, 0, 10, 0), b = Line(5, -5, 5, 5);
  Start(7000);
  Pick(l, 2, 0);
  Pick(b, 5, 3);
  EXPECT_LINE(E(l), 5, 0, 10, 0);
}

// The pick at x = 9 makes (10, 0) the moving end, and the point would bring it onto (0, 0),
// leaving a line of no length.
TEST_F(SegmentAdjust, PointAtTheOtherEndIsRefusedWithItsMessage) {
  const int l = Line(0, 0, 10, 0), p = PointAt(0, 0);
  Start(7000);
  Pick(l, 9, 0);
  Pick(p, 0, 0);
  EXPECT_EQ(LastError(), "no adjust");
  EXPECT_LINE(E(l), 0, 0, 10, 0);
  EXPECT_TRUE(form.drawing.UndoList.empty());
  EXPECT_EQ(host.step, 2) << "another boundary may be picked";
  EXPECT_EQ(form.input.ExcludedElement, l);
}

TEST_F(SegmentAdjust, ParallelBoundaryGivesItsMessage) {
  const int l = Line(0, 0, 10, 0), b = Line(0, 5, 10, 5);
  Start(7000);
  Pick(l, 9, 0);
  Pick(b, 5, 5);
  EXPECT_EQ(LastError(), "parallel");
  EXPECT_EQ(host.step, 2);
}

// pickY chooses the upper or lower half of the circle; start and end are the angles of the arc
// that results.
struct CirclePick {
  std::string name;
  double pickY;
  double start, end;
};

class AdjustCircle : public EditTest, public testing::WithParamInterface<CirclePick> {};

// The line x = 5 crosses the circle at 60 and -60 degrees; the boundary
// pick chooses 60.
TEST_P(AdjustCircle, OpensOnTheSideOfThePick) {
  // A circle is treated as an arc from 0 to 2 * pi, and cos(60 degrees) * 10 = 5 gives the
  // crossing. A pick in the upper half moves the start, leaving pi/3 .. 2 * pi; a pick in the
  // lower half moves the end, leaving 0 .. pi/3.
  const int c = Circle(0, 0, 10), b = Line(5, -20, 5, 20);
  Start(7000);
  Pick(c, 0, GetParam().pickY);
  Pick(b, 5, 15);
  EXPECT_ARC(E(c), GetParam().start, GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdjustCircle,
                         testing::Values(CirclePick{"PickedAboveTheCentre", 10, kPi / 3, 2 * kPi},
                                         CirclePick{"PickedBelowTheCentre", -10, 0, kPi / 3}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SegmentAdjust, ArcThatWouldCloseIsRefused) {
  // The end moves onto the start's direction: a full circle.
  const int a = Arc(0, 0, 10, 0, kPi);
  Start(7000);
  // The pick lies by the end at pi, so that is the end to be moved, and the point (20, 0) lies in
  // the direction 0, where the arc starts.
  Pick(a, -9, 1);
  Free(20, 0);
  EXPECT_EQ(LastError(), "no adjust");
  EXPECT_ARC(E(a), 0, kPi);
}

// Here the boundary comes first and stays for any number of adjustments. A line parallel to it
// fails without dropping it, so the next pick at once brings the near end of the last line from x
// = 3 to x = 0.
TEST_F(ContinuousAdjust, KeepsItsBoundaryAfterAFailure) {
  const int b = Line(0, -5, 0, 5), parallel = Line(2, -5, 2, 5), l = Line(3, 0, 10, 0);
  Start(7010);
  EXPECT_EQ(host.hint, Hint(0x7011));
  EXPECT_EQ(form.input.PickMask, 0x000E);
  Pick(b, 0, 1);
  EXPECT_EQ(host.hint, Hint(0x7012));
  EXPECT_EQ(form.input.PickMask, 0x800E);
  Pick(parallel, 2, 1);
  EXPECT_EQ(LastError(), "parallel");
  EXPECT_EQ(host.step, 2);
  Pick(l, 4, 0);
  EXPECT_LINE(E(l), 0, 0, 10, 0);
  EXPECT_EQ(host.step, 2);
  EXPECT_LINE(E(parallel), 2, -5, 2, 5);
}

// The point (0, 12) lies at 90 degrees seen from the centre. The picked element itself becomes the
// arc from 0 to there, and the rest is appended as a new element.
TEST_F(Break, CircleBreaksIntoTwoArcs) {
  const int c = Circle(0, 0, 10);
  const size_t before = form.drawing.Elements.size();
  Start(7020);
  EXPECT_EQ(host.hint, Hint(0x7021));
  Pick(c, 0, 10);
  EXPECT_EQ(host.hint, Hint(0x7022));
  EXPECT_EQ(form.input.PickMask, 0x100F);
  Free(0, 12);
  EXPECT_ARC(E(c), 0, kPi / 2);
  const auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_ARC(made[0], kPi / 2, 2 * kPi);
  EXPECT_EQ(host.step, 1);
  // The break is recorded in two steps: the first undo takes away the new arc, the second turns
  // the changed element back into a circle.
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_TRUE(Made(before).empty());
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_EQ(E(c).Type, jv::kCircle);
}

TEST_F(Break, LineBreaksAtTheFootOfAPoint) {
  const int l = Line(0, 0, 10, 0), p = PointAt(4, 2);
  const size_t before = form.drawing.Elements.size();
  Start(7020);
  Pick(l, 1, 0);
  // The pick is slightly off the point element, and the cut at exactly x = 4 shows that the stored
  // position is used, not the cursor.
  Pick(p, 4.1, 2);
  EXPECT_LINE(E(l), 0, 0, 4, 0);
  const auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 4, 0, 10, 0);
}

struct RefusedBreak {
  std::string name;
  double x, y;
};

class BreakRefused : public EditTest, public testing::WithParamInterface<RefusedBreak> {};

// The feet of the two points on the line are (10, 0), its very end, and (12, 0), beyond it, so
// neither leaves two pieces. The refusal must change nothing and keep step 2, ready for another
// point.
TEST_P(BreakRefused, AtOrBeyondAnEnd) {
  const int l = Line(0, 0, 10, 0);
  Start(7020);
  Pick(l, 1, 0);
  Free(GetParam().x, GetParam().y);
  EXPECT_EQ(LastError(), "no break");
  EXPECT_LINE(E(l), 0, 0, 10, 0);
  EXPECT_EQ(form.drawing.Elements.size(), 1u);
  EXPECT_TRUE(form.drawing.UndoList.empty());
  EXPECT_EQ(host.step, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, BreakRefused,
                         testing::Values(RefusedBreak{"AtTheSecondEnd", 10, 3}, RefusedBreak{"BeyondTheLine", 12, 3}),
                         [](const auto& info) { return info.param.name; });

// As an arc a circle starts and ends at angle 0, so a cut there would leave one of the two pieces
// empty.
TEST_F(Break, CircleAtAngleZeroIsRefused) {
  const int c = Circle(0, 0, 10);
  Start(7020);
  Pick(c, 0, 10);
  Free(0, 0);  // on the centre: moved 10 along +x, a cut at angle 0
  EXPECT_EQ(LastError(), "no break");
  EXPECT_EQ(E(c).Type, jv::kCircle);
}

}  // namespace
