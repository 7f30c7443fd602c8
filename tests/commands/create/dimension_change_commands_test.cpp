// The commands that change drawn dimensions: move, align, centre all,
// hide an extension line, and the edit dialog behind 5190.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <numbers>

#include "commands/create/dim_edit_dlg.h"
#include "dimension_fixture.h"
#include "tests/pi.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

// Each test places dimensions straight into the drawing, starts a command, picks and clicks, and
// then compares text points, flag bytes and undo groups. Commands that need a target first, 5150
// and 5160, move from step 1 to step 2 on a valid pick; 5180 and 5190 act on the pick itself, and
// 5170 waits for yes or no. The text points expected for centred linear dimensions depend on the
// font factor set in the constructor and on the fixed two-character text that Linear() gives.
class DimensionChange : public DimensionTest {
 protected:
  DimensionChange() {
    jv::ProgramTexts().SetLines({"(5162)no reference", "(5164)not linear", "(5165)not angle",
                                 "(5166)other centre", "(5182)no extension lines"});
    // Centred texts start text length x 0.25 x 4 before the middle: value
    // texts 4 high (3.2 times the font factor), also after a redraw.
    form.displaySettings.FontFac = 1.25;
    form.UpdateScaledSizes(1.0);
  }
  // A dimension between two measured points with vertical extension lines.
  int Linear(double x1, double y1, double x2, double y2, double tx, double ty, double extension = kPi / 2) {
    // The text is "10" whatever the measured distance, so the centring offset is the same 2 units
    // for each dimension made here.
    return jv::AddLinearDimensionElement(form.drawing, 1, 1, tx, ty, x1, y1, x2, y2, extension, 0, 9, 9, 0, 0, 0,
                                             {"10", "", ""});
  }
  int Angle(double cx, double cy, double start, double end, double tx, double ty) {
    return jv::AddAngleDimensionElement(form.drawing, 1, 1, tx, ty, cx, cy, start, end, 0, 0, 9, 9, 0, 0, 0,
                                            {"90", "", ""});
  }
  // The text stands at (30, 30); radius 5 agrees with the value text "10".
  int Diameter() {
    return jv::AddDiameterDimensionElement(form.drawing, 1, 1, 30, 30, 20, 20, 5, 9, 9, 0, {"10", "", ""});
  }
  jv::DPoint TextPoint(int i) const { return {form.drawing.Elements[i].R(0), form.drawing.Elements[i].R(1)}; }
  // ASSERT_EQ leaves only this helper when it fails; the calling test runs on and reports its own
  // mismatches as well.
  void Undo() { ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done); }
};

// A macro rather than a function, so that a failure is reported at the line of the test that used
// it. It calls TextPoint and therefore works only inside this fixture's tests.
#define EXPECT_TEXT_AT(i, px, py)                 \
  do {                                            \
    EXPECT_NEAR(TextPoint(i).x, (px), kEps);      \
    EXPECT_NEAR(TextPoint(i).y, (py), kEps);      \
  } while (0)

TEST_F(DimensionChange, MoveTakesTheTextPointAndCentresALinearDimension) {
  const int d = Linear(0, 0, 10, 0, 3, 5);
  host.dimCenter = true;
  Start(5150);
  EXPECT_EQ(host.hint, Hint(0x5151));
  EXPECT_EQ(form.input.PickMask, 0x8100);
  Pick(d, 3, 5);
  EXPECT_EQ(host.hint, Hint(0x5152));
  EXPECT_EQ(form.input.HiddenElement, d);
  EXPECT_EQ(form.input.PickedElement, -1);
  EXPECT_EQ(form.input.PickMask, 0x1000);
  EXPECT_EQ(host.step, 2);
  // The refused snap leaves the command at step 2, so the free point that follows still completes
  // the move.
  Snap(2, 8);
  EXPECT_EQ(ui.beeps, 1) << "only a free point is taken";
  Free(2, 8);
  // On the dimension line at the new distance: middle 5 less 2 x 0.25 x 4.
  EXPECT_TEXT_AT(d, 3, 8);
  EXPECT_EQ(form.input.HiddenElement, -1);
  EXPECT_EQ(host.step, 1) << "restarted";
  // Undo brings back both coordinates, the new distance as well as the shift made by centring.
  Undo();
  EXPECT_TEXT_AT(d, 3, 5);
}

