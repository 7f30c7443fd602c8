// Straight segments: the geometry behind every straight curve of the kernel.
#pragma once

#include "geometry/base/affine.h"
#include "geometry/base/box2.h"
#include "geometry/base/point2.h"

// P(t) = (1 - t)·(x1, y1) + t·(x2, y2); the carrier line continues beyond 0..1.
struct LineSeg {
  double x1, y1;
  double x2, y2;
};

LineSeg* AllocLineSeg();
void FreeLineSeg(LineSeg* seg);
void SetLineSegCacheSize(int n);

LineSeg* NewLineSeg(const Point2* start, const Point2* end);
LineSeg* SetLineSegPoints(const Point2* start, const Point2* end, LineSeg* dst);
LineSeg* DuplicateLineSeg(const LineSeg* seg);
LineSeg* CopyLineSeg(const LineSeg* src, LineSeg* dst);

bool EvalLineSeg(const LineSeg* seg, double t, Point2* point, Point2* vector);
bool EvalLineSegDerivs(const LineSeg* seg, double t, int n, Point2* out);
// Unbounded; 0 (and the start as foot) for a point-like segment.
double LineSegParamOfPoint(const LineSeg* seg, const Point2* p, Point2* foot);
double LineSegLength(const LineSeg* seg, double a, double b);
LineSeg* ReverseLineSeg(const LineSeg* src, LineSeg* dst);
// A positive distance moves the segment to the right of its direction.
LineSeg* OffsetLineSeg(const LineSeg* src, double dist, LineSeg* dst);
void LineSegChord(const LineSeg* seg, double a, double b, Point2* p, Point2* q, double* bulge);
Box2* LineSegBox(const LineSeg* seg, double a, double b, Box2* box);
bool TestPointOnLineSeg(const LineSeg* seg, double a, double b, const Point2* p, double tol,
                        double* param, double* dist);

LineSeg* TranslateLineSeg(const LineSeg* src, const Point2* v, LineSeg* dst);
LineSeg* ScaleLineSeg(const LineSeg* src, const Point2* v, double s, LineSeg* dst);
LineSeg* MirrorLineSeg(const LineSeg* src, const Point2* q, const Point2* n, LineSeg* dst);
LineSeg* RotateLineSeg(const LineSeg* src, const Point2* c, double cosA, double sinA, LineSeg* dst);
LineSeg* TransformLineSeg(const LineSeg* src, const AffineTransform* m, LineSeg* dst);
