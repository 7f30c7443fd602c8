// The settings dialog's showing, confirmation, colour and folder choices and
// the file-type association buttons.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <cmath>
#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <span>
#include <tuple>
#include <vector>

#include "app/controls/color_button.h"
#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "app/controls/radio_group.h"
#include "core/geometry/rounding.h"
#include "app/settings/config_dlg.h"
#include "app/settings/field_refusal.h"
#include "app/settings/setting_ranges.h"
#include "platform/ini/ini_file.h"
#include "app/controls/settings_file_write.h"
#include "platform/ini/ini_path_values.h"
#include "platform/paths/program_folder.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/path_text.h"
#include "platform/ui/ui_services.h"

namespace {

// Own texts of the dialog's checks.
constexpr int kNotANumberText = jv::kNotANumberText;
constexpr int kNotStorableText = 0x51D;    // a character the settings file cannot hold
constexpr int kNoLanguageFileText = 0x5A0;  // the language files there are follow it
constexpr int kAssociationFailedText = 0x549;
constexpr int kWriteFailedText = 0x54A;

std::string Text(int id) { return jv::ProgramTexts().TextById(id); }

// Numbers are typed with "." whatever the locale, as the ini file holds them.
std::optional<double> RealOf(const QString& text) { return jv::FieldReal(text); }

// A choice that shows nothing (a hand-edited value out of range) keeps the loaded value.
int ChoiceOr(int index, int loaded) { return index >= 0 ? index : loaded; }

}  // namespace

// The writes of one confirmation, gathered first so that a bad field
// leaves the file untouched.
class TConfigWrites {
 public:
  // Quiet: the writes the dialog's fields make as loaded, the measure of
  // what the user changed; a field that would be refused makes none, and
  // nothing is said.
  explicit TConfigWrites(bool quiet = false) : quiet_(quiet) {}
  void String(const char* section, std::string key, std::string value) {
    writes_.push_back({section, std::move(key), std::move(value), false, inList_ ? groups_ : ++groups_});
  }
  // A file or folder path: UTF-8, whatever characters it holds. A field
  // left showing the loaded path keeps its bytes, UTF-8 or not.
  void Path(const char* section, std::string key, const QString& path, const std::string& loaded) {
    std::string value = path == jv::QStringFromPath(loaded) ? loaded : path.toStdString();
    writes_.push_back({section, std::move(key), std::move(value), true, inList_ ? groups_ : ++groups_});
  }
  // The writes up to EndList are one setting, written whole or not at all.
  void StartList() {
    ++groups_;
    inList_ = true;
  }
  void EndList() { inList_ = false; }
  void Integer(const char* section, const char* key, int value) { String(section, key, std::to_string(value)); }
  void Bool(const char* section, const char* key, bool value) { String(section, key, value ? "1" : "0"); }
  void Real(const char* section, const char* key, double value) {
    String(section, key, jv::TIniFile::FormatFloat(value));
  }

  // False (after reporting the field) when the text is not a number or
  // the number lies outside what the setting takes.
  bool RealField(const char* section, const char* key, QLineEdit* edit, jv::RealRange range) {
    if (quiet_) {
      if (const auto v = RealOf(edit->text()); v && jv::InRange(*v, range)) Real(section, key, *v);
      return true;
    }
    const auto v = jv::RealFieldIn(edit, range);
    if (!v) return false;
    Real(section, key, *v);
    return true;
  }
  bool IntegerField(const char* section, const char* key, QLineEdit* edit, jv::IntegerRange range) {
    // Compared as read: a number past what an int holds is out of range too.
    const jv::TypedNumber v = jv::ReadTypedWholeNumber(edit->text().toStdString());
    if (v.kind == jv::TypedNumber::Kind::None) return Refuse(edit, kNotANumberText);
    if (!(v.value >= range.lo && v.value <= range.hi))
      return Refuse(edit, jv::kOutOfRangeText, jv::RangeText(range.lo, range.hi));
    Integer(section, key, static_cast<int>(v.value));
    return true;
  }
  // Texts go to the file as CP932; one that cannot be held there is refused.
  bool TextField(const char* section, std::string key, const QString& text, QWidget* field) {
    const auto bytes = jv::Cp932FromQString(text);
    if (!bytes) return Refuse(field, kNotStorableText, jv::LackedCharacterCodes(text));
    String(section, std::move(key), *bytes);
    return true;
  }

