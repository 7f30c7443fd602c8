// The point commands through the dispatcher.
#include <numbers>

#include "create_fixture.h"
#include "platform/text/cp932.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

using PointCommands = CreateTest;

// Covers the whole round of a one-step command: start, click, made point, restart, then an undo
// followed by a fresh start.
TEST_F(PointCommands, SnappedClickMakesOnePointThatOneUndoRemoves) {
  host.penType = 3;  // the pen's type and width do not reach points
  host.penWidth = 4;
  host.penColor = 6;
  Start(1000);
  EXPECT_EQ(host.hint, Hint(0x1001));
  EXPECT_EQ(form.input.PickMask, 0x3F);
  EXPECT_EQ(form.input.InputFlags, 0x11);
  Snap(3, 4);
  // The argument is the number of elements to skip, those that were there before the command.
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_POINT(made[0], 3, 4);
  EXPECT_EQ(made[0].Color, 6);
  EXPECT_EQ(made[0].LineType, 0);
  EXPECT_EQ(made[0].LineWidth, 1);
  ASSERT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 0);
  EXPECT_EQ(host.step, 1) << "the command restarted";
  EXPECT_EQ(ui.beeps, 0);

  // Emptied so that the last check proves the start event writes the prompt again, rather than
  // finding the old one.
  host.hint.clear();
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  form.ExecuteCommand(jv::kEventStart);  // what the main window does after an undo
  EXPECT_TRUE(Made(0).empty());
  EXPECT_EQ(host.hint, Hint(0x1001));
}

// With no pen colour chosen a point gets colour 0, whereas a dimension gets 3. Typed coordinates
// count as absolute here.
TEST_F(PointCommands, AutomaticColourIsTheLineColour) {
  Start(1000);
  TypedXY(-2, 7.5);
  ASSERT_EQ(Made(0).size(), 1u);
  EXPECT_POINT(Made(0)[0], -2, 7.5);
  EXPECT_EQ(Made(0)[0].Color, 0);
}

TEST_F(PointCommands, PickedLineGivesItsNearerEnd) {
  const int line = Line(0, 0, 10, 0);
  Start(1000);
  // The click is about 2 from (10, 0) and 8 from (0, 0), and it need not lie exactly on the line.
  Pick(line, 8, 0.2);
  const auto made = Made(1);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_POINT(made[0], 10, 0);
}

// The offset is added to the base: (10 + 5, 3 + 0). The second step accepts typed input only,
// hence the empty pick mask and the focus moved to the input box.
TEST_F(PointCommands, RelativePointAddsTheTypedOffsetToTheBase) {
  Start(1010);
  EXPECT_EQ(host.hint, Hint(0x1011));
  Snap(10, 3);
  EXPECT_EQ(host.hint, Hint(0x1012));
  EXPECT_EQ(form.input.PickMask, 0);
  EXPECT_EQ(form.input.InputFlags, 0x10);
  EXPECT_EQ(host.inputBoxFocus, 1);
  TypedXY(5, 0);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_POINT(made[0], 15, 3);
  EXPECT_EQ(host.step, 1);
}

// The base is the centre (1, 2), not the clicked spot on the rim, which would have given (6, 1).
TEST_F(PointCommands, RelativePointFromAPickedCircleStartsAtItsCentre) {
  const int c = Circle(1, 2, 5);
  Start(1010);
  Pick(c, 6, 2);
  TypedXY(0, -1);
  ASSERT_EQ(Made(1).size(), 1u);
  EXPECT_POINT(Made(1)[0], 1, 1);
}

struct CrossRow {
  const char* name;
  int firstType, secondType;  // 1 line, 2 circle, 3 arc
  // Shorter lists leave the remaining numbers at 0. Arc angles are in radians.
  double a[5], b[5];          // line x1 y1 x2 y2 / circle cx cy r [s e]
  // Where there are two crossings this click chooses between them.
  Pt secondPick;
  // Decides whether the test reads expected or error; the other one is ignored.
  bool meets;
  Pt expected;
  const char* error;
};

class IntersectionTable : public CreateTest, public testing::WithParamInterface<CrossRow> {
 protected:
  // Any type other than 1 or 2 is drawn as an arc, so v must then hold all five numbers.
  int Make(int type, const double* v) {
    if (type == 1) return Line(v[0], v[1], v[2], v[3]);
    if (type == 2) return Circle(v[0], v[1], v[2]);
    return Arc(v[0], v[1], v[2], v[3], v[4]);
  }
};

