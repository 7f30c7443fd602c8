#pragma once
// The sibling product's version-4 drawings (".qx4") for the open dialog's
// preview: the records of the element stream and, for the first page, the
// drawing frame from its title file ("HVTITLE V4").
#include <cstdint>
#include <span>
#include <string>

#include "import/panel/panel_store.h"
#include "import/panel/preview_files.h"

// Adds the file's records to `panel` without emptying it. The result is ""
// when the stream was read to its end or to a type it does not list, else
// the failure text ("QX4 Read Error Line is : " and the count of points,
// lines, circles and arcs added, or "MathError"); what was added stays.
std::string ReadQx4Preview(TPanelStore& panel, std::span<const uint8_t> bytes, bool firstPageOnly,
                           const TPreviewFileLookup& titleFiles);