  bool Refuse(QWidget* field, int textId, const std::string& detail = "") {
    if (quiet_) return true;
    jv::ShowField(field);
    std::string shown;
    if (auto* edit = qobject_cast<QLineEdit*>(field)) shown = jv::Cp932FromQString(edit->text()).value_or("");
    if (auto* box = qobject_cast<QComboBox*>(field)) shown = jv::Cp932FromQString(box->currentText()).value_or("");
    jv::SayRefused(textId, detail, shown);
    return false;
  }

  // Each setting the user changed since the fields were loaded (`shown`).
  // One left as the dialog showed it only where the file now lacks it, or
  // still holds what it held at that load (`read`): what another program or
  // a hand edit put there since stays, whether or not the file held the
  // setting before.
  void WriteTo(jv::TIniFile& ini, const jv::TIniFile* read, const TConfigWrites* shown) const {
    const auto held = [](const jv::TIniFile* file, const Write& w) -> std::optional<std::string> {
      if (!file || !file->ValueExists(w.section, w.key)) return std::nullopt;
      return w.path ? jv::ReadPathValue(*file, w.section, w.key, "") : file->ReadString(w.section, w.key, "");
    };
    for (size_t begin = 0, end = 0; begin < writes_.size(); begin = end) {
      while (end < writes_.size() && writes_[end].group == writes_[begin].group) ++end;
      const auto group = std::span(writes_).subspan(begin, end - begin);
      if (ini.ValueExists(group[0].section, group[0].key) && shown && shown->Shows(group)) {
        const bool asLoaded = std::ranges::all_of(group, [&](const Write& w) { return held(&ini, w) == held(read, w); });
        const bool asWritten = std::ranges::all_of(group, [&](const Write& w) { return held(&ini, w) == w.value; });
        if (!asLoaded || asWritten) continue;
      }
      for (const Write& w : group) {
        if (w.path)
          jv::WritePathValue(ini, w.section, w.key, w.value);
        else
          ini.WriteString(w.section, w.key, w.value);
      }
    }
  }

 private:
  struct Write {
    const char* section;
    std::string key, value;
    bool path = false;
    int group = 0;
  };
  // This showing's writes hold the group as it is: the same keys, values
  // and, for a list, length.
  bool Shows(std::span<const Write> group) const {
    const auto first = std::ranges::find_if(writes_, [&](const Write& w) {
      return std::string_view(w.section) == group[0].section && w.key == group[0].key;
    });
    if (first == writes_.end()) return false;
    const auto own = std::ranges::count_if(writes_, [&](const Write& w) { return w.group == first->group; });
    if (static_cast<size_t>(own) != group.size()) return false;
    const auto mine = std::span(writes_).subspan(static_cast<size_t>(first - writes_.begin()), group.size());
    return std::ranges::equal(mine, group, [](const Write& a, const Write& b) {
      return std::string_view(a.section) == b.section && a.key == b.key && a.value == b.value;
    });
  }
  bool quiet_ = false;
  std::vector<Write> writes_;
  int groups_ = 0;
  bool inList_ = false;
};

void TConfigDlg::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TConfigDlg::FormShow() {
  LangCombo->clear();
  for (const std::string& name : jv::LanguageFileNames(ProgramFolder)) LangCombo->addItem(QString::fromStdString(name));
  LoadSettings();
}

void TConfigDlg::RememberShownSettings() {
  auto shown = std::make_shared<TConfigWrites>(true);
  GatherWrites(*shown);
  shownSettings_ = std::move(shown);
}

bool TConfigDlg::OkButtonClick() {
  TConfigWrites w;
  if (!GatherWrites(w)) return false;
  // Another program on the folder may write the file at its exit.
  const auto change = [&](jv::TIniFileEx& ini) { w.WriteTo(ini, settingsRead_.get(), shownSettings_.get()); };
  if (std::string why; !jv::WriteSettingsFile(IniFileName, change, why)) {
    const std::string text = Text(kWriteFailedText) + (why.empty() ? "" : "\n" + why);
    // Told to end: the window closes once this dialog is gone.
    if (jv::SettingsWaitsEnded())
      jv::SayWithoutABox(text);
    else
      jv::ShowErrorMessage(text);
    return false;
  }
  LoadSettings();
  if (ApplyShowHint) ApplyShowHint(ShowHint);
  if (RedrawDrawing) RedrawDrawing();
  accept();
  return true;
}

