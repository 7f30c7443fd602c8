// Loads the input as DXF text, its ACIS bodies included, and walks the
// drawing with inserts expanded.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "import/dwg/readers/dxf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  jv::dwg::TcdDXFConverter conv;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    jv::dwg::ReadDXFStream(conv, in);
  } catch (const jv::dwg::EdxfError&) {
  }
  jv::dwg::TcdCADIterate params;
  conv.ExpandInserts = 1;
  conv.Iterate([](void*, jv::dwg::TcdDXFEntity*) {}, nullptr, params);
  return 0;
}
