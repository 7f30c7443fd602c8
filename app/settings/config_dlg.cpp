/*
 * Loads the program's settings from its INI file into the configuration dialog's fields and
 * controls. The constructor builds the controls, then LoadSettings reads the file,
 * ShowLoadedValues copies the fields to the controls, and the picture of the auxiliary line is
 * made from the colour just read. Some check boxes are set straight from the file and have no
 * field of their own here. The rules an import needs are read by free functions that take only an
 * open INI file, so they work without a dialog, and the dialog takes its own values from them too.
 */
#include "app/settings/config_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <filesystem>

#include "app/controls/color_button.h"
#include "app/controls/ini_file_ex.h"
#include "app/controls/radio_group.h"
#include "app/resources/pictograms.h"
#include "app/settings/setting_ranges.h"
#include "core/geometry/rounding.h"
#include "platform/gdi/font_faces.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/ini_path_values.h"
#include "platform/paths/program_folder.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/path_text.h"
#include "platform/ui/cp932_plain_text.h"

// Points to the first dialog made while no other holds it; the constructor sets it and the
// destructor clears it.
TConfigDlg* ConfigDlg = nullptr;

namespace {

// Uses the INI file's own number format, so a real value looks the same in an edit field as that
// format writes it.
QString RealText(double v) { return QString::fromStdString(jv::TIniFile::FormatFloat(v)); }

// The range of a line-type piece with its own default.
jv::RealRange LineTypeRange(double fallback) {
  // The limits are shared by all dash, dot and gap lengths; only the fallback differs from piece
  // to piece.
  return {jv::setting_range::kLineTypeLength.lo, jv::setting_range::kLineTypeLength.hi, fallback};
}

// The picture with its magenta pixels see-through.
QImage TransparentMagenta(const QImage& picture) {
  // The conversion gives each pixel of an RGB32 picture full alpha. The comparison below needs
  // that, because qRgb also yields alpha 0xFF and the whole 32-bit value must match.
  QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb magenta = qRgb(0xFF, 0x00, 0xFF);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) == magenta) shown.setPixel(x, y, qRgba(0, 0, 0, 0));
  return shown;
}

}  // namespace

// Maps the choice of the AutoSave radio group to a backup interval: 0 gives 50 and 3 gives 500.
// Choice 4 and every value outside 0 to 3, negative ones included, give 1000.
int32_t BackupIntervalOf(int32_t autoSave) {
  switch (autoSave) {
    case 0: return 50;
    case 1: return 100;
    case 2: return 200;
    case 3: return 500;
    default: return 1000;
  }
}

TConfigDlg::~TConfigDlg() {
  // Each global is cleared only if it points to this dialog, so destroying a second dialog leaves
  // the first one registered.
  if (ConfigDlg == this) ConfigDlg = nullptr;
  if (ConfigSettings == this) ConfigSettings = nullptr;
}

// IniFileName is built from the member ProgramFolder because the parameter has already been moved
// from. Members are initialised in the order of their declaration, so ProgramFolder must stay
// declared before IniFileName.
TConfigDlg::TConfigDlg(std::string programFolder, QWidget* parent)
    : QDialog(parent), ProgramFolder(std::move(programFolder)), IniFileName(ProgramFolder + jv::kIniFileName) {
  setObjectName(QStringLiteral("ConfigDlg"));
  if (!ConfigDlg) ConfigDlg = this;
  if (!ConfigSettings) ConfigSettings = this;
  // Must come before LoadSettings, which writes to the controls without checking their pointers.
  BuildControls();
  // Entries 0 to 15 are the fixed drawing colours; LoadSettings fills 16 to 24 with the display
  // colours.
  for (int i = 0; i < 16; ++i) ColorTable[i] = kDrawingColors[i];
  LoadSettings();
  // Built once: later colour changes leave the picture as it is.
  LineType6Picture = ConstructionLinePicture(TempColor);
  // The button slot gets a see-through copy, while LineType6Picture keeps its magenta background.
  // Icons of the slot look the picture up when painted, so those made earlier show it too.
  jv::SetRuntimePicture("LineTypeButton", 6, TransparentMagenta(LineType6Picture));
  ApplyCaptions();
}

