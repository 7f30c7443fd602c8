// Moving contours as a whole (translation, mirror, rotation, affine maps)
// and cutting edges where they turn along an axis. Senses, roles and corner
// kinds stay; a mirror turns the orientation of a closed contour round.
#pragma once

#include <cstdint>

#include "geometry/base/affine.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

Edge* TranslateEdge(Edge* e, const Point2* v);
Contour* TranslateContour(Contour* c, const Point2* v);
void TranslateContours(const PtrList* contours, const Point2* v);
// The mirror line runs through q with unit normal n.
Edge* MirrorEdge(Edge* e, const Point2* q, const Point2* n);
Contour* MirrorContour(Contour* c, const Point2* q, const Point2* n);
Edge* RotateEdge(Edge* e, const Point2* centre, double cosA, double sinA);
Contour* RotateContourCS(Contour* c, const Point2* centre, double cosA, double sinA);
Contour* RotateContour(Contour* c, const Point2* centre, double angle);
void RotateContours(const PtrList* contours, const Point2* centre, double angle);
// Null for a null set or one without a contour list.
ContourSet* RotateContourSet(ContourSet* set, const Point2* centre, double angle);
ContourSet* RotateContourSetCS(ContourSet* set, const Point2* centre, double cosA, double sinA);
// An arc the map cannot carry stays as it was.
Edge* TransformEdge(Edge* e, const AffineTransform* m);
Contour* TransformContour(Contour* c, const AffineTransform* m);
void TransformContours(const PtrList* contours, const AffineTransform* m);

// Axis 0 x, 1 y. The pieces of the edge between its interior extremes, in
// its direction of travel; null when it has none.
PtrList* SplitEdgeAtExtremes(const Edge* e, int axis);
// Every edge (with a mask: every edge sharing a role bit with it) that
// splits is replaced by its pieces.
void SplitEdgesAtExtremes(Contour* c, int axis, std::uint32_t mask);
void SplitContourAtExtremes(Contour* c, int axis);
void SplitSetAtExtremes(ContourSet* set, int axis);
// Splits where the edges are extreme across the direction of the angle.
Contour* SplitAtRotatedExtremes(Contour* c, double angle, std::uint32_t mask);
