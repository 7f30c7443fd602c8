// The NC editor on the VIEW page: program files, block numbers, search and
// replace, and its popup menu.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "app/main/cam_page.h"
#include "app/main/main_form.h"
#include "app/settings/config_dlg.h"
#include "core/files/save_names.h"
#include "platform/dialogs/editor_search.h"
#include "platform/dialogs/find_replace_dialog.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/text_file_lines.h"
#include "platform/ui/cp932_plain_text.h"
#include "platform/ui/file_kind_refusal.h"
#include "platform/ui/plain_text_edit.h"
#include "platform/ui/ui_services.h"

namespace {

const char kMessageCaption[] = " Halvorin System Message";
const char kUntitled[] = "noname.nc";

// The NC program has unsaved changes (the question names the program: the
// drawing's question may come just before it, or be about another file).
constexpr int kNcProgramChanged = 0x0305;
// Files brought to the NC editor that are not one file of this machine.
constexpr int kOneNcFileAtATime = 0x0421;

std::string NcFolder() {
  if (!ConfigDlg) return std::string();
  return ConfigDlg->NcFolder;
}

// A file of that name that the editor did not open or save is another
// program's text: replaced only when the user says.
bool MayReplace(const std::string& name, const std::string& caption) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::u8path(name), ec)) return true;
  const std::string text = jv::Cp932FromUtf8(name).value_or(name) + "\n" + TMainForm::TextById(0x304);
  return jv::Ui().MessageBox(text, caption, jv::MessageIcon::Question, jv::MessageButtons::YesNo) ==
         jv::MessageResult::Yes;
}

}  // namespace

bool TMainForm::SaveNcFile(const std::string& fileName) {
  if (const jv::SaveResult written = jv::WriteNcFile(fileName, jv::Cp932Lines(*SynEdit)); !written) {
    jv::ShowErrorMessage(TextById(0xB305) + " " + jv::Cp932FromUtf8(fileName).value_or(fileName) + "\n" +
                         jv::Cp932FromUtf8Replacing(written.Reason()));
    return false;
  }
  SynEdit->document()->setModified(false);
  return true;
}

// The editor's changes go unless the user keeps them.
bool TMainForm::MayDropNcProgram() {
  if (!SynEdit->document()->isModified()) return true;
  const std::string name = jv::Cp932FromUtf8(NcFileName).value_or(NcFileName);
  return jv::Ui().MessageBox(name + "\n" + TextById(kNcProgramChanged), kMessageCaption, jv::MessageIcon::Question,
                             jv::MessageButtons::YesNo) == jv::MessageResult::Yes;
}

void TMainForm::NcNewButtonClick() {
  if (NcProgramHeld() || !MayDropNcProgram()) return;
  SynEdit->clear();
  SynEdit->document()->setModified(false);
  NcFileName = kUntitled;
  RedrawNcView();
}

void TMainForm::MakeNcProgramUntitled() {
  NcFileName = kUntitled;
  ShowNcFileName();
}

void TMainForm::NcOpenButtonClick() {
  if (NcProgramHeld() || !MayDropNcProgram()) return;
  jv::FileDialogRequest request;
  request.filter = TextById(0x306);
  request.folder = DialogStartFolder(NcFolder());
  request.takes = jv::RegularFileTaken;
  const std::optional<std::string> chosen = jv::Ui().OpenFileName(request);
  if (chosen) OpenNcFile(*chosen);
}

