// The dimension edit dialog: its marks, the degree-minute-second text, what
// a showing offers and what OK writes back.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <numbers>

#include "commands/create/dim_edit_dlg.h"
#include "commands/create/dimension_edit.h"
#include "dimension_fixture.h"
#include "platform/text/cp932_qt.h"
#include "tests/pi.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

// Checks the text helpers directly and the dialog without opening it: Show() names the element
// through PickedElement and calls FormShow, the fields are changed as a user would, and OkBtnClick
// writes them to the element. Texts in the drawing are Shift-JIS bytes while the fields hold
// Unicode, so values are compared after conversion. An element refers to its texts by index, where
// -1 stands for no text: Text1 is the value, Text2 the lower limit and Text3 the upper. These
// marks are raw bytes; kDeg takes one byte and the others two.
const std::string kPhi = "\x83\xd3", kPm = "\x81\x7d", kDeg = "\xdf", kPrime = "\x81\x8c";

// The toggle is a plain function pointer taking just the text, which is why the small functions
// below bind the mark. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct MarkCase {
  const char* name;
  std::string text, expected;
  std::string (*toggle)(const std::string&);
};

// Looks at the front of the text only: in "2-" followed by the mark and "5" the inner mark stays
// and a second one is put in front.
std::string Phi(const std::string& t) { return jv::ToggleFrontMark(t, jv::kMarkDiameter); }
std::string Pcd(const std::string& t) { return jv::ToggleFrontMark(t, "PCD"); }
// Removes the first mark wherever it stands, or appends one at the end if there is none. With two
// marks in the text, one is left after the call.
std::string PlusMinus(const std::string& t) { return jv::ToggleAnyMark(t, jv::kMarkPlusMinus); }
std::string Degree(const std::string& t) { return jv::ToggleAnyMark(t, jv::kMarkDegree); }

