/*
 * Carries CP932 lines into and out of a plain text edit, and can attach a keeper that turns what
 * CP932 lacks into "?" as the text changes. The keeper works in two steps: the document's
 * contentsChange notes the range of new text, then the edit's textChanged scans and repairs it.
 * Loading lines pauses the noting, since those lines are made fit beforehand.
 */
#include "platform/ui/cp932_plain_text.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/language_texts.h"
#include "platform/ui/ui_services.h"

namespace jv {

namespace {

const char kKeeperName[] = "Cp932Keeper";

// Control characters other than the tab (a pasted terminal's colours, a
// PDF's form feed), each one unit long. Line ends are the document's
// paragraph separators by now.
std::vector<std::pair<qsizetype, qsizetype>> ControlCharacters(const QString& text) {
  std::vector<std::pair<qsizetype, qsizetype>> found;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if ((c < 0x20 && c != u'\t') || (c >= 0x7F && c < 0xA0)) found.emplace_back(i, 1);
  }
  return found;
}

// Watches the edit's document: each change notes where its new text lies,
// and once the edit has told of the change, what CP932 lacks there is made
// "?". The rest of the text holds nothing CP932 lacks already.
class Cp932Keeper : public QObject {
 public:
  // The edit is the parent and deletes the keeper with itself, so the reference to it stays good
  // for the keeper's life.
  Cp932Keeper(QPlainTextEdit& edit, std::function<void(std::size_t)> told, bool controls)
      : QObject(&edit), edit_(edit), told_(std::move(told)), controls_(controls) {
    setObjectName(QString::fromLatin1(kKeeperName));
    connect(edit.document(), &QTextDocument::contentsChange, this,
            [this](int at, int, int added) { Note(at, added); });
    connect(&edit, &QPlainTextEdit::textChanged, this, [this] { Keep(); });
  }

  bool paused = false;  // while lines known to be CP932 are put in

 private:
  // Changes noted before the next Keep merge into one covering range: 3 units at 5, then 2 at 10,
  // give 5 to 12. Pure deletions bring nothing to check.
  void Note(int at, int added) {
    if (paused || busy_ || added <= 0) return;
    from_ = pending_ ? std::min(from_, at) : at;
    to_ = pending_ ? std::max(to_, at + added) : at + added;
    pending_ = true;
  }

  void Keep() {
    if (!pending_ || busy_) return;
    pending_ = false;
    QTextDocument* document = edit_.document();
    // characterCount includes the closing paragraph separator, behind which no cursor can stand;
    // setPosition would refuse a larger end.
    const int end = std::min(to_, document->characterCount() - 1);
    if (from_ < 0 || from_ >= end) return;
    QTextCursor cursor(document);
    cursor.setPosition(from_);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // One unit of this text is one document position, so an offset found in it plus from_ is a
    // cursor position.
    const QString added = cursor.selectedText();
    auto lacked = Cp932LackedCharacters(added);
    if (controls_) {
      const auto controls = ControlCharacters(added);
      if (!controls.empty()) {
        lacked.insert(lacked.end(), controls.begin(), controls.end());
        std::ranges::sort(lacked);
        // A character found by both checks must stay once, or the second replacement would hit its
        // neighbour.
        lacked.erase(std::unique(lacked.begin(), lacked.end()), lacked.end());
      }
    }
    if (lacked.empty()) return;
    busy_ = true;
    // Undone with the change that brought them.
    cursor.joinPreviousEditBlock();
    // From the back, so that offsets still to come hold: with a pair of units at 2 and one unit at
    // 7, replacing the pair first would move the other to 6.
    for (auto it = lacked.rbegin(); it != lacked.rend(); ++it) {
      cursor.setPosition(from_ + static_cast<int>(it->first));
      cursor.setPosition(from_ + static_cast<int>(it->first + it->second), QTextCursor::KeepAnchor);
      cursor.insertText(QStringLiteral("?"));
    }
    // The document reports the joined edits here, so busy_ must still be set or the keeper would
    // note its own "?".
    cursor.endEditBlock();
    busy_ = false;
    if (told_) told_(lacked.size());
  }

  QPlainTextEdit& edit_;
  std::function<void(std::size_t)> told_;
  const bool controls_;
  bool pending_ = false, busy_ = false;
  int from_ = 0, to_ = 0;
};

// The cast rests on the name alone, so no other direct child of the edit may bear it. Null when no
// keeper is attached.
Cp932Keeper* KeeperOf(QPlainTextEdit& edit) {
  return static_cast<Cp932Keeper*>(
      edit.findChild<QObject*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly));
}

}  // namespace

std::vector<std::string> Cp932Lines(const QPlainTextEdit& edit) {
  std::vector<std::string> lines;
  const QTextDocument* document = edit.document();
  // An empty document still has one block, which would otherwise come out as one empty line.
  if (document->isEmpty()) return lines;
  lines.reserve(static_cast<std::size_t>(document->blockCount()));
  std::size_t replaced = 0;
  for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
    lines.push_back(Cp932FromQStringReplacing(b.text(), replaced));
  return lines;
}

std::size_t SetCp932Lines(QPlainTextEdit& edit, const std::vector<std::string>& lines) {
  std::size_t replaced = 0;
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) {
    // Only what does not decode becomes U+FFFD, which CP932 cannot hold.
    constexpr std::string_view kUndecoded = "\xEF\xBF\xBD";
    std::string utf8 = Utf8FromCp932(line);
    if (utf8.find(kUndecoded) != std::string::npos) {
      utf8 = Utf8FromCp932(Cp932Repaired(line, replaced));
      // What still decodes to U+FFFD after the repair becomes "?" too, without adding to the
      // count.
      for (size_t at = 0; (at = utf8.find(kUndecoded, at)) != std::string::npos; ++at)
        utf8.replace(at, kUndecoded.size(), "?");
    }
    text << QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  }
  Cp932Keeper* keeper = KeeperOf(edit);
  // setPlainText signals before it returns, so the pause need only span this call; Keep then finds
  // nothing pending.
  if (keeper) keeper->paused = true;
  edit.setPlainText(text.join(QLatin1Char('\n')));
  if (keeper) keeper->paused = false;
  return replaced;
}

// The first keeper stays: a later call changes neither its callback nor its handling of control
// characters.
void KeepToCp932(QPlainTextEdit& edit, std::function<void(std::size_t)> told) {
  if (!KeeperOf(edit)) new Cp932Keeper(edit, std::move(told), false);
}

void KeepNcTextToCp932(QPlainTextEdit& edit) {
  if (KeeperOf(edit)) return;
  new Cp932Keeper(
      edit,
      [](std::size_t replaced) {
        Ui().Note(ProgramTexts().TextById(kNcTextReplacedText) + std::to_string(replaced));
      },
      true);
}

}  // namespace jv
