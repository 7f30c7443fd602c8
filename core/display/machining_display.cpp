#include "core/display/machining_display.h"

#include "core/display/marks.h"

#include <cmath>

namespace jv {

bool DrawArrowLine(DrawContext& dc, double x1, double y1, double x2, double y2, double arrowLen, double halfWidth) {
  const bool shown = dc.DrawLine(x1, y1, x2, y2);
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (!(length > 0)) return shown;
  const double ux = (x2 - x1) / length;
  const double uy = (y2 - y1) / length;
  const double bx = x2 - ux * arrowLen;
  const double by = y2 - uy * arrowLen;
  const double lx = bx - uy * halfWidth, ly = by + ux * halfWidth;
  const double rx = bx + uy * halfWidth, ry = by - ux * halfWidth;
  dc.DrawLine(x2, y2, lx, ly);
  dc.DrawLine(x2, y2, rx, ry);
  dc.DrawLine(lx, ly, rx, ry);
  return shown;
}

void DrawNcPaths(DrawContext& dc, const CamState& cam, std::span<const int> listedStages, double arrowLen,
                 double halfWidth, const StagePathDrawer& drawStagePath) {
  if (dc.CurrentCanvas) dc.CurrentCanvas->Pen.Mode = CanvasPenMode::Copy;
  CamPoint previous = cam.MachiningOrigin;
  for (const int stage : listedStages) {
    if (stage < 0 || stage >= int(cam.Stages.size())) continue;
    const tgCamStge& s = cam.Stages[stage];
    dc.SelectPen(kColorMachining, 1, 1);
    DrawArrowLine(dc, previous.x, previous.y, s.StartX, s.StartY, arrowLen, halfWidth);
    previous = {s.EndX, s.EndY};
    if (drawStagePath) drawStagePath(stage);
  }
  dc.SelectPen(kColorYArrow, kLineSolid, 1);
  const HoleArea& a = cam.AutoHoleArea;
  dc.DrawRectangle(a.XMin, a.YMin, a.XMax, a.YMax);
}

}  // namespace jv
