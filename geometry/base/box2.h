#pragma once

#include "geometry/base/point2.h"

// Axis-aligned box: the minimum corner followed by the maximum corner. No
// operation reorders a box whose minimum exceeds its maximum.
struct Box2 {
  double xmin;
  double ymin;
  double xmax;
  double ymax;
};

Box2* NewBox2(const Point2* min, const Point2* max);  // null when memory is exhausted
void FreeBox2(Box2* b);
Box2* SetBoxToPoint(Box2* b, const Point2* p);
Box2* ExtendBoxByPoint(Box2* b, const Point2* p);
Box2* ExtendBoxByBox(Box2* b1, const Box2* b2);
Box2* UnionBoxes(const Box2* b1, const Box2* b2, Box2* out);
Box2* CopyBox2(const Box2* b, Box2* out);
Box2* GrowBox(Box2* b, double margin);
Point2* BoxCentre(const Box2* b, Point2* out);
// Half-sizes |width|/2 and |height|/2 about the centre (the origin when null).
Box2* SetBoxFromCentre(Box2* b, const Point2* centre, double width, double height);
bool BoxesOverlapBy(const Box2* b1, const Box2* b2, double margin);
bool BoxesOverlap(const Box2* b1, const Box2* b2);  // margin PointTolerance
bool BoxesOverlapWithin(const Box2* b1, const Box2* b2, double distance);
bool PointInBox(const Box2* b, const Point2* p, double margin);
Box2* BoxOfPoints(const Point2* points, int n, Box2* out);  // n >= 1
double BoxSpan(const Box2* b);
