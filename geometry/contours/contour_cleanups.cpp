/*
 * Reworks the edge chains of contours, some in place and some on copies. Merging replaces
 * neighbouring lines by one, while gap filling and the level functions add lines marked by role,
 * so that ContourWithoutClosingLine can later find the closing one again. Edges change hands by
 * moving between lists, and each new edge is either taken up by a list or contour or freed on the
 * spot. Operations that change a list while walking it choose the next node with care, as removed
 * nodes must not be followed.
 */
#include "geometry/contours/contour_cleanups.h"

#include <algorithm>
#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_transforms.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/probe_hits.h"

namespace {

bool SamePoint(const Point2& a, const Point2& b) {
  // Each axis is compared by itself, so points one tolerance apart in both x and y still count as
  // the same.
  return std::fabs(a.x - b.x) <= PointTolerance && std::fabs(a.y - b.y) <= PointTolerance;
}

bool IsLineEdge(const Edge* e) { return e && e->curve && e->curve->kind == kCurveLine; }

Edge* NodeEdge(const PtrNode* n) { return n ? static_cast<Edge*>(n->item) : nullptr; }

Edge* NewLineEdge(const Point2& from, const Point2& to, std::uint32_t roles) {
  Curve* line = NewLineCurve(&from, &to);
  if (!line) return nullptr;
  Edge* e = NewEdge(nullptr, line, 1);
  // A line that found no edge to own it must be freed here. The new edge has no owner yet; callers
  // that insert it straight into a contour's list set that themselves.
  if (!e) {
    FreeCurve(line);
    return nullptr;
  }
  e->roles = roles;
  return e;
}

// Hit parameters on the edge's curve strictly inside its range.
template <class Pick>
void TrimAtCrossing(Edge* e, const Contour* c, bool atStart, Pick better) {
  if (!e || !e->curve || !c) return;
  PtrListOwner hits(NewPtrList());
  if (!hits) return;
  CollectContourHits(c, e->curve, false, hits.get());
  const Curve* k = e->curve;
  bool found = false;
  CurveParam chosen = {0, 0};
  for (void* item : PtrItems(hits.get())) {
    const CurveParam p = static_cast<HitRecord*>(item)->hit->p2;
    // Hits at the ends of the range are skipped, since trimming there would either change nothing
    // or leave an empty curve.
    if (p.t - k->start.t <= ParamResolution || k->end.t - p.t <= ParamResolution) continue;
    if (!found || better(p.t, chosen.t)) chosen = p;
    found = true;
  }
  // The records can go before the trim because chosen is a copy of the parameter.
  for (void* item : PtrItems(hits.get())) FreeHitRecordItem(item);
  if (!found) return;
  // Start and end are those of the curve, not of the travel: with sense -1 the curve's start is
  // where the edge ends.
  if (atStart) SetCurveStart(e->curve, &chosen);
  else SetCurveEnd(e->curve, &chosen);
}

}  // namespace

// ---- Collinear lines

bool MergeLinePair(Edge* a, Edge* b) {
  if (!IsLineEdge(a) || !IsLineEdge(b)) return false;
  // A boundary line and an island line stay apart even when collinear, as one edge could not stand
  // for both.
  if (((a->roles & 1) && (b->roles & 2)) || ((a->roles & 2) && (b->roles & 1))) return false;
  Point2 p, q, r;
  if (!GetEdgeStartPoint(a, &p) || !GetEdgeEndPoint(a, &q) || !GetEdgeEndPoint(b, &r)) return false;
  // A line out and straight back would merge into one of no length.
  if (SamePoint(p, r)) return false;
  Point2 foot;
  ProjectionParam(&p, &r, &q, &foot);
  // The joint q must lie on the line from a's start to b's end. The start of b is not compared
  // with q, so callers pass edges that follow one another.
  if (!SamePoint(foot, q)) return false;
  MoveEdgeEndTo(a, &r);
  // Only roles common to both survive: 0x2001 merged with 1 leaves 1. The caller then removes and
  // frees b.
  a->roles &= b->roles;
  return true;
}

