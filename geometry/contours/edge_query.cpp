/*
 * Lets callers treat an edge as a curve with a direction of travel, hiding whether the curve
 * underneath runs the same way. The parameter queries correct tangents and offset sides for the
 * sense, the end queries choose which curve end is the start, and the contour queries apply these
 * to the first or last edge. Neighbours are found through an edge's owner, which also refreshes
 * that contour's closed flag. The last part moves joints between nearly tangent arcs until their
 * tangents agree, replacing the arcs' curves as it goes.
 */
#include "geometry/contours/edge_query.h"

#include <cmath>
#include <numbers>

#include "geometry/base/curve_edit.h"
#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/contours/contour_nearest.h"

namespace {

// One value shared by the whole process, so a change affects each later reader until it is set
// back.
double g_toleranceFactor = kInitialContourToleranceFactor;

bool Usable(const Edge* e) { return e && e->curve; }

// Any sense other than -1 counts as forward, including 0.
bool Forward(const Edge* e) { return e->sense != -1; }

// Returns a reference into the curve, so the edge must have one, and the reference dies when the
// curve is replaced.
const CurveParam& StartParamOf(const Edge* e) {
  return Forward(e) ? e->curve->start : e->curve->end;
}

const CurveParam& EndParamOf(const Edge* e) { return Forward(e) ? e->curve->end : e->curve->start; }

Edge* EdgeOf(const PtrNode* node) { return node ? static_cast<Edge*>(node->item) : nullptr; }

// Parallel either way, as the joint tests want it.
int TangentsParallel(const Point2* u, const Point2* v) { return AreParallel(u, v) ? 1 : 0; }

}  // namespace

double GetContourToleranceFactor() { return g_toleranceFactor; }
void SetContourToleranceFactor(double factor) { g_toleranceFactor = factor; }

// ---- At a parameter

int EdgePointAt(const Edge* e, const CurveParam* p, Point2* point) {
  return Usable(e) && EvalCurvePoint(e->curve, p, point) ? 1 : 0;
}

int EdgeTangentAt(const Edge* e, const CurveParam* p, Point2* tangent) {
  return EdgePointTangentAt(e, p, nullptr, tangent);
}

int EdgePointTangentAt(const Edge* e, const CurveParam* p, Point2* point, Point2* tangent) {
  if (!Usable(e)) return 0;
  // Evaluating into locals lets either output be null and leaves both untouched on failure.
  Point2 pt, tg;
  if (!EvalCurve(e->curve, p, &pt, &tg)) return 0;
  // The curve reports its tangent along its own parameter, which on a reversed edge points against
  // the travel.
  if (!Forward(e)) NegateVector(&tg, &tg);
  if (point) *point = pt;
  if (tangent) *tangent = tg;
  return 1;
}

double EdgeDirectionAngleAt(const Edge* e, const CurveParam* p) {
  Point2 tangent;
  if (!EdgeTangentAt(e, p, &tangent)) return 0;
  NormalizeVector(&tangent, &tangent);
  const double angle = DirectionAngle(&tangent);
  // A direction a rounding error below the x axis would come out just under 2pi; mapping it to 0
  // gives nearly equal directions nearly equal angles. A failed evaluation also returns 0, so the
  // result alone does not show an error.
  return angle >= 2 * std::numbers::pi - ParamResolution ? 0 : angle;
}

int EdgeOffsetPointAt(const Edge* e, const CurveParam* p, double d, Point2* point) {
  if (!Usable(e)) return 0;
  // The offset side belongs to the direction of travel, so the distance changes sign on a curve
  // that runs the other way.
  return EvalOffsetPoint(e->curve, p, Forward(e) ? d : -d, point) ? 1 : 0;
}

// ---- Ends

int GetEdgeStartParam(const Edge* e, CurveParam* p) {
  if (!Usable(e)) return 0;
  *p = StartParamOf(e);
  return 1;
}

