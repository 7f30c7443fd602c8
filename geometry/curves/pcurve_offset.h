// The offset of a pcurve by a signed distance (positive to the right of the
// direction of travel): each segment offset as an arc, neighbours joined by a
// tangent arc across a gap or cut at their crossing where they overlap. A
// join that cannot be made breaks the result into several pcurves.
#pragma once

#include "geometry/base/ptr_list.h"
#include "geometry/curves/bulge_arc.h"
#include "geometry/curves/pcurve.h"

// A new list of new PCurves (free with FreePCurveItem), the offsets of every
// piece in order; null when memory is exhausted.
PtrList* OffsetPCurve(const PCurve* pcurve, double dist);
// Appends the offset PCurves of one piece; returns how many (0 when a PCurve
// cannot be allocated).
int OffsetPCurvePiece(const PCurvePiece* piece, double dist, PtrList* out);
// Builds out (one vertex, room to grow) from source vertex first on; returns
// how many source vertices it consumed: all of them, or the segment index at
// which the next offset pcurve has to start (one more when a segment is
// dropped).
int OffsetPCurveChain(const PCurvePiece* piece, int first, double dist, PCurve* out);

// Cuts the end of prev and the start of next, in place, at their crossing:
// 1 done; 0 the crossings lie the wrong way round; -1 the cut would remove
// all of prev; -2 all of next; -3 they do not meet.
int TrimArcPair(ArcGeom* prev, ArcGeom* next);
