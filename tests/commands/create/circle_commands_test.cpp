// The circle, arc and tangent-circle commands through the dispatcher.
#include <functional>
#include <numbers>

#include "commands/create/circle_commands.h"
#include "create_fixture.h"
#include "tests/pi.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

// Plays the create commands as a user would: a command number starts one, then snapped points,
// picks, free clicks and typed values go in one after another, and the tests read back the
// elements, prompts, steps, messages and undo entries. When several solutions fit, they are first
// listed as candidates and a click makes one of them. Several tests rely on a command restarting
// itself once it has made an element, so the next event is already its first input. The remembered
// radius and the program texts are reached through free functions, not fixture members, and are
// set anew for each test.
class CircleCommands : public CreateTest {
 protected:
  CircleCommands() {
    // Tests that expect host.repeat to be 5.0 depend on this value. Typed radii overwrite it, so
    // without this line the result would depend on which test ran before.
    jv::RememberedRadius() = 5.0;
    jv::ProgramTexts().SetLines({"(3014)no circle", "(3016)at centre", "(3034)collinear 3030",
                                 "(3043)same point", "(3045)no arc", "(3054)collinear 3050",
                                 "(0442)radius", "(0443)point again"});
  }

  const jv::CandidateList& Candidates() const { return form.candidates; }
};

void ExpectCircle(const tgDrawBase& e, double cx, double cy, double r) {
  EXPECT_EQ(e.Type, jv::kCircle);
  EXPECT_NEAR(e.R(0), cx, 1e-9);
  EXPECT_NEAR(e.R(1), cy, 1e-9);
  EXPECT_NEAR(e.R(2), r, 1e-9);
}

// Reals 3 and 4 are the start and end angles in radians, after the centre and radius that a circle
// stores in the same places.
void ExpectArc(const tgDrawBase& e, double cx, double cy, double r, double start, double end) {
  EXPECT_EQ(e.Type, jv::kArc);
  EXPECT_NEAR(e.R(0), cx, 1e-9);
  EXPECT_NEAR(e.R(1), cy, 1e-9);
  EXPECT_NEAR(e.R(2), r, 1e-9);
  EXPECT_NEAR(e.R(3), start, 1e-9);
  EXPECT_NEAR(e.R(4), end, 1e-9);
}

// ---- 3000 ------------------------------------------------------------------

TEST_F(CircleCommands, CentreAndTypedNegativeRadius) {
  host.penType = 2;
  host.penWidth = 3;
  Start(3000);
  EXPECT_EQ(host.hint, Hint(0x3001));
  EXPECT_EQ(form.input.PickMask, 0x3F);
  EXPECT_EQ(form.input.InputFlags, 0x11);
  Snap(1, 2);
  EXPECT_EQ(host.hint, Hint(0x3002));
  EXPECT_EQ(form.input.InputFlags, 0x0D);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewCircle);
  EXPECT_EQ(host.repeat, 5.0);
  // The sign is dropped: -7 makes a circle of radius 7, and 7 is also what is remembered for the
  // next time.
  Typed(-7);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  ExpectCircle(made[0], 1, 2, 7);
  EXPECT_EQ(made[0].LineType, 2);
  EXPECT_EQ(made[0].LineWidth, 3);
  ASSERT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 0);
  EXPECT_EQ(form.input.PreviewKind, 0);
  EXPECT_EQ(host.hint, Hint(0x3001)) << "restarted";
  EXPECT_EQ(jv::RememberedRadius(), 7);
}

TEST_F(CircleCommands, PickedFarCircleTakesTheSideClicked) {
  // Seen from the centre (0, 0), this circle's near side is 30 - 10 = 20 away and its far side 30
  // + 10 = 40. The clicks at 21 and 39 are each 1 from one of these sides.
  const int c = Circle(30, 0, 10);
  for (const auto& [clickX, radius] : {std::pair{21.0, 20.0}, std::pair{39.0, 40.0}}) {
    // The second round finds the first round's circle already stored, so the count taken here
    // keeps it out of Made().
    const size_t before = form.drawing.Elements.size();
    Start(3000);
    Snap(0, 0);
    Pick(c, clickX, 0);
    const auto made = Made(before);
    ASSERT_EQ(made.size(), 1u);
    ExpectCircle(made[0], 0, 0, radius);
  }
}

