// A link marks a place where contours meet: it sits on one contour at an
// edge and parameter and, when made from an intersection, has a partner at
// the same point on the other contour. A contour's link list owns its links
// and keeps them in the order of the contour.
#pragma once

#include <cstdint>

#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/contours/contour.h"

struct Link {
  Point2 point;
  Link* partner;  // not owned
  Edge* edge;     // not owned; its owner is the contour holding the link
  CurveParam param;
  std::uint32_t flags;
  PtrNode* node;  // the link's node in its contour's list, so a partner is removed at once
};

// Flags: left and right are the sides of the other contour or set as
// travelled in its direction.
inline constexpr std::uint32_t LinkTouch = 0x1;  // cleared by every class bit
inline constexpr std::uint32_t LinkBeforeLeft = 0x2;
inline constexpr std::uint32_t LinkBeforeRight = 0x4;
inline constexpr std::uint32_t LinkAfterLeft = 0x8;
inline constexpr std::uint32_t LinkAfterRight = 0x10;
inline constexpr std::uint32_t LinkAfterSame = 0x20;
inline constexpr std::uint32_t LinkBeforeSame = 0x40;
inline constexpr std::uint32_t LinkAfterOpposite = 0x80;
inline constexpr std::uint32_t LinkBeforeOpposite = 0x100;
inline constexpr std::uint32_t LinkDeleted = 0x200;

// A link with every field cleared; null when memory is exhausted. Making
// one registers FreeLinkItem with the contour records, so that freeing a
// contour frees its links.
Link* NewLink();
void FreeLink(Link* link);  // null ignored
void FreeLinkItem(void* link);

// The flags a type code (1, 2, 4, 8, 16, 32, 64, 128, 256) gives the new
// link and its partner; 0 for other codes.
std::uint32_t LinkTypeFlags(int type);
std::uint32_t LinkTypePartnerFlags(int type);

// A link on the edge at the parameter and, with another edge, its partner;
// both are put into their contours' lists in contour order. A null point
// means each edge's own point at its parameter. Returns the first link.
Link* NewLinkPair(Edge* edge, const CurveParam* param, Edge* otherEdge,
                  const CurveParam* otherParam, int type, const Point2* point);
// Explicit flags and placement: order flag and front flag as for
// InsertLinkOrdered; with the front flag the partner goes to the end.
Link* NewLinkPairOrdered(Edge* edge, const CurveParam* param, std::uint32_t flags,
                         const Point2* point, Edge* otherEdge, const CurveParam* otherParam,
                         std::uint32_t otherFlags, const Point2* otherPoint, bool order,
                         bool front);
// Placement 0 ordered, 1 front, 2 end.
void InsertLinkOrdered(Contour* c, Link* link, bool order, int placement);

void SetLinkFlags(Link* link, std::uint32_t bits, std::uint32_t partnerBits);
// true: the link gets before-left and after-right, its partner the mirror.
void SetCrossingFlags(Link* link, bool direction);
void MarkLinkDeleted(Link* link, bool withPartner);
void UnpairLink(Link* link);

Contour* GetLinkContour(const Link* link);
Link* GetFirstLink(const Contour* c);
Link* GetLastLink(const Contour* c);
// After the last (before the first) link: the first (last) when the
// contour is closed, else null.
Link* NextLinkOnContour(const Link* link);
Link* PrevLinkOnContour(const Link* link);

void RemoveLink(PtrList* links, PtrNode* node, bool withPartner);
void RemoveLinkPair(Link* link);
void PurgeDeletedLinks(Contour* c, bool withPartners);
void FreeContourLinks(Contour* c);
void FreeSetLinks(ContourSet* set);
