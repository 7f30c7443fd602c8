// Tangent lines, mid lines, centre crosses and the end-point move through
// the dispatcher.
#include <cmath>
#include <numbers>

#include "create_fixture.h"
#include "tests/pi.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

const double kRoot = std::sqrt(18.75);  // 4.33013: height of the tangent points

class TangentMidLines : public CreateTest {
 protected:
  TangentMidLines() {
    jv::ProgramTexts().SetLines({"(2083)no tangent", "(2093)same line", "(2094)parallel", "(2102)length"});
  }
  // Undoes one step and returns how many elements are left in the whole drawing, not how many were
  // removed.
  int Undone() {
    EXPECT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
    return static_cast<int>(Made(0).size());
  }
};

// ---- 2080 ------------------------------------------------------------------

TEST_F(TangentMidLines, TangentFromAPointOffersTwoAndTheClickChooses) {
  const int circle = Circle(10, 0, 5);
  Start(2080);
  EXPECT_EQ(host.hint, Hint(0x2081));
  EXPECT_EQ(form.input.PickMask, 0x3D);
  Snap(0, 0);
  EXPECT_EQ(host.hint, Hint(0x2082));
  Pick(circle, 15, 0);
  ASSERT_EQ(form.candidates.Count, 2);
  // R4 is the y of the candidate's far end, so the upper tangent comes first.
  EXPECT_NEAR(form.candidates.Items[0].R4, kRoot, 1e-9);
  EXPECT_NEAR(form.candidates.Items[1].R4, -kRoot, 1e-9);
  EXPECT_EQ(host.hint, Hint(0x2084));
  EXPECT_EQ(form.input.PickMask, 0);
  EXPECT_EQ(form.input.InputFlags, jv::kInputFreePoint);
  EXPECT_EQ(host.step, 3);
  // Candidates live outside the drawing. Until the click it still holds just the circle.
  EXPECT_EQ(form.drawing.Elements.size(), 1u);
  // (3, 1) is about 0.63 from the upper tangent and 2.37 from the lower one.
  Free(3, 1);
  const auto made = Made(1);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 0, 0, 7.5, kRoot);
  EXPECT_EQ(form.candidates.Count, 0);
  EXPECT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(host.step, 1);
}

// One way of reaching a single solution. When firstOnCircle is set, first is where the circle is
// clicked; the second input is a snapped point in either case.
struct OneLineCase {
  const char* name;
  Pt first;
  bool firstOnCircle;  // else a snapped point
  Pt second;
  Pt a, b;  // the line made at once
};

class TangentAtOnce : public TangentMidLines, public testing::WithParamInterface<OneLineCase> {};

TEST_P(TangentAtOnce, SingleCandidateIsMadeWithoutAsking) {
  const OneLineCase& c = GetParam();
  // The circle is drawn even for the case that doesn't use it, so that Made(1) skips the same
  // number of elements in both.
  const int circle = Circle(10, 0, 5);
  Start(2080);
  if (c.firstOnCircle)
    Pick(circle, c.first.x, c.first.y);
  else
    Snap(c.first.x, c.first.y);
  Snap(c.second.x, c.second.y);
  const auto made = Made(1);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], c.a.x, c.a.y, c.b.x, c.b.y);
  EXPECT_EQ(form.candidates.Count, 0);
  EXPECT_EQ(host.step, 1);
  EXPECT_EQ(ui.beeps, 0);
}

