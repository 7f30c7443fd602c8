/*
 * Asks for one line of text in a modal box placed at the mouse cursor. InputQueryNear hands the
 * question to the user-interface services, whose Qt implementation calls RunInputQueryNear; that
 * one builds the box, runs it, reads the text back and deletes it. Text is CP932 on the caller's
 * side and QString inside the widgets. The parts find each other by object name, so the names set
 * while building must match those looked up later.
 */
#include "app/controls/input_query.h"
#include "platform/ui/button_texts.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/text/cp932_qt.h"
#include "platform/ui/cp932_typed_text.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/ui_services.h"

namespace jv {
namespace {

// a * b / c with rounding, as dialog units are converted.
int MulDiv(long long a, long long b, long long c) { return static_cast<int>((a * b + c / 2) / c); }

}  // namespace

// The sum of all 52 advances is divided as a whole, so the fraction is dropped once and not for
// each letter.
QSize AverageCharSize(const QFontMetrics& fm) {
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return QSize(fm.horizontalAdvance(letters) / 52, fm.height());
}

// QRect's right() and bottom() name the last pixel inside, hence the + 1. On a screen 1920 wide
// starting at 0, a box 300 wide at x = 1700 would end at 2000, so it moves to 1920 - 300 - 10 =
// 1610.
QPoint InputQueryPosition(const QPoint& cursor, const QSize& size, const QRect& screen) {
  int x = cursor.x();
  int y = cursor.y();
  if (x + size.width() > screen.right() + 1) x = screen.right() + 1 - size.width() - 10;
  if (y + size.height() > screen.bottom() + 1) y = screen.bottom() + 1 - size.height() - 10;
  return QPoint(x, y);
}

// Lays the box out from top to bottom, each part placed below the geometry of the one before, so
// the order of the steps matters. Without a parent the caller must delete the dialog; its widgets
// go with it.
QDialog* BuildInputQueryDialog(const std::string& caption, const std::string& prompt, const std::string& value,
                               const QPoint& cursor, const QRect& screen, QWidget* parent) {
  auto* dlg = new QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  dlg->setObjectName(QStringLiteral("InputQueryNear"));
  dlg->setWindowTitle(QStringFromCp932(caption));
  const QSize uv = AverageCharSize(QFontMetrics(dlg->font()));
  const int u = uv.width(), v = uv.height();

  auto* label = new QLabel(QStringFromCp932(prompt), dlg);
  label->setWordWrap(true);
  // A quarter of the average width is one horizontal unit: with u = 7, 164 units make (1148 + 2) /
  // 4 = 287 pixels. The width is fixed before adjustSize so that a long prompt wraps and grows in
  // height.
  label->setFixedWidth(MulDiv(164, u, 4));
  label->adjustSize();
  label->move(MulDiv(8, u, 4), MulDiv(8, v, 8));

  auto* edit = new QLineEdit(QStringFromCp932(value), dlg);
  edit->setObjectName(QStringLiteral("ValueEdit"));
  edit->setMaxLength(255);
  KeepTypedTextToCp932(*edit);
  edit->setGeometry(label->x(), label->geometry().bottom() + 1 + 5, MulDiv(164, u, 4), edit->sizeHint().height());
  edit->selectAll();

  const int buttonsTop = edit->geometry().bottom() + 1 + 15;
  auto* ok = new QPushButton(jv::OkButtonText(), dlg);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setGeometry(MulDiv(38, u, 4), buttonsTop, MulDiv(50, u, 4), MulDiv(14, v, 8));
  ok->setDefault(true);
  auto* cancel = new QPushButton(jv::CancelButtonText(), dlg);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setGeometry(MulDiv(92, u, 4), buttonsTop, MulDiv(50, u, 4), MulDiv(14, v, 8));
  QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);

  // The size must be final before the move, because the position is worked out from it.
  dlg->setFixedSize(MulDiv(180, u, 4), cancel->geometry().bottom() + 1 + 13);
  dlg->move(InputQueryPosition(cursor, dlg->size(), screen));
  edit->setFocus();
  return dlg;
}

bool InputQueryValue(const QDialog& dialog, std::string& value) {
  auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("ValueEdit"));
  if (!edit) return false;
  auto text = Cp932FromQString(edit->text());
  if (!text) return false;
  value = *text;
  return true;
}

bool RunInputQueryNear(const std::string& caption, const std::string& prompt, std::string& value,
                       const TakesChoice& takes) {
  const QPoint cursor = QCursor::pos();
  // A cursor that lies on no screen gives null; the primary screen and then a fixed area stand in.
  QScreen* screen = QGuiApplication::screenAt(cursor);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  QDialog* dlg = BuildInputQueryDialog(caption, prompt, value, cursor, area, QApplication::activeWindow());
  if (takes) {
    // OK (or Enter) asks first: a text refused keeps the box open, the
    // text chosen to be typed over and the reason said inside the box.
    auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("OkButton"));
    // The builder's direct connection would close the box on OK whatever `takes` answers, so it
    // goes before the asking one is added.
    QObject::disconnect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
    QObject::connect(ok, &QPushButton::clicked, dlg, [dlg, &takes] {
      std::string typed;
      if (!InputQueryValue(*dlg, typed)) return;
      // The reason is said by the field, where the caret goes back.
      auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("ValueEdit"));
      edit->setFocus();
      if (ChoiceTaken(takes, typed)) return dlg->accept();
      edit->selectAll();
    });
  }
  // The edit makes a character CP932 lacks "?" as it is typed, so what
  // OK takes is the text shown.
  const bool accepted = dlg->exec() == QDialog::Accepted && InputQueryValue(*dlg, value);
  // The text has been read by now; the edit is deleted along with the dialog.
  delete dlg;
  return accepted;
}

bool InputQueryNear(const std::string& caption, const std::string& prompt, std::string& value,
                    const TakesChoice& takes) {
  return Ui().InputQuery(caption, prompt, value, takes);
}

}  // namespace jv
