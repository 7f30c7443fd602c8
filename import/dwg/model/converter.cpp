#include "import/dwg/model/converter.h"

namespace jv::dwg {

TcdDXFConverter::TcdDXFConverter() {
  for (int s : {csTables, csBlocks, csEntities}) {
    own_sections_[s] = std::make_unique<TcdDXFSection>();
    own_sections_[s]->Converter = this;
    Sections[s] = own_sections_[s].get();
  }
}

TcdDXFConverter::~TcdDXFConverter() = default;

int32_t TcdDXFConverter::IntToColor(int Index) {
  if (Index < 0) return Index;
  if (Index == 0) return clByBlock;
  if (Index == 7) return clNone;
  if (Index >= 256) return clByLayer;
  return static_cast<int32_t>(CADPalette()[Index]);
}

}  // namespace jv::dwg
