// Scan-line hatching: the crossings of a contour or region with a family of
// parallel pass lines, kept as the entry and exit of every pass that runs
// through material.
#pragma once

#include "geometry/base/box2.h"
#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/contours/contour.h"

// Entries 2k and 2k+1 are the entry and exit of pass k, in cutting order.
struct ScanTable {
  Point2* points;
  CurveParam* params;  // where each crossing lies on its edge's curve
  Edge** edges;        // not owned
  int count;
};

// All arrays of length n (all null for n 0); null when memory is exhausted.
ScanTable* NewScanTable(int n);
void FreeScanTable(ScanTable* table);
// Entry i and entry count-1-i exchange their point, param and edge.
void ReverseScanTable(ScanTable* table);

// The first pass line of the family through origin that covers the box
// (first: a point on it) and the number of lines, which then follow one
// another spacing apart to the left of the direction of the angle.
int FirstScanLine(const Box2* box, const Point2* origin, double spacing, double angle,
                  Point2* first);

// Pass lines at the angle (radians from +X), spacing apart, on the grid of
// origin (null: the centre of the contour's box). Null when memory runs
// out or a curve cannot be intersected with the lines.
ScanTable* HatchContour(const Contour* contour, const Point2* origin, double spacing, double angle);
// The same over every contour of a region (origin default: the centre of
// the outer contour's box).
ScanTable* HatchRegion(const ContourSet* region, const Point2* origin, double spacing, double angle);
