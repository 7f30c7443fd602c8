/*
 * Makes the raw offset of a contour and cuts it down to the parts that belong to the offset. The
 * source's edges are copied, with half-turn caps at the ends of an open one, split into pieces at
 * right turns and changes of distance, offset piece by piece, and bridged where distances differ.
 * The pieces' crossings then become links, whose flags say which side of each is valid, and the
 * runs between links are traced into contours. Each step works on the previous one's result,
 * largely in place. Distance records are keyed by the address of an edge copy or piece, so those
 * objects must keep their identity until the records have been used.
 */
#include "geometry/contours/raw_offset.h"

#include <cmath>
#include <limits>

#include "geometry/base/curve.h"
#include "geometry/base/curve_edit.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/contours/contour_measures.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/tip_loops.h"
#include "geometry/regions/link.h"
#include "geometry/regions/link_classify.h"
#include "geometry/regions/link_cleaning.h"
#include "geometry/regions/link_creation.h"
#include "geometry/regions/link_trimming.h"

namespace {

Point2 UnitOf(Point2 v) {
  const double n = std::hypot(v.x, v.y);
  // A zero vector comes back unchanged, so the cross and dot products taken from it are zero
  // instead of not-a-number.
  return n > 0 ? Point2{v.x / n, v.y / n} : v;
}

bool SameOffsetPoint(const Point2& a, const Point2& b) {
  // Each axis is tested by itself, so points a little farther apart than the tolerance can pass
  // diagonally.
  return std::fabs(a.x - b.x) <= PointTolerance && std::fabs(a.y - b.y) <= PointTolerance;
}

// The distance a record list holds for the key, else the fallback.
double RecordDistance(const PtrList* records, const void* key, double fallback, bool* found) {
  for (void* item : PtrItems(records)) {
    auto* r = static_cast<const DistanceOverride*>(item);
    // Keys are compared by address and the first match wins.
    if (r->key != key) continue;
    if (found) *found = true;
    return r->distance;
  }
  if (found) *found = false;
  return fallback;
}

Edge* CornerEdge(const Point2* point, const Point2* in, const Point2* out, std::uint32_t roles) {
  Curve* c = NewCornerCurve(point, in, out);
  if (!c) return nullptr;
  Edge* e = NewEdge(nullptr, c, 1);
  if (!e) {
    // The curve passes to the edge once NewEdge succeeds, so it is freed separately only on this
    // path.
    FreeCurve(c);
    return nullptr;
  }
  e->corner = kCornerSmooth;
  e->roles = roles;
  return e;
}

Edge* LineEdgeBetween(const Point2* p, const Point2* q, std::uint32_t roles) {
  Curve* c = NewLineCurve(p, q);
  if (!c) return nullptr;
  Edge* e = NewEdge(nullptr, c, 1);
  if (!e) {
    FreeCurve(c);
    return nullptr;
  }
  e->roles = roles;
  return e;
}

// The segments of an arc's tangent polygon as line edges appended to out;
// false when the polygon cannot be made.
bool AppendTangentPolyline(const Curve* arc, std::uint8_t style, std::uint32_t roles, int sense,
                           PtrList* out) {
  Point2 pts[4];
  // Style 1 asks for three points, thus two lines; other styles ask for four points, thus three
  // lines, which is what pts has room for.
  const int n = TangentPolyline(arc, style == 1 ? 3 : 4, pts);
  if (n < 2) return false;
  for (int i = 0; i + 1 < n; ++i) {
    Edge* e = LineEdgeBetween(&pts[i], &pts[i + 1], roles);
    if (!e) return false;
    e->sense = sense;
    if (!AppendPtrListItem(out, e)) {
      FreeEdge(e);
      return false;
    }
  }
  return true;
}

// The new piece is owned by the pieces list as soon as this returns it, so callers must not free
// it themselves. Its edge list starts empty.
Contour* NewPiece(Contour* source, PtrList* pieces) {
  PtrList* edges = NewPtrList();
  Contour* piece = edges ? NewContour(nullptr, edges) : nullptr;
  if (!piece) {
    FreePtrList(edges);
    return nullptr;
  }
  piece->source = source;
  if (!AppendPtrListItem(pieces, piece)) {
    FreeContour(piece);
    return nullptr;
  }
  return piece;
}

// A join between a and b when the offsets part at their joint; null when
// none is needed or memory ran out.
Edge* MakeJoin(Edge* a, Edge* b, const Point2& t1, const Point2& t2) {
  Point2 p, q;
  if (!GetEdgeEndPoint(a, &p) || !GetEdgeStartPoint(b, &q)) return nullptr;
  // The two edges may meet only within tolerance; the middle of the gap favours neither.
  const Point2 mid = {(p.x + q.x) / 2, (p.y + q.y) / 2};
  std::uint32_t roles = 0;
  // The join counts as boundary only between two boundary edges, but one island edge is enough to
  // make it island.
  if ((a->roles & kEdgeRoleBoundary) && (b->roles & kEdgeRoleBoundary)) roles = kEdgeRoleBoundary;
  else if ((a->roles | b->roles) & kEdgeRoleIsland) roles = kEdgeRoleIsland;
  Edge* join = CornerEdge(&mid, &t1, &t2, roles);
  if (join) join->owner = a->owner;
  return join;
}

// The corner type of the joint from a to b as the offset sees it: a right
// turn beyond a right angle whose edges cross again (a thin loop at a tip,
// tip_loops.h) turns left past a half turn there, and needs a join (whose
// arc then sweeps more than a half turn, as a corner beyond a right angle
// gives).
std::uint8_t OffsetCornerType(Edge* a, Edge* b, Point2* t1, Point2* t2) {
  const std::uint8_t type = ClassifyCorner(a, b, t1, t2);
  TipCrossing x;
  // A dot product of zero or more means a turn of at most a right angle, which is left as
  // classified. The search for a crossing runs only for sharper right turns.
  if (type != kCornerRightTurn || t1->x * t2->x + t1->y * t2->y >= 0 ||
      !FindTipCrossing(a, b, std::numeric_limits<double>::infinity(), &x))
    return type;
  // ClassifyCorner has just stored the right turn in a->corner; it must be overwritten, as
  // OffsetPieces passes that field on to the offset edge.
  a->corner = kCornerLeftTurn;
  return kCornerLeftTurn;
}

bool AtParam(const CurveParam& a, const CurveParam& b) {
  return std::fabs(a.t - b.t) <= ParamResolution;
}

bool LinkAtEdgeStart(const Link* l) {
  CurveParam s;
  return GetEdgeStartParam(l->edge, &s) && AtParam(l->param, s);
}

bool LinkAtEdgeEnd(const Link* l) {
  CurveParam f;
  return GetEdgeEndParam(l->edge, &f) && AtParam(l->param, f);
}

bool IsStartCap(const Edge* e) { return e && (e->roles & kEdgeRoleStartCap); }

// If the edge has no such parameter the link is left wholly unchanged, never with a new edge and
// an old parameter.
void MoveLinkTo(Link* l, Edge* e, bool toStart) {
  CurveParam p;
  if (!(toStart ? GetEdgeStartParam(e, &p) : GetEdgeEndParam(e, &p))) return;
  l->edge = e;
  l->param = p;
  EdgePointAt(e, &p, &l->point);
}

// 1 valid, 0 not valid, -1 undecided.
int ClassifyBefore(Link* l, const NearestLocator& s, double distance, const OffsetOptions* options) {
  // A side already settled is reused, which saves another search of the source.
  if (l->flags & LinkBeforeLeft) return 0;
  if (l->flags & LinkBeforeRight) return 1;
  int valid = -1;
  // On a start cap, or right at a joint with one, the side before the link counts as valid without
  // being measured.
  if (IsStartCap(l->edge) || (LinkAtEdgeStart(l) && IsStartCap(GetPrevEdge(l->edge))) ||
      (LinkAtEdgeEnd(l) && IsStartCap(GetNextEdge(l->edge)))) {
    valid = 1;
  } else {
    Point2 p;
    // No point to sample leaves the flags untouched and the side undecided, which keeps
    // ClassifyOffsetLink from deleting the link.
    if (!SampleBeforeLink(l, &p)) return -1;
    valid = AtOffsetDistance(s, distance, options, &p);
  }
  l->flags &= ~(LinkTouch | LinkBeforeLeft | LinkBeforeRight);
  l->flags |= valid ? LinkBeforeRight : LinkBeforeLeft;
  return valid;
}

// Works as ClassifyBefore does for the other side, but makes no exception for caps: the sample
// point is what decides.
int ClassifyAfter(Link* l, const NearestLocator& s, double distance, const OffsetOptions* options) {
  if (l->flags & LinkAfterLeft) return 0;
  if (l->flags & LinkAfterRight) return 1;
  Point2 p;
  if (!SampleAfterLink(l, &p)) return -1;
  const int valid = AtOffsetDistance(s, distance, options, &p);
  l->flags &= ~(LinkTouch | LinkAfterLeft | LinkAfterRight);
  l->flags |= valid ? LinkAfterRight : LinkAfterLeft;
  return valid;
}

// Two links on adjacent edges, close together at the end of the first edge.
bool IsSplitDuplicate(const Link* l, const Link* m) {
  if ((l->flags & LinkDeleted) || GetNextEdge(l->edge) != m->edge) return false;
  const double near = 10 * ParamResolution;
  if (std::hypot(l->point.x - m->point.x, l->point.y - m->point.y) >= near) return false;
  Point2 end;
  // Being close to each other is not enough: l must also sit at the end of its edge, so that both
  // links mark the same joint.
  return GetEdgeEndPoint(l->edge, &end) &&
         std::hypot(l->point.x - end.x, l->point.y - end.y) < near;
}

// Repeats until a round changes nothing, because deleting one link can make two others neighbours.
// A false result from RemoveDuplicateLinks counts as a change and asks for another round.
void RemoveOffsetDuplicates(PtrList* pieces) {
  for (bool changed = true; changed;) {
    changed = false;
    for (void* item : PtrItems(pieces)) {
      auto* c = static_cast<Contour*>(item);
      for (PtrNode* n = GetFirstPtrNode(c->links); n && n->next; n = n->next) {
        auto* l = static_cast<Link*>(n->item);
        if (!IsSplitDuplicate(l, static_cast<Link*>(n->next->item))) continue;
        MarkLinkDeleted(l, true);
        changed = true;
      }
      if (!RemoveDuplicateLinks(c)) changed = true;
    }
  }
}

// The next link after n that is not deleted.
Link* NextLiveLink(const PtrNode* n) {
  // Starts behind n, so the link at n itself is never returned; a null n gives null.
  for (n = n ? n->next : nullptr; n; n = n->next)
    if (!(static_cast<const Link*>(n->item)->flags & LinkDeleted)) return static_cast<Link*>(n->item);
  return nullptr;
}

bool RunsSameWayAsPartner(const Link* l) {
  Point2 a, b;
  // A positive dot product of the edge tangents at the two linked points means the same way. If
  // either tangent cannot be had the answer is false, and the stretch keeps its flags.
  return EdgeTangentAt(l->edge, &l->param, &a) &&
         EdgeTangentAt(l->partner->edge, &l->partner->param, &b) && a.x * b.x + a.y * b.y > 0;
}

void MarkStretchEnd(Link* l, std::uint32_t bit) {
  constexpr std::uint32_t opposite = LinkAfterOpposite | LinkBeforeOpposite;
  // Only the two opposite bits are replaced; other flags on both partners survive.
  l->flags = (l->flags & ~opposite) | bit;
  l->partner->flags = (l->partner->flags & ~opposite) | bit;
}

// A stretch shared by two pieces of the raw offset is always linked as if
// they ran against each other. Where they run the same way (a line and a
// small arc touching within tolerance at a slight right turn), those flags
// would drop the rest of one piece and leave the offset open; such a
// stretch is relinked as running the same way, so one copy of it is kept.
void SettleSameWayStretches(PtrList* pieces) {
  constexpr std::uint32_t opposite = LinkAfterOpposite | LinkBeforeOpposite;
  for (void* item : PtrItems(pieces)) {
    auto* c = static_cast<Contour*>(item);
    for (PtrNode* n = GetFirstPtrNode(c->links); n; n = n->next) {
      auto* l = static_cast<Link*>(n->item);
      if ((l->flags & LinkDeleted) || !(l->flags & opposite) || !l->partner) continue;
      Link* m = NextLiveLink(n);
      // The stretch must run between the same two contours, and its end must also follow its start
      // on the partner's side. If the partner met the two links in the other order, the pieces
      // would really run against each other.
      if (!m || !(m->flags & opposite) || !m->partner ||
          GetLinkContour(m->partner) != GetLinkContour(l->partner) ||
          NextLiveLink(l->partner->node) != m->partner || !RunsSameWayAsPartner(l))
        continue;
      MarkStretchEnd(l, LinkAfterSame);
      MarkStretchEnd(m, LinkBeforeSame);
      // Goes on from the stretch's end, so that m is not taken as the start of another one.
      n = m->node;
    }
  }
}

// Decides which sides of a link are valid, or deletes the link. Of a stretch running the same way
// on two pieces, the link met first keeps its flag and its partner is set to opposite.
// OffsetPieceRule then selects the stretch on the first piece only, so it is not traced twice.
void ClassifyOffsetLink(Link* l, const NearestLocator& s, double distance, const OffsetOptions* options) {
  if (l->flags & LinkAfterSame) {
    if (l->partner) l->partner->flags = LinkAfterOpposite;
    return;
  }
  if (l->flags & LinkBeforeSame) {
    if (l->partner) l->partner->flags = LinkBeforeOpposite;
    return;
  }
  if (l->flags & LinkAfterOpposite) {
    // The stretch shared with the other piece lies after this link, so only the side before it
    // needs measuring.
    ClassifyBefore(l, s, distance, options);
    return;
  }
  if (l->flags & LinkBeforeOpposite) {
    ClassifyAfter(l, s, distance, options);
    return;
  }
  const Contour* piece = l->edge->owner;
  // A lone link on a closed piece has no second link to end a run at, so it goes without being
  // measured.
  if (piece->closed && GetPtrListCount(piece->links) == 1) {
    MarkLinkDeleted(l, true);
    return;
  }
  const int before = ClassifyBefore(l, s, distance, options);
  const int after = ClassifyAfter(l, s, distance, options);
  // With both sides valid or both invalid, nothing changes at the crossing and the link is not
  // needed. An undecided side (-1) keeps it.
  if (before >= 0 && after >= 0 && before == after) MarkLinkDeleted(l, true);
}

// A link at the first (last) edge that is not a start (end) cap: an
// existing link there stays, one just across the joint moves onto it.
void AddEndLink(Contour* piece, bool atStart, const NearestLocator& s, double distance,
                const OffsetOptions* options) {
  // The caps serve only to close the raw offset round the ends of an open source, so the end link
  // goes to the first or last edge beyond them.
  Edge* e = atStart ? FindEdgeWithoutRole(piece, kEdgeRoleStartCap)
                    : FindLastEdgeWithoutRole(piece, kEdgeRoleEndCap);
  if (!e) return;
  Link* l = atStart ? GetFirstLink(piece) : GetLastLink(piece);
  if (l && l->edge == e && (atStart ? LinkAtEdgeStart(l) : LinkAtEdgeEnd(l))) return;
  // Applies only when a cap lies outside e. A link on the cap's side of the joint marks the same
  // point, and a second link there would make an empty run.
  if (l && e != (atStart ? GetFirstEdge(piece) : GetLastEdge(piece)) &&
      l->edge == (atStart ? GetPrevEdge(e) : GetNextEdge(e)) &&
      (atStart ? LinkAtEdgeEnd(l) : LinkAtEdgeStart(l))) {
    MoveLinkTo(l, e, atStart);
    return;
  }
  CurveParam p;
  Point2 q;
  if (!(atStart ? GetEdgeStartParam(e, &p) && GetEdgeStartPoint(e, &q)
                : GetEdgeEndParam(e, &p) && GetEdgeEndPoint(e, &q)))
    return;
  // The end point itself is measured, and the flags of the new link depend on the result and on
  // which end it is. The link has no partner, since no other piece crosses here.
  const bool valid = AtOffsetDistance(s, distance, options, &q) != 0;
  NewLinkPair(e, &p, nullptr, nullptr, atStart ? (valid ? 16 : 8) : (valid ? 4 : 2), nullptr);
}

// Decides whether the run from link l to the next link r belongs to the offset. It is kept if it
// leaves l on a valid side and reaches r on a valid side or at a shared stretch, if it leaves a
// shared stretch and reaches r validly, or if it is itself a stretch shared the same way. A
// stretch shared in opposite directions matches none of these and drops out.
bool OffsetPieceRule(const Link* l, const Link* r) {
  if (IsEmptyLinkPiece(l, r)) return false;
  const auto has = [](const Link* x, std::uint32_t bits) { return (x->flags & bits) != 0; };
  return (has(l, LinkAfterRight) && has(r, LinkBeforeRight | LinkAfterSame | LinkAfterOpposite)) ||
         (has(l, LinkBeforeSame | LinkBeforeOpposite) && has(r, LinkBeforeRight)) ||
         (has(l, LinkAfterSame) && has(r, LinkBeforeSame));
}

// Splits the offset edges into connected runs, each a contour appended to
// out; the last run becomes the piece's own edge list.
void RegroupPiece(Contour* piece, PtrList* edges, PtrList* out) {
  const double closeTol = 10 * PointTolerance;
  while (GetPtrListCount(edges) > 0) {
    PtrList* run = NewPtrList();
    if (!run) break;
    // Each round moves one connected chain from edges to run. An empty run means no progress, and
    // the loop must stop or it would never end.
    OrderEdgesIntoChain(edges, PointTolerance, run);
    if (GetPtrListCount(run) == 0) {
      FreePtrList(run);
      break;
    }
    Contour* c = nullptr;
    if (GetPtrListCount(edges) > 0) {
      c = NewContour(nullptr, run);
      if (!c) {
        FreePtrListAndItems(run, FreeEdgeItem);
        continue;
      }
      c->source = piece;
    } else {
      // The last chain goes into the piece itself, so that the piece lives on instead of being
      // replaced by a new contour.
      FreePtrList(piece->edges);
      piece->edges = nullptr;
      AppendEdgesToContour(piece, run);
      FreePtrListAndItems(run, FreeEdgeItem);
      c = piece;
    }
    // The closed state must be current before the attempt to close the remaining gap.
    UpdateContourClosed(c);
    CloseContourByCrossing(c, closeTol);
    if (!AppendPtrListItem(out, c) && c != piece) FreeContour(c);
  }
  FreePtrListAndItems(edges, FreeEdgeItem);
}

}  // namespace

