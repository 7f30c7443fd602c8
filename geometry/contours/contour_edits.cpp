/*
 * Reverses, restarts, splits and shortens contours kept as lists of edges, and copies stretches of
 * them. Travel follows the list order and each edge's sense, so with sense -1 an edge starts at
 * its larger parameter. A contour starts at its first list node, so moving the start means
 * rotating the list, after a cut if the place lies inside an edge. The calls ending in Near find a
 * location first and pass it to SplitContourAt or SplitEdgeAt, which share SplitAt. Parameters
 * within ParamResolution count as the same place, which keeps empty edges out of the list.
 */
#include "geometry/contours/contour_edits.h"

#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_links.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/edge_query.h"

namespace {

// Corner kinds 1 and 3 describe a turn as seen along the travel; they swap
// when the travel turns round.
std::uint8_t ReversedCorner(std::uint8_t kind) {
  if (kind == 1) return 3;
  if (kind == 3) return 1;
  return kind;
}

}  // namespace

// Curves stay untouched; only order, senses and joints change. With edges A, B, C and joints ab,
// bc, ca the list becomes C, B, A with joints bc, ab, ca.
void ReverseEdgeList(PtrList* edges) {
  if (GetPtrListCount(edges) == 0) return;
  ReversePtrList(edges);
  // A joint sits at an edge's end: after the turn the joint at the end of an
  // edge is the one the edge after it carried.
  const auto* first = static_cast<const Edge*>(GetFirstPtrListItem(edges));
  // Saved because the loop overwrites this edge first, while the last edge needs its old joint.
  const std::uint8_t firstCorner = first->corner;
  const Point2 firstJoint = first->jointPoint;
  for (PtrNode* n = GetFirstPtrNode(edges); n; n = n->next) {
    auto* e = static_cast<Edge*>(n->item);
    e->sense = -e->sense;
    // The next node still holds its old joint here, since the walk goes forward and changes it
    // only one step later.
    const std::uint8_t corner = n->next ? static_cast<Edge*>(n->next->item)->corner : firstCorner;
    e->jointPoint = n->next ? static_cast<Edge*>(n->next->item)->jointPoint : firstJoint;
    e->corner = ReversedCorner(corner);
  }
}

void ReverseContour(Contour* contour) {
  if (!contour) return;
  ReverseEdgeList(contour->edges);
  ReversePtrList(contour->links);
}

void ReverseSetContours(ContourSet* set) {
  if (!set) return;
  for (void* item : PtrItems(set->contours)) ReverseContour(static_cast<Contour*>(item));
}

// Works on open contours only. The end must be strictly nearer to p than the start, so a tie
// changes nothing, and 1 means the contour was reversed.
int ReverseTowardPoint(Contour* contour, const Point2* p) {
  if (!contour || !p || contour->closed) return 0;
  Point2 s, e;
  if (!GetContourStartPoint(contour, &s) || !GetContourEndPoint(contour, &e)) return 0;
  if (!(Point2Distance(p, &e) < Point2Distance(p, &s))) return 0;
  ReverseContour(contour);
  return 1;
}

namespace {

bool NearParam(double a, double b) { return std::fabs(a - b) <= ParamResolution; }

// Cuts a copy of the location's edge to end there and puts it before the
// edge, which is cut to start there.
Edge* SplitAt(Contour* contour, PtrNode* node, const ContourLocation* location) {
  Edge* e = location->edge;
  Edge* piece = CopyEdge(e);
  if (!piece) return nullptr;
  SetEdgeRange(piece, nullptr, &location->param);
  // The edge is shortened only after the piece is in the list, so a failed insertion leaves the
  // contour as it was.
  if (!InsertPtrListItemBefore(contour->edges, node, piece)) {
    FreeEdge(piece);
    return nullptr;
  }
  piece->owner = contour;
  SetEdgeRange(e, &location->param, nullptr);
  return piece;
}

}  // namespace

