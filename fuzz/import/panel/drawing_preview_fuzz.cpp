// The native and QX7 preview readers on arbitrary bytes, with a frame file
// taken from the same bytes: they must stop or report, never crash, hang
// or grow without bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/panel/drawing_preview_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const TPreviewFileLookup frames = [&](const std::string&) { return bytes; };
  for (auto format : {jv::HeadFormat::Native, jv::HeadFormat::Qx7}) {
    TPanelStore panel;
    ReadDrawingPreview(panel, bytes, format, frames);
  }
  return 0;
}
