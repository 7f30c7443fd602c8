#pragma once
// Search and replace in a plain text editor, as the program's editors offer
// it: from the caret, forwards or backwards, matching case and whole words
// on request, replacing the next hit or every hit up to the end.
#include <QString>

class QPlainTextEdit;

namespace jv {

struct SearchOptions {
  bool backwards = false;
  bool matchCase = false;
  bool wholeWord = false;
  bool replace = false;     // the hit is replaced by the replacement
  bool replaceAll = false;  // with replace: every hit from the caret on
};

// The number of hits found (at most one without replaceAll). A plain search
// selects its hit and starts beyond the selection, so that repeating it
// walks through the text; a replace starts at the selection, so that the
// hit a search selected is the one replaced. A replace-all is one undo step.
int SearchReplace(QPlainTextEdit& editor, const QString& find, const QString& replacement, SearchOptions options);

}  // namespace jv