// Draws a line two pixels thick across rows 7 and 8, the middle of the 16 rows, and leaves the
// last column as background. A TColor holds red in its lowest byte, so 0xC08040 becomes red 0x40,
// green 0x80 and blue 0xC0.
QImage TConfigDlg::ConstructionLinePicture(TColor temp) {
  QImage image(24, 16, QImage::Format_RGB32);
  image.fill(QColor(0xFF, 0x00, 0xFF));  // magenta marks the transparent pixels
  const QRgb pen = qRgb(temp & 0xFF, (temp >> 8) & 0xFF, (temp >> 16) & 0xFF);
  for (int y : {7, 8})
    for (int x = 0; x < 23; ++x) image.setPixel(x, y, pen);
  return image;
}

void TConfigDlg::LoadQuickTexts() {
  QuickText->clear();
  // The input box offers the quick texts; it is refilled from the editor.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // The main window is found by its object name, so the dialog needs no pointer to it. When
    // there is no such window yet, nothing is emptied.
    if (w->objectName() != QLatin1String("MainForm")) continue;
    if (auto* box = w->findChild<QComboBox*>(QStringLiteral("InputComboBox"))) box->clear();
  }
  // Opens the file afresh instead of using settingsRead_, which LoadSettings sets only after this
  // call.
  const jv::TIniFile ini(IniFileName);
  // Bytes that are no CP932 character come in as "?", as the editor makes
  // what is typed.
  jv::SetCp932Lines(*QuickText, jv::ReadIniList(ini, "TEXT", "QuickTextCount",
                                                [](size_t n) { return "QuickText" + std::to_string(n); }));
}