// Makes the location the start of a closed contour. Cutting B in the list A, B, C gives A, piece,
// B, C and then B, C, A, piece: the edge keeps its later part and comes first, the piece comes
// last. Without a location there is nothing to move and the result is 1.
int SplitContourAt(Contour* contour, const ContourLocation* location) {
  if (!location || !location->edge) return 1;
  if (!contour || GetPtrListCount(contour->edges) == 0 || contour->closed != 1) return 0;
  Edge* e = location->edge;
  PtrNode* node = FindPtrNode(contour->edges, e);
  CurveParam start, end;
  if (!node || !GetEdgeStartParam(e, &start) || !GetEdgeEndParam(e, &end)) return 0;
  PtrNode* newStart = node;
  if (NearParam(location->param.t, end.t)) {
    // The end of the last edge of a closed contour is already its start.
    if (!node->next) return 1;
    newStart = node->next;
  } else if (!NearParam(location->param.t, start.t)) {
    Edge* piece = SplitAt(contour, node, location);
    if (!piece) return 0;
    if (piece->corner == 4) piece->corner = 2;
    RelinkLinksToPiece(contour, location, piece);
  }
  if (!RotatePtrList(contour->edges, newStart)) return 0;
  // The links follow the edges: the first is the first at or after the start.
  RotateLinks(contour, nullptr);
  return 1;
}

int SplitContourNear(Contour* contour, const Point2* p, bool withEnds, Point2* foot) {
  ContourLocation at;
  if (!FindNearestLocation(contour, p, withEnds, &at, foot)) return 0;
  return SplitContourAt(contour, &at);
}

// A given edge takes precedence over p; with neither, the first edge is used. The new start is the
// middle of the chosen edge, so that edge is cut in two.
int SetStartNearPoint(Contour* contour, Edge* edge, const Point2* p) {
  if (!contour || GetPtrListCount(contour->edges) == 0) return 0;
  if (!edge && p) {
    double best = 0;
    for (void* item : PtrItems(contour->edges)) {
      Point2 mid;
      if (!GetEdgeMidPoint(static_cast<Edge*>(item), &mid)) continue;
      const double d = Point2Distance(p, &mid);
      // The first edge with a midpoint is taken unconditionally, so the initial 0 in best is never
      // compared.
      if (!edge || d < best) {
        edge = static_cast<Edge*>(item);
        best = d;
      }
    }
  }
  if (!edge) edge = GetFirstEdge(contour);
  ContourLocation at = {edge, {}};
  if (!GetEdgeMidParam(edge, &at.param)) return 0;
  return SplitContourAt(contour, &at);
}

int RotateStartToEdge(Contour* contour, Edge* edge) {
  if (!contour) return 0;
  PtrNode* node = FindPtrNode(contour->edges, edge);
  return node && RotatePtrList(contour->edges, node) ? 1 : 0;
}

int RotateStartToNearestEdge(Contour* contour, const Point2* p) {
  ContourLocation at;
  if (!FindNearestLocation(contour, p, false, &at, nullptr)) return 0;
  return RotateStartToEdge(contour, at.edge);
}

// Returns the new front piece, while the location's edge keeps the part behind the cut. The
// contour's start point stays, even when the first edge is cut. A location at either end gives
// null, as one part would be empty.
Edge* SplitEdgeAt(Contour* contour, const ContourLocation* location) {
  if (!contour || !location || !location->edge || contour->closed != 1) return nullptr;
  CurveParam start, end;
  if (!GetEdgeStartParam(location->edge, &start) || !GetEdgeEndParam(location->edge, &end))
    return nullptr;
  if (NearParam(location->param.t, start.t) || NearParam(location->param.t, end.t)) return nullptr;
  PtrNode* node = FindPtrNode(contour->edges, location->edge);
  return node ? SplitAt(contour, node, location) : nullptr;
}

Edge* SplitEdgeNear(Contour* contour, const Point2* p, Point2* foot) {
  ContourLocation at;
  if (!FindNearestLocation(contour, p, true, &at, foot)) return nullptr;
  return SplitEdgeAt(contour, &at);
}

