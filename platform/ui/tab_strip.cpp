#include "platform/ui/tab_strip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace jv {

namespace {

// The label draws '&' as the mark of a shortcut key; a name shows every
// character it has.
QString LabelText(const QString& text) {
  QString label = text;
  return label.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  const std::pair<QToolButton**, Qt::ArrowType> buttons[] = {{&scrollLeft_, Qt::LeftArrow},
                                                             {&scrollRight_, Qt::RightArrow}};
  for (auto [button, arrow] : buttons) {
    *button = new QToolButton(this);
    (*button)->setArrowType(arrow);
    (*button)->setAutoRepeat(true);
    (*button)->setFocusPolicy(Qt::NoFocus);
    (*button)->hide();
  }
  connect(scrollLeft_, &QToolButton::clicked, this, [this] { ScrollBy(-1); });
  connect(scrollRight_, &QToolButton::clicked, this, [this] { ScrollBy(1); });
}

int TabStrip::insertTab(int index, const QIcon& icon, const QString& text) {
  index = std::clamp(index, 0, count());
  tabs_.insert(tabs_.begin() + index, Tab{text, icon, QVariant(), -1});
  if (current_ < 0) {
    current_ = index;
  } else if (current_ >= index) {
    ++current_;
  }
  Invalidate(index);
  if (count() == 1) emit currentChanged(current_);
  return index;
}

void TabStrip::removeTab(int index) {
  if (index < 0 || index >= count()) return;
  tabs_.erase(tabs_.begin() + index);
  Invalidate(index);
  const int before = current_;
  if (current_ > index || current_ >= count()) --current_;
  if (current_ != before || before == index) emit currentChanged(current_);
}

QString TabStrip::tabText(int index) const {
  return index >= 0 && index < count() ? tabs_[index].text : QString();
}

void TabStrip::setTabText(int index, const QString& text) {
  if (index < 0 || index >= count() || tabs_[index].text == text) return;
  tabs_[index].text = text;
  tabs_[index].width = -1;
  Invalidate(index);
}

QVariant TabStrip::tabData(int index) const {
  return index >= 0 && index < count() ? tabs_[index].data : QVariant();
}

void TabStrip::setTabData(int index, const QVariant& data) {
  if (index >= 0 && index < count()) tabs_[index].data = data;
}

QIcon TabStrip::tabIcon(int index) const {
  return index >= 0 && index < count() ? tabs_[index].icon : QIcon();
}

void TabStrip::setTabIcon(int index, const QIcon& icon) {
  if (index < 0 || index >= count()) return;
  const bool widthChanges = tabs_[index].icon.isNull() != icon.isNull();
  tabs_[index].icon = icon;
  if (widthChanges) {
    tabs_[index].width = -1;
    Invalidate(index);
  } else {
    update();
  }
}

void TabStrip::setCurrentIndex(int index) {
  if (index < 0 || index >= count() || index == current_) return;
  current_ = index;
  EnsureVisible(index);
  update();
  emit currentChanged(index);
}

int TabStrip::tabAt(QPoint pos) const {
  if (pos.x() < 0 || pos.x() >= ViewWidth() || pos.y() < 0 || pos.y() >= height()) return -1;
  MeasureFrom();
  const int x = pos.x() + scroll_;
  const int k = static_cast<int>(std::upper_bound(left_.begin(), left_.end(), x) - left_.begin()) - 1;
  return k >= 0 && k < count() ? k : -1;
}

QRect TabStrip::tabRect(int index) const {
  if (index < 0 || index >= count()) return {};
  MeasureFrom();
  return {left_[index] - scroll_, 0, tabs_[index].width, TabHeight()};
}

void TabStrip::moveTab(int from, int to) {
  if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) return;
  Tab moved = std::move(tabs_[from]);
  tabs_.erase(tabs_.begin() + from);
  tabs_.insert(tabs_.begin() + to, std::move(moved));
  if (current_ == from) {
    current_ = to;
  } else if (from < to && current_ > from && current_ <= to) {
    --current_;
  } else if (to < from && current_ >= to && current_ < from) {
    ++current_;
  }
  Invalidate(std::min(from, to));
  emit tabMoved(from, to);
}

QSize TabStrip::sizeHint() const { return {TabHeight() * 6, TabHeight()}; }

