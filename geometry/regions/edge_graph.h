// A small planar graph over cut curve pieces: pieces whose ends meet become
// edges between shared nodes, and closed loops are traced by always taking
// the leftmost turn, so that each loop keeps its enclosed side on its left.
#pragma once

#include "geometry/base/box2.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

struct GraphEdge;

struct GraphNode {
  Point2 position;
  PtrList* incident;  // of GraphEdge starting or ending here
  int done;
};

struct GraphEdge {
  void* item;  // a BooleanPiece, not owned
  GraphNode* start;
  GraphNode* end;
  int used;
};

// direction 1 runs from the edge's start node to its end node, 0 back.
struct HalfEdge {
  GraphEdge* edge;
  int direction;
};

// A loop is a PtrList of HalfEdges in order of travel.
using GraphLoop = PtrList;

struct EdgeGraph {
  PtrList* items;  // of BooleanPiece, the caller's
  PtrList* edges;
  PtrList* nodes;
  PtrList* loops;
  Box2 box;
};

// Built, pruned and boxed; null when memory runs out.
EdgeGraph* NewEdgeGraph(PtrList* items, double mergeTolerance);
// The edges, the nodes and the list of loops; not the loops, not the items.
void FreeEdgeGraph(EdgeGraph* graph);
void FreeGraphLoop(GraphLoop* loop);
void FreeGraphLoopItem(void* loop);
// Null when every edge is used.
GraphLoop* TraceGraphLoop(EdgeGraph* graph);
void TraceGraphLoops(EdgeGraph* graph);
// Cuts the two contours against each other and appends every face of the
// arrangement as a region to out (created when null). The contours stay
// the caller's (prepared in place).
PtrList* FaceRegionsOfTwoContours(Contour* a, Contour* b, PtrList* out);
