/*
 * Keeps a contour's link list sorted along the direction of travel while links are added, the
 * start moves or an edge is split. CompareLinkPositions defines the order, and InsertLinkInOrder
 * relies on the list already having it. RotateLinks without a node reads the edge list as it
 * stands, so the edges must be in their new order first. RelinkLinksToPiece changes edge pointers,
 * not the places of links in the list.
 */
#include "geometry/contours/contour_links.h"

#include <cmath>
#include <unordered_map>

#include "geometry/base/kernel_work.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/link.h"

namespace {

bool AtEdgeEnd(const Link* l) {
  CurveParam end;
  return GetEdgeEndParam(l->edge, &end) && std::fabs(l->param.t - end.t) <= PointTolerance;
}

bool AtEdgeStart(const Link* l) {
  CurveParam start;
  return GetEdgeStartParam(l->edge, &start) && std::fabs(l->param.t - start.t) <= PointTolerance;
}

// x at the end of its edge and y at the start of the next one.
bool AcrossJoint(const Link* x, const Link* y) {
  return AtEdgeEnd(x) && AtEdgeStart(y) && GetNextEdge(x->edge) == y->edge;
}

}  // namespace

int CompareLinkPositions(const Link* x, const Link* y) {
  if (x->edge == y->edge) {
    // A sense of -1 travels against the parameter: with x at 5 and y at 2, d is -3 and x comes
    // first.
    const double d = y->param.t - x->param.t;
    if (std::fabs(d) <= ParamResolution) return 0;
    const bool xFirst = x->edge->sense == -1 ? d < 0 : d > 0;
    return xFirst ? 1 : -1;
  }
  if (AcrossJoint(x, y) || AcrossJoint(y, x)) return 0;
  const Contour* c = x->edge->owner;
  for (void* item : PtrItems(c ? c->edges : nullptr)) {
    if (item == x->edge) return 1;
    if (item == y->edge) return -1;
  }
  return -1;
}

void InsertLinkInOrder(Contour* c, Link* link) {
  if (!c || !link) return;
  if (!c->links && !(c->links = NewPtrList())) return;
  // Links are in edge order: step over those on the edges before the new
  // link's edge in one walk of the edge list (a link at an edge's end may
  // follow one at the next edge's start), then compare on that edge only.
  PtrNode* n = GetFirstPtrNode(c->links);
  const Edge* previous = nullptr;
  std::uint64_t& steps = ThreadKernelWork().linkSteps;
  for (void* item : PtrItems(c->edges)) {
    ++steps;
    if (item == link->edge || !n) break;
    while (n && (n->item && (static_cast<Link*>(n->item)->edge == item ||
                             static_cast<Link*>(n->item)->edge == previous)))
      n = n->next, ++steps;
    previous = static_cast<const Edge*>(item);
  }
  for (; n; n = n->next) {
    ++steps;
    const auto* x = static_cast<const Link*>(n->item);
    // A link on a later edge stops the walk, unless it sits at that edge's start while the new
    // link is at the end of its own: that is the same place, so the new one goes after it. A
    // comparison of 0 steps on for the same reason.
    const bool before = x->edge == link->edge || x->edge == previous
                            ? CompareLinkPositions(link, x) == 1
                            : !AcrossJoint(link, x);
    if (before) {
      link->node = InsertPtrListItemBefore(c->links, n, link);
      return;
    }
  }
  link->node = AppendPtrListItem(c->links, link);
}

int RotateLinks(Contour* c, PtrNode* node) {
  if (!c || GetPtrListCount(c->links) == 0) return 0;
  if (node) {
    RotatePtrList(c->links, node);
    return 1;
  }
  // emplace keeps the node stored first for an edge, so later links on that edge do not replace
  // it.
  std::unordered_map<const Edge*, PtrNode*> firstOnEdge;
  for (PtrNode* n = GetFirstPtrNode(c->links); n; n = n->next)
    firstOnEdge.emplace(static_cast<Link*>(n->item)->edge, n);
  for (void* item : PtrItems(c->edges)) {
    const auto it = firstOnEdge.find(static_cast<Edge*>(item));
    if (it != firstOnEdge.end()) {
      RotatePtrList(c->links, it->second);
      return 1;
    }
  }
  return 1;
}

PtrNode* RelinkLinksToPiece(Contour* c, const ContourLocation* location, Edge* piece) {
  if (!c || !location || !piece) return nullptr;
  const bool forward = location->edge->sense != -1;
  PtrNode* first = nullptr;
  for (PtrNode* n = GetFirstPtrNode(c->links); n; n = n->next) {
    auto* l = static_cast<Link*>(n->item);
    if (l->edge != location->edge) continue;
    // Strict, so a link exactly at the location stays on the old edge. With the location at 4 and
    // links at 1, 4 and 6, the one at 1 moves on a forward edge, the one at 6 when sense is -1.
    const bool before = forward ? l->param.t < location->param.t : l->param.t > location->param.t;
    if (!before) continue;
    l->edge = piece;
    if (!first) first = n;
  }
  return first;
}
