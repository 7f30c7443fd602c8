// A DWG or engine-read DXF drawing as drawing elements, for a preview.
#pragma once

#include <string>

#include "core/model/drawing.h"

namespace jv::dwg {

// Reads the file through the engine and walks it into a new drawing of one
// page; false when the engine refuses the file. With `handBack`, false also
// where the opening of a drawing hands the file to the panel's reader (read
// short, copies of blocks past their bound, nothing in it), which sets it.
bool ReadEngineDrawing(const std::string& fileName, jv::Drawing& drawing, bool* handBack = nullptr);

}  // namespace jv::dwg
