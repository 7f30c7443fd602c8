/*
 * Builds annotation records by hand, expands them into drawing primitives and compares the result
 * with worked-out coordinates. A record is a type plus values written at fixed byte offsets, so
 * the offsets used here have to match the ones the expanders read. The fixture supplies the target
 * and the buffer the primitives land in. Expected lists follow drawing order, so a change of order
 * in an expander shows up here even when the picture stays the same.
 */
#include "core/display/annotation_expansion.h"

#include "expansion_fixture.h"
#include "tests/pi.h"

#include <numbers>

namespace {

using jv::tgDrawBase;

// Reals take 8 bytes, so the two points fill bytes 0 to 31; callers add their own fields from byte
// 32 on.
tgDrawBase TwoPoints(uint8_t type, DPoint a, DPoint b) {
  tgDrawBase e;
  e.Type = type;
  e.SetReal(0, a.x), e.SetReal(8, a.y);
  e.SetReal(16, b.x), e.SetReal(24, b.y);
  return e;
}

// Balloon about (0, 0) of radius 10, its leader to (30, 0) without a head.
tgDrawBase Balloon() {
  tgDrawBase e = TwoPoints(jv::kBalloon, {0, 0}, {30, 0});
  e.SetReal(32, 10);
  return e;
}

struct BalloonCase {
  const char* name;
  const char* text;
  std::vector<Prim> texts;  // between the leader and the circle
};

// Heights are given at a size factor of 2: each text primitive holds q / 2.
const BalloonCase kBalloons[] = {
    // one byte: c = 13 high, centred
    {"one_byte", "5", {Text(-3.25, -6.5, 0, 6.5, "5")}},
    // two bytes: 13 high and 13 wide
    {"two_bytes", "12", {Text(-6.5, -6.5, 0, 6.5, "12")}},
    // m = 2: w = q = 7; upper base 0.3 above the centre, not scaled by r
    {"letter_comma_two_digits",
     "A,12",
     {Text(-3.5, 0.3, 0, 3.5, "12"), Text(-1.75, -7.3, 0, 3.5, "A"), Line(-10, 0, 10, 0)}},
    // m = 1: w = 3.5, q = 7, offset 0.1; the empty lower part is one blank
    {"comma_digit", ",5", {Text(-1.75, 0.1, 0, 3.5, "5"), Text(-1.75, -7.1, 0, 3.5, " "), Line(-10, 0, 10, 0)}},
    {"digit_comma", "5,", {Text(-1.75, 0.1, 0, 3.5, " "), Text(-1.75, -7.1, 0, 3.5, "5"), Line(-10, 0, 10, 0)}},
    // m = 5: w = 14, q = 5.6, offset 0.6
    {"five_bytes", "1,ABCDE", {Text(-7, 0.6, 0, 2.8, "ABCDE"), Text(-1.4, -6.2, 0, 2.8, "1"), Line(-10, 0, 10, 0)}},
    {"empty", "", {}},
};

struct Balloons : ExpansionFixture, testing::WithParamInterface<BalloonCase> {};

// The leader is expected from (10, 0), where it meets the circle, not from the centre stored in
// the record. Empty text leaves just the leader and the circle.
TEST_P(Balloons, TextsFitTheCircle) {
  SetSizeFactor(2);
  ExpandBalloon(target, Balloon(), GetParam().text);
  std::vector<Prim> want = {Line(10, 0, 30, 0)};
  want.insert(want.end(), GetParam().texts.begin(), GetParam().texts.end());
  want.push_back(Circle(0, 0, 10));
  ExpectPrims(buf(), want);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, Balloons, testing::ValuesIn(kBalloons),
                         [](const auto& i) { return std::string(i.param.name); });

using Annotations = ExpansionFixture;

// With equal x the note goes to the right. Its line is 4 bytes x 1.6 = 6.4 long, and the text sits
// 0.5 above it.
TEST_F(Annotations, LeaderNoteKneeAboveTheHeadRunsRight) {
  ExpandLeaderNote(target, TwoPoints(jv::kLeaderNote, {0, 10}, {0, 0}), "ABCD");
  ExpectPrims(buf(), {Line(0, 10, 0, 0), Line(0, 10, 6.4, 10), Text(0, 10.5, 0, 3.2, "ABCD")});
}

// The knee at x = -5 is left of the head, so the line runs left to -5 - 6.4 = -11.4. The text
// starts at that far end and so finishes at the knee.
TEST_F(Annotations, LeaderNoteKneeLeftOfTheHeadEndsAtTheKnee) {
  tgDrawBase e = TwoPoints(jv::kLeaderNote, {-5, 10}, {0, 0});
  e.SetByte(33, 1);
  ExpandLeaderNote(target, e, "ABCD");
  ExpectPrims(buf(), {Line(-5, 10, 0, 0), Line(-5, 10, -11.4, 10), Text(-11.4, 10.5, 0, 3.2, "ABCD")});
  // Primitive 2 is the text, after the two lines; its slant comes from byte 33.
  EXPECT_EQ(buf().DrawBuf[2].Slant, 1);
}

TEST_F(Annotations, ArrowReadsItsCodeAtByte64) {
  tgDrawBase e = TwoPoints(jv::kArrow, {0, 0}, {10, 0});
  e.SetByte(64, 7);
  ExpandArrow(target, e);
  ExpectPrims(buf(), {Line(0, 0, 10, 0), {kPrimFilledDot, {10, 0, 1}}});
}

TEST_F(Annotations, TwoLineArrowWithTheBendOnTheHead) {
  tgDrawBase e = TwoPoints(jv::kTwoLineArrow, {0, 0}, {10, 0});
  // The bend equals the second point, so the leader itself gives no direction for the head.
  e.SetReal(32, 10), e.SetReal(40, 0);
  e.SetByte(64, 6);
  ExpandTwoLineArrow(target, e);
  // a leader of length 0 with its head pointing in -x, then bend to start
  ExpectPrims(buf(), {Line(10, 0, 10, 0), Triangle(kPrimFilledTriangle, 12.5, -0.5, 10, 0, 12.5, 0.5),
                      Line(10, 0, 0, 0)});
}

// The bend at bytes 32 and 40 is the one next to the head, the bend at 48 and 56 the one next to
// the start.
TEST_F(Annotations, ThreeLineArrowRunsFromTheHeadBack) {
  tgDrawBase e = TwoPoints(jv::kThreeLineArrow, {0, 0}, {10, 10});
  e.SetReal(32, 10), e.SetReal(40, 5);
  e.SetReal(48, 5), e.SetReal(56, 0);
  ExpandThreeLineArrow(target, e);
  ExpectPrims(buf(), {Line(10, 5, 10, 10), Line(10, 5, 5, 0), Line(5, 0, 0, 0)});
}

// The leader's head stays at (0, -20). Whether the bend lies left or right of the point decides
// which way the frame runs from the point.
tgDrawBase Frame(DPoint point, DPoint bend, int shape) {
  tgDrawBase e = TwoPoints(jv::kFileAnnotation, point, {0, -20});
  e.SetReal(32, bend.x), e.SetReal(40, bend.y);
  e.SetByte(48, uint8_t(shape));
  return e;
}

TEST_F(Annotations, FrameOfOnePart) {
  // 4 bytes: L = 1.6 x 4 + 6.6 = 13; module s = 1
  ExpandLeaderSymbol(target, Frame({0, 0}, {-10, 0}, 0), "ABCD");
  // The 6.6 is the symbol cell of 5 plus a margin of 0.8 on both sides of the text, so the text
  // starts at 5.8. Being 3.2 high, it starts at -1.6 to be centred on the axis.
  ExpectPrims(buf(), {
                         Line(-10, 0, 0, -20),
                         Line(-10, 0, 0, 0),
                         Line(0, -2.5, 0, 2.5),
                         Line(5, -2.5, 5, 2.5),
                         Line(0, 2.5, 13, 2.5),
                         Line(0, -2.5, 13, -2.5),
                         Line(13, -2.5, 13, 2.5),
                         Text(5.8, -1.6, 0, 3.2, "ABCD"),
                         Line(0.9, 0, 4.1, 0),  // straightness
                     });
}

TEST_F(Annotations, FrameOfTwoPartsAtTwiceTheScale) {
  SetSizeFactor(2);
  // L1 = 13, L = 1.6 + 13 + 1.6 = 16.2, all x 2
  ExpandLeaderSymbol(target, Frame({0, 0}, {-10, 0}, 2), "ABCD,E");
  // The second part is 0.8 + 1.6 + 0.8 = 3.2 wide, doubled to 6.4, which takes the edge from 26 to
  // 32.4. Positions double, but the text primitives keep the height 3.2.
  ExpectPrims(buf(), {
                         Line(-10, 0, 0, -20),
                         Line(-10, 0, 0, 0),
                         Line(0, -5, 0, 5),
                         Line(10, -5, 10, 5),
                         Line(0, 5, 32.4, 5),
                         Line(0, -5, 32.4, -5),
                         Line(26, -5, 26, 5),
                         Text(11.6, -3.2, 0, 3.2, "ABCD"),
                         Line(32.4, -5, 32.4, 5),
                         Text(27.6, -3.2, 0, 3.2, "E"),
                         Circle(5, 0, 3),  // circularity
                     });
}

TEST_F(Annotations, FrameLeftOfItsBendEndsAtItsPoint) {
  ExpandLeaderSymbol(target, Frame({0, 0}, {10, 0}, 4), "ABCD");
  // Eight frame primitives and one arc; the assertion stops the test before the reads by index
  // below.
  ASSERT_EQ(buf().DrawBufCount, 9);
  EXPECT_NEAR(buf().DrawBuf[2].Values[0], -13, 1e-9);  // left edge
  EXPECT_NEAR(buf().DrawBuf[6].Values[0], 0, 1e-9);    // right edge on the point
  // the symbol cell at the far left end: profile arc over it
  const tgDrawBuf& arc = buf().DrawBuf[8];
  EXPECT_EQ(arc.Kind, kPrimArc);
  EXPECT_NEAR(arc.Values[0], -13 + 2.5, 1e-9);
  EXPECT_NEAR(arc.Values[1], -0.5, 1e-9);
  EXPECT_NEAR(arc.Values[3], 0, 1e-12);
  EXPECT_NEAR(arc.Values[4], kPi, 1e-12);
}

// The count covers only what the symbol adds after the frame's own primitives.
struct ShapeCase {
  const char* name;
  int shape;
  int pieces;
};

// Codes 0, 2 and 4 have tests of their own above. Codes 14 and 255 still give the frame, with an
// empty symbol cell.
const ShapeCase kShapes[] = {
    {"flatness", 1, 4},          {"cylindricity", 3, 3},    {"profile_of_a_surface", 5, 2},
    {"parallelism", 6, 2},       {"perpendicularity", 7, 2}, {"angularity", 8, 2},
    {"position", 9, 3},          {"concentricity", 10, 2},  {"symmetry", 11, 3},
    {"circular_run_out", 12, 3}, {"total_run_out", 13, 7},  {"none_14", 14, 0},
    {"none_255", 255, 0},
};

struct FrameShapes : ExpansionFixture, testing::WithParamInterface<ShapeCase> {};

TEST_P(FrameShapes, DrawTheirPiecesAfterTheFrame) {
  ExpandLeaderSymbol(target, Frame({0, 0}, {-10, 0}, GetParam().shape), "AB");
  // The eight are leader, connecting line, left edge, cell divider, top, bottom, right edge and
  // text.
  EXPECT_EQ(buf().DrawBufCount, 8 + GetParam().pieces);
  // every piece lies inside the symbol cell, 0 to 5 across and -2.5 to 2.5 up
  for (int i = 8; i < buf().DrawBufCount; ++i) {
    const tgDrawBuf& r = buf().DrawBuf[i];
    // Only a line holds two end points in its first four values; an arc, for instance, has an
    // angle in the fourth.
    if (r.Kind != kPrimLine) continue;
    for (int k : {0, 2}) EXPECT_TRUE(r.Values[k] >= 0 && r.Values[k] <= 5) << i;
    for (int k : {1, 3}) EXPECT_TRUE(r.Values[k] >= -2.5 && r.Values[k] <= 2.5) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, FrameShapes, testing::ValuesIn(kShapes),
                         [](const auto& i) { return std::string(i.param.name); });

// The arrow line put in first shows that a refused note leaves the buffer as it was: the count
// stays 1, neither cleared nor increased.
TEST_F(Annotations, NoteTextsAreNotExpanded) {
  AddArrowLine(target, {0, 0}, {1, 1}, 0);
  tgDrawBase note;
  note.Type = jv::kNote;
  EXPECT_FALSE(ExpandAnnotation(target, note, "x"));
  EXPECT_EQ(buf().DrawBufCount, 1);
}

}  // namespace
