// A DWG or engine-read DXF drawing as drawing elements, for a preview.
#pragma once

#include <string>

#include "core/model/drawing.h"

namespace jv::dwg {

// Reads the file through the engine and walks it into a new drawing of one
// page; false when the engine refuses the file.
bool ReadEngineDrawing(const std::string& fileName, jv::Drawing& drawing);

}  // namespace jv::dwg
