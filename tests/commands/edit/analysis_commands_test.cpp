// The analysis commands driven through the dispatcher of a real main window
// and drawing window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/edit/analysis_text.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "core/model/undo_history.h"
#include "edit_window_fixture.h"
#include "tests/pi.h"

namespace {

// The text ids the windows are started with. In the expected reports a text reads as T and its id
// in hexadecimal, so T99011.0,2.0 is text 0x9901 followed by 1.0,2.0. The command numbers passed
// to Run are decimal.
std::vector<int> AnalysisTextIds() {
  std::vector<int> ids;
  for (int id = 0x200; id <= 0x206; ++id) ids.push_back(id);
  for (int id = 0x210; id <= 0x212; ++id) ids.push_back(id);
  for (int id = 0x220; id <= 0x22F; ++id) ids.push_back(id);
  for (int id : {0x9001, 0x9011, 0x9012, 0x9013, 0x9014, 0x9021, 0x9031, 0x9032, 0x9041, 0x9042, 0x9043, 0x9044,
                 0x9051, 0x9052, 0x9053, 0x9054, 0x9055, 0x9056, 0x9057, 0x9061, 0x9062, 0x9063, 0x9064})
    ids.push_back(id);
  for (int id = 0x9900; id <= 0x9960; ++id) ids.push_back(id);
  return ids;
}

class AnalysisTest : public EditWindowTest {
 protected:
  void SetUp() override {
    EditWindowTest::SetUp();
    StartWindows(AnalysisTextIds());
  }
  // This helper and the ones below return the index of the new element, or of the first one for a
  // shape of several. The tests pass that index to Pick.
  int Line(double x1, double y1, double x2, double y2, int lineType = 0) {
    return jv::AddLineElement(d(), 3, lineType, 1, x1, y1, x2, y2);
  }
  int Arc(double cx, double cy, double r, double s, double e) {
    return jv::AddArcElement(d(), 3, 0, 1, cx, cy, r, s, e);
  }
  int Circle(double cx, double cy, double r) { return jv::AddCircleElement(d(), 3, 0, 1, cx, cy, r); }
  // The four sides counter-clockwise from the lower one; its index.
  int Rectangle(double x0, double y0, double w, double h) {
    // Each side starts at the point where the one before it ended, so the four form a closed
    // chain.
    const int first = Line(x0, y0, x0 + w, y0);
    Line(x0 + w, y0, x0 + w, y0 + h);
    Line(x0 + w, y0 + h, x0, y0 + h);
    Line(x0, y0 + h, x0, y0);
    return first;
  }
  int Square(double x0, double y0, double side) { return Rectangle(x0, y0, side, side); }
  // A circle of radius 10 about (cx, 0) made of two half circles.
  int HalfCircles(double cx) {
    // The upper half comes first, so a pick at (cx, 9.9) lies near the element whose index is
    // returned.
    const int first = Arc(cx, 0, 10, 0, kPi);
    Arc(cx, 0, 10, kPi, 2 * kPi);
    return first;
  }
  // Two lines 3 and 4 long meeting at a right angle.
  int OpenChain(double x) {
    const int first = Line(x, 0, x + 3, 0);
    Line(x + 3, 0, x + 3, 4);
    return first;
  }
  // Stands for a pick that hits no element: the index is -1 and only the position counts. Both are
  // set before the event is sent, because the command handles it at once.
  void Snapped(double x, double y) {
    DrawForm->input.CurrentPoint = {x, y};
    DrawForm->input.PickedElement = -1;
    Send(jv::kEventSnappedPoint);
  }
  std::string Last() const { return LastMessage(); }
  // One command run from the start on a single pick; the report text.
  std::string PickReport(int command, int element, double x, double y) {
    // Old messages are dropped first, so that a report left by an earlier pick cannot be taken for
    // this one.
    ui_.messages.clear();
    Run(command);
    Pick(element, x, y);
    return Last();
  }
};

TEST(AnalysisNumberTextTest, TrimsTrailingZerosKeepingOne) {
  // Values are rounded to five decimals and then lose their trailing zeros, but one digit stays
  // after the point: 0.000004 rounds to zero and reads 0.0. GroupedText keeps the number of
  // decimals asked for and puts commas between thousands.
  const struct {
    double value;
    const char* text;
  } cases[] = {{12.5, "12.5"},       {3, "3.0"},           {0.000004, "0.0"},
               {-2.25, "-2.25"},     {1.234567, "1.23457"}, {1234.5678912, "1234.56789"}};
  for (const auto& c : cases) EXPECT_EQ(jv::edit::AnalysisNumberText(c.value), c.text) << c.value;
  EXPECT_EQ(jv::edit::GroupedText(1234.5, 5), "1,234.50000");
  EXPECT_EQ(jv::edit::GroupedText(314.159, 2), "314.16");
  EXPECT_EQ(jv::edit::GroupedText(1234567.891, 2), "1,234,567.89");
}

TEST_F(AnalysisTest, ElementReportsItsDataWithoutChangingTheDrawing) {
  const int point = jv::AddPointElement(d(), 1, 1, 2);
  EXPECT_EQ(PickReport(9000, point, 1, 2), "T9900,0\r\nT99011.0,2.0\r\nT9902T0221\r\nT99280,0\r\n");
  EXPECT_EQ(ui_.messages.back().icon, jv::MessageIcon::Information);
  EXPECT_EQ(Step(), 1) << "restarted";

  // Line angles run from 0 to 360, so pointing down gives 270 and not -90. A circle shows its
  // radius with the diameter in brackets. The quarter arc of radius 10 shows its length, 5 pi =
  // 15.70796. Colour 3 reads as text 0x223, while colour 16 has no text of its own. Line type 7
  // and width 9 read the same as type 0 and width 1.
  const struct {
    int element;
    std::vector<std::string> parts;
  } cases[] = {
      {Line(0, 0, 10, 10), {"T990645.0\xDF\r\n", "T990714.14214\r\n", "T9902T0200,T0210,T0223\r\n"}},
      {Line(0, 0, 0, -5), {"T9906270.0\xDF\r\n"}},
      {Line(0, 0, -5, 0), {"T9906180.0\xDF\r\n"}},
      {Circle(0, 0, 2.5), {"T99102.5 (5.0)\r\n"}},
      {Arc(0, 0, 10, 0, kPi / 2), {"T99120.0\xDF\r\n", "T991390.0\xDF\r\n", "T991415.70796\r\n"}},
      {jv::AddPointElement(d(), 16, 1234.5678912, 0), {"T99011234.56789,0.0\r\n", "T9902Non Color Code"}},
      {jv::AddLineElement(d(), 3, 7, 9, 0, 0, 1, 0), {"T9902T0200,T0210,T0223"}},
  };
  for (const auto& c : cases) {
    // Only parts of the report are compared, so each case can name just the lines that matter for
    // it.
    const std::string report = PickReport(9000, c.element, 0, 0);
    for (const auto& part : c.parts) EXPECT_NE(report.find(part), std::string::npos) << report << " / " << part;
  }

  jv::ModelSettings settings;
  const int note = jv::AddTextElement(d(), settings, 5, 0, 0, 0, 3, "abc", "", 1);
  const std::string noteReport = PickReport(9000, note, 0, 0);
  EXPECT_NE(noteReport.find("T9926\r\nT9902T0225\r\n"), std::string::npos) << noteReport;
  EXPECT_EQ(noteReport.find("T0200"), std::string::npos) << "a note has no line type";
  // Checked after all the reports, so it covers each kind of element picked above.
  EXPECT_FALSE(d().Modified);
  EXPECT_TRUE(d().UndoList.empty());
}

TEST_F(AnalysisTest, ElementCountsTheLiveUsesOfASymbolOnTheCurrentPage) {
  ASSERT_EQ(jv::AddLayer(d(), "hidden"), 1);
  const int first = jv::AddSymbolElement(d(), 0, 0, 0, 1, "PART.SYM");
  const int hidden = jv::AddSymbolElement(d(), 5, 0, 0, 1, "PART.SYM");
  // The symbol is moved to layer 1 before that layer is hidden. It still counts, so the expected
  // number after T9918 is 2: this one and the picked one. The deleted symbol and the one with
  // another name are left out.
  E(hidden).Layer = 1;
  jv::SetLayerVisible(d(), 1, false);
  const int deleted = jv::AddSymbolElement(d(), 9, 0, 0, 1, "PART.SYM");
  E(deleted).Deleted = 1;
  jv::AddSymbolElement(d(), 9, 0, 0, 1, "OTHER.SYM");
  const std::string report = PickReport(9000, first, 0, 0);
  EXPECT_NE(report.find("T9916PART.SYM\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("T99182\r\nT9928"), std::string::npos) << report;
}

TEST_F(AnalysisTest, ElementBeepsAtArrowsAndRestartsOnOtherEvents) {
  const int arrow = jv::AddArrowElement(d(), 3, 1, 0, 0, 10, 0, 1);
  Run(9000);
  // The pick reaches the command, which answers with a beep instead of a report and waits for
  // another pick.
  Pick(arrow, 0, 0);
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(Step(), 1);
  EXPECT_TRUE(ui_.messages.empty());
  Send(jv::kEventEnd);
  EXPECT_EQ(ui_.beeps, 2);
  EXPECT_EQ(Step(), 1) << "restarted at the pick step";
  EXPECT_EQ(DrawForm->input.PickMask, 0x23F);
}

TEST_F(AnalysisTest, DistanceBetweenPointsLinesAndCircles) {
  const int horizontal = Line(0, 0, 10, 0);
  const int vertical = Line(0, -10, 0, 10);
  const int parallel = Line(0, 3, 10, 3);
  const int circle = Circle(0, 0, 5);
  const int outer = Circle(0, 0, 8);
  const int left = Circle(50, 0, 2);
  const int right = Circle(60, 0, 2);
  const int high = Circle(100, 5, 2);
  const int ground = Line(90, 0, 110, 0);
  // Symbols and ellipses are measured from one point, the insertion point or the centre. The
  // ellipse is picked at (4, 0), yet its distance to (0, 2) is 2, counted from (0, 0).
  const int symbol = jv::AddSymbolElement(d(), 3, 4, 0, 1, "S.SYM");
  const int ellipse = jv::AddEllipseElement(d(), 3, 0, 1, 0, 0, 0.5, 4, 2, 0, 2 * kPi);
  struct Pk {
    int element;  // -1 a snapped point
    double x, y;
  };
  // Two lines that cross give the angle counter-clockwise from the first picked half to the
  // second, so a pick below the crossing or a swapped order turns 90 into 270. For a circle the
  // side nearest the pick counts: circles of radius 2 about 50 and 60 are 6 apart when picked at
  // 52 and 58, but 14 at 48 and 62. T9931 adds the distance from the centre, here 10.
  const struct {
    Pk a, b;
    const char* text;
  } cases[] = {
      {{-1, 0, 0}, {-1, 3, 4}, "T99305.00000 X3.00000 Y4.00000\r\n"},
      {{horizontal, 8, 0.1}, {vertical, 0.1, 6}, "T993290.00000\xDF\r\n"},
      {{horizontal, 8, 0.1}, {vertical, 0.1, -6}, "T9932270.00000\xDF\r\n"},
      {{vertical, 0.1, 6}, {horizontal, 8, 0.1}, "T9932270.00000\xDF\r\n"},
      {{horizontal, 5, 0}, {parallel, 5, 3}, "T99303.00000\r\n"},
      {{circle, 5, 0}, {-1, 7, 0}, "T99302.00000T99317.00000\r\n"},
      {{-1, 12, 0}, {circle, 5, 0}, "T99307.00000T993112.00000\r\n"},
      {{circle, 5, 0}, {-1, 2, 0}, "T99303.00000T99312.00000\r\n"},
      {{circle, 5, 0}, {-1, 0, 0}, "T99305.00000T99310.00000\r\n"},
      {{circle, 5, 0}, {outer, 8, 0}, "T99303.00000T99310.00000\r\n"},
      {{left, 52, 0}, {right, 58, 0}, "T99306.00000T993110.00000\r\n"},
      {{left, 48, 0}, {right, 62, 0}, "T993014.00000T993110.00000\r\n"},
      {{high, 100, 3.1}, {ground, 100, 0}, "T99303.00000\r\n"},
      {{ground, 100, 0}, {high, 100, 6.9}, "T99307.00000\r\n"},
      {{symbol, 3, 4}, {-1, 3, 0}, "T99304.00000 X0.00000 Y4.00000\r\n"},
      {{ellipse, 4, 0}, {-1, 0, 2}, "T99302.00000 X0.00000 Y2.00000\r\n"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so a case that reports nothing cannot pass on the message of the one
    // before.
    ui_.messages.clear();
    Run(9010);
    for (const Pk& p : {c.a, c.b}) {
      if (p.element < 0)
        Snapped(p.x, p.y);
      else
        Pick(p.element, p.x, p.y);
    }
    EXPECT_EQ(Last(), c.text) << c.a.element << " " << c.b.element;
    EXPECT_EQ(Step(), 1);
  }
  Run(9010);
  // The point lies on the circle, so the distance would be 0. The command shows T9014 in place of
  // a result and starts again.
  Pick(circle, 5, 0);
  Snapped(5, 0);
  EXPECT_EQ(Last(), "T9014") << "a point on the circle";
  EXPECT_EQ(Step(), 1);
  EXPECT_FALSE(d().Modified);
}

TEST_F(AnalysisTest, DistanceRefusesTheSameElementAndTheSameCircle) {
  const int a = Circle(0, 0, 5);
  const int b = Circle(0, 0, 5);
  const int c = Circle(20, 0, 5);
  const int twin = Circle(20.00003, 0, 5);
  Run(9010);
  Pick(a, 5, 0);
  // The same element twice is refused without losing the first pick.
  Pick(a, -5, 0);
  EXPECT_EQ(Last(), "T9013");
  EXPECT_EQ(Step(), 2) << "the second pick is asked for again";
  // This circle lies far from the first one, so the pick is accepted and the command is back at
  // its start when End arrives.
  Pick(twin, 25, 0);
  Send(jv::kEventEnd);
  EXPECT_EQ(ui_.beeps, 2) << "the error box beeps, then End";
  Run(9010);
  Pick(c, 25, 0);
  EXPECT_EQ(Step(), 2);
  Pick(twin, 25, 0);
  EXPECT_EQ(Last(), "T9013") << "centres within 0.00005: the same circle";
  EXPECT_EQ(Step(), 1) << "restarted";
  Run(9010);
  // These two share their centre exactly, and their equal radii leave a distance of 0. The answer
  // is T9014 and not the T9013 given for centres that are only nearly equal.
  Pick(a, 5, 0);
  Pick(b, 5, 0);
  EXPECT_EQ(Last(), "T9014") << "on top of each other: no distance";
  EXPECT_EQ(Step(), 1);
}

TEST_F(AnalysisTest, PerimeterOfClosedAndOpenContours) {
  // The square is added first, so its lower side is element 0, the index used in the picks. The
  // other shapes stand well apart along x so that no chain runs from one into another.
  Square(0, 0, 10);
  const int half = HalfCircles(100);
  const int open = OpenChain(200);
  // The sides add up to 2 * (300 + 317.25) = 1234.5, which brings in the comma between thousands.
  const int big = Rectangle(300, 0, 300, 317.25);
  EXPECT_EQ(PickReport(9020, 0, 5, 0.1), "T994040.00000mm\r\n");
  EXPECT_EQ(PickReport(9020, half, 100, 9.9), "T994062.83185mm\r\n");
  // A perimeter needs no closed contour: the open chain gives 3 + 4 = 7.
  EXPECT_EQ(PickReport(9020, open, 1, 0.1), "T99407.00000mm\r\n");
  EXPECT_EQ(PickReport(9020, big, 400, 0.1), "T99401,234.50000mm\r\n");
  EXPECT_EQ(Step(), 1);
  ui_.messages.clear();
  Run(9020);
  // The step is set by hand to bring the command to the point where it waits, without a real chain
  // search. An abandoned chain then restarts it with no message.
  main_->CommandStep = 2;  // waiting for the chain
  Send(jv::kEventChainAbandoned);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(Step(), 1);
}

TEST_F(AnalysisTest, AreaOfClosedContoursInThreeUnits) {
  Square(0, 0, 10);
  const int half = HalfCircles(100);
  // The chord runs from 200 to 210 and the arc below it closes the half disc. Its area is 25 pi /
  // 2 = 39.27.
  const int chord = Line(200, 0, 210, 0);
  Arc(205, 0, 5, kPi, 2 * kPi);
  const int rect = Rectangle(300, 0, 30, 50);
  const int open = OpenChain(400);
  const std::string square = PickReport(9030, 0, 5, 0.1);
  // 100 mm2 is 1 cm2 and 0.0001 m2, which two decimals show as 0.00. The literal is split before
  // 1.00 because a hexadecimal escape takes in all the hexadecimal digits that follow, so \x40
  // would swallow the 1.
  EXPECT_EQ(square, "T9950100.00 mm2\r\n\x81\x40\x81\x40\x81\x40" "1.00 cm2\r\n\x81\x40\x81\x40\x81\x40" "0.00 m2\r\n");
  EXPECT_EQ(ui_.messages.back().caption, main_->MessageCaption);
  EXPECT_EQ(PickReport(9030, half, 100, 9.9).substr(0, 20), "T9950314.16 mm2\r\n\x81\x40\x81");
  // Picking above or below the chord gives the same positive area, whichever way the contour is
  // followed.
  EXPECT_EQ(PickReport(9030, chord, 205, 0.1).substr(0, 10), "T995039.27");
  EXPECT_EQ(PickReport(9030, chord, 205, -0.1).substr(0, 10), "T995039.27");
  EXPECT_EQ(PickReport(9030, rect, 315, 0.1).substr(0, 13), "T99501,500.00");
  // An open chain encloses nothing, so a message takes the place of the report.
  EXPECT_EQ(PickReport(9030, open, 1, 0.1), "T9032");
  EXPECT_EQ(Step(), 1);
}

TEST_F(AnalysisTest, AreaOfASquareOfThreeHundredLines) {
  // The four sides are laid counter-clockwise, 75 short lines each.
  for (int side = 0; side < 4; ++side)
    for (int k = 0; k < 75; ++k) {
      // The end of one piece and the start of the next come from the same formula, so they agree
      // to the last bit and no gap appears along a side.
      const double a = 10.0 * k / 75, b = 10.0 * (k + 1) / 75;
      if (side == 0) Line(a, 0, b, 0);
      if (side == 1) Line(10, a, 10, b);
      if (side == 2) Line(10 - a, 10, 10 - b, 10);
      if (side == 3) Line(0, 10 - a, 0, 10 - b);
    }
  EXPECT_EQ(PickReport(9030, 0, 0.05, 0.01).substr(0, 11), "T9950100.00");
}

TEST_F(AnalysisTest, CentroidMarksTheCentreOfGravityWithAPoint) {
  Square(0, 0, 10);
  // The lower side is picked from inside and from outside the square. Both must give the same
  // centre, and each pick adds a new point of its own.
  for (double y : {0.1, -0.1}) {
    EXPECT_EQ(PickReport(9040, 0, 5, y), "T99605.00000,5.00000\r\n") << y;
    const auto& p = d().Elements.back();
    EXPECT_EQ(p.Type, jv::kPoint);
    EXPECT_EQ(p.Color, 1);
    EXPECT_NEAR(p.R(0), 4.9999999995, 1e-9);
    EXPECT_NEAR(p.R(1), 4.9999999995, 1e-9);
  }
  const std::size_t before = d().Elements.size();
  // Undo marks the point as deleted and leaves it in the list, which is why the number of elements
  // stays the same.
  jv::UndoEdit(d());
  EXPECT_EQ(d().Elements.back().Deleted, 1);
  EXPECT_EQ(d().Elements.size(), before);

  const int half = HalfCircles(100);
  // The two halves form a full circle, so the centre of gravity is its centre (100, 0). This shows
  // that arcs count with their curve, not just with their end points.
  PickReport(9040, half, 100, 9.9);
  EXPECT_NEAR(d().Elements.back().R(0), 100, 1e-6);
  EXPECT_NEAR(d().Elements.back().R(1), 0, 1e-6);

  const int open = OpenChain(200);
  const std::size_t count = d().Elements.size();
  // A refused contour must leave no point behind, so the number of elements is compared as well as
  // the message.
  EXPECT_EQ(PickReport(9040, open, 1, 0.1), "T9042");
  EXPECT_EQ(d().Elements.size(), count);
}

TEST_F(AnalysisTest, CentroidRefusesTooManyVerticesAndNoArea) {
  // 170 half circles of radius 1 in a row, closed below by three lines.
  for (int k = 0; k < 170; ++k) Arc(1 + 2 * k, 0, 1, 0, kPi);
  // The half circles have their feet on y = 0 from x = 0 to 340. These three lines lead from the
  // last foot back to the first and make a closed contour of 173 elements.
  Line(340, 0, 340, -5);
  Line(340, -5, 0, -5);
  Line(0, -5, 0, 0);
  std::size_t count = d().Elements.size();
  EXPECT_EQ(PickReport(9040, 0, 1, 0.9), "T9043");
  EXPECT_EQ(d().Elements.size(), count);

  // A sliver: a line out and back along an arc of no width.
  d().Elements.clear();
  Line(0, 0, 10, 0);
  // The triangle is 10 long and 0.000001 high, an area of 0.000005. It is closed but counts as
  // having no area, so the command stops with T9044.
  Line(10, 0, 5, 0.000001);
  Line(5, 0.000001, 0, 0);
  count = d().Elements.size();
  EXPECT_EQ(PickReport(9040, 0, 5, 0.1), "T9044");
  EXPECT_EQ(d().Elements.size(), count);
}

TEST_F(AnalysisTest, RepairToleranceMustLieBetweenAThousandthAndOne) {
  Run(9050);
  // A refused value leaves the command at its first step, so the second one can be typed without
  // starting it again.
  for (double v : {0.0009, 1.0001}) {
    Typed(v);
    EXPECT_EQ(Last(), "T9052") << v;
    EXPECT_EQ(Step(), 1);
  }
  // Both limits belong to the allowed range. An accepted value is kept as the repair gap and moves
  // the command on to the pick.
  for (double v : {0.001, 1.0}) {
    Run(9050);
    Typed(v);
    EXPECT_EQ(Step(), 2) << v;
    EXPECT_EQ(DrawForm->input.PickMask, 0x0A);
    EXPECT_DOUBLE_EQ(main_->RepairGap(), v);
  }
}

TEST_F(AnalysisTest, RepairMakesExactCornersAsOneUndoGroup) {
  // Each line sticks out 0.05 past the corner at both ends. That is within the tolerance of 0.1
  // typed below.
  Line(-0.05, 0, 10.05, 0);
  Line(10, -0.05, 10, 5.05);
  Line(10.05, 5, -0.05, 5);
  Line(0, 5.05, 0, -0.05);
  // A copy of the elements, since the repair changes them in place.
  const std::vector<jv::tgDrawBase> original(d().Elements.begin(), d().Elements.end());
  Run(9050);
  Typed(0.1);
  Pick(0, 5, 0.01);
  // The text 0x9056, the number 5 and the text 0x9057. Four corners give 5 because one joint of
  // the closed chain is counted twice.
  EXPECT_EQ(Last(), "T90565T9057");
  EXPECT_EQ(ui_.messages.back().icon, jv::MessageIcon::Information);
  const double corners[4][4] = {{0, 0, 10, 0}, {10, 0, 10, 5}, {10, 5, 0, 5}, {0, 5, 0, 0}};
  for (int i = 0; i < 4; ++i)
    for (int v = 0; v < 4; ++v) EXPECT_NEAR(E(i).R(v), corners[i][v], 1e-12) << i << " " << v;
  EXPECT_EQ(Step(), 1);
  // A single undo has to bring back all four lines, down to the exact coordinates.
  jv::UndoEdit(d());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(E(i).Geometry, original[i].Geometry) << i;
}

TEST_F(AnalysisTest, RepairLeavesMeetingContoursAloneAndRefusesOpenOnes) {
  Line(0, 0, 10, 0);
  // The gap of 0.00005 is far below the tolerance but already counts as meeting, so nothing is
  // moved, reported or kept for undo.
  Line(10, 0.00005, 10, 5);
  Line(10, 5, 0, 5);
  Line(0, 5, 0, 0);
  Run(9050);
  Typed(0.1);
  Pick(0, 5, 0.01);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(d().UndoList.empty());
  const int open = OpenChain(100);
  // The command is back at its first step after the run above and takes a new tolerance straight
  // away.
  Typed(0.1);
  Pick(open, 1, 0.01);
  EXPECT_EQ(Last(), "T9054");
  EXPECT_TRUE(d().UndoList.empty());
}

TEST_F(AnalysisTest, RepairJoinsLinesToArcs) {
  // A half disc whose chord stops 0.05 short of the arc's end.
  Line(-10, 0, 9.95, 0);
  Arc(0, 0, 10, 0, kPi);
  Run(9050);
  Typed(0.1);
  Pick(0, 0, -0.01);
  EXPECT_EQ(Last(), "T90562T9057") << "the short joint, counted twice";
  // The larger and the smaller x are compared, so the check holds even if the line comes out with
  // its ends swapped.
  EXPECT_NEAR(std::max(E(0).R(0), E(0).R(2)), 10, 1e-9) << "extended to the arc's end";
  EXPECT_NEAR(std::min(E(0).R(0), E(0).R(2)), -10, 1e-9);
  EXPECT_NEAR(E(1).R(3), 0, 1e-9);

  // The chord passes 0.05 below the circle's lowest point: its end moves to
  // the foot of the centre and the arc turns towards it.
  d().Elements.clear();
  d().UndoList.clear();
  Arc(0, 0, 10, kPi, 1.5 * kPi);
  // The line lies 10.05 from the centre of a circle of radius 10, so the two have no common point
  // to be joined at. The foot (0, -10.05) is straight below the centre, and the end angle of the
  // arc stays at 1.5 pi.
  Line(-0.05, -10.05, 10, -10.05);
  Line(10, -10.05, 10, 0);
  Line(10, 0, -10, 0);
  ui_.messages.clear();
  Run(9050);
  Typed(0.1);
  Pick(1, 5, -10.0);
  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_NEAR(E(1).R(0), 0, 1e-9);
  EXPECT_NEAR(E(1).R(1), -10.05, 1e-9);
  EXPECT_NEAR(E(0).R(4), 1.5 * kPi, 1e-9);
}

TEST_F(AnalysisTest, RepairLeavesArcsOfOneCircleAndSwapsReversedLines) {
  // The gap of 0.005 radians at radius 10 is 0.05 long, within the tolerance, so it is the shared
  // circle and not the distance that stops the repair.
  Arc(0, 0, 10, 0, kPi - 0.005);
  Arc(0, 0, 10, kPi, 2 * kPi);
  Run(9050);
  Typed(0.1);
  Pick(0, 0, 9.99);
  EXPECT_TRUE(ui_.messages.empty()) << "concentric arcs cannot be joined";
  EXPECT_TRUE(d().UndoList.empty());

  d().Elements.clear();
  // The line overshoots the corner at (0, 0) by 0.05, which gives this contour a joint to repair
  // besides the reversed line.
  Line(-0.05, 0, 10, 0);
  Line(10, 5, 10, 0);  // runs against the chain
  Line(10, 5, 0, 5);
  Line(0, 5, 0, 0);
  Run(9050);
  Typed(0.1);
  Pick(0, 5, 0.01);
  EXPECT_EQ(Last(), "T90562T9057");
  EXPECT_NEAR(E(1).R(1), 0, 1e-12) << "the line now starts where the chain enters it";
  EXPECT_NEAR(E(1).R(3), 5, 1e-12);
}

TEST_F(AnalysisTest, RepairRefusesAChainWithoutRoomForTheWrapEntries) {
  for (int k = 0; k < 2997; ++k) Line(k, 0, k + 1, 0);
  // The closing line makes 2998 elements and ends 0.0001 from the start. The chain is complete,
  // but the repair also needs entries that repeat its beginning behind its end, and there is no
  // room for those.
  Line(2997, 0, 0, 0.0001);
  Run(9050);
  Typed(0.1);
  Pick(0, 0.5, 0.00001);
  EXPECT_EQ(Last(), "T9055");
  // Unlike the other refusals in these repair tests, this one leaves the command at step 3.
  EXPECT_EQ(Step(), 3);
  EXPECT_TRUE(d().UndoList.empty());
}

TEST_F(AnalysisTest, DuplicatesCoveredByTheCurrentLayerAreDeleted) {
  ASSERT_EQ(jv::AddLayer(d(), "other"), 1);
  // Runs the command on the elements drawn just before and compares the indices of those deleted.
  // It then empties the drawing, so that each case counts from index 0 again.
  auto run = [&](const char* name, const std::vector<int>& expected) {
    ui_.messages.clear();
    ui_.answers.clear();
    Run(9060);
    Send(jv::kEventYes);
    std::vector<int> gone;
    for (int i = 0; i < static_cast<int>(d().Elements.size()); ++i)
      if (E(i).Deleted) gone.push_back(i);
    EXPECT_EQ(gone, expected) << name;
    d().Elements.clear();
    d().UndoList.clear();
  };
  // Done without the helper, because the message and the undo are checked before the drawing is
  // emptied. Of two equal lines on the same layer, the one with the higher index goes.
  Line(0, 0, 10, 0);
  Line(0, 0, 10, 0);
  ui_.messages.clear();
  Run(9060);
  Send(jv::kEventYes);
  EXPECT_EQ(Last(), "T90621T9063");
  EXPECT_EQ(E(1).Deleted, 1);
  jv::UndoEdit(d());
  EXPECT_EQ(E(1).Deleted, 0);
  d().Elements.clear();
  d().UndoList.clear();

  Line(0, 0, 10, 0);
  E(Line(0, 0, 10, 0)).Layer = 1;
  // The layers are exchanged, so the line with the lower index is now the one off the current
  // layer. It goes, which shows that the layer weighs more than the index.
  E(0).Layer = 1, E(1).Layer = 0;
  run("copy on another layer, lower index", {0});
  // A line goes when a longer one covers it completely, here even though it was drawn first. In
  // the next case 2 to 12 reaches past 10, so both lines stay.
  Line(2, 0, 5, 0);
  Line(0, 0, 10, 0);
  run("short line on a long one", {0});
  Line(2, 0, 12, 0);
  Line(0, 0, 10, 0);
  run("line sticking out", {});
  // Covering works in one direction only: a line of type 6 cannot remove a solid one, but a solid
  // one can remove it.
  Line(0, 0, 10, 0, 6);
  Line(2, 0, 5, 0);
  run("auxiliary line covers nothing", {});
  Line(0, 0, 10, 0);
  Line(2, 0, 5, 0, 6);
  run("solid covers auxiliary", {1});
  Circle(0, 0, 5);
  // A difference of 0.0000001 in the radius is enough to keep both circles, while points may lie
  // 0.00004 apart and still count as the same.
  Circle(0, 0, 5.0000001);
  run("radii differ", {});
  jv::AddPointElement(d(), 1, 0, 0);
  jv::AddPointElement(d(), 1, 0.00004, 0);
  run("points close", {1});
  jv::AddPointElement(d(), 1, 0, 0);
  jv::AddPointElement(d(), 1, 0.0001, 0);
  run("points apart", {});
  // The arc from 45 to 60 degrees lies inside the one from 0 to 90 on the same circle, so it is
  // covered like a short line on a long one.
  Arc(0, 0, 5, kPi / 4, kPi / 3);
  Arc(0, 0, 5, 0, kPi / 2);
  run("arc inside an arc", {0});
  jv::AddSymbolElement(d(), 0, 0, 0, 1, "S.SYM");
  jv::AddSymbolElement(d(), 0, 0, 0, 2, "S.SYM");
  run("symbol scales differ", {});
  Line(0, 0, 10, 0);
  E(Line(0, 0, 10, 0)).Page = 1;
  run("other page", {});
}

TEST_F(AnalysisTest, DuplicateDeletionReportsNothingFoundAndNoChangesNothing) {
  Line(0, 0, 10, 0);
  Line(0, 0, 10, 0);
  Run(9060);
  // An event that is no answer beeps and leaves the question open, so the No sent next still
  // reaches it.
  Send(jv::kEventFreePoint);
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(Step(), 1);
  Send(jv::kEventNo);
  EXPECT_EQ(E(1).Deleted, 0);
  EXPECT_TRUE(ui_.messages.empty());
  // With one line left there is nothing to find. The command says so with T9064 and makes no undo
  // entry.
  d().Elements.pop_back();
  Run(9060);
  Send(jv::kEventYes);
  EXPECT_EQ(Last(), "T9064");
  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_EQ(ui_.messages.back().caption, main_->MessageCaption);
  EXPECT_TRUE(d().UndoList.empty());
}

}  // namespace
