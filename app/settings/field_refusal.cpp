#include "app/settings/field_refusal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/model/stored_names.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/language_texts.h"
#include "platform/ui/error_boxes.h"

namespace jv {

namespace {

struct Parsed {
  std::optional<double> value;
  bool unheld = false;  // a number, but one a double cannot hold (1e999, 1e-999)
};

Parsed Parse(const QString& text) {
  const std::string s = text.trimmed().toStdString();
  const char* begin = s.data() + (s.size() > 1 && s[0] == '+' ? 1 : 0);
  const char* end = s.data() + s.size();
  double v = 0;
  const auto [stop, ec] = std::from_chars(begin, end, v);
  if (s.empty() || stop != end) return {};
  if (ec == std::errc::result_out_of_range) return {std::nullopt, true};
  if (ec != std::errc() || !std::isfinite(v)) return {};
  return {v};
}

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

std::optional<double> FieldReal(const QString& text) { return Parse(text).value; }

void ShowField(QWidget* field) {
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
  const Parsed p = Parse(text);
  if (p.value && InRange(*p.value, range)) return p.value;
  ShowField(field);
  // A character CP932 cannot hold cannot be in a number.
  const std::string typed = Cp932FromQString(text).value_or("");
  if (p.value || p.unheld)
    SayOutOfRange(range, typed);
  else
    SayNotANumber(typed);
  return std::nullopt;
}

bool NameFitsDrawing(const std::string& nameCp932) {
  if (FitsStoredName(nameCp932)) return true;
  SayRefused(kNameTooLongTextId, "", "");
  return false;
}

}  // namespace jv
