/*
 * Decides on which side of another contour or set the stretches between a contour's links run, by
 * classifying one sample point for a stretch. The answers are kept as flag bits on the links at
 * its two ends, and these flags are the state the passes share. PrepareLinkedSets makes the links,
 * cleans them and then classifies in both directions; a stretch is found from neighbours in the
 * link list, so the list must be in contour order first. ClassifyLinks works link by link instead
 * and marks links where the side does not change.
 */
#include "geometry/regions/link_classify.h"

#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_measures.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/link.h"
#include "geometry/regions/link_cleaning.h"
#include "geometry/regions/link_creation.h"

namespace {

// The tolerance holds for each axis on its own, so two points up to about 1.4 times PointTolerance
// apart can still count as near.
bool NearPoint(const Point2& a, const Point2& b) {
  return std::fabs(a.x - b.x) <= PointTolerance && std::fabs(a.y - b.y) <= PointTolerance;
}

bool AtEdgeStart(const Link* l, double tolerance) {
  CurveParam s;
  return GetEdgeStartParam(l->edge, &s) && std::fabs(l->param.t - s.t) <= tolerance;
}

bool LinkAtEdgeEnd(const Link* l, double tolerance) {
  CurveParam f;
  return GetEdgeEndParam(l->edge, &f) && std::fabs(l->param.t - f.t) <= tolerance;
}

const Link* ItemLink(const PtrNode* n) { return n ? static_cast<const Link*>(n->item) : nullptr; }

// Side of p against the open contour at its nearest location.
int SideAtNearest(const Contour* c, const ContourLocation& at, const Point2& foot, const Point2* p) {
  Point2 t;
  // The tangent is fetched before the test for lying on the curve, so a point on a curve without a
  // usable tangent gives 3, not 2.
  if (!c || !EdgeTangentAt(at.edge, &at.param, &t)) return 3;
  if (NearPoint(*p, foot)) return 2;
  const double dx = p->x - foot.x, dy = p->y - foot.y;
  // The sign of the cross product gives the side. With tangent (1, 0) and p one unit above the
  // foot, 0 * 0 - 1 * 1 = -1, so p is on the left and the class is 0.
  return dx * t.y - dy * t.x > 0 ? 1 : 0;
}

// The first link before (after) l that does not lie at l's place.
const Link* PrevDistinctLink(const Link* l) {
  // Links at one place may differ in edge: the end of one edge and the start of the next are the
  // same joint. Both that case and nearly equal parameters on one edge are stepped over, since the
  // stretch between such links has no length to sample.
  for (const PtrNode* n = l->node ? l->node->prev : nullptr; n; n = n->prev) {
    const Link* m = ItemLink(n);
    if (m->edge == l->edge) {
      if (std::fabs(m->param.t - l->param.t) > PointTolerance) return m;
    } else if (!(AtEdgeStart(l, PointTolerance) && LinkAtEdgeEnd(m, PointTolerance) &&
                 GetPrevEdge(l->edge) == m->edge)) {
      return m;
    }
  }
  return nullptr;
}

// Mirror of PrevDistinctLink: here l sits at its edge's end and m at the start of the edge that
// follows. A link without a list node has no neighbours and gives null.
const Link* NextDistinctLink(const Link* l) {
  for (const PtrNode* n = l->node ? l->node->next : nullptr; n; n = n->next) {
    const Link* m = ItemLink(n);
    if (m->edge == l->edge) {
      if (std::fabs(m->param.t - l->param.t) > PointTolerance) return m;
    } else if (!(LinkAtEdgeEnd(l, PointTolerance) && AtEdgeStart(m, PointTolerance) &&
                 GetNextEdge(l->edge) == m->edge)) {
      return m;
    }
  }
  return nullptr;
}

int EdgeStartTo(const Edge* e, const CurveParam* p, Point2* out) {
  CurveParam s;
  return GetEdgeStartParam(e, &s) && EdgePointBetween(e, &s, p, out);
}

int EdgeEndFrom(const Edge* e, const CurveParam* p, Point2* out) {
  CurveParam f;
  return GetEdgeEndParam(e, &f) && EdgePointBetween(e, p, &f, out);
}

// Class of the piece before (after) x: against the set, or without one
// against the partner's contour.
int ClassifyBefore(const Link* x, const ContourSet* set) {
  Point2 p;
  if (!set && !x->partner) return 3;
  if (!SampleBeforeLink(x, &p)) return 3;
  return set ? ClassifyPointAgainstSet(set, &p)
             : ClassifyPointAgainstContour(GetLinkContour(x->partner), &p);
}

int ClassifyAfter(const Link* x, const ContourSet* set) {
  Point2 p;
  if (!x->partner) return 3;
  if (!SampleAfterLink(x, &p)) return 3;
  return set ? ClassifyPointAgainstSet(set, &p)
             : ClassifyPointAgainstContour(GetLinkContour(x->partner), &p);
}

// Only left and right settle a search; 2 (on it) and 3 (undecided) make the callers look further.
bool Decided(int k) { return k == 0 || k == 1; }

// Flags already on the link win over sampling. Otherwise the links are tried from l backwards
// until one gives left or right, so an undecided stretch takes the class of the nearest earlier
// one that can be told.
int BeforeClass(const Link* l, const ContourSet* set) {
  if (l->flags & LinkBeforeLeft) return 0;
  if (l->flags & LinkBeforeRight) return 1;
  for (const PtrNode* n = l->node; n; n = n->prev) {
    const int k = ClassifyBefore(ItemLink(n), set);
    if (Decided(k)) return k;
  }
  const Contour* c = GetLinkContour(l);
  // After the first link the search goes on from the last one back to l, so each link is tried at
  // most once.
  for (const PtrNode* n = GetLastPtrNode(c->links); n && n != l->node; n = n->prev) {
    const int k = ClassifyBefore(ItemLink(n), set);
    if (Decided(k)) return k;
  }
  return 3;
}

// The same search as BeforeClass run forwards: from l to the last link, then from the first link
// up to l.
int AfterClass(const Link* l, const ContourSet* set) {
  if (l->flags & LinkAfterLeft) return 0;
  if (l->flags & LinkAfterRight) return 1;
  for (const PtrNode* n = l->node; n; n = n->next) {
    const int k = ClassifyAfter(ItemLink(n), set);
    if (Decided(k)) return k;
  }
  const Contour* c = GetLinkContour(l);
  for (const PtrNode* n = GetFirstPtrNode(c->links); n && n != l->node; n = n->next) {
    const int k = ClassifyAfter(ItemLink(n), set);
    if (Decided(k)) return k;
  }
  return 3;
}

// The middle of the piece from l to m; 0 for a piece of no length.
int PieceMiddle(const Link* l, const Link* m, ContourLocation* at) {
  if (l->edge == m->edge) {
    // Two links at one parameter bound nothing, and a class taken there would say nothing about a
    // stretch.
    if (std::fabs(l->param.t - m->param.t) <= ParamResolution) return 0;
    at->edge = l->edge;
    at->param.t = (l->param.t + m->param.t) / 2;
    at->param.j = (l->param.j + m->param.j) / 2;
    NormalizeEdgeParam(at->edge, &at->param);
    return 1;
  }
  CurveParam lEnd, mStart;
  if (!GetEdgeEndParam(l->edge, &lEnd) || !GetEdgeStartParam(m->edge, &mStart)) return 0;
  const bool lAtEnd = std::fabs(l->param.t - lEnd.t) <= ParamResolution;
  const bool mAtStart = std::fabs(m->param.t - mStart.t) <= ParamResolution;
  if (lAtEnd && mAtStart) {
    // Whole edges lie between; none means both links sit at one joint.
    Edge* after = GetNextEdge(l->edge);
    // With l at its edge's end and m at its edge's start, the middle of the first whole edge
    // between them is taken. If the next edge is already m's, the two links share a joint and
    // there is no piece.
    if (!after || after == m->edge || !GetEdgeMidParam(after, &at->param)) return 0;
    at->edge = after;
    return 1;
  }
  // The piece covers the rest of l's edge and the beginning of m's edge, and the longer part in
  // parameter is sampled to stay clear of the links. With both edges running from 0 to 1, l at 0.9
  // and m at 0.4 give spans 0.1 and 0.4, so the sample is at 0.2 on m's edge.
  const double lSpan = std::fabs(lEnd.t - l->param.t);
  const double mSpan = std::fabs(m->param.t - mStart.t);
  const Edge* e = lSpan >= mSpan ? l->edge : m->edge;
  const CurveParam a = lSpan >= mSpan ? l->param : mStart;
  const CurveParam b = lSpan >= mSpan ? lEnd : m->param;
  at->edge = const_cast<Edge*>(e);
  at->param.t = (a.t + b.t) / 2;
  at->param.j = (a.j + b.j) / 2;
  NormalizeEdgeParam(e, &at->param);
  return 1;
}

// Both ends must carry the matching class. A flag at one end only does not count, and the piece is
// then sampled again.
bool PieceClassified(const Link* l, const Link* m) {
  return ((l->flags & LinkAfterLeft) && (m->flags & LinkBeforeLeft)) ||
         ((l->flags & LinkAfterRight) && (m->flags & LinkBeforeRight)) ||
         ((l->flags & LinkAfterSame) && (m->flags & LinkBeforeSame)) ||
         ((l->flags & LinkAfterOpposite) && (m->flags & LinkBeforeOpposite));
}

}  // namespace

