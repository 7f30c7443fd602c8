#pragma once
// The settings dialog, whose one object is the settings store: every part
// reads the settings from its members, its colour table, its folder path
// functions or, for a few settings, the state of its controls. It loads
// them from Jorvak.ini when it is created, shown and confirmed.
#include <QDialog>
#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/settings/file_association.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TColorButton;
class THvOpenDialog;
class TRadioGroup;

using TColor = int32_t;  // 0x00BBGGRR

// The sixteen drawing colours (colour indexes 0-15); never changed.
inline constexpr TColor kDrawingColors[16] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF,
                                              0xFFFF00, 0xFFFFFF, 0x8000C0, 0x4080C0, 0x0080FF, 0x80C080,
                                              0xFF8000, 0xFF4080, 0xC0C0C0, 0x808080};

class TConfigDlg : public QDialog {
 public:
  // programFolder ends in '/'; the ini file is programFolder + "Jorvak.ini".
  explicit TConfigDlg(std::string programFolder, QWidget* parent = nullptr);
  // The global store is forgotten with its object, so nothing reads a
  // deleted store.
  ~TConfigDlg() override;

  // ---- settings store -----------------------------------------------------
  void LoadSettings();
  void LoadQuickTexts();
  // Folder + "/" + name, with no check of either (UTF-8 paths).
  std::string DrawingFolderPath(const std::string& name) const;
  std::string SymbolFolderPath(const std::string& name) const;
  std::string TitleFolderPath(const std::string& name) const;

  std::string ProgramFolder;  // ends in '/'
  std::string IniFileName;

  double ZoomFac = 1.5;
  int32_t ScrollFac = 150;
  int32_t PointSize = 1;
  std::string Language;  // file name in the Lang folder (CP932 as in the file)
  std::string FontName;  // CP932
  double Grid = 1.0;
  double FontFac = 1.0;
  double DxfTextFactor = 1.0;
  TColor TempColor = 0x008000, ScreenColor = 0xFAE6E6, GridColor = 0xC00000, TitleColor = 0xDEC4B0,
         TrapColor = 0xCBC0FF, HitColor = 0x00D7FF, XorColor = 0xB469FF, BackPageColor = 0xEBCE87,
         SeekColor = 0x4763FF;
  int32_t AutoPenLine = 0, AutoPenDim = 3, AutoPenText = 12;
  int32_t SymbolColor = 0;
  bool BlackConvert = true, WhiteConvert = true;
  bool ReadLayerOpen = true, DxfWriteTitle = true;
  int32_t AutoSave = 1;
  int32_t BackupInterval = 100;
  int32_t PaperSize = 4;
  bool PaperDirection = true;
  double ArrowLen = 2.5, ArrowWidth = 1.0, DimOutLen = 5.0, DimOverLen = 2.0, DimSpace = 1.0,
         DimTextShift = 0.5, DimDotDia = 2.0;
  int32_t DimExp = 2;
  bool DimSetCenter = false;
  int32_t PrintWidthFac = 1, PrintDimWidthFac = 0, PrintMoveX = 0, PrintMoveY = 0;
  bool ColorPrint = true;
  double Dash1 = 3.0, Dash2 = 1.0, Dot1 = 1.0, Dot2 = 2.0, DashDot1 = 5.0, DashDot2 = 1.0, DashDot3 = 1.0,
         DashDotDot1 = 5.0, DashDotDot2 = 1.0, DashDotDot3 = 1.0, DashDotDotDot1 = 5.0, DashDotDotDot2 = 1.0,
         DashDotDotDot3 = 1.0;
  std::string Jv1Folder, DxfFolder, SymbolFolder, TitleFolder, NcFolder;  // UTF-8, no trailing '/'
  TColor ColorTable[25] = {};

  // The dialog's own hint switch (CONFIG/ShowHint).
  bool ShowHint = true;