QSize TabStrip::minimumSizeHint() const { return {ButtonsWidth() + TabHeight(), TabHeight()}; }

void TabStrip::Invalidate(int from) {
  measuredUpTo_ = std::min(measuredUpTo_, from);
  ScheduleRelayout();
}

// Measures the tabs not yet measured and sums the places from the first
// changed tab: a strip rebuilt tab by tab is measured once, when it is
// next looked at.
void TabStrip::MeasureFrom() const {
  const int n = count();
  if (measuredUpTo_ >= n && static_cast<int>(left_.size()) == n + 1) return;
  left_.resize(n + 1);
  left_[0] = 0;
  // What every tab shares is asked of the style once, not per tab.
  const QFontMetrics metrics = fontMetrics();
  const int space = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
  const int icon = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this) + 4;
  for (int k = std::min(measuredUpTo_, n); k < n; ++k) {
    const Tab& tab = tabs_[k];
    if (tab.width < 0) tab.width = MeasureTab(metrics.horizontalAdvance(tab.text) + space + (tab.icon.isNull() ? 0 : icon));
    left_[k + 1] = left_[k] + tab.width;
  }
  measuredUpTo_ = n;
}

int TabStrip::TotalWidth() const {
  MeasureFrom();
  return left_.back();
}

int TabStrip::ButtonsWidth() const { return 2 * style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this); }

int TabStrip::ViewWidth() const {
  const int w = width();
  return TotalWidth() > w ? std::max(0, w - ButtonsWidth()) : w;
}

int TabStrip::TabHeight() const {
  if (tabHeight_ < 0) {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    const int icon = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
    const QSize content(0, std::max(fontMetrics().height(), icon) +
                               style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
    tabHeight_ = style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, this).height();
  }
  return tabHeight_;
}

int TabStrip::MeasureTab(int content) const {
  QStyleOptionTab option;
  option.shape = QTabBar::RoundedNorth;
  const int width = style()->sizeFromContents(QStyle::CT_TabBarTab, &option, QSize(content, TabHeight()), this).width();
  // An empty name still leaves a tab to click.
  return std::max(width, TabHeight());
}

void TabStrip::InitTabOption(QStyleOptionTab& option, int index) const {
  option.initFrom(this);
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  option.rect = tabRect(index);
  option.text = LabelText(tabs_[index].text);
  option.icon = tabs_[index].icon;
  const int icon = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
  option.iconSize = QSize(icon, icon);
  option.shape = QTabBar::RoundedNorth;
  option.row = 0;
  if (index == current_) option.state |= QStyle::State_Selected;
  const int last = count() - 1;
  option.position = last == 0       ? QStyleOptionTab::OnlyOneTab
                    : index == 0    ? QStyleOptionTab::Beginning
                    : index == last ? QStyleOptionTab::End
                                    : QStyleOptionTab::Middle;
  option.selectedPosition = current_ == index - 1   ? QStyleOptionTab::PreviousIsSelected
                            : current_ == index + 1 ? QStyleOptionTab::NextIsSelected
                                                    : QStyleOptionTab::NotAdjacent;
}

void TabStrip::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  MeasureFrom();
  const int view = ViewWidth();
  QStyleOptionTabBarBase base;
  base.initFrom(this);
  base.shape = QTabBar::RoundedNorth;
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, &base, this);
  base.rect = QRect(0, TabHeight() - overlap, view, overlap);
  base.tabBarRect = QRect(0, 0, view, TabHeight());
  base.selectedTabRect = tabRect(current_);
  painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
  painter.setClipRect(QRect(0, 0, view, height()));

  const int n = count();
  int first = static_cast<int>(std::upper_bound(left_.begin(), left_.end(), scroll_) - left_.begin()) - 1;
  first = std::max(first, 0);
  const int dragged = dragging_ ? pressed_ : -1;
  for (int k = first; k < n && left_[k] - scroll_ < view; ++k) {
    if (k == current_ || k == dragged) continue;
    QStyleOptionTab option;
    InitTabOption(option, k);
    painter.drawControl(QStyle::CE_TabBarTab, option);
  }
  // The current tab over its neighbours, the dragged one over everything.
  auto drawLifted = [&](int k, int offset) {
    QStyleOptionTab option;
    InitTabOption(option, k);
    option.rect.translate(offset, 0);
    if (option.rect.intersects(QRect(0, 0, view, height()))) painter.drawControl(QStyle::CE_TabBarTab, option);
  };
  if (current_ >= 0 && current_ < n && current_ != dragged) drawLifted(current_, 0);
  if (dragged >= 0 && dragged < n) drawLifted(dragged, dragOffset_);
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const int tab = tabAt(event->position().toPoint());
  pressed_ = tab;
  pressX_ = event->position().toPoint().x();
  dragOffset_ = 0;
  dragging_ = false;
  if (tab >= 0) setCurrentIndex(tab);
}

