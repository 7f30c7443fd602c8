#include "core/display/cutter_paths.h"

#include "core/display/machining_display.h"
#include "core/display/marks.h"
#include "core/geometry/geometry_helpers.h"

#include <algorithm>
#include <cmath>

namespace jv {

namespace {

constexpr int kLineDashed = 1;
constexpr int kColorRubberBand = 22;
// Bounds the tool circles of one move, so that a move of absurd length
// against its tool radius cannot keep the display busy without end.
constexpr double kMaxToolSteps = 100000;

// Centres at the fractions 0, 1/n, ... 1 of the way from `from` to `to`
// (lines: points; arcs: angles, turned into points by `at`).
template <class At>
std::vector<DPoint> Steps(double length, double toolRadius, At at) {
  const double steps = std::min(std::floor(length / toolRadius), kMaxToolSteps);
  const int n = std::max(2, int(steps));
  std::vector<DPoint> centres;
  centres.reserve(n + 1);
  for (int i = 0; i <= n; ++i) centres.push_back(at(double(i) / n));
  return centres;
}

}  // namespace

std::vector<DPoint> ToolCircleCentres(const tgClData& m, bool finePath) {
  const auto& d = m.D;
  const double toolRadius = d[5];
  if (!(toolRadius > 0) || !std::isfinite(toolRadius)) return {};
  auto onArc = [&](double a) { return DPoint{d[0] + d[2] * std::cos(a), d[1] + d[2] * std::sin(a)}; };
  switch (m.Kind) {
    case kMoveToolFeed: {
      if (!finePath) return {{d[2], d[3]}};
      const double length = std::hypot(d[2] - d[0], d[3] - d[1]);
      if (!std::isfinite(length)) return {};
      return Steps(length, toolRadius,
                   [&](double t) { return DPoint{d[0] + t * (d[2] - d[0]), d[1] + t * (d[3] - d[1])}; });
    }
    case kMoveToolArcCw:
    case kMoveToolArcCcw: {
      // A clockwise arc ends at a1, a counter-clockwise one at a2; the fine
      // display walks the clockwise arc up from a1 and the other down from a2.
      const bool cw = m.Kind == kMoveToolArcCw;
      const double from = cw ? d[3] : d[4], to = cw ? d[4] : d[3];
      if (!finePath) return {onArc(from)};
      const double length = d[2] * std::abs(d[4] - d[3]);
      if (!std::isfinite(length)) return {};
      return Steps(length, toolRadius, [&](double t) { return onArc(from + t * (to - from)); });
    }
    default: return {};
  }
}

void DrawCutterMove(DrawContext& dc, const tgClData& m, int color, const CutterPathStyle& style) {
  const auto& d = m.D;
  const double len = style.HeadLength, half = style.HeadHalfBase;
  const bool dashed = m.Kind == kMoveRapid || m.Kind == kMoveOutlineDashed;
  dc.SelectPen(color, dashed ? kLineDashed : kLineSolid, 1);
  switch (m.Kind) {
    case kMoveRapid:
    case kMoveFeed:
    case kMoveToolFeed: DrawArrowLine(dc, d[0], d[1], d[2], d[3], len, half); break;
    case kMoveArcCw:
    case kMoveToolArcCw: DrawArrowArc(dc, d[0], d[1], d[2], d[3], d[4], true, len, half); break;
    case kMoveArcCcw:
    case kMoveToolArcCcw: DrawArrowArc(dc, d[0], d[1], d[2], d[3], d[4], false, len, half); break;
    case kMoveCircle:
    case kMoveToolAt: dc.DrawCircle(d[0], d[1], d[2]); break;
    case kMoveOutlineDashed:
    case kMoveOutline: DrawToolOutline(dc, d[0], d[1], d[2], d[3], d[4], style); break;
    default: return;
  }
  for (const DPoint c : ToolCircleCentres(m, style.FinePath)) dc.DrawCircle(c.x, c.y, d[5]);
}

void DrawStagePath(DrawContext& dc, const tgCamStge& stage, bool highlight, const CutterPathStyle& style) {
  for (const tgClData& m : stage.Moves) DrawCutterMove(dc, m, highlight ? kColorHighlight : m.Color, style);
}

void DrawAllStagePaths(DrawContext& dc, const CamState& cam, std::span<const int> listedStages, int highlighted,
                       const CutterPathStyle& style) {
  if (dc.CurrentCanvas) dc.CurrentCanvas->Pen.Mode = CanvasPenMode::Copy;
  for (const int s : listedStages) {
    if (s < 0 || s >= int(cam.Stages.size())) continue;
    DrawStagePath(dc, cam.Stages[s], s == highlighted, style);
  }
}

bool RecordCutterMove(DrawContext& dc, CamState& cam, const tgClData& move, const CutterPathStyle& style) {
  if (cam.Stages.empty()) return false;
  cam.Stages.back().Moves.push_back(move);
  DrawCutterMove(dc, move, move.Color, style);
  return true;
}

void DrawToolOutline(DrawContext& dc, double x1, double y1, double x2, double y2, double r,
                     const CutterPathStyle& style) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (!(length >= jv::kGeomEps)) return;
  DrawArrowLine(dc, x1, y1, x2, y2, style.HeadLength, style.HeadHalfBase);
  dc.DrawCircle(x1, y1, r);
  dc.DrawCircle(x2, y2, r);
  // Unit normal of the direction, scaled to the tool radius.
  const double nx = -(y2 - y1) / length * r, ny = (x2 - x1) / length * r;
  dc.DrawLine(x1 + nx, y1 + ny, x2 + nx, y2 + ny);
  dc.DrawLine(x1 - nx, y1 - ny, x2 - nx, y2 - ny);
}

void ToolOutlinePreview(DrawContext& dc, ToolOutlineBand& band, double x, double y, int flags, double radius,
                        const CutterPathStyle& style) {
  // Not-XOR for the band only: whatever is drawn next draws in copy mode.
  struct NotXorScope {
    Canvas* canvas;
    explicit NotXorScope(Canvas* c) : canvas(c) {
      if (canvas) canvas->Pen.Mode = CanvasPenMode::NotXor;
    }
    ~NotXorScope() {
      if (canvas) canvas->Pen.Mode = CanvasPenMode::Copy;
    }
  } scope(dc.CurrentCanvas);
  dc.SelectPen(kColorRubberBand, kLineSolid, 1);
  if (flags & 1) band.Anchor = band.Last = {x, y};
  if (flags & 4) DrawToolOutline(dc, band.Anchor.x, band.Anchor.y, band.Last.x, band.Last.y, radius, style);
  if (flags & 8) {
    DrawToolOutline(dc, band.Anchor.x, band.Anchor.y, x, y, radius, style);
    band.Last = {x, y};
  }
}

}  // namespace jv
