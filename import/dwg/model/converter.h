// The in-memory CAD drawing, as far as the entity classes read and change
// it: sections and tables, the walk state and the colour-index mapping.
#pragma once

#include <array>
#include <memory>

#include "import/dwg/model/geometry.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/layout_walk.h"
#include "import/dwg/model/table_items.h"

namespace jv::dwg {

enum TConvSection {
  csTables, csBlocks, csEntities, csLTypes, csLayers, csStyles, csDimStyles, csBlockRecords
};

class TcdDXFConverter {
 public:
  TcdDXFConverter();
  virtual ~TcdDXFConverter();
  TcdDXFConverter(const TcdDXFConverter&) = delete;
  TcdDXFConverter& operator=(const TcdDXFConverter&) = delete;

  // Colour index to colour value: 0 by block, 7 the foreground, 256 and
  // above by layer, a negative index unchanged, else the palette's colour.
  static int32_t IntToColor(int Index);

  // The tables, blocks and entities sections are made with the converter
  // and owned by it; the table slots point into the tables section.
  std::array<TcdDXFTable*, 8> Sections{};
  TcdImportMode ImportMode = TcdImportMode::imView;
  uint8_t Clipping = 0;
  TFRect ClipBox = BadRect();
  TcdCADIterate* Params = nullptr;
  int32_t CurrentPaperSpace = 0;
  const char* HeaderEnd = nullptr;
  std::unique_ptr<TcdDXFSortEntsTable> SortEntsTable;

 private:
  std::array<std::unique_ptr<TcdDXFSection>, 3> own_sections_;
};

}  // namespace jv::dwg
