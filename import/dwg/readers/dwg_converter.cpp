/*
 * Prepares the named sections and tables of the converter at construction, and raises its stop
 * flag before the base class handles a stop.
 */
#include "import/dwg/readers/dwg_converter.h"

namespace jv::dwg {

TcdDWGConverter::TcdDWGConverter(const std::string& Name) : TcdDXFConverter(Name) {
  // The base constructor only ran its own Initialize.
  Initialize(Name);
}

void TcdDWGConverter::Initialize(const std::string& Name) {
  TcdDXFConverter::Initialize(Name);
  static constexpr const char* kSections[] = {"TABLES", "BLOCKS", "ENTITIES", "LTYPE", "LAYERS", "STYLE",
                                              "DIMSTYLE"};
  // The section number indexes the names directly, so their order must follow the cs constants.
  // Sections up to csEntities are only named if present; later ones are created under TABLES when
  // missing.
  for (int s = csTables; s <= csDimStyles; ++s) {
    if (s > csEntities && !Sections[s]) {
      auto* table = static_cast<TcdDXFTable*>(NewEntity(Sections[csTables], CreateEntity<TcdDXFTable>));
      Sections[s] = table;
    }
    if (Sections[s]) Sections[s]->Name = kSections[s];
  }
}

void TcdDWGConverter::StopLoading() {
  Stopped = true;
  TcdDXFConverter::StopLoading();
}

}  // namespace jv::dwg
