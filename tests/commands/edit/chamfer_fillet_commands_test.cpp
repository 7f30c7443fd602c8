// Chamfer and fillet driven through the dispatcher: picks, the typed
// distance or radius, the candidates, the click and the two undo steps.
#include <cmath>

#include "commands/edit/chamfer_fillet_commands.h"
#include "edit_fixture.h"

namespace {

using namespace edit_test;
using create_test::kEps;
using create_test::Pt;

// Runs both corner commands through their four steps and checks the resulting geometry, hints and
// messages against values worked out by hand. The steps have a fixed order: first element, second
// element, typed value, then a click that selects among the computed candidates. A refused value
// keeps step 3, while a pair with no solution goes back to step 1. The remembered values are
// shared between commands and outlive a single run, so each test starts by clearing them and
// loading the message texts it compares with.
class BlendTest : public EditTest {
 public:
  BlendTest() {
    // An accepted value is offered again by the next command, so without this reset the tests that
    // expect 10.0 as the first offer would depend on which test ran before.
    jv::BlendValues() = {};
    jv::ProgramTexts().SetLines({"(7054)distance out of range", "(7055)no chamfer", "(7064)radius out of range",
                                 "(7065)no fillet"});
  }
  // Both picks and the typed value of a chamfer (7050) or fillet (7060).
  void Run(int command, int a, Pt pa, int b, Pt pb, double value) {
    // The command is left wherever the value takes it: step 4 with candidates waiting for a click,
    // step 3 if the value is refused, step 1 if no candidate exists.
    Start(command);
    Pick(a, pa.x, pa.y);
    Pick(b, pb.x, pb.y);
    Typed(value);
  }
};

using ChamferCommand = BlendTest;
using FilletCommand = BlendTest;

TEST_F(ChamferCommand, CutsTheCornerOfTwoLinesAndUndoesInTwoSteps) {
  const int a = Line(0, 0, 20, 0), b = Line(0, 0, 0, 20);
  const size_t before = form.drawing.Elements.size();
  Start(7050);
  EXPECT_EQ(host.hint, Hint(0x7051));
  EXPECT_EQ(form.input.PickMask, 0x800E);
  Pick(a, 10, 0);
  EXPECT_EQ(host.hint, Hint(0x7052));
  Pick(b, 0, 10);
  EXPECT_EQ(host.hint, Hint(0x7053));
  EXPECT_EQ(form.input.InputFlags, jv::kInputValue);
  EXPECT_EQ(host.repeat, 10.0);
  Typed(5);
  // Each line has two points 5 from the corner, such as (-5, 0) and (5, 0), and pairing them gives
  // 2 x 2 = 4.
  EXPECT_EQ(form.candidates.Count, 4);
  EXPECT_EQ(host.step, 4);
  EXPECT_EQ(host.hint, Hint(0x7056));
  EXPECT_EQ(form.input.InputFlags, jv::kInputFreePoint);
  // The chamfer from (5, 0) to (0, 5) has its middle at (2.5, 2.5), the closest of the four to
  // this click.
  Free(2, 2);
  EXPECT_EQ(form.candidates.Count, 0);
  EXPECT_EQ(host.step, 1);
  auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 5, 0, 0, 5);
  EXPECT_LINE(E(a), 5, 0, 20, 0);
  EXPECT_LINE(E(b), 0, 5, 0, 20);

  // The first undo takes back only the trimming, so the chamfer line is still there until the
  // second.
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_LINE(E(a), 0, 0, 20, 0);
  EXPECT_LINE(E(b), 0, 0, 0, 20);
  EXPECT_EQ(Made(before).size(), 1u);
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_TRUE(Made(before).empty());
}

TEST_F(ChamferCommand, ExtendsLinesShortOfTheCorner) {
  // The lines would meet at (0, 0) but start 10 away from it, so the near ends have to move out to
  // 5 instead of being cut back.
  const int a = Line(10, 0, 20, 0), b = Line(0, 10, 0, 20);
  Run(7050, a, {15, 0}, b, {0, 15}, 5);
  Free(2, 2);
  EXPECT_LINE(E(a), 5, 0, 20, 0);
  EXPECT_LINE(E(b), 0, 5, 0, 20);
}

