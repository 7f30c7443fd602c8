// Small builders for contour tests: edges over lines, arcs and circles, and
// contours made from them.
#pragma once

#include <initializer_list>
#include <memory>

#include "geometry/base/curve.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"
#include "geometry/contours/edge_query.h"

// The point expression is copied once, so a call passed as p runs a single time. The do-while
// makes the macro one statement, which lets it follow a for or if without braces.
#define EXPECT_POINT(p, ex, ey)    \
  do {                             \
    const Point2 q_ = (p);         \
    EXPECT_NEAR(q_.x, (ex), 1e-9); \
    EXPECT_NEAR(q_.y, (ey), 1e-9); \
  } while (0)

inline CurveOwner Line(double x1, double y1, double x2, double y2) {
  const Point2 p = {x1, y1}, q = {x2, y2};
  return CurveOwner(NewLineCurve(&p, &q));
}

inline CurveOwner Arc(double x1, double y1, double x2, double y2, double bulge) {
  const Point2 p = {x1, y1}, q = {x2, y2};
  return CurveOwner(NewBulgeArcCurve(&p, &q, bulge));
}

inline CurveOwner Circle(double cx, double cy, double r) {
  const Point2 c = {cx, cy};
  return CurveOwner(NewCircleCurve(&c, r));
}

// The owner is taken by value and handed back, so a call can wrap a freshly made curve directly.
inline CurveOwner Ranged(CurveOwner c, double t0, double t1) {
  SetCurveRangeT(c.get(), t0, t1);
  return c;
}

// The sense does not swap the stored points: LineEdge(10, 0, 0, 0, -1) travels from (0,0) to
// (10,0).
inline Edge* LineEdge(double x1, double y1, double x2, double y2, int sense = 1) {
  const Point2 p = {x1, y1}, q = {x2, y2};
  return NewEdge(nullptr, NewLineCurve(&p, &q), sense);
}

// The bulge is the tangent of a quarter of the sweep: 1 gives a half circle, tan(pi/8) a quarter
// circle.
inline Edge* ArcEdge(double x1, double y1, double x2, double y2, double bulge, int sense = 1) {
  const Point2 p = {x1, y1}, q = {x2, y2};
  return NewEdge(nullptr, NewBulgeArcCurve(&p, &q, bulge), sense);
}

inline Edge* CircleEdge(double cx, double cy, double r, int sense = 1) {
  const Point2 c = {cx, cy};
  return NewEdge(nullptr, NewCircleCurve(&c, r), sense);
}

// The contour takes over the list and the edges, so callers free only the contour.
inline Contour* ContourOf(std::initializer_list<Edge*> edges) {
  PtrList* list = NewPtrList();
  for (Edge* e : edges) AppendPtrListItem(list, e);
  return NewContour(nullptr, list);
}

// The square (0,0) (s,0) (s,s) (0,s), counter-clockwise, closed.
inline Contour* SquareContour(double s) {
  return ContourOf({LineEdge(0, 0, s, 0), LineEdge(s, 0, s, s), LineEdge(s, s, 0, s),
                    LineEdge(0, s, 0, 0)});
}

// Counts from the current first edge; an index at or past the number of edges gives null.
inline Edge* EdgeAt(const Contour* c, int i) {
  PtrNode* n = GetFirstPtrNode(c->edges);
  while (n && i-- > 0) n = n->next;
  return n ? static_cast<Edge*>(n->item) : nullptr;
}

// An edge's ends in its direction of travel; (-99, -99) when there is none.
inline Point2 StartOf(const Edge* e) {
  Point2 p = {-99, -99};
  GetEdgeStartPoint(e, &p);
  return p;
}

inline Point2 EndOf(const Edge* e) {
  Point2 p = {-99, -99};
  GetEdgeEndPoint(e, &p);
  return p;
}

// unique_ptr skips the deleter for a null pointer.
struct ContourFree {
  void operator()(Contour* c) const { FreeContour(c); }
};
using ContourOwner = std::unique_ptr<Contour, ContourFree>;
