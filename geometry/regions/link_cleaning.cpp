/*
 * Thins out a contour's links by marking the surplus ones and purging them after the walk, so that
 * no list node vanishes under a loop. CleanSetLinks repeats single passes over a set, first for
 * duplicates and then for shared stretches that join end to end, until a pass changes nothing.
 * MergeCoincidentLinks is a separate step that removes links on shared stretches altogether, with
 * the plain links at the same points.
 */
#include "geometry/regions/link_cleaning.h"

#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/link.h"

namespace {

constexpr std::uint32_t kAlongBits = LinkAfterSame | LinkBeforeSame | LinkAfterOpposite |
                                     LinkBeforeOpposite;

bool OnFirstEdge(const Link* l) { return GetFirstEdge(l->edge->owner) == l->edge; }
bool OnLastEdge(const Link* l) { return GetLastEdge(l->edge->owner) == l->edge; }

// Of two touching links at one place, the one that closes a chain's ends
// goes first.
bool DropFirstOfTouching(const Link* l) {
  const Link* p = l->partner;
  if (OnFirstEdge(l) && (!p || OnLastEdge(p))) return true;
  return OnLastEdge(l) && (!p || OnFirstEdge(p));
}

bool SamePoint(const Point2& a, const Point2& b) {
  return std::fabs(a.x - b.x) <= PointTolerance && std::fabs(a.y - b.y) <= PointTolerance;
}

void MarkAtPointsOf(PtrNode* from, bool forward) {
  // Holds the last link on a shared stretch for as long as the walk stays at its point; the first
  // plain link elsewhere ends the run.
  const Link* marked = nullptr;
  for (PtrNode* n = from; n; n = forward ? n->next : n->prev) {
    auto* l = static_cast<Link*>(n->item);
    if (l->flags & kAlongBits) {
      marked = l;
    } else if (marked && SamePoint(l->point, marked->point)) {
      MarkLinkDeleted(l, true);
    } else {
      marked = nullptr;
    }
  }
}

}  // namespace

bool LinksAtSamePlace(const Link* l, const Link* m) {
  const double dx = l->point.x - m->point.x, dy = l->point.y - m->point.y;
  if (std::sqrt(dx * dx + dy * dy) > PointTolerance) return false;
  // The order of the arguments matters: l must come before m, as only l's next edge is compared.
  return l->edge == m->edge || GetNextEdge(l->edge) == m->edge;
}

bool RemoveDuplicateLinks(Contour* c) {
  if (!c || !c->links) return true;
  bool dropped = false;
  for (PtrNode* n = GetFirstPtrNode(c->links); n && n->next; n = n->next) {
    auto* l = static_cast<Link*>(n->item);
    auto* m = static_cast<Link*>(n->next->item);
    if (!LinksAtSamePlace(l, m)) continue;
    // A link already marked goes first, then a touching one. If neither link is marked or
    // touching, both stay.
    Link* drop = nullptr;
    if (l->flags & LinkDeleted) drop = l;
    else if (m->flags & LinkDeleted) drop = m;
    else if ((l->flags & LinkTouch) && (m->flags & LinkTouch)) drop = DropFirstOfTouching(l) ? l : m;
    else if (l->flags & LinkTouch) drop = l;
    else if (m->flags & LinkTouch) drop = m;
    if (!drop) continue;
    MarkLinkDeleted(drop, false);
    dropped = true;
  }
  if (dropped) PurgeDeletedLinks(c, false);
  return !dropped;
}

bool RemoveCancellingLinks(Contour* c) {
  if (!c || !c->links) return true;
  bool marked = false;
  for (PtrNode* n = GetFirstPtrNode(c->links); n && n->next; n = n->next) {
    auto* l = static_cast<Link*>(n->item);
    auto* m = static_cast<Link*>(n->next->item);
    // A stretch that ends at l while another of the same direction begins at m is one longer
    // stretch: A to B and B to C become A to C, so both links at B go.
    const bool cancels = ((l->flags & LinkBeforeSame) && (m->flags & LinkAfterSame)) ||
                         ((l->flags & LinkBeforeOpposite) && (m->flags & LinkAfterOpposite));
    if (!cancels || !LinksAtSamePlace(l, m)) continue;
    MarkLinkDeleted(l, true);
    MarkLinkDeleted(m, true);
    marked = true;
  }
  if (marked) PurgeDeletedLinks(c, true);
  return !marked;
}

void CleanSetLinks(ContourSet* set) {
  if (!set) return;
  // Each pass that is not clean has dropped at least one link, so the loop ends. Duplicates go
  // first, since one lying between two cancelling links would keep them from being neighbours.
  for (bool clean = false; !clean;) {
    clean = true;
    for (void* item : PtrItems(set->contours))
      clean = RemoveDuplicateLinks(static_cast<Contour*>(item)) && clean;
  }
  for (bool clean = false; !clean;) {
    clean = true;
    for (void* item : PtrItems(set->contours))
      clean = RemoveCancellingLinks(static_cast<Contour*>(item)) && clean;
  }
}

void MergeCoincidentLinks(Contour* c) {
  if (!c || !c->links) return;
  for (void* item : PtrItems(c->links)) {
    auto* l = static_cast<Link*>(item);
    if (l->flags & kAlongBits) MarkLinkDeleted(l, true);
  }
  // Two walks are needed because plain links may stand on either side. For plain P, shared S and
  // plain Q at one point, the forward walk marks Q and the backward walk marks P.
  MarkAtPointsOf(GetFirstPtrNode(c->links), true);
  MarkAtPointsOf(GetLastPtrNode(c->links), false);
  PurgeDeletedLinks(c, true);
}