int GetEdgeEndParam(const Edge* e, CurveParam* p) {
  if (!Usable(e)) return 0;
  *p = EndParamOf(e);
  return 1;
}

int GetEdgeStartPoint(const Edge* e, Point2* point) {
  return Usable(e) ? EdgePointAt(e, &StartParamOf(e), point) : 0;
}
int GetEdgeStartTangent(const Edge* e, Point2* tangent) {
  return Usable(e) ? EdgeTangentAt(e, &StartParamOf(e), tangent) : 0;
}
int GetEdgeStartPointTangent(const Edge* e, Point2* point, Point2* tangent) {
  return Usable(e) ? EdgePointTangentAt(e, &StartParamOf(e), point, tangent) : 0;
}
int GetEdgeStartOffsetPoint(const Edge* e, double d, Point2* point) {
  return Usable(e) ? EdgeOffsetPointAt(e, &StartParamOf(e), d, point) : 0;
}
double GetEdgeStartAngle(const Edge* e) {
  return Usable(e) ? EdgeDirectionAngleAt(e, &StartParamOf(e)) : 0;
}
int GetEdgeEndPoint(const Edge* e, Point2* point) {
  return Usable(e) ? EdgePointAt(e, &EndParamOf(e), point) : 0;
}
int GetEdgeEndTangent(const Edge* e, Point2* tangent) {
  return Usable(e) ? EdgeTangentAt(e, &EndParamOf(e), tangent) : 0;
}
int GetEdgeEndPointTangent(const Edge* e, Point2* point, Point2* tangent) {
  return Usable(e) ? EdgePointTangentAt(e, &EndParamOf(e), point, tangent) : 0;
}
int GetEdgeEndOffsetPoint(const Edge* e, double d, Point2* point) {
  return Usable(e) ? EdgeOffsetPointAt(e, &EndParamOf(e), d, point) : 0;
}
double GetEdgeEndAngle(const Edge* e) {
  return Usable(e) ? EdgeDirectionAngleAt(e, &EndParamOf(e)) : 0;
}

// Convenience form without an error result: an edge without a curve gives the origin, which cannot
// be told from a real start there.
Point2 EdgeStartOf(const Edge* e) {
  Point2 p = {0, 0};
  GetEdgeStartPoint(e, &p);
  return p;
}

Point2 EdgeEndOf(const Edge* e) {
  Point2 p = {0, 0};
  GetEdgeEndPoint(e, &p);
  return p;
}

// ---- Middle and shape

int GetEdgeMidParam(const Edge* e, CurveParam* p) {
  if (!Usable(e)) return 0;
  CurveMidParam(e->curve, p);
  return 1;
}

int GetEdgeMidPoint(const Edge* e, Point2* point) {
  CurveParam mid;
  return GetEdgeMidParam(e, &mid) ? EdgePointAt(e, &mid, point) : 0;
}

int GetEdgeMidPointTangent(const Edge* e, Point2* point, Point2* tangent) {
  CurveParam mid;
  return GetEdgeMidParam(e, &mid) ? EdgePointTangentAt(e, &mid, point, tangent) : 0;
}

// Without a location this is a plain point query, and with neither output it returns 0. The
// location is written before the point is evaluated, so it can be set even when the result is 0.
int GetEdgeMidLocation(Edge* e, Point2* point, ContourLocation* location) {
  if (!location) return point ? GetEdgeMidPoint(e, point) : 0;
  CurveParam mid;
  if (!GetEdgeMidParam(e, &mid)) return 0;
  *location = {e, mid};
  return point ? EdgePointAt(e, &mid, point) : 1;
}

int GetEdgeChord(const Edge* e, Point2* chord) {
  Point2 s, t;
  if (!GetEdgeStartPoint(e, &s) || !GetEdgeEndPoint(e, &t)) return 0;
  SubVectors(&t, &s, chord);
  return 1;
}

