#pragma once
// The polyline class of DWG drawings: their vertices carry no elevation of
// their own.

#include <memory>

#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

class TcdDWGPolyline : public TcdDXFPolyline {
  JV_CAD_CLASS(TcdDWGPolyline)
 public:
  // A vertex taken at Z 0 lies at the polyline's elevation.
  bool AddEntity(std::unique_ptr<TcdDXFEntity>& Child) override;
};

}  // namespace jv::dwg
