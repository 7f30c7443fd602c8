// Ellipses, their angle and explosion, and the arc-circle conversions
// through the dispatcher.
#include <cmath>
#include <numbers>

#include "commands/create/ellipse_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "create_fixture.h"
#include "tests/pi.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

// Shared setup for the commands 3060 to 3100: short message texts to compare with, a maker of
// ellipses and a checked undo step.
class EllipseCommands : public CreateTest {
 protected:
  EllipseCommands() {
    // Each line starts with the id of a message, and the box shows only the words after it. Tests
    // compare these words, so a changed text here must be changed in the expectations too.
    jv::ProgramTexts().SetLines({"(3063)x short", "(3065)y short", "(3067)angle", "(3073)new angle", "(3083)lines",
                                 "(3103)start", "(3105)end", "(3106)start above end", "(3107)full turn",
                                 "(3108)too little", "(0446)joined", "(0447)too small"});
  }
  // Adds an ellipse and returns its index. x and y are whole axis lengths, so 20 and 10 reach 10
  // and 5 from the centre; angle, s and e are in radians, and the defaults for s and e make a full
  // turn. Colour 6 and width 2 are looked for again on the exploded lines.
  int Ellipse(double cx, double cy, double angle, double x, double y, double s = 0, double e = jv::kTwoPi) {
    return jv::AddEllipseElement(form.drawing, 6, 1, 2, cx, cy, angle, x, y, s, e);
  }
  // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
  void Undo() { ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done); }
};

// Compares the leading reals in order and ignores those beyond the list, so a shorter list leaves
// the start and end parameters unchecked.
void ExpectReals(const tgDrawBase& e, std::initializer_list<double> reals) {
  int n = 0;
  for (double r : reals) {
    EXPECT_NEAR(e.R(n), r, 1e-12) << "real " << n;
    ++n;
  }
}

// ---- 3060 ------------------------------------------------------------------

TEST_F(EllipseCommands, EllipseTakesMagnitudesOfTheLengthsAndTheSignedAngle) {
  host.penType = 2;
  Start(3060);
  EXPECT_EQ(form.input.PickMask, 0x3F);
  EXPECT_EQ(form.input.InputFlags, 0x11);
  Pick(-1, 1, 2);
  EXPECT_EQ(ui.beeps, 1) << "a picked element is no centre";
  Snap(1, 2);
  EXPECT_EQ(host.hint, Hint(0x3062));
  EXPECT_EQ(form.input.InputFlags, jv::kInputValue);
  // With nothing typed before, the command offers 10 for x, then 5 for y and 0 for the angle.
  EXPECT_EQ(host.repeat, 10.0);
  Typed(-20);
  EXPECT_EQ(host.repeat, 5.0);
  Typed(8);
  EXPECT_EQ(host.repeat, 0.0);
  Typed(-30);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].Type, jv::kEllipse);
  EXPECT_EQ(made[0].LineType, 2);
  // The typed -20 is stored as the length 20, while -30 degrees keeps its sign and becomes -kPi /
  // 6.
  ExpectReals(made[0], {1, 2, -kPi / 6, 20, 8, 0, jv::kTwoPi});
  EXPECT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(host.step, 1);

  // The values typed last are offered next time; a taller one is kept.
  Free(0, 0);
  // The offer is 20 and not the typed -20: the magnitude is what is remembered. The angle further
  // down is offered with its sign.
  EXPECT_EQ(host.repeat, 20.0);
  Typed(4);
  // y = 9 is larger than x = 4, yet the axes are not swapped and the angle is not turned to make x
  // the longer one.
  Typed(9);
  EXPECT_EQ(host.repeat, -30.0);
  // 180 is still taken; the next test shows 180.5 refused.
  Typed(180);
  ASSERT_EQ(Made(0).size(), 2u);
  ExpectReals(Made(0)[1], {0, 0, kPi, 4, 9});
}

TEST_F(EllipseCommands, RefusedValuesKeepTheStepAndAreOfferedNextTime) {
  Start(3060);
  TypedXY(0, 0);
  Typed(0.005);
  EXPECT_EQ(host.step, 2);
  Typed(10);
  // A minus sign does not help a short value: its magnitude of 0.001 is judged and is too small.
  Typed(-0.001);
  EXPECT_EQ(host.step, 3);
  Typed(5);
  Typed(180.5);
  EXPECT_EQ(host.step, 4);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"x short", "y short", "angle"}));
  EXPECT_TRUE(Made(0).empty());
  // The first run went on to type 10 for x, which replaced the refused value. A second run
  // therefore ends on 0.005, so that the third can show a refused value being offered.
  Start(3060);
  Snap(0, 0);
  Typed(0.005);
  Start(3060);
  Snap(0, 0);
  EXPECT_EQ(host.repeat, 0.005);
}

