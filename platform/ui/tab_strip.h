#pragma once
// A row of tabs that stays quick with tens of thousands of tabs: each tab is
// measured once when its text changes, the tabs' places are running sums
// made again only from the first changed tab, and only the tabs in view are
// painted. Tabs scroll with two arrow buttons or the wheel, and can be
// dragged to another place; a drag reports each step as the dragged tab's
// move to its neighbour's place.
#include <QIcon>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <vector>

class QToolButton;
class QStyleOptionTab;

namespace jv {

class TabStrip : public QWidget {
  Q_OBJECT

 public:
  explicit TabStrip(QWidget* parent = nullptr);

  int count() const { return static_cast<int>(tabs_.size()); }
  int addTab(const QString& text) { return insertTab(count(), QIcon(), text); }
  int insertTab(int index, const QIcon& icon, const QString& text);
  void removeTab(int index);

  QString tabText(int index) const;
  void setTabText(int index, const QString& text);
  QVariant tabData(int index) const;
  void setTabData(int index, const QVariant& data);
  QIcon tabIcon(int index) const;
  void setTabIcon(int index, const QIcon& icon);

  int currentIndex() const { return current_; }
  void setCurrentIndex(int index);

  // Places in the strip's own coordinates, as it is scrolled now.
  int tabAt(QPoint pos) const;
  QRect tabRect(int index) const;

  // Moves a tab and reports it through tabMoved, as a drag does.
  void moveTab(int from, int to);
  void setMovable(bool movable) { movable_ = movable; }
  bool isMovable() const { return movable_; }

  // Scrolls the least that shows the whole tab (all of it that fits).
  void ensureVisible(int index) { EnsureVisible(index); }

  // How far the tabs are scrolled to the left, in pixels.
  int scrollOffset() const { return scroll_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void currentChanged(int index);
  void tabMoved(int from, int to);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Tab {
    QString text;
    QIcon icon;
    QVariant data;
    mutable int width = -1;  // -1 until measured
  };

  void Invalidate(int from);
  void MeasureFrom() const;
  int TotalWidth() const;
  int ButtonsWidth() const;
  int ViewWidth() const;
  int TabHeight() const;
  // A tab's width around `content` pixels of text, icon and spacing.
  int MeasureTab(int content) const;
  void InitTabOption(QStyleOptionTab& option, int index) const;
  void ScrollTo(int offset);
  void ScrollBy(int tabs);
  void EnsureVisible(int index);
  void Relayout();
  void ScheduleRelayout();

  std::vector<Tab> tabs_;
  // left_[k] is where tab k starts before scrolling; left_[count()] is the
  // strip's whole length. Valid below measuredUpTo_.
  mutable std::vector<int> left_{0};
  mutable int measuredUpTo_ = 0;
  mutable int tabHeight_ = -1;
  int current_ = -1;
  int scroll_ = 0;
  bool movable_ = false;
  bool relayoutPending_ = false;
  // A press on a tab and the drag it may start.
  int pressed_ = -1;
  int pressX_ = 0;  // where the press would be had the tab not traded places
  int dragOffset_ = 0;
  bool dragging_ = false;
  QToolButton* scrollLeft_ = nullptr;
  QToolButton* scrollRight_ = nullptr;
};

}  // namespace jv