PtrList* CopyEdgesForOffset(Contour* s, double d, const PtrList* overrides, PtrList* records) {
  if (!s || GetPtrListCount(s->edges) == 0) return nullptr;
  PtrList* copies = NewPtrList();
  if (!copies) return nullptr;
  const auto fail = [copies]() {
    FreePtrListAndItems(copies, FreeEdgeItem);
    return nullptr;
  };
  for (void* item : PtrItems(s->edges)) {
    auto* e = static_cast<Edge*>(item);
    Edge* copy = CopyEdge(e);
    if (!copy) return fail();
    // The copy belongs to no contour until SplitForOffset puts it into a piece.
    copy->owner = nullptr;
    if (!AppendPtrListItem(copies, copy)) {
      FreeEdge(copy);
      return fail();
    }
    double od;
    // The override is found by the original edge but recorded under the copy, because the later
    // steps see only copies.
    if (records && FindDistanceOverride(overrides, e, d, &od) &&
        !AddDistanceOverrideTo(copy, nullptr, od, records))
      return fail();
  }
  // A closed source has no ends and so needs no caps.
  if (UpdateContourClosed(s)) return copies;
  // Both are taken before the caps go in, so they remain the first and last real edges.
  auto* first = static_cast<Edge*>(GetFirstPtrListItem(copies));
  auto* last = static_cast<Edge*>(GetLastPtrListItem(copies));
  Point2 p, t, q, u;
  if (!GetEdgeStartPointTangent(first, &p, &t) || !GetEdgeEndPointTangent(last, &q, &u))
    return fail();
  t = UnitOf(t);
  u = UnitOf(u);
  // Each cap turns through a half turn. For a start tangent of (1, 0) the start cap comes in along
  // (-1, 0) and leaves along (1, 0); the end cap goes from the end tangent to its reverse.
  const Point2 bt = {-t.x, -t.y}, bu = {-u.x, -u.y};
  Edge* startCap = CornerEdge(&p, &bt, &t, kEdgeRoleStartCap);
  if (!startCap) return fail();
  if (!AddPtrListItemAtEnd(copies, startCap, true)) {
    FreeEdge(startCap);
    return fail();
  }
  Edge* endCap = CornerEdge(&q, &u, &bu, kEdgeRoleEndCap);
  if (!endCap) return fail();
  if (!AppendPtrListItem(copies, endCap)) {
    FreeEdge(endCap);
    return fail();
  }
  // The last real edge now leads into the end cap, whose tangent matches its own.
  last->corner = kCornerSmooth;
  return copies;
}

