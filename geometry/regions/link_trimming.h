// Keeping the pieces of contours between consecutive links that a rule
// selects, and tracing the kept pieces into new contours.
#pragma once

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

struct Link;

// One piece of a contour between two links; it refers into that contour,
// which must outlive it.
struct LinkPiece {
  Edge* startEdge;  // not owned
  CurveParam startParam;
  Edge* endEdge;  // not owned
  CurveParam endParam;
  Point2 startPoint;
  Point2 endPoint;
};

// Whether the piece from l to the next link m is kept.
using LinkPieceRule = bool (*)(const Link* l, const Link* m);

// Both links on one edge at one parameter: every rule refuses such a piece.
bool IsEmptyLinkPiece(const Link* l, const Link* m);
bool OverlapPieceRule(const Link* l, const Link* m);
bool FirstSetPieceRule(const Link* l, const Link* m);
bool SecondSetPieceRule(const Link* l, const Link* m);

void FreeLinkPiece(LinkPiece* piece);
void FreeLinkPieceItem(void* piece);
// Purges the contour's deleted links (partners kept), then appends the
// pieces the rule selects.
void CollectLinkPieces(Contour* c, LinkPieceRule rule, PtrList* pieces);
// Null when no piece is left.
Contour* TraceOnePieceLoop(PtrList* pieces);
// Consumes the pieces; returns out (created when null).
PtrList* TraceLinkPieces(PtrList* pieces, PtrList* out);

// Merges overlapping closed contours (counter-clockwise boundaries and
// clockwise holes) into the boundaries of their common material; the
// input contours keep their edges and lose their links.
PtrList* ResolveContourOverlaps(PtrList* contours, PtrList* out);
// Two sets prepared with PrepareLinkedSets.
PtrList* IntersectLinkedSets(ContourSet* a, ContourSet* b, PtrList* out);
// Cuts a contour at its self-crossings into loops appended to out.
PtrList* SplitSelfIntersections(Contour* c, PtrList* out);
// From the first link, follows the contour to the next link and goes on at
// its partner until back at the start; the loop, owned by the contour's set,
// or null when the walk ends first.
Contour* ExtractLinkLoop(Contour* c);
