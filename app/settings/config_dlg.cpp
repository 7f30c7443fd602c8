#include "app/settings/config_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/controls/color_button.h"
#include "app/controls/radio_group.h"
#include "app/resources/pictograms.h"
#include "core/geometry/rounding.h"
#include "platform/gdi/font_faces.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/program_folder.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"

TConfigDlg* ConfigDlg = nullptr;

namespace {

QString RealText(double v) { return QString::fromStdString(jv::TIniFile::FormatFloat(v)); }

// The picture with its magenta pixels see-through.
QImage TransparentMagenta(const QImage& picture) {
  QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb magenta = qRgb(0xFF, 0x00, 0xFF);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) == magenta) shown.setPixel(x, y, qRgba(0, 0, 0, 0));
  return shown;
}

}  // namespace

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
  if (ConfigDlg == this) ConfigDlg = nullptr;
  if (ConfigSettings == this) ConfigSettings = nullptr;
}

TConfigDlg::TConfigDlg(std::string programFolder, QWidget* parent)
    : QDialog(parent), ProgramFolder(std::move(programFolder)), IniFileName(ProgramFolder + jv::kIniFileName) {
  setObjectName(QStringLiteral("ConfigDlg"));
  if (!ConfigDlg) ConfigDlg = this;
  if (!ConfigSettings) ConfigSettings = this;
  BuildControls();
  for (int i = 0; i < 16; ++i) ColorTable[i] = kDrawingColors[i];
  LoadSettings();
  // Built once: later colour changes leave the picture as it is.
  LineType6Picture = ConstructionLinePicture(TempColor);
  jv::SetRuntimePicture("LineTypeButton", 6, TransparentMagenta(LineType6Picture));
  ApplyCaptions();
}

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
    if (w->objectName() != QLatin1String("MainForm")) continue;
    if (auto* box = w->findChild<QComboBox*>(QStringLiteral("InputComboBox"))) box->clear();
  }
  jv::TIniFile ini(IniFileName);
  const int count = ini.ReadInteger("TEXT", "QuickTextCount", 0);
  QStringList lines;
  // A damaged count must not make us read without bound.
  for (int n = 0; n < count && n < 10000; ++n)
    lines << jv::QStringFromCp932(ini.ReadString("TEXT", "QuickText" + std::to_string(n), ""));
  QuickText->setPlainText(lines.join(QLatin1Char('\n')));
}

