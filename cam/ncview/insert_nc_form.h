#pragma once
// The insert-text dialog: free NC lines (a tool change, a program stop) the
// user types to become a machining stage of their own. One dialog for the
// whole run; its text stays between showings.
#include <QDialog>
#include "platform/ui/plain_text_edit.h"
#include <string>
#include <vector>

class QPushButton;

// A text editor with the line numbers in a gutter on its left.
class TNumberedEdit : public jv::PlainTextEdit {
 public:
  explicit TNumberedEdit(QWidget* parent = nullptr);
  int GutterWidth() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class NumberGutter;
  void PaintGutter(QWidget& gutter);
  QWidget* gutter_ = nullptr;
};

class TInsertNcForm : public QDialog {
 public:
  // The modal results of the two buttons.
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  explicit TInsertNcForm(QWidget* parent = nullptr);
  ~TInsertNcForm() override;

  // Caption from the language texts.
  void FormCreate();
  // Shows the dialog modally: kOk or kCancel.
  int ShowModal();
  // Every line of CodeEdit as CP932 bytes, empty lines included; none when
  // the editor is empty.
  std::vector<std::string> CodeLines() const;

  // What CP932 lacks becomes "?" as it is typed, and the status bar says so.
  TNumberedEdit* CodeEdit = nullptr;
  QPushButton* Button1 = nullptr;  // Cancel
  QPushButton* Button2 = nullptr;  // OK
};

// The one insert-text dialog (created last at start).
extern TInsertNcForm* InsertNcForm;
