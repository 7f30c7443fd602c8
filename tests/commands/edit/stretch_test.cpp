// The stretch (8150) through the dispatcher of a real main window and
// drawing window: what a window takes, which ends move, and the new value
// text of a stretched linear dimension.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "edit_window_fixture.h"
#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
#include "core/model/undo_history.h"
#include "tests/pi.h"

namespace {

using jv::tgDrawBase;

// The command is started in SetUp, so a test begins at step 1 with an empty drawing and adds its
// elements before giving the window. Steps 1 and 2 take the corners, step 3 the vector.
class StretchTest : public EditWindowTest {
 protected:
  void SetUp() override {
    EditWindowTest::SetUp();
    StartWindows({0x8153, 0x0339, 0x8155});
    main_->CommandNo = 8150;
    DrawForm->ExecuteCommand(jv::kEventStart);
  }
  // Elements count for the window only once they were drawn on screen.
  int Shown(int i) {
    E(i).OnScreen = 1;
    return i;
  }
  int Line(double x1, double y1, double x2, double y2) {
    return Shown(jv::AddLineElement(d(), 3, 0, 1, x1, y1, x2, y2));
  }
  // PickedElement is cleared so that the point is not taken for a pick of some element. Vector
  // goes through here too, with the typed event.
  void Corner(double x, double y, int event = jv::kEventFreePoint) {
    DrawForm->input.CurrentPoint = {x, y};
    DrawForm->input.PickedElement = -1;
    DrawForm->ExecuteCommand(event);
  }
  void Window(double x1, double y1, double x2, double y2) {
    Corner(x1, y1);
    Corner(x2, y2);
  }
  void Vector(double x, double y) { Corner(x, y, jv::kEventTyped); }
  int Step() const { return main_->CommandStep; }
  std::string LastMessage() const { return ui_.messages.empty() ? "" : ui_.messages.back().text; }
  void ExpectLine(int i, double x1, double y1, double x2, double y2) {
    EXPECT_DOUBLE_EQ(E(i).R(0), x1) << i;
    EXPECT_DOUBLE_EQ(E(i).R(1), y1) << i;
    EXPECT_DOUBLE_EQ(E(i).R(2), x2) << i;
    EXPECT_DOUBLE_EQ(E(i).R(3), y2) << i;
  }
};

// The window spans x from 15 to 25 and y from -5 to 15. It holds one end of the bottom and top
// edges and both ends of the right one, so the corners stay joined after the shift by 5. A single
// undo brings back all of them.
TEST_F(StretchTest, RightEdgeOfARectangleMovesWithTheEndsThatMeetIt) {
  const int bottom = Line(0, 0, 20, 0), right = Line(20, 0, 20, 10), top = Line(20, 10, 0, 10),
            left = Line(0, 10, 0, 0);
  Window(25, 15, 15, -5);  // corners in any order
  ASSERT_EQ(Step(), 3);
  EXPECT_EQ(E(left).WorkMark, 0) << "the left edge touches nothing";
  Vector(5, 0);
  ExpectLine(bottom, 0, 0, 25, 0);
  ExpectLine(right, 25, 0, 25, 10);
  ExpectLine(top, 25, 10, 0, 10);
  ExpectLine(left, 0, 10, 0, 0);
  EXPECT_EQ(Step(), 1) << "the command starts again";
  EXPECT_EQ(jv::UndoEdit(d()), jv::HistoryStep::Done);
  ExpectLine(bottom, 0, 0, 20, 0);
  ExpectLine(right, 20, 0, 20, 10);
  ExpectLine(top, 20, 10, 0, 10);
}

// R(0) and R(1) are the point of the dimension line, R(2) and R(3) the first measured point, R(4)
// and R(5) the second. The window holds the second measured point alone, yet the dimension line
// moves along although its point (10, 10) lies outside.
TEST_F(StretchTest, LinearDimensionWithItsSecondPointInsideGetsTheNewValue) {
  const int dim = Shown(jv::AddLinearDimensionElement(d(), 3, 1, 10, 10, 0, 0, 20, 0, kPi / 2, 0, 9, 9, 0, 0,
                                                          0, {"20", "-0.1", "+0.2"}));
  const tgDrawBase before = E(dim);
  Window(18, -2, 22, 5);
  ASSERT_EQ(Step(), 3);
  Vector(5, 0);
  EXPECT_DOUBLE_EQ(E(dim).R(0), 15) << "the dimension-line point moves by the vector";
  EXPECT_DOUBLE_EQ(E(dim).R(1), 10);
  EXPECT_DOUBLE_EQ(E(dim).R(2), 0) << "the first measured point lay outside";
  EXPECT_DOUBLE_EQ(E(dim).R(4), 25);
  EXPECT_DOUBLE_EQ(E(dim).R(5), 0);
  EXPECT_NE(E(dim).Text1, before.Text1) << "a text of its own";
  // The distance is now 25 - 0. The new value goes into a new text entry, while the two tolerance
  // texts keep theirs, as they do not depend on the length.
  EXPECT_EQ(jv::GetElementString(d(), E(dim).Text1), "25");
  EXPECT_EQ(jv::GetElementString(d(), before.Text1), "20") << "the old text stays for undo";
  EXPECT_EQ(E(dim).Text2, before.Text2);
  EXPECT_EQ(E(dim).Text3, before.Text3);
  jv::UndoEdit(d());
  EXPECT_EQ(E(dim).Text1, before.Text1);
  EXPECT_DOUBLE_EQ(E(dim).R(4), 20);
}

TEST_F(StretchTest, ValueTextFollowsTheMainWindowsRounding) {
  const int dim = Shown(jv::AddLinearDimensionElement(d(), 3, 1, 10, 10, 0, 0, 20, 0, kPi / 2, 0, 9, 9, 0, 0,
                                                          0, {"20", "", ""}));
  // Rounding and factor are read from the main window when the stretch is carried out, not from
  // the dimension, so they have to be set before the vector is given.
  main_->DimRoundItemClick(1);
  main_->DimensionFactor = 2;
  Window(18, -2, 22, 5);
  Vector(2.3, 0);
  EXPECT_EQ(jv::GetElementString(d(), E(dim).Text1), "44.6");  // 22.3 x 2, one decimal
}

// Elements that lie in the window with all their points are simply moved. The line at y = 2 runs
// through the window with both ends outside: it is taken, but it has no end to move.
TEST_F(StretchTest, ElementsWhollyInsideMoveWholeAndACrossingLineKeepsItsEnds) {
  const int inside = Line(1, 1, 4, 4);
  const int crossing = Line(-5, 2, 15, 2);
  const int circle = Shown(jv::AddCircleElement(d(), 3, 0, 1, 5, 5, 1));
  const int note = Shown(jv::AddTextElement(d(), jv::ModelSettings{}, 3, 2, 8, 0, 1, "A", "", 0));
  Window(0, 0, 10, 10);
  Vector(1, -1);
  ExpectLine(inside, 2, 0, 5, 3);
  ExpectLine(crossing, -5, 2, 15, 2);
  EXPECT_DOUBLE_EQ(E(circle).R(0), 6);
  EXPECT_DOUBLE_EQ(E(circle).R(1), 4);
  EXPECT_DOUBLE_EQ(E(note).R(0), 3);
  EXPECT_DOUBLE_EQ(E(note).R(1), 7);
  // the crossing line was recorded all the same: one group holds all four
  int recorded = 0;
  // Counts the entries that belong to a change of several elements. The unchanged line is among
  // them, which makes 4 and not 3.
  for (const auto& u : d().UndoList) recorded += u.UndoKind == jv::kUndoManyChanged;
  EXPECT_EQ(recorded, 4);
}

// The end at (0, 0) moved by (5, 0) would land on the other end. The line is skipped before
// anything is recorded.
TEST_F(StretchTest, LineThatWouldShrinkToAPointIsLeftAlone) {
  const int shrinking = Line(0, 0, 5, 0);
  Window(-1, -1, 1, 1);
  Vector(5, 0);
  ExpectLine(shrinking, 0, 0, 5, 0);
  EXPECT_TRUE(d().UndoList.empty()) << "nothing changed, nothing recorded";
}

// A dimension whose text point the stretch would take past the doubles
// stays as it was, counted; the line beside it stretches.
TEST_F(StretchTest, WhatWouldPassTheDoublesStaysAndIsCounted) {
  const int line = Line(0, 0, 5, 0);
  const int dim = Shown(jv::AddLinearDimensionElement(d(), 3, 1, 1.797e308, 3, 0, 0, 5, 0, kPi / 2, 0, 1, 1, 0, 0, 0,
                                                      {"5", "", ""}));
  Window(4, -1, 6, 1);
  // The dimension is taken through its second measured point (5, 0). Its dimension-line point at
  // 1.797e308 plus 1e305 would be 1.798e308, past the largest double of about 1.7977e308, so no
  // part of it may change.
  ASSERT_EQ(E(dim).WorkMark, 1);
  const tgDrawBase before = E(dim);
  Vector(1e305, 0);
  EXPECT_EQ(LastMessage(), "T03391");
  EXPECT_EQ(E(dim), before);
  ExpectLine(line, 0, 0, 1e305, 0);
  EXPECT_EQ(d().UndoList.size(), 1u) << "the line alone";
}

// One element in the window 0..10; is it taken?
struct TakeCase {
  const char* name;
  std::function<int(jv::Drawing&)> make;
  bool taken;
  bool onScreen = true;
  const char* refused = "T8153";  // what is said when it is not taken
};

// Whether an element is taken depends on its type and sometimes on its line type: with line type 6
// a circle is taken but an arc is not. Ellipses and curves are left out even when they lie wholly
// in the window.
const TakeCase kTakes[] = {
    {"point", [](jv::Drawing& d) { return jv::AddPointElement(d, 3, 5, 5); }, true},
    {"circle_on_auxiliary_line",
     [](jv::Drawing& d) { return jv::AddCircleElement(d, 3, 6, 1, 5, 5, 2); }, true},
    {"arc_on_auxiliary_line",
     [](jv::Drawing& d) { return jv::AddArcElement(d, 3, 6, 1, 5, 5, 2, 0, kPi); }, false},
    {"arc", [](jv::Drawing& d) { return jv::AddArcElement(d, 3, 0, 1, 5, 5, 2, 0, kPi); }, true},
    {"ellipse",
     [](jv::Drawing& d) { return jv::AddEllipseElement(d, 3, 0, 1, 5, 5, 0, 4, 2, 0, 2 * kPi); }, false},
    {"curve",
     [](jv::Drawing& d) {
       const jv::tgPoint pts[] = {{1, 1}, {5, 5}, {9, 1}};
       return jv::AddCurveElement(d, 3, 0, 1, pts, false);
     },
     false},
    {"deleted",
     [](jv::Drawing& d) {
       const int i = jv::AddPointElement(d, 3, 5, 5);
       d.Elements[i].Deleted = 1;
       return i;
     },
     false},
    {"other_page",
     [](jv::Drawing& d) {
       const int i = jv::AddPointElement(d, 3, 5, 5);
       d.Elements[i].Page = 1;
       return i;
     },
     false},
    // scrolled out of view at the last drawing: said with the count
    {"off_screen", [](jv::Drawing& d) { return jv::AddPointElement(d, 3, 5, 5); }, false, false, "T8153\r\nT81551"},
};

class StretchTakes : public StretchTest, public testing::WithParamInterface<TakeCase> {};

TEST_P(StretchTakes, ByTheRulesOfItsType) {
  const int i = GetParam().make(d());
  // Set after make, so the table alone decides on visibility. An element left out for this reason
  // gives two messages in one text: that nothing was taken, and T8155 with the count 1.
  E(i).OnScreen = GetParam().onScreen;
  Window(0, 0, 10, 10);
  if (GetParam().taken) {
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(E(i).WorkMark, 1);
  } else {
    EXPECT_EQ(LastMessage(), GetParam().refused);
    EXPECT_EQ(Step(), 1) << "nothing taken: the command starts again";
  }
}

INSTANTIATE_TEST_SUITE_P(Types, StretchTakes, testing::ValuesIn(kTakes),
                         [](const auto& i) { return std::string(i.param.name); });

// A typed window that reaches past the view takes what the screen shows,
// and says how many elements it left for lying outside the view; one on a
// hidden layer is left for that reason, unsaid.
TEST_F(StretchTest, ElementsLeftOutsideTheViewAreCounted) {
  const int shown = Line(0, 0, 5, 5);
  const int outside = jv::AddLineElement(d(), 3, 0, 1, 6, 6, 8, 8);  // never drawn on screen
  const int hidden = jv::AddLineElement(d(), 3, 0, 1, 2, 8, 3, 9);
  ASSERT_EQ(jv::AddLayer(d(), "second"), 1);
  E(hidden).Layer = 1;
  jv::SetLayerVisible(d(), 1, false);
  Window(-1, -1, 10, 10);
  EXPECT_EQ(Step(), 3);
  EXPECT_EQ(E(shown).WorkMark, 1);
  // The line on the hidden layer was not drawn on screen either, but the count is 1 and not 2: the
  // layer is checked ahead of the view.
  EXPECT_EQ(E(outside).WorkMark, 0);
  EXPECT_EQ(LastMessage(), "T81551");
}

// The second corner is just 0.00005 from the first, which is refused without losing the first one.
// The corner (6, 1) then completes a window from (0.5, -1) that holds the end (5, 0).
TEST_F(StretchTest, CornersTooCloseBeepAndTypedCornersCount) {
  Line(0, 0, 5, 0);
  Corner(0.5, -1, jv::kEventTyped);
  ASSERT_EQ(Step(), 2);
  Corner(0.5, -0.99995);
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(Step(), 2);
  Corner(6, 1, jv::kEventTyped);
  EXPECT_EQ(Step(), 3);
  // The input still holds the last corner, so a usable point is there; it is the kind of event
  // that is turned down.
  DrawForm->ExecuteCommand(jv::kEventFreePoint);
  EXPECT_EQ(ui_.beeps, 2) << "a free point is no vector";
  EXPECT_EQ(Step(), 3);
}

}  // namespace
