/*
 * Turns curve pieces into a graph, with their ends merged into nodes, and walks it to find the
 * loops the curves form. NewEdgeGraph adds the edges, marks dangling ones as used and computes the
 * box, which the tracing needs for the length of its parity ray. TraceGraphLoops then collects
 * loops from the unused edges; pruning and tracing share the used flag, so an edge is walked at
 * most once. FaceRegionsOfTwoContours runs the whole sequence for two contours and hands the
 * curves of each loop on to be chained into regions.
 */
#include "geometry/regions/edge_graph.h"

#include <cmath>

#include "geometry/base/curve.h"
#include "geometry/base/curve_intersect.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_nesting.h"
#include "geometry/regions/region_boolean.h"

namespace {

const Curve* CurveOf(const GraphEdge* e) { return static_cast<BooleanPiece*>(e->item)->curve; }

// The first node in list order that is nearer than tol wins and keeps its own position, so later
// points do not shift it.
GraphNode* NodeAt(EdgeGraph* g, const Point2& p, double tol) {
  for (void* item : PtrItems(g->nodes)) {
    auto* n = static_cast<GraphNode*>(item);
    if (std::hypot(n->position.x - p.x, n->position.y - p.y) < tol) return n;
  }
  auto* n = static_cast<GraphNode*>(KernelAlloc(sizeof(GraphNode)));
  if (!n) return nullptr;
  *n = GraphNode{p, NewPtrList(), 0};
  if (!n->incident || !AppendPtrListItem(g->nodes, n)) {
    FreePtrList(n->incident);
    KernelFree(n);
    return nullptr;
  }
  return n;
}

void FreeNodeItem(void* item) {
  auto* n = static_cast<GraphNode*>(item);
  FreePtrList(n->incident);
  KernelFree(n);
}

void FreeKernelBlock(void* item) { KernelFree(item); }

bool AddEdge(EdgeGraph* g, void* item, double tol) {
  const Curve* c = static_cast<BooleanPiece*>(item)->curve;
  Point2 s, e;
  if (!CurveStartPoint(c, &s) || !CurveEndPoint(c, &e)) return true;
  auto* edge = static_cast<GraphEdge*>(KernelAlloc(sizeof(GraphEdge)));
  if (!edge) return false;
  *edge = GraphEdge{item, nullptr, nullptr, 0};
  if (!AppendPtrListItem(g->edges, edge)) {
    KernelFree(edge);
    return false;
  }
  // The graph owns the edge from here on, so a failure below does not free it; NewEdgeGraph then
  // frees the whole graph.
  edge->start = NodeAt(g, s, tol);
  if (!edge->start || !AppendPtrListItem(edge->start->incident, edge)) return false;
  edge->end = NodeAt(g, e, tol);
  return edge->end && AppendPtrListItem(edge->end->incident, edge);
}

void PruneDanglingEdges(EdgeGraph* g) {
  for (void* item : PtrItems(g->nodes)) {
    auto* n = static_cast<GraphNode*>(item);
    if (n->done) continue;
    int free = 0;
    // A closed curve whose ends share a node is in that node's incident list twice, so it counts
    // as two and stays.
    for (void* e : PtrItems(n->incident)) free += static_cast<GraphEdge*>(e)->used ? 0 : 1;
    if (free >= 2) continue;
    n->done = 1;
    for (void* e : PtrItems(n->incident)) static_cast<GraphEdge*>(e)->used = 1;
  }
}

// The parameter 1 % of the range inside the start (atStart) or the end.
CurveParam InsideEnd(const Curve* c, bool atStart) {
  // A range of 2 to 4 gives 2.02 or 3.98. Curves that are tangent to each other at a node can
  // still differ in direction a little inside.
  const double span = c->end.t - c->start.t;
  CurveParam p = {atStart ? c->start.t + 0.01 * span : c->end.t - 0.01 * span, 0};
  DeriveParamIndex(c, &p);
  return p;
}

Point2 UnitCurveTangent(const Curve* c, const CurveParam* p, bool forward) {
  Point2 t = {0, 0};
  EvalCurveTangent(c, p, &t);
  const double len = std::hypot(t.x, t.y);
  if (len > 0) t = {t.x / len, t.y / len};
  return forward ? t : Point2{-t.x, -t.y};
}

// Whether the side right of the edge is enclosed: an odd number of the
// graph's curves crosses a ray from the edge's middle to the right.
bool IsEnclosedOnRight(const EdgeGraph* g, const GraphEdge* edge) {
  const Curve* c = CurveOf(edge);
  const CurveParam a = InsideEnd(c, true), b = InsideEnd(c, false);
  CurveParam mid = {0.5 * (a.t + b.t), 0};
  DeriveParamIndex(c, &mid);
  Point2 p;
  if (!EvalCurvePoint(c, &mid, &p)) return false;
  const Point2 t = UnitCurveTangent(c, &mid, true);
  const double reach = 5 * std::hypot(g->box.xmax - g->box.xmin, g->box.ymax - g->box.ymin);
  // Turning the tangent clockwise gives the right side: for t = (1, 0) the ray runs from p to
  // (p.x, p.y - reach). Five box diagonals carry it well out of the box.
  const Point2 q = {p.x + reach * t.y, p.y - reach * t.x};
  CurveOwner ray(NewLineCurve(&p, &q));
  if (!ray) return false;
  int total = 0;
  for (void* item : PtrItems(g->edges)) {
    const Curve* other = CurveOf(static_cast<GraphEdge*>(item));
    double ta[2], tb[2];
    Point2 points[2];
    int codes[2];
    const int n = IntersectCurvesToArrays(ray.get(), other, ta, tb, points, codes, nullptr);
    if (n <= 0) continue;
    total += n;
    // The ray starts on the edge itself, and that touch is not a crossing. A first hit at the
    // other curve's end is not counted either, so where one curve ends and the next begins, only
    // the beginning counts.
    if (ta[0] < ParamResolution || tb[0] > other->end.t - ParamResolution) --total;
  }
  return total % 2 != 0;
}

GraphNode* Tail(const HalfEdge* h) { return h->direction ? h->edge->start : h->edge->end; }
GraphNode* Head(const HalfEdge* h) { return h->direction ? h->edge->end : h->edge->start; }

HalfEdge* NewHalfEdge(GraphEdge* edge, int direction) {
  auto* h = static_cast<HalfEdge*>(KernelAlloc(sizeof(HalfEdge)));
  if (h) *h = HalfEdge{edge, direction};
  return h;
}

// The unused edge at v leaving with the sharpest left turn after arriving
// along h; null when there is none.
HalfEdge* NextHalfEdge(const HalfEdge* h, GraphNode* v) {
  const Curve* c = CurveOf(h->edge);
  const CurveParam arriving = InsideEnd(c, !h->direction);
  // This vector points from v back along the edge just walked. After arriving along +x, a right
  // turn lies 90 degrees counter-clockwise from it, straight on 180 and a left turn 270, which is
  // why the largest angle is chosen.
  const Point2 back = UnitCurveTangent(c, &arriving, !h->direction);
  GraphEdge* best = nullptr;
  int bestDirection = 1;
  double bestAngle = 0;
  for (void* item : PtrItems(v->incident)) {
    auto* e = static_cast<GraphEdge*>(item);
    if (e->used) continue;
    const int direction = e->start == v ? 1 : 0;
    const Curve* ec = CurveOf(e);
    const CurveParam leaving = InsideEnd(ec, direction == 1);
    const Point2 t = UnitCurveTangent(ec, &leaving, direction == 1);
    const double angle = AngleBetween(&back, &t);
    if (angle > bestAngle) best = e, bestDirection = direction, bestAngle = angle;
  }
  if (!best) return nullptr;
  HalfEdge* next = NewHalfEdge(best, bestDirection);
  if (next) best->used = 1;
  return next;
}

}  // namespace