TEST_F(DimensionChange, MoveLeavesADiameterWhereClickedAndEscapeLeavesItAlone) {
  const int d = Diameter();
  host.dimCenter = true;
  Start(5150);
  Pick(d, 30, 30);
  // Centring is switched on, yet the text lands exactly on the click: the switch does not act on a
  // diameter.
  Free(26, 17);
  EXPECT_TEXT_AT(d, 26, 17);

  Start(5150);
  Pick(d, 26, 17);
  // Starting again in the middle of a move must show the hidden dimension again and record
  // nothing, so the undo group stays at 1 from the finished move.
  Start(5150);  // Escape
  EXPECT_EQ(form.input.HiddenElement, -1);
  EXPECT_TEXT_AT(d, 26, 17);
  EXPECT_EQ(form.drawing.UndoGroup, 1);
}

TEST_F(DimensionChange, AlignPutsLinearTextsOnTheReferenceLine) {
  const int ref = Linear(0, 0, 10, 0, 5, 5);
  const int lower = Linear(20, -3, 30, -3, 25, -10);
  // Its own extension lines run horizontally: the angles are not compared.
  const int other = Linear(40, 0, 40, 10, 43, 2, 0);
  const int dia = Diameter();
  Start(5160);
  EXPECT_EQ(host.hint, Hint(0x5161));
  Pick(dia, 30, 30);
  EXPECT_EQ(Messages(), std::vector<std::string>{"no reference"});
  EXPECT_EQ(host.step, 1);
  Pick(ref, 5, 5);
  EXPECT_EQ(host.hint, Hint(0x5163));
  // Only the distance changes: y goes from -10 to the reference's 5 while x stays 25.
  Pick(lower, 25, -10);
  EXPECT_TEXT_AT(lower, 25, 5);
  Pick(other, 43, 2);
  EXPECT_TEXT_AT(other, 43, 5);
  Pick(dia, 30, 30);
  EXPECT_EQ(Messages().back(), "not linear");
  EXPECT_TEXT_AT(dia, 30, 30);
  // The refused diameter does not end the command; the reference stays chosen for further picks.
  EXPECT_EQ(host.step, 2);
  EXPECT_EQ(form.drawing.UndoGroup, 2) << "each alignment is an undo step";
  Undo();
  EXPECT_TEXT_AT(other, 43, 2);
  EXPECT_TEXT_AT(lower, 25, 5);
}

TEST_F(DimensionChange, AlignPutsAngleTextsOnTheReferenceArcAboutTheSameCentre) {
  const int ref = Angle(0, 0, 0, kPi / 2, 3, 4);   // radius 5
  const int near = Angle(0.005, 0, 0, kPi, 0, 2);  // within 0.01 of the centre
  const int far = Angle(0.02, 0, 0, kPi, 0, 2);
  const int lin = Linear(0, 0, 10, 0, 5, 5);
  Start(5160);
  Pick(ref, 3, 4);
  Pick(lin, 5, 5);
  Pick(far, 0, 2);
  // The text moves from 2 to 5 units from the centre, 5 being the distance of (3, 4) from the
  // origin. The result is exactly x = 0, so the direction is taken from the reference's centre;
  // from its own centre at 0.005 the text would land slightly to the left.
  Pick(near, 0, 2);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"not angle", "other centre"}));
  EXPECT_TEXT_AT(far, 0, 2);
  EXPECT_TEXT_AT(near, 0, 5);
}

TEST_F(DimensionChange, CentreAllMovesOnlyTextsInsideAsOneUndoStep) {
  const int inside = Linear(0, 0, 10, 0, 1, 5);
  const int outside = Linear(0, 20, 10, 20, 15, 25);
  const int angle = Angle(0, 0, 0, kPi / 2, 5 * std::cos(0.2), 5 * std::sin(0.2));
  const int otherLayer = Linear(0, 40, 10, 40, 1, 45);
  // Its text at x = 1 lies inside 0 to 10 just like that of the first dimension, so the layer
  // alone is what keeps it from being centred.
  form.drawing.Elements[otherLayer].Layer = 1;

  Start(5170);
  EXPECT_EQ(host.hint, Hint(0x5171));
  EXPECT_EQ(form.input.InputFlags, 0x40);
  Event(jv::kEventNo);
  EXPECT_TEXT_AT(inside, 1, 5);
  EXPECT_EQ(form.drawing.UndoGroup, 0);

  Start(5170);
  Event(jv::kEventYes);
  // The middle is 5, and half the text width of 4 is taken off, which gives 3.
  EXPECT_TEXT_AT(inside, 3, 5);
  EXPECT_TEXT_AT(outside, 15, 25);
  // An angle text goes to the middle of the arc itself, at pi/4 on radius 5, with no allowance for
  // the text width.
  EXPECT_TEXT_AT(angle, 5 * std::cos(kPi / 4), 5 * std::sin(kPi / 4));
  EXPECT_TEXT_AT(otherLayer, 1, 45);
  EXPECT_EQ(form.drawing.UndoGroup, 1);
  EXPECT_EQ(host.step, 1);
  // One undo restores both moved texts, since they share a single group.
  Undo();
  EXPECT_TEXT_AT(inside, 1, 5);
  EXPECT_TEXT_AT(angle, 5 * std::cos(0.2), 5 * std::sin(0.2));
}

