#pragma once
// The settings the drawing window, the commands and CAM read from the
// settings store. The settings dialog is that store: it derives from this
// record, loads it from the ini file and answers the two settings that are
// the state of its own check boxes.
#include <cstdint>
#include <string>

using TColor = int32_t;  // 0x00BBGGRR

// The sixteen drawing colours (colour indexes 0-15); never changed.
inline constexpr TColor kDrawingColors[16] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF,
                                              0xFFFF00, 0xFFFFFF, 0x8000C0, 0x4080C0, 0x0080FF, 0x80C080,
                                              0xFF8000, 0xFF4080, 0xC0C0C0, 0x808080};

class TConfigSettings {
 public:
  virtual ~TConfigSettings() = default;

  // Folder + "/" + name, with no check of either (UTF-8 paths).
  std::string DrawingFolderPath(const std::string& name) const;
  std::string SymbolFolderPath(const std::string& name) const;
  std::string TitleFolderPath(const std::string& name) const;

  // The "show paper size" and "ask the text angle" check boxes; off when no
  // dialog stands behind the record.
  virtual bool ShowPaperSizeChecked() const { return false; }
  virtual bool TextAngleQueryChecked() const { return false; }

  double ZoomFac = 1.5;
  int32_t ScrollFac = 150;
  int32_t PointSize = 1;
  std::string Language;  // file name in the Lang folder (UTF-8)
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
};

// The program's settings store (the settings dialog once it is created);
// null before, and the readers keep their defaults then.
extern TConfigSettings* ConfigSettings;
