#pragma once
// The drawing window: owns the drawing, the view and the input state of the
// running command, and is the one way input reaches a command.
//
// Declarations only. Each subsystem adds its members in its own block below
// and defines them in its own folder (draw_form_<subsystem>.cpp), so that
// blocks grow side by side without touching each other.
#include <QWidget>

#include "core/display/draw_context.h"
#include "core/display/primitive_buffer.h"
#include "core/display/view_history.h"
#include "core/display/view_transform.h"
#include "core/model/drawing.h"
#include "core/model/element_painter.h"
#include "core/window/display_host.h"
#include "platform/gdi/window_surface.h"

#include <memory>


class TDrawForm : public QWidget {
 public:
  explicit TDrawForm(QWidget* parent = nullptr);
  ~TDrawForm() override;

  // ---- window shell -------------------------------------------------------
  // The drawing's file name is the window's caption (windowTitle).

  // ---- drawing state ------------------------------------------------------
  // The whole drawing as plain data (elements, texts, pages, undo history).
  // Its `Modified` flag is set by every change and cleared when a drawing is
  // started or written; the main window asks before a modified drawing is
  // discarded.
  jorvak::Drawing drawing;

  // ---- dispatcher and input state -----------------------------------------

  // ---- view and display ---------------------------------------------------
  // The view (scale, offset, centre, clip rectangle, grid pitch), its
  // history, the pen and primitives drawing through it, the buffer composite
  // elements are expanded into, and the window image with its back bitmap.
  // Paint events only copy the window image to the screen.
  jv::ViewState view;
  jv::ViewHistory viewHistory;
  jv::DrawContext display{view};
  jv::PrimitiveBuffer primitives;
  jv::WindowSurface surface;
  DisplaySettings displaySettings;
  DisplayHost host;

  // Sizes of dimensions and annotations on the current page (paper sizes of
  // the settings times the page's size factor): ScaledArrowLen ...
  jv::ScaledSizes scaled;

  struct LocalOriginPoint {
    double x = 0, y = 0;
    bool set = false;
  } LocalOrigin;

  void FormCreate();
  void FormShow();
  void FormResize();
  void FormPaint();
  void FormDestroy();

  // Takes the settings store's display values, when there is a store.
  void LoadDisplaySettings();
  void UpdateScaledSizes(double sizeFactor);
  void ShowScale();
  void ZoomToFit();

  void DrawElement(int index, int color);
  // The way the drawing's own operations (constructors, undo) draw.
  jorvak::ElementPainter* Painter();
  void RedrawAll(bool direct);
  void DrawPageFrame(int color);
  void DrawGrid();
  bool DrawPointMark(double x, double y);
  void DrawSnapMark(double x, double y);
  void DrawBoxMark(double x, double y);
  void DrawSquareMark(double x, double y);
  void DrawDotMark(double x, double y, int color);
  void DrawLocalOrigin(bool draw);

  // ---- picking, snapping and previews -------------------------------------

  // ---- files --------------------------------------------------------------

  // ---- command handlers ---------------------------------------------------

  // ---- machining display --------------------------------------------------
  void InitMachining();
  void DrawMachiningOrigin(bool draw);
  void DrawNcPaths();
  bool DrawArrowLine(double x1, double y1, double x2, double y2);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool shownOnce_ = false;
  std::unique_ptr<jorvak::ElementPainter> painter_;
  std::function<bool(const jorvak::Drawing&, const jorvak::tgDrawBase&)> CompositeDrawing();
};

// The one drawing window of the program (created third at start).
extern TDrawForm* DrawForm;