int GetEdgeCurvatureAt(const Edge* e, const CurveParam* p, double* curvature) {
  return Usable(e) && CurveCurvature(e->curve, p, curvature) ? 1 : 0;
}

int ProjectPointOnEdge(const Edge* e, const Point2* point, CurveParam* param, Point2* foot) {
  return Usable(e) && ProjectPointOnCurve(e->curve, point, param, foot) ? 1 : 0;
}

int IsEdgeCurveClosed(const Edge* e) { return Usable(e) && IsCurveClosed(e->curve) ? 1 : 0; }

// The -1 for a missing curve lets a single test for more than 0 reject missing and zero-length
// curves alike.
double GetEdgeExtent(const Edge* e) { return Usable(e) ? CurveExtent(e->curve) : -1; }

int FindEdgeTangentParams(const Edge* e, double angle, CurveParam* out) {
  return Usable(e) ? FindTangentDirectionParams(e->curve, angle, out) : 0;
}

// ---- Range setters

void SetEdgeRange(Edge* e, const CurveParam* start, const CurveParam* end) {
  if (!Usable(e)) return;
  // Start and end are given in direction of travel: on a reversed edge a new start goes to the
  // curve's end. A null leaves that end as it is.
  const CurveParam* curveStart = Forward(e) ? start : end;
  const CurveParam* curveEnd = Forward(e) ? end : start;
  if (curveStart) SetCurveStart(e->curve, curveStart);
  if (curveEnd) SetCurveEnd(e->curve, curveEnd);
}

int SetEdgeRangeChecked(Edge* e, const CurveParam* start, const CurveParam* end) {
  if (!Usable(e)) return 0;
  bool all = true;
  if (Forward(e)) {
    if (start) all = SetCurveStartChecked(e->curve, start) != nullptr;
    // The setter stands before the && so that it runs even when the first end was refused. A
    // result of 0 can therefore mean that one of the two ends was accepted.
    if (end) all = SetCurveEndChecked(e->curve, end) != nullptr && all;
  } else {
    if (start) all = SetCurveEndChecked(e->curve, start) != nullptr;
    if (end) all = SetCurveStartChecked(e->curve, end) != nullptr && all;
  }
  return all ? 1 : 0;
}

double EdgeParamSpan(const Edge* e) {
  return Usable(e) ? std::fabs(e->curve->end.t - e->curve->start.t) : 0;
}

// ---- Contour level

Edge* GetFirstEdge(const Contour* c) { return c ? EdgeOf(GetFirstPtrNode(c->edges)) : nullptr; }
Edge* GetLastEdge(const Contour* c) { return c ? EdgeOf(GetLastPtrNode(c->edges)) : nullptr; }

int GetContourStartPoint(const Contour* c, Point2* point) {
  return GetEdgeStartPoint(GetFirstEdge(c), point);
}
int GetContourStartPointTangent(const Contour* c, Point2* point, Point2* tangent) {
  return GetEdgeStartPointTangent(GetFirstEdge(c), point, tangent);
}
int GetContourStartOffsetPoint(const Contour* c, double d, Point2* point) {
  return GetEdgeStartOffsetPoint(GetFirstEdge(c), d, point);
}
int GetContourEndPoint(const Contour* c, Point2* point) {
  return GetEdgeEndPoint(GetLastEdge(c), point);
}
int GetContourEndPointTangent(const Contour* c, Point2* point, Point2* tangent) {
  return GetEdgeEndPointTangent(GetLastEdge(c), point, tangent);
}
int GetContourEndOffsetPoint(const Contour* c, double d, Point2* point) {
  return GetEdgeEndOffsetPoint(GetLastEdge(c), d, point);
}

