/*
 * Offers each wheel event to an assigned handler, whose answer decides whether the event stops
 * here. wheelEvent calls DoMouseWheel alone; the down and up methods need a direct call.
 */
#include "app/controls/wheel_panel.h"

#include <QWheelEvent>

bool TPanelEx2::DoMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta, QPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  return handled;
}

bool TPanelEx2::DoMouseWheelDown(Qt::KeyboardModifiers shift, QPoint mousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, shift, mousePos, handled);
  return handled;
}

bool TPanelEx2::DoMouseWheelUp(Qt::KeyboardModifiers shift, QPoint mousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, shift, mousePos, handled);
  return handled;
}

// Only the vertical angle is passed, so a purely sideways turn reaches the handler as 0.
void TPanelEx2::wheelEvent(QWheelEvent* event) {
  // An unhandled wheel goes on to the parent, as it would without the panel.
  const bool handled =
      DoMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
  event->setAccepted(handled);
}
