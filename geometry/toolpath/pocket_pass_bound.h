// How many rings or passes a pocket of a list of tool-centre regions can
// need at a step-over, known before any of them is made, so that a pocket
// too fine to write in reasonable time can be refused up front.
#pragma once

#include "geometry/base/ptr_list.h"

// Rings: no region holds more rings than the widest disk inside it is
// step-overs wide. Passes: a zigzag's passes are its regions' heights in
// step-overs. Both summed over the regions (a PtrList of ContourSet).
double PocketRingBound(const PtrList* regions, double stepOver);
double PocketPassBound(const PtrList* regions, double stepOver);
