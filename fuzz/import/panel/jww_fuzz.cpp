// The JWW reader and import on arbitrary bytes: they must report or read,
// never crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <span>

#include "import/panel/jww_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TJwwDrawing drawing;
  if (JwwReadBytes(std::span<const uint8_t>(data, size), drawing) == JwwResult::Read) {
    TPanelStore panel;
    ImportJww(panel, drawing);
  }
  return 0;
}