TEST_F(ChamferCommand, LineAndCircleCrossingTwiceOfferEight) {
  const int a = Line(-20, 0, 20, 0), c = Circle(0, 0, 10);
  const size_t before = form.drawing.Elements.size();
  Run(7050, a, {15, 0}, c, {0, 10}, 3);
  // The line crosses the circle at (10, 0) and (-10, 0), and each crossing pairs two points on the
  // line with two on the circle: 2 x 4 = 8.
  EXPECT_EQ(form.candidates.Count, 8);
  Free(12, 3);
  auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  const Pt onLine{made[0].R(0), made[0].R(1)}, onCircle{made[0].R(2), made[0].R(3)};
  EXPECT_NEAR(onLine.y, 0, kEps);
  EXPECT_NEAR(std::hypot(onCircle.x, onCircle.y), 10, 1e-9);
  // Both ends lie 3 from the same crossing, (10, 0) or (-10, 0).
  const double side = onLine.x > 0 ? 10 : -10;
  EXPECT_NEAR(std::hypot(onLine.x - side, onLine.y), 3, 1e-9);
  EXPECT_NEAR(std::hypot(onCircle.x - side, onCircle.y), 3, 1e-9);
  // Trimming opens the circle, so the same element changes its type to an arc.
  EXPECT_EQ(E(c).Type, jv::kArc);
}

TEST_F(ChamferCommand, DistanceOutsideItsRangeKeepsTheStep) {
  const int a = Line(0, 0, 20, 0), b = Line(0, 0, 0, 20);
  Run(7050, a, {10, 0}, b, {0, 10}, 0);
  EXPECT_EQ(LastError(), "distance out of range");
  EXPECT_EQ(host.step, 3);
  // The upper limit is inclusive: 1000.5 adds a second message, while 1000 passes without one and
  // moves on to step 4.
  Typed(1000.5);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(host.step, 3);
  Typed(1000);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(host.step, 4);
  // The accepted value is offered next time, a refused one never was.
  Start(7050);
  Pick(a, 10, 0);
  Pick(b, 0, 10);
  EXPECT_EQ(host.repeat, 1000.0);
}

TEST_F(ChamferCommand, ParallelLinesShowTheMessageAndRestart) {
  const int a = Line(0, 0, 20, 0), b = Line(0, 5, 20, 5);
  Run(7050, a, {10, 0}, b, {10, 5}, 5);
  EXPECT_EQ(LastError(), "no chamfer");
  EXPECT_EQ(host.step, 1);
  // A failed attempt must leave no undo entry, or the next undo would appear to do nothing.
  EXPECT_TRUE(form.drawing.UndoList.empty());
}

TEST_F(ChamferCommand, DistanceTooSmallForTheLinesLeavesNoCandidate) {
  const int a = Line(0, 0, 20, 0), b = Line(0, 0, 0, 20);
  // The value passes the range check, as the message is the one for a missing chamfer, not for a
  // bad distance.
  Run(7050, a, {10, 0}, b, {0, 10}, 0.001);
  EXPECT_EQ(LastError(), "no chamfer");
  EXPECT_EQ(host.step, 1);
}

TEST_F(ChamferCommand, OtherEventAtTheChoiceErasesCandidatesButTheClickStillChooses) {
  const int a = Line(0, 0, 20, 0), b = Line(0, 0, 0, 20);
  Run(7050, a, {10, 0}, b, {0, 10}, 5);
  // A typed value is not a valid answer at step 4. It beeps and clears the displayed candidates,
  // but the distance stays 5, as the trimmed end at (5, 0) shows after the click.
  Typed(3);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(form.candidates.Count, 0);
  EXPECT_EQ(host.step, 4);
  Free(2, 2);
  EXPECT_LINE(E(a), 5, 0, 20, 0);
}

TEST_F(ChamferCommand, RefusesPointsAndFreeClicksWhilePicking) {
  const int p = PointAt(3, 3);
  Start(7050);
  Free(3, 3);
  Pick(p, 3, 3);
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(host.step, 1);
}

