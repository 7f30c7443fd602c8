/*
 * Reads numbers out of dialog fields and reports the ones refused. RealFieldIn drives the path:
 * the field's text is parsed and checked against the range, and on failure ShowField brings the
 * field forward before SayNumberRefused picks the message. Typed text goes to the parser as UTF-8
 * but to the messages as CP932.
 */
#include "app/settings/field_refusal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

#include "core/model/stored_names.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/language_texts.h"
#include "platform/text/typed_number.h"
#include "platform/ui/error_boxes.h"

namespace jv {

namespace {

TypedNumber Parse(const QString& text) { return ReadTypedNumber(text.toStdString()); }

QString FieldText(const QWidget* field) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return edit->text();
  if (const auto* box = qobject_cast<const QComboBox*>(field)) return box->currentText();
  return {};
}

}  // namespace

void SayNotANumber(const std::string& typedCp932) { SayRefused(kNotANumberText, "", typedCp932); }

void SayOutOfRange(RealRange range, const std::string& typedCp932) {
  SayRefused(kOutOfRangeText, RangeText(range.lo, range.hi), typedCp932);
}

// Only kind None is called no number; any other kind, even one for which IsNumber is false, is
// answered with the range.
void SayNumberRefused(const TypedNumber& typed, RealRange range, const std::string& typedCp932) {
  if (typed.kind == TypedNumber::Kind::None)
    SayNotANumber(typedCp932);
  else
    SayOutOfRange(range, typedCp932);
}

std::optional<double> FieldReal(const QString& text) {
  const TypedNumber n = Parse(text);
  return n.IsNumber() ? std::optional<double>(n.value) : std::nullopt;
}

void ShowField(QWidget* field) {
  // QTabWidget keeps its pages in an inner QStackedWidget, so a page is the widget whose parent is
  // that stack and whose grandparent is the tab control. Climbing to the top opens nested tabs
  // too.
  for (QWidget* w = field; w; w = w->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr) tabs->setCurrentWidget(w);
  }
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit()) box->lineEdit()->selectAll();
}

std::optional<double> RealFieldIn(QWidget* field, RealRange range) {
  const QString text = FieldText(field);
  const TypedNumber n = Parse(text);
  if (n.IsNumber() && InRange(n.value, range)) return n.value;
  ShowField(field);
  // A character CP932 cannot hold cannot be in a number.
  SayNumberRefused(n, range, Cp932FromQString(text).value_or(""));
  return std::nullopt;
}

bool NameFitsDrawing(const std::string& nameCp932) {
  if (FitsStoredName(nameCp932)) return true;
  SayRefused(kNameTooLongTextId, "", "");
  return false;
}

}  // namespace jv
