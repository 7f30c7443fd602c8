// Notes, leader notes, arrows, balloons and the balloon resize, driven
// through the dispatcher.
#include <QCheckBox>
#include <cmath>
#include <optional>
#include <numbers>

#include "app/settings/config_dlg.h"
#include "commands/create/dimension_text.h"
#include "core/model/element_store.h"
#include "create_fixture.h"
#include "tests/pi.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

// Takes the commands that create notes, leader notes, arrows and balloons from first prompt to
// stored element, and the balloon resize from pick to undo. Points come first, then a size where
// one is needed, then the text, typed or copied from a picked annotation; arrows end with their
// last point. Style comes from the host's tool bar values, which a test sets before the start.
// Tests common to several commands are parameterised, each table row giving the command and what
// it should store.
const std::string kFullWidthA = "\x82\xa0";  // one full-width character, two bytes

class AnnotationTest : public CreateTest {
 protected:
  AnnotationTest() {
    jv::ProgramTexts().SetLines({"(6002)angle", "(6005)empty note", "(6006)too long", "(6014)empty leader",
                                 "(6054)balloon size", "(6056)empty balloon", "(6062)not a balloon",
                                 "(6064)resize size"});
  }
  // Creates the settings on demand, so the other tests run without the angle question. It has to
  // come before Start(), as the first step depends on the tick.
  void AskAngle() {
    settings_.emplace();
    (*settings_)->TextAnglQueryCheck->setChecked(true);
  }
  // The text must be set before the event, since the command takes it from the input state.
  void Text(const std::string& t) {
    form.input.TypedText = t;
    form.ExecuteCommand(jv::kEventTyped);
  }
  std::string TextOf(const tgDrawBase& e) const { return jv::GetElementString(form.drawing, e.Text1); }
  size_t Records() const { return form.drawing.UndoList.size(); }
  // Void, as ASSERT_EQ leaves the function with a plain return on failure.
  void Undo() { ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done); }

  int LeaderNote(const std::string& text) {
    return jv::AddLeaderNoteElement(form.drawing, 1, 1, 20, 20, 30, 30, text, 9, 0);
  }
  // Takes the radius, while the commands ask for and offer the diameter: Balloon(5) shows as size
  // 10.
  int Balloon(double r) { return jv::AddBalloonElement(form.drawing, 1, 1, 10, 10, 0, 0, r, "B", 9, 0); }
  int Arrow() { return jv::AddArrowElement(form.drawing, 1, 1, 40, 40, 50, 50, 9); }

  // A member rather than a local of AskAngle(), so that the ticked box lasts until the test ends.
  std::optional<ScopedSettings> settings_;
};

TEST_F(AnnotationTest, NoteWithoutAngleQueryIsHorizontalInTheToolBarStyle) {
  host.textSize = 5;
  host.textSlant = true;
  host.penColor = 4;
  Start(6000);
  EXPECT_EQ(host.hint, Hint(0x6003));
  EXPECT_EQ(host.step, 2) << "straight to the position";
  EXPECT_EQ(form.input.PickMask, 0x3F);
  EXPECT_EQ(form.input.InputFlags, 0x11);
  Snap(10, 20);
  EXPECT_EQ(host.hint, Hint(0x6004));
  EXPECT_EQ(form.input.PickMask, 0x200);
  EXPECT_EQ(form.input.InputFlags, 0x20);
  EXPECT_EQ(host.comboMode, 1u) << "quick texts offered";
  Text("ABC");
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  const tgDrawBase& n = made[0];
  EXPECT_EQ(n.Type, jv::kNote);
  EXPECT_EQ(n.Color, 4);
  // Pen width and line type do not apply to a note; both stay 0.
  EXPECT_EQ(n.LineWidth, 0);
  EXPECT_EQ(n.LineType, 0);
  EXPECT_NEAR(n.R(0), 10, kEps);
  EXPECT_NEAR(n.R(1), 20, kEps);
  EXPECT_NEAR(n.R(2), 0, kEps);
  EXPECT_NEAR(n.R(3), 5, kEps);
  // The slant flag from the tool bar.
  EXPECT_EQ(n.Byte(32), 1);
  EXPECT_EQ(TextOf(n), "ABC");
  EXPECT_EQ(n.Text2, -1) << "the settings' face";
  EXPECT_EQ(Records(), 1u);
  // Without the angle question a restart also lands on step 2, the position.
  EXPECT_EQ(host.step, 2) << "restarted";
  EXPECT_EQ(host.comboMode, 0u);
}