int EdgePointBetween(const Edge* e, const CurveParam* a, const CurveParam* b, Point2* p) {
  CurveParam mid = {(a->t + b->t) / 2, (a->j + b->j) / 2};
  // The mean is normalized before use because t and j are averaged separately, and the pair need
  // not be a proper parameter of the edge as it stands.
  NormalizeEdgeParam(e, &mid);
  return EdgePointAt(e, &mid, p);
}

int ClassifyPointAgainstSet(const ContourSet* set, const Point2* p) {
  if (!set) return 0;
  const auto* first = static_cast<const Contour*>(GetFirstPtrListItem(set->contours));
  // An empty set leaves the point undecided, unlike a null set, which gives left.
  if (!first) return 3;
  if (first->closed) {
    const int k = ClassifyPointInRegion(set, p);
    // The first contour decides for the set. When it runs clockwise, left and right change places
    // (0 becomes 1 and 1 becomes 0), while 2 and 3 pass through unchanged.
    if (GetContourOrientation(first) == kClockwise && Decided(k)) return 1 - k;
    return k;
  }
  ContourLocation at;
  // A set whose first contour is open has no inside, so the side is measured at the nearest
  // contour alone.
  Point2 foot;
  const Contour* near = FindNearestContour(set, p, true, &at, &foot);
  return near ? SideAtNearest(near, at, foot, p) : 3;
}

