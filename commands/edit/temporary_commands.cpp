// The temporary commands that act on the view and the pen: box zoom, local
// origin and attribute pick. Each hands control back to the suspended
// command when done.
#include <charconv>
#include <cmath>
#include <string>

#include "platform/text/language_texts.h"
#include "commands/create/command_support.h"
#include "core/interaction/rubber_band.h"
#include "core/window/command_host.h"

namespace {

using namespace jv;

std::string TemporaryText(int id) { return ProgramTexts().TextById(id); }

void ResumeRunningCommand() {
  if (MainWindowHost) MainWindowHost->ResumeCommand();
}

// The box zoom's first corner in pixels.
DPoint g_firstCorner;

// Up to 15 significant digits, the same in every locale ("5", "3.2").
std::string SizeText(double v) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

}  // namespace

void TDrawForm::BoxZoomCommand(int event) {
  switch (CommandStep()) {
    case 0:
      ShowMessageText(TemporaryText(0xA20));
      SetInputState(kPickFreePoint, 0, 0, 0);
      SetCommandStep(1);
      return;
    case 1: {
      if (event != kEventFreePoint) return Beep();
      const WorldPoint p = input.CurrentPoint;
      ShowMessageText(TemporaryText(0xA21));
      PreviewZoomBox(p.x, p.y, kPreviewStart | kPreviewDraw);
      g_firstCorner = view.WorldToScreenRounded(p.x, p.y);
      SetCommandStep(2);
      return;
    }
    default: {
      if (event != kEventFreePoint) return Beep();
      const DPoint a = g_firstCorner;
      const DPoint b = view.WorldToScreenRounded(input.CurrentPoint.x, input.CurrentPoint.y);
      if (a.x == b.x || a.y == b.y) return Beep();
      const double bx = (a.x + b.x) / 2, by = (a.y + b.y) / 2;
      const double cx = view.ViewCentre.x, cy = view.ViewCentre.y;
      const double factor = std::min(2 * cx / std::fabs(b.x - a.x), 2 * cy / std::fabs(b.y - a.y));
      EndPreview();
      viewHistory.PushView(view);
      view.ViewOffset.x += static_cast<int32_t>(std::trunc(cx - bx));
      view.ViewOffset.y += static_cast<int32_t>(std::trunc(cy - by));
      // A refused scale has beeped; the pan stays and nothing is redrawn.
      if (view.SetScale(view.ViewScale * factor)) {
        RedrawAll(false);
        ShowScale();
      }
      ResumeRunningCommand();
      return;
    }
  }
}

void TDrawForm::LocalOriginCommand(int event) {
  if (CommandStep() == 0) {
    ShowMessageText(TemporaryText(0xA00));
    SetInputState(0x3F, kPointInputFlags, 0, 0);
    SetCommandStep(1);
    return;
  }
  const std::optional<DPoint> p = PointInput(*this, event);
  if (!p) return;
  LocalOriginState& origin = input.LocalOrigin;
  if (p->x == 0 && p->y == 0) {
    // The origin itself means none; the last position is kept.
    if (MainWindowHost) MainWindowHost->SetOriginButtonDown(false);
    if (origin.set) DrawLocalOrigin(false);
    origin.set = false;
  } else {
    if (MainWindowHost) MainWindowHost->SetOriginButtonDown(true);
    origin = {p->x, p->y, true};
    DrawLocalOrigin(true);
  }
  ResumeRunningCommand();
}

void TDrawForm::AttributePickCommand(int event) {
  if (CommandStep() == 0) {
    ShowMessageText(TemporaryText(0xA00));
    SetInputState(0x8FFF, 0, 0, 0);
    SetCommandStep(1);
    return;
  }
  const int i = input.PickedElement;
  if (event != kEventPickedElement || i < 0 || i >= static_cast<int>(drawing.Elements.size())) return Beep();
  const jv::tgDrawBase& e = drawing.Elements[i];
  if (CommandHost* host = MainWindowHost) {
    host->SetPenLineType(e.LineType);
    // Notes and symbols carry width 0: the pen keeps a width it can draw.
    if (e.LineWidth >= 1 && e.LineWidth <= 3) host->SetPenLineWidth(e.LineWidth);
    host->SetPenColor(e.Color);
    if (e.Type == jv::kNote) host->SetTextSizeCaption(SizeText(e.R(3)));
  }
  ResumeRunningCommand();
}
