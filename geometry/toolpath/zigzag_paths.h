// The chains of edges a zigzag pocket produces: pieces appended where they
// continue the last chain, chains merged where they meet, and the mirrored
// copies of chains.
#pragma once

#include <cstdint>

#include "geometry/base/affine.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Marks the last piece of a chain as a connection that may be taken back.
inline constexpr std::uint32_t kZigzagTakeBack = 0x800;

// Adds the edge (taken over) to the last chain of paths when that chain ends
// where the edge starts, else as a new chain. A take-back connection that
// starts where the edge starts is dropped first. False when memory ran out
// (the edge is then freed).
bool AppendEdgeToPath(PtrList* paths, Edge* edge);
// Joins chains that meet end to start (or end to end, the later one
// reversed) until nothing changes.
void MergePaths(PtrList* paths);

// The identity with x mirrored for type 1 and y mirrored for type 3.
AffineTransform MirrorTransform(int type);
// The contour mirrored by type, reversed for types 1 and 3 so that its
// orientation stays.
Contour* MirrorContourByType(Contour* contour, int type);
// Every edge of the contour, mirrored by type, added to paths; the emptied
// contour record is freed.
void AppendContourEdges(PtrList* paths, Contour* contour, int type);
// The contours forwards (types 0 and 2) or backwards (types 1 and 3), each
// passed to AppendContourEdges; the list is left empty.
void AppendMirroredContours(PtrList* paths, const Point2* point, PtrList* contours, int type);
