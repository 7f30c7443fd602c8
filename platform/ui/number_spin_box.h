#pragma once
// The spin box of every window and dialog, and the rule of its text. Its text is read by the one rule
// of typed numbers, as the number fields read theirs (an integer field's),
// and nothing that reaches it is dropped without a word: a key, a paste or a
// word an input method commits that makes no number (full-width digits
// among them, as the fields refuse them), or a number no further digit
// brings into the range, is refused as it comes with the fields' reason
// and the box keeps its value. A start of a number ("", "-", the 1 of
// 50 - 150) waits for more; Enter or leaving the box refuses it with the
// range, and the box shows its value again. Enter then goes no further,
// so a dialog's default button does not close it on the old value.
#include <QSpinBox>
#include <QValidator>

class QLineEdit;

namespace jv {

// How a field of whole numbers from lo to hi takes a text: a whole number
// in the range, a start of one, or neither.
QValidator::State WholeNumberState(const QString& text, int lo, int hi);
// Says why the field refuses the text: no number, or the range.
void SayWholeNumberRefused(const QString& text, int lo, int hi);
// The same rule for a line edit of whole numbers a dialog of Qt's own
// makes (the font dialog's size): what it refuses as it comes is said.
void KeepToWholeNumbers(QLineEdit& edit, int lo, int hi);

class NumberSpinBox : public QSpinBox {
 public:
  explicit NumberSpinBox(QWidget* parent = nullptr);

  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Says why the text is not taken: no number, or the range.
  void SayRefused(const QString& text) const;
  // The value shown again, chosen, so that what is typed next replaces it.
  void ShowValue();
  bool Pending() const;

  mutable QString invalid_;  // the text validate() refused last
  long refusals_ = 0;        // said as the text came
};

}  // namespace jv
