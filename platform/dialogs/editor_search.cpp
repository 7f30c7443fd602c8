#include "platform/dialogs/editor_search.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace jv {

int SearchReplace(QPlainTextEdit& editor, const QString& find, const QString& replacement, SearchOptions options) {
  if (find.isEmpty()) return 0;
  QTextDocument::FindFlags flags;
  if (options.matchCase) flags |= QTextDocument::FindCaseSensitively;
  if (options.wholeWord) flags |= QTextDocument::FindWholeWords;
  if (options.backwards) flags |= QTextDocument::FindBackward;
  QTextDocument* doc = editor.document();
  QTextCursor from = editor.textCursor();
  if (!options.replace) {
    // The document searches beyond the selection in the chosen direction.
    const QTextCursor hit = doc->find(find, from, flags);
    if (hit.isNull()) return 0;
    editor.setTextCursor(hit);
    editor.ensureCursorVisible();
    return 1;
  }
  from.setPosition(options.backwards ? from.selectionEnd() : from.selectionStart());
  int replaced = 0;
  QTextCursor group(doc);
  group.beginEditBlock();
  for (;;) {
    QTextCursor hit = doc->find(find, from, flags);
    if (hit.isNull()) break;
    const int start = hit.selectionStart();
    hit.insertText(replacement);
    ++replaced;
    // Go on beyond the inserted text, never into it: a replacement that
    // holds the find text would otherwise be found again and again.
    from = hit;
    if (options.backwards) from.setPosition(start);
    if (!options.replaceAll) {
      editor.setTextCursor(hit);
      break;
    }
  }
  group.endEditBlock();
  return replaced;
}

}  // namespace jv
