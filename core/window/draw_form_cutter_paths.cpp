// The drawing window's side of the recorded tool paths: the routines of
// cam/display drawn with this window's arrowhead size, the CAM page's
// detailed-path switch and the one machining state.
#include "core/machining/cam_state.h"
#include "core/display/cutter_paths.h"
#include "core/machining/stage_list.h"
#include "core/display/machining_display.h"
#include "core/window/draw_form.h"

#include <cstdint>
#include <vector>

jv::CutterPathStyle TDrawForm::PathStyle() const {
  // The paths' arrowheads are half as long and half as wide as the
  // dimension arrows of the page.
  return {scaled.ScaledArrowLen / 2, scaled.ScaledArrowHalfWidth / 2,
          host.FinePathButtonDown && host.FinePathButtonDown()};
}

bool TDrawForm::DrawArrowLine(double x1, double y1, double x2, double y2) {
  const jv::CutterPathStyle s = PathStyle();
  return jv::DrawArrowLine(display, x1, y1, x2, y2, s.HeadLength, s.HeadHalfBase);
}

bool TDrawForm::DrawArrowArc(double cx, double cy, double r, double a1, double a2, bool clockwise) {
  const jv::CutterPathStyle s = PathStyle();
  return jv::DrawArrowArc(display, cx, cy, r, a1, a2, clockwise, s.HeadLength, s.HeadHalfBase);
}

void TDrawForm::RecordCutterMove(int kind, int color, double d1, double d2, double d3, double d4, double d5,
                                 double d6) {
  const jv::tgClData move{std::int16_t(kind), std::int16_t(color), {d1, d2, d3, d4, d5, d6}};
  jv::RecordCutterMove(display, jv::Cam(), move, PathStyle());
  update();
}

void TDrawForm::DrawStagePath(int stage, bool highlight) {
  const jv::CamState& cam = jv::Cam();
  if (stage < 0 || stage >= int(cam.Stages.size())) return;
  jv::DrawStagePath(display, cam.Stages[stage], highlight, PathStyle());
}

void TDrawForm::DrawAllStagePaths(int stage) {
  const std::vector<int> listed = host.ListedStages ? host.ListedStages() : std::vector<int>{};
  jv::DrawAllStagePaths(display, jv::Cam(), listed, stage, PathStyle());
  update();
}

void TDrawForm::DrawToolOutline(double x1, double y1, double x2, double y2, double r) {
  jv::DrawToolOutline(display, x1, y1, x2, y2, r, PathStyle());
}

void TDrawForm::ToolOutlinePreview(double x, double y, int flags) {
  if (flags & jv::kPreviewStart) input.PreviewKind = jv::kPreviewToolOutline;
  jv::ToolOutlinePreview(display, toolOutline, x, y, flags, jv::Cam().ToolDiameter / 2, PathStyle());
  update();
}

void TDrawForm::AddStage() { jv::AddStage(jv::Cam()); }

void TDrawForm::AddStageLine(const std::string& text) { jv::AddStageLine(jv::Cam(), text); }

void TDrawForm::AddStageRow(const std::string& caption, double startX, double startY, double endX, double endY) {
  // Without a stage grid the stage is completed but listed nowhere.
  if (host.AddStageRow)
    host.AddStageRow(caption, startX, startY, endX, endY);
  else
    jv::CompleteStage(jv::Cam(), startX, startY, endX, endY);
}

void TDrawForm::DropLastStage() { jv::DropLastStage(jv::Cam()); }

void TDrawForm::InitToolPosition() { jv::InitToolPosition(jv::Cam()); }
