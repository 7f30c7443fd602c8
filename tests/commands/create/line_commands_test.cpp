// The basic line commands and the lines in a fixed direction.
#include <numbers>

#include "create_fixture.h"

namespace {

using namespace create_test;

using LineCommands = CreateTest;

// Follows a line from first to second point: the first becomes the base of the rubber band, the
// second stores the line with the pen's type and width in a single undo entry. Afterwards the
// rubber band is gone and the command waits at step 1 for the next line.
TEST_F(LineCommands, TwoPointLineWithThePen) {
  host.penType = 2;
  host.penWidth = 3;
  Start(2000);
  EXPECT_EQ(host.hint, Hint(0x2001));
  Snap(0, 0);
  EXPECT_EQ(host.hint, Hint(0x2002));
  EXPECT_EQ(form.input.InputFlags, 0x15);
  EXPECT_EQ(form.input.BasePoint.x, 0);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewLine);
  Snap(10, 0);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 0, 0, 10, 0);
  EXPECT_EQ(made[0].LineType, 2);
  EXPECT_EQ(made[0].LineWidth, 3);
  EXPECT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(form.input.PreviewKind, 0);
  EXPECT_EQ(host.step, 1);
}

// Ends 0.0001 apart are two points, but the store refuses any line under
// 0.001: it was dropped without a word and the command restarted. The
// command says why and waits for another end, as for a line of no length.
TEST_F(LineCommands, LineShorterThanTheStoreTakesIsRefusedWithItsReason) {
  Start(2000);
  Snap(0, 0);
  Snap(0.0001, 0);
  EXPECT_TRUE(Made(0).empty());
  EXPECT_TRUE(form.drawing.UndoList.empty());
  EXPECT_EQ(ui.messages.size(), 1u) << "the reason";
  // Step 2 means that the first point is kept and only the end has to be given again.
  EXPECT_EQ(host.step, 2);
}

TEST_F(LineCommands, ChainMakesOneUndoGroupPerSegment) {
  Start(2020);
  Snap(0, 0);
  Snap(10, 0);
  // The second segment starts at (10, 0), the end of the one before, although the base point of
  // the input still holds the first point. The two must not be taken for each other.
  Free(10, 5);
  EXPECT_EQ(host.step, 2);
  EXPECT_EQ(form.input.BasePoint.x, 0) << "the anchor stays the chain's first point";
  // Ending the chain adds no closing segment; the two lines made so far stay.
  Event(jv::kEventEnd);
  EXPECT_EQ(host.step, 1);
  auto made = Made(0);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_LINE(made[0], 0, 0, 10, 0);
  EXPECT_LINE(made[1], 10, 0, 10, 5);
  // One undo takes back only the last segment, so a slip at the end of a long chain does not cost
  // the whole chain.
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 0, 0, 10, 0);
}

TEST_F(LineCommands, RectangleSidesInOrder) {
  Start(2030);
  Snap(1, 2);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewRectangle);
  Snap(4, 6);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 4u);
  // The sides run round from the first corner by way of (4, 2), (4, 6) and (1, 6), each starting
  // where the one before ended.
  EXPECT_LINE(made[0], 1, 2, 4, 2);
  EXPECT_LINE(made[1], 4, 2, 4, 6);
  EXPECT_LINE(made[2], 4, 6, 1, 6);
  EXPECT_LINE(made[3], 1, 6, 1, 2);
  EXPECT_TRUE(ui.messages.empty());
  for (const auto& u : form.drawing.UndoList) EXPECT_EQ(u.UndoKind, 10);
  // The sides have undo entries of their own, yet a single undo call must remove all four
  // together.
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_TRUE(Made(0).empty());
}

// The sides of no length are left out, and the box says so.
TEST_F(LineCommands, FlatRectangleIsTwoCoincidentLines) {
  Start(2030);
  Snap(0, 0);
  // Both corners lie at y = 0, so the two upright sides would run from a point to itself. The
  // other two cover the same stretch in opposite directions.
  Snap(5, 0);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_LINE(made[0], 0, 0, 5, 0);
  EXPECT_LINE(made[1], 5, 0, 0, 0);
  EXPECT_EQ(form.drawing.UndoList.size(), 2u);
  EXPECT_EQ(ui.messages.size(), 1u) << "the sides left out";
}

// One way of giving the end of a line that starts at (1, 1): cursor is where the click falls, and
// end is where the line must stop.
struct OrthoRow {
  const char* name;
  int picked;  // 0 none, 2 circle the axis misses, 3 point
  Pt cursor;
  Pt end;
};

class OrthoTable : public CreateTest, public testing::WithParamInterface<OrthoRow> {};