bool TConfigDlg::GatherWrites(TConfigWrites& w) {
  const char* c = "CONFIG";
  if (!w.RealField(c, "Grid", GridEdit, jv::setting_range::kGrid)) return false;
  w.Bool(c, "ShowGrid", ShowGridCheck->isChecked());
  w.Bool(c, "ShowHint", ShowHintCheck->isChecked());
  w.Bool(c, "ShowPaperSize", ShowPaperSizeCheck->isChecked());
  w.Bool(c, "MaxMainWindow", MaxMainWindowCheck->isChecked());
  if (!w.RealField(c, "ZoomFac", ZoomFacEdit, jv::setting_range::kZoomFac) ||
      !w.IntegerField(c, "ScrollFac", ScrollFacEdit, jv::setting_range::kScrollFac))
    return false;
  w.Integer(c, "PointSize", ChoiceOr(PointSizeRadio->ItemIndex(), PointSize));
  // A name typed or chosen here must name a language file the next start
  // can read; one it cannot would start the program without a word on any
  // menu or in this dialog. The name loaded is written back as it is.
  const QString language = LangCombo->currentText();
  if (language != QString::fromStdString(Language) && jv::LanguageFilePath(ProgramFolder, language.toStdString()).empty()) {
    std::string files;
    for (const std::string& name : jv::LanguageFileNames(ProgramFolder))
      files += (files.empty() ? "" : ", ") + jv::Cp932FromUtf8Replacing(name);
    if (!w.Refuse(LangCombo, kNoLanguageFileText, files)) return false;
  }
  w.Path(c, "Language", language, Language);
  // The box lists installed faces: unless the user picked another one, the
  // stored name (often a Windows face with a stand-in) is kept.
  const QString chosen = FontCombo->currentFont().family();
  if (chosen == shownFontFamily_) {
    w.String(c, "Font", FontName);
  } else if (!w.TextField(c, "Font", chosen, FontCombo)) {
    return false;
  }
  if (!w.RealField(c, "FontFac", FontFacEdit, jv::setting_range::kFontFac)) return false;

  const std::pair<const char*, TColorButton*> colors[9] = {
      {"TempColor", TempColorButton}, {"ScreenColor", ScreenColorButton}, {"GridColor", GridColorButton},
      {"TitleColor", TitleColorButton}, {"TrapColor", TrapColorButton}, {"HitColor", HitColorButton},
      {"XorColor", XorColorButton}, {"BackPageColor", BackPageColorButton}, {"SeekColor", SeekColorButton}};
  for (const auto& [key, button] : colors) w.Integer(c, key, button->Color());
  w.Integer(c, "AutoPenLine", ChoiceOr(AutoPenLineCombo->currentIndex(), AutoPenLine));
  w.Integer(c, "AutoPenDim", ChoiceOr(AutoPenDimCombo->currentIndex(), AutoPenDim));
  w.Integer(c, "AutoPenText", ChoiceOr(AutoPenTextCombo->currentIndex(), AutoPenText));
  w.Integer(c, "SymbolColor", ChoiceOr(SymbolColorCombo->currentIndex(), SymbolColor));
  w.Bool(c, "BlackConvert", BlackConvertCheck->isChecked());
  w.Bool(c, "WhiteConvert", WhiteConvertCheck->isChecked());
  w.Integer(c, "AutoSave", ChoiceOr(AutoSaveRadio->ItemIndex(), AutoSave));
  w.Integer(c, "PaperSize", PaperSizeRadio->ItemIndex() >= 0 ? PaperSizeRadio->ItemIndex() + 3 : PaperSize);
  w.Integer(c, "PaperDirection", ChoiceOr(PaperDirectionRadio->ItemIndex(), PaperDirection ? 1 : 0));
  const std::pair<const char*, QCheckBox*> snaps[6] = {
      {"VertPoint", VertPointCheck}, {"CrossPoint", CrossPointCheck},   {"SidePoint", SidePointCheck},
      {"PolePoint", PolePointCheck}, {"CenterPoint", CenterPointCheck}, {"OnPoint", OnPointCheck}};
  for (const auto& [key, check] : snaps) w.Bool(c, key, check->isChecked());

  const char* d = "DIM";
  const std::pair<const char*, QLineEdit*> dims[7] = {
      {"ArrowLen", ArrowLenEdit}, {"ArrowWidth", ArrowWidthEdit},     {"DimOutLen", DimOutLenEdit},
      {"DimOverLen", DimOverLenEdit}, {"DimSpace", DimSpaceEdit}, {"DimTextShift", DimTextShiftEdit},
      {"DimDotDia", DimDotDiaEdit}};
  for (const auto& [key, edit] : dims)
    if (!w.RealField(d, key, edit, {0, jv::setting_range::kDimensionLengthMax, 0})) return false;
  w.Integer(d, "DimExp", ChoiceOr(DimExpRadio->ItemIndex(), DimExp));
  w.Bool(d, "DimSetCenter", DimSetCenterCheck->isChecked());

  const char* p = "PRINTER";
  w.Integer(p, "PrintWidthFac", ChoiceOr(PrintWidthFacRadio->ItemIndex(), PrintWidthFac));
  w.Integer(p, "PrintDimWidthFac", ChoiceOr(PrintDimWidthFacRadio->ItemIndex(), PrintDimWidthFac));
  if (!w.IntegerField(p, "PrintMoveX", PrintMoveXEdit, jv::setting_range::kPrintMove) ||
      !w.IntegerField(p, "PrintMoveY", PrintMoveYEdit, jv::setting_range::kPrintMove))
    return false;
  w.Bool(p, "ColorPrint", ColorPrintCheck->isChecked());

  const std::pair<const char*, QLineEdit*> lengths[13] = {
      {"Dash1", Dash1Edit}, {"Dash2", Dash2Edit}, {"Dot1", Dot1Edit}, {"Dot2", Dot2Edit},
      {"DashDot1", DashDot1Edit}, {"DashDot2", DashDot2Edit}, {"DashDot3", DashDot3Edit},
      {"DashDotDot1", DashDotDot1Edit}, {"DashDotDot2", DashDotDot2Edit}, {"DashDotDot3", DashDotDot3Edit},
      {"DashDotDotDot1", DashDotDotDot1Edit}, {"DashDotDotDot2", DashDotDotDot2Edit},
      {"DashDotDotDot3", DashDotDotDot3Edit}};
  for (const auto& [key, edit] : lengths)
    if (!w.RealField("LINETYPE", key, edit, jv::setting_range::kLineTypeLength)) return false;

  const std::tuple<const char*, QLineEdit*, const std::string&> folders[5] = {
      {"Jv1Folder", JV1FolderEdit, Jv1Folder},
      {"DxfFolder", DxfFolderEdit, DxfFolder},
      {"SymbolFolder", SymbolFolderEdit, SymbolFolder},
      {"TitleFolder", TitleFolderEdit, TitleFolder},
      {"NcFolder", NcFolderEdit, NcFolder}};
  for (const auto& [key, edit, loaded] : folders) w.Path("FOLDER", key, edit->text(), loaded);

  // An empty editor holds no line; a last line ending in a line break is a line of its own.
  const QString quick = QuickText->toPlainText();
  const QStringList lines = quick.isEmpty() ? QStringList() : quick.split(QLatin1Char('\n'));
  w.StartList();
  w.Integer("TEXT", "QuickTextCount", static_cast<int>(lines.size()));
  for (int n = 0; n < lines.size(); ++n)
    if (!w.TextField("TEXT", "QuickText" + std::to_string(n), lines[n], QuickText)) return false;
  w.EndList();
  w.Bool("TEXT", "TextAnglQuery", TextAnglQueryCheck->isChecked());

  w.Bool("CONVERT", "ReadLayerOpen", ReadLayerOpenCheck->isChecked());
  w.Bool("CONVERT", "DxfWriteTitle", DxfWriteTitleCheck->isChecked());
  return w.RealField("CONVERT", "DxfTextFactor", DxfTextFactorEdit, jv::setting_range::kDxfTextFactor);
}

