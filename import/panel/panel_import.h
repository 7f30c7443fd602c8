#pragma once
// The transfer of the panel's records into a drawing: the work of
// TDrawForm::ImportFromPanel without the window, so that the readers' fuzz
// targets can run it after a read as the program does.
#include <cstddef>
#include <map>
#include <string>

#include "core/model/drawing.h"
#include "core/model/model_settings.h"
#include "import/panel/panel_store.h"

namespace jv {

struct PanelTransfer {
  size_t refusedByLayer = 0;  // records left out for want of a layer on the page
  // Everything of the read that gave no element, by kind: what the reader
  // and the store left out, and the records that gave none (of a kind the
  // drawing has no element for, or one it refused). A line too short and a
  // blank text draw nothing and are not counted, as on the engine's road.
  std::map<std::string, int> leftOut;
  bool shortened = false;  // texts or layer names cut to what a drawing keeps
};

// Turns the panel's records into elements of the drawing's current page,
// shifted by the source's extents (a JWW source: centred on the page,
// which takes its paper). In `layerMode` the page's layers are replaced by
// ones named like the source's, made on first use; otherwise every element
// goes on the current layer. A page left without a layer gets one.
PanelTransfer TransferPanelRecords(Drawing& d, const ModelSettings& rules, const TPanelStore& panel, bool layerMode);

}  // namespace jv