// Finds the turn from a to b by the cross product of their unit tangents and stores it in
// a->corner, so calling it changes the edge. From (1, 0) to (0, 1) the product is 1, a left turn;
// to (0, -1) it is -1, a right turn.
std::uint8_t ClassifyCorner(Edge* a, Edge* b, Point2* tangentOut, Point2* tangentIn) {
  // A tangent that cannot be read stays zero; cross and dot product are then zero and the corner
  // counts as smooth.
  Point2 t1 = {0, 0}, t2 = {0, 0};
  GetEdgeEndTangent(a, &t1);
  GetEdgeStartTangent(b, &t2);
  t1 = UnitOf(t1);
  t2 = UnitOf(t2);
  if (tangentOut) *tangentOut = t1;
  if (tangentIn) *tangentIn = t2;
  std::uint8_t type;
  const double r = ParamResolution;
  const double x = t1.x * t2.y - t1.y * t2.x;
  // A corner curve already turns from one tangent to the other, so no further turn is left at its
  // joints.
  if (a->curve->kind == kCurveCorner || b->curve->kind == kCurveCorner) {
    type = kCornerSmooth;
  } else if (x > r) {
    type = kCornerLeftTurn;
  } else if (std::fabs(x) >= r || t1.x * t2.x + t1.y * t2.y >= 0) {
    type = x < -r ? kCornerRightTurn : kCornerSmooth;
  } else {
    // Anti-parallel: the curvatures decide which way the contour turns back.
    CurveParam pa, pb;
    double k1 = 0, k2 = 0;
    if (GetEdgeEndParam(a, &pa)) GetEdgeCurvatureAt(a, &pa, &k1);
    if (GetEdgeStartParam(b, &pb)) GetEdgeCurvatureAt(b, &pb, &k2);
    // Curvature is turned to the direction of the contour, as a reversed edge runs against its
    // curve.
    if (a->sense < 0) k1 = -k1;
    if (b->sense < 0) k2 = -k2;
    const auto sign = [](double k) {
      return std::fabs(k) <= PointTolerance ? 0 : (k > 0 ? 1 : -1);
    };
    const int s1 = sign(k1), s2 = sign(k2);
    // The larger curvature decides when the signs differ: 0.5 and -0.2 give a right turn, 0.2 and
    // -0.5 a left one, and equal sizes a left one. Two straight edges folding back count as a
    // right turn.
    if (s1 >= 0)
      type = s2 >= 0 ? kCornerRightTurn
                     : (std::fabs(k2) < std::fabs(k1) ? kCornerRightTurn : kCornerLeftTurn);
    else
      type = s2 <= 0 ? kCornerLeftTurn
                     : (std::fabs(k2) > std::fabs(k1) ? kCornerRightTurn : kCornerLeftTurn);
  }
  a->corner = type;
  return type;
}

