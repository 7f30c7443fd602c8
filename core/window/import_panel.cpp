/*
 * Both read calls empty the layer list, put the format's name into the error text and return false
 * without using the file name.
 */
#include "core/window/import_panel.h"

namespace {
bool NotReadableYet(const char* format, std::string& error) {
  error = std::string(format) + ": this format cannot be read yet";
  return false;
}
}  // namespace

void TCADPanel::Clear() { layers_.clear(); }

bool TCADPanel::ReadDXF(const std::string&, std::string& error) {
  Clear();
  return NotReadableYet("DXF", error);
}

bool TCADPanel::ReadJWW(const std::string&, std::string& error) {
  Clear();
  return NotReadableYet("JWW", error);
}
