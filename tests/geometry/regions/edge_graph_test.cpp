/*
 * Builds graphs from line pieces and checks which ends become one node, which dangling pieces are
 * pruned and which loops are traced. A test fills a list of pieces, hands it to NewEdgeGraph with
 * a merging tolerance, then has TraceGraphLoops fill the graph's loop list. Graph edges point back
 * to the pieces, so the pieces are declared before the graph and destroyed after it.
 */
#include "geometry/regions/edge_graph.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

#include "geometry/base/curve_query.h"
#include "geometry/base/kernel_alloc.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/regions/region_boolean.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/regions/link_fixtures.h"

namespace {

using EdgeGraphTest = PocketResolutionTest;

struct PiecesFree {
  void operator()(PtrList* l) const { FreePtrListAndItems(l, FreeBooleanPieceItem); }
};
using PiecesOwner = std::unique_ptr<PtrList, PiecesFree>;

// Loop items are released first, while the graph's loop list can still be walked; FreeEdgeGraph
// comes last.
struct GraphFree {
  void operator()(EdgeGraph* g) const {
    ForEachPtrListItem(g->loops, FreeGraphLoopItem);
    FreeEdgeGraph(g);
  }
};
using GraphOwner = std::unique_ptr<EdgeGraph, GraphFree>;

void AddPiece(PtrList* pieces, CurveOwner curve) {
  // No constructor runs on this memory, so the whole struct is assigned before use. The piece
  // takes the curve over through release().
  auto* p = static_cast<BooleanPiece*>(KernelAlloc(sizeof(BooleanPiece)));
  *p = BooleanPiece{nullptr, curve.release()};
  AppendPtrListItem(pieces, p);
}

// Pieces along the polygon's sides.
void AddPolygon(PtrList* pieces, std::initializer_list<Point2> pts) {
  const Point2* v = pts.begin();
  const int n = static_cast<int>(pts.size());
  // The modulo closes the polygon: with four points, i = 3 joins v[3] to v[0].
  for (int i = 0; i < n; ++i)
    AddPiece(pieces, Line(v[i].x, v[i].y, v[(i + 1) % n].x, v[(i + 1) % n].y));
}

// Signed area of a traced loop, one term per piece. A piece walked against its own direction is
// negated, so a unit square given clockwise but traced the other way adds up to +1, not -1.
double LoopArea(const GraphLoop* loop) {
  double a = 0;
  for (void* item : PtrItems(loop)) {
    auto* h = static_cast<HalfEdge*>(item);
    const double term = CurveAreaTerm(static_cast<BooleanPiece*>(h->edge->item)->curve, nullptr);
    a += h->direction ? term : -term;
  }
  return a;
}

TEST_F(EdgeGraphTest, DisjointSquaresGiveTwoLoopsWithTheirInsideOnTheLeft) {
  PiecesOwner pieces(NewPtrList());
  AddPolygon(pieces.get(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});  // clockwise
  AddPolygon(pieces.get(), {{3, 0}, {5, 0}, {5, 2}, {3, 2}});
  GraphOwner g(NewEdgeGraph(pieces.get(), 10 * ParamResolution));
  ASSERT_TRUE(g);
  EXPECT_EQ(GetPtrListCount(g->nodes), 8);
  TraceGraphLoops(g.get());
  ASSERT_EQ(GetPtrListCount(g->loops), 2);
  EXPECT_NEAR(LoopArea(static_cast<GraphLoop*>(GetFirstPtrListItem(g->loops))), 1, 1e-9);
  EXPECT_NEAR(LoopArea(static_cast<GraphLoop*>(GetLastPtrListItem(g->loops))), 4, 1e-9);
  EXPECT_EQ(TraceGraphLoop(g.get()), nullptr);

  Contour* a = Rect(0, 0, 1, 1);
  Contour* b = Rect(3, 0, 5, 2);
  RegionsOwner faces(FaceRegionsOfTwoContours(a, b, nullptr));
  EXPECT_EQ(GetPtrListCount(faces.get()), 2);
  double area = 0;
  for (void* item : PtrItems(faces.get())) area += ContourSetArea(static_cast<ContourSet*>(item));
  EXPECT_NEAR(area, 5, 1e-9);
  FreeContour(a);
  FreeContour(b);
}

TEST_F(EdgeGraphTest, DanglingPiecesArePrunedInOnePassOverTheNodes) {
  {
    SCOPED_TRACE("single dangling piece");
    PiecesOwner pieces(NewPtrList());
    AddPolygon(pieces.get(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    AddPiece(pieces.get(), Line(1, 1, 2, 2));
    GraphOwner g(NewEdgeGraph(pieces.get(), 10 * ParamResolution));
    // Read before tracing, since pruning happens while the graph is built.
    EXPECT_EQ(static_cast<GraphEdge*>(GetLastPtrListItem(g->edges))->used, 1);
    TraceGraphLoops(g.get());
    ASSERT_EQ(GetPtrListCount(g->loops), 1);
    EXPECT_EQ(GetPtrListCount(static_cast<GraphLoop*>(GetFirstPtrListItem(g->loops))), 4);
  }
  // X = (1,1) on the loop, Y = (2,2) in the middle, Z = (3,3) free.
  for (bool yAfterZ : {true, false}) {
    SCOPED_TRACE(yAfterZ ? "Y after Z" : "Y before Z");
    PiecesOwner pieces(NewPtrList());
    AddPolygon(pieces.get(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The order of the pieces sets the order of the nodes. With Z first, dropping ZY leaves Y with
    // one edge, so the same pass drops XY too. With Y first, Y still has two edges when visited,
    // and XY stays unused.
    if (yAfterZ) {
      AddPiece(pieces.get(), Line(3, 3, 2, 2));
      AddPiece(pieces.get(), Line(1, 1, 2, 2));
    } else {
      AddPiece(pieces.get(), Line(1, 1, 2, 2));
      AddPiece(pieces.get(), Line(2, 2, 3, 3));
    }
    GraphOwner g(NewEdgeGraph(pieces.get(), 10 * ParamResolution));
    GraphEdge* xy = nullptr;
    for (void* item : PtrItems(g->edges)) {
      auto* e = static_cast<GraphEdge*>(item);
      Point2 s;
      CurveStartPoint(static_cast<BooleanPiece*>(e->item)->curve, &s);
      if (s.x == 1 && s.y == 1 && e->end->position.x == 2) xy = e;
    }
    ASSERT_TRUE(xy);
    EXPECT_EQ(xy->used, yAfterZ ? 1 : 0);
  }
}

TEST_F(EdgeGraphTest, EveryEdgeBelongsToAtMostOneLoop) {
  PiecesOwner pieces(NewPtrList());
  AddPolygon(pieces.get(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // A second square sharing the side from (1,0) to (1,1), which is given just once: 4 + 3 = 7
  // pieces, each expected in exactly one loop.
  AddPiece(pieces.get(), Line(1, 0, 2, 0));
  AddPiece(pieces.get(), Line(2, 0, 2, 1));
  AddPiece(pieces.get(), Line(2, 1, 1, 1));
  GraphOwner g(NewEdgeGraph(pieces.get(), 10 * ParamResolution));
  TraceGraphLoops(g.get());
  std::map<GraphEdge*, int> uses;
  for (void* loop : PtrItems(g->loops))
    for (void* h : PtrItems(static_cast<GraphLoop*>(loop))) ++uses[static_cast<HalfEdge*>(h)->edge];
  EXPECT_EQ(uses.size(), 7u);
  for (const auto& [edge, n] : uses) EXPECT_EQ(n, 1);
}

TEST_F(EdgeGraphTest, PieceEndsShareANodeOnlyWhenCloserThanTheTolerance) {
  const double tol = 10 * ParamResolution;
  // Half the tolerance merges the ends near x = 1, leaving three nodes; a gap of the full
  // tolerance keeps them apart, as the comparison is strict.
  for (const auto& [gap, nodes] : {std::pair{0.5 * tol, 3}, std::pair{tol, 4}}) {
    PiecesOwner pieces(NewPtrList());
    AddPiece(pieces.get(), Line(0, 0, 1, 0));
    AddPiece(pieces.get(), Line(1 + gap, 0, 2, 0));
    GraphOwner g(NewEdgeGraph(pieces.get(), tol));
    EXPECT_EQ(GetPtrListCount(g->nodes), nodes) << gap;
  }
}

}  // namespace