// Blanks pass the length check, unlike an empty text, which brings a message and keeps the step.
// Here the command ends silently, with no element and no undo record.
TEST_F(AnnotationTest, NoteOfBlanksMakesNothingAndRestarts) {
  Start(6000);
  Snap(0, 0);
  Text("   ");
  EXPECT_TRUE(Made(0).empty());
  EXPECT_EQ(Records(), 0u);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(host.hint, Hint(0x6003)) << "restarted";
}

// Only a face other than the settings' one is stored by name; otherwise Text2 stays -1, as in the
// first test.
TEST_F(AnnotationTest, NoteKeepsAnotherFaceByName) {
  ScopedSettings settings;
  host.fontBox = "Other";
  Start(6000);
  Snap(0, 0);
  Text("A");
  ASSERT_EQ(Made(0).size(), 1u);
  EXPECT_EQ(jv::GetElementString(form.drawing, Made(0)[0].Text2), "Other");
}

struct AngleCase {
  const char* name;
  double typed;
  bool accepted;
  // Compared for accepted angles only; refused rows leave it 0.
  double radians;
};

class NoteAngle : public AnnotationTest, public testing::WithParamInterface<AngleCase> {};

TEST_P(NoteAngle, IsAskedWhenTheSettingsSaySo) {
  const AngleCase& c = GetParam();
  AskAngle();
  Start(6000);
  EXPECT_EQ(host.hint, Hint(0x6001));
  EXPECT_EQ(form.input.InputFlags, 0x08);
  EXPECT_EQ(host.repeat, 0.0) << "the note angle at program start";
  Typed(c.typed);
  // The offered value goes away once an angle is typed, whether or not it is accepted.
  EXPECT_FALSE(host.repeat.has_value());
  if (!c.accepted) {
    // A refused angle keeps the command at its first step, so there is no note to check.
    EXPECT_EQ(Messages(), std::vector<std::string>{"angle"});
    EXPECT_EQ(host.step, 1);
    return;
  }
  Snap(1, 1);
  Text("N");
  ASSERT_EQ(Made(0).size(), 1u);
  EXPECT_NEAR(Made(0)[0].R(2), c.radians, kEps);
  // The command has restarted after the note and offers the angle as typed, in degrees and with
  // its sign.
  EXPECT_EQ(host.repeat, c.typed) << "offered at the next start";
}

// Both full turns are refused, so the range is open at each end. A negative angle keeps its sign
// here: -30 is stored as -pi/6.
const AngleCase kAngles[] = {
    {"Thirty", 30, true, kPi / 6},
    {"MinusThirty", -30, true, -kPi / 6},
    {"FullTurn", 360, false, 0},
    {"MinusFullTurn", -360, false, 0},
};
INSTANTIATE_TEST_SUITE_P(Angles, NoteAngle, testing::ValuesIn(kAngles),
                         [](const auto& i) { return std::string(i.param.name); });

// Each command driven to its text step.
struct TextStepCase {
  // Ends up in the test's name, so it must be unique and free of blanks.
  const char* name;
  int command;
  int emptyError;  // the text shown for it
  const char* emptyText;
  int type;
};

class TextStep : public AnnotationTest, public testing::WithParamInterface<TextStepCase> {
 protected:
  // Each command needs different input before its text: a note its position, a leader its tip and
  // a free text point, a balloon its tip, centre and size. The closing check makes sure the text
  // step was really reached.
  void ToTextStep() {
    Start(GetParam().command);
    switch (GetParam().command) {
      case 6000: Snap(0, 0); break;
      case 6010: Snap(0, 0); Free(5, 5); break;
      default: Snap(0, 0); Snap(10, 0); Typed(10); break;
    }
    ASSERT_EQ(form.input.InputFlags, 0x20);
  }
};

// The limit counts bytes, not characters: 128 full-width characters make 256 bytes and are refused
// like 256 letters, while 255 letters pass. A refusal keeps the step and adds nothing, so the next
// text can follow at once.
TEST_P(TextStep, TakesTextsOfOneTo255Bytes) {
  ToTextStep();
  const size_t before = form.drawing.Elements.size();
  const int step = host.step;
  Text("");
  Text(std::string(256, 'x'));
  std::string wide;
  for (int i = 0; i < 128; ++i) wide += kFullWidthA;  // 256 bytes too
  Text(wide);
  EXPECT_EQ(Messages(), (std::vector<std::string>{GetParam().emptyText, "too long", "too long"}));
  EXPECT_EQ(host.step, step);
  EXPECT_EQ(form.drawing.Elements.size(), before);
  Text(std::string(255, 'z'));
  const auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].Type, GetParam().type);
  EXPECT_EQ(TextOf(made[0]).size(), 255u);
}