void TMainForm::OpenNcFile(const std::string& fileName) {
  if (jv::RefusedAsNoRegularFile(fileName)) return;
  std::ifstream in(std::filesystem::u8path(fileName), std::ios::binary);
  if (!in) {
    jv::ShowErrorMessage(TextById(0xB306) + " " + jv::Cp932FromUtf8(fileName).value_or(fileName));
    return;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::size_t replaced = 0;
  const std::vector<std::string> lines = jv::Cp932LinesOfText(bytes.str(), replaced);
  replaced += jv::SetCp932Lines(*SynEdit, lines);
  SynEdit->document()->setModified(false);
  NcFileName = fileName;
  RedrawNcView();
  TellNcTextReplaced(replaced, fileName);
}

void TMainForm::NcFilesBrought(const std::vector<std::string>& files, bool others) {
  // One program at a time, as NC ▸ Open opens it: never the names as text.
  if (files.size() != 1 || others) {
    jv::Ui().Beep();
    jv::Ui().Note(TextById(kOneNcFileAtATime));
    return;
  }
  if (NcProgramHeld() || !MayDropNcProgram()) return;
  OpenNcFile(files.front());
}

void TMainForm::NcSaveButtonClick() {
  std::string name = NcFileName;
  const bool untitled = name == kUntitled;
  if (untitled) {
    FolderToWriteInto(NcFolder());
    name = NcFolder() + "/" + kUntitled;
  }
  // A program file made read-only is not replaced: another name is offered.
  if (const jv::ReadOnlySave r = jv::AskOverReadOnly(name, MessageCaption); r != jv::ReadOnlySave::NotReadOnly) {
    if (r == jv::ReadOnlySave::SaveAs) NcSaveAsButtonClick();
    return;
  }
  // The untitled program's file may hold one saved before, here or by
  // another program on the same folder.
  if (untitled && !MayReplace(name, MessageCaption)) return;
  if (!SaveNcFile(name)) return;
  NcFileName = name;
  ShowNcFileName();
}

void TMainForm::NcSaveAsButtonClick() {
  jv::FileDialogRequest request;
  request.filter = TextById(0x306);
  request.folder = FolderToWriteInto(NcFolder());
  // A read-only program's own name would only be refused: another is offered.
  request.fileName = jv::SaveAsProposal(NcFileName);
  const std::optional<std::string> chosen = jv::Ui().SaveFileName(request);
  if (!chosen) return;
  const std::string name = jv::SaveName(*chosen, jv::SavedKind::NcProgram);
  if (!MayReplace(name, MessageCaption)) return;
  if (!SaveNcFile(name)) return;
  NcFileName = name;
  ShowNcFileName();
}

void TMainForm::SeqnNoButtonClick() {
  if (NcProgramHeld()) return;
  if (jv::Ui().MessageBox(TextById(0xB304), kMessageCaption, jv::MessageIcon::Question,
                          jv::MessageButtons::OkCancel) != jv::MessageResult::Ok)
    return;
  // One edit step, so a single undo takes all the numbers back.
  QTextCursor all(SynEdit->document());
  all.beginEditBlock();
  all.select(QTextCursor::Document);
  QStringList text;
  for (const std::string& line : jv::NumberBlocks(jv::Cp932Lines(*SynEdit))) text << jv::QStringFromCp932(line);
  all.insertText(text.join(QLatin1Char('\n')));
  all.endEditBlock();
}

namespace {

constexpr int kNcTextNotFound = 0xB320;  // the text sought follows
constexpr int kNothingToFind = 0xB321;

// What find and replace did not find is said in the status bar: the
// dialog stays up for the next try and takes the keys typed.
void SayNotFound(const QString& sought) {
  jv::Ui().Beep();
  std::size_t replaced = 0;
  jv::Ui().Note(sought.isEmpty() ? TMainForm::TextById(kNothingToFind)
                                 : TMainForm::TextById(kNcTextNotFound) + jv::Cp932FromQStringReplacing(sought, replaced));
}

}  // namespace

void TMainForm::ReplaceDialogReplace() {
  if (NcProgramHeld()) return;
  if (ReplaceDialog->FindText().isEmpty()) return SayNotFound(QString());
  // The dialog's direction is never passed on: a replace runs down.
  jv::SearchOptions options;
  options.replace = true;
  options.matchCase = ReplaceDialog->MatchCase();
  options.wholeWord = ReplaceDialog->WholeWord();
  options.replaceAll = ReplaceDialog->ReplaceAll();
  if (jv::SearchReplace(*SynEdit, ReplaceDialog->FindText(), ReplaceDialog->ReplaceText(), options) == 0)
    SayNotFound(ReplaceDialog->FindText());
}

void TMainForm::FindDialogFind(jv::TFindDialog* dialog) {
  jv::SearchOptions options;
  options.backwards = !dialog->Down();
  options.matchCase = dialog->MatchCase();
  options.wholeWord = dialog->WholeWord();
  if (jv::SearchReplace(*SynEdit, dialog->FindText(), QString(), options) == 0) SayNotFound(dialog->FindText());
}

void TMainForm::TellNcTextReplaced(std::size_t count, const std::string& fileName) {
  if (count == 0) return;
  jv::Ui().MessageBox(jv::ReadableCp932(fileName) + "\n" + TextById(jv::kNcTextReplacedText) + std::to_string(count),
                      MessageCaption, jv::MessageIcon::Exclamation, jv::MessageButtons::Ok);
}

void TMainForm::NcFindButtonClick() { FindDialog->Execute(); }
void TMainForm::NcNextButtonClick() { FindDialogFind(FindDialog); }
void TMainForm::NcReplaceButtonClick() { ReplaceDialog->Execute(); }

void TMainForm::ConnectNcEditor() {
  // The program's lines are CP932 wherever they go: the file, the NC view,
  // the block numbers.
  jv::KeepNcTextToCp932(*SynEdit);
  // Taken after the drop: a question asked inside it would hold the program
  // the files were dragged from.
  if (auto* editor = dynamic_cast<jv::PlainTextEdit*>(SynEdit))
    editor->FilesBrought = [this](const std::vector<std::string>& files, bool others) {
      QTimer::singleShot(0, this, [this, files, others] { NcFilesBrought(files, others); });
    };
  FindDialog = new jv::TFindDialog(this);
  FindDialog->OnFind = [this] { FindDialogFind(FindDialog); };
  ReplaceDialog = new jv::TReplaceDialog(this);
  ReplaceDialog->OnFind = [this] { FindDialogFind(ReplaceDialog); };
  ReplaceDialog->OnReplace = [this] { ReplaceDialogReplace(); };
  using Handler = void (TMainForm::*)();
  const std::pair<const char*, Handler> buttons[] = {{"NcFindButton", &TMainForm::NcFindButtonClick},
                                                     {"NcNextButton", &TMainForm::NcNextButtonClick},
                                                     {"NcReplaceButton", &TMainForm::NcReplaceButtonClick}};
  for (const auto& [name, handler] : buttons)
    if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name)))
      connect(b, &QToolButton::clicked, this, [this, handler = handler] { (this->*handler)(); });

  EditorPopupMenu = new QMenu(this);
  EditorPopupMenu->setObjectName(QStringLiteral("EditorPopupMenu"));
  using EditorSlot = void (QPlainTextEdit::*)();
  struct PopupItem {
    const char* name;
    EditorSlot slot;
    bool edits;  // changes the program
  };
  const PopupItem items[] = {{"EditCutItem", &QPlainTextEdit::cut, true},
                             {"EditCopyItem", &QPlainTextEdit::copy, false},
                             {"EditPasteItem", &QPlainTextEdit::paste, true},
                             {"EditSelectAllItem", &QPlainTextEdit::selectAll, false}};
  for (const PopupItem& i : items) {
    QAction* item = findChild<QAction*>(QString::fromLatin1(i.name));
    if (!item) continue;
    EditorPopupMenu->addAction(item);
    connect(item, &QAction::triggered, this, [this, i] {
      if (!i.edits || !NcProgramHeld()) (SynEdit->*i.slot)();
    });
  }
  SynEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SynEdit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { EditorPopupMenu->popup(SynEdit->viewport()->mapToGlobal(at)); });
}
