/*
 * Measures how far elements lie from the cursor and gathers the near ones, sorted by distance.
 * SearchNearElements rejects elements by flags, page and layer first, then asks
 * ElementPickDistance, which checks admission by type and picks the measure for that type.
 * Ellipses, curves and hatches are reduced to straight segments, while composite elements are
 * expanded into the buffer the scope points to and measured there. The hits go into the caller's
 * list, and NextCandidate moves the highlight along it until the next search resets it.
 */
#include "core/interaction/element_picking.h"

#include "core/display/bezier.h"
#include "core/display/composite_expansion.h"
#include "core/display/draw_context.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace jv {

namespace {

using jv::tgDrawBase;

// Five degrees: the ellipse is measured along the same chords it is drawn with.
constexpr double kEllipseStep = 0.0872664625997164739;

bool IsDimension(int type) { return (type >= 16 && type <= 19) || (type >= 21 && type <= 24); }
bool IsAnnotation(int type) { return type >= 33 && type <= 38; }

// Page and layer numbers are range-checked before they index anything, so an element with a number
// out of range counts as invisible.
bool Visible(const jv::Drawing& d, const tgDrawBase& e) {
  if (e.Page < 0 || e.Page >= int(d.Pages.size())) return false;
  const jv::tgPage& p = d.Pages[e.Page];
  if (!p.Shown) return false;
  if (e.Layer < 0 || e.Layer >= int(p.Layers.size())) return false;
  return p.Layers[e.Layer].LayerVisible != 0;
}

// Uses the current page's factor, not that of the page the element is on, and 1 when the current
// page number is out of range.
double SizeFactorOf(const jv::Drawing& d) {
  if (d.CurrentPage < 0 || d.CurrentPage >= int(d.Pages.size())) return 1.0;
  return d.Pages[d.CurrentPage].SizeFactor;
}

// Admission by the pick mask; the snap flag admits the plain geometric types.
bool Admitted(const PickScope& s, int type, SearchKind kind) {
  if (kind == SearchKind::Intersection) return type == jv::kLine || type == jv::kCircle || type == jv::kArc;
  const bool snap = (s.InputFlags & kInputSnappedPoint) != 0;
  // The type number is the bit number here: a circle, type 2, is admitted by mask bit 4. The
  // higher types below have bits of their own, shared by whole groups, and ignore the snap flag.
  if (type <= jv::kEllipse) return snap || (s.PickMask & (1 << type)) != 0;
  if (type == jv::kCurve) return (s.PickMask & 0x40) != 0;
  if (type == jv::kHatch) return (s.PickMask & 0x80) != 0;
  if (IsDimension(type)) return (s.PickMask & 0x100) != 0;
  if (type == jv::kNote || IsAnnotation(type)) return (s.PickMask & 0x200) != 0;
  return false;
}

// Clears the shared buffer before each element, so primitives of the one measured before cannot
// count towards this distance. Whatever the caller had in the buffer is lost.
double CompositeDistance(const PickScope& s, const tgDrawBase& e, double x, double y) {
  if (!s.Expansion) return kNoDistance;
  ExpansionTarget& t = *s.Expansion;
  t.Buffer.Clear();
  if (e.Type == jv::kNote) {
    const std::string& text = jv::GetElementString(s.Drawing, e.Text1);
    // A note is a single text primitive and is added directly; the other types that get here go
    // through the expansion.
    t.Buffer.AddPrimitive(t.Pen, kPrimText, {e.R(0), e.R(1), e.R(2), e.R(3)}, text);
  } else if (!ExpandCompositeElement(t, s.Drawing, e, s.SymbolFolder)) {
    return kNoDistance;
  }
  return PrimitiveDistance(t.Buffer, SizeFactorOf(s.Drawing), x, y);
}

// Fewer than two points form no chord, and the result stays kNoDistance.
double ChordsDistance(const std::vector<DPoint>& pts, double x, double y) {
  double best = kNoDistance;
  for (std::size_t i = 1; i < pts.size(); ++i)
    best = std::min(best, jv::PointSegmentDistance(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, x, y));
  return best;
}

}  // namespace

// Converts pixels to drawing units: 10 pixels are 2.8 at scale 1 and 1.4 at scale 2, so the reach
// on the screen stays the same at each zoom.
double PickTolerance(int pixels, double viewScale) { return pixels * 0.28 / viewScale; }

double EllipsePickDistance(const tgDrawBase& e, double x, double y) {
  const double cx = e.R(0), cy = e.R(1), rot = e.R(2);
  // The record holds full axis lengths, hence the halving; t1 and t2 are the start and end
  // parameters.
  const double a = e.R(3) / 2, b = e.R(4) / 2, t1 = e.R(5), t2 = e.R(6);
  auto at = [&](double t) {
    double px = a * std::cos(t), py = b * std::sin(t);
    if (rot != 0) jv::RotatePointInPlace(px, py, 0, 0, rot);
    return DPoint{cx + px, cy + py};
  };
  std::vector<DPoint> pts{at(t1)};
  // A damaged record could ask for millions of steps; a whole turn needs 72.
  for (int i = 1; i <= 1000; ++i) {
    // Clamping to t2 makes the last chord end exactly at the end parameter. When t2 is not above
    // t1, the first step already lands on t2 and a single chord is measured.
    const double t = std::min(t1 + i * kEllipseStep, t2);
    pts.push_back(at(t));
    if (t >= t2) break;
  }
  return ChordsDistance(pts, x, y);
}

