// The drawing window hosted in the CAD page reads the main window's grid and
// back-layer switches, the page in front, the stage grid and the scale pane.
#include "app/main/command_buttons.h"
#include "main_window_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

TEST_F(MainWindowTest, HostedDrawingWindowReadsTheMainWindowsState) {
  WriteTestLanguage();
  CreateForms();
  main_->show();
  ASSERT_EQ(DrawForm->parentWidget(), main_->FormPanelCAD);
  // The window image follows the hosted window's size.
  EXPECT_EQ(DrawForm->surface.Window.size(), DrawForm->size());
  EXPECT_TRUE(main_->ScaleStat->text().startsWith("S "));

  QToolButton* grid = main_->CommandButton(QStringLiteral("GridSwitchButton"));
  QToolButton* back = main_->CommandButton(QStringLiteral("BackLayerColorButton"));
  QToolButton* fine = main_->CommandButton(QStringLiteral("FinePathButton"));
  ASSERT_TRUE(grid && back && fine);
  for (bool down : {true, false}) {
    grid->setChecked(down);
    back->setChecked(down);
    fine->setChecked(down);
    EXPECT_EQ(DrawForm->host.GridSwitchDown(), down);
    EXPECT_EQ(DrawForm->host.BackLayerColorDown(), down);
    EXPECT_EQ(DrawForm->host.FinePathButtonDown(), down);
  }
  main_->MainTab->setCurrentIndex(1);
  EXPECT_EQ(DrawForm->host.MainPage(), 1);

  // Two listed rows, in grid order; a third row beyond the tag is not listed.
  main_->MillGrid->setRowCount(3);
  const char* rows[] = {"2", "0", "1"};
  for (int r = 0; r < 3; ++r) main_->MillGrid->setItem(r, 0, new QTableWidgetItem(QString::fromLatin1(rows[r])));
  SetTag(main_->MillGrid, 2);
  EXPECT_EQ(DrawForm->host.ListedStages(), (std::vector<int>{2, 0}));

  DrawForm->InitMachining();
  EXPECT_EQ(TagOf(main_->MillGrid), 0);
  EXPECT_EQ(main_->MillGrid->rowCount(), 1);
  EXPECT_TRUE(DrawForm->host.ListedStages().empty());
}

// Cursor tracking reads the snap switches and writes the position panes
// through the main window; the repeat value and the input box come from it too.
TEST_F(MainWindowTest, HostedDrawingWindowReadsSnapsAndFillsThePanes) {
  WriteTestLanguage();
  CreateForms();
  main_->show();
  const jv::InteractionHost& h = DrawForm->interactionHost;
  ASSERT_TRUE(h.Snaps && h.ShowPosition && h.TypeIntoInputBox && h.RepeatOffered);

  const struct {
    const char* button;
    bool jv::SnapButtons::*field;
  } snaps[] = {{"VertPointButton", &jv::SnapButtons::Vert},     {"CrossPointButton", &jv::SnapButtons::Cross},
               {"SidePointButton", &jv::SnapButtons::Side},     {"PolePointButton", &jv::SnapButtons::Pole},
               {"CenterPointButton", &jv::SnapButtons::Centre}, {"OnPointButton", &jv::SnapButtons::On},
               {"AutoPointCancelButton", &jv::SnapButtons::AutoCancel}};
  for (const auto& snap : snaps) {
    QToolButton* b = main_->CommandButton(QString::fromLatin1(snap.button));
    ASSERT_TRUE(b) << snap.button;
    for (bool down : {true, false}) {
      b->setCheckable(true);
      b->setChecked(down);
      EXPECT_EQ(h.Snaps().*snap.field, down) << snap.button;
    }
  }

  h.ShowPosition("X 1.500", "Y -2.000");
  EXPECT_EQ(main_->XPosStat->text(), "X 1.500");
  EXPECT_EQ(main_->YPosStat->text(), "Y -2.000");

  h.TypeIntoInputBox("12");
  EXPECT_EQ(main_->InputComboBox->currentText(), "12");

  main_->SetRepeatValue(1, 2.5);
  EXPECT_TRUE(h.RepeatOffered());
  EXPECT_DOUBLE_EQ(h.RepeatValue(), 2.5);
}

}  // namespace