// Both outcomes end the same way, back at the first prompt. A pair that does not meet is reported
// and dropped, not left waiting for another second element.
TEST_P(IntersectionTable, PointOrErrorThenRestart) {
  const CrossRow& r = GetParam();
  const int first = Make(r.firstType, r.a);
  const int second = Make(r.secondType, r.b);
  Start(1020);
  EXPECT_EQ(form.input.PickMask, 0x0E);
  // For a line this is its first end, for a circle its centre. The rows rely on the second click
  // alone to choose a crossing.
  Pick(first, r.a[0], r.a[1]);
  EXPECT_EQ(host.hint, Hint(0x1022));
  Pick(second, r.secondPick.x, r.secondPick.y);
  // Skips the two elements drawn above.
  const auto made = Made(2);
  if (r.meets) {
    ASSERT_EQ(made.size(), 1u);
    EXPECT_POINT(made[0], r.expected.x, r.expected.y);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.beeps, 0);
  } else {
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(form.drawing.UndoList.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, r.error);
  }
  EXPECT_EQ(host.step, 1);
  EXPECT_EQ(host.hint, Hint(0x1021));
}

// Lines are extended without limit: y = 0 and x = 5 meet at (5, 0), outside both segments. A line
// through a circle of radius 5 crosses at x = -5 and x = 5, and the second click at (-4, 2) takes
// -5. Circles of radius 2 and 3 with centres 5 apart touch in the single point (2, 0).
INSTANTIATE_TEST_SUITE_P(
    Pairs, IntersectionTable,
    testing::Values(
        CrossRow{"LinesMeetingBeyondBothSegments", 1, 1, {0, 0, 1, 0}, {5, 2, 5, 3}, {5, 3}, true, {5, 0}, ""},
        CrossRow{"ParallelLines", 1, 1, {0, 0, 10, 0}, {0, 1, 10, 1}, {5, 1}, false, {}, "lines"},
        CrossRow{"LineThroughCircleNearerTheSecondPick", 1, 2, {-10, 0, 10, 0}, {0, 0, 5}, {-4, 2}, true, {-5, 0}, ""},
        CrossRow{"CircleFirstThenLine", 2, 1, {0, 0, 5}, {-10, 0, 10, 0}, {6, 0}, true, {5, 0}, ""},
        CrossRow{"LineMissingCircle", 1, 2, {-10, 9, 10, 9}, {0, 0, 5}, {0, 5}, false, {}, "line and circle"},
        // The arc spans 0..90 degrees; its circle meets the line at x = -5.
        CrossRow{"ArcCrossedOutsideItsSpan", 1, 3, {-10, 0, -6, 0}, {0, 0, 5, 0, std::numbers::pi / 2}, {-5, 1}, true,
                 {-5, 0}, ""},
        CrossRow{"TouchingCircles", 2, 2, {0, 0, 2}, {5, 0, 3}, {2, 0}, true, {2, 0}, ""},
        CrossRow{"SeparateCircles", 2, 2, {0, 0, 1}, {5, 0, 1}, {5, 1}, false, {}, "circles"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the distance dimension, this command does not refuse the same element again. A line with
// itself is handled as a pair without a crossing.
TEST_F(PointCommands, SameLinePickedTwiceHasNoIntersection) {
  const int l = Line(0, 0, 10, 0);
  Start(1020);
  Pick(l, 1, 0);
  Pick(l, 9, 0);
  EXPECT_EQ(Made(1).size(), 0u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "lines");
}

// The arc gives its centre (1, 1), then its start at 0 degrees, (3, 1), and its end at 90 degrees,
// (1, 3).
TEST_F(PointCommands, DefinitionPointsOfAnArcCentreFirstAsOneUndoGroup) {
  const int a = Arc(1, 1, 2, 0, std::numbers::pi / 2);
  Start(1030);
  Pick(a, 3, 1);
  const auto made = Made(1);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_POINT(made[0], 1, 1);
  EXPECT_POINT(made[1], 3, 1);
  EXPECT_POINT(made[2], 1, 3);
  ASSERT_EQ(form.drawing.UndoList.size(), 3u);
  // Kind 10 marks the records that are undone together, so the single undo below removes all three
  // points.
  for (const auto& u : form.drawing.UndoList) EXPECT_EQ(u.UndoKind, 10);
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_TRUE(Made(1).empty());
}

// The second pick needs no new start, because the command restarts after the line. The circle
// gives only its centre, and a lone point is recorded with kind 0 instead of 10.
TEST_F(PointCommands, DefinitionPointsOfLineAndCircle) {
  const int l = Line(0, 0, 4, 2);
  const int c = Circle(7, 8, 1);
  Start(1030);
  Pick(l, 1, 1);
  Pick(c, 8, 8);
  const auto made = Made(2);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_POINT(made[0], 0, 0);
  EXPECT_POINT(made[1], 4, 2);
  EXPECT_POINT(made[2], 7, 8);
  EXPECT_EQ(form.drawing.UndoList.back().UndoKind, 0);
}

struct CountRow {
  const char* name;
  // As entered, before the sign and the fraction are dropped.
  double typed;
  int parts;  // 0: refused
};

class DivisionCountTable : public CreateTest, public testing::WithParamInterface<CountRow> {};

// A line's own ends get no point, so two parts make one point at x = 6 and a hundred parts make
// 99.
TEST_P(DivisionCountTable, LineGetsOnePointFewerThanParts) {
  const CountRow& r = GetParam();
  const int l = Line(0, 0, 12, 0);
  Start(1040);
  Pick(l, 6, 0);
  EXPECT_EQ(host.hint, Hint(0x1042));
  EXPECT_EQ(form.input.InputFlags, 0x08);
  Typed(r.typed);
  EXPECT_FALSE(host.repeat) << "withdrawn on every event of the count step";
  const auto made = Made(1);
  if (r.parts == 0) {
    EXPECT_TRUE(made.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "count");
    EXPECT_EQ(host.step, 2);
    // The refused number is not remembered. An earlier row accepts 100, so finding 2 here relies
    // on the remembered count starting afresh for each test.
    EXPECT_EQ(jv::RunValues().divisionCount, 2);
    return;
  }
  ASSERT_EQ(made.size(), static_cast<size_t>(r.parts - 1));
  for (int i = 0; i < r.parts - 1; ++i) EXPECT_POINT(made[i], 12.0 * (i + 1) / r.parts, 0);
  EXPECT_EQ(jv::RunValues().divisionCount, r.parts);
  EXPECT_EQ(host.step, 1);
}

// The sign is ignored and the fraction cut off, so 2.9 gives 2 and -3 gives 3. The upper limit is
// applied before the cut: 100.5 is refused although it would cut to 100.
INSTANTIATE_TEST_SUITE_P(Counts, DivisionCountTable,
                         testing::Values(CountRow{"TwoPointNineIsTwo", 2.9, 2}, CountRow{"MinusThreeIsThree", -3, 3},
                                         CountRow{"Hundred", 100, 100}, CountRow{"OnePointFive", 1.5, 0},
                                         CountRow{"HundredPointFive", 100.5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A closed curve gets as many points as parts. They go counterclockwise from the first division at
// 90 degrees, so the point at angle 0 comes last.
TEST_F(PointCommands, CircleIntoFourEndsAtTheAngleZero) {
  const int c = Circle(0, 0, 2);
  Start(1040);
  Pick(c, 2, 0);
  Typed(4);
  const auto made = Made(1);
  ASSERT_EQ(made.size(), 4u);
  EXPECT_POINT(made[0], 0, 2);
  EXPECT_POINT(made[1], -2, 0);
  EXPECT_POINT(made[2], 0, -2);
  EXPECT_POINT(made[3], 2, 0);
  for (const auto& u : form.drawing.UndoList) EXPECT_EQ(u.UndoKind, 10);
}

// An arc leaves out its start but includes its end, so three parts of 90 degrees make three
// points, where a line would get two.
TEST_F(PointCommands, ArcIntoThreeGivesThirtySixtyNinety) {
  const int a = Arc(0, 0, 2, 0, std::numbers::pi / 2);
  Start(1040);
  Pick(a, 2, 0);
  Typed(3);
  const auto made = Made(1);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_POINT(made[0], std::sqrt(3.0), 1);
  EXPECT_POINT(made[1], 1, std::sqrt(3.0));
  EXPECT_POINT(made[2], 0, 2);
}

TEST_F(PointCommands, CountIsOfferedFromTwoThenTheLastAccepted) {
  const int l = Line(0, 0, 12, 0);
  Start(1040);
  Pick(l, 6, 0);
  ASSERT_TRUE(host.repeat);
  EXPECT_EQ(*host.repeat, 2);
  Typed(3);
  // The accepted count restarted the command, so the same line can be picked again at once.
  Pick(l, 6, 0);
  ASSERT_TRUE(host.repeat);
  EXPECT_EQ(*host.repeat, 3);
  Typed(0.5);  // refused: the offer stays withdrawn
  EXPECT_FALSE(host.repeat);
  // The refused count left the command waiting at its second step. Starting anew and picking again
  // brings back the offer of 3, the last accepted count.
  Start(1040);
  Pick(l, 6, 0);
  EXPECT_EQ(*host.repeat, 3);
}

TEST_F(PointCommands, EmphasisChangesNothing) {
  PointAt(1, 1);
  Line(0, 0, 4, 0);
  // A copy, not a reference, as it has to keep the state from before the command.
  auto before = form.drawing.Elements;
  Start(1050);
  EXPECT_EQ(form.input.InputFlags, 0x40);
  // The question is put in the caption, so the prompt stays empty.
  EXPECT_EQ(host.hint, "");
  EXPECT_EQ(host.caption, jv::Cp932Literal("点強調表示しますか ｙ/ｎ"));
  Event(jv::kEventYes);
  before[0].OnScreen = 1;  // drawn in the highlight colour
  EXPECT_EQ(form.drawing.Elements, before);
  EXPECT_TRUE(form.drawing.UndoList.empty());
  EXPECT_EQ(host.step, 1);
}

class PointDelete : public CreateTest {
 protected:
  // Points on the current page and layer, one on another layer, one already
  // deleted, and a line.
  void Fill() {
    PointAt(1, 1);
    PointAt(2, 2);
    // New elements take the current layer, so it is switched for one point and set back before the
    // rest are drawn.
    form.drawing.CurrentLayer = 1;
    otherLayer = PointAt(3, 3);
    form.drawing.CurrentLayer = 0;
    deleted = PointAt(4, 4);
    // Marked by hand and not by a command, so no undo record exists for it.
    form.drawing.Elements[deleted].Deleted = 1;
    line = Line(0, 0, 5, 0);
  }
  int otherLayer = -1, deleted = -1, line = -1;
};

// Only two of the four points qualify, and both share one undo group. The point deleted beforehand
// has no record, so the undo must not bring it back.
TEST_F(PointDelete, YesDeletesThePointsOfThisPageAndLayerAndOneUndoRestoresThem) {
  Fill();
  Start(1060);
  EXPECT_EQ(host.hint, Hint(0x1061));
  Event(jv::kEventYes);
  // A reference, so the checks after the undo see the restored state.
  const auto& e = form.drawing.Elements;
  EXPECT_TRUE(e[0].Deleted);
  EXPECT_TRUE(e[1].Deleted);
  EXPECT_FALSE(e[otherLayer].Deleted);
  EXPECT_FALSE(e[line].Deleted);
  ASSERT_EQ(form.drawing.UndoList.size(), 2u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 11);
  EXPECT_EQ(form.drawing.UndoGroup, 1);
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_FALSE(e[0].Deleted);
  EXPECT_FALSE(e[1].Deleted);
  EXPECT_TRUE(e[deleted].Deleted);
}

// Both ways of deleting nothing must leave no trace: the group number stays 0 too, so no empty
// undo step arises.
TEST_F(PointDelete, NoOrNoPointsRecordNothing) {
  Fill();
  const auto before = form.drawing.Elements;
  Start(1060);
  Event(jv::kEventNo);
  EXPECT_EQ(form.drawing.Elements, before);
  form.drawing.CurrentLayer = 2;  // no points here
  Start(1060);
  Event(jv::kEventYes);
  EXPECT_EQ(form.drawing.Elements, before);
  EXPECT_TRUE(form.drawing.UndoList.empty());
  EXPECT_EQ(form.drawing.UndoGroup, 0);
}

}  // namespace
