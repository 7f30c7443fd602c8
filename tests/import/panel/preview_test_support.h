#pragma once
// What the preview reader tests share: the heads of the panel's records,
// read back through the store's public reading operations.
#include <string>
#include <vector>

#include "import/panel/panel_store.h"

namespace preview_test {

struct Head {
  TEntitie kind;
  int style, width, color;
  std::string layer;
};

inline std::vector<Head> Heads(const TPanelStore& panel) {
  std::vector<Head> out;
  for (int32_t i = 0; i < panel.RecordLength(); ++i) {
    int kind = 0, style = 0, width = 0, color = 0;
    std::string layer;
    panel.ReadHeader(i, kind, style, width, color, layer);
    out.push_back({static_cast<TEntitie>(kind), style, width, color, layer});
  }
  return out;
}

inline std::vector<TEntitie> Kinds(const TPanelStore& panel) {
  std::vector<TEntitie> out;
  for (const Head& h : Heads(panel)) out.push_back(h.kind);
  return out;
}

}  // namespace preview_test
