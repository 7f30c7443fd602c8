/*
 * Turns stored elements into calls on the drawing context and notes in the element whether any of
 * it was visible. DrawElementShape picks the primitive by type; curve points, hatch segments and
 * note strings are looked up in the drawing's tables through indexes kept in the element, and
 * composite types go to the caller's callback. It expects the pen to be selected already. A page
 * is drawn in parts when the split yields a result, otherwise as one range over all elements. A
 * separate walk over the shown elements yields the points for zoom to fit.
 */
#include "core/display/element_drawing.h"

#include "core/display/marks.h"
#include "core/display/split_redraw.h"
#include "core/model/element_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace jv {

namespace {

constexpr double kFullTurn = 6.283185307179586;
constexpr int kTextSlantOffset = 32;

// A block index outside the table gives false, not "no value", so the element ends up with
// `OnScreen` 0 and stays off the unknown list.
bool DrawCurveElement(DrawContext& dc, const jv::Drawing& d, const jv::tgDrawBase& e) {
  const int block = e.Int(jv::kCurveBlockOffset);
  if (block < 0 || block >= int(d.CurvePoints.size())) return false;
  // The count comes from the element, so it is clamped before it indexes the fixed-size array: -3
  // becomes 0, and anything above kCurveBlockPoints is cut to it.
  const int count = std::clamp(e.Int(jv::kCurveCountOffset), 0, jv::kCurveBlockPoints);
  std::array<DPoint, jv::kCurveBlockPoints> points;
  const auto& stored = d.CurvePoints[block].P;
  for (int i = 0; i < count; ++i) points[i] = {stored[i].x, stored[i].y};
  return dc.DrawCurve(std::span(points.data(), count), e.Byte(jv::kCurveClosedOffset) != 0);
}

bool DrawHatchElement(DrawContext& dc, const jv::Drawing& d, const jv::tgDrawBase& e) {
  const int list = e.Int(jv::kHatchListOffset);
  if (list < 0 || list >= int(d.Hatches.size())) return false;
  const jv::tgP2Array& stored = d.Hatches[list];
  const int count = std::clamp(e.Int(jv::kHatchCountOffset), 0, int(stored.size()));
  std::vector<HatchSegment> segments(count);
  for (int i = 0; i < count; ++i) segments[i] = {stored[i].x1, stored[i].y1, stored[i].x2, stored[i].y2};
  return dc.DrawHatching(segments);
}

// A string of the store as it lies there (a copy per text would cost an
// allocation per text at every redraw); empty for an index outside it.
std::string_view StoredString(const jv::Drawing& d, int index) {
  // The view points into the drawing's own string, so it holds only until that string or the table
  // changes.
  if (index < 0 || std::size_t(index) >= d.Strings.size()) return {};
  return d.Strings[std::size_t(index)];
}

// Calling an empty std::function would throw, so without a callback the composite counts as not
// visible.
bool DrawComposite(const CompositeDrawer& composite, const jv::Drawing& d, const jv::tgDrawBase& e) {
  return composite ? composite(d, e) : false;
}

}  // namespace

// DrawElementShape sends the types listed here to the callback. A new composite type left out of
// the list would be reported as unknown and add no point to the page extent.
bool IsCompositeType(int type) {
  switch (type) {
    case jv::kSymbol:
    case jv::kLinearDim: case jv::kDiameterDim: case jv::kLeaderDim: case jv::kRadiusDim:
    case jv::kChamferDim: case jv::kAngleDim: case jv::kCoordinateDim: case jv::kFileDim:
    case jv::kLeaderNote: case jv::kArrow: case jv::kTwoLineArrow: case jv::kThreeLineArrow:
    case jv::kBalloon: case jv::kFileAnnotation:
      return true;
    default:
      return false;
  }
}