// Stores the flag as well as returning it, and leaves the old flag alone when an end point is
// missing. Gaps of 0.9 tolerances in both x and y still close the contour, though the ends lie
// about 1.27 tolerances apart.
int UpdateContourClosed(Contour* c) {
  Point2 s, e;
  if (!GetContourStartPoint(c, &s) || !GetContourEndPoint(c, &e)) return 0;
  // Each coordinate on its own, not the diagonal distance.
  const bool closed =
      std::fabs(s.x - e.x) <= PointTolerance && std::fabs(s.y - e.y) <= PointTolerance;
  c->closed = closed ? 1 : 0;
  return c->closed;
}

// Relies on the stored closed flag and does not refresh it. As the tangents may be parallel either
// way, a joint that doubles straight back also counts as smooth.
int IsClosingJointSmooth(const Contour* c) {
  if (!c || c->closed != 1) return 0;
  Point2 u, v;
  if (!GetEdgeStartTangent(GetFirstEdge(c), &u) || !GetEdgeEndTangent(GetLastEdge(c), &v)) return 0;
  return TangentsParallel(&u, &v);
}

bool IsLocationSmooth(const Contour* /*c*/, const ContourLocation* location) {
  const Edge* e = location ? location->edge : nullptr;
  if (!Usable(e)) return false;
  const double t = location->param.t;
  const bool atStart = std::fabs(t - StartParamOf(e).t) <= ParamResolution;
  const bool atEnd = std::fabs(t - EndParamOf(e).t) <= ParamResolution;
  // Inside an edge there is no joint to examine. At an end the neighbour across the joint decides,
  // and the open end of a contour, having none, is not smooth.
  if (!atStart && !atEnd) return true;
  Point2 u, v;
  if (atStart) {
    const Edge* prev = GetPrevEdge(e);
    if (!prev || !GetEdgeStartTangent(e, &u) || !GetEdgeEndTangent(prev, &v)) return false;
  } else {
    const Edge* next = GetNextEdge(e);
    if (!next || !GetEdgeEndTangent(e, &u) || !GetEdgeStartTangent(next, &v)) return false;
  }
  return TangentsParallel(&u, &v) == 1;
}

// Searches the owner's list for the edge, so the cost grows with the edge count. On the first edge
// the closed flag is recomputed, which may change the owner although the edge is const. A closed
// contour of a single edge returns that edge itself.
Edge* GetPrevEdge(const Edge* e) {
  if (!e || !e->owner || !e->owner->edges) return nullptr;
  const PtrNode* node = FindPtrNode(e->owner->edges, e);
  if (!node) return nullptr;
  if (node->prev) return EdgeOf(node->prev);
  return UpdateContourClosed(e->owner) ? GetLastEdge(e->owner) : nullptr;
}

Edge* GetNextEdge(const Edge* e) {
  if (!e || !e->owner || !e->owner->edges) return nullptr;
  const PtrNode* node = FindPtrNode(e->owner->edges, e);
  if (!node) return nullptr;
  if (node->next) return EdgeOf(node->next);
  return UpdateContourClosed(e->owner) ? GetFirstEdge(e->owner) : nullptr;
}

// Settles for the first edge whose middle can be evaluated. If none can, the contour's start point
// and the first edge's start parameter stand in.
int GetContourMidLocation(const Contour* c, Point2* point, ContourLocation* location) {
  if (!c) return 0;
  for (void* item : PtrItems(c->edges))
    if (GetEdgeMidLocation(static_cast<Edge*>(item), point, location)) return 1;
  Edge* first = GetFirstEdge(c);
  if (location && first && first->curve) *location = {first, StartParamOf(first)};
  Point2 start;
  if (!GetContourStartPoint(c, &start)) return 0;
  if (point) *point = start;
  return 1;
}

int GetRoleEdgeMidLocation(const Contour* c, std::uint32_t mask, Point2* point,
                           ContourLocation* location) {
  if (!c) return 0;
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    if ((e->roles & mask) && GetEdgeMidLocation(e, point, location)) return 1;
  }
  return 0;
}

