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

struct AutoCase {
  const char* name;
  const char* drawingScale;
  std::optional<const char*> dimensionScale;
};
class AutoScale : public testing::TestWithParam<AutoCase> {};
TEST_P(AutoScale, IsTheInverseCutToFiveDecimals) {
  const auto got = jv::AutoDimensionScale(QString::fromLatin1(GetParam().drawingScale));
  if (!GetParam().dimensionScale) {
    EXPECT_FALSE(got.has_value());
    return;
  }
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

struct AppFirst {
  AppFirst() {
    TestApplication();
    jv::ProgramTexts().SetLines({"(0300)Caption", "(0749)Out of range"});
  }
};

struct Dialog : AppFirst, TPageDlg {
  jv::Drawing drawing;
  int redraws = 0;
  Dialog() {
    jv::NewDrawing(drawing, "t.jv1", jv::ModelSettings{});
    jv::tgPage& p = drawing.Pages[0];
    p.PaperCode = 4;
    p.Orientation = 0;
    p.FrameFile = "old.jvw";
    p.OriginX = 1.5;
    p.OriginY = -2;
    p.PageScale = 0.5;
    p.SizeFactor = 2;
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
  dlg.FormShow();
  EXPECT_EQ(dlg.PaperSizeGroup->checkedId(), -1);
  dlg.OkBtnClick();
  EXPECT_EQ(dlg.drawing.Pages[0].PaperCode, 1);
}

TEST(PageDialog, AutoButtonSetsTheDimensionScaleOrWarns) {
  Dialog dlg;
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  dlg.FormShow();
  dlg.DrawScaleCombo->setEditText(QStringLiteral("0.75"));
  dlg.DimScaleCalcButtonClick();
  EXPECT_EQ(dlg.DimScaleCombo->currentText(), QStringLiteral("1.33333"));
  EXPECT_EQ(ui.beeps, 0);
  dlg.DrawScaleCombo->setEditText(QStringLiteral("20000"));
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

class BadField : public testing::TestWithParam<int> {};
TEST_P(BadField, KeepsTheDialogOpenFocusedAndStoresNothing) {
  Dialog dlg;
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  dlg.show();
  const jv::tgPage before = dlg.drawing.Pages[0];
  dlg.PaperSizeGroup->button(0)->setChecked(true);
  dlg.PaperDirctionGroup->button(1)->setChecked(true);
  dlg.WakuNameCombo->setEditText(QStringLiteral("new.jvw"));
  QWidget* fields[4] = {dlg.WakuX, dlg.WakuY, dlg.DrawScaleCombo, dlg.DimScaleCombo};
  QWidget* bad = fields[GetParam()];
  if (auto* e = qobject_cast<QLineEdit*>(bad))
    e->setText(QStringLiteral("abc"));
  else
    qobject_cast<QComboBox*>(bad)->setEditText(QStringLiteral("1,5"));
  dlg.OkBtnClick();
  EXPECT_EQ(dlg.drawing.Pages[0], before);  // paper and frame name too
  EXPECT_FALSE(dlg.drawing.Modified);
  EXPECT_EQ(dlg.redraws, 0);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(dlg.isVisible());
  QWidget* focused = dlg.focusWidget();
  EXPECT_TRUE(focused == bad || bad->isAncestorOf(focused));
}
INSTANTIATE_TEST_SUITE_P(Fields, BadField, testing::Values(0, 1, 2, 3));

TEST(PageDialog, CancelChangesNothing) {
  Dialog dlg;
  dlg.show();
  const jv::tgPage before = dlg.drawing.Pages[0];
  dlg.WakuX->setText(QStringLiteral("99"));
  dlg.CancelBtn->click();
  EXPECT_EQ(dlg.drawing.Pages[0], before);
  EXPECT_FALSE(dlg.isVisible());
}

TEST(PageDialog, F5ClosesWithoutChange) {
  Dialog dlg;
  dlg.show();
  const jv::tgPage before = dlg.drawing.Pages[0];
  dlg.WakuX->setText(QStringLiteral("99"));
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
  folder.Write("D.JVW", "x");
  std::filesystem::create_directory(folder.Path() / "dir.jvw");
  Dialog dlg;
  dlg.FrameFolder = folder.Path();
  dlg.FormShow();
  QStringList names;
  for (int i = 0; i < dlg.WakuNameCombo->count(); ++i) names << dlg.WakuNameCombo->itemText(i);
  EXPECT_EQ(names, (QStringList{"D.JVW", "a.jvw", "b.jvw"}));
  EXPECT_EQ(dlg.WakuNameCombo->currentText(), QStringLiteral("old.jvw"));
}

}  // namespace
