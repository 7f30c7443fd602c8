// The drawing window's view and display: creation and form events, the full
// redraw, single elements, the grid, marks and page frame, and the
// machining display. The work is done by the display routines of
// core/display on plain data; these members gather the window's state.
#include "platform/text/language_texts.h"
#include "core/window/config_settings.h"
#include "core/machining/cam_state.h"
#include "core/display/composite_expansion.h"
#include "core/display/element_drawing.h"
#include "core/display/machining_display.h"
#include "core/display/marks.h"
#include "core/display/page_frame.h"
#include "core/model/element_store.h"
#include "core/model/pages_layers.h"
#include "core/model/undo_history.h"
#include "core/window/draw_form.h"
#include "platform/ui/ui_services.h"

#include <QCheckBox>
#include <cmath>
#include <QGuiApplication>
#include <QPainter>
#include <QPaintEvent>

namespace {

constexpr int kColorFrame = 19;
constexpr int kMessageCaptionId = 0x0300;
constexpr const char* kRefreshError = "Refresh() Erroe...";

QRgb RgbOf(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

class FormPainter : public jv::ElementPainter {
 public:
  explicit FormPainter(TDrawForm& form) : form_(form) {}
  bool DrawElement(const jv::Drawing&, int index, int colour) override {
    form_.DrawElement(index, colour);
    return form_.drawing.Elements.at(index).OnScreen != 0;
  }

 private:
  TDrawForm& form_;
};

// The hourglass for the time of a full redraw, unless the user is panning
// or the redraw is a quiet one.
class BusyCursor {
 public:
  explicit BusyCursor(bool quiet) : set_(!quiet) {
    if (set_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BusyCursor() {
    if (set_) QGuiApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool set_;
};

}  // namespace

// ---- creation and form events ----------------------------------------------

void TDrawForm::FormCreate() {
  LoadDisplaySettings();
  jv::ModelSettings model;
  if (ConfigSettings) {
    model.PaperSize = ConfigSettings->PaperSize;
    model.PaperDirection = ConfigSettings->PaperDirection;
  }
  // Empty stores and history, one page "Page0" with one visible layer.
  jv::NewDrawing(drawing, drawing.FileName, model);

  view.ViewScale = 1.0;
  ShowScale();
  view.GridPitch = displaySettings.Grid;
  view.Resize(width(), height());
  viewHistory = jv::ViewHistory{};
  UpdateScaledSizes(1.0);

  const QRgb screen = displaySettings.ColorTable[jv::kColorErase];
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor::fromRgb(screen));
  setPalette(p);
  surface.Resize(std::max(width(), 1), std::max(height(), 1), screen);
  surface.WindowCanvas.Brush = {screen, false};
  surface.BackCanvas.Brush = {screen, false};
  display.CurrentCanvas = &surface.WindowCanvas;

  input.CommandAngle = 0;
  input.PickedElement = input.HiddenElement = input.ExcludedElement = -1;
  input.LocalOrigin = {};
  ConnectDisplayHooks();
  InitMachining();
  jv::ClearUndoHistory(drawing);
  ExecuteCommand(jv::kEventStart);
}

void TDrawForm::ConnectDisplayHooks() {
  view.Beep = [] { jv::Ui().Beep(); };
  // An erase outside a command's event (a mark switched off from the main
  // window, a highlight left by the cursor) is made good once the user
  // action is handled; the dispatcher does it at once after an event.
  display.OnErase = [this] {
    QMetaObject::invokeMethod(this, [this] { RedrawWhatErasingCut(); }, Qt::QueuedConnection);
  };
  hooks.DrawElementInOwnColour = [this](int i) {
    if (i >= 0 && i < int(drawing.Elements.size())) DrawElement(i, drawing.Elements[i].Color);
  };
  hooks.RedrawAll = [this] { RedrawAll(false); };
  hooks.SetPenModeCopy = [this] {
    if (display.CurrentCanvas) display.CurrentCanvas->Pen.Mode = jv::CanvasPenMode::Copy;
  };
  hooks.MachiningOrigin = [] { return jv::WorldPoint{jv::Cam().MachiningOrigin.x, jv::Cam().MachiningOrigin.y}; };
  hooks.EmptyHoleList = [] {
    if (jv::Cam().Holes.empty()) return false;
    jv::Cam().Holes.clear();
    return true;
  };
  // The origin button erases a set mark; otherwise the mark is drawn.
  hooks.DrawLocalOrigin = [this] {
    DrawLocalOrigin(!input.LocalOrigin.set);
    update();
  };
  hooks.SetGridPitch = [this](double pitch) { view.GridPitch = pitch; };
  hooks.DrawGrid = [this] {
    DrawGrid();
    update();
  };
  hooks.ZoomToFit = [this] { ZoomToFit(); };
  hooks.ViewUndo = [this] { ShowViewStep(viewHistory.ViewUndo(view), jv::kViewUndoWarning, jv::kViewUndoCaption); };
  hooks.ViewRedo = [this] { ShowViewStep(viewHistory.ViewRedo(view), jv::kViewRedoWarning, jv::kViewRedoCaption); };
  hooks.UndoEdit = [this] { UndoEdit(); };
  hooks.RedoEdit = [this] { RedoEdit(); };
}

// A view taken back or forth is shown with its scale; an unusable stored
// scale was reset to 1 and is reported first.
void TDrawForm::ShowViewStep(jv::ViewStep step, const char* warning, const char* caption) {
  if (step == jv::ViewStep::Refused) return;
  if (step == jv::ViewStep::ScaleReset) {
    jv::Ui().MessageBox(warning, caption, jv::MessageIcon::Exclamation, jv::MessageButtons::Ok);
  }
  ShowScale();
  RedrawAll(false);
}

void TDrawForm::FormShow() {
  if (!shownOnce_) {
    shownOnce_ = true;
    ZoomToFit();
    RedrawAll(false);
  }
  setFocus();
}

void TDrawForm::FormResize() {
  view.Resize(width(), height());
  surface.Resize(std::max(width(), 1), std::max(height(), 1), displaySettings.ColorTable[jv::kColorErase]);
  update();
}

void TDrawForm::FormPaint() { RedrawAll(true); }

void TDrawForm::FormDestroy() {
  drawing.Elements.clear();
  drawing.Pages.clear();
  drawing.CurvePoints.clear();
  drawing.Hatches.clear();
  drawing.Strings.clear();
}

void TDrawForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

// The window image is redrawn at once for the new size; painting itself
// only copies the image.
void TDrawForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
  FormPaint();
}

void TDrawForm::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), surface.Window, event->rect());
}