void TConfigDlg::LoadSettings() {
  LoadQuickTexts();
  {
    jv::TIniFile ini(IniFileName);
    const char* c = "CONFIG";
    Grid = ini.ReadFloat(c, "Grid", 1.0);
    ShowGridCheck->setChecked(ini.ReadBool(c, "ShowGrid", false));
    ShowHint = ini.ReadBool(c, "ShowHint", true);
    ShowPaperSizeCheck->setChecked(ini.ReadBool(c, "ShowPaperSize", true));
    MaxMainWindowCheck->setChecked(ini.ReadBool(c, "MaxMainWindow", false));
    ZoomFac = ini.ReadFloat(c, "ZoomFac", 1.5);
    ScrollFac = ini.ReadInteger(c, "ScrollFac", 150);
    PointSize = ini.ReadInteger(c, "PointSize", 1);
    Language = ini.ReadString(c, "Language", "Japanese.txt");
    const jv::ModelSettings rules = ImportRulesFromIni(ini);
    FontName = rules.FontName;
    FontFac = ini.ReadFloat(c, "FontFac", 1.0);
    TempColor = ini.ReadInteger(c, "TempColor", 0x008000);
    ScreenColor = ini.ReadInteger(c, "ScreenColor", 0xFAE6E6);
    GridColor = ini.ReadInteger(c, "GridColor", 0xC00000);
    TitleColor = ini.ReadInteger(c, "TitleColor", 0xDEC4B0);
    TrapColor = ini.ReadInteger(c, "TrapColor", 0xCBC0FF);
    HitColor = ini.ReadInteger(c, "HitColor", 0x00D7FF);
    XorColor = ini.ReadInteger(c, "XorColor", 0xB469FF);
    BackPageColor = ini.ReadInteger(c, "BackPageColor", 0xEBCE87);
    SeekColor = ini.ReadInteger(c, "SeekColor", 0x4763FF);
    const TColor display[9] = {TempColor, ScreenColor, GridColor,     TitleColor, TrapColor,
                               HitColor,  XorColor,    BackPageColor, SeekColor};
    for (int i = 0; i < 9; ++i) ColorTable[16 + i] = display[i];
    AutoPenLine = rules.AutoPenLine;
    AutoPenDim = rules.AutoPenDim;
    AutoPenText = rules.AutoPenText;
    SymbolColor = ini.ReadInteger(c, "SymbolColor", 0);
    BlackConvert = rules.BlackConvertCheck;
    BlackConvertCheck->setChecked(BlackConvert);
    WhiteConvert = rules.WhiteConvertCheck;
    WhiteConvertCheck->setChecked(WhiteConvert);
    AutoSave = ini.ReadInteger(c, "AutoSave", 1);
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
    ArrowLen = ini.ReadFloat(d, "ArrowLen", 2.5);
    ArrowWidth = ini.ReadFloat(d, "ArrowWidth", 1.0);
    DimOutLen = ini.ReadFloat(d, "DimOutLen", 5.0);
    DimOverLen = ini.ReadFloat(d, "DimOverLen", 2.0);
    DimSpace = ini.ReadFloat(d, "DimSpace", 1.0);
    DimTextShift = ini.ReadFloat(d, "DimTextShift", 0.5);
    DimDotDia = ini.ReadFloat(d, "DimDotDia", 2.0);
    DimExp = ini.ReadInteger(d, "DimExp", 2);
    DimSetCenter = ini.ReadBool(d, "DimSetCenter", false);

    const char* p = "PRINTER";
    PrintWidthFac = ini.ReadInteger(p, "PrintWidthFac", 1);
    PrintDimWidthFac = ini.ReadInteger(p, "PrintDimWidthFac", 0);
    PrintMoveX = ini.ReadInteger(p, "PrintMoveX", 0);
    PrintMoveY = ini.ReadInteger(p, "PrintMoveY", 0);
    ColorPrint = ini.ReadBool(p, "ColorPrint", true);

    const char* l = "LINETYPE";
    Dash1 = ini.ReadFloat(l, "Dash1", 3.0);
    Dash2 = ini.ReadFloat(l, "Dash2", 1.0);
    Dot1 = ini.ReadFloat(l, "Dot1", 1.0);
    Dot2 = ini.ReadFloat(l, "Dot2", 2.0);
    DashDot1 = ini.ReadFloat(l, "DashDot1", 5.0);
    DashDot2 = ini.ReadFloat(l, "DashDot2", 1.0);
    DashDot3 = ini.ReadFloat(l, "DashDot3", 1.0);
    DashDotDot1 = ini.ReadFloat(l, "DashDotDot1", 5.0);
    DashDotDot2 = ini.ReadFloat(l, "DashDotDot2", 1.0);
    DashDotDot3 = ini.ReadFloat(l, "DashDotDot3", 1.0);
    DashDotDotDot1 = ini.ReadFloat(l, "DashDotDotDot1", 5.0);
    DashDotDotDot2 = ini.ReadFloat(l, "DashDotDotDot2", 1.0);
    DashDotDotDot3 = ini.ReadFloat(l, "DashDotDotDot3", 1.0);

    // Folders are paths: CP932 in the file, UTF-8 here.
    auto folder = [&](const char* key, const char* name) {
      if (!ini.ValueExists("FOLDER", key)) return ProgramFolder + name;
      return jv::Utf8FromCp932(ini.ReadString("FOLDER", key, ""));
    };
    Jv1Folder = folder("Jv1Folder", "DRAW");
    DxfFolder = folder("DxfFolder", "DXF");
    SymbolFolder = folder("SymbolFolder", "SYMBOL");
    TitleFolder = folder("TitleFolder", "TITLE");
    TextAnglQueryCheck->setChecked(ini.ReadBool("TEXT", "TextAnglQuery", false));
    ReadLayerOpen = ReadLayerOpenFromIni(ini);
    DxfWriteTitle = ini.ReadBool("CONVERT", "DxfWriteTitle", true);
    DxfTextFactor = ini.ReadFloat("CONVERT", "DxfTextFactor", 1.0);
    NcFolder = folder("NcFolder", "NC");
  }
  ShowLoadedValues();
}

