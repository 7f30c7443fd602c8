// The reader of DXF pictures.
#include "import/dwg/readers/dxf_image.h"

namespace jv::dwg {

std::unique_ptr<TcdConverterReader> TcdDXFImage::CreateReader() {
  throw EInvalidGraphic("The DXF reader is not in this program yet");
}

}  // namespace jv::dwg