TEST_P(OrthoTable, EndIsOnTheAxisThroughTheFirstPoint) {
  const OrthoRow& r = GetParam();
  // Circle and point are made for every row, used or not, so that the new line is always found
  // from index 2.
  const int circle = Circle(3, 20, 2);
  const int point = PointAt(6, 7);
  Start(2010);
  Snap(1, 1);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewOrthoLine);
  if (r.picked == 0) Free(r.cursor.x, r.cursor.y);
  if (r.picked == 2) Pick(circle, r.cursor.x, r.cursor.y);
  if (r.picked == 3) Pick(point, r.cursor.x, r.cursor.y);
  const auto made = Made(2);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 1, 1, r.end.x, r.end.y);
}

// From (1, 1) the cursor (4, 4) is 3 off both ways and the tie goes vertical; (5, 4) is 4 off
// sideways and goes horizontal. For the picked point its own place (6, 7) counts, 5 sideways
// against 6 up, not the click. In the circle row the cursor (9, 2) alone would give a horizontal
// line.
INSTANTIATE_TEST_SUITE_P(
    Ends, OrthoTable,
    testing::Values(OrthoRow{"EqualOffsetsGoVertical", 0, {4, 4}, {1, 4}},
                    OrthoRow{"WiderOffsetGoesHorizontal", 0, {5, 4}, {5, 1}},
                    OrthoRow{"PointOffTheAxisIsProjected", 3, {1.5, 9}, {1, 7}},
                    // The centre (3, 20) lies further off vertically: the line turns vertical.
                    OrthoRow{"MissedCircleGivesItsCentreProjected", 2, {9, 2}, {1, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineCommands, OrthoToASlantedLineEndsOnItBeyondItsSegment) {
  const int slanted = Line(10, 0, 11, 1);  // y = x - 10
  Start(2010);
  Snap(0, 5);
  // The click is 10.5 off sideways and 4.5 down from (0, 5). The line y = 5 meets y = x - 10 at x
  // = 15, past the segment's end at x = 11.
  Pick(slanted, 10.5, 0.5);  // further off sideways: horizontal y = 5
  const auto made = Made(1);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 0, 5, 15, 5);
}

TEST_F(LineCommands, AngleLineEndsAtTheFootOfTheClick) {
  Start(2040);
  EXPECT_EQ(host.hint, Hint(0x2041));
  EXPECT_EQ(form.input.PickMask, 0x02);
  EXPECT_EQ(form.input.InputFlags, 0x08);
  Typed(30);
  // No value is offered on the first use, as no direction has been given yet.
  EXPECT_FALSE(host.repeat);
  EXPECT_EQ(host.hint, Hint(0x2042));
  EXPECT_EQ(form.input.InputFlags, 0x11);
  TypedXY(0, 0);  // typed coordinates are a start point here
  EXPECT_EQ(host.hint, Hint(0x2043));
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewAngleLine);
  Free(4, 4);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  // The foot of (4, 4) on the 30 degree line: length 4cos30 + 4sin30.
  const double len = 4 * std::sqrt(3.0) / 2 + 2;
  // With len = 5.46 the end comes to about (4.73, 2.73), the point of the line nearest to the
  // click.
  EXPECT_LINE(made[0], 0, 0, len * std::sqrt(3.0) / 2, len / 2);
  EXPECT_EQ(host.step, 1);
  // The offer is optional, so it is checked for a value before being read.
  ASSERT_TRUE(host.repeat);
  EXPECT_NEAR(*host.repeat, 30, 1e-9) << "the next use offers the last direction";
}

TEST_F(LineCommands, AngleOfFourHundredWorksAsForty) {
  Start(2040);
  Typed(400);
  Snap(0, 0);
  Free(10, 0);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  // 400 - 360 = 40 degrees. The click at (10, 0) projects to a length of 10 cos 40 = 7.66, so the
  // line ends near (5.87, 4.92).
  const double a = 40 * std::numbers::pi / 180, len = 10 * std::cos(a);
  EXPECT_LINE(made[0], 0, 0, len * std::cos(a), len * std::sin(a));
}

TEST_F(LineCommands, AngleFromAPickedLineAndAStartTangentToACircle) {
  const int dir = Line(5, 5, 5, -5);  // pointing down: 270 degrees
  const int circle = Circle(0, 0, 2);
  Start(2040);
  Pick(dir, 5, 0);
  // The angle follows the line from its first end to its second. Drawn from (5, -5) to (5, 5) the
  // same line would give 90 degrees.
  EXPECT_NEAR(form.input.CommandAngle, 3 * std::numbers::pi / 2, 1e-12);
  // Vertical lines touch this circle at (-2, 0) and (2, 0); the click at x = 2.5 chooses the
  // second.
  Pick(circle, 2.5, 0);  // the touching point of a vertical line nearer the click
  Free(2, -7);
  const auto made = Made(2);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 2, 0, 2, -7);
}

