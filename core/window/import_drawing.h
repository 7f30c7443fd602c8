#pragma once
// The drawing an import of a file starts from (draw_form_files.cpp).
#include <string>

#include "core/model/drawing.h"
#include "core/model/model_settings.h"

namespace jv {

// A new drawing named after the file, its page after the file's name part.
void NewImportDrawing(Drawing& d, const std::string& fileName, const ModelSettings& s);

}  // namespace jv
