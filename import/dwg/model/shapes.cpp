/*
 * Looks up a shape's font by file name on load; without a converter or name, Font stays unchanged.
 */
#include "import/dwg/fonts/shx_text_layout.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

void TcdDXFShape::Loaded(TcdDXFConverter* Converter) {
  TcdDXFPenLine::Loaded(Converter);
  if (Converter && !FileName.empty()) Font = Converter->GetSHXFonts().ShapeFileByName(FileName);
}

}  // namespace jv::dwg
