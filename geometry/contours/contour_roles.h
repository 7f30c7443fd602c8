// Role marks on edges, attribute marks on contours, and contour boxes.
#pragma once

#include <cstdint>

#include "geometry/base/box2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Every edge becomes boundary (island) only: the other of the two roles is
// cleared.
void MarkSetBoundary(ContourSet* set);
void MarkSetIsland(ContourSet* set);
void ClearSetRoles(ContourSet* set);
void AddRoleToSet(ContourSet* set, std::uint32_t mask);
void AddRoleToContours(const PtrList* contours, std::uint32_t mask);
void AddRoleToContour(Contour* c, std::uint32_t mask);
void AddRoleToEdges(const PtrList* edges, std::uint32_t mask);
Edge* FindContourEdgeWithRole(const Contour* c, std::uint32_t mask);
Edge* FindSetEdgeWithRole(const ContourSet* set, std::uint32_t mask);
void AddAttributeToSet(ContourSet* set, std::uint32_t mask);
void ClearSetAttributes(ContourSet* set);

// The union of the edge curves' boxes; a contour without edges keeps its box.
void RecomputeContourBox(Contour* c);
// The union of the contours' boxes; out untouched for an empty list.
void BoxOfContours(const PtrList* contours, Box2* out);