// Two snapped points are simply joined. In the other case (10, 5) is the top of the circle, so its
// tangent runs 100 to each side.
INSTANTIATE_TEST_SUITE_P(
    Tangent, TangentAtOnce,
    testing::Values(OneLineCase{"TwoSnappedPoints", {1, 2}, false, {4, 6}, {1, 2}, {4, 6}},
                    OneLineCase{"PointOnTheCircle", {15, 0}, true, {10, 5}, {110, 5}, {-90, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TangentMidLines, TwoCirclesApartOfferFourTouchingOnesTwo) {
  const int left = Circle(0, 0, 2), apart = Circle(10, 0, 2), touching = Circle(4, 0, 2);
  // The first round leaves its four candidates unanswered. Starting again must replace them, or
  // the second count wouldn't be 2, and the click after the loop then chooses for the touching
  // pair.
  for (const auto& [second, count] : {std::pair{apart, 4}, std::pair{touching, 2}}) {
    Start(2080);
    Pick(left, -2, 0);
    // Clicks the rightmost point of the second circle: x = 12 for the distant one, 6 for the
    // touching one.
    Pick(second, form.drawing.Elements[second].R(0) + 2, 0);
    EXPECT_EQ(form.candidates.Count, count);
    EXPECT_EQ(host.step, 3);
  }
  // The outer tangent below both is the nearest to a click under them.
  Free(5, -3);
  const auto made = Made(3);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 0, -2, 4, -2);
}

TEST_F(TangentMidLines, PointInsideTheCircleShowsItsTextAndRestarts) {
  const int circle = Circle(10, 0, 5);
  // (9, 1) is about 1.41 from the centre of a circle of radius 5, so no tangent exists.
  const int inside = PointAt(9, 1);
  Start(2080);
  Pick(inside, 9, 1);
  Pick(circle, 15, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"no tangent"});
  EXPECT_EQ(host.step, 1);
  EXPECT_EQ(form.drawing.Elements.size(), 2u);
  EXPECT_TRUE(form.drawing.UndoList.empty());
}

// ---- 2090 ------------------------------------------------------------------

TEST_F(TangentMidLines, MidLineRunsAlongTheBisectorOfThePickedHalves) {
  const int rising = Line(-10, -10, 10, 10), falling = Line(10, -10, -10, 10);
  Start(2090);
  EXPECT_EQ(form.input.PickMask, 0x02);
  Pick(rising, 5, 5);
  EXPECT_EQ(host.hint, Hint(0x2092));
  Pick(falling, -5, 5);
  // The picked halves point to 45 and 135 degrees, and halfway is 90.
  EXPECT_NEAR(form.input.CommandAngle, kPi / 2, 1e-12);
  EXPECT_EQ(host.hint, Hint(0x2095));
  EXPECT_EQ(form.input.PickMask, 0x3F);
  EXPECT_EQ(form.input.InputFlags, 0x11);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewAngleLine);
  // A free click is brought onto the bisector, here the y axis, so (3, 7) ends the line at (0, 7).
  Free(3, 7);
  const auto made = Made(2);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 0, 0, 0, 7);
  EXPECT_EQ(form.input.PreviewKind, 0);
  EXPECT_EQ(host.step, 1);

  // The command is back at its first step, so no new start is needed. With the picks swapped, the
  // turn from 135 counter-clockwise to 45 degrees is 270; half of it leads to 270 degrees, held as
  // -pi / 2.
  Pick(falling, -5, 5);
  Pick(rising, 5, 5);
  EXPECT_NEAR(form.input.CommandAngle, -kPi / 2, 1e-12);
}

TEST_F(TangentMidLines, MidLineSameOrParallelLineKeepsTheSecondPick) {
  const int rising = Line(-10, -10, 10, 10), parallel = Line(-10, -9, 10, 11), falling = Line(10, -10, -10, 10);
  Start(2090);
  Pick(rising, 5, 5);
  // Both refusals keep the first line and stay on step 2, so a valid second line can follow
  // directly.
  Pick(rising, 6, 6);
  Pick(parallel, 5, 6);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"same line", "parallel"}));
  EXPECT_EQ(host.step, 2);
  Pick(falling, -5, 5);
  EXPECT_EQ(host.step, 3);
}

TEST_F(TangentMidLines, MidLineEndTakesPicksAndTypedPointsAsTheyAre) {
  const int rising = Line(-10, -10, 10, 10), falling = Line(10, -10, -10, 10);
  // Picking this line at (6, 1) yields its end (5, 1). That point is off the bisector and still
  // used unchanged, unlike a free click.
  const int target = Line(5, 1, 20, 1);
  for (const bool typed : {false, true}) {
    Start(2090);
    Pick(rising, 5, 5);
    Pick(falling, -5, 5);
    if (typed)
      TypedXY(2, 3);
    else
      Pick(target, 6, 1);
  }
  const auto made = Made(3);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_LINE(made[0], 0, 0, 5, 1);
  EXPECT_LINE(made[1], 0, 0, 2, 3);
}

TEST_F(TangentMidLines, MidLineEndAtTheCrossingBeeps) {
  const int rising = Line(-10, -10, 10, 10), falling = Line(10, -10, -10, 10);
  Start(2090);
  Pick(rising, 5, 5);
  Pick(falling, -5, 5);
  // Less than 0.0001 from the crossing in both x and y, this counts as the crossing itself: a
  // beep, with step and preview kept.
  Free(0.00009, 0.00009);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(host.step, 3);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewAngleLine);
  // 0.0001 long: refused with its reason, the step kept.
  const std::size_t said = ui.messages.size();
  Free(0, 0.0001);
  EXPECT_EQ(ui.messages.size(), said + 1);
  EXPECT_EQ(host.step, 3);
  Free(0, 5);
  EXPECT_EQ(host.step, 1);
}

// ---- 2100 ------------------------------------------------------------------

