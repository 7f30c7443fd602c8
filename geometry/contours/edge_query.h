// The small questions every contour algorithm asks of an Edge: where it
// starts and ends, which way it runs there, its middle and its neighbours.
// An edge's start lies at its curve's start parameter when sense is +1 and
// at the end parameter when sense is -1; tangents point along the edge.
//
// Queries return 1 on success and 0 when the edge, its curve, the contour or
// its edge list is missing or the curve cannot be evaluated; on 0 the
// outputs are left as they were.
#pragma once

#include <cstdint>

#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

// Scales PointTolerance into the gap and join tolerances of the contour
// layer (offset gap closing, link search margin, loop tracing).
inline constexpr double kInitialContourToleranceFactor = 100.0;
double GetContourToleranceFactor();
void SetContourToleranceFactor(double factor);

// ---- At a parameter
int EdgePointAt(const Edge* e, const CurveParam* p, Point2* point);
int EdgeTangentAt(const Edge* e, const CurveParam* p, Point2* tangent);
int EdgePointTangentAt(const Edge* e, const CurveParam* p, Point2* point, Point2* tangent);
// Angle of the unit tangent in [0, 2pi); 0 near 2pi and when there is none.
double EdgeDirectionAngleAt(const Edge* e, const CurveParam* p);
// The curve point moved by d to the right of the edge's direction.
int EdgeOffsetPointAt(const Edge* e, const CurveParam* p, double d, Point2* point);

// ---- Ends
int GetEdgeStartParam(const Edge* e, CurveParam* p);
int GetEdgeEndParam(const Edge* e, CurveParam* p);
int GetEdgeStartPoint(const Edge* e, Point2* point);
int GetEdgeStartTangent(const Edge* e, Point2* tangent);
int GetEdgeStartPointTangent(const Edge* e, Point2* point, Point2* tangent);
int GetEdgeStartOffsetPoint(const Edge* e, double d, Point2* point);
double GetEdgeStartAngle(const Edge* e);
int GetEdgeEndPoint(const Edge* e, Point2* point);
int GetEdgeEndTangent(const Edge* e, Point2* tangent);
int GetEdgeEndPointTangent(const Edge* e, Point2* point, Point2* tangent);
int GetEdgeEndOffsetPoint(const Edge* e, double d, Point2* point);
double GetEdgeEndAngle(const Edge* e);
// The end points by value; (0, 0) when the edge cannot be evaluated.
Point2 EdgeStartOf(const Edge* e);
Point2 EdgeEndOf(const Edge* e);

// ---- Middle and shape
int GetEdgeMidParam(const Edge* e, CurveParam* p);
int GetEdgeMidPoint(const Edge* e, Point2* point);
int GetEdgeMidPointTangent(const Edge* e, Point2* point, Point2* tangent);
int GetEdgeMidLocation(Edge* e, Point2* point, ContourLocation* location);
int GetEdgeChord(const Edge* e, Point2* chord);
int GetEdgeCurvatureAt(const Edge* e, const CurveParam* p, double* curvature);
// 1 when the foot lies within the curve's range.
int ProjectPointOnEdge(const Edge* e, const Point2* point, CurveParam* param, Point2* foot);
int IsEdgeCurveClosed(const Edge* e);
double GetEdgeExtent(const Edge* e);
// Parameters within the range where an arc edge's curve runs parallel to the
// direction of the angle (either way); 0 for other kinds.
int FindEdgeTangentParams(const Edge* e, double angle, CurveParam* out);


// ---- Range setters (start and end follow the edge's sense)
void SetEdgeRange(Edge* e, const CurveParam* start, const CurveParam* end);
// Refuses a curve start beyond its end or a curve end before its start; 1
// only when every requested change was made.
int SetEdgeRangeChecked(Edge* e, const CurveParam* start, const CurveParam* end);
// Size of the curve's parameter range.
double EdgeParamSpan(const Edge* e);

// ---- Contour level
Edge* GetFirstEdge(const Contour* c);
Edge* GetLastEdge(const Contour* c);
int GetContourStartPoint(const Contour* c, Point2* point);
int GetContourStartPointTangent(const Contour* c, Point2* point, Point2* tangent);
int GetContourStartOffsetPoint(const Contour* c, double d, Point2* point);
int GetContourEndPoint(const Contour* c, Point2* point);
int GetContourEndPointTangent(const Contour* c, Point2* point, Point2* tangent);
int GetContourEndOffsetPoint(const Contour* c, double d, Point2* point);
int UpdateContourClosed(Contour* c);
int IsClosingJointSmooth(const Contour* c);
bool IsLocationSmooth(const Contour* c, const ContourLocation* location);
Edge* GetPrevEdge(const Edge* e);
Edge* GetNextEdge(const Edge* e);
int GetContourMidLocation(const Contour* c, Point2* point, ContourLocation* location);
int GetRoleEdgeMidLocation(const Contour* c, std::uint32_t mask, Point2* point,
                           ContourLocation* location);
int GetNearestEdgeMidLocation(const Contour* c, const Point2* p, Point2* point,
                              ContourLocation* location);
// Kind 1 gives +1, kind 2 -1; kind 3 the side of the point against the
// contour's direction at its nearest point: +1 right, -1 left, 0 on it.
// Other kinds and a failed search give 0.
int ClassifyPointSide(const Contour* c, const Point2* p, int kind);
Edge* GetLastNonDegenerateEdge(const Contour* c);
Edge* FindEdgeWithRole(const Contour* c, std::uint32_t mask);
Edge* FindEdgeWithoutRole(const Contour* c, std::uint32_t mask);
Edge* FindLastEdgeWithoutRole(const Contour* c, std::uint32_t mask);

// ---- Arc-joint smoothing: consecutive arc edges that meet nearly
// tangentially are rebuilt so that they meet exactly tangentially.
void SmoothArcJoints(const PtrList* sets);
void SmoothSetArcJoints(const ContourSet* set);
void SmoothContourArcJoints(const Contour* c);
void RepairArcJoint(Edge* a, Edge* b);