TEST_F(CircleCommands, PickedCircleAroundTheCentreGivesTheInnerRadius) {
  // The new centre lies 4 from this circle's centre, inside it, so the nearest side is 10 - 4 = 6
  // away. The click at (14, 0) is on the far side and must still give 6, not 14.
  const int c = Circle(4, 0, 10);
  Start(3000);
  Snap(0, 0);
  Pick(c, 14, 0);
  ASSERT_EQ(Made(1).size(), 1u);
  ExpectCircle(Made(1)[0], 0, 0, 6);
}

TEST_F(CircleCommands, RefusedRadiusBeepsAndIsOfferedNextTime) {
  Start(3000);
  Snap(0, 0);
  Typed(0.005);
  EXPECT_TRUE(Made(0).empty());
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(host.step, 2);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewCircle) << "the preview keeps running";
  Free(0, 3);  // a usable radius still ends the operation
  ASSERT_EQ(Made(0).size(), 1u);
  ExpectCircle(Made(0)[0], 0, 0, 3);

  // The circle just made has restarted the command, so this point is a new centre and not another
  // radius.
  Snap(5, 5);
  Free(5, 5.001);  // 0.001: refused, but remembered
  Event(jv::kEventStart);
  Snap(0, 0);
  // Asserted, not just expected, because the next line dereferences it.
  ASSERT_TRUE(host.repeat);
  EXPECT_NEAR(*host.repeat, 0.001, 1e-12);
}

// ---- 3030 and 3050 -----------------------------------------------------------

TEST_F(CircleCommands, CircleThroughThreePoints) {
  Start(3030);
  EXPECT_EQ(host.hint, Hint(0x3031));
  Snap(0, 0);
  EXPECT_EQ(host.hint, Hint(0x3032));
  Snap(2, 0);
  EXPECT_EQ(host.hint, Hint(0x3033));
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewCircle3);
  // The three points form a right triangle, so the centre is the middle of the side from (2, 0) to
  // (0, 2), which is (1, 1), and the radius is half that side, sqrt(2).
  Free(0, 2);
  ASSERT_EQ(Made(0).size(), 1u);
  ExpectCircle(Made(0)[0], 1, 1, std::sqrt(2.0));
  EXPECT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(host.hint, Hint(0x3031));
}

struct CollinearCase {
  std::string name;
  int command;
  // The two commands have separate texts for the same failure, so a mixed-up text number shows as
  // a wrong message.
  const char* message;
};

class Collinear : public CircleCommands, public testing::WithParamInterface<CollinearCase> {};

