#include "app/controls/color_button.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

TColorButton::TColorButton(QWidget* parent) : QPushButton(parent) {}

QColor TColorButton::ToQColor(int32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int32_t TColorButton::FromQColor(const QColor& color) {
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QColor TColorButton::CaptionColor(int32_t face) {
  const QColor c = ToQColor(face);
  // Perceived brightness: green counts most, blue least.
  const int brightness = (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
  return brightness < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

void TColorButton::SetColor(int32_t color) {
  if (color_ == color) return;
  color_ = color;
  update();
}

void TColorButton::SetButtonStyle(bool active) {
  if (active_ == active) return;
  active_ = active;
  update();
}

void TColorButton::DrawButton(QPainter& painter, const QRect& given, TOwnerDrawState state) {
  QRect r = given;
  const QPalette& pal = palette();
  if (active_ || state.focus) {
    painter.setPen(QPen(pal.color(QPalette::WindowText), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  if (state.selected) {
    painter.setPen(QPen(pal.color(QPalette::Dark), 1));
    painter.setBrush(pal.color(QPalette::Button));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
    // A pressed face sinks by one pixel.
    r.translate(1, 1);
  } else {
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = r;
    opt.state |= QStyle::State_Raised;
    if (state.disabled) opt.state &= ~QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &painter, this);
    // The face lies inside a push-button border two pixels wide.
    r.adjust(2, 2, -2, -2);
  }
  painter.fillRect(r, ToQColor(color_));

  const QString caption = text();
  if (!caption.isEmpty()) {
    painter.setFont(font());
    if (state.disabled) {
      const QFontMetrics fm(font());
      const int x = (r.width() - fm.horizontalAdvance(caption)) / 2;
      const int y = (r.height() - fm.height()) / 2;
      painter.setPen(pal.color(QPalette::Disabled, QPalette::ButtonText));
      painter.drawText(QRect(r.left() + x, r.top() + y, r.width(), fm.height()), Qt::AlignLeft | Qt::AlignTop,
                       caption);
    } else {
      painter.setPen(CaptionColor(color_));
      painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
    }
  }
  if (OnDrawButton) OnDrawButton(*this, r, state);
  if (active_ && state.focus) {
    QStyleOptionFocusRect focusOpt;
    focusOpt.initFrom(this);
    focusOpt.rect = given.adjusted(4, 4, -4, -4);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focusOpt, &painter, this);
  }
}

void TColorButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TOwnerDrawState state;
  state.selected = isDown();
  state.focus = hasFocus();
  state.disabled = !isEnabled();
  painter.save();
  DrawButton(painter, rect(), state);
  painter.restore();
}

void TColorButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
}

// A double click is the second press of two clicks, so each click counts.
void TColorButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }
