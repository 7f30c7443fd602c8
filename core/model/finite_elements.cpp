/*
 * Decides whether elements hold a NaN or an infinity and removes what does. An element's type
 * gives the number of doubles to test in its geometry bytes, while curves and hatchings are
 * followed by index into the drawing's own stores. On top of that test sit two ways of cleaning
 * up: cutting the stores back to sizes noted earlier with MarkStores, and compacting the element
 * list of a whole drawing.
 */
#include "core/model/finite_elements.h"

#include <cmath>
#include <cstring>

namespace jv {
namespace {

bool Finite(const tgPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Finite(const tgP2& s) {
  return std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2);
}

// The block or list an element names, or nothing for an index outside.
template <class Store> auto* Owned(Store& store, const tgDrawBase& e, int offset) {
  // A negative or too large index gives null, which callers take as nothing to test or empty; the
  // range check must come before the cast index is used.
  const int32_t index = e.Int(offset);
  return index >= 0 && static_cast<std::size_t>(index) < store.size() ? &store[index] : nullptr;
}

}  // namespace

int GeometryRealCount(uint8_t type) {
  switch (type) {
    case kPoint: return 2;
    case kLine: case kSymbol: case kCoordinateDim: case kNote: case kLeaderNote: case kArrow: return 4;
    case kCircle: case kArc: case kDiameterDim: case kLeaderDim: case kBalloon: return 5;
    case kRadiusDim: case kChamferDim: case kFileDim: case kTwoLineArrow: case kFileAnnotation: return 6;
    case kEllipse: case kLinearDim: return 7;
    case kAngleDim: case kThreeLineArrow: return 8;
    default: return 0;  // a curve's and a hatching's numbers are their points and segments
  }
}

bool FiniteGeometry(uint8_t type, const std::array<uint8_t, kGeometryBytes>& area, std::span<const tgPoint> points,
                    std::span<const tgP2> segments) {
  const int n = GeometryRealCount(type);
  for (int k = 0; k < n; ++k) {
    double v;
    // The area is an array of bytes, so each double is copied out rather than read through a cast
    // pointer. For a circle k runs 0 to 4, covering bytes 0 to 39.
    std::memcpy(&v, area.data() + 8 * k, sizeof v);
    if (!std::isfinite(v)) return false;
  }
  for (const tgPoint& p : points)
    if (!Finite(p)) return false;
  for (const tgP2& s : segments)
    if (!Finite(s)) return false;
  return true;
}

bool IsFiniteElement(const Drawing& d, const tgDrawBase& e) {
  if (e.Type == kCurve) {
    const tgP100* block = Owned(d.CurvePoints, e, kCurveBlockOffset);
    if (!block) return true;
    // Only the points in use count; a point past the held ones reads as 0.
    const int32_t count = e.Int(kCurveCountOffset);
    // The stored count is bounded by kCurveBlockPoints, and a negative count tests nothing, so the
    // curve then passes as finite.
    for (int32_t k = 0; k < count && k < kCurveBlockPoints; ++k)
      if (!Finite(block->P[k])) return false;
    return true;
  }
  if (e.Type == kHatch) {
    const tgP2Array* list = Owned(d.Hatches, e, kHatchListOffset);
    return !list || FiniteGeometry(kHatch, e.Geometry, {}, *list);
  }
  return FiniteGeometry(e.Type, e.Geometry);
}

StoreMark MarkStores(const Drawing& d) {
  return {d.Elements.size(), d.Strings.size(), d.CurvePoints.size(), d.Hatches.size()};
}

void DropSince(Drawing& d, const StoreMark& mark) {
  // The size test matters because resize would otherwise append blank entries to a store that is
  // already shorter than the mark.
  if (d.Elements.size() > mark.elements) d.Elements.resize(mark.elements);
  if (d.Strings.size() > mark.strings) d.Strings.resize(mark.strings);
  if (d.CurvePoints.size() > mark.curves) d.CurvePoints.resize(mark.curves);
  if (d.Hatches.size() > mark.hatches) d.Hatches.resize(mark.hatches);
}

bool KeepFiniteSince(Drawing& d, const StoreMark& mark) {
  for (std::size_t i = mark.elements; i < d.Elements.size(); ++i) {
    if (IsFiniteElement(d, d.Elements[i])) continue;
    // One bad element takes its good neighbours along: with a mark of 10 elements and a bad one at
    // 11 among 10 to 12, the list returns to 10.
    DropSince(d, mark);
    return false;
  }
  return true;
}

bool FiniteOrDropped(Drawing& d, const tgDrawBase& e, const StoreMark& mark) {
  // The test has to precede the drop, since it reads the curve block or hatch list that the drop
  // may remove.
  if (IsFiniteElement(d, e)) return true;
  DropSince(d, mark);
  return false;
}

NonFiniteLeftOut LeaveOutNonFinite(Drawing& d) {
  NonFiniteLeftOut out;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < d.Elements.size(); ++i) {
    tgDrawBase& e = d.Elements[i];
    if (!IsFiniteElement(d, e)) {
      // Nothing else names the block or list of the element left out.
      if (e.Type == kCurve)
        if (tgP100* block = Owned(d.CurvePoints, e, kCurveBlockOffset)) block->P.assign({});
      if (e.Type == kHatch)
        if (tgP2Array* list = Owned(d.Hatches, e, kHatchListOffset)) tgP2Array().swap(*list);
      ++out.elements;
      continue;
    }
    // Kept elements slide down over the gaps: if 1 of 0 to 3 is bad, 2 moves to 1, 3 to 2, and the
    // resize leaves three. Element indices change here, whereas blocks and lists are emptied in
    // place so that the indices other elements hold stay right.
    if (kept != i) d.Elements[kept] = e;
    ++kept;
  }
  d.Elements.resize(kept);
  for (tgPage& p : d.Pages) {
    const auto mend = [&out](double& v, double fresh) {
      if (std::isfinite(v)) return;
      v = fresh;
      ++out.pageValues;
    };
    mend(p.OriginX, 0);
    mend(p.OriginY, 0);
    mend(p.PageScale, 1);
    mend(p.SizeFactor, 1);
  }
  return out;
}

}  // namespace jv
