#include "app/main/main_form.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <filesystem>

#include "app/controls/about_dlg.h"
#include "app/controls/ini_file_ex.h"
#include "app/controls/settings_file_write.h"
#include "platform/ini/ini_path_values.h"
#include "platform/text/language_texts.h"
#include "platform/ui/typing_filter.h"
#include "app/main/command_buttons.h"
#include "app/main/command_table.h"
#include "app/main/draw_form_hosting.h"
#include "app/main/language_captions.h"
#include "core/machining/nc_words.h"
#include "app/resources/cursor_pictures.h"
#include "core/window/program_cursors.h"
#include "app/settings/config_dlg.h"
#include "core/window/draw_form.h"
#include "platform/gdi/font_faces.h"
#include "platform/paths/program_folder.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/dialog_folder.h"
#include "platform/text/path_text.h"
#include "platform/ui/cp932_plain_text.h"
#include "platform/ui/ui_services.h"

TMainForm* MainForm = nullptr;
double OffsetDistance = 10.0;
double RepairTolerance = 0.1;

namespace {

QString Q(const std::string& cp932) { return jv::QStringFromCp932(cp932); }

constexpr int kStageNumberColumn = 0xB206;
// The program folder takes no drawing folder: nothing can be saved there.
constexpr int kFolderNotWritable = 0x0380;
constexpr int kSettingsNotSaved = 0x0381;
constexpr int kStageColumn = 0xB207;
constexpr int kFolderWord = 0x0384;
// The start read the shipped Japanese file in place of the named one.
constexpr int kLanguageFallbackText = 0x05A1;

// Words of Qt's dialogs that Qt's translation leaves out, from the
// language file in use.
class LanguageFileWords : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    struct Word {
      const char* context;
      const char* source;
      int id;
    };
    static constexpr Word kWords[] = {{"QAbstractFileIconProvider", "Folder", kFolderWord}};
    for (const Word& w : kWords) {
      if (std::strcmp(context, w.context) != 0 || std::strcmp(sourceText, w.source) != 0) continue;
      const std::string text = jv::ProgramTexts().TextById(w.id);
      if (!text.empty()) return Q(text);
    }
    return {};
  }
};

// Qt's own texts (the file and font dialogs, the buttons of message boxes)
// in the language of the program's texts; English needs none. The default
// locale follows too: the file types Qt names come in its language.
void UseQtTexts(const std::string& languageFile) {
  static QPointer<QTranslator> installed;
  static QPointer<QTranslator> words;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  if (!qApp) return;
  if (!words) {
    words = new LanguageFileWords(qApp);
    QCoreApplication::installTranslator(words);
  }
  QLocale::setDefault(languageFile == "Japanese.txt" ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale::system());
  if (languageFile != "Japanese.txt") return;
  auto* texts = new QTranslator(qApp);
  if (texts->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(texts)) {
    installed = texts;
  } else {
    delete texts;
  }
}

// Hints are switched off by eating the tool-tip events.
}  // namespace

class HintFilter : public QObject {
 public:
  using QObject::QObject;
  bool enabled = true;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!enabled && event->type() == QEvent::ToolTip) return true;
    return QObject::eventFilter(watched, event);
  }
};

int TagOf(const QObject* object) { return object ? object->property("tag").toInt() : 0; }
void SetTag(QObject* object, int tag) { object->setProperty("tag", tag); }

int TextIdOfCommand(int commandNo) {
  int id = 0;
  int shift = 0;
  for (int n = commandNo; n > 0; n /= 10, shift += 4) id |= (n % 10) << shift;
  return id;
}

std::string TMainForm::TextById(int id) { return jv::ProgramTexts().TextById(id); }

TMainForm::TMainForm(QWidget* parent) : TMainForm(jv::ProgramFolder(), parent) {}

