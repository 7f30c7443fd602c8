// The main window as built shows a pictogram on every tool button and on the
// items of the pen menus: no button falls back to the stand-in picture.
#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <set>

#include "app/resources/pictograms.h"
#include "main_window_fixture.h"

namespace {

TEST_F(MainWindowTest, EveryToolButtonShowsItsPictogram) {
  WriteTestLanguage();
  CreateForms();
  const auto buttons = main_->findChildren<QToolButton*>();
  int named = 0;
  for (QToolButton* b : buttons) {
    const std::string name = b->objectName().toStdString();
    // Buttons Qt makes for itself: tool bar extensions, tab bar scrolling.
    if (name.empty() || name.starts_with("qt_") || qobject_cast<QTabBar*>(b->parentWidget())) continue;
    ++named;
    SCOPED_TRACE(name);
    EXPECT_FALSE(jv::ButtonIcon(name).isNull());
    const QImage shown = b->icon().pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, jv::ButtonIcon(name).pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32));
    if (QMenu* menu = b->menu()) {
      for (QAction* a : menu->actions()) {
        EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
      }
    }
  }
  // The nine families, the CAM page and the three tool bars.
  EXPECT_GT(named, 200);
}

// The auxiliary line type (image 6) has no picture file: the settings draw
// it in their auxiliary-line colour, and both its menu item and the
// line-type button after choosing it show that picture.
TEST_F(MainWindowTest, AuxiliaryLineTypeShowsTheSettingsPicture) {
  WriteTestLanguage();
  CreateForms();
  QAction* item = main_->findChild<QAction*>(QStringLiteral("LineTypeItem7"));
  ASSERT_NE(item, nullptr);
  const QImage menuPicture = item->icon().pixmap(QSize(24, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(menuPicture.size(), QSize(24, 16));
  const QRgb temp = qRgb(0, 128, 0);  // the default auxiliary-line colour
  for (int y : {7, 8}) {
    EXPECT_EQ(menuPicture.pixel(0, y), temp);
    EXPECT_EQ(menuPicture.pixel(22, y), temp);
  }
  EXPECT_EQ(qAlpha(menuPicture.pixel(23, 7)), 0);  // magenta is see-through
  EXPECT_EQ(qAlpha(menuPicture.pixel(5, 0)), 0);
  item->trigger();
  QToolButton* button = main_->CommandButton(QStringLiteral("LineTypeButton"));
  EXPECT_EQ(button->icon().pixmap(QSize(24, 16)).toImage().convertToFormat(QImage::Format_ARGB32), menuPicture);
}

}  // namespace

namespace {

// A picture of the whole window for a person to look at; kept beside the test
// program, never in the tree. The tool panel must not come out blank.
TEST_F(MainWindowTest, ScreenshotOfTheMainWindow) {
  WriteTestLanguage();
  CreateForms();
  main_->resize(1280, 900);
  main_->show();
  const QImage shot = main_->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QStringLiteral("main_window.png")));
  // The other two pages with their own buttons and tool bar.
  main_->MainTab->setCurrentIndex(1);
  EXPECT_TRUE(main_->grab().save(QStringLiteral("main_window_cam.png")));
  main_->MainTab->setCurrentIndex(2);
  EXPECT_TRUE(main_->grab().save(QStringLiteral("main_window_view.png")));
  main_->MainTab->setCurrentIndex(0);
  const QImage panel = main_->CommandButton("Line00Button")->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::set<QRgb> colours;
  for (int y = 0; y < panel.height(); ++y)
    for (int x = 0; x < panel.width(); ++x) colours.insert(panel.pixel(x, y));
  EXPECT_GT(colours.size(), 3u) << "the line button shows no picture";
}

}  // namespace