// ---- 3070 ------------------------------------------------------------------

TEST_F(EllipseCommands, NewAngleReplacesTheOldOne) {
  const int e = Ellipse(3, 4, kPi / 6, 20, 10, 1, 2);
  Start(3070);
  EXPECT_EQ(form.input.PickMask, 0x8020);
  Pick(e, 13, 4);
  EXPECT_EQ(host.hint, Hint(0x3072));
  Typed(180.5);
  EXPECT_EQ(Messages(), std::vector<std::string>{"new angle"});
  EXPECT_EQ(host.step, 2);
  Typed(45);
  // Degrees are typed and radians stored: 45 becomes kPi / 4. Centre, axes and the parameter range
  // 1 to 2 must stay as they were.
  ExpectReals(form.drawing.Elements[e], {3, 4, kPi / 4, 20, 10, 1, 2});
  EXPECT_EQ(form.drawing.UndoList.size(), 1u);
  Undo();
  EXPECT_NEAR(form.drawing.Elements[e].R(2), kPi / 6, 1e-12);
  Start(3070);
  Pick(e, 13, 4);
  // The offer is the last angle typed, not the ellipse's own: undo has put the ellipse back to 30
  // degrees, but 45 is still offered.
  EXPECT_EQ(host.repeat, 45.0);
}

// ---- 3080 ------------------------------------------------------------------

TEST_F(EllipseCommands, ExplodeMakesLinesAtEqualParameterSteps) {
  const int e = Ellipse(0, 0, 0, 20, 10);
  Start(3080);
  Pick(e, 10, 0);
  EXPECT_EQ(host.repeat, 32.0);
  // The count is cut down to a whole number, so 12.7 gives 12 lines with steps of 360 / 12 = 30
  // degrees.
  Typed(12.7);
  const auto lines = Made(0);
  ASSERT_EQ(lines.size(), 12u);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(lines[k].Color, 6);
    EXPECT_EQ(lines[k].LineWidth, 2);
    EXPECT_NEAR(lines[k].R(0), 10 * std::cos(k * kPi / 6), 1e-9) << k;
    EXPECT_NEAR(lines[k].R(1), 5 * std::sin(k * kPi / 6), 1e-9) << k;
  }
  EXPECT_NEAR(lines[2].R(2), 0, 1e-9);
  EXPECT_NEAR(lines[2].R(3), 5, 1e-9);
  EXPECT_NEAR(lines[11].R(2), 10, 1e-9);
  EXPECT_NEAR(lines[11].R(3), 0, 1e-9);
  EXPECT_TRUE(form.drawing.Elements[e].Deleted);
  // Explosion takes two undo steps: the first removes the lines, the second brings the ellipse
  // back.
  Undo();
  EXPECT_TRUE(Made(0).empty()) << "the lines are gone, the ellipse not yet back";
  EXPECT_TRUE(form.drawing.Elements[e].Deleted);
  Undo();
  ASSERT_EQ(Made(0).size(), 1u);
  EXPECT_FALSE(form.drawing.Elements[e].Deleted);
}

TEST_F(EllipseCommands, ExplodeCountsAtTheEndsOfItsRange) {
  for (const int n : {10, 360}) {
    const int e = Ellipse(5, 5, 0.3, 20, 12);
    // The store keeps deleted elements and the lines of the round before, so the new lines are
    // counted from the size it has now.
    const size_t before = form.drawing.Elements.size();
    Start(3080);
    Pick(e, 15, 5);
    Typed(n);
    EXPECT_EQ(Made(before).size(), static_cast<size_t>(n));
  }
}

// Pieces shorter than the store takes are joined to the next, the chain
// closing where it began, and it is said; an ellipse too small for one line
// stays.
struct SmallExplode {
  // A row gives the range the number of lines must fall in, as joining decides the exact count,
  // and the messages expected. A row with most = 0 expects the ellipse to stay.
  const char* name;
  double axis;  // both axes
  size_t least, most;
  std::vector<std::string> said;
};
// GoogleTest calls this to print a row in a failure message; without it the row would appear as
// raw bytes.
void PrintTo(const SmallExplode& r, std::ostream* os) { *os << r.name; }
class SmallExplodes : public EllipseCommands, public testing::WithParamInterface<SmallExplode> {};