TMainForm::TMainForm(std::string programFolder, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  if (!MainForm) MainForm = this;
  jv::InstallCursorPictures();
  BuildMenus();
  BuildToolBars();
  BuildPages();
  BuildStatusBar();
  connect(MainTab, &QTabWidget::currentChanged, this, &TMainForm::MainTabChange);
  ConnectTemporaryCommands();
  BuildViewActions();
  ConnectInputBox();
  ConnectToolBarSettings();
  ConnectFileCommands();
  RegisterDrawingPreviews();
  ConnectLayerTabs();
  ConnectCamPage();
  ConnectNcSimulation();
  jv::MainWindowHost = this;
  hintFilter_ = new HintFilter(this);
  qApp->installEventFilter(hintFilter_);
  jv::InstallTypingFilter();
  setAcceptDrops(true);
  resize(1200, 800);

  ProgramFolder = std::move(programFolder);
  IniFileName = ProgramFolder + jv::kIniFileName;
  LoadLanguage();
  MessageCaption = TextById(0x0300);
  LoadFileHistory();
  DimensionFactor = 1.0;
  PenLineType = 0;
  PenLineWidth = 1;
  PenColor = -1;
  OffsetDistance = 10.0;
  RepairTolerance = 0.1;
  CreateFolders();
  // A program killed with a file dialog open left its private folder.
  jv::RemoveStaleDialogFolders();
}

TMainForm::~TMainForm() {
  RefuseHandedFiles();
  // Focus moves while the children go: nothing of this window may answer it.
  disconnect(qApp, nullptr, this, nullptr);
  qApp->removeEventFilter(hintFilter_);
  bool ok = true;
  std::string why;
  try {
    // One read and one write, the other program's waiting: each puts in
    // what it changed and the files it added to the history, over what the
    // file holds by then.
    ok = jv::WriteSettingsFile(IniFileName, [this](jv::TIniFileEx& ini) {
      WriteWindowSettings(ini);
      WriteFileHistory(ini);
    }, why);
  } catch (...) {
    ok = false;
  }
  // A folder that refused its drawing folders at the start was named then.
  // A settings file the user keeps from writes was said once, at the start.
  if (!ok && ProgramFolderWritable && !jv::SettingsFileLeftAlone(IniFileName)) {
    const std::string text = TextById(kSettingsNotSaved) + (why.empty() ? "" : "\n" + why);
    if (jv::SettingsWaitsEnded())
      jv::SayWithoutABox(text);
    else
      jv::Ui().MessageBox(text, MessageCaption, jv::MessageIcon::Stop, jv::MessageButtons::Ok);
  }
  if (MainForm == this) MainForm = nullptr;
  if (jv::MainWindowHost == this) jv::MainWindowHost = nullptr;
}

std::string TMainForm::ProgramFolderPath(const std::string& name) const { return ProgramFolder + name; }

std::string TMainForm::DialogStartFolder(const std::string& folder) const {
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_directory(std::filesystem::u8path(folder), ec)) return folder;
  std::string program = ProgramFolder;
  if (program.size() > 1 && program.back() == '/') program.pop_back();
  return program;
}

std::string TMainForm::FolderToWriteInto(const std::string& folder) const {
  jv::MakeFolderWhenMissing(folder);
  return DialogStartFolder(folder);
}

