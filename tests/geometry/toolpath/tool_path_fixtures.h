// Small helpers for tool path tests: ownership and the kind sequence.
#pragma once

#include <memory>
#include <vector>

#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/toolpath/scan_hatching.h"
#include "geometry/toolpath/tool_path.h"
#include "geometry/toolpath/tool_path_owners.h"
#include "tests/geometry/contours/offset_fixtures.h"

struct ScanTableFree {
  void operator()(ScanTable* t) const { FreeScanTable(t); }
};
using TableOwner = std::unique_ptr<ScanTable, ScanTableFree>;

// The level (y) of every pass of a scan table, in table order.
inline std::vector<double> PassLevels(const ScanTable* t) {
  std::vector<double> out;
  // Points come in pairs, the two ends of a pass, and both have the same y when the angle is zero.
  // An odd last point is skipped.
  for (int k = 0; k + 1 < t->count; k += 2) out.push_back(t->points[k].y);
  return out;
}

inline std::vector<int> Kinds(const ToolPath* path) {
  std::vector<int> out;
  for (void* item : PtrItems(path->items)) out.push_back(static_cast<ToolPathItem*>(item)->kind);
  return out;
}

// Counts from zero and gives null past the end, so check Kinds first before using the result.
inline const ToolPathItem* ItemAt(const ToolPath* path, int index) {
  PtrNode* n = GetFirstPtrNode(path->items);
  while (n && index-- > 0) n = n->next;
  return n ? static_cast<const ToolPathItem*>(n->item) : nullptr;
}

// Counter-clockwise from (x0,y0) when x0 < x1 and y0 < y1, with edges in the order bottom, right,
// top, left. Tests rely on that start and order.
inline Contour* Square(double x0, double y0, double x1, double y1) {
  return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Keeps the order of the arguments and holds the contours themselves, not copies, so the caller
// must not free them.
inline ContourSet* Region(std::initializer_list<Contour*> contours) {
  PtrList* list = NewPtrList();
  for (Contour* c : contours) AppendPtrListItem(list, c);
  return NewContourSet(list);
}

// A clockwise circle, as islands run.
inline Contour* Island(double cx, double cy, double r) {
  const Point2 c = {cx, cy};
  Contour* island = CircleContour(&c, r);
  OrientContour(island, 0);
  return island;
}