TEST_P(Collinear, ThirdPointOnTheLineShowsItsTextAndRestarts) {
  Start(GetParam().command);
  Snap(0, 0);
  Snap(100, 0);
  Snap(0, 0);  // also the first point again
  EXPECT_TRUE(Made(0).empty());
  EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().message});
  EXPECT_EQ(host.step, 1);
  Snap(0, 0);
  Snap(100, 0);
  // Twice the triangle's area is 100 * 1e-7 = 0.00001. That is not zero, but small enough to count
  // as collinear.
  Snap(200, 1e-7);
  EXPECT_TRUE(Made(0).empty());
  EXPECT_EQ(Messages().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(CircleCommands, Collinear,
                         testing::Values(CollinearCase{"Circle", 3030, "collinear 3030"},
                                         CollinearCase{"Arc", 3050, "collinear 3050"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CircleCommands, ArcThroughThreePointsInEitherOrder) {
  Start(3050);
  EXPECT_EQ(host.hint, Hint(0x3051));
  Snap(10, 0);
  Snap(0, 10);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewArc3);
  Snap(-10, 0);
  // The third point has completed the first arc, so this one starts the second, with the same
  // points in reverse. Both must be stored from 0 to pi, since swapping the angles would describe
  // the lower half.
  Snap(-10, 0);
  Snap(0, 10);
  Snap(10, 0);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 2u);
  ExpectArc(made[0], 0, 0, 10, 0, kPi);
  ExpectArc(made[1], 0, 0, 10, 0, kPi);
  EXPECT_EQ(form.drawing.UndoList.size(), 2u);
}

// ---- 3040 ----------------------------------------------------------------------

TEST_F(CircleCommands, ArcThroughTwoPointsRefusesTheTouchingRadius) {
  Start(3040);
  EXPECT_EQ(host.hint, Hint(0x3041));
  Snap(0, 0);
  Snap(0, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"same point"});
  EXPECT_EQ(host.step, 2);
  Snap(10, 0);
  EXPECT_EQ(host.hint, Hint(0x3044));
  EXPECT_EQ(form.input.InputFlags, 0x8);
  EXPECT_EQ(host.repeat, 5.0);
  // The points are 10 apart, so radius 5 puts both possible centres on (5, 0). This touching case
  // is refused like a radius that is too short, and the step stays, so another radius can be typed
  // without giving the points again.
  Typed(5);
  EXPECT_EQ(Messages().back(), "no arc");
  EXPECT_EQ(host.step, 3);
  EXPECT_FALSE(host.repeat);
  EXPECT_EQ(Candidates().Count, 0);
  Typed(-4);
  EXPECT_EQ(Messages().size(), 3u);
  EXPECT_EQ(jv::RememberedRadius(), 4) << "kept though refused";
  EXPECT_TRUE(Made(0).empty());
  Typed(6);  // centres (5, sqrt(11)) and (5, -sqrt(11))
  ASSERT_EQ(Candidates().Count, 2);
  // The first candidate is the centre to the left of the direction from the first point to the
  // second, here the upper one.
  EXPECT_NEAR(Candidates().Items[0].R2, std::sqrt(11.0), 1e-9);
  EXPECT_NEAR(Candidates().Items[1].R2, -std::sqrt(11.0), 1e-9);
  EXPECT_EQ(host.step, 4);
  Free(5, std::sqrt(11.0) + 6);  // the far side of the left circle: its large arc
  ASSERT_EQ(Made(0).size(), 1u);
  // Seen from the upper centre the points lie at about 214 and 326 degrees, and the large arc runs
  // from 326 through zero to 214. The difference is right only if the stored end is larger than
  // the start even across zero.
  EXPECT_GT(Made(0)[0].R(4) - Made(0)[0].R(3), kPi);
}

TEST_F(CircleCommands, ArcThroughTwoPointsClickChoosesSmallOrLargeArc) {
  // Radius sqrt(34): centres (5, 3) on the left and (5, -3) on the right.
  const double r = std::sqrt(34.0);
  struct Row {
    double clickX, clickY, cy;
    bool small;
  };
  // Since 34 - 25 = 9, the centres lie 3 above and below the chord. The clicks are at y of about
  // -2.83, 8.83 and 2.83: the bottom and top of the upper circle, then the top of the lower one.
  // The arc on the chord's side of the centre is the small one.
  for (const Row& row : {Row{5, 3 - r, 3, true}, Row{5, 3 + r, 3, false}, Row{5, -3 + r, -3, true}}) {
    const size_t before = form.drawing.Elements.size();
    Start(3040);
    Snap(0, 0);
    Snap(10, 0);
    Typed(r);
    EXPECT_EQ(Candidates().Count, 2);
    EXPECT_EQ(host.hint, Hint(0x3046));
    Free(row.clickX, row.clickY);
    EXPECT_EQ(Candidates().Count, 0);
    const auto made = Made(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].Type, jv::kArc);
    EXPECT_NEAR(made[0].R(1), row.cy, 1e-9);
    const double span = made[0].R(4) - made[0].R(3);
    EXPECT_EQ(span < kPi, row.small) << row.clickX << "," << row.clickY;
  }
}

// ---- 3010 ----------------------------------------------------------------------

