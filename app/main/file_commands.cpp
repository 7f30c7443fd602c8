// Opening and saving drawings, the convert menu and dropped files.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/controls/text_forms.h"
#include "app/main/main_form.h"
#include "app/main/second_start.h"
#include "app/settings/config_dlg.h"
#include "core/files/file_io.h"
#include "core/files/save_names.h"
#include "core/model/pages_layers.h"
#include "core/window/draw_form.h"
#include "import/dwg/drawing/early_import.h"
#include "import/panel/early_panel_read.h"
#include "import/panel/panel_dxf_lines.h"
#include "platform/text/ascii_case.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/path_text.h"
#include "platform/text/read_text_ids.h"
#include "platform/ui/file_kind_refusal.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/refusals.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kDxfReadItemText = 0x0012;
constexpr int kDwgReadItemText = 0x0014;
constexpr int kDiscardQuestion = 0x0301;
constexpr int kNativeFilter = 0x0302;
constexpr int kOpenFilter = 0x0303;
constexpr int kOverwriteQuestion = 0x0304;
constexpr int kQx7Filter = 0x0308;
constexpr int kDxfFilter = 0x0309;
constexpr int kDwgFilter = 0x0310;
constexpr int kJwwFilter = 0x0311;
constexpr int kFileNotFound = 0x0312;
constexpr int kDxfNotWritten = 0x0313;
constexpr int kNotJww = 0x0315;
constexpr int kOverDamagedQuestion = 0x0319;
constexpr int kNoDrawingKind = 0x031B;  // names the extensions that open; the file follows
constexpr int kPathTooLong = 0x03C0;

std::string FolderOf(const std::string& fileName) {
  return std::filesystem::path(fileName).parent_path().string();
}

// The chosen name, a line break and the overwrite question; Yes goes on.
bool ConfirmOverwrite(const std::string& fileName, const std::string& caption) {
  // A name the system refuses is no file there: the save says why it fails.
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return true;
  const std::string text = jv::Cp932FromUtf8(fileName).value_or(fileName) + "\n" + TMainForm::TextById(kOverwriteQuestion);
  return jv::Ui().MessageBox(text, caption, jv::MessageIcon::Question, jv::MessageButtons::YesNo) ==
         jv::MessageResult::Yes;
}

// A file's name part as a save's proposal, without the characters Windows
// keeps out of names. A name that is no UTF-8 holds CP932 bytes or the like,
// whose second byte may be one of them ('|' is the second byte of ポ): it
// stays with its character.
std::string FileNamePartProposal(const std::string& name) {
  if (jv::IsUtf8Text(name)) return jv::RemoveFileNameChars(name);
  std::string kept;
  for (size_t i = 0; i < name.size(); ++i) {
    if (jv::IsCp932LeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
      kept.append(name, i++, 2);
      continue;
    }
    kept += jv::RemoveFileNameChars(name.substr(i, 1));
  }
  return kept;
}

bool IsDamagedSource(const std::string& fileName) {
  const std::string& damaged = DrawForm->drawing.DamagedSource;
  return !damaged.empty() && jv::SameFile(fileName, damaged);
}

// The drawing was read short from this damaged file: a save over it makes
// the loss of what could not be read final, so the user decides. Yes goes on.
bool ConfirmOverDamaged(const std::string& fileName, const std::string& caption) {
  const std::string text =
      jv::Cp932FromUtf8(fileName).value_or(fileName) + "\n" + TMainForm::TextById(kOverDamagedQuestion);
  return jv::Ui().MessageBox(text, caption, jv::MessageIcon::Question, jv::MessageButtons::YesNo) ==
         jv::MessageResult::Yes;
}

// Before a save to a chosen name: over the damaged file the one question
// says what the save would lose; over any other file the usual one.
bool ConfirmReplace(const std::string& fileName, const std::string& caption) {
  return IsDamagedSource(fileName) ? ConfirmOverDamaged(fileName, caption) : ConfirmOverwrite(fileName, caption);
}

