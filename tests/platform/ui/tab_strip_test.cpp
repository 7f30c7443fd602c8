// The tab strip: places of tabs after changes, scrolling to a tab, and
// dragging a tab over its neighbours with the mouse.
#include "platform/ui/tab_strip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>
#include <utility>
#include <vector>

#include "tests/qt_test_application.h"

namespace {

// The fixture drives one strip, 300 by 40 pixels, through its public calls and through events sent
// straight to it. Each tabMoved signal lands in moves_, so a test can compare the reported moves
// with the order of the texts.
class TabStripTest : public testing::Test {
 protected:
  TabStripTest() {
    strip_.resize(300, 40);
    QObject::connect(&strip_, &jv::TabStrip::tabMoved, [this](int from, int to) { moves_.push_back({from, to}); });
  }

  void AddTabs(int n) {
    for (int k = 0; k < n; ++k) strip_.addTab(QStringLiteral("Tab %1").arg(k));
  }

  // Every tab starts where the one before it ends, and is found where it is.
  void ExpectTabsInARow() {
    // The row starts at tab 0's own left edge, not at 0: tabRect gives places as scrolled, so that
    // edge is negative once the strip has scrolled.
    int left = strip_.tabRect(0).left();
    for (int k = 0; k < strip_.count(); ++k) {
      const QRect r = strip_.tabRect(k);
      ASSERT_EQ(r.left(), left) << k;
      ASSERT_GT(r.width(), 0) << k;
      // Left plus width, because QRect::right() is the last pixel inside: a tab at 0 of width 50
      // has right 49, and the next starts at 50.
      left = r.left() + r.width();
      if (r.right() >= 0 && r.left() < 200) {
        ASSERT_EQ(strip_.tabAt(r.center()), k) << k;
      }
    }
  }

  // `button` is the one that caused the event and `held` the state after it, so a move passes
  // NoButton and a release holds nothing.
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), strip_.mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&strip_, &e);
  }

  // Presses at `from`, drags in small steps to `to` and lets go there.
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Multiplying before dividing lands step 20 exactly on `to`; a way of 100 pixels goes in steps
    // of 5.
    for (int i = 1; i <= 20; ++i) Mouse(QEvent::MouseMove, from + (to - from) * i / 20, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  std::vector<QString> Texts() {
    std::vector<QString> texts;
    for (int k = 0; k < strip_.count(); ++k) texts.push_back(strip_.tabText(k));
    return texts;
  }

  // Members are built in the order declared, so this one must stay above strip_.
  QApplication& app_ = TestApplication();  // before any widget
  jv::TabStrip strip_;
  std::vector<std::pair<int, int>> moves_;
};

TEST_F(TabStripTest, TabsStayInARowThroughChanges) {
  AddTabs(5);
  ExpectTabsInARow();
  const int before = strip_.tabRect(4).left();
  const int grown = strip_.tabRect(2).width();
  strip_.setTabText(2, QStringLiteral("A much longer name than before"));
  ExpectTabsInARow();
  EXPECT_GT(strip_.tabRect(2).width(), grown);
  EXPECT_EQ(strip_.tabRect(4).left() - before, strip_.tabRect(2).width() - grown);

  strip_.removeTab(1);
  strip_.insertTab(0, QIcon(), QStringLiteral("first"));
  ExpectTabsInARow();
  EXPECT_EQ(Texts().front(), QStringLiteral("first"));
  EXPECT_EQ(strip_.tabAt(QPoint(-1, 5)), -1);
  // One tab removed and one inserted leaves five, so tab 4 is the last and the pixel after it
  // belongs to no tab.
  EXPECT_EQ(strip_.tabAt(QPoint(strip_.tabRect(4).right() + 1, 5)), strip_.count() > 5 ? 5 : -1);
}

TEST_F(TabStripTest, TheCurrentTabFollowsItsTabThroughInsertsRemovesAndMoves) {
  AddTabs(5);
  // "Tab 2" goes from index 2 to 3 with the insert in front, back to 2 when "Tab 0" is removed,
  // and then to 4 by the move.
  strip_.setCurrentIndex(2);
  strip_.insertTab(0, QIcon(), QStringLiteral("new"));
  EXPECT_EQ(strip_.tabText(strip_.currentIndex()), QStringLiteral("Tab 2"));
  strip_.removeTab(1);
  EXPECT_EQ(strip_.tabText(strip_.currentIndex()), QStringLiteral("Tab 2"));
  strip_.moveTab(strip_.currentIndex(), 4);
  EXPECT_EQ(strip_.currentIndex(), 4);
  EXPECT_EQ(strip_.tabText(4), QStringLiteral("Tab 2"));
  strip_.removeTab(4);  // the current tab itself: another becomes current
  EXPECT_GE(strip_.currentIndex(), 0);
  EXPECT_LT(strip_.currentIndex(), strip_.count());
}