// A dragged tab trades places with a neighbour once its leading edge passes
// the neighbour's middle; each trade is one step told through tabMoved.
void TabStrip::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || pressed_ < 0 || pressed_ >= count() || !movable_) return;
  const int x = event->position().toPoint().x();
  if (!dragging_) {
    if (std::abs(x - pressX_) < QApplication::startDragDistance()) return;
    dragging_ = true;
  }
  for (;;) {
    MeasureFrom();
    dragOffset_ = x - pressX_;
    const int k = pressed_;
    if (k < 0 || k >= count()) break;
    int to = -1;
    if (k + 1 < count() && left_[k + 1] + dragOffset_ > (left_[k + 1] + left_[k + 2]) / 2) {
      to = k + 1;
      pressX_ += tabs_[k + 1].width;
    } else if (k > 0 && left_[k] + dragOffset_ < (left_[k - 1] + left_[k]) / 2) {
      to = k - 1;
      pressX_ -= tabs_[k - 1].width;
    }
    if (to < 0) break;
    pressed_ = to;
    moveTab(k, to);
  }
  dragOffset_ = x - pressX_;
  update();
}

void TabStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  pressed_ = -1;
  dragging_ = false;
  dragOffset_ = 0;
  update();
}

void TabStrip::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  const int d = delta.y() != 0 ? delta.y() : delta.x();
  if (d == 0) return;
  ScrollBy(d > 0 ? -std::max(1, d / 120) : std::max(1, -d / 120));
}

void TabStrip::resizeEvent(QResizeEvent*) {
  Relayout();
  EnsureVisible(current_);
}

void TabStrip::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    tabHeight_ = -1;
    for (Tab& tab : tabs_) tab.width = -1;
    Invalidate(0);
    updateGeometry();
  }
  QWidget::changeEvent(event);
}

void TabStrip::ScrollTo(int offset) {
  const int most = std::max(0, TotalWidth() - ViewWidth());
  scroll_ = std::clamp(offset, 0, most);
  scrollLeft_->setEnabled(scroll_ > 0);
  scrollRight_->setEnabled(scroll_ < most);
  update();
}

// Scrolls by whole tabs: the first tab in view moves `tabs` places.
void TabStrip::ScrollBy(int tabs) {
  MeasureFrom();
  int k = static_cast<int>(std::upper_bound(left_.begin(), left_.end(), scroll_) - left_.begin()) - 1;
  k = std::clamp(k, 0, count());
  if (tabs < 0 && left_[k] < scroll_) ++k;  // a tab cut at the left edge counts as the first step
  k = std::clamp(k + tabs, 0, count());
  ScrollTo(left_[k]);
}

void TabStrip::EnsureVisible(int index) {
  if (index < 0 || index >= count()) return;
  MeasureFrom();
  const int view = ViewWidth();
  int offset = scroll_;
  if (left_[index + 1] > offset + view) offset = left_[index + 1] - view;
  if (left_[index] < offset) offset = left_[index];
  ScrollTo(offset);
}

void TabStrip::Relayout() {
  relayoutPending_ = false;
  const bool overflow = TotalWidth() > width();
  const int button = style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this);
  const int h = std::min(height(), TabHeight());
  scrollLeft_->setGeometry(width() - 2 * button, 0, button, h);
  scrollRight_->setGeometry(width() - button, 0, button, h);
  scrollLeft_->setVisible(overflow);
  scrollRight_->setVisible(overflow);
  ScrollTo(scroll_);
}

// Changes come tab by tab while a page is rebuilt; the strip is laid out
// once after them.
void TabStrip::ScheduleRelayout() {
  update();
  if (relayoutPending_) return;
  relayoutPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (relayoutPending_) Relayout();
      },
      Qt::QueuedConnection);
}

}  // namespace jv