// Takes over copies whatever the outcome, freeing the list and any edges not placed. A right turn
// or a change of distance starts a new piece; at a left turn with equal distances a corner edge is
// put in to fill the gap between the offsets.
PtrList* SplitForOffset(Contour* s, PtrList* copies, double d, PtrList* records,
                        PtrList* pieceRecords) {
  if (!s || GetPtrListCount(copies) == 0) {
    FreePtrList(copies);
    return nullptr;
  }
  PtrList* pieces = NewPtrList();
  // Pieces refer to the contour s was itself made from, if there is one.
  Contour* source = s->source ? s->source : s;
  Contour* piece = pieces ? NewPiece(source, pieces) : nullptr;
  if (!piece) {
    FreePtrListAndItems(copies, FreeEdgeItem);
    FreePtrList(pieces);
    return nullptr;
  }
  bool ok = true;
  PtrNode* n = GetFirstPtrNode(copies);
  auto* first = static_cast<Edge*>(n->item);
  bool found;
  double current = RecordDistance(records, first, d, &found);
  if (found && !AddDistanceOverrideTo(piece, nullptr, current, pieceRecords)) ok = false;
  if (AddEdgeToContour(piece, first, false))
    n->item = nullptr;
  else
    ok = false;
  Edge* a = first;
  for (n = n->next; n && ok; n = n->next) {
    auto* b = static_cast<Edge*>(n->item);
    const double db = RecordDistance(records, b, d, nullptr);
    const bool same = std::fabs(current - db) <= PointTolerance;
    Point2 t1, t2;
    // Must come before the join is made: it supplies both tangents and sets a->corner, which is
    // overwritten below when a join goes in.
    const std::uint8_t type = OffsetCornerType(a, b, &t1, &t2);
    Edge* join = type == kCornerLeftTurn && same ? MakeJoin(a, b, t1, t2) : nullptr;
    if (type == kCornerRightTurn || !same) {
      if (!(piece = NewPiece(source, pieces))) ok = false;
      else if (std::fabs(d - db) > PointTolerance &&
               !AddDistanceOverrideTo(piece, nullptr, db, pieceRecords))
        ok = false;
    } else if (join) {
      if (!AddEdgeToContour(piece, join, false)) {
        FreeEdge(join);
        ok = false;
      }
      // The turn now happens inside the join, so the joint leading into it is smooth.
      a->corner = kCornerSmooth;
    }
    if (ok && !AddEdgeToContour(piece, b, false)) ok = false;
    if (ok) n->item = nullptr;
    current = db;
    a = b;
  }
  // The joint from the last edge back to the first is not reached by the loop. It can only gain a
  // join here; after a right turn or a change of distance, the last and first piece simply stay
  // apart.
  if (ok && s->closed && GetPtrListCount(copies) > 1) {
    const double d0 = RecordDistance(records, first, d, nullptr);
    Point2 t1, t2;
    if (OffsetCornerType(a, first, &t1, &t2) == kCornerLeftTurn &&
        std::fabs(current - d0) <= PointTolerance) {
      Edge* join = MakeJoin(a, first, t1, t2);
      if (join && AddEdgeToContour(piece, join, false)) a->corner = kCornerSmooth;
      else if (join) FreeEdge(join);
    }
  }
  // Edges not yet placed (memory ran out) are still in the copy list.
  for (void* e : PtrItems(copies))
    if (e) FreeEdge(static_cast<Edge*>(e));
  FreePtrList(copies);
  if (!ok) {
    FreePtrListAndItems(pieces, FreeContourItem);
    return nullptr;
  }
  return pieces;
}