TEST_P(SmallExplodes, MakeAClosedChainOfStoredLinesOrLeaveTheEllipse) {
  const SmallExplode& row = GetParam();
  const int e = Ellipse(0, 0, 0, row.axis, row.axis);
  Start(3080);
  Pick(e, row.axis / 2, 0);
  Typed(360);
  // Counting starts at 1 because the ellipse is element 0; when it stays, it must not pass for a
  // line.
  const auto lines = Made(1);
  EXPECT_GE(lines.size(), row.least);
  EXPECT_LE(lines.size(), row.most);
  EXPECT_EQ(Messages(), row.said);
  EXPECT_EQ(form.drawing.Elements[e].Deleted != 0, !lines.empty());
  // The chain has to start and end at parameter 0, which lies half an axis to the right of the
  // centre.
  if (!lines.empty()) ExpectJoinedChain(lines, {row.axis / 2, 0}, {row.axis / 2, 0});
}

// An axis of 1 has a circumference of 3.14, or 0.0087 for each of 360 pieces, above the shortest
// line of 0.001. An axis of 0.01 is 0.0314 round, so at most 31 lines of 0.001 fit. With 0.0004 no
// two points are further apart than 0.0004, so not even one line is possible.
INSTANTIATE_TEST_SUITE_P(Ellipses, SmallExplodes,
                         testing::Values(SmallExplode{"PiecesLongEnough", 1, 360, 360, {}},
                                         // the smallest an ellipse is drawn: 360 pieces of 0.00009
                                         SmallExplode{"PiecesJoined", 0.01, 20, 31, {"joined"}},
                                         // as a file may hold it: 0.0013 round
                                         SmallExplode{"TooSmallForALine", 0.0004, 0, 0, {"too small"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EllipseCommands, ExplodeRefusesNineAndOffersItNextTime) {
  const int e = Ellipse(0, 0, 0, 20, 10);
  Start(3080);
  Pick(e, 10, 0);
  // 9.99 is cut to 9, one below the least count of 10, and 361 is one above the greatest.
  Typed(9.99);
  Typed(361);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"lines", "lines"}));
  EXPECT_EQ(host.step, 2);
  Start(3080);
  Pick(e, 10, 0);
  // The first run ended on 361, so 9.99 is typed afresh. What comes back as the offer is the whole
  // count 9.
  Typed(9.99);
  Start(3080);
  Pick(e, 10, 0);
  EXPECT_EQ(host.repeat, 9.0);
  EXPECT_EQ(form.drawing.Elements.size(), 1u);
}

TEST_F(EllipseCommands, ExplodedEllipticArcRunsFromItsStartToItsEndParameter) {
  const int e = Ellipse(1, 1, kPi / 2, 20, 10, 0, kPi);
  // A copy taken before the command runs, since the command marks the element deleted and adds
  // lines to the same store.
  const tgDrawBase arc = form.drawing.Elements[e];
  Start(3080);
  Pick(e, 1, 11);
  Typed(10);
  const auto lines = Made(0);
  ASSERT_EQ(lines.size(), 10u);
  // The quarter turn points the long axis upwards: parameter 0 lies at (1, 1 + 10) and parameter
  // kPi at (1, 1 - 10). Ten lines share the half turn between them.
  const jv::DPoint first = jv::EllipsePoint(arc, 0), last = jv::EllipsePoint(arc, kPi);
  EXPECT_NEAR(lines[0].R(0), first.x, 1e-9);
  EXPECT_NEAR(lines[0].R(1), first.y, 1e-9);
  EXPECT_NEAR(first.x, 1, 1e-9);
  EXPECT_NEAR(first.y, 11, 1e-9);
  EXPECT_NEAR(lines[9].R(2), last.x, 1e-9);
  EXPECT_NEAR(lines[9].R(3), last.y, 1e-9);
  EXPECT_NEAR(last.y, -9, 1e-9);
}

// ---- 3090 ------------------------------------------------------------------

TEST_F(EllipseCommands, ArcBecomesCircleAndEllipticArcAWholeEllipse) {
  const int arc = Arc(1, 2, 3, 1, 2);
  const int ellipticArc = Ellipse(0, 0, 0.5, 20, 10, 1, 2);
  const int whole = Ellipse(0, 0, 0.5, 20, 10);
  Start(3090);
  EXPECT_EQ(form.input.PickMask, 0x8028);
  for (const int e : {arc, ellipticArc, whole}) Pick(e, 0, 0);
  EXPECT_EQ(form.drawing.Elements[arc].Type, jv::kCircle);
  ExpectReals(form.drawing.Elements[arc], {1, 2, 3, 0, jv::kTwoPi});
  ExpectReals(form.drawing.Elements[ellipticArc], {0, 0, 0.5, 20, 10, 0, jv::kTwoPi});
  ExpectReals(form.drawing.Elements[whole], {0, 0, 0.5, 20, 10, 0, jv::kTwoPi});
  EXPECT_EQ(form.drawing.UndoList.size(), 3u) << "the whole ellipse is recorded too";
  EXPECT_EQ(host.step, 1);
  // Undo goes backwards through the three picks: the whole ellipse, the elliptic arc, then the
  // arc. Only the third call gives the arc its type and angles back.
  Undo();
  Undo();
  Undo();
  EXPECT_EQ(form.drawing.Elements[arc].Type, jv::kArc);
  ExpectReals(form.drawing.Elements[arc], {1, 2, 3, 1, 2});
}