void TMainForm::LoadLanguage() {
  std::string name;
  {
    jv::TIniFile ini(IniFileName);
    name = jv::ReadPathValue(ini, "CONFIG", "Language", jv::kDefaultLanguageFile,
                             std::filesystem::path(ProgramFolder + jv::kLangFolderName));
  }
  // The setting names a file of the Lang folder, never a path elsewhere.
  name = std::filesystem::path(name).filename().string();
  if (name.empty() || name == "..") name = jv::kDefaultLanguageFile;
  // A program folder of its own that could not be given the language files
  // (read-only) reads the shipped ones.
  std::string path = jv::LanguageFilePath(ProgramFolder, name);
  const auto read = [](const std::string& file) {
    if (file.empty() || !jv::ProgramTexts().LoadFile(file)) return false;
    // A copy that lacks texts (cut short, or made by an older version)
    // shows the shipped file's for them.
    namespace fs = std::filesystem;
    const std::string shipped = jv::ShippedLanguageFilePath(fs::u8path(file).filename().string());
    std::error_code ec;
    if (!shipped.empty() && !fs::equivalent(fs::u8path(shipped), fs::u8path(file), ec)) {
      jv::LanguageTexts whole;
      if (whole.LoadFile(shipped)) jv::ProgramTexts().TakeMissingFrom(whole);
    }
    return jv::ProgramTexts().HoldsTexts();
  };
  bool loaded = read(path);
  // A named file that is gone, unreadable or holds no text would leave
  // every menu, caption and prompt empty, the settings dialog's way back
  // included: the shipped Japanese file takes its place, and the start
  // says so.
  std::string missing;
  if (!loaded && name != jv::kDefaultLanguageFile) {
    const std::string fallback = jv::LanguageFilePath(ProgramFolder, jv::kDefaultLanguageFile);
    if (read(fallback)) {
      missing = name;
      name = jv::kDefaultLanguageFile;
      path = fallback;
      loaded = true;
    }
  }
  if (path.empty()) path = ProgramFolder + jv::kLangFolderName + "/" + name;
  // The page ships beside the program; a program folder of its own
  // (JORVAK_HOME, the XDG data folder) holds no copy of it.
  std::vector<std::string> helpFolders = jv::ShippedFolders(jv::ExecutableFolder());
  helpFolders.push_back(ProgramFolder);
  HelpFileName = jv::FirstHolding(helpFolders, HelpPageName(name));
  if (HelpFileName.empty()) HelpFileName = ProgramFolder + HelpPageName(name);
  UseQtTexts(name);
  if (!loaded) {
    // Without texts the program still runs; every caption reads empty.
    jv::ProgramTexts().SetLines({});
    jv::Ui().MessageBox(jv::Cp932FromUtf8Replacing("Cannot open the language file " + path + "."), "Jorvak",
                        jv::MessageIcon::Exclamation, jv::MessageButtons::Ok);
  }
  ApplyLanguageTexts();
  if (!missing.empty()) {
    jv::Ui().MessageBox(TextById(kLanguageFallbackText) + "\r\n'" + jv::Cp932FromUtf8Replacing(missing) + "'",
                        TextById(0x0300), jv::MessageIcon::Exclamation, jv::MessageButtons::Ok);
  }
}

namespace {

// Every named object below `parent`, each name with the object findChild
// gives for it (a parent's children come before their own children): one
// walk of the window's objects instead of one per caption.
void CollectNamed(const QObject* parent, QHash<QString, QObject*>& named) {
  const QObjectList& children = parent->children();
  for (QObject* child : children) {
    const QString name = child->objectName();
    if (!name.isEmpty() && !named.contains(name)) named.insert(name, child);
  }
  for (QObject* child : children) CollectNamed(child, named);
}

}  // namespace

void TMainForm::ApplyLanguageTexts() {
  QHash<QString, QObject*> named;
  CollectNamed(this, named);
  for (const LanguageAssignment& a : LanguageAssignments()) {
    const QString text = Q(TextById(a.id));
    QObject* o = named.value(QString::fromStdString(a.control));
    if (!o) continue;
    if (auto* menu = qobject_cast<QMenu*>(o)) {
      menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(o)) {
      action->setText(text);
    } else if (!a.caption) {
      if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(text);
    } else if (auto* label = qobject_cast<QLabel*>(o)) {
      label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
      button->setText(text);
    }
  }
  // The stage grid's two columns: the stage's number and its caption.
  if (MillGrid) MillGrid->setHorizontalHeaderLabels({Q(TextById(kStageNumberColumn)), Q(TextById(kStageColumn))});
}

void TMainForm::CreateFolders() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path draw = ProgramFolderPath(jv::kDrawFolderName);
  const fs::path backup = draw / jv::kBackupFolderName;
  if (fs::is_directory(backup, ec)) return;
  const bool made = (fs::is_directory(draw, ec) || fs::create_directory(draw, ec)) && fs::create_directory(backup, ec);
  if (made) return;
  ProgramFolderWritable = false;
  jv::Ui().ShowMessage(TextById(kFolderNotWritable) + "\n" + jv::Cp932FromUtf8(ProgramFolder).value_or(ProgramFolder));
}

QToolButton* TMainForm::CommandButton(const QString& name) const { return findChild<QToolButton*>(name); }