// Replaces the edges of each piece by their offsets and returns the pieces in a new list; the old
// list is consumed. The piece objects are reused, so records keyed by their address still hold in
// JoinDistanceSteps.
PtrList* OffsetPieces(PtrList* pieces, double distance, const OffsetOptions* options,
                      const PtrList* pieceRecords) {
  PtrList* out = NewPtrList();
  const std::uint8_t style = options ? options->cornerStyle : 0;
  bool allOk = true;
  for (void* item : PtrItems(pieces)) {
    auto* piece = static_cast<Contour*>(item);
    bool found;
    double x = RecordDistance(pieceRecords, piece, distance, &found);
    if (found) x = std::fabs(x);
    PtrList* made = NewPtrList();
    PtrList* curves = NewPtrList();
    bool ok = made && curves && out;
    for (void* ei : PtrItems(piece->edges)) {
      auto* e = static_cast<Edge*>(ei);
      if (!made || !curves) break;
      // The sign follows the edge's sense, so that the offset falls on the same side of the
      // contour whichever way the curve runs.
      const int n = OffsetCurve(e->curve, e->sense < 0 ? -x : x, curves);
      // An edge that vanishes or falls into several curves breaks the chain, so the edges must be
      // regrouped into connected runs.
      if (n != 1) ok = false;
      for (void* ci : PtrItems(curves)) {
        auto* c = static_cast<Curve*>(ci);
        // Only arcs grown from corner curves are replaced by lines; arcs of the source itself stay
        // arcs.
        const bool polyline = style != 0 && e->curve->kind == kCurveCorner && c->kind == kCurveArc;
        PtrList* target = made;
        PtrList segments = {};
        if (polyline && AppendTangentPolyline(c, style, e->roles, e->sense, &segments)) {
          FreeCurve(c);
          for (void* si : PtrItems(&segments)) {
            auto* se = static_cast<Edge*>(si);
            se->source = e->source;
            AppendPtrListItem(target, se);
          }
          // The last line is now the one that leads into the next edge, so it takes over the
          // corner type.
          if (n == 1) static_cast<Edge*>(GetLastPtrListItem(made))->corner = e->corner;
          ClearPtrList(&segments);
          continue;
        }
        ClearPtrList(&segments);
        Edge* ne = NewEdge(nullptr, c, e->sense);
        if (!ne) {
          FreeCurve(c);
          ok = false;
          continue;
        }
        ne->roles = e->roles;
        ne->source = e->source;
        if (n == 1) ne->corner = e->corner;
        if (!AppendPtrListItem(made, ne)) {
          FreeEdge(ne);
          ok = false;
        }
      }
      // The list is reused for the next edge; its curves have by now gone to edges or been freed.
      ClearPtrList(curves);
    }
    FreePtrList(curves);
    FreePtrListAndItems(piece->edges, FreeEdgeItem);
    piece->edges = nullptr;
    // Once one piece fails this stays false, so the pieces after it are regrouped as well.
    allOk = allOk && ok;
    if (!made) {
      FreeContour(piece);
      continue;
    }
    if (allOk) {
      AppendEdgesToContour(piece, made);
      // Edges the contour could not take (no memory for its list) go too.
      FreePtrListAndItems(made, FreeEdgeItem);
      RecomputeContourBox(piece);
      UpdateContourClosed(piece);
      if (!AppendPtrListItem(out, piece)) FreeContour(piece);
    } else {
      RegroupPiece(piece, made, out);
      // A piece without edges was never given a run and is in no list, so it is freed here.
      if (GetPtrListCount(piece->edges) == 0) FreeContour(piece);
    }
  }
  FreePtrList(pieces);
  return out;
}

