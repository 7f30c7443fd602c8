// Ellipses by centre, axes and angle; turning and exploding them; arcs made
// whole again and circles or ellipses cut down to arcs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/error_boxes.h"
#include "commands/create/command_support.h"
#include "commands/create/create_geometry.h"
#include "commands/create/ellipse_geometry.h"
#include "core/geometry/geometry_helpers.h"

namespace {

using namespace jv;
using jv::tgDrawBase;

// Bit n of a pick mask admits elements of type n; << binds tighter than |, so each type is shifted
// into its bit before the masks are joined.
constexpr int kOwnEllipses = kPickCurrentLayerOnly | 1 << jv::kEllipse;
constexpr int kOwnArcsAndEllipses = kOwnEllipses | 1 << jv::kArc;
constexpr int kOwnCirclesAndEllipses = kOwnEllipses | 1 << jv::kCircle;
// Compared with the full X and Y lengths, not the half axes: EllipsePoint halves them when it
// computes a point.
constexpr double kMinAxis = 0.01;
constexpr double kMaxEllipseAngle = 180;
constexpr double kMaxCutAngle = 360;
constexpr int kMinLines = 10, kMaxLines = 360;

// Asked for values, for the whole run; each is kept as soon as it is typed,
// also where the step then refuses it.
struct EllipseValues {
  double xLength = 10, yLength = 5, angle = 0;
  double newAngle = 0;
  int lines = 32;
  double cutStart = 0, cutEnd = 0;
};
// Shared by the commands below, so a value typed in one run is offered again in the next. At
// namespace scope, the lambdas can read it without capturing it.
EllipseValues g_values;

// Kept between the steps of one operation.
DPoint g_ellipseCentre;
// Index into drawing.Elements from the pick of step 1. It is not reset after an operation, so the
// later steps look it up again through KeptElement before they use it.
int g_element = -1;

// The pick mask of 0 leaves a typed value as the input of this step; the offered value is the one
// last typed for the same question.
void AskForValue(TDrawForm& form, int step, int prompt, double offered) {
  EnterStep(form, step, prompt, 0, kInputValue);
  OfferRepeatValue(offered);
}

// The pick of step 1 of the commands that ask for a value next.
void PickThenAsk(TDrawForm& form, int event, std::initializer_list<int> types, int prompt, double offered) {
  // A wrong pick leaves g_element and the step as they were, so the user can pick again.
  if (!PickedOf(form, event, types)) return Beep();
  g_element = form.input.PickedElement;
  AskForValue(form, 2, prompt, offered);
}

}  // namespace

// Asks for the centre, the X length, the Y length and the angle, one step each. A refused answer
// returns before the next step is entered, so the same question stays open.
void TDrawForm::EllipseCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x3061, kPointPickMask, kPointInputFlags);
    case 1:
      if (event != kEventTyped && event != kEventSnappedPoint && event != kEventFreePoint) return Beep();
      g_ellipseCentre = {input.CurrentPoint.x, input.CurrentPoint.y};
      return AskForValue(*this, 2, 0x3062, g_values.xLength);
    case 2:
      if (event != kEventTyped) return Beep();
      g_values.xLength = std::fabs(input.TypedValue);
      // The sign was dropped above, so -10 counts as 10. The test is written as a negation so that
      // a NaN, which fails every comparison, is refused as well.
      if (!(g_values.xLength >= kMinAxis)) return ShowErrorText(0x3063);
      return AskForValue(*this, 3, 0x3064, g_values.yLength);
    case 3:
      if (event != kEventTyped) return Beep();
      g_values.yLength = std::fabs(input.TypedValue);
      if (!(g_values.yLength >= kMinAxis)) return ShowErrorText(0x3065);
      return AskForValue(*this, 4, 0x3066, g_values.angle);
    default:
      if (event != kEventTyped) return Beep();
      g_values.angle = input.TypedValue;
      if (!(std::fabs(g_values.angle) <= kMaxEllipseAngle)) return ShowErrorText(0x3067);
      // The angle is typed in degrees and stored in radians. The span from 0 to two pi makes the
      // ellipse whole.
      KeepNewElement(*this, AddEllipse(*this, g_ellipseCentre, jv::DegToRad(g_values.angle), g_values.xLength,
                                       g_values.yLength, 0, jv::kTwoPi));
      return Restart(*this);
  }
}

void TDrawForm::EllipseRotateCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x3071, kOwnEllipses, 0);
    case 1: return PickThenAsk(*this, event, {jv::kEllipse}, 0x3072, g_values.newAngle);
    default: {
      if (event != kEventTyped) return Beep();
      g_values.newAngle = input.TypedValue;
      if (!(std::fabs(g_values.newAngle) <= kMaxEllipseAngle)) return ShowErrorText(0x3073);
      // The new angle replaces the stored one and is not added to it: typing 30 for an ellipse at
      // 20 degrees gives 30. If the kept element no longer qualifies, nothing changes and the
      // command still restarts.
      if (KeptElement(*this, g_element, {jv::kEllipse}))
        ChangeElement(*this, g_element, [](tgDrawBase& e) { e.SetR(2, jv::DegToRad(g_values.newAngle)); });
      return Restart(*this);
    }
  }
}

