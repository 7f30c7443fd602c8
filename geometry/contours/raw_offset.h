// The raw offset of one contour to the right of its direction of travel:
// edge copies with end caps, pieces cut at right turns and joined at left
// turns, per-piece edge offsets, bridges where the distance changes, and
// trimming of the raw result by a distance test against the source.
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/offset_options.h"

// Corner types written to Edge::corner for the joint at an edge's end.
inline constexpr std::uint8_t kCornerLeftTurn = 1;  // the offsets part: a join is needed
inline constexpr std::uint8_t kCornerSmooth = 2;
inline constexpr std::uint8_t kCornerRightTurn = 3;  // the offsets overlap: cut here

inline constexpr std::uint32_t kEdgeRoleStartCap = 0x400;
inline constexpr std::uint32_t kEdgeRoleEndCap = 0x800;

// records gets {copy, distance} for copies whose source edge has an override.
PtrList* CopyEdgesForOffset(Contour* s, double d, const PtrList* overrides, PtrList* records);
std::uint8_t ClassifyCorner(Edge* a, Edge* b, Point2* tangentOut, Point2* tangentIn);
// Consumes the copy list; pieceRecords gets {piece, distance} where it differs from d.
PtrList* SplitForOffset(Contour* s, PtrList* copies, double d, PtrList* records,
                        PtrList* pieceRecords);
// Consumes the pieces list (freeing pieces left without edges).
PtrList* OffsetPieces(PtrList* pieces, double distance, const OffsetOptions* options,
                      const PtrList* pieceRecords);
void JoinDistanceSteps(PtrList* offsetPieces, bool closed, double d, const OffsetOptions* options,
                       const PtrList* pieceRecords);
void BuildDistanceStep(Contour* a, Contour* b, double da, double db, const OffsetOptions* options);
void TrimRawOffset(Contour* s, double distance, const OffsetOptions* options,
                   PtrList* offsetPieces);
// With a source, runs whose middle lies nearer to it than the distance are
// left out (overrides of the distance want none given).
PtrList* AssembleOffsetPieces(PtrList* offsetPieces, PtrList* out, const Contour* source = nullptr,
                              double distance = 0);
std::uint8_t IsAtOffsetDistance(const Contour* s, double d, const OffsetOptions* options,
                                const Point2* p);
// The same for many points against one source.
std::uint8_t AtOffsetDistance(const NearestLocator& s, double d, const OffsetOptions* options, const Point2* p);