// Reads every setting with its fallback, then shows the result. Inline ranges are given as lowest
// value, highest value and fallback, so {0, 2, 1} allows 0 to 2 and falls back to 1.
void TConfigDlg::LoadSettings() {
  LoadQuickTexts();
  {
    auto read = std::make_shared<jv::TIniFile>(IniFileName);
    // The member shares ownership of the opened file, so it outlives this block.
    settingsRead_ = read;
    const jv::TIniFile& ini = *read;
    const char* c = "CONFIG";
    Grid = jv::ReadRealIn(ini, c, "Grid", jv::setting_range::kGrid);
    ShowGridCheck->setChecked(ini.ReadBool(c, "ShowGrid", false));
    ShowHint = ini.ReadBool(c, "ShowHint", true);
    ShowPaperSizeCheck->setChecked(ini.ReadBool(c, "ShowPaperSize", true));
    MaxMainWindowCheck->setChecked(ini.ReadBool(c, "MaxMainWindow", false));
    ZoomFac = jv::ReadRealIn(ini, c, "ZoomFac", jv::setting_range::kZoomFac);
    ScrollFac = jv::ReadIntegerIn(ini, c, "ScrollFac", jv::setting_range::kScrollFac);
    PointSize = jv::ReadIntegerIn(ini, c, "PointSize", {0, 2, 1});
    Language = jv::ReadPathValue(ini, c, "Language", jv::kDefaultLanguageFile,
                                 std::filesystem::path(ProgramFolder + jv::kLangFolderName));
    // Font name, automatic pens, colour conversion and paper come from the same reader an import
    // uses, so their keys and fallbacks are written in one place only.
    const jv::ModelSettings rules = ImportRulesFromIni(ini);
    FontName = rules.FontName;
    FontFac = jv::ReadRealIn(ini, c, "FontFac", jv::setting_range::kFontFac);
    // Colours are written as 0xBBGGRR: the HitColor fallback 0x00D7FF is red 0xFF, green 0xD7 and
    // blue 0.
    TempColor = jv::ReadIntegerIn(ini, c, "TempColor", {0, jv::setting_range::kColorMax, 0x008000});
    ScreenColor = jv::ReadIntegerIn(ini, c, "ScreenColor", {0, jv::setting_range::kColorMax, 0xFAE6E6});
    GridColor = jv::ReadIntegerIn(ini, c, "GridColor", {0, jv::setting_range::kColorMax, 0xC00000});
    TitleColor = jv::ReadIntegerIn(ini, c, "TitleColor", {0, jv::setting_range::kColorMax, 0xDEC4B0});
    TrapColor = jv::ReadIntegerIn(ini, c, "TrapColor", {0, jv::setting_range::kColorMax, 0xCBC0FF});
    HitColor = jv::ReadIntegerIn(ini, c, "HitColor", {0, jv::setting_range::kColorMax, 0x00D7FF});
    XorColor = jv::ReadIntegerIn(ini, c, "XorColor", {0, jv::setting_range::kColorMax, 0xB469FF});
    BackPageColor = jv::ReadIntegerIn(ini, c, "BackPageColor", {0, jv::setting_range::kColorMax, 0xEBCE87});
    SeekColor = jv::ReadIntegerIn(ini, c, "SeekColor", {0, jv::setting_range::kColorMax, 0x4763FF});
    // The order fixes each colour's place in ColorTable: TempColor is entry 16 and SeekColor entry
    // 24. Reordering the list would change what an index means.
    const TColor display[9] = {TempColor, ScreenColor, GridColor,     TitleColor, TrapColor,
                               HitColor,  XorColor,    BackPageColor, SeekColor};
    for (int i = 0; i < 9; ++i) ColorTable[16 + i] = display[i];
    AutoPenLine = rules.AutoPenLine;
    AutoPenDim = rules.AutoPenDim;
    AutoPenText = rules.AutoPenText;
    SymbolColor = jv::ReadIntegerIn(ini, c, "SymbolColor", {0, 16, 0});
    BlackConvert = rules.BlackConvertCheck;
    BlackConvertCheck->setChecked(BlackConvert);
    WhiteConvert = rules.WhiteConvertCheck;
    WhiteConvertCheck->setChecked(WhiteConvert);
    AutoSave = ini.ReadInteger(c, "AutoSave", 1);  // any other choice backs up every 1000
    BackupInterval = BackupIntervalOf(AutoSave);
    PaperSize = rules.PaperSize;
    PaperDirection = rules.PaperDirection;
    VertPointCheck->setChecked(ini.ReadBool(c, "VertPoint", true));
    CrossPointCheck->setChecked(ini.ReadBool(c, "CrossPoint", true));
    SidePointCheck->setChecked(ini.ReadBool(c, "SidePoint", true));
    PolePointCheck->setChecked(ini.ReadBool(c, "PolePoint", true));
    CenterPointCheck->setChecked(ini.ReadBool(c, "CenterPoint", true));
    OnPointCheck->setChecked(ini.ReadBool(c, "OnPoint", true));

    const char* d = "DIM";
    ArrowLen = jv::ReadRealIn(ini, d, "ArrowLen", {0, jv::setting_range::kDimensionLengthMax, 2.5});
    ArrowWidth = jv::ReadRealIn(ini, d, "ArrowWidth", {0, jv::setting_range::kDimensionLengthMax, 1.0});
    DimOutLen = jv::ReadRealIn(ini, d, "DimOutLen", {0, jv::setting_range::kDimensionLengthMax, 5.0});
    DimOverLen = jv::ReadRealIn(ini, d, "DimOverLen", {0, jv::setting_range::kDimensionLengthMax, 2.0});
    DimSpace = jv::ReadRealIn(ini, d, "DimSpace", {0, jv::setting_range::kDimensionLengthMax, 1.0});
    DimTextShift = jv::ReadRealIn(ini, d, "DimTextShift", {0, jv::setting_range::kDimensionLengthMax, 0.5});
    DimDotDia = jv::ReadRealIn(ini, d, "DimDotDia", {0, jv::setting_range::kDimensionLengthMax, 2.0});
    DimExp = jv::ReadIntegerIn(ini, d, "DimExp", {0, 4, 2});
    DimSetCenter = ini.ReadBool(d, "DimSetCenter", false);

    const char* p = "PRINTER";
    PrintWidthFac = jv::ReadIntegerIn(ini, p, "PrintWidthFac", {0, 4, 1});
    PrintDimWidthFac = jv::ReadIntegerIn(ini, p, "PrintDimWidthFac", {0, 4, 0});
    PrintMoveX = jv::ReadIntegerIn(ini, p, "PrintMoveX", jv::setting_range::kPrintMove);
    PrintMoveY = jv::ReadIntegerIn(ini, p, "PrintMoveY", jv::setting_range::kPrintMove);
    ColorPrint = ini.ReadBool(p, "ColorPrint", true);

    const char* l = "LINETYPE";
    Dash1 = jv::ReadRealIn(ini, l, "Dash1", LineTypeRange(3.0));
    Dash2 = jv::ReadRealIn(ini, l, "Dash2", LineTypeRange(1.0));
    Dot1 = jv::ReadRealIn(ini, l, "Dot1", LineTypeRange(1.0));
    Dot2 = jv::ReadRealIn(ini, l, "Dot2", LineTypeRange(2.0));
    DashDot1 = jv::ReadRealIn(ini, l, "DashDot1", LineTypeRange(5.0));
    DashDot2 = jv::ReadRealIn(ini, l, "DashDot2", LineTypeRange(1.0));
    DashDot3 = jv::ReadRealIn(ini, l, "DashDot3", LineTypeRange(1.0));
    DashDotDot1 = jv::ReadRealIn(ini, l, "DashDotDot1", LineTypeRange(5.0));
    DashDotDot2 = jv::ReadRealIn(ini, l, "DashDotDot2", LineTypeRange(1.0));
    DashDotDot3 = jv::ReadRealIn(ini, l, "DashDotDot3", LineTypeRange(1.0));
    DashDotDotDot1 = jv::ReadRealIn(ini, l, "DashDotDotDot1", LineTypeRange(5.0));
    DashDotDotDot2 = jv::ReadRealIn(ini, l, "DashDotDotDot2", LineTypeRange(1.0));
    DashDotDotDot3 = jv::ReadRealIn(ini, l, "DashDotDotDot3", LineTypeRange(1.0));

    // The fallback joins the two strings without a separator, so ProgramFolder must end in one:
    // "D:/cad/" gives "D:/cad/DRAW".
    auto folder = [&](const char* key, const char* name) {
      return jv::ReadPathValue(ini, "FOLDER", key, ProgramFolder + name);
    };
    Jv1Folder = folder("Jv1Folder", "DRAW");
    DxfFolder = folder("DxfFolder", "DXF");
    SymbolFolder = folder("SymbolFolder", "SYMBOL");
    TitleFolder = folder("TitleFolder", "TITLE");
    TextAnglQueryCheck->setChecked(ini.ReadBool("TEXT", "TextAnglQuery", false));
    ReadLayerOpen = ReadLayerOpenFromIni(ini);
    DxfWriteTitle = ini.ReadBool("CONVERT", "DxfWriteTitle", true);
    DxfTextFactor = jv::ReadRealIn(ini, "CONVERT", "DxfTextFactor", jv::setting_range::kDxfTextFactor);
    NcFolder = folder("NcFolder", "NC");
  }
  // The fields are complete here and can go to the controls; the shown settings are remembered
  // only after that.
  ShowLoadedValues();
  RememberShownSettings();
}

