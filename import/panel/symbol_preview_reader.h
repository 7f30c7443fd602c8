#pragma once
// Symbol files for the open dialog's preview: the native symbol file
// ("JORVAK SYM1", ".jvs"), the sibling product's version-7 symbol file
// ("HVSYMBOL V7", ".hs7") and its older one ("HVSYMBOL V1" and "V2",
// ".hvs"). Figures keep their symbol coordinates and go to the layer with
// the empty name with width code 1.
#include <cstdint>
#include <span>

#include "import/panel/panel_store.h"

enum class TSymbolPreviewFormat { Native, Sibling7, SiblingOld };

struct TSymbolPreviewResult {
  bool accepted = false;  // the magic is one the format takes
  bool cutShort = false;  // the file ended inside a text
};

// Adds the file's figures to `panel`; a wrong magic adds nothing. A record
// cut by the end of the file ends the reading.
TSymbolPreviewResult ReadSymbolPreview(TPanelStore& panel, std::span<const uint8_t> bytes,
                                       TSymbolPreviewFormat format);