// After a merge the walk goes on behind the pair, so of four collinear lines a, b, c, d one pass
// makes ab and cd, and the next joins those two. Callers repeat the pass until it returns 1.
int MergeCollinearPass(Contour* c) {
  if (!c || GetPtrListCount(c->edges) == 0) return 1;
  bool merged = false;
  for (PtrNode* n = GetFirstPtrNode(c->edges); n && n->next;) {
    PtrNode* b = n->next;
    if (MergeLinePair(NodeEdge(n), NodeEdge(b))) {
      // Fetched before the removal, after which b must not be read.
      PtrNode* after = b->next;
      FreeEdge(NodeEdge(b));
      RemovePtrNode(c->edges, b);
      merged = true;
      n = after;
    } else {
      n = b;
    }
  }
  PtrNode* first = GetFirstPtrNode(c->edges);
  PtrNode* last = GetLastPtrNode(c->edges);
  // Only a closed contour's last edge runs on into its first.
  if (c->closed && first != last && MergeLinePair(NodeEdge(last), NodeEdge(first))) {
    // The last edge now covers the first one too, so the contour starts at what was its second
    // edge.
    FreeEdge(NodeEdge(first));
    RemovePtrNode(c->edges, first);
    merged = true;
  }
  return merged ? 0 : 1;
}

void MergeCollinearLines(ContourSet* set) {
  if (!set) return;
  // The repetition ends because every pass that returns 0 has removed at least one edge; a null or
  // empty contour gives 1 at once.
  for (void* item : PtrItems(set->contours))
    while (!MergeCollinearPass(static_cast<Contour*>(item))) {
    }
}

bool MergeHorizontalPass(Contour* c) {
  if (!c) return false;
  bool merged = false;
  for (PtrNode* n = GetFirstPtrNode(c->edges); n && n->next;) {
    Edge* q = NodeEdge(n);
    Edge* r = NodeEdge(n->next);
    Point2 s, j, f;
    const bool level = IsLineEdge(q) && IsLineEdge(r) && GetEdgeStartPoint(q, &s) &&
                       GetEdgeEndPoint(q, &j) && GetEdgeEndPoint(r, &f) &&
                       std::fabs(s.y - j.y) <= PointTolerance && std::fabs(j.y - f.y) <= PointTolerance;
    // Roles are united here, whereas MergeLinePair keeps only the common ones. If no line can be
    // made, both edges stay as they are.
    Edge* joined = level ? NewLineEdge(s, f, q->roles | r->roles) : nullptr;
    if (!joined) {
      n = n->next;
      continue;
    }
    joined->owner = c;
    // The joined edge goes in before the old pair comes out, so a failed insertion leaves the
    // contour unchanged.
    PtrNode* node = InsertPtrListItemBefore(c->edges, n, joined);
    if (!node) {
      FreeEdge(joined);
      n = n->next;
      continue;
    }
    // The second node goes first, while n still links to it.
    RemovePtrNode(c->edges, n->next);
    RemovePtrNode(c->edges, n);
    FreeEdge(q);
    FreeEdge(r);
    merged = true;
    // Continuing from the joined edge lets a run of several level lines collapse in a single pass.
    n = node;
  }
  return merged;
}

bool MergeHorizontalLines(Contour* c) {
  bool any = false;
  while (MergeHorizontalPass(c)) any = true;
  return any;
}

// ---- Gap lines

void CloseGapsWithLines(Contour* c) {
  if (!c) return;
  // Only joints between neighbours in the list are bridged; a gap between the last edge and the
  // first stays open.
  for (PtrNode* n = GetFirstPtrNode(c->edges); n && n->next; n = n->next) {
    Point2 end, start;
    if (!GetEdgeEndPoint(NodeEdge(n), &end) || !GetEdgeStartPoint(NodeEdge(n->next), &start)) continue;
    if (SamePoint(end, start)) continue;
    Edge* gap = NewLineEdge(end, start, kEdgeRoleGapLine);
    if (!gap) continue;
    gap->owner = c;
    // Stepping onto the gap line makes the next turn start from its end, which already meets the
    // following edge.
    if (PtrNode* node = InsertPtrListItemAfter(c->edges, n, gap)) n = node;
    else FreeEdge(gap);
  }
  UpdateContourClosed(c);
}

Contour* CopyWithGapLines(const Contour* c) {
  Contour* copy = CopyContour(c, nullptr, nullptr);
  CloseGapsWithLines(copy);
  return copy;
}

// ---- Sources of copies

void ClearSources(ContourSet* set) {
  if (!set) return;
  set->source = nullptr;
  for (void* item : PtrItems(set->contours)) {
    auto* c = static_cast<Contour*>(item);
    c->source = nullptr;
    // Without sources, FindEdgeCopy can no longer match these edges to the ones they were copied
    // from.
    for (void* e : PtrItems(c->edges)) static_cast<Edge*>(e)->source = nullptr;
  }
}

Edge* FindEdgeCopy(const Edge* e, const Contour* c) {
  if (!e || !c) return nullptr;
  for (void* item : PtrItems(c->edges)) {
    auto* x = static_cast<Edge*>(item);
    // Besides direct copies of e, this accepts siblings: if e and x were both copied from A, x
    // matches e. The first match in edge order wins.
    if (x->source == e || (e->source && x->source == e->source)) return x;
  }
  return nullptr;
}

