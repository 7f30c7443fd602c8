/*
 * Builds the find box and its replace form in one shared constructor and passes button presses on
 * to callbacks. The box does no searching itself: it only offers its texts and options through
 * getters, for the owner to read when a callback runs. Controls that one form lacks stay null, so
 * code shared by both forms has to test for them. The widgets are children of the dialog and are
 * deleted with it.
 */
#include "platform/dialogs/find_replace_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jv {
namespace {

// The system's find and replace dialogs speak the system's language, so these
// follow the system locale rather than the program's language file.
QString Tr(const char* text) {
  // Rows are found by the exact English text given to Tr. A label without a row falls through to
  // the translation below, so on a Japanese system a new label needs its row here.
  static const struct {
    const char* english;
    const char* japanese;
  } kJapanese[] = {
      {"Find", "検索"},
      {"Replace", "置換"},
      {"Find what:", "検索する文字列(&N):"},
      {"Replace with:", "置換後の文字列(&P):"},
      {"Match whole word only", "単語単位で探す(&W)"},
      {"Match case", "大文字と小文字を区別する(&C)"},
      {"Direction", "検索する方向"},
      {"Up", "上へ(&U)"},
      {"Down", "下へ(&D)"},
      {"Find Next", "次を検索(&F)"},
      {"Replace All", "すべて置換(&A)"},
      {"Cancel", "キャンセル"},
  };
  if (QLocale::system().language() == QLocale::Japanese) {
    for (const auto& row : kJapanese)
      if (qstrcmp(row.english, text) == 0) return QString::fromUtf8(row.japanese);
  }
  // Gives the English text back when no translation is installed for it.
  return QCoreApplication::translate("FindReplaceDialog", text);
}

QPushButton* AddButton(QVBoxLayout* column, QWidget* owner, const char* name, const char* text) {
  auto* b = new QPushButton(Tr(text), owner);
  b->setObjectName(QString::fromLatin1(name));
  // Buttons in a QDialog are auto-default, so one with the focus would take over the Enter key.
  // With this off, Enter in an edit field stays with Find Next, the default button.
  b->setAutoDefault(false);
  column->addWidget(b);
  return b;
}

}  // namespace

TFindDialog::TFindDialog(QWidget* parent) : TFindDialog(parent, false) {}

TFindDialog::TFindDialog(QWidget* parent, bool withReplace) : QDialog(parent) {
  setObjectName(withReplace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
  setWindowTitle(withReplace ? Tr("Replace") : Tr("Find"));
  setModal(false);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QGridLayout;
  layout->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  layout->addLayout(right);

  FindEdit = new QLineEdit(this);
  FindEdit->setObjectName(QStringLiteral("FindEdit"));
  left->addWidget(new QLabel(Tr("Find what:"), this), 0, 0);
  left->addWidget(FindEdit, 0, 1);
  // Counts the grid rows as they are filled, since the replace field is optional: the two check
  // boxes land in rows 1 and 2 without it, in rows 2 and 3 with it.
  int row = 1;
  if (withReplace) {
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    left->addWidget(new QLabel(Tr("Replace with:"), this), row, 0);
    left->addWidget(ReplaceEdit, row++, 1);
  }
  WholeWordCheck = new QCheckBox(Tr("Match whole word only"), this);
  WholeWordCheck->setObjectName(QStringLiteral("WholeWordCheck"));
  MatchCaseCheck = new QCheckBox(Tr("Match case"), this);
  MatchCaseCheck->setObjectName(QStringLiteral("MatchCaseCheck"));
  left->addWidget(WholeWordCheck, row++, 0, 1, 2);
  left->addWidget(MatchCaseCheck, row++, 0, 1, 2);
  if (!withReplace) {
    auto* direction = new QGroupBox(Tr("Direction"), this);
    auto* dl = new QHBoxLayout(direction);
    UpRadio = new QRadioButton(Tr("Up"), direction);
    UpRadio->setObjectName(QStringLiteral("UpRadio"));
    DownRadio = new QRadioButton(Tr("Down"), direction);
    DownRadio->setObjectName(QStringLiteral("DownRadio"));
    DownRadio->setChecked(true);
    dl->addWidget(UpRadio);
    dl->addWidget(DownRadio);
    left->addWidget(direction, row++, 0, 1, 2);
  }

  FindNextButton = AddButton(right, this, "FindNextButton", "Find Next");
  FindNextButton->setDefault(true);
  // The callback is looked up at each press, so the owner may set or change it after construction;
  // while it is empty a press does nothing.
  connect(FindNextButton, &QPushButton::clicked, this, [this] {
    if (OnFind) OnFind();
  });
  if (withReplace) {
    ReplaceButton = AddButton(right, this, "ReplaceButton", "Replace");
    ReplaceAllButton = AddButton(right, this, "ReplaceAllButton", "Replace All");
  }
  CancelButton = AddButton(right, this, "CancelButton", "Cancel");
  // Rejecting hides the box without clearing it, so its texts and options are still there at the
  // next Execute.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  right->addStretch(1);
}

QString TFindDialog::FindText() const { return FindEdit->text(); }
void TFindDialog::SetFindText(const QString& text) { FindEdit->setText(text); }
bool TFindDialog::MatchCase() const { return MatchCaseCheck->isChecked(); }
bool TFindDialog::WholeWord() const { return WholeWordCheck->isChecked(); }
// Without direction buttons the answer is down.
bool TFindDialog::Down() const { return !DownRadio || DownRadio->isChecked(); }

void TFindDialog::SetOptions(bool matchCase, bool wholeWord, bool down) {
  MatchCaseCheck->setChecked(matchCase);
  WholeWordCheck->setChecked(wholeWord);
  // Checks the wanted button rather than unchecking the other: the two exclude each other, and Qt
  // does not let the checked one of such a group be switched off directly.
  if (DownRadio) (down ? DownRadio : UpRadio)->setChecked(true);
}

void TFindDialog::Execute() {
  show();
  // show() does nothing for a box already open, so it is also brought to the front and given the
  // focus. The selected find text is then replaced by the first key typed.
  raise();
  activateWindow();
  FindEdit->setFocus();
  FindEdit->selectAll();
}

TReplaceDialog::TReplaceDialog(QWidget* parent) : TFindDialog(parent, true) {
  // The base constructor, called with true, has already made both buttons, so they can be
  // connected here.
  connect(ReplaceButton, &QPushButton::clicked, this, [this] { Replace(false); });
  connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { Replace(true); });
}

QString TReplaceDialog::ReplaceText() const { return ReplaceEdit->text(); }
void TReplaceDialog::SetReplaceText(const QString& text) { ReplaceEdit->setText(text); }

void TReplaceDialog::Replace(bool all) {
  // The flag holds only during the call, so the owner has to read ReplaceAll() inside OnReplace; a
  // handler that puts the work off would find it false again.
  replaceAll_ = all;
  if (OnReplace) OnReplace();
  replaceAll_ = false;
}

}  // namespace jv