// Reads the settings that govern an import into a ModelSettings. Members not assigned here keep
// the defaults of that type.
jv::ModelSettings ImportRulesFromIni(const jv::TIniFile& ini) {
  const char* c = "CONFIG";
  jv::ModelSettings r;
  r.AutoPenLine = jv::ReadIntegerIn(ini, c, "AutoPenLine", {0, 15, 0});
  r.AutoPenDim = jv::ReadIntegerIn(ini, c, "AutoPenDim", {0, 15, 3});
  r.AutoPenText = jv::ReadIntegerIn(ini, c, "AutoPenText", {0, 15, 12});
  r.PaperSize = jv::ReadIntegerIn(ini, c, "PaperSize", {3, 4, 4});
  // Any number but 0 counts as true, and so does a missing key. ShowLoadedValues turns true back
  // into radio item 1.
  r.PaperDirection = ini.ReadInteger(c, "PaperDirection", 1) != 0;
  r.WhiteConvertCheck = ini.ReadBool(c, "WhiteConvert", true);
  r.BlackConvertCheck = ini.ReadBool(c, "BlackConvert", true);
  // The name is kept as CP932 bytes, so the fallback literal is converted to match;
  // ShowLoadedValues decodes it for Qt.
  r.FontName = ini.ReadString(c, "Font", jv::Cp932Literal("ＭＳ ゴシック"));
  r.FontBoxName = r.FontName;
  return r;
}

bool ReadLayerOpenFromIni(const jv::TIniFile& ini) { return ini.ReadBool("CONVERT", "ReadLayerOpen", true); }

// Both queries answer false while their check box does not exist.
bool TConfigDlg::ShowPaperSizeChecked() const { return ShowPaperSizeCheck && ShowPaperSizeCheck->isChecked(); }
bool TConfigDlg::TextAngleQueryChecked() const { return TextAnglQueryCheck && TextAnglQueryCheck->isChecked(); }

