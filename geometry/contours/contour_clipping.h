// Cutting a contour with the links where it meets regions or another
// contour, keeping the parts on one side. The contour's edges stay as they
// are; its link list is rebuilt. The results are new contours of copies.
#pragma once

#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// The parts outside every region (ContourSets) of the list, pieces that
// meet end to start merged; returns out (created when null).
PtrList* ClipContourOutsideRegions(Contour* c, PtrList* regions, PtrList* out);
// The parts on t's left (inside t when it runs counter-clockwise).
PtrList* ClipContourInsideContour(Contour* c, Contour* t, PtrList* out);