// On a closed contour the start first moves to the start of a, so that the stretch from a onwards
// does not cross the list's end. That location is an edge end, so no edge is split by this step.
int CutContourBetween(Contour* contour, Edge* a, const CurveParam* ta, Edge* b,
                      const CurveParam* tb) {
  if (!contour) return 0;
  if (contour->closed == 1 && a) {
    CurveParam start;
    if (GetEdgeStartParam(a, &start)) {
      const ContourLocation at = {a, start};
      SplitContourAt(contour, &at);
    }
  }
  return TrimContour(contour, a, ta, b, tb);
}

namespace {

void FreeEdgeNode(PtrList* edges, PtrNode* node) {
  auto* e = static_cast<Edge*>(node->item);
  RemovePtrNode(edges, node);
  FreeEdge(e);
}

// Frees the edges strictly between the two nodes (from the list's start or
// up to its end when a node is null).
void FreeEdgesBetween(PtrList* edges, PtrNode* after, PtrNode* before) {
  PtrNode* n = after ? after->next : GetFirstPtrNode(edges);
  while (n && n != before) {
    // Read before the node is removed from the list.
    PtrNode* next = n->next;
    FreeEdgeNode(edges, n);
    n = next;
  }
}

// Equal parameters give false. With sense -1, b = 0.2 comes after a = 0.7.
bool AfterInTravel(const Edge* e, double b, double a) {
  return e->sense == -1 ? b < a - ParamResolution : b > a + ParamResolution;
}

}  // namespace

// Replaces the travel from ta on a to tb on b by a straight edge. Edges inside the section are
// freed, and so are a and b when nothing of them is left, so a caller must not rely on either
// pointer afterwards.
void ReplaceSectionByLine(Contour* contour, Edge* a, const CurveParam* ta, Edge* b,
                          const CurveParam* tb) {
  if (!contour || !a || !b || !ta || !tb) return;
  PtrList* edges = contour->edges;
  PtrNode* nodeA = FindPtrNode(edges, a);
  PtrNode* nodeB = FindPtrNode(edges, b);
  Point2 pa, pb;
  if (!nodeA || !nodeB || !EdgePointAt(a, ta, &pa) || !EdgePointAt(b, tb, &pb)) return;
  Edge* line = nullptr;
  // When both points coincide the remaining edges already meet, and no line is needed.
  if (std::fabs(pa.x - pb.x) > PointTolerance || std::fabs(pa.y - pb.y) > PointTolerance) {
    if (Curve* join = NewLineCurve(&pa, &pb)) {
      line = NewEdge(contour, join, 1);
      if (line) line->roles = a->roles;
      else FreeCurve(join);
    }
  }
  bool aGone = false, bGone = false;
  // The section lies inside one edge. With range 0..1, ta = 0.3 and tb = 0.7, a keeps 0..0.3 and
  // rest gets 0.7..1; rest must be copied before a is shortened.
  if (a == b && AfterInTravel(a, tb->t, ta->t)) {
    Edge* rest = CopyEdgePiece(a, tb, nullptr);
    if (rest) {
      rest->owner = contour;
      InsertPtrListItemAfter(edges, nodeA, rest);
    }
    SetEdgeRange(a, nullptr, ta);
  } else if (a == b) {
    FreeEdgesBetween(edges, nullptr, nodeA);
    FreeEdgesBetween(edges, nodeA, nullptr);
    SetEdgeRange(a, tb, ta);
  } else {
    bool aFirst = false;
    for (void* item : PtrItems(edges)) {
      if (item == a || item == b) {
        aFirst = item == a;
        break;
      }
    }
    if (aFirst) {
      SetEdgeRange(a, nullptr, ta);
      FreeEdgesBetween(edges, nodeA, nodeB);
      SetEdgeRange(b, tb, nullptr);
    } else {
      // With b first in the list the section crosses the list's end: what precedes b and what
      // follows a is dropped, and b through a remains.
      FreeEdgesBetween(edges, nullptr, nodeB);
      FreeEdgesBetween(edges, nodeA, nullptr);
      SetEdgeRange(b, tb, nullptr);
      SetEdgeRange(a, nullptr, ta);
    }
  }
  // Inserted right after a, the line also lands in front of rest. Empty edges are removed only
  // after this, because nodeA is the anchor.
  if (line) InsertPtrListItemAfter(edges, nodeA, line);
  aGone = EdgeParamSpan(a) <= ParamResolution;
  bGone = a != b && EdgeParamSpan(b) <= ParamResolution;
  if (aGone) FreeEdgeNode(edges, FindPtrNode(edges, a));
  if (bGone) FreeEdgeNode(edges, FindPtrNode(edges, b));
}

