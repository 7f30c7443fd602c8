// Translating, moving and copying the trapped elements through the
// dispatcher of a real main window and drawing window.
#include <gtest/gtest.h>

#include <QToolButton>
#include <cmath>

#include "edit_window_fixture.h"
#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
#include "core/model/pages_layers.h"
#include "core/model/undo_history.h"
#include "tests/pi.h"

namespace {

using jv::tgDrawBase;

// Each helper fills one field of DrawForm->input and sends one event. A typed point and a typed
// number go out as the same kEventTyped, so the test must call the helper that suits the step the
// command is in: Vector where a point or vector is asked for, Count where a number is.
class MoveCopyTest : public EditWindowTest {
 protected:
  void SetUp() override {
    EditWindowTest::SetUp();
    // Messages are compared as "T" plus the four hex digits, followed by the count where the text
    // carries one: T03392 is 0x0339 with the count 2. A number that a new test expects has to be
    // added to this list.
    StartWindows({0x8072, 0x8074, 0x8075, 0x8083, 0x8084, 0x8093, 0x8095, 0x809A, 0x8102, 0x8113, 0x8114, 0x8162,
                  0x8172, 0x8122, 0x8124, 0x0339});
  }
  // Sets the flag straight on the element, with no selection command in between, and hands the
  // index back so that it can wrap an Add call.
  int Trapped(int i) {
    E(i).Trapped = 1;
    return i;
  }
  int Line(double x1, double y1, double x2, double y2) {
    return Trapped(jv::AddLineElement(d(), 3, 0, 1, x1, y1, x2, y2));
  }
  // The button is found by its object name, so renaming it in the window breaks the tests here.
  // ASSERT_NE leaves just this helper: a test whose button is missing goes on with the switch as
  // it was.
  void CopySwitch(bool down) {
    auto* b = main_->findChild<QToolButton*>(QStringLiteral("CopySwitchButton"));
    ASSERT_NE(b, nullptr);
    b->setChecked(down);
  }
  // Fills the point and leaves TypedValue at whatever the last Count put there.
  void Vector(double x, double y) {
    DrawForm->input.CurrentPoint = {x, y};
    Send(jv::kEventTyped);
  }
  // Serves for any typed number: a count of copies, an angle in degrees, a scale factor or an
  // offset distance, depending on the command and its step.
  void Count(double v) {
    DrawForm->input.TypedValue = v;
    Send(jv::kEventTyped);
  }
};

// With the switch down, the vector alone copies nothing: the command goes on to step 2 and waits
// for the count. The copies are appended pass by pass, a, b, c shifted by 10, then a, b, c shifted
// by 20, and so on, which is the order the index arithmetic below relies on.
TEST_F(MoveCopyTest, ThreeCopiesOfThreeElementsComeInPassOrderAndOnlyTheLastPassIsTrapped) {
  const int a = Line(0, 0, 10, 0), b = Line(0, 5, 10, 5), c = Line(0, 9, 10, 9);
  CopySwitch(true);
  Run(8070);
  Vector(10, 0);
  ASSERT_EQ(Step(), 2);
  Point(1, 1);
  EXPECT_EQ(ui_.beeps, 1) << "a click is no count";
  EXPECT_EQ(d().Elements.size(), 3u);
  Count(3);
  ASSERT_EQ(d().Elements.size(), 12u);
  const int sources[] = {a, b, c};
  for (int k = 1; k <= 3; ++k) {
    for (int s = 0; s < 3; ++s) {
      // The three sources hold 0 to 2, so pass k begins at 3 * k. For k = 2 and s = 1 this is
      // element 7, the copy of b, shifted by 20 in x.
      const tgDrawBase& copy = E(3 * k + s);
      const tgDrawBase& src = E(sources[s]);
      EXPECT_DOUBLE_EQ(copy.R(0), src.R(0) + 10 * k) << k << "," << s;
      EXPECT_DOUBLE_EQ(copy.R(1), src.R(1));
      EXPECT_DOUBLE_EQ(copy.R(2), src.R(2) + 10 * k);
      EXPECT_EQ(copy.Trapped, k == 3 ? 1 : 0);
    }
  }
  for (int i : {a, b, c}) EXPECT_EQ(E(i).Trapped, 0) << "sources released";
  EXPECT_EQ(Step(), 1) << "restarted";
  jv::UndoEdit(d());
  for (int i = 3; i < 12; ++i) EXPECT_EQ(E(i).Deleted, 1) << "one undo takes all nine back: " << i;
}

// One typed number and what must come of it; the sign of copies picks the branch in the test.
struct CountCase {
  const char* name;
  double typed;
  int copies;  // -1: refused with 0x8074
};

class CopyCount : public MoveCopyTest, public ::testing::WithParamInterface<CountCase> {};

// A refused count leaves the drawing with its single line and the command at step 2, so the vector
// need not be given again. An accepted one adds that many elements and returns to step 1.
TEST_P(CopyCount, IsTruncatedAndKeptWithin1To256) {
  Line(0, 0, 1, 0);
  CopySwitch(true);
  Run(8070);
  Vector(2, 0);
  Count(GetParam().typed);
  if (GetParam().copies < 0) {
    EXPECT_EQ(LastMessage(), "T8074");
    EXPECT_EQ(Step(), 2) << "the count is asked again";
    EXPECT_EQ(d().Elements.size(), 1u);
  } else {
    EXPECT_EQ(static_cast<int>(d().Elements.size()), 1 + GetParam().copies);
    EXPECT_EQ(Step(), 1);
  }
}

// The fraction is cut off before the range is checked: 2.9 gives 2 copies and 0.5 becomes 0, which
// is below the minimum. 256 and 257 stand on either side of the upper limit.
INSTANTIATE_TEST_SUITE_P(Counts, CopyCount,
                         ::testing::Values(CountCase{"TwoPointNine", 2.9, 2}, CountCase{"Half", 0.5, -1},
                                           CountCase{"Max", 256, 256}, CountCase{"OverMax", 257, -1},
                                           CountCase{"Negative", -3, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five lines that differ in one property each, so that a wrong filter shows up on exactly one of
// them. Each starts at x = 0, which is why R(0) is enough to tell whether it moved.
TEST_F(MoveCopyTest, MoveTakesTrappedElementsOfTheCurrentPageOnAnyLayerButNotDeletedOnes) {
  const int here = Line(0, 0, 10, 0);
  const int otherLayer = Line(0, 1, 10, 1);
  const int deleted = Line(0, 2, 10, 2);
  const int untrapped = jv::AddLineElement(d(), 3, 0, 1, 0, 3, 10, 3);
  const int otherPage = Line(0, 4, 10, 4);
  E(otherLayer).Layer = 1;
  E(deleted).Deleted = 1;
  E(otherPage).Page = static_cast<int16_t>(d().CurrentPage + 1);
  CopySwitch(false);
  Run(8070);
  // The limit for a zero vector lies between these two values: 0.00004 is refused with a message
  // and moves nothing, 0.00005 is carried out.
  Vector(0.00004, 0);
  EXPECT_EQ(LastMessage(), "T8072");
  EXPECT_DOUBLE_EQ(E(here).R(0), 0);
  Vector(0.00005, 0);
  EXPECT_DOUBLE_EQ(E(here).R(0), 0.00005);
  // No Run is needed here, since the command starts again by itself after a move. The shifts add
  // up: 0.00005 + 5 in x for the first line, and 1 + 7 = 8 in y for the one on the other layer.
  Vector(5, 7);
  EXPECT_DOUBLE_EQ(E(here).R(0), 5.00005);
  EXPECT_DOUBLE_EQ(E(here).R(3), 7);
  EXPECT_DOUBLE_EQ(E(otherLayer).R(1), 8);
  for (int i : {deleted, untrapped, otherPage}) EXPECT_DOUBLE_EQ(E(i).R(0), 0) << i;
  EXPECT_EQ(E(here).Trapped, 1) << "a moved element stays trapped";
  EXPECT_EQ(d().Elements.size(), 5u);
}

// A curve element holds just the index of its block in CurvePoints. The move writes the shifted
// points to a new block and changes the index, so undo can restore the element record alone;
// shifting the points in place would leave the undone curve at its new position.
TEST_F(MoveCopyTest, MovedCurveGetsANewBlockAndUndoGivesBackTheOldOne) {
  const jv::tgPoint pts[] = {{0, 0}, {5, 5}, {10, 0}};
  const int curve = Trapped(jv::AddCurveElement(d(), 3, 0, 1, pts, false));
  const int oldBlock = E(curve).Int(jv::kCurveBlockOffset);
  // Undoing the creation marks the curve deleted, so the flag is reset by hand and the list
  // emptied. The undo at the end then meets the move and nothing older.
  jv::UndoEdit(d());  // the curve's own creation is not what is tested
  E(curve).Deleted = 0;
  d().UndoList.clear();
  Run(8070);
  Vector(1, 2);
  const int newBlock = E(curve).Int(jv::kCurveBlockOffset);
  EXPECT_NE(newBlock, oldBlock);
  // The middle point (5, 5) moved by (1, 2).
  EXPECT_DOUBLE_EQ(d().CurvePoints[newBlock].P[1].x, 6);
  EXPECT_DOUBLE_EQ(d().CurvePoints[newBlock].P[1].y, 7);
  EXPECT_DOUBLE_EQ(d().CurvePoints[oldBlock].P[1].x, 5) << "old block unchanged";
  jv::UndoEdit(d());
  EXPECT_EQ(E(curve).Int(jv::kCurveBlockOffset), oldBlock);
}

// A move or copy that would take an element past the doubles leaves it as
// it was (its curve's new block dropped, nothing recorded) and says how
// many; the others go.
TEST_F(MoveCopyTest, WhatWouldPassTheDoublesStaysAndIsCounted) {
  const jv::tgPoint pts[] = {{1e308, 0}, {1e308, 5}, {1e308, 10}};
  const int curve = Trapped(jv::AddCurveElement(d(), 3, 0, 1, pts, false));
  const int near = Line(0, 0, 10, 0);
  const int far = Line(1.5e308, 0, 1.5e308, 10);
  d().UndoList.clear();
  const size_t blocks = d().CurvePoints.size();
  Run(8070);
  Vector(1e308, 0);
  EXPECT_EQ(LastMessage(), "T03392");
  EXPECT_DOUBLE_EQ(E(near).R(0), 1e308);
  EXPECT_DOUBLE_EQ(E(far).R(0), 1.5e308);
  EXPECT_DOUBLE_EQ(d().CurvePoints[E(curve).Int(jv::kCurveBlockOffset)].P[0].x, 1e308);
  EXPECT_EQ(d().CurvePoints.size(), blocks) << "no block of inf points left behind";
  ASSERT_EQ(d().UndoList.size(), 1u) << "only the line that moved";
  // Copies in four passes: of the curve and the line at 1e308 the first
  // fits, of the one at 1.5e308 none.
  ui_.messages.clear();
  // Three elements in four passes make 12 attempts. After the move the curve and the near line
  // stand at 1e308: their first copy lands at 1.5e308 and the second would need 2e308. The far
  // line fails from the first pass on. So 2 copies are made and 10 are reported, and just one new
  // curve block remains.
  CopySwitch(true);
  Run(8070);
  Vector(0.5e308, 0);
  Count(4);
  EXPECT_EQ(d().Elements.size(), 3u + 2);
  EXPECT_EQ(LastMessage(), "T033910");
  EXPECT_EQ(d().CurvePoints.size(), blocks + 1);
  for (const jv::tgDrawBase& e : d().Elements)
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(e.R(k)));
}

// The copied element must refer to a text entry of its own that holds the same string. Command
// 8080 takes its vector from two points, here (10, 0), and makes one copy without asking for a
// count, so the note goes from x = 1 to x = 11.
TEST_F(MoveCopyTest, CopiedNoteHasItsOwnTextSlot) {
  const int note = Trapped(
      jv::AddTextElement(d(), jv::ModelSettings{}, 3, 1, 1, 0, 5, "ABC", "", 0));
  ASSERT_GE(note, 0);
  CopySwitch(true);
  Run(8080);
  Point(0, 0);
  Point(10, 0);
  ASSERT_EQ(d().Elements.size(), 2u);
  EXPECT_NE(E(1).Text1, E(note).Text1);
  EXPECT_EQ(jv::GetElementString(d(), E(1).Text1), "ABC");
  EXPECT_DOUBLE_EQ(E(1).R(0), 11);
  EXPECT_EQ(E(1).Trapped, 1);
  EXPECT_EQ(E(note).Trapped, 0);
}

// The vector is the second point minus the first, (4, 5) - (3, 3) = (1, 2). Two equal points give
// a zero vector and a message, and an event that is no point just beeps.
TEST_F(MoveCopyTest, BaseMoveRefusesAZeroVectorAndAnEmptySelection) {
  const int l = Line(0, 0, 10, 0);
  CopySwitch(false);
  Run(8080);
  Send(jv::kEventYes);
  EXPECT_EQ(ui_.beeps, 1);
  Point(3, 3);
  Point(3, 3);
  EXPECT_EQ(LastMessage(), "T8083");
  Point(3, 3);
  Point(4, 5);
  EXPECT_DOUBLE_EQ(E(l).R(0), 1);
  EXPECT_DOUBLE_EQ(E(l).R(1), 2);
  // Without a trapped element the two points end in the message for an empty selection, and the
  // command is back at its first step.
  E(l).Trapped = 0;
  Point(0, 0);
  Point(1, 0);
  EXPECT_EQ(LastMessage(), "T8084");
  EXPECT_DOUBLE_EQ(E(l).R(0), 1);
  EXPECT_EQ(Step(), 1);
}

// The steps are centre, angle, then the count at step 4. Copy k is the source turned by k times
// the angle, so with 90 degrees the fourth copy has gone full circle and lies on the source, and
// it is the one left trapped.
TEST_F(MoveCopyTest, RotatedCopiesGoRoundInStepsAndOnlyTheLastIsTrapped) {
  const int l = Line(10, 0, 20, 0);
  CopySwitch(true);
  Run(8090);
  Vector(0, 0);  // centre
  ASSERT_EQ(Step(), 2);
  // A whole turn in either direction would leave each element where it is, so both are refused and
  // the angle is asked again.
  Count(360);
  EXPECT_EQ(LastMessage(), "T8093");
  // Emptied so that the second T8093 cannot be mistaken for the first one still standing at the
  // end of the list.
  ui_.messages.clear();
  Count(-360);
  EXPECT_EQ(LastMessage(), "T8093");
  EXPECT_EQ(Step(), 2);
  Count(90);
  ASSERT_EQ(Step(), 4);
  const int beeps = ui_.beeps;
  Point(1, 1);
  EXPECT_EQ(ui_.beeps, beeps + 1) << "a click is no count";
  EXPECT_EQ(d().Elements.size(), 1u);
  // The refused 257 does not move the step on: the 4 that follows is still read as the count.
  Count(257);
  EXPECT_EQ(LastMessage(), "T809A");
  Count(4);
  ASSERT_EQ(d().Elements.size(), 5u);
  // Far ends at 90, 180, 270 and 360 degrees: (0,20), (-20,0), (0,-20), (20,0).
  const double far[][2] = {{0, 20}, {-20, 0}, {0, -20}, {20, 0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(E(1 + k).R(2), far[k][0], 1e-9) << k;
    EXPECT_NEAR(E(1 + k).R(3), far[k][1], 1e-9) << k;
    EXPECT_EQ(E(1 + k).Trapped, k == 3 ? 1 : 0) << k;
  }
  EXPECT_EQ(E(l).Trapped, 0);
}

// An arc keeps its centre in R(0) and R(1), its radius in R(2) and its start and end angles in
// R(3) and R(4). Turned about its own centre, the quarter 0 .. pi/2 becomes pi/2 .. pi and the
// centre must not drift.
TEST_F(MoveCopyTest, RotatingAnArcAboutItsCentreTurnsItsAngles) {
  const int arc = Trapped(jv::AddArcElement(d(), 3, 0, 1, 0, 0, 5, 0, kPi / 2));
  CopySwitch(false);
  Run(8090);
  Vector(0, 0);
  Count(90);
  EXPECT_NEAR(E(arc).R(3), kPi / 2, 1e-9);
  EXPECT_NEAR(E(arc).R(4), kPi, 1e-9);
  EXPECT_NEAR(E(arc).R(0), 0, 1e-12);
  // A reference point on the centre is refused and the step stays.
  Point(0, 0);
  Vector(0, 0);
  EXPECT_EQ(Step(), 2);
  // The event is sent by hand to have the snapped point fall exactly on the centre. From the
  // centre to itself there is no direction, hence no angle to measure.
  DrawForm->input.CurrentPoint = {0, 0};
  Send(jv::kEventSnappedPoint);
  EXPECT_EQ(LastMessage(), "T8095");
}

// Mirroring about a vertical line turns an angle t into pi - t and reverses the sense of the arc,
// so start and end change places to keep the sweep counterclockwise: 0 .. pi/2 gives pi - pi/2 =
// pi/2 to pi - 0 = pi. The nearly upright axis counts as vertical at the x of its first end, so
// the centre goes to 2 * 10.00004 - 10 = 10.00008.
TEST_F(MoveCopyTest, MirrorTurnsArcsAndSymbolsAndLeavesDimensionsAlone) {
  const int arc = Trapped(jv::AddArcElement(d(), 3, 0, 1, 10, 0, 5, 0, kPi / 2));
  const int axis = jv::AddLineElement(d(), 3, 0, 1, 10.00004, -50, 10, 50);  // taken as vertical
  const int dim = Trapped(jv::AddLinearDimensionElement(d(), 3, 1, 0, 20, 0, 0, 30, 0, 1.5707963267948966, 0, 1, 1,
                                                            0, 0, 0, jv::DimTexts{"30", "", ""}));
  const tgDrawBase dimBefore = E(dim);
  CopySwitch(false);
  Run(8100);
  // The axis has to be a picked line; a free point beeps and the command keeps waiting.
  Point(0, 0);
  EXPECT_EQ(ui_.beeps, 1);
  Pick(axis, 10, 0);
  EXPECT_NEAR(E(arc).R(3), kPi / 2, 1e-9);
  EXPECT_NEAR(E(arc).R(4), kPi, 1e-9);
  EXPECT_NEAR(E(arc).R(0), 10.00004 * 2 - 10, 1e-9);
  tgDrawBase dimAfter = E(dim);
  dimAfter.OnScreen = dimBefore.OnScreen;  // set by the redraw that follows the erasing
  EXPECT_EQ(dimAfter, dimBefore) << "dimensions are not mirrored and stay trapped";
}

// A symbol has one position and one angle. About the line y = 0 its position goes from y = 5 to y
// = -5, and its angle R(2) from 0 to pi.
TEST_F(MoveCopyTest, SymbolMirroredAboutAHorizontalLineGetsAHalfTurn) {
  const int sym = Trapped(jv::AddSymbolElement(d(), 5, 5, 0, 1, "part.sym"));
  const int axis = jv::AddLineElement(d(), 3, 0, 1, 0, 0, 10, 0);
  E(sym).Trapped = 1;
  Run(8100);
  Pick(axis, 5, 0);
  EXPECT_NEAR(E(sym).R(2), kPi, 1e-9);
  EXPECT_NEAR(E(sym).R(1), -5, 1e-12);
  // Nothing of the basic types trapped: the empty-selection message.
  E(sym).Trapped = 0;
  // The axis is merely picked, not trapped, so it does not itself count as something to mirror.
  Pick(axis, 5, 0);
  EXPECT_EQ(LastMessage(), "T8102");
}

// The same piece of an ellipse can be stored with different combinations of axis angle and
// parameters, so the test does not compare the numbers. It checks that the span is still a quarter
// and then works out where the middle of the piece really lies.
TEST_F(MoveCopyTest, MirroredEllipticArcKeepsTheTransformedPieceDrawn) {
  jv::Drawing& dr = d();
  const int el = Trapped(jv::AddEllipseElement(dr, 3, 0, 1, 0, 0, 0, 20, 10, 0, kPi / 2));
  const int axis = jv::AddLineElement(dr, 3, 0, 1, 0, -5, 0, 5);
  Run(8100);
  Pick(axis, 0, 0);
  // Mirrored about x = 0 the quarter in the first quadrant goes to the
  // second: parameters pi/2 .. pi measured from the turned axis.
  const double t0 = E(el).R(5), t1 = E(el).R(6), angle = E(el).R(2);
  EXPECT_NEAR(std::fmod(std::fabs(t1 - t0), 2 * kPi), kPi / 2, 1e-9);
  // The point of the middle parameter lies at 45 degrees into the second quadrant.
  const double tm = (t0 + t1) / 2, a = E(el).R(3) / 2, b = E(el).R(4) / 2;
  const double lx = a * std::cos(tm), ly = b * std::sin(tm);
  const double x = lx * std::cos(angle) - ly * std::sin(angle), y = lx * std::sin(angle) + ly * std::cos(angle);
  EXPECT_LT(x, 0);
  EXPECT_GT(y, 0);
}

// Distances from the base point are multiplied by the factor. With base (5, 0) and factor 2 the
// centre goes from 0 to 5 + (0 - 5) * 2 = -5 and the radius from 5 to 10, so the circle still
// passes through x = 5. The factors 1 and 101 are both turned down and leave the command at step
// 2.
TEST_F(MoveCopyTest, ScaleKeepsTheBasePointAndRefusesAFactorOfOne) {
  const int circle = Trapped(jv::AddCircleElement(d(), 3, 0, 1, 0, 0, 5));
  const int note = Trapped(jv::AddTextElement(d(), jv::ModelSettings{}, 3, 1, 1, 0, 5, "ABC", "", 0));
  CopySwitch(false);
  Run(8110);
  Vector(5, 0);  // a point on the circle
  Count(1);
  EXPECT_EQ(LastMessage(), "T8113");
  Count(101);
  EXPECT_EQ(Step(), 2);
  Count(2);
  EXPECT_DOUBLE_EQ(E(circle).R(2), 10);
  EXPECT_DOUBLE_EQ(E(circle).R(0), -5) << "the base point stays on the circle";
  EXPECT_DOUBLE_EQ(E(note).R(3), 10) << "the text size doubles";
  EXPECT_EQ(Step(), 1);
}

// The copy stays in place and keeps its color; just the layer changes to the current one. An
// element already on the current layer is refused, since its copy would lie on it unnoticed.
TEST_F(MoveCopyTest, SingleCopyBringsAnElementOfAnotherLayerToTheCurrentOne) {
  // The new layer must get index 1, because the element is put on it by that number below.
  ASSERT_EQ(jv::AddLayer(d(), "second"), 1);
  const int here = jv::AddLineElement(d(), 3, 0, 1, 0, 0, 10, 0);
  const int there = jv::AddCircleElement(d(), 5, 0, 1, 4, 4, 2);
  E(there).Layer = 1;
  Run(8160);
  Pick(here, 5, 0);
  EXPECT_EQ(LastMessage(), "T8162");
  EXPECT_EQ(Step(), 1);
  Pick(there, 6, 4);
  ASSERT_EQ(d().Elements.size(), 3u);
  EXPECT_EQ(E(2).Layer, d().CurrentLayer);
  EXPECT_EQ(E(2).Color, 5);
  EXPECT_DOUBLE_EQ(E(2).R(0), 4);
  EXPECT_DOUBLE_EQ(E(2).R(2), 2);
  jv::UndoEdit(d());
  EXPECT_EQ(E(2).Deleted, 1);
}

// One pick on a side takes the whole closed chain of four lines. The elements 0 to 4 exist
// beforehand, so the copies are 5 to 8, and a single undo removes the four together.
TEST_F(MoveCopyTest, ContourCopyCopiesTheChainedContourToTheCurrentLayer) {
  ASSERT_EQ(jv::AddLayer(d(), "second"), 1);
  const int a = jv::AddLineElement(d(), 3, 0, 1, 0, 0, 100, 0);
  jv::AddLineElement(d(), 3, 0, 1, 100, 0, 100, 50);
  jv::AddLineElement(d(), 3, 0, 1, 100, 50, 0, 50);
  jv::AddLineElement(d(), 3, 0, 1, 0, 50, 0, 0);
  const int mine = jv::AddLineElement(d(), 3, 0, 1, 0, 200, 10, 200);
  for (int i = 0; i < 4; ++i) E(i).Layer = 1;
  Run(8170);
  Pick(mine, 5, 200);
  EXPECT_EQ(LastMessage(), "T8172");
  Pick(a, 50, 1);
  ASSERT_EQ(d().Elements.size(), 9u);
  for (int i = 5; i < 9; ++i) EXPECT_EQ(E(i).Layer, 0) << i;
  EXPECT_EQ(Step(), 1) << "restarted";
  jv::UndoEdit(d());
  for (int i = 5; i < 9; ++i) EXPECT_EQ(E(i).Deleted, 1) << i;
}

// The side of the line or circle on which the pick lies decides the direction of the offset. The
// source line has a line type of its own, which lets the test see that the copy follows the pen
// and not the source.
TEST_F(MoveCopyTest, OffsetMakesParallelCopiesOnTheSideOfTheClickInTheCurrentPen) {
  const int line = jv::AddLineElement(d(), 5, 2, 2, 0, 0, 100, 0);
  const int circle = jv::AddCircleElement(d(), 5, 0, 1, 0, 50, 3);
  Run(8120);
  Point(1, 1);
  EXPECT_EQ(Step(), 1) << "only a typed distance is taken";
  Count(0.0005);
  EXPECT_EQ(LastMessage(), "T8122");
  Count(10);
  ASSERT_EQ(Step(), 2);
  Pick(line, 50, 3);  // above the left-to-right line
  ASSERT_EQ(d().Elements.size(), 3u);
  EXPECT_NEAR(E(2).R(1), 10, 1e-12);
  EXPECT_NEAR(E(2).R(3), 10, 1e-12);
  EXPECT_NEAR(E(2).R(2), 100, 1e-12);
  EXPECT_EQ(E(2).LineType, main_->PenLineType) << "the copy takes the current pen";
  // The distance of 10 still holds for this pick below the line, so the copy lies at y = -10.
  Pick(line, 50, -3);
  EXPECT_NEAR(E(3).R(1), -10, 1e-12);
  // At step 2 a typed number replaces the distance. Inside the circle a distance of 5 would give
  // the radius 3 - 5 = -2, which is refused; outside it gives 3 + 5 = 8.
  Count(5);
  Pick(circle, 1, 50);  // inside: radius 3 - 5
  EXPECT_EQ(LastMessage(), "T8124");
  EXPECT_EQ(d().Elements.size(), 4u);
  Pick(circle, 10, 50);
  EXPECT_DOUBLE_EQ(E(4).R(2), 8);
  EXPECT_EQ(Step(), 2) << "the command stays for the next pick";
}

}  // namespace