int ClassifyPointAgainstContour(const Contour* c, const Point2* p) {
  if (!c) return 3;
  if (c->closed) return ClassifyPointInContour(c, p);
  ContourLocation at;
  Point2 foot;
  if (!FindNearestLocation(c, p, true, &at, &foot)) return 3;
  return SideAtNearest(c, at, foot, p);
}

int SampleBeforeLink(const Link* l, Point2* p) {
  const Contour* c = GetLinkContour(l);
  if (!c) return 0;
  // With an earlier link m, the sample lies between m and l. A link on a joint is first moved to
  // the edge that the stretch really uses: l from an edge's start to the end of the edge before, m
  // from an edge's end to the start of the edge after.
  if (const Link* m = PrevDistinctLink(l)) {
    const Edge* le = l->edge;
    CurveParam lp = l->param;
    if (AtEdgeStart(l, ParamResolution))
      if (Edge* prev = GetPrevEdge(le); prev && GetEdgeEndParam(prev, &lp)) le = prev;
    const Edge* me = m->edge;
    CurveParam mp = m->param;
    if (LinkAtEdgeEnd(m, ParamResolution))
      if (Edge* next = GetNextEdge(me); next && GetEdgeStartParam(next, &mp)) me = next;
    // When the stretch still spans several edges, the start of l's edge is a joint inside it and
    // serves as the sample. On a single edge the middle is used: m at 0.25 and l at 0.75 give 0.5.
    if (me != le) return GetEdgeStartPoint(le, p);
    return EdgePointBetween(le, &mp, &lp, p);
  }
  if (!AtEdgeStart(l, ParamResolution)) return EdgeStartTo(l->edge, &l->param, p);
  // With no earlier link and l on a joint, the whole edge before it is free of links, so its
  // middle is a valid sample.
  if (l->edge != GetFirstEdge(c)) return GetEdgeMidPoint(GetPrevEdge(l->edge), p);
  // An open contour has nothing before its start; a closed one goes on with its last edge.
  if (!c->closed) return 0;
  const Edge* last = GetLastEdge(c);
  const Link* lastLink = GetLastLink(c);
  // A last link at the very end sits at the same joint as l, so the link before it bounds the
  // stretch.
  if (lastLink && lastLink->edge == last && LinkAtEdgeEnd(lastLink, ParamResolution)) {
    const Link* second = ItemLink(lastLink->node->prev);
    if (second && second->edge == last) return EdgeEndFrom(last, &second->param, p);
  }
  return GetEdgeMidPoint(last, p);
}