// Copies the fields to the controls and reads nothing from the file. The check boxes that
// LoadSettings sets directly, such as the grid and point ones, are not touched here.
void TConfigDlg::ShowLoadedValues() {
  auto real = [](QLineEdit* e, double v) { e->setText(RealText(v)); };
  auto integer = [](QLineEdit* e, int v) { e->setText(QString::number(v)); };
  real(GridEdit, Grid);
  ShowHintCheck->setChecked(ShowHint);
  real(ZoomFacEdit, ZoomFac);
  integer(ScrollFacEdit, ScrollFac);
  PointSizeRadio->SetItemIndex(PointSize);
  LangCombo->setEditText(QString::fromStdString(Language));
  // The combo box gets the substitute face, while FontName keeps the name from the file.
  FontCombo->setCurrentFont(QFont(jv::SubstituteFontFace(jv::QStringFromCp932(FontName))));
  // The family is read back from the combo box, since it may differ from FontName after the
  // substitution.
  shownFontFamily_ = FontCombo->currentFont().family();
  real(FontFacEdit, FontFac);
  const std::pair<TColorButton*, TColor> buttons[9] = {
      {TempColorButton, TempColor}, {ScreenColorButton, ScreenColor}, {GridColorButton, GridColor},
      {TitleColorButton, TitleColor}, {TrapColorButton, TrapColor}, {HitColorButton, HitColor},
      {XorColorButton, XorColor}, {BackPageColorButton, BackPageColor}, {SeekColorButton, SeekColor}};
  for (const auto& [button, color] : buttons) button->SetColor(color);
  AutoPenLineCombo->setCurrentIndex(AutoPenLine);
  AutoPenDimCombo->setCurrentIndex(AutoPenDim);
  AutoPenTextCombo->setCurrentIndex(AutoPenText);
  SymbolColorCombo->setCurrentIndex(SymbolColor);
  AutoSaveRadio->SetItemIndex(AutoSave);
  // The sizes 3 and 4 are the radio items 0 and 1.
  PaperSizeRadio->SetItemIndex(PaperSize - 3);
  PaperDirectionRadio->SetItemIndex(PaperDirection ? 1 : 0);
  PrintWidthFacRadio->SetItemIndex(PrintWidthFac);
  PrintDimWidthFacRadio->SetItemIndex(PrintDimWidthFac);
  integer(PrintMoveXEdit, PrintMoveX);
  integer(PrintMoveYEdit, PrintMoveY);
  ColorPrintCheck->setChecked(ColorPrint);
  // Each edit field is paired with its value, so a new length needs one more entry here as well as
  // its read in LoadSettings.
  const std::pair<QLineEdit*, double> lengths[] = {
      {Dash1Edit, Dash1}, {Dash2Edit, Dash2}, {Dot1Edit, Dot1}, {Dot2Edit, Dot2},
      {DashDot1Edit, DashDot1}, {DashDot2Edit, DashDot2}, {DashDot3Edit, DashDot3},
      {DashDotDot1Edit, DashDotDot1}, {DashDotDot2Edit, DashDotDot2}, {DashDotDot3Edit, DashDotDot3},
      {DashDotDotDot1Edit, DashDotDotDot1}, {DashDotDotDot2Edit, DashDotDotDot2},
      {DashDotDotDot3Edit, DashDotDotDot3}, {ArrowLenEdit, ArrowLen}, {ArrowWidthEdit, ArrowWidth},
      {DimOutLenEdit, DimOutLen}, {DimOverLenEdit, DimOverLen}, {DimSpaceEdit, DimSpace},
      {DimTextShiftEdit, DimTextShift}, {DimDotDiaEdit, DimDotDia}};
  for (const auto& [edit, value] : lengths) real(edit, value);
  DimExpRadio->SetItemIndex(DimExp);
  DimSetCenterCheck->setChecked(DimSetCenter);
  // Folders are converted as paths, not with the CP932 decoding used for the font name.
  JV1FolderEdit->setText(jv::QStringFromPath(Jv1Folder));
  DxfFolderEdit->setText(jv::QStringFromPath(DxfFolder));
  SymbolFolderEdit->setText(jv::QStringFromPath(SymbolFolder));
  TitleFolderEdit->setText(jv::QStringFromPath(TitleFolder));
  NcFolderEdit->setText(jv::QStringFromPath(NcFolder));
  ReadLayerOpenCheck->setChecked(ReadLayerOpen);
  DxfWriteTitleCheck->setChecked(DxfWriteTitle);
  real(DxfTextFactorEdit, DxfTextFactor);
}
