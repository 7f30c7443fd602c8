#pragma once
// A panel that hands mouse-wheel notifications to assignable handlers.
#include <QFrame>
#include <functional>

class TPanelEx2 : public QFrame {
 public:
  using TMouseWheelEvent = std::function<void(QObject* sender, Qt::KeyboardModifiers shift, int wheelDelta,
                                              QPoint mousePos, bool& handled)>;
  using TMouseWheelUpDownEvent =
      std::function<void(QObject* sender, Qt::KeyboardModifiers shift, QPoint mousePos, bool& handled)>;

  explicit TPanelEx2(QWidget* parent = nullptr) : QFrame(parent) {}

  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;

  // Each returns what its handler reported; false without a handler. The
  // wheel notification does not go on to the down/up ones.
  bool DoMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta, QPoint mousePos);
  bool DoMouseWheelDown(Qt::KeyboardModifiers shift, QPoint mousePos);
  bool DoMouseWheelUp(Qt::KeyboardModifiers shift, QPoint mousePos);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};
