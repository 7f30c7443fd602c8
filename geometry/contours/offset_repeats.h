// Offsets repeated step by step, and the shapes built from single offsets:
// the slot around a line and the bands along a contour's edges.
#pragma once

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/offset_options.h"

// slots[0] = a copy, slots[i] = the offset of slots[i-1]; where an offset
// gives several contours, the one that lies |d| beside the previous one at
// both ends is taken. Returns count, i when slot i got nothing, or -i when
// none of its results matched.
int RepeatContourOffset(const Contour* c, double d, int count, const OffsetOptions* options,
                        Contour** slots);
// lists[0] holds a copy, lists[i] the offsets of the contours of lists[i-1];
// returns the index of the first empty list, else count.
int RepeatContourListOffset(const Contour* c, double d, int count, const OffsetOptions* options,
                            PtrList** lists);
// The slot of width 2|d| around the segment a-b, closed by half circles.
Contour* SlotContour(const Point2* a, const Point2* b, double d);
// Builds the band of every edge (its curve, its offset by d and the lines
// between their ends), unites the bands and discards the union; out is
// returned unchanged.
PtrList* BuildEdgeBands(const Contour* c, double d, PtrList* out);
