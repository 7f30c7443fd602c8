// The symbol preview readers on arbitrary bytes: they must stop, never
// crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <span>

#include "import/panel/symbol_preview_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  for (auto format : {TSymbolPreviewFormat::Native, TSymbolPreviewFormat::Sibling7, TSymbolPreviewFormat::SiblingOld}) {
    TPanelStore panel;
    ReadSymbolPreview(panel, bytes, format);
  }
  return 0;
}