TEST_F(FilletCommand, RoundsTheCornerOfTwoLinesAndUndoesInTwoSteps) {
  const int a = Line(0, 0, 20, 0), b = Line(0, 0, 0, 20);
  const size_t before = form.drawing.Elements.size();
  Start(7060);
  EXPECT_EQ(host.hint, Hint(0x7061));
  Pick(a, 10, 0);
  EXPECT_EQ(host.hint, Hint(0x7062));
  Pick(b, 0, 10);
  EXPECT_EQ(host.hint, Hint(0x7063));
  EXPECT_EQ(host.repeat, 10.0);
  Typed(5);
  // Circles of radius 5 touching both axes have their centres at (±5, ±5), one in each quadrant.
  EXPECT_EQ(form.candidates.Count, 4);
  EXPECT_EQ(host.hint, Hint(0x7066));
  Free(3, 3);
  auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(made[0].R(0), 5, kEps);
  EXPECT_NEAR(made[0].R(1), 5, kEps);
  EXPECT_NEAR(made[0].R(2), 5, kEps);
  // Seen from the centre (5, 5), the tangent point (0, 5) lies at pi and (5, 0) at 1.5 pi, so the
  // arc bulges towards the corner.
  EXPECT_ARC(made[0], kPi, 1.5 * kPi);
  EXPECT_LINE(E(a), 5, 0, 20, 0);
  EXPECT_LINE(E(b), 0, 5, 0, 20);
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_LINE(E(a), 0, 0, 20, 0);
  EXPECT_LINE(E(b), 0, 0, 0, 20);
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_TRUE(Made(before).empty());
}

TEST_F(FilletCommand, ParallelLinesShowTheMessageAndRestart) {
  const int a = Line(0, 0, 20, 0), b = Line(0, 5, 20, 5);
  // A circle touching both lines would need radius 2.5, half the gap of 5, so 2 has no solution.
  Run(7060, a, {10, 0}, b, {10, 5}, 2);
  EXPECT_EQ(LastError(), "no fillet");
  EXPECT_EQ(host.step, 1);
}

TEST_F(FilletCommand, RadiusOutsideItsRangeKeepsTheStep) {
  const int a = Line(0, 0, 20, 0), b = Line(0, 0, 0, 20);
  Run(7060, a, {10, 0}, b, {0, 10}, -5);
  EXPECT_EQ(LastError(), "radius out of range");
  EXPECT_EQ(host.step, 3);
}

// The circle lies 7 above the line: the corner is the foot (0, 0) of its
// centre, and the arc is the piece of the fillet circle facing it.
TEST_F(FilletCommand, LineAndCircleApartTurnAboutTheFootOfTheCentre) {
  const int a = Line(-20, 0, 20, 0), c = Circle(0, 10, 3);
  const size_t before = form.drawing.Elements.size();
  Run(7060, a, {15, 0}, c, {3, 10}, 5);
  // A centre 5 above the line and 5 + 3 = 8 from (0, 10) has x = ±sqrt(64 - 25) = ±sqrt(39). Below
  // the line the distance would be at least 15, which is too far.
  EXPECT_EQ(form.candidates.Count, 2);
  Free(6, 3);
  auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  const double qx = std::sqrt(39.0);
  EXPECT_NEAR(made[0].R(0), qx, 1e-9);
  EXPECT_NEAR(made[0].R(1), 5, 1e-9);
  // The tangent point lies 3/8 of the way from the circle's centre (0, 10) to the fillet's centre
  // (qx, 5). Subtracting the fillet's centre gives the direction used here.
  const double toCircle = std::atan2(10 - 5 - 5.0 * 3 / 8, -qx + qx * 3 / 8);  // the tangent point's direction
  EXPECT_ARC(made[0], toCircle, 1.5 * kPi);
  // The line keeps the piece on the far side of the tangent point from the corner, so its left end
  // moves from -20 to qx.
  EXPECT_LINE(E(a), qx, 0, 20, 0);
}

}  // namespace