int SampleAfterLink(const Link* l, Point2* p) {
  const Contour* c = GetLinkContour(l);
  if (!c) return 0;
  // Mirror of SampleBeforeLink: l at an edge's end moves to the start of the next edge, and m at
  // an edge's start moves to the end of the edge before.
  if (const Link* m = NextDistinctLink(l)) {
    const Edge* le = l->edge;
    CurveParam lp = l->param;
    if (LinkAtEdgeEnd(l, ParamResolution))
      if (Edge* next = GetNextEdge(le); next && GetEdgeStartParam(next, &lp)) le = next;
    const Edge* me = m->edge;
    CurveParam mp = m->param;
    if (AtEdgeStart(m, ParamResolution))
      if (Edge* prev = GetPrevEdge(me); prev && GetEdgeEndParam(prev, &mp)) me = prev;
    if (me != le) return GetEdgeEndPoint(le, p);
    return EdgePointBetween(le, &lp, &mp, p);
  }
  if (!LinkAtEdgeEnd(l, ParamResolution)) return EdgeEndFrom(l->edge, &l->param, p);
  if (l->edge != GetLastEdge(c)) return GetEdgeMidPoint(GetNextEdge(l->edge), p);
  // Past the last edge only a closed contour continues, on its first edge.
  if (!c->closed) return 0;
  const Edge* first = GetFirstEdge(c);
  const Link* firstLink = GetFirstLink(c);
  if (firstLink && firstLink->edge == first && AtEdgeStart(firstLink, ParamResolution)) {
    const Link* second = ItemLink(firstLink->node->next);
    if (second && second->edge == first) return EdgeStartTo(first, &second->param, p);
  }
  return GetEdgeMidPoint(first, p);
}

