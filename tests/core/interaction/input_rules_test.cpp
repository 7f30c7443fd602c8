// What clicks, the wheel, a middle-button drag and typed characters mean in
// the running step.
#include "core/interaction/element_picking.h"
#include "core/interaction/input_rules.h"

#include <gtest/gtest.h>

#include <utility>

using namespace jv;

namespace {

// One click: the state of the step when the button goes down and the event it must give.
struct LeftCase {
  const char* name;
  ClickState state;
  LeftClick expected;
};

// The values fill ClickState by position, so their order here must match its fields. The defaults
// stand for the plain case: no chaining, autoCancel off and Ctrl up.
ClickState State(int flags, int mask, int picked, int chain = 0, bool autoCancel = false, bool ctrl = false) {
  return {flags, mask, picked, chain, autoCancel, ctrl};
}

// Several rows satisfy more than one rule and so fix which wins: chaining beats a yes-or-no step,
// and yes beats the picked element 3. In the picked column -1 is nothing, -2 a shown snap mark and
// -3 a free point, while 3 and 4 are elements.
const LeftCase kLeft[] = {
    {"chaining_first", State(kInputYesNo, 0, -2, 1), LeftClick::ChainStep},
    {"yes_no_step", State(kInputYesNo, 0, 3), LeftClick::Yes},
    // a shown snap mark wins even when free points are accepted
    {"snap_mark_shown", State(kInputSnappedPoint | kInputFreePoint, 0, -2), LeftClick::SnappedPoint},
    {"free_point_step_is_exact", State(kInputFreePoint, 0, -3), LeftClick::ExactFreePoint},
    {"ctrl_with_recognition_off", State(kInputSnappedPoint, 0, 2, 0, true, true), LeftClick::IntersectionPick},
    {"tracked_free_point", State(kInputSnappedPoint, 0, -3), LeftClick::TrackedFreePoint},
    {"highlighted_element", State(0, 0x2, 4), LeftClick::PickedElement},
    {"nothing_picked_free_allowed", State(0, 0x2 | kPickFreePoint, -1), LeftClick::FreeWhenNothing},
    {"nothing_picked", State(0, 0x2, -1), LeftClick::Beep},
};

struct LeftClicks : testing::TestWithParam<LeftCase> {};

TEST_P(LeftClicks, MeanTheirEvent) { EXPECT_EQ(LeftClickRule(GetParam().state), GetParam().expected); }

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Input, LeftClicks, testing::ValuesIn(kLeft),
                         [](const auto& i) { return std::string(i.param.name); });

// The first line shows the order: a yes-or-no step answers no even where the same other arguments
// would step to the next candidate.
TEST(RightClick, AnswersNoStepsThroughCandidatesOrOpensTheMenu) {
  EXPECT_EQ(RightClickRule(kInputYesNo, true, 1), RightClick::No);
  EXPECT_EQ(RightClickRule(0, true, 1), RightClick::NextCandidate);
  EXPECT_EQ(RightClickRule(kInputSnappedPoint, false, -2), RightClick::Nothing);
  EXPECT_EQ(RightClickRule(0, false, -1), RightClick::Menu);
}

TEST(Wheel, FourNotificationsDoNothingTheFifthActs) {
  WheelCounter w;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(w.Notify()) << i;
  EXPECT_TRUE(w.Notify());
  // The count starts again after it acts, so the tenth notification is the next to act, not the
  // sixth.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(w.Notify()) << i;
  EXPECT_TRUE(w.Notify());
}

TEST(Pan, FourPixelsDoNotPanFiveDo) {
  const IPoint start{100, 100};
  // Each axis is judged by itself: (104, 104) is 5.66 pixels away in a straight line, yet no axis
  // has moved five.
  EXPECT_FALSE(PanStepDue(start, {104, 104}));
  EXPECT_FALSE(PanStepDue(start, {96, 100}));
  EXPECT_TRUE(PanStepDue(start, {105, 100}));
  EXPECT_TRUE(PanStepDue(start, {100, 95}));
}

TEST(Wheel, ZoomKeepsThePointUnderTheCursor) {
  ViewState v;
  v.Resize(400, 300);
  const IPoint mouse{50, 40};
  // Taken before the zoom, because ScreenToWorld answers for the view as it is at the call.
  const DPoint before = v.ScreenToWorld(mouse.x, mouse.y);
  ASSERT_TRUE(ZoomAtCursor(v, mouse, true, 1.5));
  EXPECT_DOUBLE_EQ(v.ViewScale, 1.5);
  const DPoint after = v.ScreenToWorld(mouse.x, mouse.y);
  // whole-pixel shifts: within one pixel at the new scale
  EXPECT_NEAR(after.x, before.x, 0.28 / 1.5);
  EXPECT_NEAR(after.y, before.y, 0.28 / 1.5);
}

TEST(Wheel, RefusesBeyondTheScaleLimits) {
  ViewState v;
  v.Resize(400, 300);
  // The scale is set past the limit by hand, so the test shows a refusal out there but does not
  // fix the exact limit. A refused zoom must leave the scale as it was.
  v.ViewScale = 10001;
  EXPECT_FALSE(ZoomAtCursor(v, {10, 10}, true, 1.5));
  EXPECT_EQ(v.ViewScale, 10001);
  v.ViewScale = 0.000009;
  EXPECT_FALSE(ZoomAtCursor(v, {10, 10}, false, 1.5));
}

// One row of typed bytes and the result expected after the last of them; event is 0 where no event
// is sent.
struct KeyCase {
  const char* name;
  int flags;
  bool repeat;
  const char* typed;  // bytes in order; the result of the last counts
  KeyPressResult::Kind kind;
  int event;
  const char* text;
};

