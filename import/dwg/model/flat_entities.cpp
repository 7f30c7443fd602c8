/*
 * Packs polylines and polygon loops into shared float arrays, with Counts telling where each run
 * ends. Add does not check anything itself, so callers ask Accepts first.
 */
#include "import/dwg/model/flat_entities.h"

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/hatches.h"

namespace jv::dwg {

bool TcdFlatPoly::Accepts(const TcdDXFPolyline& Polyline) const {
  std::vector<TFPoint> scratch;
  // The limit holds for an empty batch too. At most 16383 points pass, leaving room for the
  // closing point Add may append.
  if (PCount() + Polyline.CurvePoints(scratch).size() >= static_cast<size_t>(kMaxPoints)) return false;
  // An empty batch takes its colour and thickness from the first polyline, so there is nothing to
  // compare yet.
  if (Counts.empty()) return true;
  return Polyline.GetColor() == Color && Polyline.Thickness == Thickness;
}

void TcdFlatPoly::Add(const TcdDXFPolyline& Polyline) {
  if (Counts.empty()) {
    Color = Polyline.GetColor();
    Thickness = Polyline.Thickness;
    SetLayer(Polyline.GetLayer());
  }
  UnionFRect(Box, Polyline.Box);
  std::vector<TFPoint> scratch;
  const std::vector<TFPoint>& pts = Polyline.CurvePoints(scratch);
  for (const TFPoint& p : pts) Append(p.X, p.Y);
  int added = static_cast<int>(pts.size());
  // Closing repeats the first point: a closed square of 4 points stores 5 and counts 5.
  if (Polyline.GetClosed() && !pts.empty()) {
    Append(pts[0].X, pts[0].Y);
    ++added;
  }
  Counts.push_back(added);
}

bool TcdFlatHatch::Accepts(const TcdCADPolyPolygon& Polygon) const {
  return Polygon.GetColor() == Color && Counts.size() + Polygon.Boundaries.size() < static_cast<size_t>(kMaxCounts);
}

void TcdFlatHatch::Add(const TcdCADPolyPolygon& Polygon) {
  if (Counts.empty()) Color = Polygon.GetColor();
  int loops = 0;
  // The loop count precedes the loop sizes, hence this separate pass. Loops of 4, 0 and 3 points
  // append 2, 4, 3, 7.
  for (const auto& loop : Polygon.Boundaries) loops += !loop.empty();
  Counts.push_back(loops);
  UnionFRect(Box, Polygon.Box);
  int total = 0;
  for (const auto& loop : Polygon.Boundaries) {
    if (loop.empty()) continue;
    Counts.push_back(static_cast<int32_t>(loop.size()));
    for (const TF2DPoint& p : loop) Append(p.X, p.Y);
    total += static_cast<int>(loop.size());
  }
  Counts.push_back(total);
}

}  // namespace jv::dwg