std::optional<bool> DrawElementShape(DrawContext& dc, const jv::Drawing& d, const jv::tgDrawBase& e,
                                     const ElementLook& look, const CompositeDrawer& composite) {
  // The R slots change meaning with the type: R(2) is the end point's x for a line, the radius for
  // a circle, and the rotation for an ellipse or a note.
  switch (e.Type) {
    case jv::kPoint:
      return DrawPointMark(dc, e.R(0), e.R(1), look.PointSize);
    case jv::kLine:
      return dc.DrawLine(e.R(0), e.R(1), e.R(2), e.R(3));
    case jv::kCircle:
      return dc.DrawArc(e.R(0), e.R(1), e.R(2), 0, kFullTurn);
    case jv::kArc:
      return dc.DrawArc(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4));
    case jv::kEllipse:
      return dc.DrawEllipse(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), e.R(5), e.R(6));
    case jv::kCurve:
      return DrawCurveElement(dc, d, e);
    case jv::kHatch:
      return DrawHatchElement(dc, d, e);
    case jv::kNote:
      return dc.DrawText(e.R(0), e.R(1), e.R(2), e.R(3) * look.FontFac, StoredString(d, e.Text1),
                         e.Byte(kTextSlantOffset) != 0, StoredString(d, e.Text2));
    default:
      if (IsCompositeType(e.Type)) return DrawComposite(composite, d, e);
      return std::nullopt;
  }
}

void DrawElementInColor(DrawContext& dc, jv::Drawing& d, int index, int color, const ElementLook& look,
                        const CompositeDrawer& composite) {
  if (index < 0 || index >= int(d.Elements.size())) return;
  jv::tgDrawBase& e = d.Elements[index];
  if (dc.CurrentCanvas) dc.CurrentCanvas->Pen.Mode = CanvasPenMode::Copy;
  // Erasing and highlighting must keep their colour. A trapped element requested in colour 5 is
  // drawn in 20; requested in 17 or 21 it keeps that.
  if (color != kColorErase && color != kColorHighlight && e.Trapped) color = kColorTrapped;
  dc.SelectPen(color, e.LineType, e.LineWidth);
  if (const auto shown = DrawElementShape(dc, d, e, look, composite)) e.OnScreen = *shown ? 1 : 0;
}

int RedrawColor(const jv::tgDrawBase& e, int currentLayer, bool backLayerColor) {
  // The layer test comes first, so a trapped element on another layer gets 23, not 20, unless
  // `backLayerColor` is set.
  if (e.Layer == currentLayer || backLayerColor) return e.Trapped ? kColorTrapped : e.Color;
  return kColorOtherLayer;
}

bool ShownOnCurrentPage(const jv::Drawing& d, const jv::tgDrawBase& e) {
  if (e.Deleted || e.Page != d.CurrentPage) return false;
  // Being equal to CurrentPage does not make the index valid, since both may be -1; this test must
  // stand before the access to Pages.
  if (e.Page < 0 || e.Page >= int(d.Pages.size())) return false;
  const auto& layers = d.Pages[e.Page].Layers;
  return e.Layer >= 0 && e.Layer < int(layers.size()) && layers[e.Layer].LayerVisible != 0;
}

void DrawPageElementRange(DrawContext& dc, jv::Drawing& d, int begin, int end, int hiddenElement,
                          bool backLayerColor, const ElementLook& look, const CompositeDrawer& composite,
                          std::vector<int>& unknown) {
  begin = std::max(begin, 0);
  end = std::min(end, int(d.Elements.size()));
  // Keeps a pointer to the current page's layers, so the page table must not change during the
  // loop.
  const CurrentPageShown shown(d);
  for (int i = begin; i < end; ++i) {
    jv::tgDrawBase& e = d.Elements[i];
    if (i == hiddenElement || !shown(e)) continue;
    dc.SelectPen(RedrawColor(e, d.CurrentLayer, backLayerColor), e.LineType, e.LineWidth);
    if (const auto shown = DrawElementShape(dc, d, e, look, composite))
      e.OnScreen = *shown ? 1 : 0;
    else
      unknown.push_back(i);
  }
}

