// What of a raw offset cannot belong to the offset, cut away before its
// pieces are linked. The trimming links every crossing of every piece with
// every other and measures each link against the source. Along a run of
// many short lines turning right whose offset nearly closes up (a circle
// or a rounded corner drawn as lines, a hair larger than the distance) each
// offset line crosses nearly every other one: half a million crossings for
// a thousand lines, each put in order along its piece, and minutes of work.
#pragma once

#include "geometry/base/ptr_list.h"

// Where the source turns right, the offsets (to the right) of the two lines
// meeting there overlap, and the raw offset is cut into pieces there. Where
// the part of each beyond their crossing lies nearer to the other's source
// line than the distance, nothing of it belongs to the offset: the two are
// cut at the crossing and go on as one piece, as where the source turns
// left. offsetPieces: the raw offset's pieces (Contour) in the order of the
// source, offset to the right by distance; with a closed source the last
// piece's end meets the first piece's start. Pieces joined into another
// are freed and taken off the list.
void CutRightTurnOverlaps(PtrList* offsetPieces, bool closed, double distance);
