#pragma once
// Stand-ins for the class library's find and replace dialogs: modeless
// boxes holding a find text (and a replacement) with their options, which
// report every button press through an event their owner sets. The replace
// dialog, like its model, offers no direction: its searches run down.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jv {

class TFindDialog : public QDialog {
 public:
  explicit TFindDialog(QWidget* parent = nullptr);

  QString FindText() const;
  void SetFindText(const QString& text);
  bool MatchCase() const;
  bool WholeWord() const;
  bool Down() const;  // the search direction; down at first
  void SetOptions(bool matchCase, bool wholeWord, bool down);

  // Shows the box without blocking the window behind it, or raises it.
  void Execute();

  // Find Next was pressed.
  std::function<void()> OnFind;

  QLineEdit* FindEdit = nullptr;
  QCheckBox* MatchCaseCheck = nullptr;
  QCheckBox* WholeWordCheck = nullptr;
  QRadioButton* UpRadio = nullptr;  // none in the replace dialog
  QRadioButton* DownRadio = nullptr;
  QPushButton* FindNextButton = nullptr;
  QPushButton* CancelButton = nullptr;
  // Only in the replace dialog.
  QLineEdit* ReplaceEdit = nullptr;
  QPushButton* ReplaceButton = nullptr;
  QPushButton* ReplaceAllButton = nullptr;

 protected:
  TFindDialog(QWidget* parent, bool withReplace);
};

class TReplaceDialog : public TFindDialog {
 public:
  explicit TReplaceDialog(QWidget* parent = nullptr);

  QString ReplaceText() const;
  void SetReplaceText(const QString& text);
  // True while the event of the Replace All button runs.
  bool ReplaceAll() const { return replaceAll_; }

  // Replace or Replace All was pressed.
  std::function<void()> OnReplace;

 private:
  void Replace(bool all);
  bool replaceAll_ = false;
};

}  // namespace jv
