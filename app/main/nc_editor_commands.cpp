// The NC editor on the VIEW page: program files, block numbers and replace.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/controls/error_boxes.h"
#include "app/main/cam_page.h"
#include "app/main/main_form.h"
#include "app/settings/config_dlg.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/ui/ui_services.h"

namespace {

const char kSystemCaption[] = " Halvorin System Message";
const char kUntitled[] = "noname.nc";

std::vector<std::string> EditorLines(const QPlainTextEdit* editor) {
  std::vector<std::string> out;
  const QTextDocument* doc = editor->document();
  if (editor->toPlainText().isEmpty()) return out;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    out.push_back(jv::Cp932FromQString(b.text()).value_or(std::string()));
  return out;
}

void SetEditorLines(QPlainTextEdit* editor, const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << jv::QStringFromCp932(line);
  editor->setPlainText(text.join(QLatin1Char('\n')));
}

// The editor's changes go unless the user keeps them.
bool MayDropEditor(const QPlainTextEdit* editor) {
  if (!editor->document()->isModified()) return true;
  return jv::Ui().MessageBox(TMainForm::TextById(0x301), kSystemCaption, jv::MessageIcon::Question,
                             jv::MessageButtons::YesNo) == jv::MessageResult::Yes;
}

std::string NcFolder() {
  if (!ConfigDlg) return std::string();
  return ConfigDlg->NcFolder;
}

std::string WithNcExtension(const std::string& name) {
  if (std::filesystem::u8path(name).has_extension()) return name;
  return name + ".nc";
}

}  // namespace

bool TMainForm::SaveNcFile(const std::string& fileName) {
  if (!jv::WriteNcFile(fileName, EditorLines(SynEdit))) {
    jv::ShowErrorMessage(TextById(0xB305) + " " + jv::Cp932FromUtf8(fileName).value_or(fileName));
    return false;
  }
  SynEdit->document()->setModified(false);
  if (SimpleStat) SimpleStat->setText(QString::fromStdString(fileName));
  return true;
}

void TMainForm::NcNewButtonClick() {
  if (!MayDropEditor(SynEdit)) return;
  SynEdit->clear();
  SynEdit->document()->setModified(false);
  NcFileName = kUntitled;
}

void TMainForm::NcOpenButtonClick() {
  if (!MayDropEditor(SynEdit)) return;
  jv::FileDialogRequest request;
  request.filter = TextById(0x306);
  request.folder = NcFolder();
  const std::optional<std::string> chosen = jv::Ui().OpenFileName(request);
  if (!chosen) return;
  std::ifstream in(std::filesystem::u8path(*chosen), std::ios::binary);
  if (!in) {
    jv::ShowErrorMessage(TextById(0xB306) + " " + jv::Cp932FromUtf8(*chosen).value_or(*chosen));
    return;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  SetEditorLines(SynEdit, jv::SplitLines(bytes.str()));
  SynEdit->document()->setModified(false);
  NcFileName = *chosen;
  if (SimpleStat) SimpleStat->setText(QString::fromStdString(NcFileName));
}

void TMainForm::NcSaveButtonClick() {
  std::string name = NcFileName;
  if (name == kUntitled) name = NcFolder() + "/" + kUntitled;
  if (SaveNcFile(name)) NcFileName = name;
}

void TMainForm::NcSaveAsButtonClick() {
  jv::FileDialogRequest request;
  request.filter = TextById(0x306);
  request.folder = NcFolder();
  request.fileName = NcFileName;
  const std::optional<std::string> chosen = jv::Ui().SaveFileName(request);
  if (!chosen) return;
  const std::string name = WithNcExtension(*chosen);
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::u8path(name), ec)) {
    const std::string text = jv::Cp932FromUtf8(name).value_or(name) + "\n" + TextById(0x304);
    if (jv::Ui().MessageBox(text, MessageCaption, jv::MessageIcon::Question, jv::MessageButtons::YesNo) !=
        jv::MessageResult::Yes)
      return;
  }
  if (SaveNcFile(name)) NcFileName = name;
}

void TMainForm::SeqnNoButtonClick() {
  if (jv::Ui().MessageBox(TextById(0xB304), kSystemCaption, jv::MessageIcon::Question,
                          jv::MessageButtons::OkCancel) != jv::MessageResult::Ok)
    return;
  // One edit step, so a single undo takes all the numbers back.
  QTextCursor all(SynEdit->document());
  all.beginEditBlock();
  all.select(QTextCursor::Document);
  QStringList text;
  for (const std::string& line : jv::NumberBlocks(EditorLines(SynEdit))) text << jv::QStringFromCp932(line);
  all.insertText(text.join(QLatin1Char('\n')));
  all.endEditBlock();
}

void TMainForm::ReplaceDialogReplace(const QString& find, const QString& replacement, bool matchCase,
                                     bool wholeWord, bool replaceAll) {
  if (find.isEmpty()) {
    jv::Ui().Beep();
    return;
  }
  QTextDocument::FindFlags flags;
  if (matchCase) flags |= QTextDocument::FindCaseSensitively;
  if (wholeWord) flags |= QTextDocument::FindWholeWords;
  QTextDocument* doc = SynEdit->document();
  QTextCursor from = SynEdit->textCursor();
  from.setPosition(from.selectionStart());
  int replaced = 0;
  QTextCursor edit(doc);
  edit.beginEditBlock();
  for (;;) {
    QTextCursor hit = doc->find(find, from, flags);
    if (hit.isNull()) break;
    hit.insertText(replacement);
    ++replaced;
    from = hit;
    if (!replaceAll) {
      SynEdit->setTextCursor(hit);
      break;
    }
  }
  edit.endEditBlock();
  if (replaced == 0) jv::Ui().Beep();
}
