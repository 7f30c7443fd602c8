#include "cam/commands/milling_window.h"

#include <QGuiApplication>

#include "core/window/command_host.h"
#include "core/window/draw_form.h"

namespace jv {

void WindowStageOutput::Move(int kind, double d1, double d2, double d3, double d4, double d5, double d6) {
  form_.RecordCutterMove(kind, kMillingPathColour, d1, d2, d3, d4, d5, d6);
}

void WindowStageOutput::Rapid(double x1, double y1, double x2, double y2) {
  form_.display.SelectPen(kMillingPathColour, 1, 1);
  form_.DrawArrowLine(x1, y1, x2, y2);
}

BusyCursor::BusyCursor() {
  if (qGuiApp) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
  if (qGuiApp) QGuiApplication::restoreOverrideCursor();
}

void RedrawChainedElements(TDrawForm& form) {
  for (int k = 0; k < form.ContourBuffer.ContourCount; ++k) {
    const int i = form.ContourBuffer[k].Element;
    if (i >= 0 && i < int(form.drawing.Elements.size())) form.DrawElement(i, form.drawing.Elements[i].Color);
  }
}

}  // namespace jv

void TDrawForm::StartMachiningCommand(int promptId) {
  jv::CommandHost* main = jv::MainWindowHost;
  InitToolPosition();
  ShowPrompt(promptId);
  SetInputState(0, 0, 0, 0);
  main->WithdrawRepeatValue();
  main->EnableCamParameters(true);
  main->SetCommandStep(1);
}
