// Which drawing routine each entity class has. An entity without one is
// left out of the extents, so every class the picture can draw gets its
// mark when it is created.
#pragma once

#include "import/dwg/model/entity.h"

namespace jv::dwg {

enum class TcdDrawRoutine {
  None, Line, Solid, Circle, Arc, Polyline, Spline, Insert, Text, Face, Point, Hatch,
  RasterImage, Viewport, Leader, ACIS, FlatPoly, OleFrame, FlatHatch
};

// The routine of the entity's class, else of its nearest ancestor that
// has one.
TcdDrawRoutine DrawRoutineOf(const TcdDXFEntity& Entity);
// The draw event that stands for a routine; None gives an empty event.
// The painting itself is the pictures' display side.
TcdDrawEvent DrawEventOf(TcdDrawRoutine Routine);
// OnDraw := the event of the entity's routine.
void SetDraw(TcdDXFEntity& Entity);

}  // namespace jv::dwg