// The drawing was opened from this file or saved to it: a save there
// replaces the drawing's own earlier state.
bool IsStoredFile(const std::string& fileName) {
  const std::string& stored = DrawForm->drawing.StoredFile;
  return !stored.empty() && jv::SameFile(fileName, stored);
}

jv::FileDialogRequest Request(int filterId, std::string folder, std::string fileName) {
  jv::FileDialogRequest r;
  r.filter = TMainForm::TextById(filterId);
  r.folder = std::move(folder);
  r.fileName = std::move(fileName);
  return r;
}

// A menu item's text as a dialog title: without its accelerator and dots.
std::string MenuItemTitle(int textId) {
  std::string t = TMainForm::TextById(textId);
  if (const size_t open = t.find("(&"); open != std::string::npos && t.find(')', open) != std::string::npos)
    t.erase(open, t.find(')', open) - open + 1);
  std::erase(t, '&');
  while (!t.empty() && (t.back() == '.' || t.back() == ' ')) t.pop_back();
  return t;
}

// Empties the panel and reads the file into it. A failed read leaves its
// text in `error`, unsaid. False when it failed before any record: the open
// drawing then stays.
bool ReadIntoPanel(TCADPanel& panel, const std::string& fileName, bool dxf, std::string& error) {
  error.clear();
  // A drawing named when the program started has been read meanwhile.
  if (dxf && TakeEarlyPanelRead(panel, fileName)) return true;
  panel.Clear();
  if (dxf ? panel.ReadDXF(fileName, error) : panel.ReadJWW(fileName, error)) return true;
  // The reader names the file as it was given, in UTF-8.
  error = error.empty() ? jv::Cp932FromUtf8(fileName).value_or(fileName) + "\n" + TMainForm::TextById(kNotJww)
                        : jv::Cp932FromUtf8(error).value_or(error);
  return panel.RecordLength() > 0;
}

void SayStop(const std::string& text, const std::string& caption) {
  jv::Ui().MessageBox(text, caption, jv::MessageIcon::Stop, jv::MessageButtons::Ok);
}

// The panel's DXF reader stopped at, or read past, damage (not at the bound
// on block copies).
bool PanelMetDamage(bool dxf, const std::string& error) {
  return dxf && error.starts_with(kDxfSyntaxError.reason);
}

// The panel's records into a new drawing; what a page could not take is
// said. A read that gave no element leaves the open drawing, its name and
// the history as they were, and is said unless the read said so already.
// A `damaged` file says so, with `where` the reader met the damage.
bool ImportPanel(TDrawForm& form, const TCADPanel& panel, const std::string& fileName, bool layerFlag,
                 const std::string& caption, bool said, bool damaged = false, const std::string& where = "") {
  bool importDamaged = false;
  const std::optional<size_t> leftOut = form.ImportFromPanel(panel, fileName, layerFlag, &importDamaged);
  damaged = damaged || importDamaged;
  const std::string name = jv::Cp932FromUtf8(fileName).value_or(fileName);
  const std::string at = where.empty() ? "" : "\n" + where;
  if (!leftOut) {
    if (!said)
      SayStop(name + "\n" +
                  TMainForm::TextById(damaged ? jv::read_text::kDamagedNothing : jv::read_text::kNothingToImport) + at,
              caption);
    return false;
  }
  if (damaged && !said)
    jv::Ui().MessageBox(name + "\n" + TMainForm::TextById(jv::read_text::kDamagedPart) + at, caption,
                        jv::MessageIcon::Exclamation, jv::MessageButtons::Ok);
  if (*leftOut == 0) return true;
  jv::Ui().MessageBox(name + "\n" + TMainForm::TextById(jv::read_text::kLayersLeftOut) + std::to_string(*leftOut),
                      caption, jv::MessageIcon::Exclamation, jv::MessageButtons::Ok);
  return true;
}

}  // namespace