TEST_F(CircleCommands, TangentToTwoLinesChosenByClick) {
  const int a = Line(0, 0, 10, 0), b = Line(0, 0, 0, 10);
  Start(3010);
  EXPECT_EQ(host.hint, Hint(0x3011));
  EXPECT_EQ(form.input.InputFlags, 0);
  Pick(a, 5, 0);
  EXPECT_EQ(host.hint, Hint(0x3012));
  Pick(b, 0, 5);
  EXPECT_EQ(host.hint, Hint(0x3013));
  EXPECT_EQ(host.repeat, 5.0);
  Typed(2);
  EXPECT_FALSE(host.repeat);
  ASSERT_EQ(Candidates().Count, 4);
  EXPECT_NEAR(Candidates().Items[0].R1, 2, 1e-12);
  EXPECT_NEAR(Candidates().Items[0].R2, -2, 1e-12);
  EXPECT_EQ(host.hint, Hint(0x3015));
  EXPECT_EQ(form.input.InputFlags, 2);
  // Indices 0 and 1 are the two lines. With four candidates nothing may be stored before the
  // click.
  EXPECT_TRUE(Made(2).empty());
  // The click is about 1.41 from the centre (2, 2), so 0.59 from that circle, and more than 3 from
  // the other three.
  Free(3, 3);
  EXPECT_EQ(Candidates().Count, 0);
  ASSERT_EQ(Made(2).size(), 1u);
  ExpectCircle(Made(2)[0], 2, 2, 2);
  EXPECT_EQ(host.hint, Hint(0x3011));
}

TEST_F(CircleCommands, OneTangentSolutionIsMadeAtOnceAndOneUndoRemovesIt) {
  // The gap between the circles is 10, just the diameter of a circle of radius 5. Its centre must
  // be 10 from both centres, which leaves (10, 0) alone, so there is no choice step.
  const int a = Circle(0, 0, 5), b = Circle(20, 0, 5);
  Start(3010);
  Pick(a, 5, 0);
  Pick(b, 15, 0);
  Typed(5);
  EXPECT_EQ(Candidates().Count, 0);
  ASSERT_EQ(Made(2).size(), 1u);
  ExpectCircle(Made(2)[0], 10, 0, 5);
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_TRUE(Made(2).empty());
}

TEST_F(CircleCommands, TangentThroughTwoSnappedPoints) {
  Start(3010);
  Snap(0, 0);
  Snap(4, 0);
  // Radius 2 is half the distance between the points and is refused. Unlike command 3040, this one
  // goes back to step 1, so both points have to be given again.
  Typed(2);
  EXPECT_EQ(Messages(), std::vector<std::string>{"no circle"});
  EXPECT_EQ(host.step, 1);
  Snap(0, 0);
  Snap(4, 0);
  Typed(3);
  ASSERT_EQ(Candidates().Count, 2);
  EXPECT_NEAR(Candidates().Items[0].R1, 2, 1e-12);
  EXPECT_NEAR(Candidates().Items[0].R2, std::sqrt(5.0), 1e-12);
}

TEST_F(CircleCommands, TangentFailuresShowTheirTextsAndRestart) {
  const int line = Line(0, 0, 10, 0), circle = Circle(0, 0, 3);
  const int ellipse = jv::AddEllipseElement(form.drawing, 1, 0, 1, 0, 0, 0, 2, 1, 0, 2 * kPi);
  struct Row {
    // The inputs are stored as calls because they must run after Start(), and a pick and a snap
    // are different events.
    std::function<void()> first, second;
    std::vector<std::string> texts;
  };
  // The same line twice is parallel to itself, and an ellipse has no tangent solution here. A
  // point at the circle's centre gives its own text before the general one, in either order of
  // input.
  const std::vector<Row> rows = {
      {[&] { Pick(line, 1, 0); }, [&] { Pick(line, 2, 0); }, {"no circle"}},
      {[&] { Snap(0, 0); }, [&] { Pick(circle, 3, 0); }, {"at centre", "no circle"}},
      {[&] { Pick(circle, 3, 0); }, [&] { Snap(0, 0); }, {"at centre", "no circle"}},
      {[&] { Pick(ellipse, 2, 0); }, [&] { Pick(line, 2, 0); }, {"no circle"}},
  };
  for (const Row& row : rows) {
    ui.messages.clear();
    Start(3010);
    row.first();
    row.second();
    Typed(1);
    EXPECT_EQ(Messages(), row.texts);
    EXPECT_EQ(host.step, 1);
  }
  EXPECT_EQ(Made(3).size(), 0u);
}

TEST_F(CircleCommands, LeavingTheChoiceErasesTheCandidates) {
  const int a = Line(0, 0, 10, 0), b = Line(0, 0, 0, 10);
  Start(3010);
  Pick(a, 5, 0);
  Pick(b, 0, 5);
  Typed(2);
  ASSERT_EQ(Candidates().Count, 4);
  // Starting another command at the choice step must clear the list although no candidate was
  // clicked.
  Start(3000);
  EXPECT_EQ(Candidates().Count, 0);
  EXPECT_TRUE(Made(2).empty());
}

