#include "platform/ui/plain_text_edit.h"

#include <QMimeData>
#include <QUrl>

#include "platform/text/language_texts.h"
#include "platform/text/path_text.h"
#include "platform/ui/ui_services.h"

namespace jv {

bool HoldsNothingToPaste(const QMimeData* source) { return !source || source->formats().isEmpty(); }

std::vector<std::string> LocalFilesOf(const QMimeData& source, bool& others) {
  std::vector<std::string> files;
  others = false;
  if (!source.hasUrls()) return files;
  for (const QUrl& url : source.urls()) {
    if (url.isLocalFile())
      files.push_back(LocalPathOfUrl(url));
    else
      others = true;
  }
  return files;
}

PlainTextEdit::PlainTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  if (HoldsNothingToPaste(source)) return false;
  bool others = false;
  if (!LocalFilesOf(*source, others).empty()) return bool(FilesBrought);
  return QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextEdit::insertFromMimeData(const QMimeData* source) {
  if (HoldsNothingToPaste(source)) return;
  bool others = false;
  const std::vector<std::string> files = LocalFilesOf(*source, others);
  if (files.empty()) return QPlainTextEdit::insertFromMimeData(source);
  if (FilesBrought)
    FilesBrought(files, others);
  else
    Ui().Note(ProgramTexts().TextById(kFilesNotTakenText));
}

}  // namespace jv
