#pragma once
// The drawing window: owns the drawing, the view and the input state of the
// running command, and is the one way input reaches a command.
//
// Declarations only. Each subsystem adds its members in its own block below
// and defines them in its own folder (draw_form_<subsystem>.cpp), so that
// blocks grow side by side without touching each other.
#include <QWidget>

#include "core/model/drawing.h"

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

  // ---- picking, snapping and previews -------------------------------------

  // ---- files --------------------------------------------------------------

  // ---- command handlers ---------------------------------------------------

  // ---- machining display --------------------------------------------------
};

// The one drawing window of the program (created third at start).
extern TDrawForm* DrawForm;
