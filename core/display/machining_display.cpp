/*
 * Draws machining moves as arrowed lines and arcs and strings the listed stages into one path.
 * Both kinds of head come from one routine that steps back from the tip along a direction and
 * spreads the base to either side; line and arc differ only in how they find tip and direction.
 * DrawNcPaths carries the end of each stage forward as the start of the next approach arrow.
 */
#include "core/display/machining_display.h"

#include "core/display/marks.h"
#include "core/geometry/geometry_helpers.h"

#include <cmath>

namespace jv {

namespace {

// The triangle whose base centre lies `length` from the tip along `back`
// (a unit vector pointing back along the path, or zero).
ArrowHead HeadAlong(DPoint tip, double bx, double by, double length, double halfBase) {
  const DPoint base{tip.x + bx * length, tip.y + by * length};
  // (b.y, -b.x) lies to the left of the travel, since b points back.
  const double nx = by * halfBase, ny = -bx * halfBase;
  return {tip, {base.x + nx, base.y + ny}, {base.x - nx, base.y - ny}};
}

void DrawHead(DrawContext& dc, const ArrowHead& h) {
  dc.DrawLine(h.Tip.x, h.Tip.y, h.First.x, h.First.y);
  dc.DrawLine(h.Tip.x, h.Tip.y, h.Second.x, h.Second.y);
  dc.DrawLine(h.First.x, h.First.y, h.Second.x, h.Second.y);
}

}  // namespace

ArrowHead LineArrowHead(double x1, double y1, double x2, double y2, double length, double halfBase) {
  double ux = 0, uy = 0;
  jv::UnitVector(x1, y1, x2, y2, ux, uy);
  // A line from (0, 0) to (10, 0) with length 3 and halfBase 1 has its base centre at (7, 0),
  // First at (7, 1) and Second at (7, -1).
  return HeadAlong({x2, y2}, -ux, -uy, length, halfBase);
}

ArrowHead ArcArrowHead(double cx, double cy, double r, double a1, double a2, bool clockwise, double length,
                       double halfBase) {
  // Clockwise travel ends at a1. Ending counter-clockwise at angle 0 the move runs towards +y, so
  // the back vector (vy, -vx) is (0, -1).
  const double a = clockwise ? a1 : a2;
  const double vx = std::cos(a), vy = std::sin(a);
  const DPoint tip{cx + r * vx, cy + r * vy};
  // Back along the path: the tangent against the direction of travel.
  return clockwise ? HeadAlong(tip, -vy, vx, length, halfBase) : HeadAlong(tip, vy, -vx, length, halfBase);
}

bool DrawArrowLine(DrawContext& dc, double x1, double y1, double x2, double y2, double length, double halfBase) {
  DrawHead(dc, LineArrowHead(x1, y1, x2, y2, length, halfBase));
  return dc.DrawLine(x1, y1, x2, y2);
}

bool DrawArrowArc(DrawContext& dc, double cx, double cy, double r, double a1, double a2, bool clockwise,
                  double length, double halfBase) {
  const bool shown = dc.DrawArc(cx, cy, r, a1, a2);
  DrawHead(dc, ArcArrowHead(cx, cy, r, a1, a2, clockwise, length, halfBase));
  return shown;
}

void DrawNcPaths(DrawContext& dc, const CamState& cam, std::span<const int> listedStages, double length,
                 double halfBase, const StagePathDrawer& drawStagePath) {
  if (dc.CurrentCanvas) dc.CurrentCanvas->Pen.Mode = CanvasPenMode::Copy;
  CamPoint previous = cam.MachiningOrigin;
  for (const int stage : listedStages) {
    // A skipped number leaves `previous` alone, so the next arrow starts at the end of the last
    // stage drawn.
    if (stage < 0 || stage >= int(cam.Stages.size())) continue;
    const tgCamStge& s = cam.Stages[stage];
    // Selected anew for each stage, since drawStagePath may change the pen in between.
    dc.SelectPen(kColorMachining, 1, 1);
    DrawArrowLine(dc, previous.x, previous.y, s.StartX, s.StartY, length, halfBase);
    previous = {s.EndX, s.EndY};
    if (drawStagePath) drawStagePath(stage);
  }
  dc.SelectPen(kColorYArrow, kLineSolid, 1);
  const HoleArea& a = cam.AutoHoleArea;
  dc.DrawRectangle(a.XMin, a.YMin, a.XMax, a.YMax);
}

}  // namespace jv
