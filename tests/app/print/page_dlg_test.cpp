// The page dialog: showing the page, the Auto dimension scale, and OK,
// which checks every field before it stores anything.
#include "app/print/page_dlg.h"

#include "platform/text/language_texts.h"
#include "core/model/drawing.h"
#include "core/model/pages_layers.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One row of the Auto scale table. The drawing scale goes in as text and the dimension scale is
// expected back as text, so the formatting is checked as well as the value.
struct AutoCase {
  const char* name;
  const char* drawingScale;
  // Empty means that AutoDimensionScale must return no value at all, which differs from returning
  // some fallback text.
  std::optional<const char*> dimensionScale;
};
class AutoScale : public testing::TestWithParam<AutoCase> {};
TEST_P(AutoScale, IsTheInverseCutToFiveDecimals) {
  const auto got = jv::AutoDimensionScale(QString::fromLatin1(GetParam().drawingScale));
  if (!GetParam().dimensionScale) {
    EXPECT_FALSE(got.has_value());
    return;
  }
  // The assertion ends the test here on an empty result, so the next line never dereferences an
  // empty optional.
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, QString::fromLatin1(*GetParam().dimensionScale));
}
INSTANTIATE_TEST_SUITE_P(Scales, AutoScale,
                         testing::Values(AutoCase{"half", "0.5", "2"}, AutoCase{"three_quarters", "0.75", "1.33333"},
                                         // 3.00003: the tiny remainder reads as the whole number
                                         AutoCase{"third", "0.33333", "3"}, AutoCase{"one", "1.0", "1"},
                                         AutoCase{"ten", "10", "0.1"}, AutoCase{"tiny_result", "10000", "0.0001"},
                                         // a text that is no number counts as 1
                                         AutoCase{"not_a_number", "abc", "1"},
                                         AutoCase{"too_large", "20000", std::nullopt},
                                         AutoCase{"zero", "0", std::nullopt},
                                         AutoCase{"negative", "-2", std::nullopt}),
                         [](const auto& i) { return std::string(i.param.name); });

// A base class rather than a member, because bases are built in the order they are listed: the
// application must exist before the constructor of any widget runs.
struct AppFirst {
  AppFirst() {
    TestApplication();
    // Each line is a hexadecimal text number in brackets followed by the text. The message tests
    // below compare against these exact words.
    jv::ProgramTexts().SetLines({"(0300)Caption", "(051E)No number.", "(054B)Outside: ", "(0749)Out of range"});
  }
};

// The dialog under test together with the drawing it edits. AppFirst must stay first in the base
// list, ahead of TPageDlg. Deriving from the dialog lets the tests call its handlers directly.
struct Dialog : AppFirst, TPageDlg {
  jv::Drawing drawing;
  int redraws = 0;
  Dialog() {
    jv::NewDrawing(drawing, "t.jv1", jv::ModelSettings{});
    jv::tgPage& p = drawing.Pages[0];
    // The paper code is not the button id: code 4 is button 1 (A4) and code 3 is button 0 (A3).
    p.PaperCode = 4;
    p.Orientation = 0;
    p.FrameFile = "old.jvw";
    // The two origins and the two scales all differ, so a control filled from the wrong field
    // shows up.
    p.OriginX = 1.5;
    p.OriginY = -2;
    p.PageScale = 0.5;
    p.SizeFactor = 2;
    // Set before any handler runs, since showing reads the page through it and OK writes back
    // through it.
    Target = &drawing;
    FrameFolder = std::filesystem::path();
    Redraw = [this] { ++redraws; };
  }
};