// Bridges the gap between two pieces offset by different distances: a line going on along a, an
// arc of the smaller distance, and a line leading into b, each line left out when it has no
// length. The first line and the arc are added to the end of a, the last line to the start of b.
void BuildDistanceStep(Contour* a, Contour* b, double da, double db, const OffsetOptions* options) {
  if (std::fabs(da - db) <= PointTolerance) return;
  Point2 p, q, t1, t2;
  if (!GetContourEndPointTangent(a, &p, &t1) || !GetContourStartPointTangent(b, &q, &t2)) return;
  if (SameOffsetPoint(p, q)) return;
  t1 = UnitOf(t1);
  t2 = UnitOf(t2);
  const std::uint32_t roles = GetLastEdge(a)->roles;
  const double m = t1.x * t2.y - t1.y * t2.x;
  const double o = t1.x * t2.x + t1.y * t2.y;
  // This must come before the divisions by m below, which need tangents that truly cross.
  if (std::fabs(m) <= ParamResolution) {
    // Parallel tangents: no corner to bridge around, a straight step does.
    if (Edge* e = LineEdgeBetween(&p, &q, roles)) AddEdgeToContour(a, e, false);
    return;
  }
  const double g = std::fmin(da, db);
  // sA is how far a goes on before the arc, sB how far before b's start the arc ends. With da = 1,
  // db = 3 and tangents (1, 0) and (0, 1), the joint at the origin puts p at (0, -1) and q at (3,
  // 0). Then sA = 2 and sB = 0, so x = (2, -1), y = (3, 0), and the arc has radius 1.
  const double sA = ((g - da) * o + (db - g)) / m;
  const double sB = -((g - da) + o * (g - db)) / m;
  // A negative length would make the bridge run backwards, so the gap is left as it is.
  if (sA < -ParamResolution || sB < -ParamResolution) return;
  const Point2 x = {p.x + sA * t1.x, p.y + sA * t1.y};
  const Point2 y = {q.x - sB * t2.x, q.y - sB * t2.y};
  if (sA > ParamResolution)
    if (Edge* e = LineEdgeBetween(&p, &x, roles)) AddEdgeToContour(a, e, false);
  // The arc is made tangent to the piece with the smaller distance at the far end: b's tangent
  // when b is nearer, otherwise a's.
  Curve* arc = std::fabs(db) <= std::fabs(da) ? NewArcCurveEndTangent(&x, &y, &t2)
                                              : NewArcCurveStartTangent(&x, &t1, &y);
  if (arc) {
    const std::uint8_t style = options ? options->cornerStyle : 0;
    PtrList segments = {};
    if (style != 0 && AppendTangentPolyline(arc, style, roles, 1, &segments)) {
      for (void* si : PtrItems(&segments)) AddEdgeToContour(a, static_cast<Edge*>(si), false);
      ClearPtrList(&segments);
      FreeCurve(arc);
    } else {
      ClearPtrList(&segments);
      Edge* e = NewEdge(nullptr, arc, 1);
      if (e) {
        e->roles = roles;
        AddEdgeToContour(a, e, false);
      } else {
        FreeCurve(arc);
      }
    }
  }
  if (sB > ParamResolution)
    if (Edge* e = LineEdgeBetween(&y, &q, roles)) AddEdgeToContour(b, e, true);
}

