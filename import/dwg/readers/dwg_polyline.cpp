/*
 * Lifts vertices at Z 0 to their polyline's elevation once the base class has accepted them.
 */
#include "import/dwg/readers/dwg_polyline.h"

namespace jv::dwg {

bool TcdDWGPolyline::AddEntity(std::unique_ptr<TcdDXFEntity>& Child) {
  // Looked up first, as the base class may empty Child.
  auto* vertex = As<TcdDXFVertex>(Child.get());
  if (!TcdDXFPolyline::AddEntity(Child)) return false;
  if (vertex && vertex->Point.Z == 0) vertex->Point.Z = Point1.Z;
  return true;
}

}  // namespace jv::dwg