  // ---- controls that are settings themselves ------------------------------
  QCheckBox* ShowGridCheck = nullptr;
  QCheckBox* ShowHintCheck = nullptr;
  QCheckBox* ShowPaperSizeCheck = nullptr;
  QCheckBox* MaxMainWindowCheck = nullptr;
  QCheckBox* VertPointCheck = nullptr;
  QCheckBox* CrossPointCheck = nullptr;
  QCheckBox* SidePointCheck = nullptr;
  QCheckBox* PolePointCheck = nullptr;
  QCheckBox* CenterPointCheck = nullptr;
  QCheckBox* OnPointCheck = nullptr;
  QCheckBox* TextAnglQueryCheck = nullptr;
  QCheckBox* BlackConvertCheck = nullptr;
  QCheckBox* WhiteConvertCheck = nullptr;
  QPlainTextEdit* QuickText = nullptr;  // one quick text per line
  QLineEdit* NcFolderEdit = nullptr;

  // ---- the dialog ---------------------------------------------------------
  // Every showing lists the language files and reloads the store.
  void FormShow();
  // Converts and checks every field first; the first bad one is reported,
  // nothing is written and the dialog stays open. Otherwise writes every key,
  // reloads the store, redraws the drawing and closes. False when it stayed open.
  bool OkButtonClick();
  void ScreenColorButtonClick(TColorButton* button);
  void BlackColorButtonClick();
  void InitColorButtonClick();
  void JV1FolderEditButtonClick();
  void DxfFolderEditButtonClick();
  void SymbolFolderEditButtonClick();
  void TitleFolderEditButtonClick();
  void NcFolderEditButtonClick();
  void SetQx7ButtonClick();
  void SetDxfButtonClick();

  // Stand-ins for the modal choosers, replaced by tests: the colour chosen
  // (starting from the last one), the folder chosen (UTF-8), nothing on Cancel.
  std::function<std::optional<TColor>(TColor initial)> ChooseColor;
  std::function<std::optional<std::string>(const QString& title)> ChooseFolder;
  // What the confirmation calls to redraw the drawing and to switch the main
  // window's hints at once; the main window installs them.
  std::function<void()> RedrawDrawing;
  std::function<void(bool)> ApplyShowHint;
  // Where and how the association writes (tests use a temporary folder).
  std::string AssociationProgramPath;  // empty: the running program
  std::string AssociationDataHome;     // empty: $XDG_DATA_HOME
  jv::ToolRunner AssociationRunner = jv::RunTool;
  jv::ToolFinder AssociationToolFinder = jv::ToolExists;

  // The picture of line type 6 (construction line), built once at creation.
  QImage LineType6Picture;
  static QImage ConstructionLinePicture(TColor temp);

  QTabWidget* PageControl = nullptr;
  QWidget *ViewTab = nullptr, *ColorTab = nullptr, *SystemTab = nullptr, *PrintTab = nullptr,
          *TabSheet11 = nullptr, *FoldaTab = nullptr, *DimTab = nullptr, *TextTab = nullptr,
          *ConvertTab = nullptr;
  QLabel* NextStartLabel = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // ViewTab
  QLabel *GridLabel = nullptr, *GridExplanationLabel = nullptr, *LangFileLabel = nullptr,
         *ZoomFacLabel = nullptr, *ZoomFacExpLabel = nullptr, *ScrollFacLabel = nullptr,
         *ScrollFacExpLabel = nullptr, *FontLabel = nullptr, *FontSizeLabel = nullptr;
  QLineEdit* GridEdit = nullptr;
  QComboBox* LangCombo = nullptr;
  QLineEdit* ZoomFacEdit = nullptr;
  QLineEdit* ScrollFacEdit = nullptr;
  TRadioGroup* PointSizeRadio = nullptr;
  QFontComboBox* FontCombo = nullptr;
  QLineEdit* FontFacEdit = nullptr;

  // ColorTab
  TColorButton *ScreenColorButton = nullptr, *TitleColorButton = nullptr, *TrapColorButton = nullptr,
               *HitColorButton = nullptr, *XorColorButton = nullptr, *BackPageColorButton = nullptr,
               *SeekColorButton = nullptr, *GridColorButton = nullptr, *TempColorButton = nullptr;
  QPushButton *BlackColorButton = nullptr, *InitColorButton = nullptr;
  QGroupBox* AutoColorGroupBox = nullptr;
  QLabel *LineColorLabel = nullptr, *LineColorExpLabel = nullptr, *DimColorLabel = nullptr,
         *TextColorLabel = nullptr, *SymbolSetColorLabel = nullptr, *ColorExplanationLabel1 = nullptr,
         *ColorExplanationLabel2 = nullptr, *ColorExplanationLabel3 = nullptr;
  QComboBox *AutoPenLineCombo = nullptr, *AutoPenDimCombo = nullptr, *AutoPenTextCombo = nullptr,
            *SymbolColorCombo = nullptr;

