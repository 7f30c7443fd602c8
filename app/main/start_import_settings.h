#pragma once
// What File ▸ Open's import of a drawing named at the start will use, known
// before the windows exist.
#include <string>

#include "import/dwg/drawing/early_import.h"

// Read from the settings file as the settings dialog reads it, the font box
// showing the settings' face, and Shift as it is held now.
jv::dwg::EngineImportSettings ImportSettingsAtStart(const std::string& iniFileName);
