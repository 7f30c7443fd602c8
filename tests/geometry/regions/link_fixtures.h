// Contours and link queries shared by the link tests.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"
#include "geometry/regions/link.h"
#include "tests/geometry/contours/contour_fixtures.h"

// The rectangle (x0,y0)-(x1,y1) from (x0,y0), counter-clockwise or clockwise.
inline Contour* Rect(double x0, double y0, double x1, double y1, bool ccw = true) {
  if (ccw)
    return ContourOf({LineEdge(x0, y0, x1, y0), LineEdge(x1, y0, x1, y1), LineEdge(x1, y1, x0, y1),
                      LineEdge(x0, y1, x0, y0)});
  return ContourOf({LineEdge(x0, y0, x0, y1), LineEdge(x0, y1, x1, y1), LineEdge(x1, y1, x1, y0),
                    LineEdge(x1, y0, x0, y0)});
}

inline std::vector<Link*> LinksOf(const Contour* c) {
  std::vector<Link*> out;
  for (void* item : PtrItems(c->links)) out.push_back(static_cast<Link*>(item));
  return out;
}

inline Link* LinkAt(const Contour* c, double x, double y) {
  for (Link* l : LinksOf(c))
    if (std::abs(l->point.x - x) < 1e-9 && std::abs(l->point.y - y) < 1e-9) return l;
  return nullptr;
}

// The link at the point that carries the flags.
inline Link* LinkWithFlags(const Contour* c, double x, double y, std::uint32_t flags) {
  for (Link* l : LinksOf(c))
    if (std::abs(l->point.x - x) < 1e-9 && std::abs(l->point.y - y) < 1e-9 &&
        (l->flags & flags) == flags)
      return l;
  return nullptr;
}

inline PtrList* ListOf(std::initializer_list<void*> items) {
  PtrList* list = NewPtrList();
  for (void* item : items) AppendPtrListItem(list, item);
  return list;
}

// Frees a list of contours with the contours.
inline void FreeContourList(PtrList* list) { FreePtrListAndItems(list, FreeContourItem); }
