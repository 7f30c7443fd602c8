#include "app/controls/dialog_note.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace jv {

namespace {

// As long as the status bar shows a note: long enough to be read after
// the line typed.
constexpr int kShownMilliseconds = 15000;

QLabel* NoteLabel(QWidget* dialog) {
  if (auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(kDialogNoteName), Qt::FindDirectChildrenOnly))
    return label;
  auto* label = new QLabel(dialog);
  label->setObjectName(QString::fromLatin1(kDialogNoteName));
  label->setWordWrap(true);
  label->setFocusPolicy(Qt::NoFocus);
  // It may lie over other fields: a click goes through to them.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setFrameShape(QFrame::Box);
  label->setMargin(3);
  label->setAutoFillBackground(true);
  label->setBackgroundRole(QPalette::ToolTipBase);
  label->setForegroundRole(QPalette::ToolTipText);
  auto* timer = new QTimer(label);
  timer->setObjectName(QStringLiteral("DialogNoteTimer"));
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
  return label;
}

}  // namespace

void ShowDialogNote(QWidget* dialog, const QString& text) {
  QLabel* label = NoteLabel(dialog);
  label->setText(text);
  label->setFixedWidth(std::max(dialog->width() - 8, 40));
  label->adjustSize();
  // Under the field that has the focus, or over it where the dialog ends
  // first; at the foot of the dialog without one.
  const QWidget* field = QApplication::focusWidget();
  QPoint at(4, dialog->height() - label->height() - 4);
  if (field && dialog->isAncestorOf(field)) {
    const QPoint below = field->mapTo(dialog, QPoint(0, field->height() + 2));
    const QPoint above = field->mapTo(dialog, QPoint(0, -label->height() - 2));
    at.setY(below.y() + label->height() <= dialog->height() || above.y() < 0 ? below.y() : above.y());
  }
  at.setY(std::clamp(at.y(), 0, std::max(dialog->height() - label->height(), 0)));
  label->move(at);
  label->raise();
  label->show();
  label->findChild<QTimer*>(QStringLiteral("DialogNoteTimer"))->start(kShownMilliseconds);
}

}  // namespace jv