TEST_P(TextStep, CopiesThePickedAnnotationsText) {
  // Both are made before the command starts, so that the count taken below includes them and
  // Made(before) returns the new element alone.
  const int leader = LeaderNote("copied");
  const int arrow = Arrow();
  ToTextStep();
  const size_t before = form.drawing.Elements.size();
  Pick(arrow, 45, 45);
  EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().emptyText}) << "an arrow has no text";
  // Picking an annotation with text finishes the command just as typing would; no further event is
  // needed.
  Pick(leader, 20, 20);
  const auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(TextOf(made[0]), "copied");
}

const TextStepCase kTextSteps[] = {
    {"Note", 6000, 0x6005, "empty note", jv::kNote},
    {"LeaderNote", 6010, 0x6014, "empty leader", jv::kLeaderNote},
    {"Balloon", 6050, 0x6056, "empty balloon", jv::kBalloon},
};
INSTANTIATE_TEST_SUITE_P(Commands, TextStep, testing::ValuesIn(kTextSteps),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AnnotationTest, LeaderNoteRunsFromTheTipToTheTextPoint) {
  host.arrowIndex = 1;
  host.textSlant = true;
  host.penWidth = 3;
  Start(6010);
  EXPECT_EQ(host.hint, Hint(0x6011));
  Snap(2, 3);
  EXPECT_EQ(host.hint, Hint(0x6012));
  EXPECT_EQ(form.input.PickMask, 0x1000);
  EXPECT_EQ(form.input.InputFlags, 0x10);
  Snap(9, 9);
  EXPECT_EQ(ui.beeps, 1) << "a free point or typed coordinates only";
  // The text point may coincide with the tip; unlike the points of an arrow or a balloon, it has
  // no least distance to keep.
  Free(2, 3);  // on the tip
  EXPECT_EQ(host.hint, Hint(0x6013));
  Text("L");
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  const tgDrawBase& l = made[0];
  EXPECT_EQ(l.Type, jv::kLeaderNote);
  EXPECT_EQ(l.LineWidth, 3);
  // Tip and text point are both (2, 3), so even reals are 2 and odd ones 3.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(l.R(k), k % 2 ? 3 : 2, kEps);
  EXPECT_EQ(l.Byte(32), 9) << "the code of arrow index 1";
  EXPECT_EQ(l.Byte(33), 1);
  EXPECT_EQ(TextOf(l), "L");
}

struct ArrowCase {
  const char* name;
  int command;
  int firstPrompt;
  std::vector<Pt> clicks;          // the tip first
  std::vector<double> reals;       // the stored geometry
  int type;
};

class Arrows : public AnnotationTest, public testing::WithParamInterface<ArrowCase> {};

// The last click is stored first, then the tip, then the bends in click order. Three lines clicked
// (0,0), (1,0), (1,1), (2,1) are stored as (2,1), (0,0), (1,0), (1,1).
TEST_P(Arrows, StoreTheirPointsEndFirst) {
  const ArrowCase& c = GetParam();
  host.arrowIndex = 3;
  Start(c.command);
  for (size_t k = 0; k < c.clicks.size(); ++k) {
    // The prompts are numbered consecutively, one for each click.
    EXPECT_EQ(host.hint, Hint(c.firstPrompt + static_cast<int>(k)));
    EXPECT_EQ(form.input.PickMask, 0x3F);
    EXPECT_EQ(form.input.InputFlags, 0x11);
    Snap(c.clicks[k].x, c.clicks[k].y);
  }
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].Type, c.type);
  // Only the reals listed for the case are compared, as a plain arrow uses four and the three-line
  // arrow eight.
  for (size_t k = 0; k < c.reals.size(); ++k) EXPECT_NEAR(made[0].R(static_cast<int>(k)), c.reals[k], kEps) << k;
  EXPECT_EQ(made[0].Byte(64), jv::ArrowIndexToCode(3));
  EXPECT_EQ(Records(), 1u);
  EXPECT_EQ(host.step, 1) << "restarted";
}

