// Links from the intersections of contours: crossings, touching points and
// the ends of stretches two contours share.
#pragma once

#include <cstdint>

#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Junction flags of two contours that follow each other in a chain.
inline constexpr std::uint32_t kJunctionLastToFirst = 1;  // A's last edge meets B's first
inline constexpr std::uint32_t kJunctionFirstToLast = 2;  // A's first edge meets B's last

// The links of the hits (CurveHits, in order) of two edges' curves.
int LinkEdgeHits(Edge* e1, Edge* e2, std::uint32_t junction, const PtrList* hits);
// Links of every edge of a with every edge of b (a contour with itself:
// each edge with itself and every later edge); hits is scratch space and
// left empty. Returns the number of hits that made links.
int LinkContourPair(Contour* a, Contour* b, std::uint32_t junction, PtrList* hits);
int LinkContourWithList(Contour* c, ContourSet* set, PtrList* hits);
void LinkContourList(PtrList* contours, bool withSelf, bool closed);
void LinkSets(ContourSet* a, ContourSet* b);
