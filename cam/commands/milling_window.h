#pragma once
// What the milling commands share on the drawing window: the writers'
// drawing, the hourglass while they run, and the chained elements drawn
// back in their own colours once a chain is done.
#include <functional>
#include <span>

#include "cam/commands/contour_milling.h"
#include "core/machining/nc_words.h"

class TDrawForm;

namespace jv {

// Colour index of the machining paths.
inline constexpr int kMillingPathColour = 12;
// Pick mask of the contour commands' element picks: lines and arcs.
inline constexpr int kPickLinesArcs = 0x0A;

// Records the moves in the last stage and draws the unrecorded rapid move
// as an arrowed line.
class WindowStageOutput : public NcStageOutput {
 public:
  explicit WindowStageOutput(TDrawForm& form) : form_(form) {}
  void Move(int kind, double d1, double d2, double d3, double d4, double d5, double d6) override;
  void Rapid(double x1, double y1, double x2, double y2) override;

 private:
  TDrawForm& form_;
};

// The hourglass while a writer runs, the arrow again on every way out.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Says that a stage is not made for a number its words cannot hold (text
// 0xB140 with the range and the number).
void SayPastWords(double number);
// The tool put back at `toolBefore`, the drawing redrawn without the moves
// of the last stage (which must not be listed) and the watch's number said.
void RefuseStagePastWords(TDrawForm& form, const NcWordWatch& watch, CamPoint toolBefore);
// After a writer of the last stage, with the watch it ran under: a stage
// that met a number past what a word holds is refused as above and
// dropped. Whether the stage stands.
bool StageWithinWords(TDrawForm& form, const NcWordWatch& watch, CamPoint toolBefore);

// Runs a writer of the last stage under the hourglass, drawing on the
// window, and shows the pass-limit message when the writer says the passes
// were cut short (returns false). Whether the stage stands (StageWithinWords).
bool RunStageWriter(TDrawForm& form, const std::function<bool(const CamPageValues&, NcStageOutput&)>& write);

// The contour buffer's entries as the writers read them.
std::span<const jv::tgContour> BufferedContour(const TDrawForm& form);

// Beeps for a refused event, unless it resumes the command (negative), which
// keeps its step silently.
void RefuseEvent(int event);

// The point a point event gives: the current point, or for a pick the
// picked element's point. False, having beeped, for any other event.
bool GivenPoint(TDrawForm& form, int event, double& x, double& y);

// Step 1 of the contour commands: the parameter confirmation puts the tool
// at the machining origin (true); any other event is refused.
bool ParametersConfirmed(int event);

// The pick of an open-path command: a line or an arc chained with the pick
// point on its left, the CAM values the writers use taken from the page,
// then the contour choice runs with the command at `choiceStep`. Anything
// but a picked line or arc is refused.
void ChainPickedPath(TDrawForm& form, int event, int choiceStep);

// Whether the event is the outcome of the contour choice (closed, open or
// abandoned); the chained elements then get their own colours back.
bool ContourChoiceEnded(TDrawForm& form, int event);

// The chaining drew the elements of the contour buffer in its own colour.
void RedrawChainedElements(TDrawForm& form);

}  // namespace jv
