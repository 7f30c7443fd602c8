/*
 * Sets, clears and looks up bit marks on the edges and contours of a set, and rebuilds bounding
 * boxes. The set functions for edge roles walk the contours and then their edges through one
 * helper, while the list and single-contour variants pass down to AddRoleToEdges. Boxes build
 * upward: RecomputeContourBox reads the curves' boxes and BoxOfContours reads the stored contour
 * boxes, so once curves have moved the first has to run before the second.
 */
#include "geometry/contours/contour_roles.h"

#include "geometry/contours/edge_query.h"

namespace {

template <class Fn>
void ForEachSetEdge(const ContourSet* set, Fn fn) {
  if (!set) return;
  for (void* c : PtrItems(set->contours))
    for (void* e : PtrItems(static_cast<Contour*>(c)->edges)) fn(static_cast<Edge*>(e));
}

}  // namespace

// Both bits are cleared before one is set, which keeps the two roles exclusive; the edge's other
// role bits stay.
void MarkSetBoundary(ContourSet* set) {
  ForEachSetEdge(set, [](Edge* e) {
    e->roles = (e->roles & ~(kEdgeRoleBoundary | kEdgeRoleIsland)) | kEdgeRoleBoundary;
  });
}

void MarkSetIsland(ContourSet* set) {
  ForEachSetEdge(set, [](Edge* e) {
    e->roles = (e->roles & ~(kEdgeRoleBoundary | kEdgeRoleIsland)) | kEdgeRoleIsland;
  });
}

void ClearSetRoles(ContourSet* set) {
  ForEachSetEdge(set, [](Edge* e) { e->roles = 0; });
}

void AddRoleToSet(ContourSet* set, std::uint32_t mask) {
  ForEachSetEdge(set, [mask](Edge* e) { e->roles |= mask; });
}

void AddRoleToEdges(const PtrList* edges, std::uint32_t mask) {
  for (void* e : PtrItems(edges)) static_cast<Edge*>(e)->roles |= mask;
}

void AddRoleToContour(Contour* c, std::uint32_t mask) {
  if (c) AddRoleToEdges(c->edges, mask);
}

void AddRoleToContours(const PtrList* contours, std::uint32_t mask) {
  for (void* c : PtrItems(contours)) AddRoleToContour(static_cast<Contour*>(c), mask);
}

Edge* FindContourEdgeWithRole(const Contour* c, std::uint32_t mask) {
  return FindEdgeWithRole(c, mask);
}

// Stops at the first edge in list order that shares a bit with the mask, so a mask of 0 finds
// nothing.
Edge* FindSetEdgeWithRole(const ContourSet* set, std::uint32_t mask) {
  if (!set) return nullptr;
  for (void* c : PtrItems(set->contours))
    if (Edge* e = FindEdgeWithRole(static_cast<Contour*>(c), mask)) return e;
  return nullptr;
}

void AddAttributeToSet(ContourSet* set, std::uint32_t mask) {
  if (!set) return;
  for (void* c : PtrItems(set->contours)) static_cast<Contour*>(c)->attributes |= mask;
}

void ClearSetAttributes(ContourSet* set) {
  if (!set) return;
  for (void* c : PtrItems(set->contours)) static_cast<Contour*>(c)->attributes = 0;
}

void RecomputeContourBox(Contour* c) {
  if (!c) return;
  bool first = true;
  for (void* item : PtrItems(c->edges)) {
    const Curve* curve = static_cast<Edge*>(item)->curve;
    if (!curve) continue;
    // The first curve replaces the old box instead of extending it; otherwise a contour that moved
    // or shrank would keep its former extent.
    if (first) c->box = curve->box;
    else ExtendBoxByBox(&c->box, &curve->box);
    first = false;
  }
}

void BoxOfContours(const PtrList* contours, Box2* out) {
  if (!out) return;
  bool first = true;
  for (void* item : PtrItems(contours)) {
    const Box2& b = static_cast<Contour*>(item)->box;
    if (first) *out = b;
    else ExtendBoxByBox(out, &b);
    first = false;
  }
}