TEST_F(LineCommands, RelativeAngleRefusesHalfTurnsAndTakes179Point9) {
  const int base = Line(0, 0, 10, 0);
  Start(2050);
  EXPECT_EQ(host.hint, Hint(0x2051));
  Pick(base, 5, 0);
  EXPECT_EQ(host.hint, Hint(0x2052));
  ASSERT_TRUE(host.repeat);
  EXPECT_EQ(*host.repeat, 0);
  // Both half turns are refused, each with a message, and the command stays at step 2 with its
  // offer.
  for (double refused : {180.0, -180.0}) {
    Typed(refused);
    EXPECT_EQ(host.step, 2);
    EXPECT_TRUE(host.repeat) << "the offer stays";
  }
  // The count is asserted first because the next line reads the second message by index.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "relative angle");
  Typed(90);
  EXPECT_EQ(host.hint, Hint(0x2054));
  EXPECT_FALSE(host.repeat);
  Snap(1, 1);
  EXPECT_EQ(host.hint, Hint(0x2055));
  // 90 degrees from the horizontal base gives an upright line through (1, 1), so the click at (3,
  // 6) supplies only its height and the end is (1, 6).
  Snap(3, 6);
  const auto made = Made(1);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 1, 1, 1, 6);
  Start(2050);
  Pick(base, 5, 0);
  EXPECT_EQ(*host.repeat, 90);
  Typed(179.9);
  EXPECT_EQ(host.step, 3);
}

// One command that takes its direction from a picked line. Its three prompts have ids that follow
// each other, so a row stores only the number before the first.
struct DirectionRow {
  const char* name;
  int command;
  int prompts;  // the first prompt's id less one
  Pt cursor;
  Pt end;
};

class DirectionTable : public CreateTest, public testing::WithParamInterface<DirectionRow> {};

TEST_P(DirectionTable, LineRunsInThePickedDirection) {
  const DirectionRow& r = GetParam();
  const int base = Line(0, 0, 3, 3);  // 45 degrees
  Start(r.command);
  EXPECT_EQ(host.hint, Hint(r.prompts + 1));
  Pick(base, 1, 1);
  EXPECT_EQ(host.hint, Hint(r.prompts + 2));
  Snap(10, 0);
  EXPECT_EQ(host.hint, Hint(r.prompts + 3));
  Free(r.cursor.x, r.cursor.y);
  const auto made = Made(1);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LINE(made[0], 10, 0, r.end.x, r.end.y);
}

// The offset from (10, 0) is projected on the direction. Parallel: (4, 2) on (1, 1) gives 6 / 2 =
// 3 steps, to (13, 3). Perpendicular: (-4, 6) on (-1, 1) gives 10 / 2 = 5 steps, to (5, 5).
INSTANTIATE_TEST_SUITE_P(Commands, DirectionTable,
                         testing::Values(DirectionRow{"Parallel", 2060, 0x2060, {14, 2}, {13, 3}},
                                         DirectionRow{"Perpendicular", 2070, 0x2070, {6, 6}, {5, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineCommands, ParallelEndOnASlantedLineAndOnAPoint) {
  const int base = Line(0, 0, 10, 0);
  const int slanted = Line(20, -1, 21, 1);  // crosses y = 2 at x = 21.5
  const int point = PointAt(7, -4);
  Start(2060);
  Pick(base, 5, 0);
  Snap(0, 2);
  // The click falls on the line's lower end, but the end of the new line is where the two lines
  // cross, even though the picked segment stops at y = 1.
  Pick(slanted, 20, -1);
  Start(2060);
  Pick(base, 5, 0);
  Snap(0, 2);
  // A picked point is dropped square onto the line y = 2, so (7, -4) gives (7, 2).
  Pick(point, 7, -4);
  const auto made = Made(3);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_LINE(made[0], 0, 2, 21.5, 2);
  EXPECT_LINE(made[1], 0, 2, 7, 2);
}

}  // namespace

namespace {

using create_test::CreateTest;

// A command button or Escape in the middle of a line leaves nothing behind.
TEST_F(CreateTest, StartEventAbandonsTheLineAndItsRubberBand) {
  Start(2000);
  Snap(0, 0);
  ASSERT_EQ(form.input.PreviewKind, jv::kPreviewLine);
  // The command starts again while its first point is set. Both the rubber band and that point
  // have to be forgotten.
  Start(2000);
  EXPECT_EQ(form.input.PreviewKind, 0);
  EXPECT_EQ(host.step, 1);
  EXPECT_EQ(host.hint, Hint(0x2001));
  // Had (0, 0) been kept, this point would have completed a line from there to (5, 5).
  Snap(5, 5);
  EXPECT_TRUE(Made(0).empty()) << "the new operation starts from its first point";
  EXPECT_TRUE(form.drawing.UndoList.empty());
}

}  // namespace