// ---- settings and sizes -----------------------------------------------------

void TDrawForm::LoadDisplaySettings() {
  if (!ConfigSettings) return;
  const TConfigSettings& c = *ConfigSettings;
  DisplaySettings& s = displaySettings;
  for (int i = 0; i < jv::kColorCount; ++i) s.ColorTable[i] = RgbOf(c.ColorTable[i]);
  s.FontName = c.FontName;
  s.PointSize = c.PointSize;
  s.Grid = c.Grid;
  s.FontFac = c.FontFac;
  s.ShowPaperSize = c.ShowPaperSizeChecked();
  s.TitleFolder = c.TitleFolder;
  s.SymbolFolder = c.SymbolFolder;
  s.Dimensions = {c.ArrowLen, c.ArrowWidth, c.DimOutLen, c.DimOverLen, c.DimSpace, c.DimTextShift, c.DimDotDia,
                  c.FontFac};
}

double TDrawForm::ZoomFac() const {
  // A factor of zero or below would turn the view over or divide by zero.
  const double f = ConfigSettings ? ConfigSettings->ZoomFac : 1.5;
  return std::isfinite(f) && f > 0 ? f : 1.5;
}

int TDrawForm::ScrollFac() const { return ConfigSettings ? ConfigSettings->ScrollFac : 150; }

