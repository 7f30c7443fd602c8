#pragma once

#include "geometry/base/affine.h"
#include "geometry/base/curve.h"
#include "geometry/base/ptr_list.h"

// Operations that change a Curve's geometry. The edits work in place, return
// the Curve and recompute its box; a kind an edit does not serve is left
// unchanged. A positive offset distance moves to the right of the direction
// of travel.

// A line or an arc: ends exchanged and the range mirrored (start.t :=
// 1 - end.t, end.t := 1 - start.t; j and box kept).
Curve* ReverseCurve(Curve* c);
Curve* TranslateCurve(Curve* c, const Point2* v);
Curve* RotateCurve(Curve* c, const Point2* centre, double angle);
Curve* RotateCurveCS(Curve* c, const Point2* centre, double cosA, double sinA);
// Every point e becomes f e + (1 - f) centre.
Curve* ScaleCurve(Curve* c, const Point2* centre, double f);
Curve* MirrorCurve(Curve* c, const Point2* q, const Point2* n);
// An arc accepts only a conformal transform: otherwise null, Curve unchanged.
Curve* TransformCurve(Curve* c, const AffineTransform* m);

// Appends the offset curves to out and returns their number (0 when the
// offset does not exist, e.g. an arc collapsing into its centre).
int OffsetCurve(const Curve* c, double d, PtrList* out);
Curve* OffsetCurveSingle(const Curve* c, double d);
// dst must be a fresh record (NewEmptyCurve); true when it holds a usable offset.
bool OffsetCurveInto(const Curve* src, double d, Curve* dst);
