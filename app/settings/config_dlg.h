#pragma once
// The settings dialog, whose one object is the settings store: every part
// reads the settings from its members, its colour table, its folder path
// functions or, for a few settings, the state of its controls. It loads
// them from Jorvak.ini when it is created, shown and confirmed.
#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

using TColor = int32_t;  // 0x00BBGGRR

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

  // ---- display of the loaded values --------------------------------------
  QLineEdit* GridEdit = nullptr;
  QLineEdit* FontFacEdit = nullptr;
  QLineEdit* JV1FolderEdit = nullptr;
  QLineEdit* DxfFolderEdit = nullptr;
  QLineEdit* SymbolFolderEdit = nullptr;
  QLineEdit* TitleFolderEdit = nullptr;
};

// The one settings store of the program (created second at start).
extern TConfigDlg* ConfigDlg;

// The choice 0-4 of CONFIG/AutoSave as dispatcher calls between backups.
int32_t BackupIntervalOf(int32_t autoSave);