double CurvePickDistance(const jv::Drawing& d, const tgDrawBase& e, double x, double y) {
  const int block = e.Int(jv::kCurveBlockOffset);
  const int count = e.Int(jv::kCurveCountOffset);
  // The block number comes from the element's record, so it is checked before it indexes the point
  // store; a count below two gives no curve.
  if (block < 0 || block >= int(d.CurvePoints.size()) || count < 2) return kNoDistance;
  std::vector<DPoint> pts;
  // The count is capped at the block size, which keeps the loop inside the fixed array P.
  for (int i = 0; i < std::min(count, jv::kCurveBlockPoints); ++i)
    pts.push_back({d.CurvePoints[block].P[i].x, d.CurvePoints[block].P[i].y});
  return ChordsDistance(CurveStepPoints(pts, e.Byte(jv::kCurveClosedOffset) != 0), x, y);
}

double HatchPickDistance(const jv::Drawing& d, const tgDrawBase& e, double x, double y) {
  const int list = e.Int(jv::kHatchListOffset);
  if (list < 0 || list >= int(d.Hatches.size())) return kNoDistance;
  double best = kNoDistance;
  // The distance is to the nearest stored hatch segment, not to the hatched area, so a cursor
  // between two widely spaced segments may miss.
  for (const jv::tgP2& g : d.Hatches[list])
    best = std::min(best, jv::PointSegmentDistance(g.x1, g.y1, g.x2, g.y2, x, y));
  return best;
}

std::optional<double> ElementPickDistance(const PickScope& s, const tgDrawBase& e, double x, double y,
                                          SearchKind kind) {
  // An empty result means the type is not admitted. An admitted element that cannot be measured
  // gives kNoDistance instead.
  if (!Admitted(s, e.Type, kind)) return std::nullopt;
  switch (e.Type) {
    case jv::kPoint: return jv::PointDistance(e.R(0), e.R(1), x, y);
    case jv::kLine: return jv::PointSegmentDistance(e.R(0), e.R(1), e.R(2), e.R(3), x, y);
    case jv::kCircle: return jv::DistanceToCircle(e.R(0), e.R(1), e.R(2), x, y);
    case jv::kArc: return jv::DistanceToArc(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), x, y);
    case jv::kEllipse: return EllipsePickDistance(e, x, y);
    case jv::kCurve: return CurvePickDistance(s.Drawing, e, x, y);
    case jv::kHatch: return HatchPickDistance(s.Drawing, e, x, y);
    default: return CompositeDistance(s, e, x, y);
  }
}

void SearchNearElements(const PickScope& s, double x, double y, int pixels, SearchKind kind, NearElements& out) {
  const jv::Drawing& d = s.Drawing;
  const double tolerance = PickTolerance(pixels, s.ViewScale);
  const bool snapStep = (s.InputFlags & kInputSnappedPoint) != 0;
  out.NearCount = 0;
  out.NearIndex = 0;
  // Collection stops at 127 hits in store order, and sorting comes afterwards.
  for (int i = 0; i < int(d.Elements.size()) && out.NearCount < NearElements::kCapacity; ++i) {
    const tgDrawBase& e = d.Elements[i];
    if (e.Deleted || !e.OnScreen || !Visible(d, e)) continue;
    if ((s.PickMask & kPickCurrentLayerOnly) && (e.Page != d.CurrentPage || e.Layer != d.CurrentLayer)) continue;
    if (i == s.HiddenElement || i == s.ExcludedElement) continue;
    // While tracking in a snapped-point step, types from 16 up need the On button, since
    // FindSnapPoint has its composite rule only under that button.
    if (kind == SearchKind::Tracking && e.Type >= 16 && snapStep && !s.OnPointButton) continue;
    const std::optional<double> dist = ElementPickDistance(s, e, x, y, kind);
    // The test is strict: an element exactly at the tolerance is left out.
    if (dist && *dist < tolerance) out.NearList[out.NearCount++] = {i, *dist};
  }
  // Neighbour swaps only on strictly greater distances: equal distances keep
  // index order, so the lower index is highlighted first.
  for (bool swapped = true; swapped;) {
    // A pass without a swap ends the sort. Distances 3, 1, 2 become 1, 2, 3 in the first pass, and
    // the second pass only confirms the order.
    swapped = false;
    for (int i = 1; i < out.NearCount; ++i) {
      if (out.NearList[i - 1].Distance > out.NearList[i].Distance) {
        std::swap(out.NearList[i - 1], out.NearList[i]);
        swapped = true;
      }
    }
  }
}

// With three entries the first two calls move the index to 1 and 2; the third returns false and
// leaves it at 2.
bool NextCandidate(NearElements& n) {
  if (n.NearCount > 1 && n.NearIndex < n.NearCount - 1) {
    ++n.NearIndex;
    return true;
  }
  return false;
}

}  // namespace jv
