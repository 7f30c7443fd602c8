// Loads the input as DXF text, its ACIS bodies included, and walks the
// drawing with inserts expanded.
#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "import/dwg/readers/dxf_reader.h"

namespace {

void Load(const std::string& text) {
  jv::dwg::TcdDXFConverter conv;
  std::istringstream in(text);
  try {
    jv::dwg::ReadDXFStream(conv, in);
  } catch (const jv::dwg::EdxfError&) {
  }
  jv::dwg::TcdCADIterate params;
  conv.ExpandInserts = 1;
  conv.Iterate([](void*, jv::dwg::TcdDXFEntity*) {}, nullptr, params);
}

}  // namespace

// The font library keeps what its first use sets up until it is finished:
// that is done before the runs and released at the end, so that the leak
// check sees only the reader's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Load("0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\nA\n40\n1\n0\nMTEXT\n1\nB\n40\n1\n0\nENDSEC\n0\nEOF\n");
  std::atexit([] { FcFini(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Load(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
