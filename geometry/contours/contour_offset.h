// Offsetting regions and single contours by a signed distance (positive to
// the right of travel: a counter-clockwise boundary grows), with the
// results grouped into regions again.
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/offset_options.h"

// Appends the resulting regions to out (created when null); returns out.
PtrList* OffsetContours(ContourSet* set, double distance, const OffsetOptions* options,
                        PtrList* out);
// Appends the result contours to out (created when null); null when the
// contour has no edges or memory runs out.
PtrList* OffsetSingleContour(Contour* contour, double distance, const OffsetOptions* options,
                             PtrList* out);
// Offsets the first contour only and keeps copies of the others.
PtrList* OffsetOuterContour(ContourSet* set, double distance, const OffsetOptions* options,
                            PtrList* out);
// Frees the contours of main (the list stays the caller's) and of side.
PtrList* CombineOffsetResults(PtrList* main, bool firstClosed, PtrList* out, PtrList* side);
bool IsValidOffsetResult(const Contour* source, const Contour* result, double d,
                         const OffsetOptions* options);

PtrList* OffsetContourList(PtrList* contours, double d, const OffsetOptions* options,
                           PtrList* out);
PtrList* OffsetContourSets(PtrList* sets, double d, const OffsetOptions* options, PtrList* out);