std::vector<int> DrawPageElements(DrawContext& dc, jv::Drawing& d, int hiddenElement, bool backLayerColor,
                                  const ElementLook& look, const CompositeDrawer& composite,
                                  const RedrawSplit& split) {
  // A value means the parts have drawn the page, and it holds the unknown indexes; without one the
  // whole page is drawn here.
  if (auto drawn = DrawPageElementsInParts(dc, d, hiddenElement, backLayerColor, look, split)) return *drawn;
  std::vector<int> unknown;
  DrawPageElementRange(dc, d, 0, int(d.Elements.size()), hiddenElement, backLayerColor, look, composite, unknown);
  return unknown;
}

namespace {

// `add` for each extent point of the shown elements of the current page.
template <class Add> void ForEachPageExtentPoint(const jv::Drawing& d, Add&& add) {
  struct Points {
    Add& add;
    void push_back(const DPoint& p) { add(p); }
  } pts{add};
  const CurrentPageShown shown(d);
  for (const jv::tgDrawBase& e : d.Elements) {
    if (!shown(e)) continue;
    switch (e.Type) {
      case jv::kPoint:
      case jv::kSymbol:
        pts.push_back({e.R(0), e.R(1)});
        break;
      case jv::kLine:
        pts.push_back({e.R(0), e.R(1)});
        pts.push_back({e.R(2), e.R(3)});
        break;
      case jv::kCircle:
        // Two opposite corners are enough for a box: centre (10, 5) with radius 3 gives (7, 2) and
        // (13, 8).
        pts.push_back({e.R(0) - e.R(2), e.R(1) - e.R(2)});
        pts.push_back({e.R(0) + e.R(2), e.R(1) + e.R(2)});
        break;
      case jv::kArc:
        ForEachArcExtentPoint(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), [&](const DPoint& p) { pts.push_back(p); });
        break;
      case jv::kEllipse:
        pts.push_back({e.R(0) - e.R(3), e.R(1) - e.R(3)});
        pts.push_back({e.R(0) + e.R(3), e.R(1) + e.R(3)});
        break;
      case jv::kCurve: {
        const int block = e.Int(jv::kCurveBlockOffset);
        if (block < 0 || block >= int(d.CurvePoints.size())) break;
        const int count = std::clamp(e.Int(jv::kCurveCountOffset), 0, jv::kCurveBlockPoints);
        for (int i = 0; i < count; ++i) pts.push_back({d.CurvePoints[block].P[i].x, d.CurvePoints[block].P[i].y});
        break;
      }
      case jv::kHatch: {
        const int list = e.Int(jv::kHatchListOffset);
        if (list < 0 || list >= int(d.Hatches.size())) break;
        const int count = std::clamp(e.Int(jv::kHatchCountOffset), 0, int(d.Hatches[list].size()));
        for (int i = 0; i < count; ++i) {
          const jv::tgP2& s = d.Hatches[list][i];
          pts.push_back({s.x1, s.y1});
          pts.push_back({s.x2, s.y2});
        }
        break;
      }
      // Needs its own case: it is a composite type, so the default would add its point.
      case jv::kFileAnnotation:
        break;
      default:
        // Dimensions, texts and annotations: their text or knee point.
        if (IsCompositeType(e.Type) || e.Type == jv::kNote) pts.push_back({e.R(0), e.R(1)});
        break;
    }
  }
}

}  // namespace

std::vector<DPoint> PageExtentPoints(const jv::Drawing& d) {
  std::vector<DPoint> pts;
  ForEachPageExtentPoint(d, [&](const DPoint& p) { pts.push_back(p); });
  return pts;
}

std::vector<DPoint> PageExtentCorners(const jv::Drawing& d) {
  constexpr double kFar = std::numeric_limits<double>::infinity();
  // The box starts inside out, so the first finite point sets both corners; (4, 7) alone is
  // returned twice. With no such point low.x stays above high.x, which the last test catches.
  DPoint low{kFar, kFar}, high{-kFar, -kFar};
  ForEachPageExtentPoint(d, [&](const DPoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    low.x = std::min(low.x, p.x);
    low.y = std::min(low.y, p.y);
    high.x = std::max(high.x, p.x);
    high.y = std::max(high.y, p.y);
  });
  if (!(low.x <= high.x)) return {};  // no finite point
  return {low, high};
}

}  // namespace jv