Edge* FindEdgeCopyInContours(const Edge* e, const PtrList* contours) {
  for (void* item : PtrItems(contours))
    if (Edge* x = FindEdgeCopy(e, static_cast<const Contour*>(item))) return x;
  return nullptr;
}

Edge* FindEdgeCopyInSet(const Edge* e, const ContourSet* set) {
  return set ? FindEdgeCopyInContours(e, set->contours) : nullptr;
}

Edge* FindEdgeCopyInSets(const Edge* e, const PtrList* sets) {
  for (void* item : PtrItems(sets))
    if (Edge* x = FindEdgeCopyInSet(e, static_cast<const ContourSet*>(item))) return x;
  return nullptr;
}

// ---- Levels

Contour* CloseDownToLevel(PtrList* edges, double y0) {
  // Edges move out of the caller's list into the run, up to and including the first that ends on
  // the level, or all of them if none does. They do not go back on failure.
  if (GetPtrListCount(edges) == 0) return nullptr;
  PtrList* run = NewPtrList();
  if (!run) return nullptr;
  while (PtrNode* n = GetFirstPtrNode(edges)) {
    Edge* e = NodeEdge(n);
    RemovePtrNode(edges, n);
    AppendPtrListItem(run, e);
    Point2 end;
    if (GetEdgeEndPoint(e, &end) && std::fabs(end.y - y0) <= PointTolerance) break;
  }
  Point2 s, f;
  GetEdgeStartPoint(NodeEdge(GetFirstPtrNode(run)), &s);
  GetEdgeEndPoint(NodeEdge(GetLastPtrNode(run)), &f);
  // With y0 = 0, a run from (2,3) to (7,0) gives a = (2,0) and b = (7,0). It gets a line from a to
  // (2,3) in front, none at its end, and a closing line from b back to a.
  const Point2 a = {s.x, y0}, b = {f.x, y0};
  if (std::fabs(s.y - y0) > PointTolerance)
    if (Edge* down = NewLineEdge(a, s, kEdgeRoleGapLine)) InsertPtrListItemAfter(run, nullptr, down);
  if (std::fabs(f.y - y0) > PointTolerance)
    if (Edge* up = NewLineEdge(f, b, kEdgeRoleGapLine)) AppendPtrListItem(run, up);
  if (std::fabs(a.x - b.x) > PointTolerance)
    if (Edge* close = NewLineEdge(b, a, kEdgeRoleGapLine | kEdgeRoleClosingLine))
      AppendPtrListItem(run, close);
  Contour* c = NewContour(nullptr, run);
  if (!c) {
    // The run's edges already left the input list, so nobody else would free them.
    FreePtrListAndItems(run, FreeEdgeItem);
    return nullptr;
  }
  // The example run travels (2,0), (2,3), (7,0), which is clockwise, so it needs turning round.
  OrientContour(c, 1);
  return c;
}

PtrList* SplitIntoLevelRegions(const Contour* c, double* level) {
  PtrList* regions = NewPtrList();
  if (!regions) return nullptr;
  Contour* copy = CopyContour(c, nullptr, nullptr);
  if (!copy) return regions;
  // A closed contour becomes one region whole, and level is then not written; callers that read it
  // should set it beforehand.
  if (UpdateContourClosed(copy)) {
    OrientContour(copy, 1);
    ContourSet* set = NewContourSetOfContour(copy);
    if (!set || !AppendPtrListItem(regions, set)) {
      // Once the set exists it owns the contour, so freeing both would free the contour twice.
      if (set) FreeContourSet(set);
      else FreeContour(copy);
    }
    return regions;
  }
  // The level is measured at edge ends only, so this split has to come first: the lowest point of
  // an arc may lie in the middle of an edge.
  SplitContourAtExtremes(copy, 1);
  Point2 p;
  double y0 = 0;
  if (GetContourStartPoint(copy, &p)) y0 = p.y;
  for (void* item : PtrItems(copy->edges))
    if (GetEdgeEndPoint(static_cast<Edge*>(item), &p)) y0 = std::min(y0, p.y);
  if (level) *level = y0;
  // Each piece takes at least one edge from the copy, so the loop comes to an end.
  while (GetPtrListCount(copy->edges) > 0) {
    Contour* piece = CloseDownToLevel(copy->edges, y0);
    if (!piece) break;
    ContourSet* set = NewContourSetOfContour(piece);
    if (!set || !AppendPtrListItem(regions, set)) {
      if (set) FreeContourSet(set);
      else FreeContour(piece);
    }
  }
  // The edges handed to pieces are no longer in the copy's list, so only what is left goes with
  // it.
  FreeContour(copy);
  return regions;
}