// A space depends on the repeat value: with one it is sent, without one it empties the box of a
// value step and is refused at a pick. In CP932 a first byte such as 0x81 or 0x83 waits for its
// second, while 0xB6 is a whole half-width kana and acts at once. The 5 after 0x81 is no valid
// second byte, so it is taken alone; its literal is split because "\x815" would read as one hex
// escape.
const KeyCase kKeys[] = {
    {"digit_fills_the_box", kInputValue, false, "5", KeyPressResult::FillInputBox, 0, "5"},
    {"space_empties_the_box", kInputValue, false, " ", KeyPressResult::FillInputBox, 0, ""},
    {"space_sends_the_repeat_value", kInputValue, true, " ", KeyPressResult::RepeatValue, kEventTyped, ""},
    {"text_step_takes_letters", kInputText, false, "a", KeyPressResult::FillInputBox, 0, "a"},
    // A character the step cannot take is refused, to be said; it was
    // once dropped without a word where a committed one was said.
    {"no_typed_input_in_the_step", kInputSnappedPoint, false, "5", KeyPressResult::Refused, 0, "5"},
    {"space_without_a_repeat_value_at_a_pick", kInputSnappedPoint, false, " ", KeyPressResult::Refused, 0, " "},
    {"space_with_a_repeat_value_at_a_pick", kInputSnappedPoint, true, " ", KeyPressResult::RepeatValue, kEventTyped, ""},
    {"yes", kInputYesNo, false, "Y", KeyPressResult::Event, kEventYes, ""},
    {"no", kInputYesNo | kInputValue, false, "n", KeyPressResult::Event, kEventNo, ""},
    {"other_letter_in_yes_no", kInputYesNo, false, "q", KeyPressResult::Refused, 0, "q"},
    {"full_width_blank_focuses", kInputValue, false, "\x81\x40", KeyPressResult::FocusInputBox, 0, ""},
    {"lead_byte_then_other", kInputValue, false, "\x81" "5", KeyPressResult::FillInputBox, 0, "5"},
    {"control_character", kInputValue, false, "\x09", KeyPressResult::Nothing, 0, ""},
    // Kana and kanji (CP932 double bytes) fill the box as ASCII does; they
    // were once dropped.
    {"kana_fills_the_box", kInputText, false, "\x83\x65", KeyPressResult::FillInputBox, 0, "\x83\x65"},
    {"kanji_fills_the_box", kInputValue, false, "\x95\x94", KeyPressResult::FillInputBox, 0, "\x95\x94"},
    {"half_width_kana_fills_the_box", kInputText, false, "\xB6", KeyPressResult::FillInputBox, 0, "\xB6"},
    {"first_byte_waits", kInputText, false, "\x83", KeyPressResult::Nothing, 0, ""},
    // 0x83 0x79 is a katakana whose second byte is the letter y.
    {"double_byte_with_y_is_no_yes", kInputYesNo, false, "\x83\x79", KeyPressResult::Refused, 0, "\x83\x79"},
    {"kana_in_a_point_step", kInputSnappedPoint, false, "\x83\x65", KeyPressResult::Refused, 0, "\x83\x65"},
    {"first_byte_waits_at_a_pick", kInputSnappedPoint, false, "\x83", KeyPressResult::Nothing, 0, ""},
    {"full_width_blank_focuses_at_a_yes_no", kInputYesNo, false, "\x81\x40", KeyPressResult::FocusInputBox, 0, ""},
    // Full-width y and n, as a kana keyboard or an input method left on types them.
    {"full_width_y", kInputYesNo, false, "\x82\x99", KeyPressResult::Event, kEventYes, ""},
    {"full_width_capital_n", kInputYesNo, false, "\x82\x6D", KeyPressResult::Event, kEventNo, ""},
};

// The words a yes-or-no step takes whole, as an input method commits them.
TEST(YesNoAnswer, TakesYAndNInBothWidthsAndTheWords) {
  // Only a whole word counts: the first half of はい, the word typed twice and the English "yes" all
  // give 0. The last row has the letter y as its second byte and must not pass for one.
  const std::pair<const char*, int> rows[] = {
      {"y", kEventYes}, {"Y", kEventYes}, {"\x82\x99", kEventYes}, {"\x82\x78", kEventYes},
      {"\x82\xCD\x82\xA2", kEventYes},  // はい
      {"n", kEventNo}, {"N", kEventNo}, {"\x82\x8E", kEventNo}, {"\x82\x6D", kEventNo},
      {"\x82\xA2\x82\xA2\x82\xA6", kEventNo},  // いいえ
      {"", 0}, {"yes", 0}, {"\x82\xCD", 0}, {"\x82\xCD\x82\xA2\x82\xCD\x82\xA2", 0}, {"\x83\x79", 0}};
  for (const auto& [word, answer] : rows) EXPECT_EQ(YesNoAnswer(word), answer) << word;
}

struct Keys : testing::TestWithParam<KeyCase> {};

TEST_P(Keys, TypedInTheDrawingWindow) {
  const KeyCase& c = GetParam();
  // One state serves all bytes of the row, since a first byte has to be remembered until the next
  // call.
  KeyPressState s{c.flags, c.repeat};
  KeyPressResult r;
  // The cast keeps bytes from 0x80 up positive where char is signed. Each call replaces the
  // result, so what a first byte gave is checked only in the rows that end with it.
  for (const char* p = c.typed; *p; ++p) r = KeyPressRule(s, std::uint8_t(*p));
  EXPECT_EQ(r.What, c.kind);
  EXPECT_EQ(r.EventCode, c.event);
  EXPECT_EQ(r.Text, c.text);
}

// A new row in the table becomes a test of its own with no further change here.
INSTANTIATE_TEST_SUITE_P(Input, Keys, testing::ValuesIn(kKeys),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