TEST(PageDialog, ShowingFillsTheControlsFromThePage) {
  Dialog dlg;
  dlg.FormShow();
  EXPECT_EQ(dlg.PaperSizeGroup->checkedId(), 1);      // A4
  EXPECT_EQ(dlg.PaperDirctionGroup->checkedId(), 0);  // landscape
  EXPECT_EQ(dlg.WakuNameCombo->currentText(), QStringLiteral("old.jvw"));
  EXPECT_EQ(dlg.WakuX->text(), QStringLiteral("1.5"));
  EXPECT_EQ(dlg.WakuY->text(), QStringLiteral("-2"));
  EXPECT_EQ(dlg.DrawScaleCombo->currentText(), QStringLiteral("0.5"));
  EXPECT_EQ(dlg.DimScaleCombo->currentText(), QStringLiteral("2"));
  // An A1 page has no paper item of its own: none is selected, and OK
  // keeps its paper.
  dlg.drawing.Pages[0].PaperCode = 1;
  // The second showing must also clear the A4 button checked by the first one; checkedId gives -1
  // when no button is checked.
  dlg.FormShow();
  EXPECT_EQ(dlg.PaperSizeGroup->checkedId(), -1);
  dlg.OkBtnClick();
  EXPECT_EQ(dlg.drawing.Pages[0].PaperCode, 1);
}