void TConfigDlg::ScreenColorButtonClick(TColorButton* button) {
  std::optional<TColor> chosen;
  if (ChooseColor) {
    chosen = ChooseColor(lastChosenColor_);
  } else {
    const QColor c = QColorDialog::getColor(TColorButton::ToQColor(lastChosenColor_), this);
    if (c.isValid()) chosen = TColorButton::FromQColor(c);
  }
  if (!chosen) return;
  lastChosenColor_ = *chosen;
  button->SetColor(*chosen);
}

void TConfigDlg::AskColorSet(int textId, const TColor (&colors)[9], int autoPenLine, bool blackConvert) {
  if (jv::Ui().MessageBox(Text(textId), Text(0x0300), jv::MessageIcon::Question, jv::MessageButtons::YesNo) !=
      jv::MessageResult::Yes)
    return;
  TColorButton* buttons[9] = {TempColorButton, ScreenColorButton, GridColorButton,     TitleColorButton, TrapColorButton,
                              HitColorButton,  XorColorButton,    BackPageColorButton, SeekColorButton};
  for (int i = 0; i < 9; ++i) buttons[i]->SetColor(colors[i]);
  AutoPenLineCombo->setCurrentIndex(autoPenLine);
  BlackConvertCheck->setChecked(blackConvert);
  WhiteConvertCheck->setChecked(!blackConvert);
}