// Each item has to be a BooleanPiece with a curve. The graph refers to the items without owning
// them, so they must outlive it.
EdgeGraph* NewEdgeGraph(PtrList* items, double mergeTolerance) {
  auto* g = static_cast<EdgeGraph*>(KernelAlloc(sizeof(EdgeGraph)));
  if (!g) return nullptr;
  *g = EdgeGraph{items, NewPtrList(), NewPtrList(), NewPtrList(), Box2{}};
  bool ok = g->edges && g->nodes && g->loops;
  for (void* item : PtrItems(items))
    if (ok) ok = AddEdge(g, item, mergeTolerance);
  if (!ok) {
    FreeEdgeGraph(g);
    return nullptr;
  }
  PruneDanglingEdges(g);
  bool first = true;
  for (void* item : PtrItems(items)) {
    const Box2& b = static_cast<BooleanPiece*>(item)->curve->box;
    if (first) g->box = b, first = false;
    else ExtendBoxByBox(&g->box, &b);
  }
  return g;
}

void FreeEdgeGraph(EdgeGraph* graph) {
  if (!graph) return;
  FreePtrListAndItems(graph->edges, FreeKernelBlock);
  FreePtrListAndItems(graph->nodes, FreeNodeItem);
  // Only the list itself goes here; the loops in it have to be freed before, as
  // FaceRegionsOfTwoContours does.
  FreePtrList(graph->loops);
  KernelFree(graph);
}

