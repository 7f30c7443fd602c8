// The commands that change drawn annotations, driven through the
// dispatcher.
#include <cmath>
#include <numbers>

#include "commands/create/annotation_support.h"
#include "commands/create/dimension_text.h"
#include "core/model/element_store.h"
#include "create_fixture.h"
#include "tests/pi.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

// Runs the commands that alter existing annotations: text, size, angle, position, arrowhead and
// font, plus the one that resizes the notes of a whole page. A test adds elements straight to the
// drawing, starts a command, picks, and compares the element in place with its former values,
// often undoing the change afterwards. Adding notes and leaders this way leaves the undo list
// empty, so an undo meets the command's own work. The constructor loads the message texts that
// refusals are checked against, and it must do so before a command reports one.
class AnnotationChange : public CreateTest {
 public:
  AnnotationChange() {
    jv::ProgramTexts().SetLines({"(6006)too long", "(6072)no text", "(6074)empty", "(6082)size of notes",
                                 "(6092)angle", "(6094)angle of notes", "(6122)note has no arrow",
                                 "(6152)font of notes"});
  }
  // Returns the element's index. The size 3.2 lands in real 3 and the angle 0 in real 2, which the
  // size and angle tests read back.
  int Note(double x, double y, int page = 0, int layer = 0) {
    const int i = jv::AddTextElement(form.drawing, {}, 1, x, y, 0, 3.2, "N", "", 0);
    form.drawing.Elements[i].Page = static_cast<int16_t>(page);
    form.drawing.Elements[i].Layer = static_cast<int16_t>(layer);
    return i;
  }
  // Text point (20, 20) in reals 0 and 1, tip (0, 0) in reals 2 and 3.
  int Leader() { return jv::AddLeaderNoteElement(form.drawing, 1, 1, 20, 20, 0, 0, "L", 9, 0); }
  int Balloon() { return jv::AddBalloonElement(form.drawing, 1, 1, 10, 10, 0, 0, 5, "old", 9, 0); }
  int Arrow() { return jv::AddArrowElement(form.drawing, 1, 1, 40, 40, 50, 50, 9); }
  int TwoLine() { return jv::AddTwoLineArrowElement(form.drawing, 1, 1, 10, 0, 0, 0, 5, 5, 9); }
  int ThreeLine() { return jv::AddThreeLineArrowElement(form.drawing, 1, 1, 3, 3, 0, 0, 1, 0, 2, 0, 9); }
  // Stands in for typing and Enter: the text must be in place before the event, since the command
  // reads it from there.
  void Text(const std::string& t) {
    form.input.TypedText = t;
    form.ExecuteCommand(jv::kEventTyped);
  }
  const tgDrawBase& E(int i) const { return form.drawing.Elements[i]; }
  std::string TextOf(int i) const { return jv::GetElementString(form.drawing, E(i).Text1); }
  // Returns void because ASSERT_EQ leaves the function with a plain return when it fails.
  void Undo() { ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done); }
};

TEST_F(AnnotationChange, TextChangeOffersTheOldTextAndStoresItAnew) {
  const int arrow = Arrow();
  const int balloon = Balloon();
  const int oldIndex = E(balloon).Text1;
  Start(6070);
  EXPECT_EQ(host.hint, Hint(0x6071));
  EXPECT_EQ(form.input.PickMask, 0x8200);
  Pick(arrow, 45, 45);
  EXPECT_EQ(Messages(), std::vector<std::string>{"no text"});
  EXPECT_EQ(host.step, 1);
  Pick(balloon, 10, 10);
  EXPECT_EQ(host.inputBox, "old");
  EXPECT_EQ(form.input.TypedText, "old");
  EXPECT_EQ(host.comboMode, 1u);
  EXPECT_EQ(host.hint, Hint(0x6073));
  EXPECT_EQ(form.input.PickMask, 0);
  EXPECT_EQ(form.input.InputFlags, 0x20);
  EXPECT_EQ(host.step, 3);
  // Neither refusal ends the command: it stays at step 3 with the balloon still picked, so the
  // next text applies to it.
  Text("");
  Text(std::string(256, 'x'));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"no text", "empty", "too long"}));
  EXPECT_EQ(host.step, 3);
  Text("old");  // Enter with the text unchanged
  // Even an unchanged text is stored as a new string under a new index. That gives the undo
  // something to restore, and the old index must still be valid then.
  EXPECT_NE(E(balloon).Text1, oldIndex);
  EXPECT_EQ(TextOf(balloon), "old");
  EXPECT_EQ(host.step, 1) << "restarted";
  Undo();
  EXPECT_EQ(E(balloon).Text1, oldIndex);
}