int SampleContourStart(const Contour* c, Point2* p, Link** startLink) {
  *startLink = nullptr;
  const Edge* first = GetFirstEdge(c);
  if (!first) return 0;
  Link* f = GetFirstLink(c);
  // Without links the contour is one piece, so its start point stands for it.
  if (!f) return GetContourStartPoint(c, p);
  if (f->edge != first) return GetEdgeMidPoint(first, p);
  if (!AtEdgeStart(f, ParamResolution)) return EdgeStartTo(first, &f->param, p);
  *startLink = f;
  // The first link sits exactly at the start, so the piece to sample begins there and runs to the
  // second link, if that lies on the same edge.
  const Link* second = ItemLink(f->node->next);
  if (second && second->edge == first) return EdgeStartTo(first, &second->param, p);
  return GetEdgeMidPoint(first, p);
}

int SampleContourEnd(const Contour* c, Point2* p, Link** endLink) {
  *endLink = nullptr;
  const Edge* last = GetLastEdge(c);
  if (!last) return 0;
  Link* f = GetLastLink(c);
  if (!f) return GetContourEndPoint(c, p);
  if (f->edge != last) return GetEdgeMidPoint(last, p);
  if (!LinkAtEdgeEnd(f, ParamResolution)) return EdgeEndFrom(last, &f->param, p);
  *endLink = f;
  const Link* second = ItemLink(f->node->prev);
  if (second && second->edge == last) return EdgeEndFrom(last, &second->param, p);
  return GetEdgeMidPoint(last, p);
}

// Gives the contour's two ends a class, on a link already there or on a new one without a partner,
// so that the stretches next to the ends are bounded by links too.
void ClassifyContourEnds(Contour* c, const ContourSet* set) {
  Edge* first = GetFirstEdge(c);
  Edge* last = GetLastEdge(c);
  if (!first || !last) return;
  Point2 x;
  Link* startLink = nullptr;
  const int haveStart = SampleContourStart(c, &x, &startLink);
  if (startLink) {
    // A link at the contour's start serves as an end mark from here on, so it loses its partner
    // and any deletion mark that would have it purged.
    UnpairLink(startLink);
    startLink->flags &= ~LinkDeleted;
  }
  if (haveStart &&
      !(startLink && (startLink->flags & (LinkAfterLeft | LinkAfterRight | LinkAfterSame)))) {
    const int k = ClassifyPointAgainstSet(set, &x);
    if (Decided(k)) {
      if (startLink) {
        SetLinkFlags(startLink, k == 0 ? LinkAfterLeft : LinkAfterRight, 0);
      } else {
        CurveParam s;
        // The new link has no second edge. Its type 8 or 16 plays the part that LinkAfterLeft or
        // LinkAfterRight plays in the branch above.
        if (GetEdgeStartParam(first, &s)) NewLinkPair(first, &s, nullptr, nullptr, k == 0 ? 8 : 16, nullptr);
      }
    }
  }
  Link* endLink = nullptr;
  const int haveEnd = SampleContourEnd(c, &x, &endLink);
  if (endLink) {
    UnpairLink(endLink);
    endLink->flags &= ~LinkDeleted;
  }
  if (haveEnd &&
      !(endLink && (endLink->flags & (LinkBeforeLeft | LinkBeforeRight | LinkBeforeSame)))) {
    const int k = ClassifyPointAgainstSet(set, &x);
    if (Decided(k)) {
      if (endLink) {
        endLink->flags |= k == 0 ? LinkBeforeLeft : LinkBeforeRight;
      } else {
        CurveParam f;
        if (GetEdgeEndParam(last, &f)) NewLinkPair(last, &f, nullptr, nullptr, k == 0 ? 2 : 4, nullptr);
      }
    }
  }
  // Without a set the ends above were classed as left, and here the first and last links become
  // each other's partners, provided they are two links and neither has one yet.
  if (!set) {
    Link* a = GetFirstLink(c);
    Link* b = GetLastLink(c);
    if (a && b && a != b && !a->partner && !b->partner) {
      a->partner = b;
      b->partner = a;
    }
  }
}

