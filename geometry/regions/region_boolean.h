// Union, difference and intersection of regions (a ContourSet: outer
// boundary first, then islands). Both operands are prepared in place (short
// edges removed, near points snapped), cut against each other into pieces,
// the pieces classified against the other operand and the bounding ones
// chained into new regions. Results are appended to out (created when null),
// which is returned. An allocation failure inside an operation frees what it
// made and leaves out as it was; the kernel tolerances are always restored.
#pragma once

#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// One piece of an operand's edge between two consecutive cuts.
struct BooleanPiece {
  Edge* source;  // not owned; its sense orients the piece
  Curve* curve;  // owned; in the curve's own direction
};

// The working bins of one operand.
struct BooleanBins {
  ContourSet* region;  // not owned
  PtrList* unclassified;
  PtrList* inside;
  PtrList* outside;
  PtrList* onSame;
  PtrList* onOpposite;
};

// ---- Two-region operations
PtrList* UniteRegions(ContourSet* a, ContourSet* b, PtrList* out);
PtrList* SubtractRegion(ContourSet* a, ContourSet* b, PtrList* out);
PtrList* IntersectRegions(ContourSet* a, ContourSet* b, PtrList* out);

// ---- Folds over lists
// Merges every overlapping group; consumes the list (it ends empty).
PtrList* UniteRegionList(PtrList* regions, PtrList* out);
// a - (union of the list); consumes the list's regions, a is not changed.
PtrList* SubtractRegionList(const ContourSet* a, PtrList* regions, PtrList* out);
// ((a - b1) - b2) - ... on a copy of a; the list is left alone.
PtrList* SubtractRegionsInTurn(const ContourSet* a, PtrList* regions, PtrList* out);
// The contour stays the caller's.
PtrList* SubtractRegionListFromContour(Contour* k, PtrList* regions, PtrList* out);
PtrList* UniteRegionsInTurn(const ContourSet* a, PtrList* regions, PtrList* out);
PtrList* IntersectRegionWithEach(ContourSet* a, PtrList* regions, PtrList* out);
// Replaces every region of the list by its intersection with a.
PtrList* IntersectRegionsInTurn(ContourSet* a, PtrList* regions);
PtrList* IntersectRegionList(PtrList* regions, PtrList* out);
// The contours stay the caller's.
PtrList* SubtractContourListFromContour(Contour* k, PtrList* contours, PtrList* out);

// ---- Steps, also used by the edge graph
BooleanBins* NewBooleanBins(ContourSet* region);  // null when memory is exhausted
void FreeBooleanBins(BooleanBins* bins);          // with the pieces and their curves
void FreeBooleanPiece(BooleanPiece* piece);
void FreeBooleanPieceItem(void* piece);
// False when memory ran out.
bool PrepareBooleanOperands(BooleanBins* a, BooleanBins* b);
void RemoveShortEdges(ContourSet* region, double minLength);
void RemoveShortEdgesOfContour(Contour* c, double minLength);
void SnapContourToContour(Contour* b, const Contour* a, double tol);
void SnapJointsToRegion(ContourSet* a, const ContourSet* b, double tol);
// Rebuild a line or arc edge with a new start (end) point of travel.
void SnapEdgeStartPoint(Edge* e, const Point2* p);
void SnapEdgeEndPoint(Edge* e, const Point2* p);
// Appends the pieces of the edge cut at its hits with the other region.
bool SplitEdgeAgainstRegion(Edge* e, const ContourSet* other, PtrList* pieces);
void ClassifyBooleanPieces(BooleanBins* x, BooleanBins* y);
PtrNode* FindCoincidentPiece(const BooleanPiece* piece, const BooleanBins* other, bool* same);
// Moves to the onSame bins the pairs of unclassified pieces of a and b that
// run along each other with matching end points.
void ClassifyCoincidentPieces(BooleanBins* a, BooleanBins* b);
int CountRegionEdges(const ContourSet* region);
