/*
 * Moves the island stretches of a region's contours and keeps its boundary stretches in place.
 * Each contour's roles are first evened out, then the contour is cut into copied runs of one role;
 * island runs are offset and tied back to their old ends, other runs pass through unchanged, and
 * all are joined again and nested into new regions. The first contour of the region is taken as
 * the outer one. Evening out writes to the edges of the region passed in, so their roles differ
 * afterwards.
 */
#include "geometry/toolpath/island_offset.h"

#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_nesting.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/raw_offset.h"

namespace {

constexpr std::uint32_t kRoleBits = kEdgeRoleBoundary | kEdgeRoleIsland;

void SetRole(Edge* e, std::uint32_t role) { e->roles = (e->roles & ~kRoleBits) | role; }

bool IsRightTurn(Edge* a, Edge* b) {
  // Classifying writes the corner byte; the source region keeps its own.
  const std::uint8_t kept = a->corner;
  const bool right = ClassifyCorner(a, b, nullptr, nullptr) == kCornerRightTurn;
  a->corner = kept;
  return right;
}

// Where the outer contour's roles change at a right turn, both edges
// become boundary.
void NormaliseOuterRoles(Contour* c) {
  // Repeats because a change can create a role difference with an edge already passed: with right
  // turns throughout, island, island, boundary needs a second pass to reach the first edge. It
  // ends, since each change turns at least one edge into plain boundary and none turns back.
  for (bool changed = true; changed;) {
    changed = false;
    for (PtrNode* n = GetFirstPtrNode(c->edges); n; n = n->next) {
      // On a closed contour the last edge is paired with the first; a single edge would be paired
      // with itself and is skipped.
      PtrNode* m = n->next ? n->next : (c->closed ? GetFirstPtrNode(c->edges) : nullptr);
      if (!m || m == n) continue;
      auto* a = static_cast<Edge*>(n->item);
      auto* b = static_cast<Edge*>(m->item);
      if ((a->roles & kRoleBits) == (b->roles & kRoleBits) || !IsRightTurn(a, b)) continue;
      SetRole(a, kEdgeRoleBoundary);
      SetRole(b, kEdgeRoleBoundary);
      changed = true;
    }
  }
}

void NormaliseIslandRoles(Contour* c) {
  // One boundary edge makes the whole island boundary, so an island contour moves as a whole or
  // stays as a whole.
  const bool touchesBoundary = FindEdgeWithRole(c, kEdgeRoleBoundary) != nullptr;
  for (void* item : PtrItems(c->edges))
    SetRole(static_cast<Edge*>(item), touchesBoundary ? kEdgeRoleBoundary : kEdgeRoleIsland);
}

// Copies of the contour's runs of edges sharing a role, appended to runs.
void CutIntoRuns(const Contour* c, PtrList* runs) {
  PtrNode* n = GetFirstPtrNode(c->edges);
  while (n) {
    const std::uint32_t roles = static_cast<Edge*>(n->item)->roles;
    // Edges with neither role end up in no run.
    if (!(roles & kRoleBits)) {
      n = n->next;
      continue;
    }
    PtrList* edges = NewPtrList();
    if (!edges) return;
    // Each edge is compared with the run's first edge, not with the one before it. The walk does
    // not wrap, so a role that holds across the contour's start gives two runs.
    for (; n && (static_cast<Edge*>(n->item)->roles & roles & kRoleBits); n = n->next) {
      Edge* copy = CopyEdge(static_cast<Edge*>(n->item));
      if (copy && !AppendPtrListItem(edges, copy)) FreeEdge(copy);
    }
    Contour* run = NewContour(nullptr, edges);
    if (!run) {
      FreePtrListAndItems(edges, FreeEdgeItem);
      return;
    }
    // OffsetRegionIslands reads the role from here to decide whether the run moves.
    run->attributes = roles;
    if (!AppendPtrListItem(runs, run)) FreeContour(run);
  }
}

Edge* LinkEdge(const Point2* p, const Point2* q, bool arc) {
  // A bulge of 1 is a half circle with pq as its diameter.
  Curve* c = arc ? NewBulgeArcCurve(p, q, 1.0) : NewLineCurve(p, q);
  if (!c) return nullptr;
  Edge* e = NewEdge(nullptr, c, 1);
  if (!e) {
    FreeCurve(c);
    return nullptr;
  }
  e->roles |= kEdgeRoleIsland;
  return e;
}

bool SamePoint(const Point2& a, const Point2& b) {
  return std::fabs(a.x - b.x) <= PointTolerance && std::fabs(a.y - b.y) <= PointTolerance;
}

}  // namespace