// One start serves several picks, as the command returns to step 1 after each. The leader is
// refused both times with a message and the picking goes on.
TEST_F(AnnotationChange, SizeAngleAndFontChangeEveryFurtherPickedNote) {
  const int a = Note(0, 0), b = Note(10, 0), leader = Leader();
  host.textSize = 7;
  Start(6080);
  EXPECT_EQ(host.hint, Hint(0x6081));
  Pick(a, 0, 0);
  Pick(b, 10, 0);
  Pick(leader, 20, 20);
  EXPECT_NEAR(E(a).R(3), 7, kEps);
  EXPECT_NEAR(E(b).R(3), 7, kEps);
  EXPECT_EQ(host.step, 1);

  ScopedSettings settings;
  Start(6150);
  Pick(a, 0, 0);
  Pick(leader, 20, 20);
  // The box is read at each pick, not at the start: this face applies to the second note alone.
  host.fontBox = "Other";
  Pick(b, 10, 0);
  // The box showing the settings' face stores that face all the same.
  EXPECT_EQ(jv::GetElementString(form.drawing, E(a).Text2), settings->FontName);
  EXPECT_FALSE(settings->FontName.empty());
  EXPECT_EQ(jv::GetElementString(form.drawing, E(b).Text2), "Other");
  EXPECT_EQ(host.step, 1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"size of notes", "font of notes"}));

  Undo();  // each pick its own undo
  EXPECT_EQ(E(b).Text2, -1);
  // Four changes were recorded: size of a, size of b, font of a, font of b. These two undos take
  // back the font of a and the size of b, which leaves a at 7. The refused leader picks left no
  // record, or the count would not come out.
  Undo();
  Undo();
  EXPECT_NEAR(E(b).R(3), 3.2, kEps);
  EXPECT_NEAR(E(a).R(3), 7, kEps);
}

TEST_F(AnnotationChange, AngleChangeTakesTheAbsoluteValueBelowAFullTurn) {
  const int a = Note(0, 0), b = Note(10, 0), arrow = Arrow();
  Start(6090);
  EXPECT_EQ(host.hint, Hint(0x6091));
  EXPECT_EQ(form.input.InputFlags, 0x08);
  EXPECT_EQ(host.repeat, 0.0);
  // The limit itself is refused, while 359.9 below passes.
  Typed(360);
  EXPECT_EQ(Messages(), std::vector<std::string>{"angle"});
  EXPECT_EQ(host.step, 1);
  Start(6090);
  EXPECT_EQ(host.repeat, 360.0) << "the refused value is kept";
  Typed(-45);
  EXPECT_EQ(host.hint, Hint(0x6093));
  EXPECT_EQ(form.input.PickMask, 0x8200);
  Pick(a, 0, 0);
  Pick(arrow, 45, 45);
  EXPECT_EQ(Messages().back(), "angle of notes");
  // The sign of -45 is dropped, so the note turns to +45 degrees.
  EXPECT_NEAR(E(a).R(2), kPi / 4, kEps);
  Start(6090);
  Typed(359.9);
  Pick(b, 10, 0);
  EXPECT_NEAR(E(b).R(2), 359.9 * kPi / 180, kEps);
  EXPECT_EQ(host.step, 2);
}

struct MoveCase {
  // Becomes part of the test's name, so it must be unique and hold no blanks or punctuation.
  const char* name;
  // A pointer to the fixture's maker, since the table is built before there is a drawing to add
  // the element to.
  int (AnnotationChange::*make)();
  Pt pick;
  int point;  // the index of the pair of reals that moves
};

class NoteMove : public AnnotationChange, public testing::WithParamInterface<MoveCase> {};

TEST_P(NoteMove, MovesThePointNearestThePick) {
  const MoveCase& c = GetParam();
  const int i = (this->*c.make)();
  // A copy, because the command changes the element in place and E() returns a reference to it.
  const tgDrawBase before = E(i);
  Start(6100);
  EXPECT_EQ(host.hint, Hint(0x6101));
  Pick(i, c.pick.x, c.pick.y);
  EXPECT_EQ(host.hint, Hint(0x6102));
  EXPECT_EQ(form.input.HiddenElement, i);
  EXPECT_EQ(form.input.PickedElement, -1);
  EXPECT_EQ(form.rubberBand.NotePointIndex, c.point);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewTextMove);
  Snap(-7, -8);
  for (int k = 0; k < 8; ++k) {
    // Point n owns reals 2n and 2n + 1. For point 1 that means k = 2 expects -7 and k = 3 expects
    // -8, and the other reals must keep their values.
    const double expected = k / 2 == c.point ? (k % 2 ? -8 : -7) : before.R(k);
    EXPECT_NEAR(E(i).R(k), expected, kEps) << k;
  }
  EXPECT_EQ(form.input.HiddenElement, -1);
  EXPECT_EQ(host.step, 1) << "restarted";
  // The element made here is the only one, so a size of i + 1 means that nothing was added.
  EXPECT_EQ(form.drawing.Elements.size(), static_cast<size_t>(i + 1)) << "changed in place";
  Undo();
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(E(i).R(k), before.R(k), kEps) << k;
}

