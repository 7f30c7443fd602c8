// The main window's layout as a user meets it: its sizes, the CAM page's
// SETTING sub-page and the tool palette at every width of its splitter.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <map>

#include "main_window_fixture.h"
#include "platform/paths/program_folder.h"

namespace {

class WindowLayoutTest : public MainWindowTest {
 protected:
  // Each palette button lies within the width the palette can scroll to,
  // and the scroll bar shows when there is anything to scroll.
  void ExpectEveryPaletteButtonReachable(const std::string& why) {
    QScrollArea* area = main_->Panel1;
    QScrollBar* bar = area->horizontalScrollBar();
    const int reach = area->viewport()->width() + bar->maximum();
    if (bar->maximum() > 0) EXPECT_TRUE(bar->isVisible()) << why;
    int buttons = 0;
    for (QToolButton* b : area->widget()->findChildren<QToolButton*>()) {
      EXPECT_LE(b->mapTo(area->widget(), QPoint(b->width(), 0)).x(), reach) << b->objectName().toStdString() << why;
      ++buttons;
    }
    EXPECT_GT(buttons, 50);
  }
  // True when the widget lies wholly inside the main window.
  bool InsideWindow(const QWidget* w) {
    const QRect r(w->mapTo(main_, QPoint(0, 0)), w->size());
    return main_->rect().contains(r);
  }
};

TEST_F(WindowLayoutTest, OpensAtItsSizeAndTheSizeActionsGiveTheirsExactly) {
  CreateAndShowForms();
  EXPECT_EQ(main_->size(), QSize(1200, 800));
  const struct {
    const char* action;
    QSize size;
  } rows[] = {{"AcVGA", {800, 600}}, {"AcXGA", {1024, 768}}, {"AcVGA", {800, 600}}};
  for (const auto& r : rows) {
    main_->findChild<QAction*>(QString::fromLatin1(r.action))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(main_->size(), r.size) << r.action;
    // The input box and the status bar stay on the window.
    EXPECT_TRUE(InsideWindow(main_->statusBar())) << r.action;
    EXPECT_TRUE(InsideWindow(main_->InputComboBox)) << r.action;
  }
  // On a screen 1000 pixels high, title bar and panel included, the window fits.
  EXPECT_LE(main_->minimumSizeHint().height(), 600);
}

TEST_F(WindowLayoutTest, TheNcListsAndOutputOptionsAreOnTheSettingSubPageWithCaptions) {
  CreateAndShowForms();
  auto* sub = main_->findChild<QTabWidget*>(QStringLiteral("CamSubTab"));
  ASSERT_NE(sub, nullptr);
  int setting = -1;
  for (int k = 0; k < sub->count(); ++k)
    if (sub->tabText(k) == QStringLiteral("SETTING")) setting = k;
  ASSERT_GE(setting, 0);
  QWidget* page = sub->widget(setting);
  QWidget* params = main_->findChild<QWidget*>(QStringLiteral("NclParmPanel"));
  for (QPlainTextEdit* memo : {main_->Header, main_->ToolHeader, main_->ToolFooter, main_->Footer}) {
    EXPECT_TRUE(page->isAncestorOf(memo)) << memo->objectName().toStdString();
    EXPECT_FALSE(params->isAncestorOf(memo)) << memo->objectName().toStdString();
    const QLabel* caption = nullptr;
    for (const QLabel* l : page->findChildren<QLabel*>())
      if (l->buddy() == memo) caption = l;
    ASSERT_NE(caption, nullptr) << memo->objectName().toStdString();
    const std::map<QString, const char*> texts = {
        {"Header", "TB202"}, {"ToolHeader", "TB203"}, {"ToolFooter", "TB204"}, {"Footer", "TB205"}};
    EXPECT_EQ(caption->text().toStdString(), texts.at(memo->objectName())) << "from the language file";
  }
  EXPECT_EQ(main_->NcRoutCheck->text(), QStringLiteral("TB201"));
  EXPECT_EQ(main_->MillGrid->horizontalHeaderItem(0)->text(), QStringLiteral("TB206"));
  EXPECT_EQ(main_->MillGrid->horizontalHeaderItem(1)->text(), QStringLiteral("TB207"));
  EXPECT_TRUE(page->isAncestorOf(main_->FloatPoint));
  EXPECT_TRUE(page->isAncestorOf(main_->NcRoutCheck));
  EXPECT_FALSE(main_->findChild<QLabel*>(QStringLiteral("NcFloatLabel"))->text().isEmpty());
  // The machining page keeps the parameters and the stage grid.
  EXPECT_TRUE(sub->widget(0)->isAncestorOf(params));
  EXPECT_TRUE(params->isAncestorOf(main_->MillGrid));
}

// Every machining prompt asks for OK: the button lies inside the window and
// in sight at the window's own size and at the smallest size action.
TEST_F(WindowLayoutTest, TheCamOkButtonStaysInSightAtEveryWindowSize) {
  CreateAndShowForms();
  auto* tabs = main_->findChild<QTabWidget*>(QStringLiteral("MainTab"));
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentWidget(main_->CAMTab);
  auto* ok = main_->findChild<QWidget*>(QStringLiteral("SetCamButton"));
  ASSERT_NE(ok, nullptr);
  for (const char* action : {"", "AcVGA"}) {
    if (*action) main_->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    QApplication::processEvents();
    SCOPED_TRACE(std::to_string(main_->width()) + "x" + std::to_string(main_->height()));
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(InsideWindow(ok));
    EXPECT_FALSE(ok->visibleRegion().isEmpty());
    EXPECT_TRUE(main_->findChild<QWidget*>(QStringLiteral("NclParmPanel"))->isAncestorOf(ok));
  }
  EXPECT_EQ(main_->size(), QSize(800, 600));
}

// Every palette button can be scrolled into view, whatever the width.
class PaletteWidth : public WindowLayoutTest, public testing::WithParamInterface<int> {};

TEST_P(PaletteWidth, EveryButtonStaysReachable) {
  CreateAndShowForms();
  auto* split = main_->findChild<QSplitter*>(QStringLiteral("ToolSplitter"));
  ASSERT_NE(split, nullptr);
  split->setSizes({GetParam(), 1000});
  QApplication::processEvents();
  ExpectEveryPaletteButtonReachable(" at width " + std::to_string(GetParam()));
}
INSTANTIATE_TEST_SUITE_P(Widths, PaletteWidth, testing::Values(40, 120, 192, 242));

TEST_F(WindowLayoutTest, APaletteWidthFromTheIniFileKeepsEveryButtonReachable) {
  WriteFile(jv::kIniFileName, "[CONFIG]\r\nToolPanelWidth=192\r\n");
  CreateAndShowForms();
  ExpectEveryPaletteButtonReachable(" at the width of the ini file");
}

}  // namespace
