// The QX4 preview reader on arbitrary bytes, with a title file taken from
// the same bytes: it must stop or report, never crash, hang or grow
// without bound.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "import/panel/qx4_preview_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  TPanelStore panel;
  ReadQx4Preview(panel, bytes, (size & 1) != 0, [&](const std::string&) { return bytes; });
  return 0;
}
