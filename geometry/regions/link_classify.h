// Which side of the other contour or set the pieces before and after each
// link lie on. Classes: 0 left, 1 right, 2 on it, 3 undecided.
#pragma once

#include "geometry/base/point2.h"
#include "geometry/contours/contour.h"

struct Link;

// 0 for a null set.
int ClassifyPointAgainstSet(const ContourSet* set, const Point2* p);
int ClassifyPointAgainstContour(const Contour* c, const Point2* p);

// Sample points of the pieces before and after a link, and of the pieces
// from the contour's start to its first link and from its last link to its
// end (with the link sitting at that end, or null). 0 when there is no
// such piece.
int SampleBeforeLink(const Link* link, Point2* p);
int SampleAfterLink(const Link* link, Point2* p);
int SampleContourStart(const Contour* c, Point2* p, Link** startLink);
int SampleContourEnd(const Contour* c, Point2* p, Link** endLink);
// Point at the mean of two parameters of an edge.
int EdgePointBetween(const Edge* e, const CurveParam* a, const CurveParam* b, Point2* p);

// Without a set, pieces are classified against the partner's contour.
void ClassifyContourEnds(Contour* c, const ContourSet* set);
void ClassifyLinks(Contour* c, const ContourSet* set);
void ClassifyPiecesBetweenLinks(ContourSet* set, const ContourSet* other);
// Links, cleans and classifies two sets against each other.
void PrepareLinkedSets(ContourSet* a, ContourSet* b);
