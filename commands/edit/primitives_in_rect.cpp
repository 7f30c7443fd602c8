/*
 * Answers whether an element or a buffer of primitives touches a selection window. Simple element
 * types are tested straight from their own values, curves and hatches from the drawing's tables.
 * Symbols and the other composite types are first expanded into the caller's primitive buffer,
 * which is then tested one primitive at a time. The tests stop at the first hit and expect a
 * window with its corners in order, as OrderedWindow makes it.
 */
#include "commands/edit/primitives_in_rect.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/clipping_codes.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {
// The step is an angle in radians, so the spacing of the tested points grows with the radius:
// about 0.87 units at radius 10, about 8.7 at radius 100.
constexpr double kRectArcStep = 0.087;
}  // namespace

TrapWindow OrderedWindow(double x1, double y1, double x2, double y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool PointInWindow(const TrapWindow& w, double x, double y) {
  return RectOutCode(w.Left, w.Top, w.Right, w.Bottom, x, y) == 0;
}

bool ArcPointsInWindow(const TrapWindow& w, double cx, double cy, double r, double start, double end) {
  // The start point is always tested, even for a degenerate arc.
  double a = start;
  // An arc from 0 to 0.2 is tested at 0, 0.087 and 0.174; the next angle, 0.261, ends the loop.
  do {
    if (PointInWindow(w, cx + r * std::cos(a), cy + r * std::sin(a))) return true;
    a += kRectArcStep;
  } while (a < end);
  return false;
}

static bool SegmentTouches(const TrapWindow& w, double x1, double y1, double x2, double y2) {
  return SegmentInRect(w.Left, w.Top, w.Right, w.Bottom, x1, y1, x2, y2) != 0;
}

bool PrimitivesInRect(const PrimitiveBuffer& b, double left, double bottom, double right, double top) {
  // The corners are taken as given, not sorted, and TrapWindow lists Bottom before Right.
  const TrapWindow w{left, bottom, right, top};
  for (const tgDrawBuf& p : b.Used()) {
    const auto& v = p.Values;
    bool inside = false;
    switch (p.Kind) {
      case 0:
      case kPrimText: inside = PointInWindow(w, v[0], v[1]); break;
      case kPrimLine: inside = SegmentTouches(w, v[0], v[1], v[2], v[3]); break;
      case kPrimCircle:
      case kPrimHollowDot:
      case kPrimFilledDot: inside = ArcPointsInWindow(w, v[0], v[1], v[2], 0, kTwoPi); break;
      case kPrimArc: inside = ArcPointsInWindow(w, v[0], v[1], v[2], v[3], v[4]); break;
      default: break;  // arrow heads never count
    }
    if (inside) return true;
  }
  return false;
}

bool ElementTouchesWindow(const jv::Drawing& d, const jv::tgDrawBase& e, const TrapWindow& w,
                          PrimitiveBuffer& buffer, const ExpandInto& expand) {
  using namespace jv;
  switch (e.Type) {
    case kPoint:
    case kEllipse:
    case kNote: return PointInWindow(w, e.R(0), e.R(1));
    case kLine: return SegmentTouches(w, e.R(0), e.R(1), e.R(2), e.R(3));
    case kCircle: return ArcPointsInWindow(w, e.R(0), e.R(1), e.R(2), 0, kTwoPi);
    case kArc: return ArcPointsInWindow(w, e.R(0), e.R(1), e.R(2), e.R(3), e.R(4));
    case kCurve: {
      const int block = e.Int(kCurveBlockOffset);
      // The element holds an index into the drawing's curve table; one outside the table counts as
      // not touching.
      if (block < 0 || block >= static_cast<int>(d.CurvePoints.size())) return false;
      const auto& pts = d.CurvePoints[block].P;
      // Clamping the stored count keeps the loop inside the block even when the element claims
      // more points than it has.
      const int n = std::clamp<int>(e.Int(kCurveCountOffset), 0, static_cast<int>(pts.size()));
      for (int i = 0; i < n; ++i)
        if (PointInWindow(w, pts[i].x, pts[i].y)) return true;
      return false;
    }
    case kHatch: {
      const int list = e.Int(kHatchListOffset);
      if (list < 0 || list >= static_cast<int>(d.Hatches.size())) return false;
      const auto& segs = d.Hatches[list];
      const int n = std::clamp<int>(e.Int(kHatchCountOffset), 0, static_cast<int>(segs.size()));
      for (int i = 0; i < n; ++i)
        if (SegmentTouches(w, segs[i].x1, segs[i].y1, segs[i].x2, segs[i].y2)) return true;
      return false;
    }
    default: break;
  }
  const bool composite = e.Type == kSymbol || (e.Type >= 16 && e.Type <= 24 && e.Type != 20) ||
                         (e.Type >= 33 && e.Type <= 38);
  if (!composite) return false;
  // PrimitivesInRect reads everything in the buffer, so primitives left from an earlier element
  // would count for this one.
  buffer.Clear();
  // Calling an empty std::function throws, so it is checked before the call.
  if (!expand || !expand(e)) return false;
  return PrimitivesInRect(buffer, w.Left, w.Bottom, w.Right, w.Top);
}

bool WindowCandidate(const jv::Drawing& d, const jv::tgDrawBase& e, bool currentLayerOnly) {
  if (!e.OnScreen || e.Deleted || e.Page != d.CurrentPage) return false;
  if (currentLayerOnly) return e.Layer == d.CurrentLayer;
  // The page already equals CurrentPage here, so this guards the lookup against a current page
  // that is itself out of range.
  if (e.Page < 0 || e.Page >= static_cast<int>(d.Pages.size())) return false;
  const auto& layers = d.Pages[e.Page].Layers;
  return e.Layer >= 0 && e.Layer < static_cast<int>(layers.size()) && layers[e.Layer].LayerVisible != 0;
}

}  // namespace jv