PtrList* OffsetIslandRun(Contour* run, double distance, std::uint8_t arcLinks, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  OffsetOptions* options = SetOffsetCornerStyle(nullptr, 1);
  if (!options) return out;
  Point2 s, t;
  const bool ends = GetContourStartPoint(run, &s) && GetContourEndPoint(run, &t);
  // Marks where this run's results begin, as out may already hold those of other runs.
  PtrNode* before = GetLastPtrNode(out);
  OffsetSingleContour(run, distance, options, out);
  FreeOffsetOptions(options);
  PtrNode* firstNew = before ? before->next : GetFirstPtrNode(out);
  for (PtrNode* n = firstNew; n; n = n->next)
    AddRoleToContour(static_cast<Contour*>(n->item), kEdgeRoleIsland);
  // A run whose ends coincide needs no ties, and without a result there is nothing to tie.
  if (!ends || SamePoint(s, t) || !firstNew) return out;
  // A run from (0,0) to (10,0) moved to y = 1 gains a link (0,0)-(0,1) in front and (10,1)-(10,0)
  // behind, so it again ends where its neighbours do. With several pieces only the outermost ends
  // are tied; with one, first and last are the same contour.
  auto* first = static_cast<Contour*>(firstNew->item);
  auto* last = static_cast<Contour*>(GetLastPtrListItem(out));
  Point2 a, b;
  if (GetContourStartPoint(first, &a))
    if (Edge* e = LinkEdge(&s, &a, arcLinks != 0)) {
      if (!AddEdgeToContour(first, e, true)) FreeEdge(e);
    }
  if (GetContourEndPoint(last, &b))
    if (Edge* e = LinkEdge(&b, &t, arcLinks != 0)) {
      if (!AddEdgeToContour(last, e, false)) FreeEdge(e);
    }
  return out;
}

PtrList* OffsetRegionIslands(ContourSet* region, double distance, std::uint8_t arcLinks,
                             PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  if (!region) return out;
  // Returns before any role is changed, so here the region stays as it was.
  if (std::fabs(distance) <= PointTolerance) {
    ContourSet* copy = CopyContourSet(region);
    if (!copy) return nullptr;
    if (!AppendPtrListItem(out, copy)) {
      FreeContourSet(copy);
      return nullptr;
    }
    return out;
  }
  PtrList* collected = NewPtrList();
  PtrList* runs = NewPtrList();
  if (!collected || !runs) {
    FreePtrList(collected);
    FreePtrList(runs);
    return nullptr;
  }
  bool outer = true;
  for (void* item : PtrItems(region->contours)) {
    auto* c = static_cast<Contour*>(item);
    if (outer) NormaliseOuterRoles(c);
    else NormaliseIslandRoles(c);
    outer = false;
    CutIntoRuns(c, runs);
    for (void* r : PtrItems(runs)) {
      auto* run = static_cast<Contour*>(r);
      // Only a purely island run moves. Its offset is a new contour, so the run is freed; any
      // other run is handed to collected itself.
      if ((run->attributes & kEdgeRoleIsland) && !(run->attributes & kEdgeRoleBoundary)) {
        OffsetIslandRun(run, distance, arcLinks, collected);
        FreeContour(run);
      } else if (!AppendPtrListItem(collected, run)) {
        FreeContour(run);
      }
    }
    // Drops just the nodes: each run has been freed or belongs to collected by now.
    ClearPtrList(runs);
  }
  FreePtrList(runs);
  PtrList* joined = JoinOpenContours(collected);
  FreePtrList(collected);
  if (!joined) return nullptr;
  NestContoursIntoRegions(joined, out);
  // Open chains belong to no region.
  FreePtrListAndItems(joined, FreeContourItem);
  return out;
}
