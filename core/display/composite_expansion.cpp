/*
 * Turns a dimension, annotation or symbol into primitives and measures how far a point lies from
 * them. The element's type picks the expander, which fills the target's buffer; the distance code
 * then reads that buffer, not the element. PrimitiveDistance therefore needs a buffer expanded
 * beforehand, while CompositeOnPoint expands the element itself and so replaces what the buffer
 * held. Both go through OneDistance, so a primitive measures the same in each.
 */
#include "core/display/composite_expansion.h"

#include "core/display/annotation_expansion.h"
#include "core/display/dimension_expansion.h"
#include "core/display/symbol_expansion.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"

#include <algorithm>
#include <numbers>

namespace jv {

namespace {

jv::DimTexts TextsOf(const jv::Drawing& d, const jv::tgDrawBase& e) {
  return {jv::GetElementString(d, e.Text1), jv::GetElementString(d, e.Text2),
          jv::GetElementString(d, e.Text3)};
}

// Dimensions are tried first; ExpandAnnotation runs only when ExpandDimension does not know the
// type, and it gets the value text alone.
bool ExpandDimensionOrAnnotation(ExpansionTarget& t, const jv::Drawing& d, const jv::tgDrawBase& e) {
  const jv::DimTexts texts = TextsOf(d, e);
  return ExpandDimension(t, e, texts) || ExpandAnnotation(t, e, texts.value);
}

double TriangleDistance(const std::array<double, 8>& v, double x, double y) {
  double best = kNoDistance;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    best = std::min(best, jv::PointSegmentDistance(v[2 * i], v[2 * i + 1], v[2 * j], v[2 * j + 1], x, y));
  }
  return best;
}

// The text's box: its height is the paper height turned into drawing mm,
// each byte half as wide as the text is high.
double TextBoxDistance(const tgDrawBuf& r, double sizeFactor, double x, double y) {
  if (r.Text.empty()) return kNoDistance;
  const DPoint p0{r.Values[0], r.Values[1]};
  const double a = r.Values[2];
  const double h = r.Values[3] * sizeFactor;
  // Bytes count, not characters: a text height of 3 at sizeFactor 2 gives h = 6, and 4 bytes then
  // give w = 12.
  const double w = h * 0.5 * double(r.Text.size());
  const DPoint p1 = p0 + h * Direction(a + std::numbers::pi / 2);
  const DPoint p2 = p1 + w * Direction(a);
  const DPoint p3 = p0 + w * Direction(a);
  const DPoint box[4] = {p0, p1, p2, p3};
  double best = kNoDistance;
  // The corners go round in order, so each edge joins neighbours. Just the edges are measured: a
  // point inside the box has the distance to its nearest side, not 0.
  for (int i = 0; i < 4; ++i) {
    const DPoint s = box[i], e = box[(i + 1) % 4];
    best = std::min(best, jv::PointSegmentDistance(s.x, s.y, e.x, e.y, x, y));
  }
  return best;
}

double OneDistance(const tgDrawBuf& r, double sizeFactor, double x, double y) {
  const auto& v = r.Values;
  switch (r.Kind) {
    case kPrimLine: return jv::PointSegmentDistance(v[0], v[1], v[2], v[3], x, y);
    case kPrimCircle:
    case kPrimHollowDot:
    case kPrimFilledDot: return jv::DistanceToCircle(v[0], v[1], v[2], x, y);
    case kPrimArc: return jv::DistanceToArc(v[0], v[1], v[2], v[3], v[4], x, y);
    case kPrimHollowTriangle:
    case kPrimFilledTriangle: return TriangleDistance(v, x, y);
    case kPrimText: return TextBoxDistance(r, sizeFactor, x, y);
    default: return kNoDistance;
  }
}

}  // namespace

bool ExpandCompositeElement(ExpansionTarget& t, const jv::Drawing& d, const jv::tgDrawBase& e,
                            const std::filesystem::path& symbolFolder) {
  if (e.Type == jv::kSymbol) {
    ExpandSymbol(t, symbolFolder, e.R(0), e.R(1), e.R(2), e.R(3), jv::GetElementString(d, e.Text1), false);
    // True says that the type was handled, not that the symbol file could be read;
    // ExpandCompositeForOutput tells that from MarkOnly.
    return true;
  }
  return ExpandDimensionOrAnnotation(t, d, e);
}

bool ExpandCompositeForOutput(ExpansionTarget& t, const jv::Drawing& d, const jv::tgDrawBase& e,
                              const std::filesystem::path& symbolFolder) {
  if (!ExpandCompositeElement(t, d, e, symbolFolder)) return false;
  if (t.Buffer.MarkOnly) t.Buffer.Clear();
  return true;
}

double PrimitiveDistance(const PrimitiveBuffer& b, double sizeFactor, double x, double y) {
  double best = kNoDistance;
  for (const tgDrawBuf& r : b.Used()) best = std::min(best, OneDistance(r, sizeFactor, x, y));
  return best;
}

std::optional<DPoint> CompositeOnPoint(ExpansionTarget& t, const jv::Drawing& d, const jv::tgDrawBase& e,
                                       double x, double y) {
  if (!ExpandDimensionOrAnnotation(t, d, e)) return std::nullopt;
  const tgDrawBuf* nearest = nullptr;
  double best = 0;
  for (const tgDrawBuf& r : t.Buffer.Used()) {
    // Triangles, dots and texts offer no snap point, even when one of them lies nearer.
    if (r.Kind != kPrimLine && r.Kind != kPrimCircle && r.Kind != kPrimArc) continue;
    const double dist = OneDistance(r, t.Sizes.SizeFactor, x, y);
    if (!nearest || dist < best) nearest = &r, best = dist;  // the first of equals wins
  }
  if (!nearest) return std::nullopt;
  const auto& v = nearest->Values;
  if (nearest->Kind == kPrimLine) {
    const DPoint u = UnitFrom({v[0], v[1]}, {v[2], v[3]});
    const DPoint n{-u.y, u.x};
    // A helper line through the cursor, square to the primitive. For the line (0, 0) to (10, 0)
    // and the cursor (15, 3) it runs from (15, -97) to (15, 103), and the foot is (15, 0), past
    // the segment's end.
    const DPoint a = DPoint{x, y} - 100.0 * n, b = DPoint{x, y} + 100.0 * n;
    DPoint foot;
    // A line of length 0 (a leader onto its own start) is its own foot.
    if (jv::IntersectLines(v[0], v[1], v[2], v[3], a.x, a.y, b.x, b.y, foot.x, foot.y) == 0) return DPoint{v[0], v[1]};
    return foot;
  }
  const DPoint c{v[0], v[1]};
  // On the centre itself there is no direction to take, so the circle point at (1, 0) from it is
  // given.
  const DPoint dir = Distance(c, {x, y}) == 0 ? DPoint{1, 0} : UnitFrom(c, {x, y});
  return c + v[2] * dir;
}

}  // namespace jv