const MoveCase kMoves[] = {
    {"LeaderNearTheTip", &AnnotationChange::Leader, {1, 1}, 1},
    {"LeaderNearTheText", &AnnotationChange::Leader, {19, 19}, 0},
    {"BalloonNearTheCentre", &AnnotationChange::Balloon, {9, 9}, 0},
    // Equally far from end, tip and bend: the last point moves.
    {"TwoLineArrowMidway", &AnnotationChange::TwoLine, {5, 0}, 2},
};
INSTANTIATE_TEST_SUITE_P(Points, NoteMove, testing::ValuesIn(kMoves),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(MovingPoint, OfTwoEquallyNearPointsTheSecondMoves) {
  jv::tgDrawBase leader;
  leader.Type = jv::kLeaderNote;
  leader.SetR(0, 0);
  leader.SetR(1, 0);
  leader.SetR(2, 10);
  leader.SetR(3, 0);
  // (5, 3) is equally far from (0, 0) and (10, 0), and the tie goes to the later point; a tenth to
  // the left settles it for the first.
  EXPECT_EQ(jv::MovingPointIndex(leader, {5, 3}), 1);
  EXPECT_EQ(jv::MovingPointIndex(leader, {4.9, 3}), 0);
  // Reals 2 and 3 still read (10, 0), but in a note they are angle and size, so a pick exactly
  // there must not choose them.
  leader.Type = jv::kNote;
  EXPECT_EQ(jv::MovingPointIndex(leader, {10, 0}), 0) << "a note has its position only";
}

TEST_F(AnnotationChange, ArrowChangeSetsTheButtonsHeadOnAnythingButANote) {
  const int note = Note(0, 0), three = ThreeLine();
  host.arrowIndex = 3;
  Start(6120);
  EXPECT_EQ(host.hint, Hint(0x6121));
  Pick(note, 0, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"note has no arrow"});
  EXPECT_EQ(host.step, 1);
  // The refusal left the command at step 1, so this pick needs no new start.
  Pick(three, 0, 0);
  EXPECT_EQ(E(three).Byte(64), 6);
  EXPECT_EQ(jv::ArrowIndexToCode(3), 6);
  Undo();
  EXPECT_EQ(E(three).Byte(64), 9);
}

// -1 means the type has no arrowhead. The offset depends on the type, so code that writes the head
// has to ask here first; a fixed 64 would miss leaders and balloons.
TEST(ArrowCodeByte, LiesWhereEachTypeKeepsIt) {
  const std::pair<int, int> rows[] = {{jv::kNote, -1},         {jv::kLeaderNote, 32},
                                      {jv::kArrow, 64},        {jv::kTwoLineArrow, 64},
                                      {jv::kThreeLineArrow, 64}, {jv::kBalloon, 40},
                                      {jv::kFileAnnotation, 49}};
  for (auto [type, byte] : rows) {
    jv::tgDrawBase e;
    e.Type = static_cast<decltype(e.Type)>(type);
    EXPECT_EQ(jv::ArrowCodeByte(e), byte) << type;
  }
}

TEST_F(AnnotationChange, TextSizeAllChangesTheNotesOfThePageOnEveryLayer) {
  const int here = Note(0, 0, 0, 0), otherLayer = Note(1, 1, 0, 2), otherPage = Note(2, 2, 1, 0);
  const int leader = Leader();
  host.textSize = 6;
  Start(6130);
  EXPECT_EQ(host.hint, Hint(0x6131));
  EXPECT_EQ(form.input.InputFlags, 0x40);
  // No changes nothing and records nothing, and the Yes that follows is still taken without a new
  // start.
  Event(jv::kEventNo);
  EXPECT_NEAR(E(here).R(3), 3.2, kEps);
  EXPECT_TRUE(form.drawing.UndoList.empty());
  Event(jv::kEventYes);
  EXPECT_NEAR(E(here).R(3), 6, kEps);
  EXPECT_NEAR(E(otherLayer).R(3), 6, kEps);
  EXPECT_NEAR(E(otherPage).R(3), 3.2, kEps);
  // In a leader this real is the tip's y, so a size written here would move the tip.
  EXPECT_EQ(E(leader).R(3), 0) << "not a note";
  Undo();  // one group for all
  EXPECT_NEAR(E(here).R(3), 3.2, kEps);
  EXPECT_NEAR(E(otherLayer).R(3), 3.2, kEps);
  // The history is empty after a single undo, which shows that both notes were changed in one
  // group.
  EXPECT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Beep);
}

}  // namespace