// ---- refusals ------------------------------------------------------------------

struct Snapshot {
  // Holds the elements themselves, not just their number, so a refused event that alters an
  // existing element is noticed too.
  jv::ElementStore elements;
  size_t undo;
  int step;
  std::string hint;
  int candidates;
  double radius;
  bool operator==(const Snapshot&) const = default;
};

// Declared early because RefusalCase names Refusals in its function types, while Refusals needs
// the complete RefusalCase for its parameter.
class Refusals;

struct RefusalCase {
  std::string name;
  int command;
  std::function<void(Refusals&)> reach;   // brings the command to the step
  std::function<void(Refusals&)> refuse;  // the refused event
  const char* said = nullptr;             // the reason said with the beep
};

// The using lines make the input helpers public, so that the lambdas in the case table, which are
// not members, can call them.
class Refusals : public CircleCommands, public testing::WithParamInterface<RefusalCase> {
 public:
  using CircleCommands::Free;
  using CircleCommands::Snap;
  using CircleCommands::Typed;
  using CircleCommands::Event;
  void PickNothing() {
    form.input.PickedElement = -1;
    form.ExecuteCommand(jv::kEventPickedElement);
  }
  Snapshot Take() const {
    return {form.drawing.Elements, form.drawing.UndoList.size(), host.step, host.hint, form.candidates.Count,
            jv::RememberedRadius()};
  }
};

TEST_P(Refusals, BeepAndChangeNothing) {
  Line(0, 0, 10, 0);
  Line(0, 0, 0, 10);
  Start(GetParam().command);
  GetParam().reach(*this);
  // Taken after reach, which may itself change the step, the candidates and the remembered radius.
  // Messages are not cleared here, so reach must not cause one.
  const Snapshot before = Take();
  const int beeps = ui.beeps;
  GetParam().refuse(*this);
  EXPECT_EQ(ui.beeps, beeps + 1);
  if (GetParam().said)
    EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().said});
  else
    EXPECT_TRUE(ui.messages.empty());
  // A failure here does not tell which field differs; compare the fields one by one to find it.
  EXPECT_TRUE(Take() == before);
}

INSTANTIATE_TEST_SUITE_P(
    CircleCommands, Refusals,
    testing::Values(
        RefusalCase{"CirclePickOfNothingAtCentre", 3000, [](auto&) {}, [](auto& t) { t.PickNothing(); }},
        RefusalCase{"CircleEndAtRadius", 3000, [](auto& t) { t.Snap(0, 0); }, [](auto& t) { t.Event(jv::kEventEnd); }},
        RefusalCase{"ThreePointCircleSecondOnFirst", 3030, [](auto& t) { t.Snap(1, 1); },
                    [](auto& t) { t.Snap(1, 1.00001); }, "point again"},
        RefusalCase{"ThreePointArcSecondOnFirst", 3050, [](auto& t) { t.Snap(1, 1); },
                    [](auto& t) { t.Free(1.00001, 1); }, "point again"},
        RefusalCase{"TwoPointArcClickAtRadius", 3040, [](auto& t) { t.Snap(0, 0), t.Snap(10, 0); },
                    [](auto& t) { t.Free(3, 3); }},
        RefusalCase{"TwoPointArcTypedAtChoice", 3040, [](auto& t) { t.Snap(0, 0), t.Snap(10, 0), t.Typed(6); },
                    [](auto& t) { t.Typed(7); }},
        RefusalCase{"TangentFreeClickAtFirst", 3010, [](auto&) {}, [](auto& t) { t.Free(3, 3); }},
        RefusalCase{"TangentClickAtRadius", 3010, [](auto& t) { t.Snap(0, 0), t.Snap(1, 0); },
                    [](auto& t) { t.Snap(3, 3); }},
        RefusalCase{"TangentTypedAtChoice", 3010, [](auto& t) { t.Snap(0, 0), t.Snap(4, 0), t.Typed(3); },
                    [](auto& t) { t.Typed(1); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
