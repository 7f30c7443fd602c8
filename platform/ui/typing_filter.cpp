#include "platform/ui/typing_filter.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <optional>

#include "platform/ui/error_boxes.h"

namespace jv {

struct TypingFilter::Key {
  std::optional<TypingScope> typing;
  std::optional<DialogScope> dialog;
};

namespace {

bool IsTyping(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::Shortcut || type == QEvent::InputMethod;
}

bool IsModalWindow(const QObject* o) {
  if (!o->isWidgetType()) return false;
  const auto* w = static_cast<const QWidget*>(o);
  return w->isWindow() && w->isModal();
}

}  // namespace

bool TypingFilter::eventFilter(QObject* watched, QEvent* event) {
  // A filter sees an event before it is delivered, never after: the scope
  // is held by delivering the event from here, whole, and telling the
  // delivery that brought it that it is done.
  if (delivered_) {
    const bool again = event == delivered_;
    delivered_ = nullptr;
    if (again) {
      // The parent the key would be offered to next had it already.
      event->accept();
      return true;
    }
  }
  const QEvent::Type type = event->type();
  if (type == QEvent::Show && key_ && !key_->dialog && IsModalWindow(watched)) key_->dialog.emplace();
  // A key inside the handling of another (a combo box hands its keys to
  // its line) is that key's; one typed into a dialog a key opened is new.
  if (!IsTyping(type) || (key_ && !key_->dialog)) return false;
  Key key;
  Key* const outer = key_;
  key_ = &key;
  key.typing.emplace();
  QApplication::instance()->notify(watched, event);
  key.dialog.reset();
  key.typing.reset();
  key_ = outer;
  // A key press no widget took goes on to the parents, each of which the
  // delivery above offered it to already.
  if (type == QEvent::KeyPress && watched->isWidgetType() && !event->isAccepted() &&
      !static_cast<QWidget*>(watched)->isWindow())
    delivered_ = event;
  return true;
}

void InstallTypingFilter() {
  QCoreApplication* app = QCoreApplication::instance();
  // Found by its name: without a meta-object of its own, a search by its
  // type would find any object.
  const QString name = QStringLiteral("TypingFilter");
  if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* filter = new TypingFilter(app);
  filter->setObjectName(name);
  app->installEventFilter(filter);
}

}  // namespace jv