jv::ModelSettings ImportRulesFromIni(const jv::TIniFile& ini) {
  const char* c = "CONFIG";
  jv::ModelSettings r;
  r.AutoPenLine = ini.ReadInteger(c, "AutoPenLine", 0);
  r.AutoPenDim = ini.ReadInteger(c, "AutoPenDim", 3);
  r.AutoPenText = ini.ReadInteger(c, "AutoPenText", 12);
  r.PaperSize = ini.ReadInteger(c, "PaperSize", 4);
  r.PaperDirection = ini.ReadInteger(c, "PaperDirection", 1) != 0;
  r.WhiteConvertCheck = ini.ReadBool(c, "WhiteConvert", true);
  r.BlackConvertCheck = ini.ReadBool(c, "BlackConvert", true);
  r.FontName = ini.ReadString(c, "Font", jv::Cp932Literal("ＭＳ ゴシック"));
  r.FontBoxName = r.FontName;
  return r;
}

bool ReadLayerOpenFromIni(const jv::TIniFile& ini) { return ini.ReadBool("CONVERT", "ReadLayerOpen", true); }

bool TConfigDlg::ShowPaperSizeChecked() const { return ShowPaperSizeCheck && ShowPaperSizeCheck->isChecked(); }
bool TConfigDlg::TextAngleQueryChecked() const { return TextAnglQueryCheck && TextAnglQueryCheck->isChecked(); }

void TConfigDlg::ShowLoadedValues() {
  auto real = [](QLineEdit* e, double v) { e->setText(RealText(v)); };
  auto integer = [](QLineEdit* e, int v) { e->setText(QString::number(v)); };
  real(GridEdit, jv::InRangeOrDefault(Grid, 0.001, 1000, 10));
  ShowHintCheck->setChecked(ShowHint);
  real(ZoomFacEdit, ZoomFac);
  integer(ScrollFacEdit, ScrollFac);
  PointSizeRadio->SetItemIndex(PointSize);
  LangCombo->setEditText(jv::QStringFromCp932(Language));
  FontCombo->setCurrentFont(QFont(jv::SubstituteFontFace(jv::QStringFromCp932(FontName))));
  shownFontFamily_ = FontCombo->currentFont().family();
  real(FontFacEdit, jv::InRangeOrDefault(FontFac, 0.5, 1.5, 1));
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
  PaperSizeRadio->SetItemIndex(PaperSize - 3);
  PaperDirectionRadio->SetItemIndex(PaperDirection ? 1 : 0);
  PrintWidthFacRadio->SetItemIndex(PrintWidthFac);
  PrintDimWidthFacRadio->SetItemIndex(PrintDimWidthFac);
  integer(PrintMoveXEdit, PrintMoveX);
  integer(PrintMoveYEdit, PrintMoveY);
  ColorPrintCheck->setChecked(ColorPrint);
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
  JV1FolderEdit->setText(QString::fromStdString(Jv1Folder));
  DxfFolderEdit->setText(QString::fromStdString(DxfFolder));
  SymbolFolderEdit->setText(QString::fromStdString(SymbolFolder));
  TitleFolderEdit->setText(QString::fromStdString(TitleFolder));
  NcFolderEdit->setText(QString::fromStdString(NcFolder));
  ReadLayerOpenCheck->setChecked(ReadLayerOpen);
  DxfWriteTitleCheck->setChecked(DxfWriteTitle);
  real(DxfTextFactorEdit, DxfTextFactor);
}
