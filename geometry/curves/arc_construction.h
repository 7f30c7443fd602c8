// Building arcs (from a centre, three points, tangents, a corner), offsetting
// them sideways and moving them. Direction 1 is counter-clockwise, any other
// value clockwise; a positive offset moves to the right of the travel.
#pragma once

#include "geometry/base/affine.h"
#include "geometry/base/point2.h"
#include "geometry/curves/bulge_arc.h"

// ---- BulgeArc constructors (null when memory is exhausted)
// Returns the end of the arc's parameter range: 2 for a full circle, else 1.
double SetArcFromCentre(const Point2* c, double radius, double startAngle, double sweep, int direction,
                        BulgeArc* dst);
BulgeArc* NewArcFromCentre(const Point2* c, double radius, double startAngle, double sweep,
                           int direction, double* rangeEnd);
BulgeArc* SetArcFromEnds(const Point2* p0, const Point2* p1, double bulge, BulgeArc* dst);
BulgeArc* SetCircle(const Point2* c, double radius, BulgeArc* dst);
BulgeArc* NewCircle(const Point2* c, double radius);
BulgeArc* SetCircleThroughPoint(const Point2* c, const Point2* p, BulgeArc* dst);
BulgeArc* NewCircleThroughPoint(const Point2* c, const Point2* p);
BulgeArc* NewArcThrough(const Point2* s, const Point2* m, const Point2* e);
BulgeArc* NewTangentArc(const Point2* s, const Point2* t, const Point2* e);
BulgeArc* NewTangentArcToEnd(const Point2* s, const Point2* e, const Point2* t);
BulgeArc* NewArcAroundCentre(const Point2* c, const Point2* s, const Point2* e, int direction);
BulgeArc* NewArcAroundCorner(const Point2* c, double radius, const Point2* tin, const Point2* tout);
BulgeArc* NewArcFromTangentPoints(const Point2* p, const Point2* q, const Point2* tp,
                                  const Point2* tq, double dist);
BulgeArc* NewArcFromTwoTangents(const Point2* s, const Point2* ts, const Point2* e, const Point2* te);

// ---- ArcGeom constructors (never touch a flag)
ArcGeom* SetArcGeomFromCentre(const Point2* c, double radius, double startAngle, double sweep,
                              int direction, ArcGeom* dst);
ArcGeom* SetArcGeomFromEnds(const Point2* p0, const Point2* p1, double bulge, ArcGeom* dst);
ArcGeom* SetStraightArcGeom(const Point2* p0, const Point2* p1, ArcGeom* dst);
ArcGeom* SetCircleGeom(const Point2* c, double radius, ArcGeom* dst);
ArcGeom* SetCircleGeomThroughPoint(const Point2* c, const Point2* p, ArcGeom* dst);
ArcGeom* ArcGeomThrough(const Point2* s, const Point2* m, const Point2* e, ArcGeom* dst);
// Null, with bulge 0, when the arc cannot be built.
ArcGeom* TangentArcGeom(const Point2* s, const Point2* t, const Point2* e, ArcGeom* dst);
ArcGeom* ArcGeomAroundCentre(const Point2* s, const Point2* e, const Point2* c, int direction,
                             ArcGeom* dst);
ArcGeom* ArcGeomAroundCorner(const Point2* c, double radius, const Point2* tin, const Point2* tout,
                             ArcGeom* dst);

// ---- Offsets
// False when the offset reaches or passes the centre; dst is written anyway.
bool OffsetArc(const ArcGeom* src, double dist, ArcGeom* dst);
ArcGeom* ScaleArcAboutCentre(const ArcGeom* src, double k, ArcGeom* dst);
bool OffsetDegenerateArc(const BulgeArc* src, double dist, BulgeArc* dst);
// A collapsed arc is not an error: dst becomes the degenerate arc at the centre.
bool OffsetBulgeArc(const BulgeArc* src, double dist, BulgeArc* dst);

// ---- Transforms
ArcGeom* TranslateArc(const ArcGeom* src, const Point2* v, ArcGeom* dst);
ArcGeom* ScaleArc(const ArcGeom* src, const Point2* v, double s, ArcGeom* dst);
ArcGeom* RotateArc(const ArcGeom* src, const Point2* c, double cosA, double sinA, ArcGeom* dst);
ArcGeom* MirrorArc(const ArcGeom* src, const Point2* q, const Point2* n, ArcGeom* dst);
// Only similarities keep an arc an arc: false, nothing written, otherwise.
bool TransformArc(const ArcGeom* src, const AffineTransform* m, ArcGeom* dst);

BulgeArc* TranslateBulgeArc(const BulgeArc* src, const Point2* v, BulgeArc* dst);
BulgeArc* ScaleBulgeArc(const BulgeArc* src, const Point2* v, double s, BulgeArc* dst);
BulgeArc* RotateBulgeArc(const BulgeArc* src, const Point2* c, double cosA, double sinA,
                         BulgeArc* dst);
BulgeArc* MirrorBulgeArc(const BulgeArc* src, const Point2* q, const Point2* n, BulgeArc* dst);
bool TransformBulgeArc(const BulgeArc* src, const AffineTransform* m, BulgeArc* dst);