// The drawing dialogs start in the drawing folder until a file has been
// opened or saved through them.
static std::string DialogFolder(const std::string& remembered, bool saving) {
  if (!remembered.empty() || !ConfigDlg || !MainForm) return remembered;
  return saving ? MainForm->FolderToWriteInto(ConfigDlg->Jv1Folder) : MainForm->DialogStartFolder(ConfigDlg->Jv1Folder);
}

bool TMainForm::ConfirmDiscard() {
  if (!DrawForm || !DrawForm->drawing.Modified) return true;
  return jv::Ui().MessageBox(TextById(kDiscardQuestion), kSystemMessageCaption, jv::MessageIcon::Question,
                             jv::MessageButtons::OkCancel) == jv::MessageResult::Ok;
}

bool TMainForm::ImportLayerFlag() const {
  const bool setting = ConfigDlg ? ConfigDlg->ReadLayerOpen : true;
  const bool shift = ShiftKeyDown ? ShiftKeyDown()
                                  : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  return setting != shift;
}

void TMainForm::ShowDrawingCaption() {
  if (!DrawForm) return;
  setWindowTitle(jv::QStringFromCp932(CaptionPrefix) + DrawForm->windowTitle());
}

bool TMainForm::OpenDrawingFile(const std::string& fileName) {
  // Whatever is opened, the read begun at the start ends here: its drawing
  // is either this one or not wanted.
  std::unique_ptr<jv::dwg::EarlyImport> early = std::move(EarlyRead);
  if (!DrawForm) return true;
  // No file of this system has a longer name: a cut one would be another.
  if (fileName.size() > jv::kHandedNameMax) {
    const std::string name = std::filesystem::path(fileName).filename().string();
    SayStop(jv::Cp932FromUtf8(name).value_or(name) + "\n" + TextById(kPathTooLong), MessageCaption);
    return true;
  }
  // Whichever road brought the name, no reader waits on a pipe or reads a
  // device without end; the start-up read has left such a name alone.
  if (jv::RefusedAsNoRegularFile(fileName)) return true;
  const std::string ext = jv::ToAsciiUpper(std::filesystem::path(fileName).extension().string());
  const bool layerFlag = ImportLayerFlag();
  std::unique_ptr<jv::dwg::EngineImportResult> earlyRead;
  if (early && (ext == ".DXF" || ext == ".DWG"))
    earlyRead = early->Take(fileName, {layerFlag, DrawForm->DrawingRules()});
  early.reset();
  if (ext == ".JV1" || ext == ".QX7") {
    if (!ConfirmDiscard()) return true;
    const bool read = ext == ".JV1" ? DrawForm->LoadDrawingFile(fileName) : DrawForm->LoadSiblingFile(fileName);
    if (!read) return false;
    if (ext == ".JV1" && DrawForm->drawing.DamagedSource.empty()) DrawForm->drawing.StoredFile = fileName;
    AddFileHistory(fileName);
    DrawForm->ZoomToFit();
    DrawForm->RedrawAll(false);
  } else if (ext == ".DXF" || ext == ".JWW") {
    if (!ConfirmDiscard()) return true;
    // A DXF takes the CAD engine's road, which reads every kind the DWG-read
    // item reads. A file the engine reads short, whose copies of blocks pass
    // their bound, or that gives it nothing, goes to the panel's reader,
    // which says at which line.
    const bool dxf = ext == ".DXF";
    TDrawForm::EngineHandBack engine;
    const bool engineRead = dxf && DrawForm->ImportWithConverter(fileName, layerFlag, &engine, earlyRead.get());
    earlyRead.reset();
    if (dxf && !engineRead && !engine.given) return false;
    if (!engineRead && !OpenThroughPanel(fileName, dxf, layerFlag, engine.damaged, engine.elements, engine.failure))
      return false;
    AddFileHistory(fileName);
  } else if (ext == ".DWG") {
    if (!ConfirmDiscard()) return true;
    const bool imported = DrawForm->ImportWithConverter(fileName, layerFlag, nullptr, earlyRead.get());
    earlyRead.reset();
    if (!imported) return false;
    AddFileHistory(fileName);
  } else {
    // Whichever road brought it (dialog, history, drop, command line, a
    // second start), the user learns which files open.
    jv::SayRefused(kNoDrawingKind, "", jv::Cp932FromUtf8Replacing(fileName));
    return true;
  }
  // The imports have fitted the view and redrawn already.
  DrawForm->setFocus();
  // A drawing read from another format is saved as a native one beside it;
  // a native one keeps its own name.
  if (ext != ".JV1") DrawForm->drawing.FileName = jv::DrawingNameFor(fileName);
  DrawForm->ShowFileName();
  ShowDrawingCaption();
  return true;
}