TEST(PageDialog, AutoButtonSetsTheDimensionScaleOrWarns) {
  Dialog dlg;
  jv::RecordingUiServices ui;
  // Sends beeps and messages to the recorder until the end of the test. It is declared after the
  // recorder, so it is destroyed before it.
  jv::ScopedUi scope(ui);
  dlg.FormShow();
  dlg.DrawScaleCombo->setEditText(QStringLiteral("0.75"));
  dlg.DimScaleCalcButtonClick();
  EXPECT_EQ(dlg.DimScaleCombo->currentText(), QStringLiteral("1.33333"));
  EXPECT_EQ(ui.beeps, 0);
  dlg.DrawScaleCombo->setEditText(QStringLiteral("20000"));
  // 1 / 20000 is refused. The counters run over the whole test, so one beep and one message belong
  // to this second press alone.
  dlg.DimScaleCalcButtonClick();
  EXPECT_EQ(dlg.DimScaleCombo->currentText(), QStringLiteral("1.33333"));  // unchanged
  EXPECT_EQ(ui.beeps, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Out of range");
  EXPECT_EQ(ui.messages[0].caption, "Caption");
  EXPECT_EQ(ui.messages[0].icon, jv::MessageIcon::Information);
}

TEST(PageDialog, OkStoresEveryFieldMarksAndRedraws) {
  Dialog dlg;
  dlg.show();
  dlg.PaperSizeGroup->button(0)->setChecked(true);      // A3
  dlg.PaperDirctionGroup->button(1)->setChecked(true);  // portrait
  dlg.WakuNameCombo->setEditText(QStringLiteral("new.jvw"));
  // Blanks around a number are accepted: this text is stored as 10.25.
  dlg.WakuX->setText(QStringLiteral(" 10.25 "));
  dlg.WakuY->setText(QStringLiteral("20"));
  dlg.DrawScaleCombo->setEditText(QStringLiteral("0.2"));
  dlg.DimScaleCombo->setEditText(QStringLiteral("5.0"));
  dlg.OkBtnClick();
  const jv::tgPage& p = dlg.drawing.Pages[0];
  EXPECT_EQ(p.PaperCode, 3);
  EXPECT_EQ(p.Orientation, 1);
  EXPECT_EQ(p.FrameFile, "new.jvw");
  EXPECT_EQ(p.OriginX, 10.25);
  EXPECT_EQ(p.OriginY, 20);
  EXPECT_EQ(p.PageScale, 0.2);
  EXPECT_EQ(p.SizeFactor, 5);
  EXPECT_TRUE(dlg.drawing.Modified);
  EXPECT_EQ(dlg.redraws, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// A field the page cannot take: said (what it is, the range, what was
// typed), with the dialog left open on the field and the page as it was.
struct BadFieldCase {
  const char* name;
  // Index into the fields array of the test below, so the order here and there must agree.
  int field;  // WakuX, WakuY, DrawScaleCombo, DimScaleCombo
  const char* typed;
  // The message up to the line break; the test adds the typed text in quotes after it.
  const char* said;
};
class BadField : public testing::TestWithParam<BadFieldCase> {};
TEST_P(BadField, KeepsTheDialogOpenFocusedAndStoresNothing) {
  Dialog dlg;
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  dlg.show();
  const jv::tgPage before = dlg.drawing.Pages[0];
  // Valid changes that differ from the page's A4, landscape and old.jvw. If OK stored fields one
  // by one as it checked them, these would already be in the page when the bad field is met.
  dlg.PaperSizeGroup->button(0)->setChecked(true);
  dlg.PaperDirctionGroup->button(1)->setChecked(true);
  dlg.WakuNameCombo->setEditText(QStringLiteral("new.jvw"));
  QWidget* fields[4] = {dlg.WakuX, dlg.WakuY, dlg.DrawScaleCombo, dlg.DimScaleCombo};
  QWidget* bad = fields[GetParam().field];
  // The origins are line edits and the scales are combo boxes, which take their text through
  // different setters.
  if (auto* e = qobject_cast<QLineEdit*>(bad))
    e->setText(QString::fromLatin1(GetParam().typed));
  else
    qobject_cast<QComboBox*>(bad)->setEditText(QString::fromLatin1(GetParam().typed));
  dlg.OkBtnClick();
  EXPECT_EQ(dlg.drawing.Pages[0], before);  // paper and frame name too
  EXPECT_FALSE(dlg.drawing.Modified);
  EXPECT_EQ(dlg.redraws, 0);
  EXPECT_EQ(ui.beeps, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  // For "1,5" the whole message is "No number.", a line break, then '1,5'.
  EXPECT_EQ(ui.messages[0].text, std::string(GetParam().said) + "\r\n'" + GetParam().typed + "'");
  EXPECT_TRUE(dlg.isVisible());
  QWidget* focused = dlg.focusWidget();
  // In an editable combo box the inner line edit holds the focus, so a descendant of the field
  // counts too.
  EXPECT_TRUE(focused == bad || bad->isAncestorOf(focused));
}
// The two scales have different upper limits, 10000 for the drawing and 100000 for dimensions.
// Text that overflows a double, such as 1e999, is reported as out of range, while "inf" and "nan"
// count as no number.
const BadFieldCase kBadFields[] = {
    {"origin_x_not_a_number", 0, "abc", "No number."},
    {"origin_y_not_a_number", 1, "abc", "No number."},
    {"drawing_scale_decimal_comma", 2, "1,5", "No number."},
    {"dimension_scale_decimal_comma", 3, "1,5", "No number."},
    // Numbers no page works with, once stored as they were typed.
    {"drawing_scale_zero", 2, "0", "Outside: 0.00001 - 10000"},
    {"drawing_scale_above_what_auto_takes", 2, "20000", "Outside: 0.00001 - 10000"},
    {"dimension_scale_huge", 3, "1e300", "Outside: 0.00001 - 100000"},
    {"dimension_scale_negative", 3, "-2", "Outside: 0.00001 - 100000"},
    {"origin_beyond_any_view", 0, "-1e11", "Outside: -10000000000 - 10000000000"},
    // Not numbers a page can hold; the last one no double holds.
    {"origin_y_nan", 1, "nan", "No number."},
    {"drawing_scale_infinite", 2, "inf", "No number."},
    {"origin_x_past_the_doubles", 0, "1e999", "Outside: -10000000000 - 10000000000"},
};
INSTANTIATE_TEST_SUITE_P(Fields, BadField, testing::ValuesIn(kBadFields),
                         [](const auto& i) { return std::string(i.param.name); });

// The ends of the ranges are taken, and what Auto proposes at the least
// drawing scale with them.
TEST(PageDialog, TakesTheEndsOfItsRangesAndWhatAutoProposes) {
  Dialog dlg;
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  dlg.show();
  dlg.WakuX->setText(QStringLiteral("1e10"));
  dlg.WakuY->setText(QStringLiteral("-1e10"));
  dlg.DrawScaleCombo->setEditText(QStringLiteral("0.00001"));
  // 1 / 0.00001 comes to 100000, the upper limit of the dimension scale, so a lower limit there
  // would make OK refuse Auto's own proposal.
  dlg.DimScaleCalcButtonClick();
  const QString proposed = dlg.DimScaleCombo->currentText();
  dlg.OkBtnClick();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(dlg.drawing.Pages[0].OriginX, 1e10);
  EXPECT_EQ(dlg.drawing.Pages[0].OriginY, -1e10);
  EXPECT_EQ(dlg.drawing.Pages[0].PageScale, 0.00001);
  EXPECT_EQ(dlg.drawing.Pages[0].SizeFactor, proposed.toDouble());
  // The first OK closed the dialog; the same object is shown again for the upper ends. Messages
  // accumulate, so the later check covers both rounds.
  dlg.show();
  dlg.DrawScaleCombo->setEditText(QStringLiteral("10000"));
  dlg.DimScaleCombo->setEditText(QStringLiteral("100000"));
  dlg.OkBtnClick();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(dlg.drawing.Pages[0].PageScale, 10000);
  EXPECT_EQ(dlg.drawing.Pages[0].SizeFactor, 100000);
}

// The Auto button speaks the program's language.
TEST(PageDialog, AutoButtonTakesItsTextFromTheLanguageFile) {
  Dialog dlg;
  // Must follow the construction of the dialog, which sets its own texts. FormCreate is then
  // called by hand so that the button picks up this one.
  jv::ProgramTexts().SetLines({"(0219)Jidou"});
  dlg.FormCreate();
  EXPECT_EQ(dlg.DimScaleCalcButton->text(), QStringLiteral("Jidou"));
}

TEST(PageDialog, CancelChangesNothing) {
  Dialog dlg;
  dlg.show();
  const jv::tgPage before = dlg.drawing.Pages[0];
  dlg.WakuX->setText(QStringLiteral("99"));
  // Clicking the button, rather than calling a handler, also checks that it is connected.
  dlg.CancelBtn->click();
  EXPECT_EQ(dlg.drawing.Pages[0], before);
  EXPECT_FALSE(dlg.isVisible());
}

TEST(PageDialog, F5ClosesWithoutChange) {
  Dialog dlg;
  dlg.show();
  const jv::tgPage before = dlg.drawing.Pages[0];
  dlg.WakuX->setText(QStringLiteral("99"));
  // The return value tells whether the key was handled: F6 gives false and leaves the dialog open.
  EXPECT_FALSE(dlg.FormKeyDown(Qt::Key_F6));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.FormKeyDown(Qt::Key_F5));
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.drawing.Pages[0], before);
}

TEST(PageDialog, ListsTheFrameFilesOfTheFolder) {
  TempFolder folder;
  folder.Write("b.jvw", "x");
  folder.Write("a.jvw", "x");
  folder.Write("c.txt", "x");
  // The extension matches in either case, and the upper-case name sorts before the lower-case
  // ones. The text file and the folder named like a frame file must stay out of the list.
  folder.Write("D.JVW", "x");
  std::filesystem::create_directory(folder.Path() / "dir.jvw");
  Dialog dlg;
  // Set before FormShow, which fills the list from this folder.
  dlg.FrameFolder = folder.Path();
  dlg.FormShow();
  QStringList names;
  for (int i = 0; i < dlg.WakuNameCombo->count(); ++i) names << dlg.WakuNameCombo->itemText(i);
  EXPECT_EQ(names, (QStringList{"D.JVW", "a.jvw", "b.jvw"}));
  // The page's frame name stays in the edit field although the folder holds no such file.
  EXPECT_EQ(dlg.WakuNameCombo->currentText(), QStringLiteral("old.jvw"));
}

}  // namespace