// Measures to the middles of the edges, not to their nearest points. From (0,1), an edge from
// (0,0) to (10,0) counts as about 5.1 away and loses to a short edge with its middle at (0,4), at
// distance 3.
int GetNearestEdgeMidLocation(const Contour* c, const Point2* p, Point2* point,
                              ContourLocation* location) {
  if (!c) return 0;
  bool found = false;
  double best = 0;
  Point2 bestPoint = {0, 0};
  ContourLocation bestLocation = {nullptr, {0, 0}};
  for (void* item : PtrItems(c->edges)) {
    Point2 mid;
    ContourLocation here;
    if (!GetEdgeMidLocation(static_cast<Edge*>(item), &mid, &here)) continue;
    const double d = Point2Distance(&mid, p);
    if (!found || d < best) {
      found = true;
      best = d;
      bestPoint = mid;
      bestLocation = here;
    }
  }
  if (found) {
    if (point) *point = bestPoint;
    if (location) *location = bestLocation;
    return 1;
  }
  // A null edge tells the caller that the point is merely the contour's start and not an edge
  // middle.
  if (location) location->edge = nullptr;
  Point2 start;
  if (!GetContourStartPoint(c, &start)) return 0;
  if (point) *point = start;
  return 1;
}

Edge* GetLastNonDegenerateEdge(const Contour* c) {
  for (PtrNode* n = c ? GetLastPtrNode(c->edges) : nullptr; n; n = n->prev)
    if (GetEdgeExtent(EdgeOf(n)) > 0) return EdgeOf(n);
  return nullptr;
}

Edge* FindEdgeWithRole(const Contour* c, std::uint32_t mask) {
  for (PtrNode* n = c ? GetFirstPtrNode(c->edges) : nullptr; n; n = n->next)
    if (EdgeOf(n)->roles & mask) return EdgeOf(n);
  return nullptr;
}

// An edge is returned only if it shares no bit with the mask; with several bits, having one of
// them is enough to be passed over. A mask of 0 returns the first edge.
Edge* FindEdgeWithoutRole(const Contour* c, std::uint32_t mask) {
  for (PtrNode* n = c ? GetFirstPtrNode(c->edges) : nullptr; n; n = n->next)
    if (!(EdgeOf(n)->roles & mask)) return EdgeOf(n);
  return nullptr;
}

Edge* FindLastEdgeWithoutRole(const Contour* c, std::uint32_t mask) {
  for (PtrNode* n = c ? GetLastPtrNode(c->edges) : nullptr; n; n = n->prev)
    if (!(EdgeOf(n)->roles & mask)) return EdgeOf(n);
  return nullptr;
}

// Kinds 1 and 2 fix the answer without looking at the geometry; kind 3 measures it, and other
// kinds give 0. A result of 0 also covers a point on the contour and a failed search.
int ClassifyPointSide(const Contour* c, const Point2* p, int kind) {
  if (kind == 1) return 1;
  if (kind == 2) return -1;
  if (kind != 3 || !p) return 0;
  ContourLocation at;
  Point2 f, t;
  if (!FindNearestLocation(c, p, true, &at, &f) || !EdgeTangentAt(at.edge, &at.param, &t)) return 0;
  // Positive means right of travel: with tangent (1,0) and the point one unit below its foot, the
  // product is 0*0 - (-1)*1 = 1.
  const double cross = (p->x - f.x) * t.y - (p->y - f.y) * t.x;
  if (std::fabs(cross) <= PointTolerance) return 0;
  return cross > 0 ? 1 : -1;
}

// ---- Arc-joint smoothing

namespace {

// Unit end tangent of a, its end point, and unit start tangent of b; false
// when the joint is a real corner (or a tangent is missing).
bool NearlyTangentJoint(const Edge* a, const Edge* b, Point2* p, Point2* t1, Point2* t2) {
  if (!GetEdgeEndPointTangent(a, p, t1) || !GetEdgeStartTangent(b, t2)) return false;
  NormalizeVector(t1, t1);
  NormalizeVector(t2, t2);
  // Opposite unit tangents have a dot product of -1 and differ from 1 by 2, so a joint that
  // doubles back is rejected here, unlike in the parallel test above.
  return std::fabs(1 - DotProduct(t1, t2)) < ParamResolution;
}

// Each pass moves the joint by half the tangent difference whatever the
// radius, so large arcs settle only after thousands of passes; the bound lies
// far above that and only keeps a joint that never settles from hanging.
constexpr int kMaxSmoothingPasses = 1000000;

}  // namespace