void TDrawForm::UpdateScaledSizes(double f) {
  displaySettings.Dimensions.FontFac = displaySettings.FontFac;
  scaled = jv::UpdateScaledSizes(displaySettings.Dimensions, f);
}

void TDrawForm::ShowScale() {
  if (host.ShowScaleText) host.ShowScaleText(jv::ScaleText(view.ViewScale));
}

void TDrawForm::ShowElementCount() {
  if (host.ShowElementCountText) host.ShowElementCountText(jv::ElementCountText(drawing));
}

void TDrawForm::ZoomToFit() {
  jv::PageSheet sheet;
  if (drawing.CurrentPage >= 0 && drawing.CurrentPage < int(drawing.Pages.size())) {
    const jv::tgPage& p = drawing.Pages[drawing.CurrentPage];
    sheet = {p.OriginX, p.OriginY, p.PaperCode, p.Orientation, p.PageScale};
  }
  const std::vector<jv::DPoint> points = jv::PageExtentCorners(drawing);
  view.ZoomToFit(sheet, points);
  ShowScale();
}

// ---- elements and the full redraw -------------------------------------------

// Symbols, dimensions and annotations: expanded into the primitive buffer,
// then drawn from it.
jv::CompositeDrawer TDrawForm::CompositeDrawing() {
  return [this](const jv::Drawing& d, const jv::tgDrawBase& e) {
    jv::ExpansionTarget target{primitives, display, scaled};
    if (!jv::ExpandCompositeElement(target, d, e, displaySettings.SymbolFolder)) return false;
    return primitives.DrawPrimitives(display);
  };
}

void TDrawForm::DrawElement(int index, int color) {
  const jv::ElementLook look{displaySettings.PointSize, displaySettings.FontFac};
  jv::DrawElementInColor(display, drawing, index, color, look, CompositeDrawing());
  update();
}

void TDrawForm::RedrawWhatErasingCut() {
  if (!display.Erased) return;
  // A repair, not a fresh start: the picked element and what was found
  // under the cursor stay, and so does the highlight or snap mark shown.
  const int highlighted = highlighted_;
  const std::int32_t picked = input.PickedElement;
  const jv::NearElements near = Near;
  // No hourglass: the cursor may only be passing over the elements.
  RedrawPage(false, false);
  input.PickedElement = picked;
  Near = near;
  if (highlighted >= 0 && highlighted == picked && highlighted != input.HiddenElement &&
      highlighted < int(drawing.Elements.size()) && jv::ShownOnCurrentPage(drawing, drawing.Elements[highlighted]))
    HighlightElement(highlighted);
  else if (picked == -2)
    ToggleSnapMark(input.CurrentPoint.x, input.CurrentPoint.y);
}

jv::ElementPainter* TDrawForm::Painter() {
  if (!painter_) painter_ = std::make_unique<FormPainter>(*this);
  return painter_.get();
}

void TDrawForm::RedrawAll(bool direct) { RedrawPage(direct, true); }