const ArrowCase kArrows[] = {
    {"Arrow", 6020, 0x6021, {{0, 0}, {4, 3}}, {4, 3, 0, 0}, jv::kArrow},
    {"TwoLine", 6030, 0x6031, {{0, 0}, {0.1, 0}, {5, 5}}, {5, 5, 0, 0, 0.1, 0}, jv::kTwoLineArrow},
    {"ThreeLine", 6040, 0x6041, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}, {2, 1, 0, 0, 1, 0, 1, 1}, jv::kThreeLineArrow},
};
INSTANTIATE_TEST_SUITE_P(Commands, Arrows, testing::ValuesIn(kArrows),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AnnotationTest, ArrowPointsCloserThanATenthBeep) {
  Start(6030);
  Snap(0, 0);
  // Refused points are dropped and the step stays, so the next snap tries the same point again.
  Snap(0.09, 0);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(host.step, 2);
  Snap(0.1, 0);
  // 0.15 from the tip but only 0.05 from the bend at 0.1, hence the second beep.
  Snap(0.15, 0);
  EXPECT_EQ(ui.beeps, 2) << "measured from the bend";
  Snap(5, 5);
  ASSERT_EQ(Made(0).size(), 1u);
  EXPECT_NEAR(Made(0)[0].R(4), 0.1, kEps);
}

TEST_F(AnnotationTest, BalloonTakesHalfItsSizeAsRadiusAndOffersTheSizeAgain) {
  host.arrowIndex = 1;
  host.textSlant = true;
  Start(6050);
  Snap(0, 0);
  EXPECT_EQ(host.hint, Hint(0x6052));
  // The centre must keep the same distance of a tenth from the tip as arrow points do.
  Snap(0.09, 0);
  EXPECT_EQ(ui.beeps, 1);
  Snap(10, 0);
  EXPECT_EQ(host.hint, Hint(0x6053));
  EXPECT_EQ(form.input.PickMask, 0);
  EXPECT_EQ(form.input.InputFlags, 0x08);
  EXPECT_EQ(host.repeat, 10.0);
  Typed(10);
  EXPECT_EQ(host.hint, Hint(0x6055));
  Text("1");
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  const tgDrawBase& b = made[0];
  EXPECT_EQ(b.Type, jv::kBalloon);
  // Centre, tip, then the radius: the typed size 10 is halved to 5.
  const double reals[] = {10, 0, 0, 0, 5};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(b.R(k), reals[k], kEps) << k;
  // The arrow code and slant sit behind the five reals, at 40 and 41; a leader has them at 32 and
  // 33.
  EXPECT_EQ(b.Byte(40), 9);
  EXPECT_EQ(b.Byte(41), 1);
  // The command has restarted after the text, so these snaps lead straight to the size prompt
  // again.
  Snap(0, 0);
  Snap(10, 0);
  EXPECT_EQ(host.repeat, 10.0);
}

TEST_F(AnnotationTest, BalloonSizesRunFromAFiftiethTo300) {
  const struct {
    double size;
    bool accepted;
  } sizes[] = {{0.05, true}, {300, true}, {0.04, false}, {300.1, false}};
  // Both limits, 0.05 and 300, are accepted, and the values just outside are refused. Starting
  // again drops the balloon left unfinished by the pass before, and clearing the messages lets
  // each pass count its own.
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.size);
    ui.messages.clear();
    Start(6050);
    Snap(0, 0);
    Snap(10, 0);
    Typed(s.size);
    // Step 4 asks for the text; a refused size stays at step 3.
    EXPECT_EQ(host.step, s.accepted ? 4 : 3);
    EXPECT_EQ(Messages().size(), s.accepted ? 0u : 1u);
    if (s.accepted) {
      EXPECT_EQ(host.comboMode, 1u);
    }
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{"balloon size"});
}

TEST_F(AnnotationTest, BalloonSizeResizesAPickedBalloonAsOneUndo) {
  const int leader = LeaderNote("x");
  const int balloon = Balloon(5);
  Start(6060);
  EXPECT_EQ(form.input.PickMask, 0x8200);
  Pick(leader, 20, 20);
  EXPECT_EQ(Messages(), std::vector<std::string>{"not a balloon"});
  EXPECT_EQ(host.step, 1);
  Pick(balloon, 10, 10);
  EXPECT_EQ(host.hint, Hint(0x6063));
  // Offers the balloon's present diameter, twice the radius of 5.
  EXPECT_EQ(host.repeat, 10.0);
  Typed(300.5);
  EXPECT_EQ(Messages().back(), "resize size");
  // The refused 300.5 left the balloon picked, so this size applies to it: 20 gives radius 10.
  Typed(20);
  EXPECT_NEAR(form.drawing.Elements[balloon].R(4), 10, kEps);
  EXPECT_EQ(host.step, 1) << "restarted";
  Undo();
  EXPECT_NEAR(form.drawing.Elements[balloon].R(4), 5, kEps);
}

}  // namespace
