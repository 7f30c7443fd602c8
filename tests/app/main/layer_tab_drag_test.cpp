// Dragging a layer tab with the mouse, and drawing after it, through the
// main window's own connections and the real drawing command.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include "app/main/command_buttons.h"
#include "main_window_fixture.h"
#include "platform/ui/tab_strip.h"

namespace {

class LayerTabDragTest : public MainWindowTest {
 protected:
  jv::Drawing& D() { return DrawForm->drawing; }
  jv::TabStrip* Bar() { return main_->LayerTabBar; }

  static void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  // A line by two clicks of the line command, a hand's way: the cursor
  // arrives before each press.
  void DrawLine() {
    for (QAbstractButton* b : main_->findChildren<QAbstractButton*>()) {
      if (b->objectName().endsWith(QLatin1String("Button")) && TagOf(b) == 2000) b->click();
    }
    const QPoint c = DrawForm->rect().center();
    for (QPoint p : {c, c + QPoint(40, 20)}) {
      Send(DrawForm, QEvent::MouseMove, p + QPoint(1, 0), Qt::NoButton, Qt::NoButton);
      Send(DrawForm, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
      Send(DrawForm, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
      Send(DrawForm, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    QApplication::processEvents();
  }

  // Presses a tab, drags it in small steps onto the place of another tab
  // and lets it go there.
  void DragTab(int from, int onto) {
    const QPoint start = Bar()->tabRect(from).center();
    const QPoint end = Bar()->tabRect(onto).center();
    Send(Bar(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    const int steps = 20;
    for (int i = 1; i <= steps; ++i) {
      const QPoint p = start + (end - start) * i / steps;
      Send(Bar(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    }
    Send(Bar(), QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
  }

  std::string CurrentLayerName() { return D().Pages[D().CurrentPage].Layers[D().CurrentLayer].LayerName; }

  void ExpectTabsMirrorTheLayers(const std::vector<QString>& names) {
    const auto& layers = D().Pages[D().CurrentPage].Layers;
    ASSERT_EQ(Bar()->count(), static_cast<int>(names.size()));
    for (int k = 0; k < Bar()->count(); ++k) {
      EXPECT_EQ(Bar()->tabText(k), names[k]) << k;
      EXPECT_EQ(Bar()->tabData(k).toInt(), layers[k].LayerVisible ? 1 : 0) << "eye mark of tab " << k;
    }
    EXPECT_EQ(Bar()->currentIndex(), D().CurrentLayer);
  }
};

TEST_F(LayerTabDragTest, TheDraggedLayerStaysCurrentAndTheEyeMarksFollowTheLayers) {
  CreateAndShowForms();
  DrawLine();
  ASSERT_EQ(D().Elements.size(), 1u);
  ui_.inputs.push_back(std::string("Layer1"));
  main_->findChild<QAction*>(QStringLiteral("LayerAddItem"))->trigger();
  ASSERT_EQ(CurrentLayerName(), "Layer1");
  DrawLine();

  DragTab(1, 0);
  EXPECT_EQ(CurrentLayerName(), "Layer1");
  ExpectTabsMirrorTheLayers({QStringLiteral("Layer1"), QStringLiteral("Layer0")});
  DrawLine();
  ASSERT_EQ(D().Elements.size(), 3u);
  const jv::tgDrawBase& last = D().Elements.back();
  EXPECT_EQ(D().Pages[last.Page].Layers[last.Layer].LayerName, "Layer1");

  // A second drag, of a tab that was not current, back to the front.
  DragTab(1, 0);
  EXPECT_EQ(CurrentLayerName(), "Layer0");
  ExpectTabsMirrorTheLayers({QStringLiteral("Layer0"), QStringLiteral("Layer1")});
  for (const jv::tgDrawBase& e : D().Elements) {
    const std::string& name = D().Pages[e.Page].Layers[e.Layer].LayerName;
    EXPECT_EQ(name, &e == &D().Elements.front() ? "Layer0" : "Layer1");
  }
}

}  // namespace
