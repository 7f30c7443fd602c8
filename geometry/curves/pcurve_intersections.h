// Where pcurves meet lines, arcs, other pcurves and themselves, found
// segment by segment with the arc piece solvers.
#pragma once

#include "geometry/base/curve_intersect.h"
#include "geometry/base/ptr_list.h"
#include "geometry/curves/bulge_arc.h"
#include "geometry/curves/line_seg.h"
#include "geometry/curves/pcurve.h"

// Each function appends CurveHits (distance 0, flag clear) to hits and
// returns how many: p1 is the pcurve's chain parameter with j its segment
// index within its piece; p2 the other curve's parameter (a line's unbounded
// parameter with j 1; an arc's 0..1 with j 0, its complement 1..2 with j 1;
// another pcurve's chain parameter and segment).
int IntersectPCurves(const PCurve* a, const PCurve* b, PtrList* hits);  // a == b: self
int SelfIntersectPCurve(const PCurve* pcurve, PtrList* hits);
int IntersectPCurveLine(const PCurve* pcurve, const LineSeg* line, PtrList* hits);
// withComplement 1 also meets the arc's complementary half (parameters 1..2).
int IntersectPCurveArc(const PCurve* pcurve, const BulgeArc* arc, int withComplement, PtrList* hits);

// Appends a hit unless one of the newest n hits already has its parameter on
// either curve (within PointTolerance); an overlap code then replaces the
// older code. True when appended.
bool RecordPCurveHit(double tA, int jA, double tB, int jB, const Point2* point, int code, int n,
                     PtrList* hits);
