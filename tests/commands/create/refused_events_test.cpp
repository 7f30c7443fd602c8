// Every command refuses what its step does not take: a beep (with the
// reason for a line or rectangle of no size), and nothing else changes - not the drawing, the undo history, the step, the prompt,
// the repeat value, the input state nor the command angle.
#include <functional>

#include "create_fixture.h"

namespace {

using namespace create_test;

// Copies of all that a refused event must leave alone, held by value so that they keep the earlier
// state while the test goes on.
struct RefusalSnapshot {
  jv::ElementStore elements;
  std::vector<std::string> strings;
  std::vector<jv::tgUndo> undo;
  int32_t undoGroup;
  int32_t step;
  std::string hint, caption;
  // An empty value means that nothing is offered, which is not the same as an offer of 0.
  std::optional<double> repeat;
  int32_t pickMask, inputFlags, previewKind;
  // Compared exactly, with no tolerance, since a refusal should not write the angle at all.
  double angle;
  // Takes in every member, so one added above is compared without more code here.
  bool operator==(const RefusalSnapshot&) const = default;
};

// Fills the snapshot by position. A member added to the struct needs its value at the same place
// in this list.
RefusalSnapshot Take(const CreateTest& t) {
  const jv::Drawing& d = t.form.drawing;
  const jv::InputState& in = t.form.input;
  return {d.Elements, d.Strings, d.UndoList, d.UndoGroup, t.host.step, t.host.hint, t.host.caption,
          t.host.repeat, in.PickMask, in.InputFlags, in.PreviewKind, in.CommandAngle};
}

// Elements every row may pick: a horizontal line, a circle away from
// everything, a slanted line.
constexpr int kHorizontal = 0, kCircle = 1, kSlanted = 2;

// One refused input at one step of one command. The two functions are kept apart so that the
// snapshot can be taken between them.
struct RefusedRow {
  const char* name;
  int command;
  // Has to consist of accepted inputs only: the test stops if the way to the step beeps.
  std::function<void(CreateTest&)> toStep;  // after the start event
  // Has to send a single event, as exactly one beep is expected.
  std::function<void(CreateTest&)> refused;
  bool withdrawsOffer = false;  // the count step withdraws the offer on any event
  const char* said = nullptr;   // the reason said with the beep, for a shape of no size
};

class RefusedEvents : public CreateTest, public testing::WithParamInterface<RefusedRow> {};

// Brings the command to the step, records the state, sends the refused input and compares. An
// input that is accepted after all shows up as a missing beep, and usually as a changed step or
// drawing as well.
TEST_P(RefusedEvents, BeepAndNothingElse) {
  const RefusedRow& r = GetParam();
  // The order of these three gives them the indexes 0, 1 and 2 that the constants above stand for,
  // so nothing may be drawn before or between them.
  Line(0, 0, 10, 0);
  Circle(0, 20, 2);
  Line(20, 0, 21, 1);
  Start(r.command);
  r.toStep(*this);
  // Without this check a beep on the way could be taken for the refusal itself.
  ASSERT_EQ(ui.beeps, 0);
  // Taken after the way to the step, whose own changes to prompt, masks and drawing are expected.
  RefusalSnapshot before = Take(*this);
  r.refused(*this);
  EXPECT_EQ(ui.beeps, 1);
  // A row without a reason must stay silent apart from the beep, so an unexpected message fails it
  // too.
  if (r.said)
    EXPECT_EQ(Messages(), std::vector<std::string>{r.said});
  else
    EXPECT_TRUE(ui.messages.empty());
  // The one permitted change is made in the snapshot, so the comparison below stays strict for
  // everything else.
  if (r.withdrawsOffer) before.repeat.reset();
  EXPECT_TRUE(Take(*this) == before);
  // These repeat parts of the comparison above, which can only report true or false; here a
  // failure shows the two values that differ.
  EXPECT_EQ(host.step, before.step);
  EXPECT_EQ(host.hint, before.hint);
  EXPECT_EQ(form.drawing.Elements.size(), before.elements.size());
  EXPECT_EQ(form.drawing.UndoList.size(), before.undo.size());
}

// For rows whose refused input comes at the first step.
void Nothing(CreateTest&) {}
// This and the helpers below return a function for later and capture by value, because their
// arguments are gone by the time the test runs.
auto SnapAt(double x, double y) {
  return [=](CreateTest& t) { t.Snap(x, y); };
}
// Some steps move a free click onto the line being drawn before judging it. In
// AngleLine_EndAtStart the line runs at angle 0 from (0, 5), so the click at (0, 9) falls back
// onto the start and leaves no length. Perpendicular_EndAtStart does the same with (7, 3), which
// lands on (3, 3).
auto FreeAt(double x, double y) {
  return [=](CreateTest& t) { t.Free(x, y); };
}
// Refused by some steps as a kind of input and by others for its value: the tiny offset (0.00003,
// 0.00004) is 0.00005 long and is treated like (0, 0).
auto TypedAt(double x, double y) {
  return [=](CreateTest& t) { t.TypedXY(x, y); };
}
// The step decides what the number means: 30 is an angle in the relative angle rows, 10 a length
// for the centre line and 3 a count for the division.
auto TypedValue(double v) {
  return [=](CreateTest& t) { t.Typed(v); };
}
// The element is an index into the drawing and the point is where it is clicked. The place can
// matter: EndMove_AtFixedEnd clicks at (9, 0), near the end at x = 10, which makes (0, 0) the end
// that stays.
auto PickOf(int element, double x, double y) {
  return [=](CreateTest& t) { t.Pick(element, x, y); };
}
// For events that carry neither a point nor a number, such as End, Yes or Backspace.
auto EventOf(int event) {
  return [=](CreateTest& t) { t.Event(event); };
}
// Joins two inputs into one and can be nested for longer ways, as in Then(Then(pick, angle),
// start). The order counts, since each input is judged by the step the one before it led to.
template <class A, class B>
auto Then(A a, B b) {
  return [=](CreateTest& t) {
    a(t);
    b(t);
  };
}

// Rows with a reason fail on size, the others on the kind of input or on geometry. A length of
// 0.00009 still counts as none. In AngleLine_EndMissesCircle the level line at y = 5 never meets
// the circle, which spans y = 18 to 22. In MidLine_EndAtCrossing the two lines cross at (20, 0),
// and the click is only 0.00005 away. A new row needs a command, the way to its step and one input
// that this step refuses.
INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedEvents,
    testing::Values(
        RefusedRow{"Point_End", 1000, Nothing, EventOf(jv::kEventEnd)},
        RefusedRow{"Point_Yes", 1000, Nothing, EventOf(jv::kEventYes)},
        RefusedRow{"RelativePoint_FreeBase", 1010, Nothing, FreeAt(1, 1)},
        RefusedRow{"RelativePoint_TypedBase", 1010, Nothing, TypedAt(1, 1)},
        RefusedRow{"RelativePoint_ZeroOffset", 1010, SnapAt(10, 3), TypedAt(0, 0)},
        RefusedRow{"RelativePoint_TinyOffset", 1010, SnapAt(10, 3), TypedAt(0.00003, 0.00004)},
        RefusedRow{"RelativePoint_ClickForOffset", 1010, SnapAt(10, 3), SnapAt(15, 3)},
        RefusedRow{"Intersection_PointForFirst", 1020, Nothing, SnapAt(1, 1)},
        RefusedRow{"Intersection_EndForSecond", 1020, PickOf(kHorizontal, 1, 0), EventOf(jv::kEventEnd)},
        RefusedRow{"Definition_FreePoint", 1030, Nothing, FreeAt(1, 1)},
        RefusedRow{"Division_TypedBeforePick", 1040, Nothing, TypedValue(3)},
        RefusedRow{"Division_PickForCount", 1040, PickOf(kHorizontal, 1, 0), PickOf(kCircle, 0, 22), true},
        RefusedRow{"Emphasis_Point", 1050, Nothing, SnapAt(1, 1)},
        RefusedRow{"PointDelete_End", 1060, Nothing, EventOf(jv::kEventEnd)},
        RefusedRow{"TwoPoints_TooClose", 2000, SnapAt(0, 0), SnapAt(0.00009, 0), false, "no length"},
        RefusedRow{"TwoPoints_End", 2000, SnapAt(0, 0), EventOf(jv::kEventEnd)},
        RefusedRow{"VertHorz_ParallelLine", 2010, SnapAt(0, 5), PickOf(kHorizontal, 9, 0.5)},
        RefusedRow{"VertHorz_TooClose", 2010, SnapAt(0, 5), FreeAt(0, 5.00009), false, "no length"},
        RefusedRow{"Continuous_EndAtFirst", 2020, Nothing, EventOf(jv::kEventEnd)},
        RefusedRow{"Continuous_TooClose", 2020, Then(SnapAt(0, 0), SnapAt(5, 0)), SnapAt(5.00009, 0), false,
                   "no length"},
        RefusedRow{"Rectangle_SameCorner", 2030, SnapAt(1, 1), SnapAt(1, 1), false, "no size"},
        RefusedRow{"AngleLine_PointForAngle", 2040, Nothing, SnapAt(1, 1)},
        RefusedRow{"AngleLine_EndOnParallelLine", 2040, Then(TypedValue(0), SnapAt(0, 5)),
                   PickOf(kHorizontal, 5, 0)},
        RefusedRow{"AngleLine_EndMissesCircle", 2040, Then(TypedValue(0), SnapAt(0, 5)), PickOf(kCircle, 0, 22)},
        RefusedRow{"AngleLine_EndAtStart", 2040, Then(TypedValue(0), SnapAt(0, 5)), FreeAt(0, 9), false, "no length"},
        RefusedRow{"RelativeAngle_CircleForLine", 2050, Nothing, PickOf(kCircle, 0, 22)},
        RefusedRow{"RelativeAngle_PointForAngle", 2050, PickOf(kHorizontal, 5, 0), SnapAt(1, 1)},
        RefusedRow{"RelativeAngle_TypedStart", 2050, Then(PickOf(kHorizontal, 5, 0), TypedValue(30)), TypedAt(1, 1)},
        RefusedRow{"RelativeAngle_TypedEnd", 2050,
                   Then(Then(PickOf(kHorizontal, 5, 0), TypedValue(30)), SnapAt(0, 0)), TypedAt(5, 5)},
        RefusedRow{"Parallel_TypedStart", 2060, PickOf(kSlanted, 20, 0), TypedAt(1, 1)},
        RefusedRow{"Parallel_TypedEnd", 2060, Then(PickOf(kSlanted, 20, 0), SnapAt(0, 0)), TypedAt(5, 5)},
        RefusedRow{"Parallel_EndOnParallelLine", 2060, Then(PickOf(kHorizontal, 5, 0), SnapAt(0, 5)),
                   PickOf(kHorizontal, 5, 0)},
        RefusedRow{"Perpendicular_CircleForLine", 2070, Nothing, PickOf(kCircle, 0, 22)},
        RefusedRow{"Perpendicular_TypedStart", 2070, PickOf(kHorizontal, 5, 0), TypedAt(1, 1)},
        RefusedRow{"Perpendicular_EndAtStart", 2070, Then(PickOf(kHorizontal, 5, 0), SnapAt(3, 3)), FreeAt(7, 3),
                   false, "no length"},
        RefusedRow{"Tangent_FreeFirst", 2080, Nothing, FreeAt(1, 1)},
        RefusedRow{"Tangent_LineSecond", 2080, SnapAt(0, 5), PickOf(kHorizontal, 5, 0)},
        RefusedRow{"Tangent_SnapForChoice", 2080, Then(SnapAt(0, 30), PickOf(kCircle, 0, 22)), SnapAt(1, 25)},
        RefusedRow{"MidLine_PointForLine", 2090, Nothing, SnapAt(1, 1)},
        RefusedRow{"MidLine_CircleForSecond", 2090, PickOf(kHorizontal, 5, 0), PickOf(kCircle, 0, 22)},
        RefusedRow{"MidLine_EndAtCrossing", 2090, Then(PickOf(kHorizontal, 5, 0), PickOf(kSlanted, 20.5, 0.5)),
                   FreeAt(20.00005, 0), false, "no length"},
        RefusedRow{"CenterLine_PointForLength", 2100, Nothing, SnapAt(1, 1)},
        RefusedRow{"CenterLine_EndForPoint", 2100, TypedValue(10), EventOf(jv::kEventEnd)},
        RefusedRow{"EndMove_CircleForLine", 2120, Nothing, PickOf(kCircle, 0, 22)},
        RefusedRow{"EndMove_AtFixedEnd", 2120, PickOf(kHorizontal, 9, 0), TypedAt(0.00003, 0.00003), false, "no length"},
        RefusedRow{"Curve_BackspaceWithoutPoints", 2130, Nothing, EventOf(jv::kEventBackspace)},
        RefusedRow{"Curve_SamePointAgain", 2140, Then(SnapAt(1, 1), SnapAt(2, 2)), SnapAt(1, 1)},
        RefusedRow{"Curve_Yes", 2130, SnapAt(1, 1), EventOf(jv::kEventYes)},
        RefusedRow{"CurveEdit_LineForCurve", 2150, Nothing, PickOf(kHorizontal, 5, 0)},
        RefusedRow{"CurveExplode_TypedBeforePick", 2160, Nothing, TypedValue(10)},
        RefusedRow{"Ellipse_PickForCentre", 3060, Nothing, PickOf(kCircle, 0, 22)},
        RefusedRow{"Ellipse_PointForLength", 3060, SnapAt(1, 1), SnapAt(5, 5)},
        RefusedRow{"EllipseRotate_CircleForEllipse", 3070, Nothing, PickOf(kCircle, 0, 22)},
        RefusedRow{"EllipseExplode_TypedBeforePick", 3080, Nothing, TypedValue(20)},
        RefusedRow{"ArcToCircle_CircleForArc", 3090, Nothing, PickOf(kCircle, 0, 22)},
        RefusedRow{"CircleToArc_LineForCircle", 3100, Nothing, PickOf(kHorizontal, 5, 0)},
        RefusedRow{"CircleToArc_PickForAngle", 3100, PickOf(kCircle, 0, 22), PickOf(kCircle, 0, 22)},
        RefusedRow{"Horizontal_FreeFirst", 5000, Nothing, FreeAt(1, 1)},
        RefusedRow{"Horizontal_TypedSecond", 5000, SnapAt(0, 0), TypedAt(5, 5)},
        RefusedRow{"Horizontal_SnapForText", 5000, PickOf(kHorizontal, 1, 0), SnapAt(5, 5)},
        RefusedRow{"Vertical_EndForSecond", 5010, SnapAt(0, 0), EventOf(jv::kEventEnd)},
        RefusedRow{"Distance_TypedFirst", 5020, Nothing, TypedAt(1, 1)},
        RefusedRow{"Distance_FreeSecond", 5020, PickOf(kSlanted, 20, 0), FreeAt(3, 3)},
        RefusedRow{"Chamfer_CircleForLine", 5030, Nothing, PickOf(kCircle, 0, 22)},
        RefusedRow{"Chamfer_SnapForText", 5030, PickOf(kHorizontal, 5, 0), SnapAt(3, 3)},
        RefusedRow{"Diameter_PointForCircle", 5040, Nothing, SnapAt(0, 20)},
        RefusedRow{"Diameter_LineForCircle", 5050, Nothing, PickOf(kHorizontal, 5, 0)},
        RefusedRow{"Radius_SnapForText", 5060, PickOf(kCircle, 0, 22), SnapAt(3, 3)},
        RefusedRow{"LeaderRadius_TypedForText", 5090, PickOf(kCircle, 0, 22), TypedAt(3, 3)},
        RefusedRow{"RadiusShorten_FreeForDimension", 5070, Nothing, FreeAt(3, 3)},
        RefusedRow{"Angle_PointForLine", 5100, Nothing, SnapAt(1, 1)},
        RefusedRow{"Angle_CircleForSecondLine", 5100, PickOf(kHorizontal, 5, 0), PickOf(kCircle, 0, 22)},
        RefusedRow{"Angle_SnapForText", 5100, Then(PickOf(kHorizontal, 5, 0), PickOf(kSlanted, 20.5, 0.5)),
                   SnapAt(3, 3)},
        RefusedRow{"ArcLength_CircleForArc", 5110, Nothing, PickOf(kCircle, 0, 22)},
        RefusedRow{"Coordinate_EndForOrigin", 5120, Nothing, EventOf(jv::kEventEnd)},
        RefusedRow{"Coordinate_FreeMeasured", 5120, SnapAt(0, 0), FreeAt(1, 1)},
        RefusedRow{"Coordinate_SnapForText", 5120, Then(SnapAt(0, 0), SnapAt(4, 4)), SnapAt(3, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