namespace {

bool CoversWhole(const Edge* copy, const Edge* source) {
  return NearParam(copy->curve->start.t, source->curve->start.t) &&
         NearParam(copy->curve->end.t, source->curve->end.t);
}

void MarkEdge(Edge* e, std::uint32_t mask) {
  e->roles |= mask;
  if (e->partner) e->partner->roles |= mask;
}

}  // namespace

// Appends copies of the travel from ta on a to tb on b; the contour itself only gets role marks. A
// null a starts at the first edge, and null parameters leave that end of the edge uncut.
int CollectEdgesBetween(Edge* a, const CurveParam* ta, Edge* b, const CurveParam* tb,
                        std::uint32_t mask, PtrList* result) {
  if (!b || !b->owner || !result) return 0;
  PtrList* edges = b->owner->edges;
  // Equal parameters on one edge mean an empty section, except on a closed curve, where they mean
  // the full turn.
  if (a == b && ta && tb && NearParam(ta->t, tb->t) && !IsEdgeCurveClosed(a)) return 1;
  const bool bAfterA = !ta || !tb || AfterInTravel(b, tb->t, ta->t);
  if (GetPtrListCount(edges) == 1 && a == b && GetFirstEdge(b->owner) == b && ta && tb && !bAfterA) {
    // The section wraps through the curve's seam.
    if (Edge* piece = CopyEdgePiece(b, ta, nullptr)) AppendPtrListItem(result, piece);
    if (Edge* piece = CopyEdgePiece(b, nullptr, tb)) AppendPtrListItem(result, piece);
    MarkEdge(b, mask);
    return 1;
  }
  PtrNode* startNode = a ? FindPtrNode(edges, a) : GetFirstPtrNode(edges);
  if (!startNode) return 0;
  int ok = 1;
  bool secondPass = false;
  for (PtrNode* n = startNode; n;) {
    auto* s = static_cast<Edge*>(n->item);
    bool complete = false;
    // An edge between a and b that already carries the mask is left out and turns the result to 0,
    // but the walk goes on.
    if (s != a && s != b && mask && (s->roles & mask)) {
      ok = 0;
    } else {
      Edge* copy = CopyEdge(s);
      if (!copy) return ok;
      if (s == a && ta && !secondPass) SetEdgeRange(copy, ta, nullptr);
      // When a and b are the same edge and tb is not after ta, the first visit is only the
      // beginning. With ta = 0.7 and tb = 0.3 it yields 0.7..1, and the second pass ends with
      // 0..0.3.
      if (s == b && (secondPass || a != b || bAfterA)) {
        if (tb) SetEdgeRange(copy, nullptr, tb);
        complete = true;
      }
      // Must be worked out before the copy can be freed below.
      const bool whole = CoversWhole(copy, s);
      if (EdgeParamSpan(copy) <= ParamResolution) {
        FreeEdge(copy);
      } else if (!AppendPtrListItem(result, copy)) {
        FreeEdge(copy);
        return ok;
      }
      // An end edge taken only in part stays unmarked.
      if (!((s == a || s == b) && !whole)) MarkEdge(s, mask);
    }
    if (complete) break;
    n = n->next;
    // The walk passes the list's end once; a second time ends it.
    if (!n) {
      if (secondPass) break;
      secondPass = true;
      n = GetFirstPtrNode(edges);
    }
    // Back at a without having met b, every edge has been visited.
    if (secondPass && a && a != b && n && n->item == a) break;
  }
  return ok;
}