// Replaces an ellipse, or the part its start and end parameters span, by a chain of straight
// lines. All refusals come before the first change to the drawing.
void TDrawForm::EllipseExplodeCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x3081, kOwnEllipses, 0);
    case 1: return PickThenAsk(*this, event, {jv::kEllipse}, 0x3082, g_values.lines);
    default: {
      if (event != kEventTyped) return Beep();
      // Cut toward zero with its sign: 9.99 is 9, -5 is -5.
      const double whole = std::trunc(input.TypedValue);
      if (!(whole >= kMinLines && whole <= kMaxLines)) {
        // A refused count is still kept for the next offer. The clamp keeps the cast within int,
        // so 1e12 is kept as 1000000000; a NaN has no integer value and leaves the old count.
        if (!std::isnan(whole)) g_values.lines = static_cast<int>(std::clamp(whole, -1e9, 1e9));
        return ShowErrorText(0x3083);
      }
      g_values.lines = static_cast<int>(whole);
      const tgDrawBase* kept = KeptElement(*this, g_element, {jv::kEllipse});
      if (!kept) return Restart(*this);
      // A copy, because the lines are modelled on this record after the element is marked deleted
      // and new elements have been added.
      const tgDrawBase ellipse = *kept;
      // 32 lines take 33 points; on a whole ellipse the first and the last coincide.
      const std::vector<DPoint> steps = EllipseChainPoints(ellipse, g_values.lines);
      const std::vector<DPoint> points = StoredChainPoints(steps);
      // One point makes no line, so the command leaves here with the ellipse untouched.
      if (points.size() < 2) {
        Restart(*this);
        return ShowErrorText(kTextChainTooShort);
      }
      // The ellipse is recorded while its record is still unchanged, and its group is closed
      // before the lines are recorded in a group of their own.
      if (jv::RecordUndo(drawing, 1, g_element)) CloseUndoGroup(*this);
      DrawElement(g_element, kColorErase);
      drawing.Elements[g_element].Deleted = 1;
      bool recorded = false;
      // Each line joins a point to the one before, so p points give p - 1 lines. RecordNew stands
      // left of the || so that it runs for each line; the other way round it would be skipped
      // after the first success.
      for (std::size_t k = 1; k < points.size(); ++k)
        recorded = RecordNew(*this, AddLineLike(*this, ellipse, points[k - 1], points[k]), true) || recorded;
      if (recorded) CloseUndoGroup(*this);
      Restart(*this);
      if (points.size() < steps.size()) ShowErrorText(kTextChainPiecesJoined);
      return;
    }
  }
}

// Needs no value, so the pick itself makes the change. A circle or arc holds its span in R(3) and
// R(4), an ellipse in R(5) and R(6); an arc also changes type, while an ellipse stays one.
void TDrawForm::ArcToCircleCommand(int event) {
  if (CommandStep() == 0) return EnterStep(*this, 1, 0x3091, kOwnArcsAndEllipses, 0);
  if (!PickedOf(*this, event, {jv::kArc, jv::kEllipse})) return Beep();
  ChangeElement(*this, input.PickedElement, [](tgDrawBase& e) {
    if (e.Type == jv::kArc) {
      e.Type = jv::kCircle;
      e.SetR(3, 0);
      e.SetR(4, jv::kTwoPi);
    } else {
      e.SetR(5, 0);
      e.SetR(6, jv::kTwoPi);
    }
  });
  Restart(*this);
}

void TDrawForm::CircleToArcCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x3101, kOwnCirclesAndEllipses, 0);
    case 1: return PickThenAsk(*this, event, {jv::kCircle, jv::kEllipse}, 0x3102, g_values.cutStart);
    case 2:
      if (event != kEventTyped) return Beep();
      g_values.cutStart = input.TypedValue;
      if (!(std::fabs(g_values.cutStart) <= kMaxCutAngle)) return ShowErrorText(0x3103);
      return AskForValue(*this, 3, 0x3104, g_values.cutEnd);
    default: {
      if (event != kEventTyped) return Beep();
      g_values.cutEnd = input.TypedValue;
      // Unlike a refused start angle, a refused pair starts the command over. 350 to 10 is refused
      // because the start exceeds the end; the same arc passes as -10 to 10.
      if (const int refusal = ArcCutRefusal(g_values.cutStart, g_values.cutEnd)) {
        ShowErrorText(refusal);
        return Restart(*this);
      }
      if (KeptElement(*this, g_element, {jv::kCircle, jv::kEllipse})) {
        // Kept as typed, not brought into one turn.
        const double start = jv::DegToRad(g_values.cutStart), end = jv::DegToRad(g_values.cutEnd);
        ChangeElement(*this, g_element, [&](tgDrawBase& e) {
          // A circle has to become an arc to carry a partial span; a cut ellipse keeps its type
          // and only its parameters change.
          if (e.Type == jv::kCircle) {
            e.Type = jv::kArc;
            e.SetR(3, start);
            e.SetR(4, end);
          } else {
            e.SetR(5, start);
            e.SetR(6, end);
          }
        });
      }
      return Restart(*this);
    }
  }
}