bool TMainForm::OpenThroughPanel(const std::string& fileName, bool dxf, bool layerFlag, bool engineDamaged,
                                 size_t engineElements, const std::string& engineFailure) {
  std::string error;
  const bool read = ReadIntoPanel(CADPanel, fileName, dxf, error);
  // Of a file the engine found damaged the read that gave more is taken:
  // the engine's says the damage itself.
  if (engineDamaged && engineElements > static_cast<size_t>(CADPanel.RecordLength()))
    return DrawForm->ImportWithConverter(fileName, layerFlag);
  // Damage either reader found is said with the part read, and with the
  // line where the panel's reader met it, else what the engine said of it;
  // a read of nothing says the reader's own text.
  const bool damaged = engineDamaged || PanelMetDamage(dxf, error) || CADPanel.DamagedValues;
  const bool part = damaged && CADPanel.RecordLength() > 0;
  const bool said = !error.empty() && !part;
  if (said) SayStop(error, MessageCaption);
  if (!read) return false;
  const std::string& where = part && !error.empty() ? error : engineFailure;
  return ImportPanel(*DrawForm, CADPanel, fileName, layerFlag, MessageCaption, said, damaged, where);
}

void TMainForm::FileNew() {
  if (!DrawForm) return;
  if (DrawForm->drawing.Modified &&
      jv::Ui().MessageBox(TextById(kDiscardQuestion), kSystemMessageCaption, jv::MessageIcon::Question,
                          jv::MessageButtons::YesNo) != jv::MessageResult::Yes)
    return;
  DrawForm->NewDrawing(ConfigDlg ? ConfigDlg->DrawingFolderPath("NewFile.jv1") : ProgramFolder + "DRAW/NewFile.jv1");
  ShowDrawingCaption();
  DrawForm->ZoomToFit();
  DrawForm->RedrawAll(false);
}

void TMainForm::FileOpen() {
  jv::FileDialogRequest request = WithDrawingPreview(Request(kOpenFilter, DialogFolder(OpenDialogFolder, false), ""), true);
  // A name that opens nothing is refused in the dialog, which stays open.
  request.takes = [](const std::string& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return jv::RegularFileTaken(path);
    jv::ShowErrorText(kFileNotFound);
    return false;
  };
  auto chosen = jv::Ui().OpenFileName(request);
  if (!chosen) return;
  // The opening puts the file into the history when it opened it: one the
  // user kept from opening, or that could not be read, stays out.
  OpenDrawingFile(*chosen);
  OpenDialogFolder = SaveDialogFolder = FolderOf(*chosen);
}

