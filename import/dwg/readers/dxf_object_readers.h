// Reader classes of the DXF object kinds that live in files of their own.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "import/dwg/readers/dxf_reader.h"

namespace jv::dwg {

// HATCH: the boundary paths, pattern lines and fill of a hatch.
std::unique_ptr<TdxfEntity> NewHatchReader();
// SECTION and TABLE.
std::unique_ptr<TdxfEntity> NewTableReader();
// The terminators SEQEND, ENDSEC, ENDTAB, ENDBLK and EOF.
std::unique_ptr<TdxfEntity> NewSeqendReader();

// Group values without the blanks around them, and upper-cased (ASCII).
std::string DxfTrimmed(std::string_view S);
std::string DxfUpper(std::string S);

}  // namespace jv::dwg