namespace {

constexpr const char* kTemporaryButtons[] = {"BoxZoomButton", "ClipCutButton", "ClipCopyButton", "ClipPasteButton",
                                             "SpoideButton"};

}  // namespace

void TMainForm::AcCommandExecute(QAbstractButton* button) {
  if (!button) return;
  const int tag = TagOf(button);
  if (tag < 0) {
    if (CommandNo < 0) {
      // Any temporary button ends the running temporary command; its own
      // command does not start.
      if (DrawForm && DrawForm->hooks.EndPreview) DrawForm->hooks.EndPreview();
      ResumeCommand();
      return;
    }
    SaveDrawingWindowState();
  } else if (CommandNo < 0) {
    for (const char* n : kTemporaryButtons) {
      if (QToolButton* b = CommandButton(QString::fromLatin1(n))) b->setChecked(false);
    }
    if (!(DrawForm && DrawForm->input.LocalOrigin.set)) SetOriginButtonDown(false);
  }
  if (CommandButtonName != button->objectName().toStdString()) {
    if (QToolButton* old = CommandButton(QString::fromStdString(CommandButtonName))) old->setChecked(false);
  }
  if (button->isCheckable()) button->setChecked(true);
  if (DrawForm) DrawForm->setFocus();
  if (tag >= 0) CommandButtonName = button->objectName().toStdString();
  CommandStat->setText(button->toolTip());
  CommandNo = tag;
  CommandStep = 0;
  if (DrawForm) DrawForm->ExecuteCommand(jv::kEventStart);
}

void TMainForm::SaveDrawingWindowState() {
  SavedCommand.step = CommandStep;
  SavedCommand.message = MessagePaneCaption();
  if (!DrawForm) return;
  SavedCommand.pickMask = DrawForm->input.PickMask;
  SavedCommand.inputFlags = DrawForm->input.InputFlags;
  SavedCommand.previewKind = DrawForm->input.PreviewKind;
  SavedCommand.cursor = DrawForm->input.Cursor;
}

void TMainForm::ConnectTemporaryCommands() {
  const std::pair<const char*, QAction*> temporary[] = {{"BoxZoomButton", AcBoxZoom},
                                                         {"ClipCutButton", AcClipCut},
                                                         {"ClipCopyButton", AcClipCopy},
                                                         {"ClipPasteButton", AcClipPaste},
                                                         {"SpoideButton", nullptr}};
  for (auto [name, action] : temporary) {
    QToolButton* b = CommandButton(QString::fromLatin1(name));
    connect(b, &QToolButton::clicked, this, [this, b] { AcCommandExecute(b); });
    if (action) connect(action, &QAction::triggered, this, [this, b] { AcCommandExecute(b); });
  }
  QToolButton* origin = CommandButton(QStringLiteral("OriginButton"));
  connect(origin, &QToolButton::clicked, this, &TMainForm::OriginButtonClick);
  connect(AcOrigin, &QAction::triggered, this, &TMainForm::OriginButtonClick);
}

// The local-origin command ends when its button is clicked again; a set
// local origin is switched off by the same button.
void TMainForm::OriginButtonClick() {
  QToolButton* origin = CommandButton(QStringLiteral("OriginButton"));
  if (CommandNo == -5) {
    origin->setChecked(false);
    ResumeCommand();
    return;
  }
  if (DrawForm && DrawForm->input.LocalOrigin.set) {
    origin->setChecked(false);
    if (DrawForm->hooks.DrawLocalOrigin) DrawForm->hooks.DrawLocalOrigin();  // erases the mark
    DrawForm->input.LocalOrigin.set = false;
    return;
  }
  origin->setChecked(true);
  AcCommandExecute(origin);
}

