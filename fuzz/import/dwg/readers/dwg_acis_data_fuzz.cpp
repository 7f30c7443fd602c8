// Reads the input as the ACIS data of a DWG object and builds the body's
// wireframe from what it gives.
#include <cstddef>
#include <cstdint>

#include "import/dwg/model/converter.h"
#include "import/dwg/readers/dwg_acis_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  jv::dwg::TdwgBits bits({data, size});
  const jv::dwg::TdwgACISData acis = jv::dwg::ReadACISData(bits, bits.EndPos());
  jv::dwg::ScanRegionHandles(bits, bits.EndPos());
  jv::dwg::TcdDXFConverter conv;
  jv::dwg::TcdDXF3dSolid solid;
  solid.SATText = acis.Text;
  solid.Loaded(&conv);
  return 0;
}
