#include "geometry/toolpath/zigzag_start.h"

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_transforms.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/edge_query.h"
#include "geometry/toolpath/zigzag_cells.h"

namespace {

struct Vertex {
  Point2 point;
  bool afterIsland;   // the edge ending here has role 2
  bool beforeIsland;  // the edge starting here has role 2
  bool nextToBoundary;
};

// Of the candidates (vertices between two island edges), the one the start
// rule picks along the axis; false when there is none.
bool PickCandidate(const std::vector<Vertex>& vertices, int axis, const Point2* start, Point2* out) {
  auto coordinate = [axis](const Point2& p) { return axis == 0 ? p.x : p.y; };
  double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
  for (const Vertex& v : vertices) {
    lowest = std::min(lowest, coordinate(v.point));
    highest = std::max(highest, coordinate(v.point));
  }
  const Vertex *low = nullptr, *high = nullptr, *nearest = nullptr;
  double nearestDistance = std::numeric_limits<double>::infinity();
  bool boundaryLow = false, boundaryHigh = false;
  for (const Vertex& v : vertices) {
    const double c = coordinate(v.point);
    if (v.nextToBoundary && std::fabs(c - lowest) <= PointTolerance) boundaryLow = true;
    if (v.nextToBoundary && std::fabs(c - highest) <= PointTolerance) boundaryHigh = true;
    if (!(v.afterIsland && v.beforeIsland)) continue;
    if (!low || c < coordinate(low->point)) low = &v;
    if (!high || c > coordinate(high->point)) high = &v;
    if (start) {
      const double d = Point2Distance(&v.point, start);
      if (d < nearestDistance) {
        nearestDistance = d;
        nearest = &v;
      }
    }
  }
  if (!low) return false;
  if (start) {
    *out = nearest->point;
    return true;
  }
  const Vertex* pick = low;
  if (std::fabs(coordinate(low->point) - lowest) <= PointTolerance)
    pick = low;
  else if (std::fabs(coordinate(high->point) - highest) <= PointTolerance)
    pick = high;
  else if (boundaryLow)
    pick = high;
  else if (boundaryHigh)
    pick = low;
  *out = pick->point;
  return true;
}

// The vertices (edge starts) of the outer contour with the roles of the
// edges on either side.
std::vector<Vertex> VerticesOf(const Contour* outer, bool* anyIsland) {
  std::vector<Vertex> vertices;
  *anyIsland = false;
  for (PtrNode* n = GetFirstPtrNode(outer->edges); n; n = n->next) {
    auto* e = static_cast<Edge*>(n->item);
    PtrNode* p = n->prev ? n->prev : (outer->closed ? outer->edges->last : nullptr);
    const auto* before = p ? static_cast<Edge*>(p->item) : nullptr;
    *anyIsland |= (e->roles & kEdgeRoleIsland) != 0;
    Vertex vertex;
    GetEdgeStartPoint(e, &vertex.point);
    vertex.beforeIsland = (e->roles & kEdgeRoleIsland) != 0;
    vertex.afterIsland = before && (before->roles & kEdgeRoleIsland);
    vertex.nextToBoundary =
        (e->roles & kEdgeRoleBoundary) || (before && (before->roles & kEdgeRoleBoundary));
    vertices.push_back(vertex);
  }
  return vertices;
}

}  // namespace

int ChooseStartCell(ContourSet* region, PtrList* cells, const Point2* start, Point2* v) {
  auto* outer = region ? static_cast<Contour*>(GetFirstPtrListItem(region->contours)) : nullptr;
  if (!outer || GetPtrListCount(outer->edges) == 0) return 0;
  if (!FindContourEdgeWithRole(outer, kEdgeRoleIsland)) return 0;
  SplitEdgesAtExtremes(outer, 1, 0);
  bool anyIsland = false;
  std::vector<Vertex> vertices = VerticesOf(outer, &anyIsland);
  if (!anyIsland) return 0;
  Point2 chosen;
  ContourLocation split = {nullptr, {0, 0}};
  Contour* startCell = nullptr;
  bool picked = PickCandidate(vertices, 1, start, &chosen);
  if (!picked) {
    // Along x: the edges split at their extremes in x give the vertices.
    SplitEdgesAtExtremes(outer, 0, 0);
    vertices = VerticesOf(outer, &anyIsland);
    picked = PickCandidate(vertices, 0, start, &chosen);
  }
  if (!picked) {
    // No vertex between island edges: the middle of the island edge whose
    // end lies lowest in x, on the nearest cell edge.
    Edge* lowestEdge = nullptr;
    double lowestX = std::numeric_limits<double>::infinity();
    for (void* item : PtrItems(outer->edges)) {
      auto* e = static_cast<Edge*>(item);
      Point2 end;
      if ((e->roles & kEdgeRoleIsland) && GetEdgeEndPoint(e, &end) && end.x < lowestX) {
        lowestX = end.x;
        lowestEdge = e;
      }
    }
    if (!lowestEdge || !GetEdgeMidPoint(lowestEdge, &chosen)) return 0;
    double best = std::numeric_limits<double>::infinity();
    for (void* c : PtrItems(cells)) {
      for (void* item : PtrItems(static_cast<Contour*>(c)->edges)) {
        auto* e = static_cast<Edge*>(item);
        CurveParam t;
        Point2 foot;
        if (!ProjectPointOnEdge(e, &chosen, &t, &foot)) continue;
        const double d = Point2Distance(&foot, &chosen);
        if (d < best) {
          best = d;
          split = {e, t};
          startCell = static_cast<Contour*>(c);
          chosen = foot;
        }
      }
    }
  } else {
    for (void* c : PtrItems(cells)) {
      for (void* item : PtrItems(static_cast<Contour*>(c)->edges)) {
        auto* e = static_cast<Edge*>(item);
        Point2 s;
        if (!startCell && GetEdgeStartPoint(e, &s) && PointsEqual(&s, &chosen)) {
          split.edge = e;
          GetEdgeStartParam(e, &split.param);
          startCell = static_cast<Contour*>(c);
        }
      }
    }
  }
  if (!startCell || !SplitContourAt(startCell, &split)) return 0;
  auto mark = [](Edge* e, std::uint32_t own, std::uint32_t twin) {
    e->roles |= kZigzagStartMark | own;
    if (e->partner) e->partner->roles |= twin;
  };
  mark(GetFirstEdge(startCell), kZigzagContinueAtStart, kZigzagContinueAtEnd);
  mark(GetLastEdge(startCell), kZigzagContinueAtEnd, kZigzagContinueAtStart);
  startCell->attributes |= kCellStart;
  MovePtrNodeToFront(cells, FindPtrNode(cells, startCell));
  *v = chosen;
  return 1;
}