void TMainForm::ResumeCommand() {
  // The local origin's button stays down only for an origin that was set.
  if (CommandNo == -5 && !(DrawForm && DrawForm->input.LocalOrigin.set)) SetOriginButtonDown(false);
  if (QToolButton* b = CommandButton(QString::fromStdString(CommandButtonName))) {
    if (b->isCheckable()) b->setChecked(true);
    CommandNo = TagOf(b);
    CommandStat->setText(b->toolTip());
  }
  CommandStep = SavedCommand.step;
  SetMessageCaption(SavedCommand.message);
  if (DrawForm) {
    DrawForm->input.PickMask = SavedCommand.pickMask;
    DrawForm->input.InputFlags = SavedCommand.inputFlags;
    DrawForm->input.PreviewKind = SavedCommand.previewKind;
    DrawForm->input.Cursor = SavedCommand.cursor;
    DrawForm->setCursor(jv::ProgramCursor(SavedCommand.cursor));
    if (SavedCommand.previewKind != 0 && DrawForm->hooks.RedrawPreview) DrawForm->hooks.RedrawPreview(4);
  }
  for (const char* n : kTemporaryButtons) {
    if (QToolButton* b = CommandButton(QString::fromLatin1(n))) b->setChecked(false);
  }
}

std::string TMainForm::WorkFilePath() const { return ProgramFolderPath("WORP.DAT"); }

void TMainForm::SetTextSizeCaption(const std::string& caption) {
  if (QToolButton* b = CommandButton(QStringLiteral("TextSizeButton"))) b->setText(QString::fromLatin1(caption));
}

void TMainForm::SetOriginButtonDown(bool down) {
  if (QToolButton* b = CommandButton(QStringLiteral("OriginButton"))) b->setChecked(down);
}

void TMainForm::SetMessagePane(const std::string& hint, const std::string& caption) {
  MessageStat->setToolTip(Q(hint));
  MessageStat->setText(Q(caption));
}

void TMainForm::SetMessageCaption(const std::string& caption) { MessageStat->setText(Q(caption)); }

bool TMainForm::CopySwitchDown() const {
  const auto* b = findChild<QToolButton*>(QStringLiteral("CopySwitchButton"));
  return b && b->isChecked();
}

std::string TMainForm::MessagePaneCaption() const {
  return jv::Cp932FromQString(MessageStat->text()).value_or(std::string());
}

double TMainForm::RememberedOffset() const { return OffsetDistance; }
void TMainForm::RememberOffset(double distance) { OffsetDistance = distance; }
double TMainForm::RepairGap() const { return RepairTolerance; }
void TMainForm::SetRepairGap(double gap) { RepairTolerance = gap; }
std::string TMainForm::FontBoxName() const {
  // The box lists installed faces: while it shows the stand-in of the
  // settings' face, that face is meant.
  if (!FontComboBox || fontBoxShownFamily_.isEmpty() || FontComboBox->currentFont().family() == fontBoxShownFamily_)
    return {};
  return jv::Cp932FromQString(FontComboBox->currentFont().family()).value_or(std::string());
}

int32_t TMainForm::DimensionRounding() const { return TagOf(CommandButton(QStringLiteral("DimRoundButton"))); }
int32_t TMainForm::ArrowIndex() const { return TagOf(CommandButton(QStringLiteral("ArrowButton"))); }

bool TMainForm::TextSlantDown() const {
  const QToolButton* b = CommandButton(QStringLiteral("TextSlantButton"));
  return b && b->isChecked();
}

double TMainForm::TextSizeValue() const {
  // The caption is written by the program in the "C" form ("3.2"), whatever
  // the user's locale; a caption that reads as no size keeps the first one.
  const QToolButton* b = CommandButton(QStringLiteral("TextSizeButton"));
  bool ok = false;
  const double v = b ? b->text().toDouble(&ok) : 0.0;
  return ok && v > 0 ? v : 3.2;
}

bool TMainForm::DimCenterDown() const {
  const QToolButton* b = CommandButton(QStringLiteral("DimCenterButton"));
  return b && b->isChecked();
}

// ---- the window's own ini keys --------------------------------------------

