// The trap, delete, area delete, hatching and attribute commands driven
// through the dispatcher of a real main window and drawing window.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "edit_window_fixture.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "core/model/undo_history.h"
#include "tests/pi.h"

namespace {

using jv::tgDrawBase;

// Extension lines straight up: the dimension line runs horizontally.
constexpr double kUpright = 1.5707963267948966;

// Drives the trap, delete, hatching and attribute commands through the drawing window's
// dispatcher. A test makes elements, sets the pen or the traps directly, starts a command with Run
// and then sends it points, picks, typed values or Yes and No. The results are read from the
// elements, the undo list, the command step, the beeps and the last message. Commands return to
// step 1 after finishing or refusing, so many tests go on with further input without a second Run,
// and state left by the first half of a test matters to the second.
class EditCommandTest : public EditWindowTest {
 protected:
  void SetUp() override {
    EditWindowTest::SetUp();
    // The text of each id is T and its four hexadecimal digits, so a test knows message 0x7102 as
    // T7102. StartWindows also empties the element list, so indices count from 0 and the fifth
    // element made is E(4).
    StartWindows({0x7092, 0x7096, 0x7098, 0x709A, 0x709C, 0x7102, 0x7103, 0x7104, 0x7112, 0x7142, 0x8042});
  }
  // New elements count as shown: the window trap only takes those.
  int Shown(int i) {
    E(i).OnScreen = 1;
    return i;
  }
  int Line(double x1, double y1, double x2, double y2) {
    return Shown(jv::AddLineElement(d(), 3, 0, 1, x1, y1, x2, y2));
  }
  int Circle(double cx, double cy, double r) { return Shown(jv::AddCircleElement(d(), 3, 0, 1, cx, cy, r)); }

};

TEST_F(EditCommandTest, WindowTrapTakesWhatTouchesTheWindowWithoutRecordingAnything) {
  // Both ends lie outside the window from 0 to 100, so the line counts only because it passes
  // through.
  const int crossing = Line(-50, 50, 150, 50);
  const int around = Circle(50, 50, 500);
  const int hidden = Line(10, 10, 20, 20);
  const int offScreen = Line(30, 30, 40, 40);
  E(offScreen).OnScreen = 0;
  ASSERT_EQ(jv::AddLayer(d(), "second"), 1);
  E(hidden).Layer = 1;
  jv::SetLayerVisible(d(), 1, false);
  d().Modified = false;

  Run(8000);
  EXPECT_EQ(DrawForm->input.PickMask, 0x1000);
  Point(0, 0);
  EXPECT_EQ(Step(), 2);
  // A second corner this near the first is refused but the first is kept, so the next point
  // completes the window from (0, 0).
  Point(0.005, 0.005);
  EXPECT_EQ(ui_.beeps, 1) << "corners closer than 0.01";
  EXPECT_EQ(Step(), 2);
  Point(100, 100);
  EXPECT_EQ(E(crossing).Trapped, 1);
  EXPECT_EQ(E(around).Trapped, 0) << "centre inside, circumference outside";
  EXPECT_EQ(E(hidden).Trapped, 0) << "hidden layer";
  EXPECT_EQ(E(offScreen).Trapped, 0) << "not shown at its last drawing";
  EXPECT_FALSE(d().Modified);
  EXPECT_TRUE(d().UndoList.empty());
  EXPECT_EQ(Step(), 1) << "restarted";

  // Again over the trapped line: taken again, no beep; an empty window beeps.
  Point(-10, 40);
  Point(10, 60);
  EXPECT_EQ(E(crossing).Trapped, 1);
  EXPECT_EQ(ui_.beeps, 1);
  // The big circle stays clear of this window: the nearest corner is about 636 from its centre,
  // beyond the radius of 500.
  Point(500, 500);
  Point(600, 600);
  EXPECT_EQ(ui_.beeps, 2);
}

TEST_F(EditCommandTest, ContourTrapStartedAtATrappedLineReleasesTheWholeContour) {
  const int a = Line(0, 0, 100, 0), b = Line(100, 0, 100, 50), c = Line(100, 50, 0, 50), e = Line(0, 50, 0, 0);
  E(a).Trapped = 1;
  E(c).Trapped = 1;
  Run(8010);
  EXPECT_EQ(DrawForm->input.PickMask, 0x800A);
  // The state of the picked line decides for the whole contour: a is trapped, so all four are
  // released, also b and e, which were not trapped.
  Pick(a, 50, 1);
  for (int i : {a, b, c, e}) EXPECT_EQ(E(i).Trapped, 0) << i;
  EXPECT_EQ(Step(), 1) << "restarted after the contour closed";
  // Started at an untrapped line the same contour is trapped as a whole.
  Pick(b, 99, 25);
  for (int i : {a, b, c, e}) EXPECT_EQ(E(i).Trapped, 1) << i;
}

TEST_F(EditCommandTest, ToggleAndReleaseTraps) {
  const int a = Line(0, 0, 10, 0), b = Line(0, 5, 10, 5);
  ASSERT_EQ(jv::AddLayer(d(), "second"), 1);
  E(b).Layer = 1;
  Run(8020);
  Pick(a, 5, 0);
  EXPECT_EQ(E(a).Trapped, 1);
  EXPECT_EQ(Step(), 1);
  Pick(a, 5, 0);
  EXPECT_EQ(E(a).Trapped, 0);
  Send(jv::kEventFreePoint);
  EXPECT_EQ(ui_.beeps, 1);

  E(a).Trapped = E(b).Trapped = 1;
  Run(8030);
  Send(jv::kEventNo);
  EXPECT_EQ(E(a).Trapped, 1);
  Send(jv::kEventYes);
  EXPECT_EQ(E(a).Trapped, 0);
  EXPECT_EQ(E(b).Trapped, 0) << "every layer of the current page";
}

TEST_F(EditCommandTest, DeleteTrappedDeletesTheCurrentLayerAndOneUndoRestoresThemTrapped) {
  const int a = Line(0, 0, 10, 0), b = Line(0, 5, 10, 5), other = Line(0, 9, 10, 9), free = Line(0, 7, 10, 7);
  ASSERT_EQ(jv::AddLayer(d(), "second"), 1);
  E(other).Layer = 1;
  E(a).Trapped = E(b).Trapped = E(other).Trapped = 1;
  Run(8040);
  EXPECT_EQ(DrawForm->input.InputFlags, jv::kInputYesNo);
  Send(jv::kEventYes);
  EXPECT_EQ(E(a).Deleted, 1);
  EXPECT_EQ(E(b).Deleted, 1);
  EXPECT_EQ(E(other).Deleted, 0);
  EXPECT_EQ(E(free).Deleted, 0);
  jv::UndoEdit(d());
  EXPECT_EQ(E(a).Deleted, 0);
  EXPECT_EQ(E(b).Deleted, 0);
  EXPECT_EQ(E(a).Trapped, 1);
  EXPECT_EQ(E(b).Trapped, 1);

  // Trapped only on another layer: the message, nothing deleted.
  E(a).Trapped = E(b).Trapped = 0;
  // Only the line on layer 1 is still trapped here, and the command looks at the current layer
  // alone, so it finds nothing to delete.
  Send(jv::kEventYes);
  EXPECT_EQ(LastMessage(), "T8042");
  EXPECT_EQ(E(other).Deleted, 0);
}

TEST_F(EditCommandTest, TrappedColourRefusesTheAutomaticColourAndChangesWithARealOne) {
  const int a = Line(0, 0, 10, 0);
  E(a).Trapped = 1;
  main_->PenColor = -1;
  Run(8060);
  Send(jv::kEventYes);
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(E(a).Color, 3);
  EXPECT_TRUE(d().UndoList.empty());
  // The command is still waiting after the refusal and reads the pen when Yes arrives, so the new
  // colour works without another start.
  main_->PenColor = 5;
  Send(jv::kEventYes);
  EXPECT_EQ(E(a).Color, 5);
  EXPECT_EQ(E(a).Trapped, 1) << "stays trapped";
  main_->PenLineType = 2;
  main_->PenLineWidth = 3;
  Run(8050);
  Send(jv::kEventYes);
  EXPECT_EQ(E(a).LineType, 2);
  EXPECT_EQ(E(a).LineWidth, 3);
  EXPECT_EQ(E(a).Trapped, 1);
}

TEST_F(EditCommandTest, AreaDeleteAsksAndDeletesTheCandidatesAsOneGroup) {
  const int inside = Line(5, 45, 15, 55);
  const int outside = Line(50, 0, 60, 0);
  // Crosses the window just as the inside line does, so only its layer keeps it out.
  const int otherLayer = Line(5, 50, 15, 50);
  ASSERT_EQ(jv::AddLayer(d(), "second"), 1);
  E(otherLayer).Layer = 1;
  // Measured points far outside; the dimension line at y = 50 crosses the
  // window.
  const int dim = Shown(jv::AddLinearDimensionElement(d(), 3, 1, 60, 50, -50, -50, 150, -50, kUpright, 0, 1, 1, 0, 0, 0,
                                                          {"200", "", ""}));
  Run(7080);
  Point(0, 40);
  Point(20, 60);
  // Step 3 is the question: the candidates are already marked in WorkMark, but nothing is deleted
  // until Yes arrives.
  EXPECT_EQ(Step(), 3);
  EXPECT_EQ(E(inside).WorkMark, 1);
  EXPECT_EQ(E(dim).WorkMark, 1) << "its dimension line crosses the window";
  EXPECT_EQ(E(outside).WorkMark, 0);
  EXPECT_EQ(E(otherLayer).WorkMark, 0);
  Send(jv::kEventNo);
  EXPECT_EQ(E(inside).Deleted, 0);
  EXPECT_EQ(E(dim).Deleted, 0);
  EXPECT_EQ(Step(), 1);

  Point(0, 40);
  Point(20, 60);
  Send(jv::kEventYes);
  EXPECT_EQ(E(inside).Deleted, 1);
  EXPECT_EQ(E(dim).Deleted, 1);
  EXPECT_EQ(E(otherLayer).Deleted, 0);
  jv::UndoEdit(d());
  EXPECT_EQ(E(inside).Deleted, 0);
  EXPECT_EQ(E(dim).Deleted, 0) << "one undo restores the whole deletion";
}

TEST_F(EditCommandTest, DeleteCommandDeletesThePickAndUndoRestoresIt) {
  const int a = Line(0, 0, 10, 0);
  Run(7070);
  EXPECT_EQ(DrawForm->input.PickMask, 0x8FFF);
  Send(jv::kEventFreePoint);
  EXPECT_EQ(ui_.beeps, 1);
  Pick(a, 5, 0);
  EXPECT_EQ(E(a).Deleted, 1);
  jv::UndoEdit(d());
  EXPECT_EQ(E(a).Deleted, 0);
}

// An ellipse or a curve bounds no hatching: picked, it is refused with
// the reason, where the pick once beeped alone; the step stays.
TEST_F(EditCommandTest, HatchingRefusesAnEllipseOrCurveBoundaryWithTheReason) {
  const int ellipse = Shown(jv::AddEllipseElement(d(), 3, 0, 1, 50, 50, 0, 20, 10, 0, 2 * kPi));
  const jv::tgPoint pts[] = {{0, 0}, {10, 10}, {20, 0}};
  const int curve = Shown(jv::AddCurveElement(d(), 3, 0, 1, pts, false));
  Run(7090);
  for (auto [element, x, y] : {std::tuple{ellipse, 70.0, 50.0}, std::tuple{curve, 10.0, 10.0}}) {
    // Emptied for each round, or the second pick could pass on the message the first one left.
    ui_.messages.clear();
    Pick(element, x, y);
    EXPECT_EQ(LastMessage(), "T709C");
    EXPECT_EQ(Step(), 1);
  }
  EXPECT_TRUE(std::none_of(d().Elements.begin(), d().Elements.end(),
                           [](const jv::tgDrawBase& e) { return e.Type == jv::kHatch; }));
}

TEST_F(EditCommandTest, HatchingARectangleMakesOneHatchElement) {
  const int a = Line(0, 0, 100, 0);
  Line(100, 0, 100, 50);
  Line(100, 50, 0, 50);
  Line(0, 50, 0, 0);
  Run(7090);
  // Lines, circles and arcs, and ellipses and curves to be refused.
  EXPECT_EQ(DrawForm->input.PickMask, 0x006E);
  Pick(a, 50, 1);
  ASSERT_EQ(Step(), 3) << "the contour closed";
  // No ends the choice of boundaries and leads on to the angle; Yes would go back to step 1 for
  // another boundary.
  Send(jv::kEventNo);
  EXPECT_EQ(Step(), 4);
  // Outside -90 to 90, so the message is the text followed by the range, and the step waits for
  // another value.
  Typed(91);
  EXPECT_EQ(LastMessage(), "T7096-90 - 90") << "the range is named";
  Typed(45);
  EXPECT_EQ(Step(), 5);
  Typed(0.05);
  EXPECT_EQ(LastMessage(), "T70980.1 - 100");
  Typed(-10);  // the absolute value
  ASSERT_EQ(d().Elements.size(), 5u);
  const tgDrawBase& h = E(4);
  EXPECT_EQ(h.Type, jv::kHatch);
  // Measured across strokes at 45 degrees the rectangle is (100 + 50) * 0.7071, about 106, so ten
  // strokes 10 apart fit.
  EXPECT_EQ(h.Int(jv::kHatchCountOffset), 10);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(E(i).WorkMark, 0) << "marks cleared";
  jv::UndoEdit(d());
  // Undo leaves the hatch in the element list and marks it deleted, so index 4 can still be read.
  EXPECT_EQ(E(4).Deleted, 1);
}

TEST_F(EditCommandTest, HatchingAnOpenChainSaysSoAndCirclesNeedNoChain) {
  const int open = Line(0, 0, 100, 0);
  Line(100, 0, 100, 50);
  const int outer = Circle(500, 0, 50), inner = Circle(500, 0, 20);
  Run(7090);
  Pick(open, 50, 1);
  EXPECT_EQ(LastMessage(), "T7092");
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(E(open).WorkMark, 0);

  // A circle is closed by itself, so one pick goes straight to the question.
  Pick(outer, 550, 0);
  EXPECT_EQ(Step(), 3);
  Send(jv::kEventYes);
  EXPECT_EQ(Step(), 1);
  Pick(inner, 520, 0);
  Send(jv::kEventNo);
  Typed(0);
  Typed(10);
  const tgDrawBase& h = d().Elements.back();
  ASSERT_EQ(h.Type, jv::kHatch);
  for (const jv::tgP2& s : d().Hatches[h.Int(jv::kHatchListOffset)]) {
    // An uncut stroke 10 above the centre would have its midpoint 10 away; cut at the inner circle
    // it runs from 17.3 to 49.0 beside the centre, and its midpoint is about 34.6 away.
    const double mx = (s.x1 + s.x2) / 2 - 500, my = (s.y1 + s.y2) / 2;
    EXPECT_GE(std::hypot(mx, my), 20 - 1e-3) << "the inner disc is left out";
  }
}

TEST_F(EditCommandTest, LineTypeChangeRefusesDashedDimensionsAndChangesLines) {
  const int dim = Shown(jv::AddLinearDimensionElement(d(), 3, 1, 50, 20, 0, 0, 100, 0, 0, 0, 1, 1, 0, 0, 0,
                                                          {"100", "", ""}));
  const int line = Line(0, 50, 10, 50);
  main_->PenLineType = 2;
  main_->PenLineWidth = 2;
  Run(7100);
  // The dimension refuses the pen's line type 2: it stays as it was, no undo group is made, and
  // the command goes on to take the next pick.
  Pick(dim, 50, 0);
  EXPECT_EQ(LastMessage(), "T7102");
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(E(dim).LineType, 0);
  EXPECT_TRUE(d().UndoList.empty());
  Pick(line, 5, 50);
  EXPECT_EQ(E(line).LineType, 2);
  EXPECT_EQ(E(line).LineWidth, 2);
  EXPECT_TRUE(d().Modified);
}

TEST_F(EditCommandTest, ColourChangeRefusesTheAutomaticColour) {
  const int line = Line(0, 0, 10, 0);
  main_->PenColor = -1;
  Run(7110);
  Pick(line, 5, 0);
  EXPECT_EQ(LastMessage(), "T7112");
  EXPECT_EQ(E(line).Color, 3);
  EXPECT_EQ(Step(), 1);
  main_->PenColor = 9;
  Pick(line, 5, 0);
  EXPECT_EQ(E(line).Color, 9);
}

TEST_F(EditCommandTest, ColourByLineTypeChangesOnlyPlainElementsOfThePenLineType) {
  const int line = Line(0, 0, 10, 0);
  const int dashed = Line(0, 5, 10, 5);
  E(dashed).LineType = 2;
  const int dim = Shown(jv::AddLinearDimensionElement(d(), 3, 1, 50, 20, 0, 0, 100, 0, 0, 0, 1, 1, 0, 0, 0,
                                                          {"100", "", ""}));
  ASSERT_EQ(E(dim).LineType, 0);
  main_->PenLineType = 0;
  main_->PenColor = -1;
  // The pen serves twice: its line type 0 selects the elements and its colour is what they get, so
  // the line of type 2 is passed over.
  Run(7120);
  Send(jv::kEventYes);
  EXPECT_EQ(ui_.beeps, 1) << "the automatic colour is refused";
  EXPECT_EQ(E(line).Color, 3);
  main_->PenColor = 7;
  Send(jv::kEventYes);
  EXPECT_EQ(E(line).Color, 7);
  EXPECT_EQ(E(dashed).Color, 3);
  EXPECT_EQ(E(dim).Color, 3) << "types from 16 on keep their colour";
  jv::UndoEdit(d());
  EXPECT_EQ(E(line).Color, 3);
}

TEST_F(EditCommandTest, LineTypeAndColourByPickedAttribute) {
  const int a = Line(0, 0, 10, 0), b = Line(0, 5, 10, 5), aux = Line(0, 9, 10, 9);
  E(b).Color = 4;
  E(aux).LineType = 6;
  main_->PenColor = 8;
  Run(7140);
  // The picked line's colour 3 is the one to replace: b has colour 4 and is passed over, while aux
  // has colour 3 but is barred by its line type 6.
  Pick(a, 5, 0);
  EXPECT_EQ(E(a).Color, 8) << "the picked element itself";
  EXPECT_EQ(E(b).Color, 4);
  EXPECT_EQ(E(aux).Color, 3) << "auxiliary lines are skipped";

  main_->PenLineType = 0;
  const std::size_t undo = d().UndoList.size();
  Run(7130);
  Pick(a, 5, 0);
  EXPECT_EQ(d().UndoList.size(), undo) << "already the pen's line type: no undo group";
  main_->PenLineType = 3;
  // Now the picked line's type 0 is what has to match, so b changes too although its colour
  // differs from that of a.
  Pick(a, 5, 0);
  EXPECT_EQ(E(a).LineType, 3);
  EXPECT_EQ(E(b).LineType, 3);
  EXPECT_EQ(E(aux).LineType, 6);
}

TEST_F(EditCommandTest, TextSlantTwiceRestoresTheSlant) {
  const int dim = Shown(jv::AddLinearDimensionElement(d(), 3, 1, 50, 20, 0, 0, 100, 0, 0, 0, 1, 1, 0, 0, 0,
                                                          {"100", "", ""}));
  const int arrow = Shown(jv::AddArrowElement(d(), 3, 1, 0, 0, 10, 10, 1));
  Run(7150);
  EXPECT_EQ(DrawForm->input.PickMask, 0x8300);
  Pick(dim, 50, 0);
  EXPECT_EQ(E(dim).Byte(61), 1);
  Pick(dim, 50, 0);
  EXPECT_EQ(E(dim).Byte(61), 0);
  // The arrow is handed over as the picked element, so the command itself has to judge its type.
  Pick(arrow, 5, 5);
  EXPECT_EQ(ui_.beeps, 1) << "arrows carry no slant";
}

}  // namespace
