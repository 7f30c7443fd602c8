// Building contours out of loose curves and edges: chaining within a gap,
// closing the gaps left, simple shapes and joining open contours end to start.
#pragma once

#include "geometry/contours/contour.h"

// Which curve end meets which chain end (S the chain's start, E its end).
inline constexpr int kMeetAtEndForward = 10;    // curve start at E
inline constexpr int kMeetAtEndBackward = 11;   // curve end at E
inline constexpr int kMeetAtStartBackward = 0;  // curve start at S
inline constexpr int kMeetAtStartForward = 1;   // curve end at S
inline constexpr int kMeetAny = -1;

// Contour attribute: the gaps of the contour have been closed once.
inline constexpr std::uint32_t kContourGapsClosed = 0x2000;

// ---- Chaining curves (chained curves leave the list and belong to edges)
// Null when memory runs out; the curves chained until then are freed.
PtrList* BuildContoursFromCurves(ContourSet* owner, PtrList* curves, Curve* start, int dissolveOpen,
                                 double gap);
Contour* BuildContourFromCurves(ContourSet* owner, PtrList* curves, Curve* start, double gap);
Contour* BuildContourFromPCurve(ContourSet* owner, const Curve* pcurve);
int ChainCurvesIntoContour(Contour* contour, PtrList* curves, Curve* start, double gap);
PtrNode* FindNearestCurveEnd(const PtrList* curves, const Point2* S, const Point2* E,
                             Point2* curveStart, Point2* curveEnd, double* distance, int* kind);
Edge* AddCurveToChain(Contour* contour, Curve* curve, Point2* S, Point2* E, const Point2* curveStart,
                      const Point2* curveEnd, int kind, double gap);
Edge* NewChainEdge(Contour* contour, Curve* curve, int sense, int corner, bool atEnd);
Edge* AddCurveToContour(Contour* contour, Curve* curve, double gap);
PtrNode* AddEdgeToContour(Contour* contour, Edge* edge, bool inFront);
// before: in front of node (null: at the end); otherwise after it (null: in front).
PtrNode* InsertEdgeInContour(Contour* contour, PtrNode* node, Edge* edge, bool before);
void ReturnContourCurves(Contour* contour, PtrList* curves);
void ReturnSetCurves(ContourSet* set, PtrList* curves);
PtrList* ChainEdgesFromCurves(PtrList* curves, double gap);
int OrderEdgesIntoChain(PtrList* edges, double gap, PtrList* result);

// ---- Gap closing
double CloseContourGaps(Contour* contour, double gap);
double CloseGapsOfContours(const PtrList* contours, double gap);
double CloseChainGaps(PtrList* edges, double gap);
// Makes the end of a (taken with its sense) and the start of b meet at one
// point; returns the distance between them before the move, -1 when an end
// cannot be had.
double CloseEdgeGap(Edge* a, Edge* b);
void RemoveTinyEdges(PtrList* edges, double tol);
int IsEdgeTiny(Edge* edge, double tol);
void MoveEdgeStartTo(Edge* edge, const Point2* p);
void MoveEdgeEndTo(Edge* edge, const Point2* p);

// ---- Closing an almost closed contour where its end edges cross
// 1 for a null, empty or closed contour (untouched); otherwise 1 when the
// ends lay within the tolerance and were trimmed to the crossing.
int CloseContourByCrossing(Contour* contour, double tol);
// The crossing of the two curves' whole geometries nearest to a's end and
// b's start becomes both when it lies within tol of p and of q; whether
// there was any crossing.
bool TrimAtNearestCrossing(Edge* a, Edge* b, const Point2* p, const Point2* q, double tol);

// ---- Shapes (closed contours without owner; regions of one contour)
Contour* ContourFromPolygon(const Point2* points, int n);
Contour* RectangleContour(const Point2* corner, double a, double b, double angle);
Contour* CircleContour(const Point2* centre, double radius);
ContourSet* RegionFromPolygon(const Point2* points, int n);
ContourSet* RectangleRegion(const Point2* corner, double a, double b, double angle);  // corner null: origin
ContourSet* CircleRegion(const Point2* centre, double radius);

// ---- Fillets
// A copy with every joint rounded; null when a joint could not be.
Contour* FilletContour(const Contour* contour, double radius);
// 0 when any joint failed.
int FilletContourJoints(Contour* contour, double radius);
// Cuts a and its successor b back to the fillet's tangent points and
// returns the fillet arc as a forward edge of a's contour (not inserted).
Edge* FilletEdgePair(Edge* a, Edge* b, double radius);

// ---- Joining open contours that meet end to start
PtrList* JoinOpenContours(PtrList* contours);  // consumes the contours
PtrList* GroupOpenContours(const PtrList* contours);
void AddToOpenContourGroup(Contour* contour, const Point2* S, const Point2* E, PtrList* groups);
Contour* MergeContourChain(PtrList* contours);