namespace {

// Integers are written cut toward zero (999.9 -> 999), within int range.
int WholeSetting(double value) {
  const double v = std::trunc(value);
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

QString Real(double v) { return QString::fromStdString(jv::TIniFile::FormatFloat(v)); }

// A whole setting; a number past what an int holds is shown as it stands,
// for the page's OK to refuse with its range, rather than the default.
QString Whole(const jv::TIniFile& ini, const char* section, const char* key, int def) {
  const double v = ini.ReadFloat(section, key, def);
  if (std::fabs(v) > std::numeric_limits<int>::max()) return Real(v);
  return QString::number(ini.ReadInteger(section, key, def));
}

}  // namespace

void TMainForm::ReadWindowSettings() {
  jv::TIniFileEx ini(IniFileName);
  // Without a settings file read, the CAM page's texts take their defaults.
  const bool exists = ini.FileRead();
  int width = ini.ReadInteger("CONFIG", "ToolPanelWidth", 242);
  if (width <= 5 || width > 4000) width = 242;  // a hand-edited width that hides the page or the panel
  if (auto* split = qobject_cast<QSplitter*>(ToolPanel->parentWidget())) {
    QList<int> sizes = split->sizes();
    const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
    split->setSizes({width, std::max(total - width, 400)});
    // The width is the user's when dragged; a window too narrow for it
    // squeezes the panel without changing the setting.
    connect(split, &QSplitter::splitterMoved, this, [this] {
      if (ToolPanel->width() > 5) toolPanelWidth_ = ToolPanel->width();
    });
  }
  ToolPanel->resize(width, ToolPanel->height());
  toolPanelWidth_ = width;
  const char* c = "CAM";
  EditDiameter->setText(Real(ini.ReadFloat(c, "Diameter", 10.0)));
  EditS->setText(Whole(ini, c, "S", 1000));
  EditF->setText(Whole(ini, c, "F", 100));
  EditZF->setText(Whole(ini, c, "ZF", 100));
  EditAZF->setText(Whole(ini, c, "AZF", 0));
  EditIZ->setText(Real(ini.ReadFloat(c, "IZ", 50.0)));
  EditR->setText(Real(ini.ReadFloat(c, "R", 5.0)));
  EditBZ->setText(Real(ini.ReadFloat(c, "BZ", 0)));
  EditEZ->setText(Real(ini.ReadFloat(c, "EZ", 0)));
  EditQ->setText(Real(ini.ReadFloat(c, "Q", 0)));
  EditXY->setText(Real(ini.ReadFloat(c, "XY", 0)));
  EditFA->setText(Real(ini.ReadFloat(c, "FA", 0)));
  camTaken_ = ParameterValues();
  std::vector<std::string> lines;
  const std::pair<const char*, QPlainTextEdit*> memos[] = {
      {"Header", Header}, {"ToolHeader", ToolHeader}, {"ToolFooter", ToolFooter}, {"Footer", Footer}};
  std::size_t replaced = 0;
  for (auto [key, memo] : memos) {
    ini.ReadStrings(c, key, lines);
    replaced += jv::SetCp932Lines(*memo, lines);
  }
  FloatPoint->setValue(std::clamp(ini.ReadInteger(c, "FloatPoint", 3), jv::kNcMinDecimals, jv::kNcMaxDecimals));
  NcRoutCheck->setChecked(ini.ReadBool(c, "Rout", true));
  if (!exists) {
    jv::SetCp932Lines(*Header, {"%"});
    jv::SetCp932Lines(*ToolHeader, {"M01"});
    jv::SetCp932Lines(*ToolFooter, {"M05"});
    jv::SetCp932Lines(*Footer, {"M30", "%"});
  }
  windowSettingsRead_ = jv::SettingsAsRead(ini, WindowSettings());
  // A hand-edited line may hold bytes that are no CP932 character.
  TellNcTextReplaced(replaced, IniFileName);
}

std::vector<jv::IniSetting> TMainForm::WindowSettings() const {
  const std::string c = "CAM";
  const auto real = [&](const char* key, double v) { return jv::IniValue(c, key, jv::TIniFile::FormatFloat(v)); };
  const auto whole = [&](const char* key, int v) { return jv::IniValue(c, key, std::to_string(v)); };
  const jv::CamParameters& p = camTaken_;
  return {jv::IniValue("CONFIG", "ToolPanelWidth", std::to_string(toolPanelWidth_)),
          real("Diameter", p.Diameter),
          whole("S", WholeSetting(p.S)),
          whole("F", WholeSetting(p.F)),
          whole("ZF", WholeSetting(p.ZF)),
          whole("AZF", WholeSetting(p.AZF)),
          real("IZ", p.IZ),
          real("R", p.R),
          real("BZ", p.BZ),
          real("EZ", p.EZ),
          real("Q", p.Q),
          real("XY", p.XY),
          real("FA", p.FA),
          jv::IniList(c, "Header", jv::Cp932Lines(*Header)),
          jv::IniList(c, "ToolHeader", jv::Cp932Lines(*ToolHeader)),
          jv::IniList(c, "ToolFooter", jv::Cp932Lines(*ToolFooter)),
          jv::IniList(c, "Footer", jv::Cp932Lines(*Footer)),
          whole("FloatPoint", FloatPoint->value()),
          whole("Rout", NcRoutCheck->isChecked() ? 1 : 0)};
}

void TMainForm::WriteWindowSettings(jv::TIniFile& ini) const {
  // Never read, never shown: nothing here is the user's.
  if (!windowSettingsRead_) return;
  jv::WriteChangedSettings(ini, WindowSettings(), *windowSettingsRead_);
}

// ---- showing, pages, closing ----------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Shown again after a close: names are taken again.
  if (!event->spontaneous() && exitState_ == ExitState::Ended) exitState_ = ExitState::Running;
  if (shown_) return;
  shown_ = true;
  FirstShow();
}

