#pragma once
// What the drawing window's display reads from outside itself: the settings
// it draws with (refreshed from the settings store on every full redraw when
// there is one) and the main window's switches and stage grid, which the
// main window hands over as small functions when it hosts the window. Unset
// functions read as "up", the CAD page and an empty grid.
#include "core/display/arrowheads.h"

#include <QRgb>

#include <array>
#include <functional>
#include <string>
#include <vector>

struct DisplaySettings {
  std::array<QRgb, 25> ColorTable{};
  std::string FontName;  // CP932
  int PointSize = 1;
  double Grid = 1.0;
  double FontFac = 1.0;
  bool ShowPaperSize = true;
  std::string TitleFolder;   // UTF-8 folder of the frame files
  std::string SymbolFolder;  // UTF-8 folder of the symbol files
  jv::DimensionSettings Dimensions;  // its FontFac is kept equal to FontFac
};

struct DisplayHost {
  std::function<bool()> GridSwitchDown;
  std::function<bool()> BackLayerColorDown;
  std::function<int()> MainPage;  // 0 CAD, 1 CAM, 2 VIEW
  // Column 0 of the stage grid's listed rows, in grid order.
  std::function<std::vector<int>()> ListedStages;
  std::function<void()> ClearStageGrid;
  // Completes the last stage and lists it in a new grid row.
  std::function<void(const std::string& caption, double startX, double startY, double endX, double endY)>
      AddStageRow;
  // The CAM page's detailed path display: the tool shown all along its moves.
  std::function<bool()> FinePathButtonDown;
  std::function<void(const std::string&)> ShowScaleText;
  std::function<void(const std::string&)> ShowElementCountText;
};

inline constexpr int kCadPage = 0;
inline constexpr int kCamPage = 1;