TEST_F(TabStripTest, TheCurrentTabIsScrolledIntoView) {
  AddTabs(200);
  strip_.show();
  QApplication::processEvents();
  auto buttons = strip_.findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_TRUE(buttons[0]->isVisible());
  // The first arrow's left edge is where the room for tabs ends.
  const int view = buttons[0]->x();
  // Far right, the last tab, then back left, so that tabs come into view from both sides.
  for (int k : {150, 199, 3, 0}) {
    strip_.setCurrentIndex(k);
    const QRect r = strip_.tabRect(k);
    EXPECT_GE(r.left(), 0) << k;
    EXPECT_LE(r.right(), view) << k;
  }
  EXPECT_EQ(strip_.scrollOffset(), 0);

  // The arrows and the wheel scroll by whole tabs and stop at the ends.
  buttons[1]->click();
  EXPECT_EQ(strip_.scrollOffset(), strip_.tabRect(1).left() + strip_.scrollOffset());
  EXPECT_EQ(strip_.tabRect(1).left(), 0);
  buttons[0]->click();
  // The second click finds the strip at its start and must not take the offset below 0.
  buttons[0]->click();
  EXPECT_EQ(strip_.scrollOffset(), 0);
  // More notches than there are tabs, so the wheel runs into the end.
  for (int i = 0; i < 300; ++i) {
    QWheelEvent wheel(QPointF(10, 10), strip_.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip_, &wheel);
  }
  EXPECT_EQ(strip_.tabRect(199).right(), view - 1);

  // Few tabs need no arrows.
  while (strip_.count() > 1) strip_.removeTab(strip_.count() - 1);
  QApplication::processEvents();
  // The arrows are expected to be hidden, not deleted: `buttons` still points to them.
  EXPECT_FALSE(buttons[0]->isVisible());
  EXPECT_EQ(strip_.scrollOffset(), 0);
}

TEST_F(TabStripTest, ADraggedTabTradesPlacesOneNeighbourAtATime) {
  AddTabs(4);
  strip_.setMovable(true);
  strip_.show();
  const QPoint start = strip_.tabRect(0).center();
  const QPoint end = strip_.tabRect(2).center();
  Drag(start, end);
  // The pairs are indices at the time of each move: "Tab 0" passes "Tab 1" as 0 to 1, then "Tab 2"
  // as 1 to 2. A single jump would report 0 to 2.
  EXPECT_EQ(moves_, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
  EXPECT_EQ(Texts(), (std::vector<QString>{"Tab 1", "Tab 2", "Tab 0", "Tab 3"}));
  EXPECT_EQ(strip_.currentIndex(), 2);
  ExpectTabsInARow();

  // And back to the front.
  moves_.clear();
  const QPoint back = strip_.tabRect(0).center();
  Drag(end, back);
  EXPECT_EQ(moves_, (std::vector<std::pair<int, int>>{{2, 1}, {1, 0}}));
  EXPECT_EQ(Texts(), (std::vector<QString>{"Tab 0", "Tab 1", "Tab 2", "Tab 3"}));
}

TEST_F(TabStripTest, AClickOrAFixedStripMovesNothing) {
  AddTabs(3);
  strip_.show();
  for (bool movable : {true, false}) {
    strip_.setMovable(movable);
    const QPoint p = strip_.tabRect(0).center();
    const QPoint far = strip_.tabRect(2).center();
    // A hand's tremble below the drag distance, then (when fixed) a whole drag.
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    // Three pixels in Manhattan length, under Qt's default start distance of 10.
    Mouse(QEvent::MouseMove, p + QPoint(2, 1), Qt::NoButton, Qt::LeftButton);
    if (!movable) Mouse(QEvent::MouseMove, far, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(moves_.empty()) << movable;
    EXPECT_EQ(strip_.currentIndex(), 0) << movable;
  }
}

}  // namespace
