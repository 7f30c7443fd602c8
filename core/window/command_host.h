#pragma once
// What the drawing window needs of the main window that holds the running
// command, its input box and its message pane. The main window implements
// it; tests hand in a double.
#include <cstdint>
#include <string>

#include "core/machining/cam_page_values.h"
#include "platform/ui/ui_services.h"

namespace jv {

class CommandHost {
 public:
  virtual ~CommandHost() = default;
  virtual int32_t RunningCommand() const = 0;  // CommandNo
  virtual void SetCommandStep(int32_t step) = 0;
  // Empties the input box and sets it to plain input (mode 0).
  virtual void ResetInputBox() = 0;
  virtual void WithdrawRepeatValue() = 0;
  // The message pane: its hint and its caption (both CP932).
  virtual void SetMessagePane(const std::string& hint, const std::string& caption) = 0;
  virtual void SetMessageCaption(const std::string& caption) = 0;
  virtual std::string MessagePaneCaption() const = 0;
  // What the drawing commands read of the running command and the pen, and
  // offer back. The defaults stand for a host without a pen (automatic
  // colour, solid, thin) that runs no handler.
  virtual int32_t CurrentCommandStep() const { return 0; }
  virtual void OfferRepeatValue(double /*value*/) {}
  virtual void FocusInputBox() {}
  virtual int32_t PenColorCode() const { return -1; }
  virtual int32_t PenLineTypeCode() const { return 0; }
  virtual int32_t PenLineWidthCode() const { return 1; }
  // The distance the offset commands remember between runs.
  virtual double RememberedOffset() const { return 10.0; }
  virtual void RememberOffset(double distance) {}
  // The widest gap the contour repair bridges, kept for the whole run.
  virtual double RepairGap() const { return 0.1; }
  virtual void SetRepairGap(double gap) {}
  // How dimension values are written: the rounding mode of the dimension
  // rounding button (0 whole numbers, 1-4 decimals) and the factor
  // multiplied into every value.
  virtual int32_t DimensionRounding() const { return 2; }
  virtual double DimensionScale() const { return 1.0; }
  // The face of the main window's font box for new texts (CP932); empty
  // while it shows the settings' face.
  virtual std::string FontBoxName() const { return {}; }
  // The dimension style the dimension commands read: the arrow menu
  // position of the arrow button (1, the plain arrow, as the main window
  // starts), and whether the text slant and the text centring buttons are
  // down.
  virtual int32_t ArrowIndex() const { return 1; }
  virtual bool TextSlantDown() const { return false; }
  virtual bool DimCenterDown() const { return false; }
  // The note size the text size button shows (3.2 as the main window
  // starts).
  virtual double TextSizeValue() const { return 3.2; }
  // The input box: 0 plain input, 1 the quick texts of the settings in its
  // list; a text (CP932) put into it for editing, focused, caret at the end.
  virtual void SetInputComboMode(unsigned /*mode*/) {}
  virtual void SetInputBoxText(const std::string& /*text*/) {}
  // The CAM page: its values as they stand, the parameter edits opened for
  // the running command or closed, and machining end (the stage grid, the
  // memos and the NC editor are the main window's).
  virtual CamPageValues CamPage() const { return {}; }
  virtual void EnableCamParameters(bool /*enabled*/) {}
  // The drilling cycle button's tag: 0 for explicit moves, else the cycle's
  // G number (81, the button's first choice, without a page).
  virtual int32_t DrillCycleTag() const { return 81; }
  virtual void AssembleProgram() {}
  // The temporary commands: the hand-back to the suspended command, where
  // the work file lies (empty: nowhere to write), the pen the attribute
  // pick takes (each code with its button image), the text size button's
  // caption and the local origin's button.
  virtual void ResumeCommand() {}
  virtual std::string WorkFilePath() const { return {}; }
  virtual void SetPenLineType(int32_t /*code*/) {}
  virtual void SetPenLineWidth(int32_t /*code*/) {}
  virtual void SetPenColor(int32_t /*code*/) {}
  virtual void SetTextSizeCaption(const std::string& /*caption*/) {}
  virtual void SetOriginButtonDown(bool /*down*/) {}
  // The symbol and frame commands set up the open and the save dialog of
  // the browse button.
  virtual void PrepareSymbolOpenDialog(const FileDialogRequest& /*request*/) {}
  virtual void PrepareSymbolSaveDialog(const FileDialogRequest& /*request*/) {}
  // The caption of the program's own message boxes (CP932) and whether the
  // copy switch of the move tool bar is down.
  virtual std::string MessageBoxCaption() const { return {}; }
  virtual bool CopySwitchDown() const { return false; }
};

// The main window while it exists; nullptr before and after.
extern CommandHost* MainWindowHost;

}  // namespace jv