TEST_F(TangentMidLines, CentreCrossAtEveryPointEachItsOwnUndoStep) {
  Start(2100);
  EXPECT_EQ(form.input.InputFlags, jv::kInputValue);
  EXPECT_EQ(host.repeat, 0.0);
  // The sign is dropped: -20 draws arms of 20 and is offered as 20 at the next start.
  Typed(-20);
  EXPECT_EQ(host.hint, Hint(0x2103));
  // The repeat value belongs to the length step; once points are asked for it is empty.
  EXPECT_FALSE(host.repeat.has_value());
  Snap(3, 4);
  Free(100, 0);
  // The command stays on the point step, so crosses can follow one another without a new start.
  EXPECT_EQ(host.step, 2);
  auto made = Made(0);
  ASSERT_EQ(made.size(), 4u);
  EXPECT_LINE(made[0], -7, 4, 13, 4);
  EXPECT_LINE(made[1], 3, 14, 3, -6);
  EXPECT_LINE(made[2], 90, 0, 110, 0);
  EXPECT_LINE(made[3], 100, 10, 100, -10);
  for (const auto& u : form.drawing.UndoList) EXPECT_EQ(u.UndoKind, 10);
  // One undo takes away both lines of the last cross and leaves the first.
  EXPECT_EQ(Undone(), 2);
  Start(2100);
  EXPECT_EQ(host.repeat, 20.0);
}

TEST_F(TangentMidLines, CentreCrossLengthOutsideItsRangeIsTypedAgain) {
  Start(2100);
  Typed(0.5);
  // The upper limit itself is valid: 10000.5 is refused and 10000 accepted.
  Typed(10000.5);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"length", "length"}));
  EXPECT_EQ(host.step, 1);
  Typed(10000);
  EXPECT_EQ(host.step, 2);
}

// ---- 2120 ------------------------------------------------------------------

TEST_F(TangentMidLines, EndPointMoveMovesTheNearerEndInPlace) {
  // Colour, line type and width are set to distinct values so that the checks below can tell
  // whether the move keeps them.
  const int line = jv::AddLineElement(form.drawing, 5, 2, 3, 0, 0, 10, 0);
  Start(2120);
  Pick(line, 8, 0.1);
  EXPECT_EQ(form.input.HiddenElement, line);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewLine);
  EXPECT_EQ(form.input.InputFlags, 0x15);
  // (8, 0.1) is nearer to (10, 0), so that end moves and the other end, (0, 0), becomes the fixed
  // base point.
  EXPECT_EQ(form.input.BasePoint.x, 0);
  EXPECT_EQ(host.hint, Hint(0x2122));
  // So close to the fixed end the line would have almost no length, so the point is refused and
  // the move goes on.
  TypedXY(0, 0.00004);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(host.step, 2);
  Free(10, 5);
  // The line is changed under its own index instead of being replaced by a new element.
  ASSERT_EQ(form.drawing.Elements.size(), 1u);
  const tgDrawBase& e = form.drawing.Elements[line];
  EXPECT_LINE(e, 0, 0, 10, 5);
  EXPECT_EQ(e.Color, 5);
  EXPECT_EQ(e.LineType, 2);
  EXPECT_EQ(e.LineWidth, 3);
  EXPECT_EQ(form.input.HiddenElement, -1);
  EXPECT_EQ(host.step, 1);
  ASSERT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 2);
  Undone();
  EXPECT_LINE(form.drawing.Elements[line], 0, 0, 10, 0);
}

TEST_F(TangentMidLines, EndPointMoveAtEqualDistanceMovesTheSecondEnd) {
  const int line = Line(0, 0, 10, 0);
  Start(2120);
  // (5, 1) is equally far from both ends, and the tie goes to the second. The later pick at (1, 1)
  // is nearer to (0, 0), so it moves the first end.
  Pick(line, 5, 1);
  Snap(5, 5);
  EXPECT_LINE(form.drawing.Elements[line], 0, 0, 5, 5);
  Pick(line, 1, 1);
  Snap(-3, 0);
  EXPECT_LINE(form.drawing.Elements[line], -3, 0, 5, 5);
}

TEST_F(TangentMidLines, EscapeDuringTheMoveLeavesTheLineAsItWas) {
  const int line = Line(0, 0, 10, 0);
  Start(2120);
  Pick(line, 9, 0);
  // This has to be a copy. A reference would compare the element with itself afterwards.
  const tgDrawBase before = form.drawing.Elements[line];
  Event(jv::kEventStart);
  EXPECT_EQ(form.input.HiddenElement, -1);
  EXPECT_EQ(form.input.PreviewKind, 0);
  EXPECT_TRUE(form.drawing.Elements[line] == before);
  EXPECT_TRUE(form.drawing.UndoList.empty());
  EXPECT_EQ(host.step, 1);
}

}  // namespace