Contour* ContourWithoutClosingLine(const Contour* c) {
  if (!c) return nullptr;
  PtrNode* closing = nullptr;
  for (PtrNode* n = GetFirstPtrNode(c->edges); n && !closing; n = n->next)
    if (NodeEdge(n)->roles & kEdgeRoleClosingLine) closing = n;
  // Null also tells the caller that there was no closing line to leave out.
  if (!closing) return nullptr;
  PtrList* edges = NewPtrList();
  if (!edges) return nullptr;
  // From the edge after the closing line round to the one before it.
  for (PtrNode* n = GetNextPtrNodeCyclic(closing, c->edges); n && n != closing;
       n = GetNextPtrNodeCyclic(n, c->edges)) {
    Edge* copy = CopyEdge(NodeEdge(n));
    if (copy && !AppendPtrListItem(edges, copy)) FreeEdge(copy);
  }
  Contour* out = NewContour(nullptr, edges);
  if (!out) {
    FreePtrListAndItems(edges, FreeEdgeItem);
    return nullptr;
  }
  out->attributes = c->attributes;
  // Points to the earliest contour in a chain of copies rather than to the copy in between.
  out->source = c->source ? c->source : const_cast<Contour*>(c);
  return out;
}

// ---- Crossings, roles and extensions

void TrimCurveToLastCrossing(Edge* e, const Contour* c) {
  // The greatest parameter becomes the curve's start, so the piece beyond the last crossing
  // remains.
  TrimAtCrossing(e, c, true, [](double t, double best) { return t > best; });
}

void TrimCurveToFirstCrossing(Edge* e, const Contour* c) {
  // The smallest parameter becomes the curve's end, so the piece before the first crossing
  // remains.
  TrimAtCrossing(e, c, false, [](double t, double best) { return t < best; });
}

PtrList* SplitContourByRoles(const Contour* c) {
  PtrList* out = NewPtrList();
  if (!out || !c) return out;
  int run = 0;
  Contour* current = nullptr;
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    // An edge with both roles does not break the current run: roles 1, 3, 2 give a first contour
    // of two edges and a second of one.
    const bool starts = run == 0 || (run == 1 && !(e->roles & 1)) || (run == 2 && !(e->roles & 2));
    if (starts) {
      if (e->roles & 1) run = 1;
      else if (e->roles & 2) run = 2;
      current = NewContour(nullptr, nullptr);
      if (!current) break;
      // The run's role is kept in the attributes, where the caller can tell boundary runs from
      // island runs.
      current->attributes = static_cast<std::uint32_t>(run);
      if (!AppendPtrListItem(out, current)) {
        FreeContour(current);
        current = nullptr;
        break;
      }
    }
    Edge* copy = CopyEdge(e);
    if (copy && !AddEdgeToContour(current, copy, false)) FreeEdge(copy);
  }
  return out;
}

int ExtendContourStart(Contour* c, double length) {
  // A closed contour has no free end to extend; the flag is recomputed first, as a stale one would
  // mislead.
  if (!c || UpdateContourClosed(c)) return 0;
  Point2 p, t;
  if (!GetContourStartPointTangent(c, &p, &t)) return 0;
  const double n = std::hypot(t.x, t.y);
  if (n <= ParamResolution) return 0;
  // Dividing by n makes length a true distance: at (0,0) with tangent (3,4) and length 10 the new
  // start is (-6,-8). The line runs towards p, so the direction of travel is kept.
  const Point2 from = {p.x - length * t.x / n, p.y - length * t.y / n};
  Edge* e = NewLineEdge(from, p, 0);
  if (!e) return 0;
  if (!AddEdgeToContour(c, e, true)) {
    FreeEdge(e);
    return 0;
  }
  return 1;
}

int ExtendContourEnd(Contour* c, double length) {
  if (!c || UpdateContourClosed(c)) return 0;
  Point2 p, t;
  if (!GetContourEndPointTangent(c, &p, &t)) return 0;
  const double n = std::hypot(t.x, t.y);
  // A tangent of practically no length gives no direction, and dividing by it would spoil the
  // point.
  if (n <= ParamResolution) return 0;
  const Point2 to = {p.x + length * t.x / n, p.y + length * t.y / n};
  Edge* e = NewLineEdge(p, to, 0);
  if (!e) return 0;
  if (!AddEdgeToContour(c, e, false)) {
    FreeEdge(e);
    return 0;
  }
  return 1;
}

// Both ends are tried even if the first fails, so a result of 0 can still leave one end extended.
int ExtendContourEnds(Contour* c, double length) {
  const int start = ExtendContourStart(c, length);
  const int end = ExtendContourEnd(c, length);
  return start && end ? 1 : 0;
}
