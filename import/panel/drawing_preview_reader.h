#pragma once
// Native drawings (".jv1") and the sibling product's QX7 drawings (".qx7")
// for the open dialog's preview: the elements of the first page on the
// panel layer "Page0" and that page's frame, from its frame file (native)
// or title file (QX7), in colour 14 on the layer with the empty name.
#include <cstdint>
#include <span>

#include "core/files/record_head.h"
#include "import/panel/panel_store.h"
#include "import/panel/preview_files.h"

struct TDrawingPreviewResult {
  // False when the file ended inside a record's texts or payload (or before
  // the end of its header); what was added before stays.
  bool complete = true;
  // The element kind that ended the reading because the format does not
  // list it, or -1.
  int unlistedKind = -1;
};

// Adds the file's records to `panel` without emptying it. A curve or
// hatching whose count does not fit the bytes left ends the reading, as
// complete, with what was read before it.
TDrawingPreviewResult ReadDrawingPreview(TPanelStore& panel, std::span<const uint8_t> bytes, jv::HeadFormat format,
                                         const TPreviewFileLookup& frameFiles);