void TMainForm::FirstShow() {
  if (ConfigDlg && ConfigDlg->MaxMainWindowCheck->isChecked()) setWindowState(windowState() | Qt::WindowMaximized);
  if (ConfigDlg) {
    CommandButton(QStringLiteral("GridSwitchButton"))->setChecked(ConfigDlg->ShowGridCheck->isChecked());
    ShowGridPitch(ConfigDlg->Grid);
    hintFilter_->enabled = ConfigDlg->ShowHint;
    // The settings dialog switches hints at once and redraws after OK; the
    // drawing window's full redraw takes over the repaint when it comes.
    ConfigDlg->ApplyShowHint = [this](bool on) { hintFilter_->enabled = on; };
    ConfigDlg->RedrawDrawing = [] { if (DrawForm) DrawForm->RedrawAll(false); };
    if (auto* config = findChild<QToolButton*>(QStringLiteral("ConfigButton")))
      connect(config, &QToolButton::clicked, this, [this] {
        ConfigDlg->move(frameGeometry().center() - ConfigDlg->rect().center());
        ConfigDlg->exec();
      });
  }
  const std::string tag = std::to_string(kVersionTag);
  VersionText = "Ver" + tag.substr(0, 1) + "." + tag.substr(1);
  const std::string label = TextById(0x0000) + " " + VersionText;
  if (auto* about = dynamic_cast<TAboutDlg*>(FindTopLevel("AboutDlg"))) {
    about->setWindowTitle(Q(TextById(0x0032)));
    about->VersionLabel->setText(Q(label));
  }
  CaptionPrefix = label + " - ";
  const std::string drawing = ConfigDlg ? ConfigDlg->DrawingFolderPath("NoName.jv1") : ProgramFolder + "DRAW/NoName.jv1";
  if (DrawForm) {
    DrawForm->drawing.FileName = drawing;
    DrawForm->ShowFileName();
    DrawForm->LayersChanged = [this] { RefreshLayerTabs(); };
  }
  setWindowTitle(Q(CaptionPrefix) + jv::QStringFromPath(drawing));
  RefreshLayerTabs();
  setAcceptDrops(true);
  if (ConfigDlg) {
    CommandButton(QStringLiteral("DimCenterButton"))->setChecked(ConfigDlg->DimSetCenter);
    DimRoundItemClick(ConfigDlg->DimExp);  // tag and image
    const std::pair<const char*, QCheckBox*> snaps[] = {
        {"VertPointButton", ConfigDlg->VertPointCheck},   {"CrossPointButton", ConfigDlg->CrossPointCheck},
        {"SidePointButton", ConfigDlg->SidePointCheck},   {"PolePointButton", ConfigDlg->PolePointCheck},
        {"CenterPointButton", ConfigDlg->CenterPointCheck}, {"OnPointButton", ConfigDlg->OnPointCheck}};
    for (auto [name, check] : snaps) CommandButton(QString::fromLatin1(name))->setChecked(check->isChecked());
  }
  if (DrawForm) DrawForm->CommandTable = ProgramCommands();
  CommandButtonName = "Point00Button";
  QToolButton* point = CommandButton(QStringLiteral("Point00Button"));
  CommandStat->setText(point->toolTip());
  AcCommandExecute(point);
  ReadWindowSettings();
  // The box lists installed faces: the setting's Windows face stands for its substitute.
  if (ConfigDlg) FontComboBox->setCurrentFont(QFont(jv::SubstituteFontFace(Q(ConfigDlg->FontName))));
  fontBoxShownFamily_ = FontComboBox->currentFont().family();
  HostForms();
  if (DrawForm) DrawForm->setFocus();
  // Said once, here, where it is seen: not at every exit.
  if (ProgramFolderWritable) jv::SettingsFileLeftAlone(IniFileName);
}