  // SystemTab
  TRadioGroup *AutoSaveRadio = nullptr, *PaperSizeRadio = nullptr, *PaperDirectionRadio = nullptr,
              *AutoPointRadio = nullptr;
  QPushButton *SetDxfButton = nullptr, *SetQx7Button = nullptr;

  // PrintTab
  TRadioGroup *PrintWidthFacRadio = nullptr, *PrintDimWidthFacRadio = nullptr;
  QLabel *PrintMoveXLabel = nullptr, *PrintMoveYLabel = nullptr;
  QLineEdit *PrintMoveXEdit = nullptr, *PrintMoveYEdit = nullptr;
  QCheckBox* ColorPrintCheck = nullptr;

  // TabSheet11 (hidden): print lengths of the line types
  QLineEdit *Dash1Edit = nullptr, *Dash2Edit = nullptr, *Dot1Edit = nullptr, *Dot2Edit = nullptr,
            *DashDot1Edit = nullptr, *DashDot2Edit = nullptr, *DashDot3Edit = nullptr,
            *DashDotDot1Edit = nullptr, *DashDotDot2Edit = nullptr, *DashDotDot3Edit = nullptr,
            *DashDotDotDot1Edit = nullptr, *DashDotDotDot2Edit = nullptr, *DashDotDotDot3Edit = nullptr;

  // FoldaTab
  QLabel *DrawFoldaLabel = nullptr, *DxfFoldaLabel = nullptr, *SymbolFoldaLabel = nullptr,
         *TitleFoldaLabel = nullptr, *NCFoldaLabel = nullptr;
  QLineEdit* JV1FolderEdit = nullptr;
  QLineEdit* DxfFolderEdit = nullptr;
  QLineEdit* SymbolFolderEdit = nullptr;
  QLineEdit* TitleFolderEdit = nullptr;

  // DimTab
  QLabel* DimLabels[7] = {};
  QLineEdit *ArrowLenEdit = nullptr, *ArrowWidthEdit = nullptr, *DimOutLenEdit = nullptr,
            *DimOverLenEdit = nullptr, *DimSpaceEdit = nullptr, *DimTextShiftEdit = nullptr,
            *DimDotDiaEdit = nullptr;
  TRadioGroup* DimExpRadio = nullptr;
  QCheckBox* DimSetCenterCheck = nullptr;

  // ConvertTab
  QGroupBox* DxfGroupBox = nullptr;
  QCheckBox *ReadLayerOpenCheck = nullptr, *DxfWriteTitleCheck = nullptr;
  QLabel* DxfTextFactorLabel = nullptr;
  QLineEdit* DxfTextFactorEdit = nullptr;

  // Script files; carried by the dialog, opened by nothing.
  THvOpenDialog* ScriptOpenDialog = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void ApplyCaptions();
  void ShowLoadedValues();
  void ChooseFolderInto(QLineEdit* edit);
  void AskColorSet(int textId, const TColor (&colors)[9], int autoPenLine, bool blackConvert);
  void Associate(jv::AssociationKind kind);
  QString shownFontFamily_;     // what FontCombo showed for FontName at the last load
  TColor lastChosenColor_ = 0;  // the colour dialog opens on it (black at first)
};

// The one settings store of the program (created second at start).
extern TConfigDlg* ConfigDlg;

// The choice 0-4 of CONFIG/AutoSave as dispatcher calls between backups.
int32_t BackupIntervalOf(int32_t autoSave);

// A line-type length as typed: within 0.1 to 100 (both included) it is kept,
// anything else, text that is no number included, gives 1.0.
double ParseLineTypeLength(const QString& text);
