/*
 * Builds file paths from the stored folders and holds the program-wide settings pointer.
 */
#include "core/window/config_settings.h"

TConfigSettings* ConfigSettings = nullptr;

// An empty folder turns "a.jv1" into "/a.jv1", an absolute path.
std::string TConfigSettings::DrawingFolderPath(const std::string& name) const { return Jv1Folder + "/" + name; }
std::string TConfigSettings::SymbolFolderPath(const std::string& name) const { return SymbolFolder + "/" + name; }
std::string TConfigSettings::TitleFolderPath(const std::string& name) const { return TitleFolder + "/" + name; }
