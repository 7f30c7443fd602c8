// Edits of whole contours: reversal, the start point of a closed contour,
// splitting an edge, cutting a contour down and collecting a section.
#pragma once

#include <cstdint>

#include "geometry/base/point2.h"
#include "geometry/contours/contour.h"

// Reverses the direction of travel; box and closed flag stay.
void ReverseContour(Contour* contour);
void ReverseEdgeList(PtrList* edges);
void ReverseSetContours(ContourSet* set);
// Reverses an open contour whose end lies strictly nearer to p than its
// start; 1 when it did.
int ReverseTowardPoint(Contour* contour, const Point2* p);

// Makes a closed contour start at the location, splitting its edge there
// when the location lies inside it. 1 for a missing location; 0 for a
// missing, empty or open contour; otherwise 1 when the start moved.
int SplitContourAt(Contour* contour, const ContourLocation* location);
int SplitContourNear(Contour* contour, const Point2* p, bool withEnds, Point2* foot);
// Starts the contour in the middle of the edge (default: the edge whose
// middle lies nearest to p, or the first edge).
int SetStartNearPoint(Contour* contour, Edge* edge, const Point2* p);
int RotateStartToEdge(Contour* contour, Edge* edge);
int RotateStartToNearestEdge(Contour* contour, const Point2* p);
// Splits the location's edge of a closed contour in two; returns the new
// piece before the location, null at an edge end or for an open contour.
Edge* SplitEdgeAt(Contour* contour, const ContourLocation* location);
Edge* SplitEdgeNear(Contour* contour, const Point2* p, Point2* foot);
// Cuts the contour down to the part from (a, ta) to (b, tb); returns the
// recomputed closed flag.
int CutContourBetween(Contour* contour, Edge* a, const CurveParam* ta, Edge* b,
                      const CurveParam* tb);
// Removes the part from (a, ta) forward to (b, tb) and joins the two cut
// points by a line edge.
void ReplaceSectionByLine(Contour* contour, Edge* a, const CurveParam* ta, Edge* b,
                          const CurveParam* tb);
// Appends copies of the edges from (a, ta) forward to (b, tb) of b's contour
// (a null: from its first edge) to result and marks the sources with mask;
// 0 when it met an edge already marked.
int CollectEdgesBetween(Edge* a, const CurveParam* ta, Edge* b, const CurveParam* tb,
                        std::uint32_t mask, PtrList* result);
