#include "geometry/regions/link.h"

#include "geometry/base/kernel_alloc.h"
#include "geometry/contours/contour_links.h"
#include "geometry/contours/contour_measures.h"
#include "geometry/contours/edge_query.h"

Link* NewLink() {
  SetContourLinkDestructor(FreeLinkItem);
  auto* link = static_cast<Link*>(KernelAlloc(sizeof(Link)));
  if (link) *link = Link{};
  return link;
}

// A partner never keeps pointing at a freed link.
void FreeLink(Link* link) {
  if (!link) return;
  if (link->partner && link->partner->partner == link) link->partner->partner = nullptr;
  KernelFree(link);
}

void FreeLinkItem(void* link) { FreeLink(static_cast<Link*>(link)); }

std::uint32_t LinkTypeFlags(int type) {
  switch (type) {
    case 1: return LinkTouch;
    case 2:
    case 16: return LinkBeforeLeft | LinkAfterRight;
    case 4:
    case 8: return LinkBeforeRight | LinkAfterLeft;
    case 32: return LinkAfterSame;
    case 64: return LinkBeforeSame;
    case 128: return LinkAfterOpposite;
    case 256: return LinkBeforeOpposite;
    default: return 0;
  }
}

std::uint32_t LinkTypePartnerFlags(int type) {
  switch (type) {
    case 1: return LinkTouch;
    case 2:
    case 16: return LinkBeforeRight | LinkAfterLeft;
    case 4:
    case 8: return LinkBeforeLeft | LinkAfterRight;
    case 32: return LinkAfterSame;
    case 64: return LinkBeforeSame;
    case 128: return LinkBeforeOpposite;
    case 256: return LinkAfterOpposite;
    default: return 0;
  }
}

namespace {

Link* MakeLink(Edge* edge, const CurveParam* param, std::uint32_t flags, const Point2* point) {
  Link* link = NewLink();
  if (!link) return nullptr;
  link->edge = edge;
  link->param = *param;
  link->flags = flags;
  if (point) link->point = *point;
  else EdgePointAt(edge, param, &link->point);
  return link;
}

// A link that found no place in a list is not kept.
bool Placed(Link* link) {
  if (link->node) return true;
  FreeLink(link);
  return false;
}

}  // namespace

Link* NewLinkPair(Edge* edge, const CurveParam* param, Edge* otherEdge,
                  const CurveParam* otherParam, int type, const Point2* point) {
  if (!edge || !edge->owner || !param) return nullptr;
  Link* link = MakeLink(edge, param, LinkTypeFlags(type), point);
  if (!link) return nullptr;
  InsertLinkInOrder(edge->owner, link);
  if (!Placed(link)) return nullptr;
  if (otherEdge && otherEdge->owner && otherParam) {
    Link* other = MakeLink(otherEdge, otherParam, LinkTypePartnerFlags(type), point);
    if (other) {
      InsertLinkInOrder(otherEdge->owner, other);
      if (Placed(other)) {
        link->partner = other;
        other->partner = link;
      }
    }
  }
  return link;
}

void InsertLinkOrdered(Contour* c, Link* link, bool order, int placement) {
  if (!c || !link) return;
  if (!c->links && !(c->links = NewPtrList())) return;
  if (placement == 1) {
    link->node = InsertPtrListItemAfter(c->links, nullptr, link);
    return;
  }
  if (placement == 0) {
    const ContourLocation at = {link->edge, link->param};
    for (PtrNode* n = GetFirstPtrNode(c->links); n; n = n->next) {
      const auto* x = static_cast<const Link*>(n->item);
      const ContourLocation there = {x->edge, x->param};
      const int cmp = CompareLocations(&there, &at);
      const bool before =
          cmp == 1 ||
          (cmp == 0 && ((!order && (link->flags & 0x1) && !(x->flags & 0x1)) ||
                        ((link->flags & 0x4) && (x->flags & 0x2))));
      if (before) {
        link->node = InsertPtrListItemBefore(c->links, n, link);
        return;
      }
    }
  }
  link->node = AppendPtrListItem(c->links, link);
}

