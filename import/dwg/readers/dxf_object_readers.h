// Reader classes of the DXF object kinds that live in files of their own.
#pragma once

#include <memory>

#include "import/dwg/readers/dxf_reader.h"

namespace jv::dwg {

// HATCH: the boundary paths, pattern lines and fill of a hatch.
std::unique_ptr<TdxfEntity> NewHatchReader();

}  // namespace jv::dwg
