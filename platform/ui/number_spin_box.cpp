#include "platform/ui/number_spin_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/text/cp932_qt.h"
#include "platform/text/typed_number.h"
#include "platform/ui/refusals.h"

namespace jv {

namespace {

TypedNumber Read(const QString& text) { return ReadTypedWholeNumber(text.toStdString()); }

// The blanks the rule of typed numbers passes over: spaces and tabs.
QString WithoutBlanks(const QString& text) {
  qsizetype from = 0, to = text.size();
  const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
  while (from < to && blank(text[from])) ++from;
  while (to > from && blank(text[to - 1])) --to;
  return text.mid(from, to - from);
}

int Digits(long long n) {
  int digits = 1;
  for (n = std::llabs(n); n >= 10; n /= 10) ++digits;
  return digits;
}

// The validator of a line edit of whole numbers that Qt's own dialogs make.
class WholeNumberValidator : public QValidator {
 public:
  WholeNumberValidator(int lo, int hi, QObject* parent) : QValidator(parent), lo_(lo), hi_(hi) {}
  State validate(QString& text, int&) const override {
    const State state = WholeNumberState(text, lo_, hi_);
    if (state == Invalid) invalid_ = text;
    return state;
  }
  void SayRefused() const { SayWholeNumberRefused(invalid_, lo_, hi_); }

 private:
  int lo_, hi_;
  mutable QString invalid_;
};

}  // namespace

QValidator::State WholeNumberState(const QString& text, int lo, int hi) {
  const TypedNumber n = Read(text);
  if (n.IsNumber() && n.value >= lo && n.value <= hi) return QValidator::Acceptable;
  // A start of a number in the range waits for the digits to come: a sign
  // the range has, or fewer digits than its widest end holds.
  const QString t = WithoutBlanks(text);
  const bool negative = t.startsWith(QLatin1Char('-'));
  const bool signPossible = negative ? lo < 0 : hi >= 0;
  if (signPossible && (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+")))
    return QValidator::Intermediate;
  if (n.IsNumber() && signPossible) {
    const qsizetype typed = std::count_if(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (typed < std::max(Digits(lo), Digits(hi))) return QValidator::Intermediate;
  }
  return QValidator::Invalid;
}

void SayWholeNumberRefused(const QString& text, int lo, int hi) {
  std::size_t replaced = 0;
  const std::string typed = Cp932FromQStringReplacing(text, replaced);
  if (Read(text).kind == TypedNumber::Kind::None)
    SayRefused(kNotANumberText, "", typed);
  else
    SayRefused(kOutOfRangeText, RangeText(lo, hi), typed);
}

void KeepToWholeNumbers(QLineEdit& edit, int lo, int hi) {
  auto* validator = new WholeNumberValidator(lo, hi, &edit);
  edit.setValidator(validator);
  QObject::connect(&edit, &QLineEdit::inputRejected, validator, [validator] { validator->SayRefused(); });
}

NumberSpinBox::NumberSpinBox(QWidget* parent) : QSpinBox(parent) {
  // Said as it comes, in the key's or the commit's own handling (a note
  // while typing); the edit then takes back what the text was.
  connect(lineEdit(), &QLineEdit::inputRejected, this, [this] {
    SayRefused(invalid_);
    ++refusals_;
  });
}

QValidator::State NumberSpinBox::validate(QString& text, int&) const {
  const QValidator::State state = WholeNumberState(text, minimum(), maximum());
  if (state == QValidator::Invalid) invalid_ = text;
  return state;
}

int NumberSpinBox::valueFromText(const QString& text) const {
  const TypedNumber n = Read(text);
  return n.IsNumber() ? static_cast<int>(std::clamp<double>(n.value, minimum(), maximum())) : value();
}

QString NumberSpinBox::textFromValue(int value) const { return QString::number(value); }

bool NumberSpinBox::event(QEvent* event) {
  // Counted, not flagged: the event's handling sends the box events of its own.
  const long before = refusals_;
  const bool handled = QSpinBox::event(event);
  // A commit refused after the word being composed took the place of what
  // was chosen leaves the box empty: its value is shown again.
  if (refusals_ != before && event->type() == QEvent::InputMethod && WithoutBlanks(lineEdit()->text()).isEmpty())
    ShowValue();
  return handled;
}

void NumberSpinBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && Pending()) {
    SayRefused(lineEdit()->text());
    ShowValue();
    event->accept();
    return;
  }
  QSpinBox::keyPressEvent(event);
}

void NumberSpinBox::focusOutEvent(QFocusEvent* event) {
  // Another window or a menu taking the keys for a while does not end the
  // typing: the text stays as it is.
  const bool away = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
  if (away && Pending()) {
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
    return;
  }
  if (Pending()) SayRefused(lineEdit()->text());
  QSpinBox::focusOutEvent(event);
}

bool NumberSpinBox::Pending() const {
  QString t = lineEdit()->text();
  int pos = 0;
  return validate(t, pos) != QValidator::Acceptable;
}

void NumberSpinBox::SayRefused(const QString& text) const { SayWholeNumberRefused(text, minimum(), maximum()); }

void NumberSpinBox::ShowValue() {
  lineEdit()->setText(textFromValue(value()));
  lineEdit()->selectAll();
}

}  // namespace jv