Link* NewLinkPairOrdered(Edge* edge, const CurveParam* param, std::uint32_t flags,
                         const Point2* point, Edge* otherEdge, const CurveParam* otherParam,
                         std::uint32_t otherFlags, const Point2* otherPoint, bool order,
                         bool front) {
  if (!edge || !edge->owner || !param) return nullptr;
  Link* link = MakeLink(edge, param, flags, point);
  if (!link) return nullptr;
  InsertLinkOrdered(edge->owner, link, order, front ? 1 : 0);
  if (!Placed(link)) return nullptr;
  if (otherEdge && otherEdge->owner && otherParam) {
    Link* other = MakeLink(otherEdge, otherParam, otherFlags, otherPoint);
    if (other) {
      InsertLinkOrdered(otherEdge->owner, other, order, front ? 2 : 0);
      if (Placed(other)) {
        link->partner = other;
        other->partner = link;
      }
    }
  }
  return link;
}

void SetLinkFlags(Link* link, std::uint32_t bits, std::uint32_t partnerBits) {
  if (!link) return;
  link->flags = (link->flags & ~LinkTouch) | bits;
  if (link->partner && partnerBits)
    link->partner->flags = (link->partner->flags & ~LinkTouch) | partnerBits;
}

void SetCrossingFlags(Link* link, bool direction) {
  const std::uint32_t leftToRight = LinkBeforeLeft | LinkAfterRight;
  const std::uint32_t rightToLeft = LinkBeforeRight | LinkAfterLeft;
  if (direction) SetLinkFlags(link, leftToRight, rightToLeft);
  else SetLinkFlags(link, rightToLeft, leftToRight);
}

void MarkLinkDeleted(Link* link, bool withPartner) {
  if (!link) return;
  link->flags = (link->flags & ~LinkTouch) | LinkDeleted;
  if (withPartner && link->partner)
    link->partner->flags = (link->partner->flags & ~LinkTouch) | LinkDeleted;
}

void UnpairLink(Link* link) {
  if (!link) return;
  if (link->partner) link->partner->partner = nullptr;
  link->partner = nullptr;
}

Contour* GetLinkContour(const Link* link) {
  return link && link->edge ? link->edge->owner : nullptr;
}

Link* GetFirstLink(const Contour* c) {
  return c ? static_cast<Link*>(GetFirstPtrListItem(c->links)) : nullptr;
}

Link* GetLastLink(const Contour* c) {
  return c ? static_cast<Link*>(GetLastPtrListItem(c->links)) : nullptr;
}

Link* NextLinkOnContour(const Link* link) {
  if (!link || !link->node) return nullptr;
  if (link->node->next) return static_cast<Link*>(link->node->next->item);
  const Contour* c = GetLinkContour(link);
  return c && c->closed ? GetFirstLink(c) : nullptr;
}

Link* PrevLinkOnContour(const Link* link) {
  if (!link || !link->node) return nullptr;
  if (link->node->prev) return static_cast<Link*>(link->node->prev->item);
  const Contour* c = GetLinkContour(link);
  return c && c->closed ? GetLastLink(c) : nullptr;
}

void RemoveLink(PtrList* links, PtrNode* node, bool withPartner) {
  if (!links || !node) return;
  auto* link = static_cast<Link*>(node->item);
  Link* partner = link ? link->partner : nullptr;
  RemovePtrNode(links, node);
  FreeLink(link);
  if (!partner) return;
  partner->partner = nullptr;
  if (!withPartner) return;
  Contour* other = GetLinkContour(partner);
  if (other && partner->node) RemovePtrNode(other->links, partner->node);
  FreeLink(partner);
}

void RemoveLinkPair(Link* link) {
  Contour* c = GetLinkContour(link);
  if (c && link->node) RemoveLink(c->links, link->node, true);
}

void PurgeDeletedLinks(Contour* c, bool withPartners) {
  if (!c || !c->links) return;
  if (withPartners) {
    for (void* item : PtrItems(c->links)) {
      auto* l = static_cast<Link*>(item);
      if ((l->flags & LinkDeleted) && l->partner) l->partner->flags |= LinkDeleted;
    }
  }
  for (PtrNode* n = GetFirstPtrNode(c->links); n;) {
    auto* l = static_cast<Link*>(n->item);
    PtrNode* next = n->next;
    // The partner may be removed with the link: never stand on it.
    if (next && l->partner && next->item == l->partner) next = next->next;
    if (l->flags & LinkDeleted) RemoveLink(c->links, n, withPartners);
    n = next;
  }
}

void FreeContourLinks(Contour* c) {
  if (!c || !c->links) return;
  FreePtrListAndItems(c->links, FreeLinkItem);
  c->links = nullptr;
}

void FreeSetLinks(ContourSet* set) {
  if (!set) return;
  for (void* item : PtrItems(set->contours)) FreeContourLinks(static_cast<Contour*>(item));
}