TEST_F(DimensionChange, CentreAllWithNothingInsideRecordsNothing) {
  Linear(0, 20, 10, 20, 15, 25);
  Start(5170);
  Event(jv::kEventYes);
  // No group may be opened when nothing moves; otherwise the next undo would be spent on an empty
  // step.
  EXPECT_EQ(form.drawing.UndoGroup, 0);
  EXPECT_TRUE(form.drawing.UndoList.empty());
}

TEST_F(DimensionChange, LeaderEraseTogglesTheExtensionLineNearerTheClick) {
  const int d = Linear(0, 0, 10, 0, 5, 5);
  using Flags = std::pair<uint8_t, uint8_t>;
  // Reads the element anew at each call, so the same lambda shows the state after every pick. Byte
  // 59 belongs to the first extension line and byte 60 to the second.
  const auto flags = [&] { return Flags(form.drawing.Elements[d].Byte(59), form.drawing.Elements[d].Byte(60)); };
  Start(5180);
  EXPECT_EQ(host.hint, Hint(0x5181));
  Pick(d, 1, 5);
  EXPECT_EQ(flags(), Flags(1, 0));
  Pick(d, 1, 5);
  EXPECT_EQ(flags(), Flags(0, 0)) << "shown again";
  // x = 5 is equally far from both lines, and the tie goes to the second.
  Pick(d, 5, 5);
  EXPECT_EQ(flags(), Flags(0, 1)) << "the middle counts for the second";
  EXPECT_EQ(form.drawing.UndoGroup, 3);
}

TEST_F(DimensionChange, LeaderEraseOnAnAngleAndOnOtherKinds) {
  const int a = Angle(0, 0, 0, kPi / 2, 3, 4);  // arc ends (5, 0) and (0, 5)
  const int dia = Diameter();
  Start(5180);
  Pick(dia, 30, 30);
  EXPECT_EQ(Messages(), std::vector<std::string>{"no extension lines"});
  EXPECT_EQ(host.step, 1);
  // An angle dimension keeps these two flags in bytes 66 and 67, not in 59 and 60. The click is
  // close to the arc's start at (5, 0), so the first one is set.
  Pick(a, 4.9, 0.5);
  EXPECT_EQ(form.drawing.Elements[a].Byte(66), 1);
  EXPECT_EQ(form.drawing.Elements[a].Byte(67), 0);
}

// 5190 shows the dialog modally; the dialog is answered once it runs.
TEST_F(DimensionChange, EditWritesTheTextOnOkAndNothingOnCancel) {
  const int d = Linear(0, 0, 10, 0, 5, 5);
  // Must be called before the pick: the pick does not return until the modal dialog closes, and
  // the timer fires inside the dialog's own event loop. The inner lambda captures by value because
  // it runs after this call has returned.
  const auto answer = [](const char* button, const char* text) {
    QTimer::singleShot(0, [=] {
      auto* dlg = dynamic_cast<TDimEditDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      dlg->DimText->setText(QString::fromLatin1(text));
      dlg->findChild<QPushButton*>(QLatin1String(button))->click();
    });
  };
  Start(5190);
  EXPECT_EQ(host.hint, Hint(0x5191));
  Free(1, 1);
  EXPECT_EQ(ui.beeps, 0) << "waits silently";
  EXPECT_EQ(host.step, 1);

  // Cleared so that the check after Cancel shows that the dialog itself left the drawing unmarked.
  form.drawing.Modified = false;
  answer("CancelBtn", "99");
  Pick(d, 5, 5);
  EXPECT_EQ(Text(form.drawing.Elements[d].Text1), "10");
  EXPECT_FALSE(form.drawing.Modified);

  answer("OkBtn", "12.5");
  Pick(d, 5, 5);
  EXPECT_EQ(Text(form.drawing.Elements[d].Text1), "12.5");
  EXPECT_TRUE(form.drawing.Modified);
  EXPECT_TRUE(form.drawing.UndoList.empty()) << "a dialog edit is no undo step";
  EXPECT_EQ(host.step, 1);
}

}  // namespace
