#pragma once
// Plain transforms of element records and the selection they act on.
#include <functional>

#include "core/model/drawing.h"

namespace jv::edit {

// Clears every work mark and marks the live trapped elements of the
// current page (any layer) whose type is below `belowType`; returns how
// many were marked.
int MarkSelection(jv::Drawing& d, int belowType = 256);

// The transforms change an element record in place and say whether its
// type takes part. A curve or hatching gets a new point block or segment
// list appended to its store: the old one stays for the undo image that
// still refers to it.
bool TranslateElement(jv::Drawing& d, jv::tgDrawBase& e, double dx, double dy);
// Counter-clockwise by `angle` radians about (cx, cy).
bool RotateElement(jv::Drawing& d, jv::tgDrawBase& e, double cx, double cy, double angle);

// A mirror line: x = x0 when vertical, else y = m x + c.
struct MirrorLine {
  bool vertical = false;
  double x0 = 0, m = 0, c = 0;
};
MirrorLine MirrorLineThrough(double x1, double y1, double x2, double y2);
void MirrorPoint(const MirrorLine& l, double& x, double& y);
// Only the basic geometry (types below 16) is mirrored.
bool MirrorElement(jv::Drawing& d, jv::tgDrawBase& e, const MirrorLine& l);
// Basic geometry and note texts, about (bx, by) by `factor`.
bool ScaleElement(jv::Drawing& d, jv::tgDrawBase& e, double bx, double by, double factor);

using ElementTransform = std::function<bool(jv::Drawing&, jv::tgDrawBase&)>;

// Transforms `e` where its result holds only finite numbers: true when
// changed; false, with `e` and the stores as they were, when the transform
// does not take its type or `notFinite` is set (the result would hold NaN
// or an infinity: a scale or move past the doubles).
bool TransformFinite(jv::Drawing& d, jv::tgDrawBase& e, const ElementTransform& transform, bool& notFinite);

inline constexpr int kStoreFull = -1;
inline constexpr int kNotTransformed = -2;
inline constexpr int kNotFinite = -3;
// Appends a transformed copy of the element at `source`, with texts of its
// own, trapped as asked; returns its index, kStoreFull, kNotTransformed
// when the transform does not take the element's type, or kNotFinite.
int CopyElement(jv::Drawing& d, int source, const ElementTransform& transform, bool trapped);

}  // namespace jv::edit
