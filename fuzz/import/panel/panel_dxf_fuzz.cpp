// The panel's DXF reader on arbitrary bytes, followed as in the program by
// the transfer of what it read into a drawing, also after a read that
// stopped at damage: each must stop, report or read, never crash, hang or
// grow without bound.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/model/pages_layers.h"
#include "import/panel/panel_dxf_reader.h"
#include "import/panel/panel_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPanelStore panel;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ReadPanelDxf(panel, in);
  jv::Drawing d;
  jv::NewDrawing(d, "fuzz.jv1", {});
  jv::TransferPanelRecords(d, {}, panel, true);
  return 0;
}
