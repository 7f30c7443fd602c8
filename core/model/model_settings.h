// The settings and pen values that the drawing's rules read. The window
// fills it from the settings store and the main window's pen before a call.
#pragma once

#include <string>

namespace jv {

struct ModelSettings {
  int PenColor = -1;     // the main window's pen colour; -1 = automatic
  int AutoPenLine = 0;   // automatic colours of lines, dimensions and texts
  int AutoPenDim = 3;
  int AutoPenText = 12;
  int PaperSize = 4;     // paper of new pages: 3 A3, 4 A4
  bool PaperDirection = true;  // orientation of new pages: true portrait
  bool WhiteConvertCheck = true;  // readers turn white (7) into AutoPenLine
  bool BlackConvertCheck = true;  // readers turn black (0) into AutoPenLine
  std::string FontName;      // font face of the settings
  std::string FontBoxName;   // font face shown in the main window's font box
  bool operator==(const ModelSettings&) const = default;
};

}  // namespace jv
