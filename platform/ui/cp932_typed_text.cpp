#include "platform/ui/cp932_typed_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/text/cp932_qt.h"
#include "platform/text/language_texts.h"
#include "platform/ui/cp932_plain_text.h"
#include "platform/ui/ui_services.h"

namespace jv {

namespace {

const char kLineKeeperName[] = "Cp932LineKeeper";

// Watches the edit's text: what CP932 lacks in it is made "?" at once. A
// line is short, so each change looks at the whole of it (a line that holds
// nothing CP932 lacks is checked in one conversion).
class Cp932LineKeeper : public QObject {
 public:
  Cp932LineKeeper(QLineEdit& edit, std::function<void(std::size_t)> told)
      : QObject(&edit), edit_(edit), told_(std::move(told)) {
    setObjectName(QString::fromLatin1(kLineKeeperName));
    connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { Keep(text); });
  }

 private:
  void Keep(const QString& text) {
    if (busy_) return;
    const auto lacked = Cp932LackedCharacters(text);
    if (lacked.empty()) return;
    QString kept = text;
    int caret = edit_.cursorPosition();
    for (auto it = lacked.rbegin(); it != lacked.rend(); ++it) {
      kept.replace(it->first, it->second, QStringLiteral("?"));
      // A surrogate pair before the caret became one unit.
      if (it->first < caret) caret -= static_cast<int>(std::min<qsizetype>(it->second, caret - it->first) - 1);
    }
    busy_ = true;
    edit_.setText(kept);
    edit_.setCursorPosition(caret);
    busy_ = false;
    if (told_) told_(lacked.size());
  }

  QLineEdit& edit_;
  std::function<void(std::size_t)> told_;
  bool busy_ = false;
};

}  // namespace

void SayTypedCharactersReplaced(std::size_t count) {
  if (count == 0) return;
  Ui().Note(ProgramTexts().TextById(kTypedCharactersReplacedText) + std::to_string(count));
}

void KeepToCp932(QLineEdit& edit, std::function<void(std::size_t)> told) {
  if (!edit.findChild<QObject*>(QString::fromLatin1(kLineKeeperName), Qt::FindDirectChildrenOnly))
    new Cp932LineKeeper(edit, std::move(told));
}

void KeepTypedTextToCp932(QLineEdit& edit) { KeepToCp932(edit, SayTypedCharactersReplaced); }

void KeepTypedTextToCp932(QComboBox& box) {
  if (QLineEdit* edit = box.lineEdit()) KeepTypedTextToCp932(*edit);
}

void KeepTypedTextToCp932(QPlainTextEdit& edit) { KeepToCp932(edit, SayTypedCharactersReplaced); }

}  // namespace jv