// ---- 3100 ------------------------------------------------------------------

TEST_F(EllipseCommands, CircleCutDownToTheTypedAnglesAsTheyStand) {
  const int quarter = Circle(0, 0, 5), half = Circle(20, 0, 5);
  const int ellipse = Ellipse(0, 20, 0.5, 20, 10);
  Start(3100);
  EXPECT_EQ(form.input.PickMask, 0x8024);
  Pick(quarter, 5, 0);
  EXPECT_EQ(host.repeat, 0.0);
  Typed(0);
  EXPECT_EQ(host.hint, Hint(0x3104));
  Typed(90);
  Pick(half, 25, 0);
  // A negative start is kept: -90 is stored as -kPi / 2 and not as 270 degrees, which would lie
  // above the end of 90.
  Typed(-90);
  Typed(90);
  Pick(ellipse, 10, 20);
  // The offers are the angles typed for the circle before, first the start of -90 and then the end
  // of 90.
  EXPECT_EQ(host.repeat, -90.0);
  Typed(30);
  EXPECT_EQ(host.repeat, 90.0);
  Typed(200);
  EXPECT_EQ(form.drawing.Elements[quarter].Type, jv::kArc);
  ExpectReals(form.drawing.Elements[quarter], {0, 0, 5, 0, kPi / 2});
  ExpectReals(form.drawing.Elements[half], {20, 0, 5, -kPi / 2, kPi / 2});
  // A circle changes its type to become an arc, but an ellipse keeps its type and only its
  // parameter range shrinks.
  EXPECT_EQ(form.drawing.Elements[ellipse].Type, jv::kEllipse);
  ExpectReals(form.drawing.Elements[ellipse], {0, 20, 0.5, 20, 10, kPi / 6, 200 * kPi / 180});
  EXPECT_EQ(form.drawing.UndoList.size(), 3u);
}

TEST_F(EllipseCommands, StartAngleBeyondATurnIsTypedAgain) {
  const int c = Circle(0, 0, 5);
  Start(3100);
  Pick(c, 5, 0);
  Typed(400);
  EXPECT_EQ(Messages(), std::vector<std::string>{"start"});
  EXPECT_EQ(host.step, 2);
  // -360 is the limit and still taken. The start is judged by itself as soon as it is typed, so
  // only that value is asked for again.
  Typed(-360);
  EXPECT_EQ(host.step, 3);
}

// A pair of angles in degrees that is refused once the end is typed. Unlike a bad start angle,
// this drops the pick and goes back to step 1.
struct CutRefusal {
  const char* name;
  double start, end;
  const char* message;
};

class CutRefusals : public EllipseCommands, public testing::WithParamInterface<CutRefusal> {};

TEST_P(CutRefusals, ShowTheirTextAndRestart) {
  const int c = Circle(0, 0, 5);
  Start(3100);
  Pick(c, 5, 0);
  Typed(GetParam().start);
  Typed(GetParam().end);
  EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().message});
  EXPECT_EQ(host.step, 1);
  EXPECT_EQ(form.drawing.Elements[c].Type, jv::kCircle);
  // A refused cut must leave no undo entry, or the next undo would appear to do nothing.
  EXPECT_TRUE(form.drawing.UndoList.empty());
}

// 90 to 0 is refused and not read as a cut through zero. -180 to 180 spans 360 degrees and would
// leave the circle whole, and 10 to 10.00005 spans only 0.00005 degrees.
INSTANTIATE_TEST_SUITE_P(CircleToArc, CutRefusals,
                         testing::Values(CutRefusal{"EndBeyondATurn", 0, 400, "end"},
                                         CutRefusal{"StartAboveEnd", 90, 0, "start above end"},
                                         CutRefusal{"FullTurn", -180, 180, "full turn"},
                                         CutRefusal{"TooLittle", 10, 10.00005, "too little"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