void TMainForm::FileSave() {
  if (!DrawForm) return;
  // The caption shows the name only readably: the bytes are the drawing's.
  const std::string name = DrawForm->drawing.FileName;
  // An untitled drawing goes into the drawing folder, made on its first use.
  if (ConfigDlg && std::filesystem::path(name).parent_path() == std::filesystem::path(ConfigDlg->Jv1Folder))
    FolderToWriteInto(ConfigDlg->Jv1Folder);
  // A file the user made read-only is not replaced: as editors do, the save
  // says so and offers another name.
  if (const jv::ReadOnlySave r = jv::AskOverReadOnly(name, MessageCaption); r != jv::ReadOnlySave::NotReadOnly) {
    if (r == jv::ReadOnlySave::SaveAs) FileSaveAs();
    return;
  }
  // An imported or new drawing is named after a file it was not read from:
  // a file of that name is another drawing, replaced only when the user says.
  if (IsDamagedSource(name) ? !ConfirmOverDamaged(name, MessageCaption)
                            : !IsStoredFile(name) && !ConfirmOverwrite(name, MessageCaption))
    return;
  // A failed write leaves the history as it was: the name holds no drawing.
  if (!DrawForm->SaveDrawingFile(name)) return;
  DrawForm->drawing.StoredFile = name;
  AddFileHistory(name);
}

void TMainForm::FileSaveAs() {
  if (!DrawForm) return;
  // A read-only drawing's own name would only be refused: another is offered.
  const std::string current = jv::SaveAsProposal(DrawForm->drawing.FileName);
  auto chosen = jv::Ui().SaveFileName(WithDrawingPreview(
      Request(kNativeFilter, DialogFolder(SaveDialogFolder, true), std::filesystem::path(current).filename().string()),
      false));
  if (!chosen) return;
  const std::string name = jv::SaveName(*chosen, jv::SavedKind::Drawing);
  if (!ConfirmReplace(name, MessageCaption)) return;
  // The drawing takes the new name only when it is really there.
  if (!DrawForm->SaveDrawingFile(name)) return;
  DrawForm->drawing.FileName = name;
  DrawForm->drawing.StoredFile = name;
  DrawForm->ShowFileName();
  ShowDrawingCaption();
  AddFileHistory(name);
  OpenDialogFolder = SaveDialogFolder = FolderOf(name);
}

void TMainForm::QX7SaveItemClick() {
  if (!DrawForm) return;
  // The proposal keeps only the name part; the dialog chooses the folder.
  const std::string base = std::filesystem::path(jv::ChangeFileExt(DrawForm->drawing.FileName, ".QX7"))
                               .filename()
                               .string();
  auto chosen = jv::Ui().SaveFileName(Request(kQx7Filter, "", FileNamePartProposal(base)));
  if (!chosen) return;
  const std::string name = jv::SaveName(*chosen, jv::SavedKind::Qx7);
  if (!ConfirmReplace(name, MessageCaption)) return;
  DrawForm->SaveSiblingFile(name);
}

void TMainForm::DXFWriteItemClick() {
  if (!DrawForm) return;
  const jv::Drawing& d = DrawForm->drawing;
  std::string proposal;
  if (d.CurrentPage >= 0 && d.CurrentPage < static_cast<int>(d.Pages.size()))
    // Cut in UTF-8: a CP932 trail byte may look like one of the cut characters.
    proposal = jv::RemoveFileNameChars(jv::Utf8FromCp932(d.Pages[d.CurrentPage].PageName));
  auto chosen = jv::Ui().SaveFileName(Request(kDxfFilter, FolderToWriteInto(ConfigDlg ? ConfigDlg->DxfFolder : ""), proposal));
  if (!chosen) return;
  const std::string name = jv::SaveName(*chosen, jv::SavedKind::Dxf);
  if (!ConfirmOverwrite(name, MessageCaption)) return;
  if (const jv::SaveResult written = DrawForm->WriteDxfFile(name); !written)
    jv::Ui().MessageBox(jv::Cp932FromUtf8(name).value_or(name) + "\n" + TextById(kDxfNotWritten) + "\n" +
                            jv::Cp932FromUtf8Replacing(written.Reason()),
                        MessageCaption, jv::MessageIcon::Stop, jv::MessageButtons::Ok);
}