// Shifts the shared point of two arcs and refits both until the shift is negligible. The outer end
// points are kept, so the joints to further neighbours stay connected.
void RepairArcJoint(Edge* a, Edge* b) {
  // The two are the same edge when a closed contour consists of a single one; refitting it as both
  // sides would free its curve twice.
  if (!Usable(a) || !Usable(b) || a == b) return;
  if (a->curve->kind != kCurveArc || b->curve->kind != kCurveArc) return;
  // The refitted arcs run in direction of travel, so both edges must be forward before their
  // curves are replaced. Reversing the curve together with the sense leaves the travel unchanged.
  // This happens even if the joint then turns out to be a corner.
  for (Edge* e : {a, b}) {
    if (e->sense != 1) {
      ReverseCurve(e->curve);
      e->sense = 1;
    }
  }
  Point2 p, t1, t2;
  if (!NearlyTangentJoint(a, b, &p, &t1, &t2)) return;
  // Starts at 1 just to let the first pass run; afterwards it holds the distance the joint moved.
  double d = 1.0;
  for (int pass = 0; d > ParamResolution && pass < kMaxSmoothingPasses; ++pass) {
    // Besides testing the joint again, this reads its position and tangents from the arcs fitted
    // in the previous pass.
    if (!NearlyTangentJoint(a, b, &p, &t1, &t2)) return;
    // The joint moved by half the difference of the two unit tangents.
    Point2 diff, m;
    SubVectors(&t2, &t1, &diff);
    // With unit tangents (1,0) and roughly (1,e), the joint moves by about (0,e/2); once the
    // tangents agree the shift is 0 and the loop ends.
    AddScaledVector(&p, 0.5, &diff, &m);
    Point2 s, q, r, e;
    if (!GetEdgeStartPoint(a, &s) || !GetEdgeMidPoint(a, &q) || !GetEdgeMidPoint(b, &r) ||
        !GetEdgeEndPoint(b, &e))
      return;
    Curve* newA = NewArcCurveThrough3(&s, &q, &m);
    Curve* newB = NewArcCurveThrough3(&m, &r, &e);
    if (!newA || !newB) {  // collinear points: the joint stays as it is
      FreeCurve(newA);
      FreeCurve(newB);
      return;
    }
    // The old curves go only after both new ones exist, so a failed fit cannot leave an edge
    // without a curve. Pointers to the old curves are invalid from here on.
    FreeCurve(a->curve);
    a->curve = newA;
    FreeCurve(b->curve);
    b->curve = newB;
    d = Point2Distance(&p, &m);
  }
}

// Joints are treated one after another, and an arc refitted at its start is the one used at its
// end. A later joint can therefore alter the tangent at an earlier one, which is not visited
// again.
void SmoothContourArcJoints(const Contour* c) {
  if (!c) return;
  for (PtrNode* n = GetFirstPtrNode(c->edges); n && n->next; n = n->next)
    RepairArcJoint(EdgeOf(n), EdgeOf(n->next));
  if (c->closed == 1) RepairArcJoint(GetLastEdge(c), GetFirstEdge(c));
}

void SmoothSetArcJoints(const ContourSet* set) {
  if (!set) return;
  for (void* item : PtrItems(set->contours)) SmoothContourArcJoints(static_cast<Contour*>(item));
}

void SmoothArcJoints(const PtrList* sets) {
  for (void* item : PtrItems(sets)) SmoothSetArcJoints(static_cast<ContourSet*>(item));
}