void TConfigDlg::BlackColorButtonClick() {
  static constexpr TColor kBlack[9] = {0x008000, 0x000000, 0xC00000, 0xDEC4B0, 0xCBC0FF,
                                       0x00D7FF, 0x4B9600, 0xEBCE87, 0x4763FF};
  AskColorSet(0x52B, kBlack, 7, true);
}

void TConfigDlg::InitColorButtonClick() {
  static constexpr TColor kStandard[9] = {0x008000, 0xFAE6E6, 0xC00000, 0xDEC4B0, 0xCBC0FF,
                                          0x00D7FF, 0xB469FF, 0xEBCE87, 0x4763FF};
  AskColorSet(0x52D, kStandard, 0, false);
}

void TConfigDlg::ChooseFolderInto(QLineEdit* edit) {
  const QString title = QStringLiteral("フォルダの選択");
  std::optional<std::string> folder;
  if (ChooseFolder) {
    folder = ChooseFolder(title);
  } else {
    const QString f = QFileDialog::getExistingDirectory(this, title);
    if (!f.isEmpty()) folder = jv::PathFromQt(f);
  }
  if (folder) edit->setText(jv::QStringFromPath(*folder));
}

void TConfigDlg::JV1FolderEditButtonClick() { ChooseFolderInto(JV1FolderEdit); }
void TConfigDlg::DxfFolderEditButtonClick() { ChooseFolderInto(DxfFolderEdit); }
void TConfigDlg::SymbolFolderEditButtonClick() { ChooseFolderInto(SymbolFolderEdit); }
void TConfigDlg::TitleFolderEditButtonClick() { ChooseFolderInto(TitleFolderEdit); }
void TConfigDlg::NcFolderEditButtonClick() { ChooseFolderInto(NcFolderEdit); }

void TConfigDlg::Associate(jv::AssociationKind kind) {
  const std::string program =
      AssociationProgramPath.empty() ? QCoreApplication::applicationFilePath().toStdString() : AssociationProgramPath;
  const std::string dataHome = AssociationDataHome.empty() ? jv::UserDataHome() : AssociationDataHome;
  const std::string error = jv::AssociateFileType(kind, program, dataHome, AssociationRunner, AssociationToolFinder);
  if (error.empty()) {
    jv::Ui().Beep();
    return;
  }
  // A failed association is said so, not covered by the same beep as success.
  jv::Ui().MessageBox(Text(kAssociationFailedText) + "\r\n" + jv::Cp932FromUtf8(error).value_or(error), Text(0x0300),
                      jv::MessageIcon::Stop, jv::MessageButtons::Ok);
}

void TConfigDlg::SetQx7ButtonClick() { Associate(jv::AssociationKind::Jv1); }
void TConfigDlg::SetDxfButtonClick() { Associate(jv::AssociationKind::Dxf); }