// The DXF and JWW imports of the menu: the discard question, the dialog,
// the panel and the transfer. False when the user stopped it.
bool TMainForm::ImportThroughPanel(int filterId, const std::string& folder, bool dxf) {
  if (!DrawForm || !ConfirmDiscard()) return false;
  // Both run the drawing open dialog, with its preview; the DXF one is
  // titled after its menu item.
  jv::FileDialogRequest request = WithDrawingPreview(Request(filterId, folder, ""), true);
  if (dxf) request.title = MenuItemTitle(kDxfReadItemText);
  request.takes = jv::RegularFileTaken;
  auto chosen = jv::Ui().OpenFileName(request);
  if (!chosen) return false;
  std::string error;
  const bool read = ReadIntoPanel(CADPanel, *chosen, dxf, error);
  const bool said = !error.empty();
  if (said) SayStop(error, MessageCaption);
  if (!read) return true;
  if (CADPanel.isVisible()) CADPanel.AutoScaleToPaint();
  if (!ImportPanel(*DrawForm, CADPanel, *chosen, ImportLayerFlag(), MessageCaption, said, CADPanel.DamagedValues))
    return true;
  ShowDrawingCaption();
  if (!dxf) OpenDialogFolder = FolderOf(*chosen);
  return true;
}

void TMainForm::DXFReadItemClick() {
  ImportThroughPanel(kDxfFilter, DialogStartFolder(ConfigDlg ? ConfigDlg->DxfFolder : ""), true);
}

void TMainForm::DWGReadItemClick() {
  if (!DrawForm || !ConfirmDiscard()) return;
  jv::FileDialogRequest request = WithDrawingPreview(Request(kDwgFilter, "", ""), true);
  request.title = MenuItemTitle(kDwgReadItemText);
  request.takes = jv::RegularFileTaken;
  auto chosen = jv::Ui().OpenFileName(request);
  if (!chosen) return;
  DrawForm->ImportWithConverter(*chosen, ImportLayerFlag());
  ShowDrawingCaption();
}

void TMainForm::JWWReadItemClick() { ImportThroughPanel(kJwwFilter, DialogFolder(OpenDialogFolder, false), false); }

void TMainForm::OpenDroppedFiles(const std::vector<std::string>& fileNames) {
  // Whole names of any length: their opening says what it cannot open.
  for (const std::string& name : fileNames) HandOverFile(name);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Only files of this machine open: a drag of nothing else (a web link)
  // is refused by the cursor as it comes over, not dropped into silence.
  const QList<QUrl> urls = event->mimeData()->urls();
  if (std::ranges::any_of(urls, &QUrl::isLocalFile)) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  // By the bytes of their names, which toLocalFile would not keep.
  std::vector<std::string> names;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) names.push_back(jv::LocalPathOfUrl(url));
  event->acceptProposedAction();
  OpenDroppedFiles(names);
}

void TMainForm::ConnectFileCommands() {
  connect(AcFileNew, &QAction::triggered, this, [this] { FileNew(); });
  connect(AcFileOpen, &QAction::triggered, this, [this] { FileOpen(); });
  connect(AcFileSave, &QAction::triggered, this, [this] { FileSave(); });
  connect(AcFileSaveAs, &QAction::triggered, this, [this] { FileSaveAs(); });
  const std::pair<const char*, void (TMainForm::*)()> items[] = {
      {"QX7SaveItem", &TMainForm::QX7SaveItemClick}, {"DXFReadItem", &TMainForm::DXFReadItemClick},
      {"DXFWriteItem", &TMainForm::DXFWriteItemClick}, {"DWGReadItem", &TMainForm::DWGReadItemClick},
      {"JWWReadItem", &TMainForm::JWWReadItemClick}};
  for (auto [name, slot] : items)
    if (auto* a = findChild<QAction*>(QString::fromLatin1(name)))
      connect(a, &QAction::triggered, this, [this, slot = slot] { (this->*slot)(); });
  const std::pair<const char*, QAction*> buttons[] = {
      {"DrawOpenButton", AcFileOpen}, {"DrawSaveButton", AcFileSave}, {"DrawSaveAsButton", AcFileSaveAs}};
  for (auto [name, action] : buttons) BindButtonToAction(name, action);
}
