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
#include <memory>
#include <string>

#include "app/settings/file_association.h"
#include "core/window/config_settings.h"
#include "core/model/model_settings.h"
#include "platform/ini/ini_file.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TConfigWrites;
class TColorButton;
class THvOpenDialog;
class TRadioGroup;

// The rules an import follows, read from the settings file with the
// dialog's own keys and defaults (the font box showing the settings' face).
jv::ModelSettings ImportRulesFromIni(const jv::TIniFile& ini);
// Whether a read opens the file's layers, as the settings file says.
bool ReadLayerOpenFromIni(const jv::TIniFile& ini);

class TConfigDlg : public QDialog, public TConfigSettings {
 public:
  // programFolder ends in '/'; the ini file is programFolder + "Jorvak.ini".
  explicit TConfigDlg(std::string programFolder, QWidget* parent = nullptr);
  // The global store is forgotten with its object, so nothing reads a
  // deleted store.
  ~TConfigDlg() override;

  // ---- settings store -----------------------------------------------------
  void LoadSettings();
  void LoadQuickTexts();

  std::string ProgramFolder;  // ends in '/'
  std::string IniFileName;

  // The state of the check boxes of the same names.
  bool ShowPaperSizeChecked() const override;
  bool TextAngleQueryChecked() const override;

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

  // Script files; carried by the dialog, opened by nothing. Made at its
  // first use: a file dialog reads its folder when made, which every start
  // paid for.
  THvOpenDialog* ScriptOpenDialog();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void ApplyCaptions();
  void ShowLoadedValues();
  void ChooseFolderInto(QLineEdit* edit);
  void AskColorSet(int textId, const TColor (&colors)[9], int autoPenLine, bool blackConvert);
  void Associate(jv::AssociationKind kind);
  THvOpenDialog* scriptOpenDialog_ = nullptr;
  QString shownFontFamily_;     // what FontCombo showed for FontName at the last load
  // The settings file as the last load read it, and what OK would write
  // for the fields as that load showed them: OK writes what the user
  // changed since, over what the file holds by then.
  std::shared_ptr<const jv::TIniFile> settingsRead_;
  void RememberShownSettings();
  bool GatherWrites(TConfigWrites& writes);  // false when a field was refused (and said)
  std::shared_ptr<const TConfigWrites> shownSettings_;
  TColor lastChosenColor_ = 0;  // the colour dialog opens on it (black at first)
};

// The one settings store of the program (created second at start).
extern TConfigDlg* ConfigDlg;

// The choice 0-4 of CONFIG/AutoSave as dispatcher calls between backups.
int32_t BackupIntervalOf(int32_t autoSave);