// Gives each live link a class before and after it, then marks the links that separate nothing. It
// walks on from n after marking, so it relies on marked links keeping their place in the list.
void ClassifyLinks(Contour* c, const ContourSet* set) {
  if (!c) return;
  for (PtrNode* n = GetFirstPtrNode(c->links); n; n = n->next) {
    auto* l = static_cast<Link*>(n->item);
    if (l->flags & LinkDeleted) continue;
    // A single link bounds no pair of differing stretches, so it is marked without being
    // classified.
    if (GetPtrListCount(c->links) == 1) {
      MarkLinkDeleted(l, true);
      continue;
    }
    const int a = BeforeClass(l, set);
    if (Decided(a)) SetLinkFlags(l, a == 0 ? LinkBeforeLeft : LinkBeforeRight, 0);
    const int b = AfterClass(l, set);
    if (Decided(b)) SetLinkFlags(l, b == 0 ? LinkAfterLeft : LinkAfterRight, 0);
    // The same side before and after means the contour only touches here and does not cross, so no
    // cut is needed.
    if (Decided(a) && a == b) MarkLinkDeleted(l, false);
  }
}

void ClassifyPiecesBetweenLinks(ContourSet* set, const ContourSet* other) {
  if (!set) return;
  for (void* item : PtrItems(set->contours)) {
    auto* c = static_cast<Contour*>(item);
    // The ends come first, since they may add links, and the walk below reads the first link only
    // afterwards.
    ClassifyContourEnds(c, other);
    for (PtrNode* n = GetFirstPtrNode(c->links); n && n->next; n = n->next) {
      auto* l = static_cast<Link*>(n->item);
      auto* m = static_cast<Link*>(n->next->item);
      if (PieceClassified(l, m)) continue;
      ContourLocation at;
      Point2 p, t;
      // A piece without length, or one whose point or tangent cannot be found, keeps the flags it
      // has.
      if (!PieceMiddle(l, m, &at) || !EdgePointTangentAt(at.edge, &at.param, &p, &t)) continue;
      const int k = ClassifyPointAgainstSet(other, &p);
      if (k == 0) {
        SetLinkFlags(l, LinkAfterLeft, 0);
        SetLinkFlags(m, LinkBeforeLeft, 0);
      } else if (k == 1) {
        SetLinkFlags(l, LinkAfterRight, 0);
        SetLinkFlags(m, LinkBeforeRight, 0);
      } else if (k == 2) {
        ContourLocation near;
        Point2 foot, u = {0, 0};
        if (FindNearestContour(other, &p, true, &near, &foot))
          EdgeTangentAt(near.edge, &near.param, &u);
        // On a shared stretch the sign of the dot product tells the directions apart: t = (1, 0)
        // against u = (-1, 0) gives -1, hence opposite. If no nearest tangent is found, u stays
        // zero and the result is opposite as well.
        const bool same = t.x * u.x + t.y * u.y > 0;
        SetLinkFlags(l, same ? LinkAfterSame : LinkAfterOpposite, 0);
        SetLinkFlags(m, same ? LinkBeforeSame : LinkBeforeOpposite, 0);
      }
    }
  }
}

void PrepareLinkedSets(ContourSet* a, ContourSet* b) {
  if (!a || !b) return;
  // Links must exist before they are cleaned, and cleaning must come before classifying, because
  // duplicates would split the stretches into pieces without length.
  LinkSets(a, b);
  CleanSetLinks(a);
  CleanSetLinks(b);
  ClassifyPiecesBetweenLinks(a, b);
  ClassifyPiecesBetweenLinks(b, a);
  for (void* item : PtrItems(a->contours)) ClassifyContourEnds(static_cast<Contour*>(item), b);
  for (void* item : PtrItems(b->contours)) ClassifyContourEnds(static_cast<Contour*>(item), a);
  for (void* item : PtrItems(a->contours)) PurgeDeletedLinks(static_cast<Contour*>(item), true);
}
