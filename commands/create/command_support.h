#pragma once
// What every drawing command does with the drawing window and the main
// window behind it: steps, prompts, beeps, points from input, new elements
// with their undo records, and the rubber band.
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "core/display/draw_context.h"
#include "core/display/view_transform.h"
#include "core/model/undo_history.h"
#include "core/window/draw_form.h"

namespace jv {

int CommandStep();
void SetCommandStep(int step);
void Beep();
// Ends the operation: the dispatcher's start event begins the command anew.
void Restart(TDrawForm& form);
void OfferRepeatValue(double value);
void WithdrawRepeatValue();

// The pick mask and input flags of a step that takes a point: any element
// of types 0 to 5, a snapped point or typed coordinates.
inline constexpr int kPointPickMask = 0x3F;
inline constexpr int kPointInputFlags = kInputSnappedPoint | kInputCoordinates;

DPoint CurrentPoint(const TDrawForm& form);
// The step's point: events 1 to 3 the current point, 4 the picked
// element's end point. Nothing, after a beep, for other events or picks
// that give no point.
std::optional<DPoint> PointInput(TDrawForm& form, int event);
// The picked element of event 4, or nullptr.
const jv::tgDrawBase* PickedRecord(const TDrawForm& form);

// The colour index of new lines: the pen's colour, or the automatic one.
int LineColour();
// New elements in the colour and pen of the moment, drawn at once; -1 when
// the store refused them.
int AddPoint(TDrawForm& form, DPoint p);
int AddLine(TDrawForm& form, DPoint a, DPoint b);
int AddCircle(TDrawForm& form, double cx, double cy, double r);
int AddArc(TDrawForm& form, double cx, double cy, double r, double start, double end);
int AddCurve(TDrawForm& form, std::span<const jv::tgPoint> points, bool closed);
int AddEllipse(TDrawForm& form, DPoint centre, double angle, double xLength, double yLength, double start,
               double end);
// A new line in the colour, line type and width of `like`, drawn at once.
int AddLineLike(TDrawForm& form, const jv::tgDrawBase& like, DPoint a, DPoint b);
// Records a new element (kind 0 alone, 10 one of several); true when recorded.
bool RecordNew(TDrawForm& form, int index, bool oneOfSeveral);
void CloseUndoGroup(TDrawForm& form);
// Records a new element on its own and closes its undo group; nothing for a
// refused element (-1).
void KeepNewElement(TDrawForm& form, int index);

// Enters `step` of the running command with its prompt, pick mask and
// input flags.
void EnterStep(TDrawForm& form, int step, int prompt, int pickMask, int inputFlags);

// The element the operation picked earlier, while it is still a live
// element of one of `types`; nullptr otherwise.
const jv::tgDrawBase* KeptElement(const TDrawForm& form, int index, std::initializer_list<int> types);
// The picked element of event 4 when it is a live element of one of `types`.
const jv::tgDrawBase* PickedOf(const TDrawForm& form, int event, std::initializer_list<int> types);

void DrawInOwnColour(TDrawForm& form, int index);
// Changes an element in place as one undo operation: recorded and the group
// closed, erased, changed, drawn again in its own colour.
template <class Change>
void ChangeElement(TDrawForm& form, int index, Change change) {
  if (jv::RecordUndo(form.drawing, 2, index)) CloseUndoGroup(form);
  form.DrawElement(index, kColorErase);
  change(form.drawing.Elements[index]);
  DrawInOwnColour(form, index);
}

// Values the commands ask for that last for the whole run.
struct CreateRunValues {
  int divisionCount = 2;
  double relativeAngle = 0;  // degrees
  double noteAngle = 0;        // degrees, of new notes
  double balloonSize = 10;     // diameter, of new and resized balloons
  double noteAngleChange = 0;  // degrees, set on picked notes
  std::string symbolName;      // the symbol file last chosen or picked (CP932)
  double symbolAngle = 0;      // radians, of new symbols
  double symbolScale = 1;
  double symbolRotation = 0;   // radians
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

// Drawings name symbol and frame files in CP932: a file of `folder` whose
// name (the part below the folder) holds a character CP932 lacks could be
// written but never found again. False, after the message that says so and
// shows the name, for such a file. Both paths are UTF-8.
bool NameDrawingsCanKeep(const std::string& folder, const std::string& path);

}  // namespace jv
