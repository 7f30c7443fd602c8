// The panel's DXF reader on arbitrary bytes: it must stop, report or read,
// never crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "import/panel/panel_dxf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPanelStore panel;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ReadPanelDxf(panel, in);
  return 0;
}