void TDrawForm::RedrawPage(bool direct, bool busyCursor) {
  display.Erased = false;
  LoadDisplaySettings();
  const bool onPage = drawing.CurrentPage >= 0 && drawing.CurrentPage < int(drawing.Pages.size());
  const double sizeFactor = onPage ? drawing.Pages[drawing.CurrentPage].SizeFactor : 1.0;
  UpdateScaledSizes(sizeFactor);
  display.ColorTable = displaySettings.ColorTable;
  display.FontName = displaySettings.FontName;
  display.SizeFactor = sizeFactor;
  {
    const BusyCursor busy(!busyCursor || cursor().shape() == Qt::SizeAllCursor);
    jv::Canvas& canvas = direct ? surface.WindowCanvas : surface.BackCanvas;
    display.CurrentCanvas = &canvas;
    const QRgb screen = displaySettings.ColorTable[jv::kColorErase];
    canvas.Pen.Mode = jv::CanvasPenMode::Copy;
    canvas.Brush = {screen, false};
    if (canvas.Target()) canvas.Target()->fill(screen);

    if (host.GridSwitchDown && host.GridSwitchDown()) DrawGrid();
    DrawPageFrame(kColorFrame);

    const jv::ElementLook look{displaySettings.PointSize, displaySettings.FontFac};
    const bool backLayer = host.BackLayerColorDown && host.BackLayerColorDown();
    // The element being moved is left out.
    const std::vector<int> unknown =
        jv::DrawPageElements(display, drawing, input.HiddenElement, backLayer, look, CompositeDrawing(), redrawSplit);
    for (std::size_t i = 0; i < unknown.size(); ++i) {
      jv::Ui().MessageBox(kRefreshError, jv::ProgramTexts().TextById(kMessageCaptionId), jv::MessageIcon::Stop,
                          jv::MessageButtons::Ok);
    }
    // The candidate figures are drawn again with the running interaction
    // below, once the window's canvas is current.
    if (input.ChainState != 0) DrawChainState();

    const int page = host.MainPage ? host.MainPage() : kCadPage;
    if (page == kCadPage) {
      if (input.LocalOrigin.set) DrawLocalOrigin(true);
    } else if (page == kCamPage) {
      DrawMachiningOrigin(true);
      DrawNcPaths();
    }
    if (!direct) surface.CopyBackToWindow();
  }
  // What the redraw drew in the screen colour was its own background.
  display.Erased = false;
  display.CurrentCanvas = &surface.WindowCanvas;
  // Candidates and the running rubber band are drawn again, the highlight
  // and the elements under the cursor forgotten.
  RedrawInteraction();
  update();
  // A full redraw follows every change of the drawing that came without an
  // input (a file read, a new drawing, a layer copied).
  ShowElementCount();
}

void TDrawForm::DrawPageFrame(int color) {
  if (drawing.CurrentPage < 0 || drawing.CurrentPage >= int(drawing.Pages.size())) return;
  const jv::tgPage& page = drawing.Pages[drawing.CurrentPage];
  const std::vector<jv::Figure> frame = jv::LoadPageFrame(displaySettings.TitleFolder, page);
  jv::DrawPageFrame(display, page, displaySettings.ShowPaperSize, frame, color);
}

// ---- grid and marks ---------------------------------------------------------

void TDrawForm::DrawGrid() { jv::DrawGrid(display); }
bool TDrawForm::DrawPointMark(double x, double y) { return jv::DrawPointMark(display, x, y, displaySettings.PointSize); }
void TDrawForm::DrawSnapMark(double x, double y) { jv::DrawSnapMark(display, x, y); }
void TDrawForm::DrawBoxMark(double x, double y) { jv::DrawBoxMark(display, x, y); }
void TDrawForm::DrawSquareMark(double x, double y) { jv::DrawSquareMark(display, x, y); }
void TDrawForm::DrawDotMark(double x, double y, int color) { jv::DrawDotMark(display, x, y, color); }

void TDrawForm::DrawLocalOrigin(bool draw) {
  jv::DrawOriginMark(display, jv::OriginMark::Local, input.LocalOrigin.x, input.LocalOrigin.y, draw);
}

// ---- machining display -------------------------------------------------------

void TDrawForm::InitMachining() {
  jv::InitMachining(jv::Cam());
  if (host.ClearStageGrid) host.ClearStageGrid();
}

void TDrawForm::DrawMachiningOrigin(bool draw) {
  const jv::CamPoint& o = jv::Cam().MachiningOrigin;
  jv::DrawOriginMark(display, jv::OriginMark::Machining, o.x, o.y, draw);
}

void TDrawForm::DrawNcPaths() {
  const std::vector<int> listed = host.ListedStages ? host.ListedStages() : std::vector<int>{};
  const jv::CutterPathStyle style = PathStyle();
  jv::DrawNcPaths(display, jv::Cam(), listed, style.HeadLength, style.HeadHalfBase,
                  [this](int stage) { DrawStagePath(stage, false); });
}
