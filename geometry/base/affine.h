#pragma once

#include "geometry/base/point2.h"

// Maps (x, y) to (a x + b y + tx, c x + d y + ty).
struct AffineTransform {
  double a;
  double b;
  double tx;
  double c;
  double d;
  double ty;
};

AffineTransform* NewAffineTransform();  // identity; null when memory is exhausted
void FreeAffineTransform(AffineTransform* m);
AffineTransform* SetAffineIdentity(AffineTransform* m);
AffineTransform* CopyAffineTransform(const AffineTransform* src, AffineTransform* dst);
Point2* AffineMapPoint(const AffineTransform* m, const Point2* p, Point2* out);
Point2* AffineMapVector(const AffineTransform* m, const Point2* u, Point2* out);
Point2* AffineTranslation(const AffineTransform* m, Point2* out);
double AffineDeterminant(const AffineTransform* m);
bool IsOrientationPreserving(const AffineTransform* m);
// A rotation with uniform scale, mirrored or not.
bool IsConformal(const AffineTransform* m);
// out := the transform that applies s first and m second.
AffineTransform* ComposeAffine(const AffineTransform* s, const AffineTransform* m,
                               AffineTransform* out);
AffineTransform* PreApplyAffine(AffineTransform* m, const AffineTransform* s);   // m := s after m
AffineTransform* PostApplyAffine(const AffineTransform* s, AffineTransform* m);  // m := m after s
AffineTransform* AffineFromTranslation(const Point2* v, AffineTransform* out);
AffineTransform* AffineFromRotation(const Point2* centre, double angle, AffineTransform* out);
AffineTransform* AffineFromScale(const Point2* centre, double sx, double sy, AffineTransform* out);
// Least-squares transform mapping P[i] to Q[(i + k) mod n]; false when the
// normal equations are singular.
bool FitAffine(const Point2* P, const Point2* Q, int n, int k, AffineTransform* m);