void JoinDistanceSteps(PtrList* offsetPieces, bool closed, double d, const OffsetOptions* options,
                       const PtrList* pieceRecords) {
  (void)options;
  // Recorded distances take the sign of d, because OffsetPieces applied only their size.
  const auto distanceOf = [pieceRecords, d](const Contour* c) {
    bool found;
    const double r = RecordDistance(pieceRecords, c, d, &found);
    return found ? std::copysign(r, d) : d;
  };
  // All steps are built before pieces are joined: the distances are looked up by piece, and
  // joining frees one of each pair.
  for (PtrNode* n = GetFirstPtrNode(offsetPieces); n && n->next; n = n->next) {
    auto* a = static_cast<Contour*>(n->item);
    auto* b = static_cast<Contour*>(n->next->item);
    BuildDistanceStep(a, b, distanceOf(a), distanceOf(b), options);
  }
  // In a closed source the last piece leads back to the first. With a single piece there is no
  // pair to bridge.
  if (closed && GetPtrListCount(offsetPieces) >= 2) {
    auto* a = static_cast<Contour*>(GetLastPtrListItem(offsetPieces));
    auto* b = static_cast<Contour*>(GetFirstPtrListItem(offsetPieces));
    BuildDistanceStep(a, b, distanceOf(a), distanceOf(b), options);
  }
  for (PtrNode* n = GetFirstPtrNode(offsetPieces); n && n->next;) {
    auto* a = static_cast<Contour*>(n->item);
    auto* b = static_cast<Contour*>(n->next->item);
    Point2 p, q;
    if (GetContourEndPoint(a, &p) && GetContourStartPoint(b, &q) && SameOffsetPoint(p, q)) {
      JoinContours(a, b);
      FreeContour(b);
      // n stays where it is, so the lengthened piece is next compared with the one that followed
      // b.
      RemovePtrNode(offsetPieces, n->next);
    } else {
      n = n->next;
    }
  }
}

// Links the crossings of the pieces, measures both sides of each against the source and leaves
// only the links at which the offset begins or ends. The links stay on the pieces for
// AssembleOffsetPieces to trace.
void TrimRawOffset(Contour* s, double distance, const OffsetOptions* options,
                   PtrList* offsetPieces) {
  // Built once and shared by the many nearest-point searches below.
  const NearestLocator source(s, distance);
  LinkContourList(offsetPieces, true, s->closed != 0);
  // Duplicates go first, because settling a stretch relies on the next live link being its other
  // end.
  RemoveOffsetDuplicates(offsetPieces);
  SettleSameWayStretches(offsetPieces);
  for (void* item : PtrItems(offsetPieces)) {
    auto* c = static_cast<Contour*>(item);
    for (void* li : PtrItems(c->links)) {
      auto* l = static_cast<Link*>(li);
      if (!(l->flags & LinkDeleted)) ClassifyOffsetLink(l, source, distance, options);
    }
  }
  // End links come after the classification, since they arrive with their flags already set and
  // must not be measured again.
  for (void* item : PtrItems(offsetPieces)) {
    auto* c = static_cast<Contour*>(item);
    AddEndLink(c, true, source, distance, options);
    AddEndLink(c, false, source, distance, options);
  }
  // Until now deleted links were only marked, which kept the lists and the partners intact while
  // they were being walked.
  for (void* item : PtrItems(offsetPieces)) PurgeDeletedLinks(static_cast<Contour*>(item), false);
}

namespace {

// Whether the run's middle lies nearer to s than the distance. The sides a
// crossing gives a run are those of the other piece: where several pieces
// cross close together (the tip of an outline of many short edges, whose
// offsets cross one another in a fan), a run can lie on the right of pieces
// that are themselves cut away, and so pass though it lies inside the
// distance. Traced with the true offset, it leaves that open, and the open
// result is dropped as a whole. A run of the offset lies at the distance
// but for rounding; those of a fan lie inside it by as little as a few
// hundred-thousandths.
bool RunInsideDistance(const LinkPiece* run, const NearestLocator& s, double distance) {
  const Contour* piece = run->startEdge ? run->startEdge->owner : nullptr;
  // A run that does not start and end on one piece cannot be measured this way and is kept.
  if (!piece || run->endEdge->owner != piece) return false;
  const ContourLocation from{run->startEdge, run->startParam}, to{run->endEdge, run->endParam};
  Point2 points[3];
  // Three points along the run give its start, middle and end. The middle is used because the ends
  // are crossings, shared with other pieces.
  if (!DivideContour(piece, 3, &from, &to, points, nullptr)) return false;
  ContourLocation at;
  Point2 foot;
  if (!s.Find(&points[1], true, &at, &foot)) return false;
  const double near = std::hypot(points[1].x - foot.x, points[1].y - foot.y);
  // The tolerance keeps true runs, which may lie inside by rounding: at distance 5, a middle at 5
  // minus half the tolerance stays.
  return near < distance - PointTolerance;
}

// The runs the links select, traced into contours appended to out; with a
// source, those inside the distance left out. False when memory ran out.
bool TraceOffsetRuns(PtrList* offsetPieces, const Contour* source, double distance, PtrList* out) {
  PtrList* pieces = NewPtrList();
  if (!pieces) return false;
  for (void* item : PtrItems(offsetPieces))
    CollectLinkPieces(static_cast<Contour*>(item), OffsetPieceRule, pieces);
  const NearestLocator near(source, distance);
  // Without a source no run is measured and the rule alone decides.
  for (PtrNode* n = source ? GetFirstPtrNode(pieces) : nullptr; n;) {
    // Read before the node may be removed.
    PtrNode* next = n->next;
    if (RunInsideDistance(static_cast<LinkPiece*>(n->item), near, distance)) {
      FreeLinkPiece(static_cast<LinkPiece*>(n->item));
      RemovePtrNode(pieces, n);
    }
    n = next;
  }
  TraceLinkPieces(pieces, out);
  FreePtrListAndItems(pieces, FreeLinkPieceItem);
  return true;
}

bool AnyOpen(const PtrList* contours) {
  // An empty list has no open contour, so a result with nothing in it does not cause a second
  // tracing.
  for (void* item : PtrItems(contours))
    if (!static_cast<const Contour*>(item)->closed) return true;
  return false;
}

}  // namespace