QWidget* TMainForm::FindTopLevel(const char* name) {
  for (QWidget* w : QApplication::allWidgets()) {
    if (w->objectName() == QLatin1String(name)) return w;
  }
  return nullptr;
}

void TMainForm::HostForms() {
  if (QWidget* draw = FindTopLevel("DrawForm"); draw && draw->isWindow()) {
    draw->setParent(FormPanelCAD);
    draw->setWindowFlags(Qt::Widget);
    FormPanelCAD->layout()->addWidget(draw);
    if (auto* form = dynamic_cast<TDrawForm*>(draw)) ConnectDrawForm(*this, *form);
    draw->show();
  }
  if (QWidget* nc = FindTopLevel("NcForm"); nc && nc->isWindow()) {
    nc->setParent(FormPanelView);
    nc->setWindowFlags(Qt::Widget);
    FormPanelView->layout()->addWidget(nc);
    NcView();
    nc->show();
  }
}

void TMainForm::MainTabChange(int page) {
  const bool view = page == 2;
  FileMenuItem->menuAction()->setVisible(!view);
  ConvertMenuItem->menuAction()->setVisible(!view);
  ToolMenuItem->menuAction()->setVisible(!view);
  ToolBarCAD->setVisible(!view);
  ToolBarKEY->setVisible(!view);
  ToolBarNC->setVisible(view);
  SetArrowActionsEnabled(!view);
  SetEditActionsEnabled(!view && !(InputComboBox && InputComboBox->hasFocus()));
  QToolButton* origin = CommandButton(QStringLiteral("OriginButton"));
  for (QLabel* l : {MessageStat, XPosStat, CommandStat, YPosStat, ScaleStat, DataLengStat, GridStat}) l->setVisible(!view);
  SimpleStat->setVisible(view);
  if (page == 0) {
    origin->setEnabled(true);
    origin->setChecked(false);
    // Typed points are absolute again.
    if (DrawForm && DrawForm->input.LocalOrigin.set) {
      if (DrawForm->hooks.DrawLocalOrigin) DrawForm->hooks.DrawLocalOrigin();  // erases the mark
      DrawForm->input.LocalOrigin.set = false;
    }
    static_cast<QSplitter*>(ToolPanel->parentWidget())->insertWidget(1, LayerTab);
    LayerTab->show();
    AcCommandExecute(CommandButton(QStringLiteral("Point00Button")));
  } else if (page == 1) {
    origin->setEnabled(false);
    CamLayerHost->layout()->addWidget(LayerTab);
    LayerTab->show();
    AcCommandExecute(CommandButton(QStringLiteral("OrignButton")));
  } else {
    if (QWidget* nc = FindTopLevel("NcForm")) SimpleStat->setText(nc->windowTitle());
    // A rubber band or a half-made element must not wait behind the page.
    if (DrawForm) DrawForm->ExecuteCommand(jv::kEventStart);
  }
  currentPage_ = page;
}

void TMainForm::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }
