#pragma once
// What every drawing command does with the drawing window and the main
// window behind it: steps, prompts, beeps, points from input, new elements
// with their undo records, and the rubber band.
#include <optional>

#include "core/display/view_transform.h"
#include "core/window/draw_form.h"

namespace jv {

int CommandStep();
void SetCommandStep(int step);
void Beep();
// Ends the operation: the dispatcher's start event begins the command anew.
void Restart(TDrawForm& form);
void OfferRepeatValue(double value);
void WithdrawRepeatValue();

// The step's point: events 1 to 3 the current point, 4 the picked
// element's end point. Nothing, after a beep, for other events or picks
// that give no point.
std::optional<DPoint> PointInput(TDrawForm& form, int event);
// The picked element of event 4, or nullptr.
const jorvak::tgDrawBase* PickedRecord(const TDrawForm& form);

// New elements in the colour and pen of the moment, drawn at once; -1 when
// the store refused them.
int AddPoint(TDrawForm& form, DPoint p);
int AddLine(TDrawForm& form, DPoint a, DPoint b);
int AddCircle(TDrawForm& form, double cx, double cy, double r);
int AddArc(TDrawForm& form, double cx, double cy, double r, double start, double end);
// Records a new element (kind 0 alone, 10 one of several); true when recorded.
bool RecordNew(TDrawForm& form, int index, bool oneOfSeveral);
void CloseUndoGroup(TDrawForm& form);

// Values the commands ask for that last for the whole run.
struct CreateRunValues {
  int divisionCount = 2;
  double relativeAngle = 0;  // degrees
};
CreateRunValues& RunValues();

// The hourglass cursor for as long as it lives.
class HourglassCursor {
 public:
  HourglassCursor();
  ~HourglassCursor();
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;
};

// The rubber band of `kind` (rubber_band.h) anchored at `anchor`.
void StartPreview(TDrawForm& form, int kind, DPoint anchor);

}  // namespace jv
