// The records of the contour layer: an Edge wraps one Curve with a direction
// of travel, a Contour is a chain of Edges and a ContourSet a region (outer
// boundary first, then its islands). A set owns its contours, a contour its
// edges and links, an edge its curve; owner, source and partner never own.
#pragma once

#include <cstdint>

#include "geometry/base/box2.h"
#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"

struct ContourSet;
struct Contour;

struct Edge {
  Contour* owner;
  Curve* curve;  // owned; its range is the part the edge covers
  Edge* source;  // the first edge of a chain of copies
  Edge* partner;
  std::int32_t sense;  // +1 along the curve, -1 against it
  std::uint32_t roles;
  std::uint8_t corner;  // kind of the joint at the edge's end
  Point2 jointPoint;
};

struct Contour {
  ContourSet* owner;
  PtrList* edges;  // of Edge, in order of travel; may be null
  PtrList* links;  // null until the first link is added
  Contour* source;
  Box2 box;
  std::uint8_t closed;
  std::uint32_t attributes;
};

struct ContourSet {
  PtrList* contours;  // of Contour
  ContourSet* source;
  void* aux;  // carried by reference, never freed with the set
};

// A point on a contour: an edge and a parameter of its curve.
struct ContourLocation {
  Edge* edge;
  CurveParam param;
};

// Edge roles.
inline constexpr std::uint32_t kEdgeRoleBoundary = 1;
inline constexpr std::uint32_t kEdgeRoleIsland = 2;

// Links belong to the region code, which registers their destructor here so
// that FreeContour can release them; unregistered, only the list is freed.
void SetContourLinkDestructor(PtrItemFn destructor);

// ---- Sets
ContourSet* NewContourSet(PtrList* contours);
ContourSet* NewContourSetOfContour(Contour* contour);
void FreeContourSet(ContourSet* set);
void FreeContourSetShell(ContourSet* set);  // the contours stay alive
ContourSet* CopyContourSet(const ContourSet* set);

// ---- Contours
Contour* NewContour(ContourSet* owner, PtrList* edges);
Contour* AppendEdgesToContour(Contour* contour, PtrList* edges);  // edges is left empty
Contour* JoinContours(Contour* target, Contour* source);
Contour* CopyContour(const Contour* contour, const Edge* first, const Edge* last);
// Cuts the contour down to first/start .. last/end (nulls: the contour's own
// ends); returns the recomputed closed flag. The box is not updated.
int TrimContour(Contour* contour, Edge* first, const CurveParam* start, Edge* last,
                const CurveParam* end);
void FreeContour(Contour* contour);  // does not remove it from its owner's list
void FreeContourShell(Contour* contour);  // the edges have been handed elsewhere

// ---- Edges
Edge* NewEdge(Contour* owner, Curve* curve, int sense);
Edge* CopyEdge(const Edge* edge);
Edge* CopyEdgePiece(const Edge* edge, const CurveParam* start, const CurveParam* end);
// For a full-circle edge whose requested range wraps through parameter 0,
// returns the piece start..2 (the caller puts it into the contour) and sets
// the edge to 0..end; otherwise sets the range and returns the edge.
Edge* TrimEdgeAcrossSeam(Edge* edge, const CurveParam* start, const CurveParam* end);
void FreeEdge(Edge* edge);
void SetEdgeCacheSize(int n);
int GetLiveEdgeCount();

// Item destructors for lists.
void FreeEdgeItem(void* edge);
void FreeContourItem(void* contour);
void FreeContourSetItem(void* set);
