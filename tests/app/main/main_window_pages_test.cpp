// Page changes, the settings the main window takes at its first showing and
// a confirmed settings dialog, through the program's own connections.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>

#include "app/main/command_buttons.h"
#include "app/main/program_start.h"
#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "core/display/element_drawing.h"
#include "main_window_fixture.h"

namespace {

class MainWindowPagesTest : public MainWindowTest {
 protected:
  jv::Drawing& D() { return DrawForm->drawing; }

  void Click(QPoint p) {
    for (auto [type, button, held] : {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons()},
                                      std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
                                      std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons()}}) {
      QMouseEvent e(type, QPointF(p), DrawForm->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
      QApplication::sendEvent(DrawForm, &e);
    }
  }
  void Key(Qt::Key key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, 0, 0, 0, QString(), false, 1, &keyboard_);
    static_cast<QObject*>(DrawForm)->event(&e);
  }
  QInputDevice keyboard_{QStringLiteral("pages keyboard"), 3, QInputDevice::DeviceType::Keyboard};
};

TEST_F(MainWindowPagesTest, BackOnTheCadPageTypedPointsAreAbsoluteAgain) {
  CreateAndShowForms();
  DrawForm->input.LocalOrigin = {100, 50, true};
  QToolButton* origin = main_->CommandButton(QStringLiteral("OriginButton"));
  origin->setChecked(true);
  main_->MainTab->setCurrentIndex(1);
  main_->MainTab->setCurrentIndex(0);
  EXPECT_FALSE(DrawForm->input.LocalOrigin.set);
  EXPECT_FALSE(origin->isChecked());
  EXPECT_TRUE(origin->isEnabled());
  ASSERT_EQ(main_->RunningCommand(), 1000);
  Type(QStringLiteral("10,20"));
  ASSERT_EQ(D().Elements.size(), 1u);
  EXPECT_DOUBLE_EQ(D().Elements[0].R(0), 10);
  EXPECT_DOUBLE_EQ(D().Elements[0].R(1), 20);
}

TEST_F(MainWindowPagesTest, ViewPageRestartsAWaitingCommand) {
  CreateAndShowForms();
  PressCommand(2000);
  Click(DrawForm->rect().center());
  ASSERT_EQ(main_->CommandStep, 2);
  ASSERT_NE(DrawForm->input.PreviewKind, 0);
  main_->MainTab->setCurrentIndex(2);
  EXPECT_EQ(main_->RunningCommand(), 2000);
  EXPECT_EQ(main_->CommandStep, 1);
  EXPECT_EQ(DrawForm->input.PreviewKind, 0);
  EXPECT_FALSE(main_->AcLeft->isEnabled());
  EXPECT_FALSE(main_->AcUndo->isEnabled());
}

// The undo and redo buttons are usable exactly when their actions are.
TEST_F(MainWindowPagesTest, ToolButtonsShareTheirActionsState) {
  CreateAndShowForms();
  QToolButton* undo = main_->CommandButton(QStringLiteral("UndoButton"));
  QToolButton* redo = main_->CommandButton(QStringLiteral("RedoButton"));
  emit qApp->focusChanged(DrawForm, main_->InputComboBox->lineEdit());
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  emit qApp->focusChanged(main_->InputComboBox->lineEdit(), DrawForm);
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  main_->AcPrint->setEnabled(false);
  EXPECT_FALSE(main_->CommandButton(QStringLiteral("PrintButton"))->isEnabled());
}

// The rounding button shows the setting's decimals from the first showing on.
TEST_F(MainWindowPagesTest, DimensionRoundingButtonShowsTheSettingAtStart) {
  for (auto [ini, image] : {std::pair{"", 25}, std::pair{"[DIM]\r\nDimExp=3\r\n", 26}}) {
    WriteFile("Jorvak.ini", ini);
    CreateAndShowForms();
    QToolButton* b = main_->CommandButton(QStringLiteral("DimRoundButton"));
    EXPECT_EQ(TMainForm::ImageIndexOf(b), image) << ini;
    EXPECT_EQ(TagOf(b), image - 23) << ini;
    DestroyForms();
  }
}

// The font box offers the faces the settings dialog offers: fixed pitch only.
TEST_F(MainWindowPagesTest, FontBoxListsFixedPitchFacesAndShowsTheSettingsFace) {
  CreateAndShowForms();
  QFontComboBox* box = main_->FontComboBox;
  QStringList faces, settingsFaces;
  for (int i = 0; i < box->count(); ++i) faces << box->itemText(i);
  for (int i = 0; i < config_->FontCombo->count(); ++i) settingsFaces << config_->FontCombo->itemText(i);
  EXPECT_EQ(faces, settingsFaces);
  if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
    EXPECT_FALSE(faces.contains(QStringLiteral("Liberation Sans")));
  EXPECT_EQ(box->currentFont().family(), config_->FontCombo->currentFont().family());
  EXPECT_EQ(main_->FontBoxName(), "") << "the settings face is the default";
}

// A confirmed settings dialog changes the zoom step at once.
TEST_F(MainWindowPagesTest, ConfirmedZoomFactorActsWithoutARestart) {
  CreateAndShowForms();
  ASSERT_TRUE(DrawForm->view.SetScale(1));
  Key(Qt::Key_PageUp);
  EXPECT_DOUBLE_EQ(DrawForm->view.ViewScale, 1.5);
  config_->LoadSettings();
  config_->ZoomFacEdit->setText(QStringLiteral("1.2"));
  ASSERT_TRUE(config_->OkButtonClick());
  Key(Qt::Key_PageUp);
  EXPECT_DOUBLE_EQ(DrawForm->view.ViewScale, 1.5 * 1.2);
}

// A drawing named at start whose elements lie below and left of its page:
// the first showing frames the page and every element in the window's
// settled size.
TEST_F(MainWindowPagesTest, DrawingGivenAtStartIsFramedForTheSettledWindow) {
  jv::Drawing d;
  jv::NewDrawing(d, "low.jv1", jv::ModelSettings{});
  jv::AddLineElement(d, 0, 0, 1, -400, -300, -100, -60);
  const std::string file = Folder() + "low.jv1";
  ASSERT_TRUE(jv::SaveDrawingFile(d, file).ok);
  // The shipped texts, whose captions size the tool bars as a user sees them.
  std::filesystem::copy_file(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang" / "Japanese.txt",
                             folder_ / "Lang" / "Japanese.txt");
  CreateForms();
  ShowMainWindow(main_, file);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_EQ(DrawForm->drawing.Elements.size(), 1u);
  const jv::ViewState shown = DrawForm->view;
  DrawForm->ZoomToFit();
  EXPECT_EQ(shown.ViewScale, DrawForm->view.ViewScale);
  EXPECT_EQ(shown.ViewOffset.x, DrawForm->view.ViewOffset.x);
  EXPECT_EQ(shown.ViewOffset.y, DrawForm->view.ViewOffset.y);
  // every element inside: the points the fit widens the sheet by
  for (const jv::DPoint& q : jv::PageExtentPoints(DrawForm->drawing)) {
    const jv::DPoint p = shown.WorldToScreen(q.x, q.y);
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x, DrawForm->width());
    EXPECT_LE(p.y, DrawForm->height());
  }
}

}  // namespace