PtrList* AssembleOffsetPieces(PtrList* offsetPieces, PtrList* out, const Contour* source, double distance) {
  if (!out && !(out = NewPtrList())) return nullptr;
  // Marks where the new contours begin, so the joining below leaves those already in out alone;
  // null means out was empty.
  PtrNode* before = GetLastPtrNode(out);
  PtrListOwner traced(NewPtrList());
  if (!traced || !TraceOffsetRuns(offsetPieces, nullptr, 0, traced.get())) return out;
  // Only a closed source whose offset came out open has runs to leave out:
  // measuring every run against the source costs a search of its edges.
  if (source && source->closed && AnyOpen(traced.get())) {
    // The links are still on the pieces, so the runs can be collected afresh. The first result is
    // given up only after the second tracing has succeeded.
    PtrListOwner again(NewPtrList());
    if (again && TraceOffsetRuns(offsetPieces, source, distance, again.get())) {
      for (void* item : PtrItems(traced.get())) FreeContour(static_cast<Contour*>(item));
      ClearPtrList(traced.get());
      traced.swap(again);
    }
  }
  if (GetPtrListCount(traced.get()) > 0) MovePtrNodeRange(traced.get(), GetFirstPtrNode(traced.get()), nullptr, out);
  const double g = 10 * GetContourToleranceFactor() * PointTolerance;
  PtrNode* n = before ? before->next : GetFirstPtrNode(out);
  while (n && n->next) {
    auto* a = static_cast<Contour*>(n->item);
    auto* b = static_cast<Contour*>(n->next->item);
    Point2 p, q, t1, t2;
    if (!a->closed && !b->closed && GetContourEndPointTangent(a, &p, &t1) &&
        GetContourStartPointTangent(b, &q, &t2)) {
      t1 = UnitOf(t1);
      t2 = UnitOf(t2);
      // Two open contours become one when the gap is small and their tangents there are parallel,
      // so a corner is not joined. The sine of the angle is compared with the same limit as the
      // gap.
      if (std::hypot(p.x - q.x, p.y - q.y) <= g && std::fabs(t1.x * t2.y - t1.y * t2.x) <= g) {
        JoinContours(a, b);
        FreeContour(b);
        RemovePtrNode(out, n->next);
        // Stays at a, whose new end may meet the next contour too.
        continue;
      }
    }
    n = n->next;
  }
  return out;
}

namespace {

// Whether p lies at the distance from the source, its nearest location there
// given.
std::uint8_t AtDistanceFrom(const ContourLocation& loc, double d, const OffsetOptions* options, const Point2* p) {
  Point2 f, t;
  // With no tangent to measure by, the point is given the benefit of the doubt and counts as
  // valid.
  if (!EdgePointTangentAt(loc.edge, &loc.param, &f, &t)) return 1;
  t = UnitOf(t);
  double dd;
  // The distance is that of the nearest edge, which may have its own override in place of d.
  FindOptionsOverride(options, loc.edge, d, &dd);
  // The offset lies to the right of the tangent: from a foot at (0, 0) with tangent (1, 0) and
  // distance 2, the point expected is (0, -2).
  const Point2 o = {f.x + dd * t.y, f.y - dd * t.x};
  if (SameOffsetPoint(*p, o)) return 1;
  const Curve* c = loc.edge->curve;
  // Away from the curve's ends the point just compared is the only right one. At an end the point
  // may lie on the arc round a corner, in a direction other than the edge's normal, so there the
  // length alone is tested, whatever the side.
  if (std::fabs(loc.param.t - c->start.t) > PointTolerance &&
      std::fabs(loc.param.t - c->end.t) > PointTolerance)
    return 0;
  return std::fabs(std::fabs(dd) - std::hypot(p->x - f.x, p->y - f.y)) <= ParamResolution ? 1 : 0;
}

}  // namespace

std::uint8_t IsAtOffsetDistance(const Contour* s, double d, const OffsetOptions* options,
                                const Point2* p) {
  ContourLocation loc;
  Point2 foot;
  // A source without a nearest location rules nothing out, so the point counts as valid.
  if (!FindNearestLocation(s, p, true, &loc, &foot)) return 1;
  return AtDistanceFrom(loc, d, options, p);
}

// Gives the test of IsAtOffsetDistance through a locator prepared beforehand, which suits the many
// points measured against one source while trimming.
std::uint8_t AtOffsetDistance(const NearestLocator& s, double d, const OffsetOptions* options, const Point2* p) {
  ContourLocation loc;
  Point2 foot;
  if (!s.Find(p, true, &loc, &foot)) return 1;
  return AtDistanceFrom(loc, d, options, p);
}