class Marks : public testing::TestWithParam<MarkCase> {};
TEST_P(Marks, ToggleAsAWholeCharacter) { EXPECT_EQ(GetParam().toggle(GetParam().text), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(
    DimensionEdit, Marks,
    testing::Values(MarkCase{"ParenthesesAdded", "10", "(10)", jv::ToggleParentheses},
                    MarkCase{"ParenthesesRemoved", "(10)", "10", jv::ToggleParentheses},
                    // only the opening one is needed to count as enclosed
                    MarkCase{"OpenParenthesisOnly", "(10", "10", jv::ToggleParentheses},
                    MarkCase{"PhiPutInFront", "10", kPhi + "10", Phi},
                    MarkCase{"PhiTakenFromFront", kPhi + "10", "10", Phi},
                    MarkCase{"PhiElsewhereIsNotInFront", "2-" + kPhi + "5", kPhi + "2-" + kPhi + "5", Phi},
                    MarkCase{"PcdTakenOff", "PCD50", "50", Pcd},
                    MarkCase{"PlusMinusAppended", "10", "10" + kPm, PlusMinus},
                    MarkCase{"PlusMinusFirstRemoved", "1" + kPm + "2" + kPm, "12" + kPm, PlusMinus},
                    MarkCase{"DegreeRemoved", "45" + kDeg + "30", "4530", Degree},
                    // 0xDF as the trail byte of a double-byte character is no degree mark
                    MarkCase{"DegreeNotFoundInATrailByte", "\x83\xdf", "\x83\xdf" + kDeg, Degree}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DimensionEditText, DegreesMinutesSeconds) {
  EXPECT_EQ(jv::DegreesMinutesSeconds(30.5), "30" + kDeg + "30'0\"");
  // 0.99 x 60 = 59.4 gives 59 minutes, and 0.4 x 60 gives 24 seconds. For 10.99999 the minutes are
  // 59.9994 and the seconds 59.964, which round to 60 and stay 60.
  EXPECT_EQ(jv::DegreesMinutesSeconds(44.99), "44" + kDeg + "59'24\"");
  // Seconds are rounded without carrying into the minutes.
  EXPECT_EQ(jv::DegreesMinutesSeconds(10.99999), "10" + kDeg + "59'60\"");
  // A third of pi in degrees falls just short of 60.
  EXPECT_EQ(jv::DegreesMinutesSeconds(std::numbers::pi / 3 * 180 / std::numbers::pi), "60" + kDeg + "0'0\"");
}

class DimEditDialog : public DimensionTest {
 protected:
  DimEditDialog() {
    jv::ProgramTexts().SetLines({"(0601)Measured: "});
    dlg.SetDrawForm(&form);
  }
  // Calls the show handler directly, so no modal loop runs and the test can go on working with the
  // fields. PickedElement must be set first, as it tells the dialog which element to load.
  void Show(int element) {
    form.input.PickedElement = element;
    dlg.FormShow();
  }
  std::string Cp932(const QLineEdit* e) const { return jv::Cp932FromQString(e->text()).value_or("?"); }
  // The measured points are 3 apart across and 4 apart in height. With vertical extension lines
  // the dimension measures 3, not the direct distance of 5. The limits are passed lower first,
  // then upper.
  int LinearWithTolerance() {
    return jv::AddLinearDimensionElement(form.drawing, 1, 1, 5, 5, 0, 0, 3, 4, kPi / 2, 10, 9, 6, 0, 0, 0,
                                             {"3", "-0.1", "+0.2"});
  }
  // Being a member of the derived class, the dialog is built after the application and the form of
  // the base class and destroyed before them.
  TDimEditDlg dlg;
};

TEST_F(DimEditDialog, LinearShowsItsFieldsAndWritesThemBack) {
  const int d = LinearWithTolerance();
  Show(d);
  EXPECT_EQ(dlg.DataLabel->text(), QStringLiteral("Measured: 3.00000"));
  EXPECT_EQ(Cp932(dlg.DimText), "3");
  EXPECT_EQ(Cp932(dlg.HiLimit), "+0.2");
  EXPECT_EQ(Cp932(dlg.LoLimit), "-0.1");
  EXPECT_EQ(dlg.LeftArrowCombo->currentIndex(), 1);   // code 9
  EXPECT_EQ(dlg.RightArrowCombo->currentIndex(), 3);  // code 6
  // The dialog shows the slant with its sign turned: a stored 10 appears as -10, and the 20 set
  // below is stored as -20.
  EXPECT_EQ(dlg.SlantLevel->value(), -10);
  EXPECT_TRUE(dlg.SlantTrack->isEnabled());
  // One notch of the track is ten units of the level, so 2 becomes 20.
  dlg.SlantTrack->setValue(2);
  EXPECT_EQ(dlg.SlantLevel->value(), 20);

  dlg.DimText->clear();
  dlg.HiLimit->clear();
  // Remembered to show that a changed limit is written into the string it already has instead of
  // taking a new one.
  const int lowerBefore = form.drawing.Elements[d].Text2;
  dlg.LoLimit->setText(QStringLiteral("-0.3"));
  dlg.RightArrowCombo->setCurrentIndex(0);
  dlg.OkBtnClick();
  const tgDrawBase& e = form.drawing.Elements[d];
  EXPECT_EQ(Text(e.Text1), " ") << "the value text never becomes empty";
  // A cleared limit loses its string altogether, while the cleared value text above is kept as a
  // single space.
  EXPECT_EQ(e.Text3, -1);
  EXPECT_EQ(e.Text2, lowerBefore);
  EXPECT_EQ(Text(e.Text2), "-0.3");
  EXPECT_EQ(e.Byte(57), 9);
  // The list position is not the code: position 1 stands for 9 and position 3 for 6, while
  // position 0 stands for 0.
  EXPECT_EQ(e.Byte(58), 0);
  EXPECT_EQ(static_cast<int8_t>(e.Byte(56)), -20);
  EXPECT_TRUE(form.drawing.Modified);
}

TEST_F(DimEditDialog, AToleranceAddedWhereThereWasNone) {
  const int d = jv::AddDiameterDimensionElement(form.drawing, 1, 1, 30, 30, 20, 20, 5, 9, 9, 0,
                                                     {kPhi + "10", "", ""});
  Show(d);
  EXPECT_EQ(dlg.DataLabel->text(), QStringLiteral("Measured: 10.00000"));
  // The empty limit passed at creation made no string, so OK has to create one and link it to the
  // element.
  EXPECT_EQ(form.drawing.Elements[d].Text3, -1);
  dlg.HiLimit->setText(QStringLiteral("+0.1"));
  dlg.OkBtnClick();
  EXPECT_EQ(Text(form.drawing.Elements[d].Text3), "+0.1");
}

TEST_F(DimEditDialog, LeaderOffersOneArrowAndClearsTheSecond) {
  const int d = jv::AddLeaderDimensionElement(form.drawing, 1, 1, 30, 30, 20, 20, 5, 9, 9, 0, {"R5", "", ""});
  Show(d);
  EXPECT_EQ(dlg.DataLabel->text(), QStringLiteral("Measured: 5.00000")) << "no diameter mark: the radius";
  EXPECT_FALSE(dlg.RightArrowCombo->isEnabled());
  // Nothing was changed in the fields, yet OK still sets the second arrow byte to 0, because this
  // kind has one arrow.
  dlg.OkBtnClick();
  EXPECT_EQ(form.drawing.Elements[d].Byte(40), 9);
  EXPECT_EQ(form.drawing.Elements[d].Byte(41), 0);
}

TEST_F(DimEditDialog, RadiusHasNoTolerancesAndTheyShowSilver) {
  const int d = jv::AddRadiusDimensionElement(form.drawing, 1, 1, 30, 30, 20, 20, 5, 0, 9, 1, 0, {"R5", "", ""});
  Show(d);
  EXPECT_FALSE(dlg.HiLimit->isEnabled());
  EXPECT_EQ(dlg.HiLimit->palette().color(QPalette::Base), QColor(192, 192, 192));
  EXPECT_TRUE(dlg.DimText->isEnabled());
  // The value field serves as the contrast: silver marks just the disabled fields.
  EXPECT_NE(dlg.DimText->palette().color(QPalette::Base), QColor(192, 192, 192));
}

TEST_F(DimEditDialog, CoordinateTextsAreWrittenAsTheyStand) {
  const int d = jv::AddCoordinateDimensionElement(form.drawing, 1, 1, 10, 10, 120, -5, 9, 0, "Y -5.00", "X120.00");
  Show(d);
  EXPECT_FALSE(dlg.DimText->isEnabled());
  EXPECT_EQ(Cp932(dlg.HiLimit), "X120.00");
  EXPECT_EQ(Cp932(dlg.LoLimit), "Y -5.00");
  dlg.HiLimit->setText(QStringLiteral("X1"));
  dlg.LoLimit->clear();
  dlg.OkBtnClick();
  const tgDrawBase& e = form.drawing.Elements[d];
  EXPECT_EQ(Text(e.Text3), "X1");
  // Unlike the limits of a linear dimension, a cleared coordinate text stays as an empty string
  // and its index does not become -1.
  EXPECT_NE(e.Text2, -1);
  EXPECT_EQ(Text(e.Text2), "");
  EXPECT_EQ(e.Text1, -1) << "no value text is made";
}

TEST_F(DimEditDialog, AngleConvertsBetweenDecimalAndSexagesimal) {
  const int d = jv::AddAngleDimensionElement(form.drawing, 1, 1, 3, 4, 0, 0, 0, kPi / 3, 0, 0, 9, 9, 0, 0, 0,
                                                 {"60" + kDeg, "", ""});
  Show(d);
  EXPECT_EQ(dlg.DataLabel->text(), QStringLiteral("Measured: 60.00000"));
  dlg.Conv60ButtonClick();
  EXPECT_EQ(Cp932(dlg.DimText), "60" + kDeg + "0'0\"");
  // The button looks for the double-byte prime to recognise minutes. The text it has just made
  // uses an apostrophe, so a second press leaves it as it is; with the prime in place it turns
  // back into decimal degrees.
  dlg.Conv60ButtonClick();
  EXPECT_EQ(Cp932(dlg.DimText), "60" + kDeg + "0'0\"") << "the apostrophe is no prime";
  dlg.DimText->setText(jv::QStringFromCp932("60" + kDeg + "0" + kPrime));
  dlg.Conv60ButtonClick();
  EXPECT_EQ(Cp932(dlg.DimText), "60.00" + kDeg);
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(DimEditDialog, ArcLengthShowsNoAngleAndOtherKindsAreRefusedOnConversion) {
  jv::ProgramTexts().SetLines({"(0601)Measured: ", "(0609)Angles only."});
  // The value text is written as two literals because a hex escape takes in every hex digit that
  // follows, and the 5 would otherwise become part of it.
  const int arc = jv::AddAngleDimensionElement(form.drawing, 1, 1, 3, 4, 0, 0, 0, kPi / 3, 0, 0, 9, 9, 0, 0, 0,
                                                   {"\x8c\xca" "5.24", "", ""});
  Show(arc);
  EXPECT_EQ(dlg.DataLabel->text(), QStringLiteral("Measured: "));
  // The same dialog is shown again for another element, so the fields must be loaded afresh; the
  // refused conversion then leaves "3" in place.
  Show(LinearWithTolerance());
  dlg.Conv60ButtonClick();
  EXPECT_EQ(ui.beeps, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Angles only.") << "the button says what it converts";
  EXPECT_EQ(Cp932(dlg.DimText), "3");
}

// Each text field makes a character Shift-JIS lacks "?" as it comes, and
// the status bar says so, where it once beeped alone; OK keeps what shows.
TEST_F(DimEditDialog, ACharacterShiftJisLacksBecomesAQuestionMark) {
  jv::ProgramTexts().SetLines({"(0601)Measured: ", "(040E)Made ?: "});
  const int d = LinearWithTolerance();
  Show(d);
  // The replacement happens as soon as the text is set, before OK. Notes are cleared for each
  // field so that exactly one is expected, ending in the number of characters replaced.
  for (QLineEdit* TDimEditDlg::*field : {&TDimEditDlg::DimText, &TDimEditDlg::HiLimit, &TDimEditDlg::LoLimit}) {
    ui.notes.clear();
    (dlg.*field)->setText(QString::fromUtf8("3\u00e9"));
    EXPECT_EQ((dlg.*field)->text(), QStringLiteral("3?"));
    EXPECT_EQ(ui.notes, std::vector<std::string>{"Made ?: 1"});
    EXPECT_TRUE(ui.messages.empty());
  }
  dlg.OkBtnClick();
  const tgDrawBase& e = form.drawing.Elements[d];
  EXPECT_EQ(Text(e.Text1), "3?");
  EXPECT_EQ(Text(e.Text3), "3?");
  EXPECT_EQ(Text(e.Text2), "3?");
}

// A line has no dimension texts, so OK must neither mark the drawing as changed nor leave a string
// behind, even with text typed into the field.
TEST_F(DimEditDialog, OtherElementsAreNotChanged) {
  const int l = Line(0, 0, 10, 0);
  Show(l);
  dlg.DimText->setText(QStringLiteral("5"));
  dlg.OkBtnClick();
  EXPECT_FALSE(form.drawing.Modified);
  EXPECT_TRUE(form.drawing.Strings.empty());
}

}  // namespace
