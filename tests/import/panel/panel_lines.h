#pragma once
// The line records of a panel, read back in order.
#include <vector>

#include "import/panel/panel_store.h"

struct PanelLine {
  double x1, y1, x2, y2;
};

inline std::vector<PanelLine> PanelLines(const TPanelStore& panel) {
  std::vector<PanelLine> out;
  for (int i = 0; i < panel.RecordLength(); ++i) {
    PanelLine l{};
    panel.ReadLine(i, l.x1, l.y1, l.x2, l.y2);
    out.push_back(l);
  }
  return out;
}