void FreeGraphLoop(GraphLoop* loop) { FreePtrListAndItems(loop, FreeKernelBlock); }

void FreeGraphLoopItem(void* loop) { FreeGraphLoop(static_cast<GraphLoop*>(loop)); }

GraphLoop* TraceGraphLoop(EdgeGraph* graph) {
  GraphEdge* first = nullptr;
  for (void* item : PtrItems(graph->edges))
    if (!static_cast<GraphEdge*>(item)->used) {
      first = static_cast<GraphEdge*>(item);
      break;
    }
  if (!first) return nullptr;
  first->used = 1;
  GraphLoop* loop = NewPtrList();
  // Direction 0 walks against the curve, which puts an area enclosed on the curve's right to the
  // left of the walk.
  HalfEdge* h = NewHalfEdge(first, IsEnclosedOnRight(graph, first) ? 0 : 1);
  if (!loop || !h) {
    KernelFree(h);
    FreeGraphLoop(loop);
    return nullptr;
  }
  GraphNode* const startNode = Tail(h);
  while (h) {
    if (!AppendPtrListItem(loop, h)) {
      KernelFree(h);
      break;
    }
    GraphNode* v = Head(h);
    if (v == startNode) break;
    // This is null when no suitable unused edge leaves v. The half edges gathered so far are still
    // returned, so callers cannot assume that a loop is closed.
    h = NextHalfEdge(h, v);
  }
  if (GetPtrListCount(loop) == 0) {
    FreeGraphLoop(loop);
    return nullptr;
  }
  return loop;
}

void TraceGraphLoops(EdgeGraph* graph) {
  while (GraphLoop* loop = TraceGraphLoop(graph))
    if (!AppendPtrListItem(graph->loops, loop)) {
      FreeGraphLoop(loop);
      return;
    }
}

PtrList* FaceRegionsOfTwoContours(Contour* a, Contour* b, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  if (!a || !b) return out;
  // The sets made below are temporary wrappers, so the contours' owners are kept here and put back
  // at the end.
  ContourSet* const ownerA = a->owner;
  ContourSet* const ownerB = b->owner;
  ContourSet* setA = NewContourSetOfContour(a);
  ContourSet* setB = NewContourSetOfContour(b);
  BooleanBins* binsA = setA ? NewBooleanBins(setA) : nullptr;
  BooleanBins* binsB = setB ? NewBooleanBins(setB) : nullptr;
  if (binsA && binsB && PrepareBooleanOperands(binsA, binsB)) {
    ClassifyCoincidentPieces(binsA, binsB);
    ConcatPtrLists(binsA->unclassified, binsB->unclassified);
    EdgeGraph* graph = GetPtrListCount(binsA->unclassified) > 0
                           ? NewEdgeGraph(binsA->unclassified, 10 * ParamResolution)
                           : nullptr;
    if (graph) {
      TraceGraphLoops(graph);
      for (void* item : PtrItems(graph->loops)) {
        PtrList* curves = NewPtrList();
        if (!curves) break;
        for (void* h : PtrItems(static_cast<GraphLoop*>(item))) {
          auto* piece = static_cast<BooleanPiece*>(static_cast<HalfEdge*>(h)->edge->item);
          // The curve moves to the list, and clearing the piece's pointer keeps it from having two
          // owners. All loops must be traced before this point, since the parity ray reads the
          // curve of every edge in the graph.
          if (piece->curve && AppendPtrListItem(curves, piece->curve)) piece->curve = nullptr;
        }
        ChainCurvesIntoRegions(curves, nullptr, 10 * ParamResolution, out);
        FreePtrListAndItems(curves, FreeCurveItem);
      }
      ForEachPtrListItem(graph->loops, FreeGraphLoopItem);
      FreeEdgeGraph(graph);
    }
  }
  FreeBooleanBins(binsA);
  FreeBooleanBins(binsB);
  FreeContourSetShell(setA);
  FreeContourSetShell(setB);
  a->owner = ownerA;
  b->owner = ownerB;
  return out;
}
