// Notes, leader notes, arrows of one to three segments and balloons, and the
// balloon resize.
#include <QCheckBox>
#include <cmath>

#include "platform/ui/error_boxes.h"
#include "core/window/config_settings.h"
#include "commands/create/annotation_support.h"
#include "commands/create/command_support.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"
#include "core/window/command_host.h"

namespace {

using namespace jv;

// Arrow and balloon points lie at least this far from the point before.
constexpr double kMinPointGap = 0.1;
constexpr double kMinBalloonSize = 0.05;
constexpr double kMaxBalloonSize = 300;

// Kept between the steps of one operation: the tip first.
DPoint g_points[4];
// An index and not a pointer, because other events pass between the pick and the typed size. The
// last step looks the balloon up again before it changes anything.
int g_balloon = -1;

// Without ConfigSettings no angle is asked for, and the note comes out at angle 0.
bool AskNoteAngle() { return ConfigSettings && ConfigSettings->TextAngleQueryChecked(); }

bool TooCloseForNote(DPoint a, DPoint b) { return jv::PointDistance(a.x, a.y, b.x, b.y) < kMinPointGap; }

// The typed balloon size, kept for the next balloon; nothing after a beep
// or the error box `refused`. The repeat value goes on every event.
bool TakeBalloonSize(TDrawForm& form, int event, int refused) {
  WithdrawRepeatValue();
  if (event != kEventTyped) {
    Beep();
    return false;
  }
  const double size = form.input.TypedValue;
  if (size < kMinBalloonSize || size > kMaxBalloonSize) {
    ShowErrorText(refused);
    return false;
  }
  RunValues().balloonSize = size;
  return true;
}

// A step that asks for a balloon size, offering the last one.
void EnterBalloonSizeStep(TDrawForm& form, int step, int prompt) {
  EnterStep(form, step, prompt, 0, kInputValue);
  OfferRepeatValue(RunValues().balloonSize);
}

// Makes the annotation of the text step and begins the next one.
template <class Make>
void FinishWithText(TDrawForm& form, int event, int emptyError, Make make) {
  const std::optional<std::string> text = TextStepInput(form, event, emptyError);
  if (!text) return;
  KeepNewElement(form, make(CurrentAnnotationStyle(form), *text));
  Restart(form);
}

// The arrows: `count` points from the tip, prompts from `firstPrompt`.
template <class Make>
void ArrowSteps(TDrawForm& form, int event, int count, int firstPrompt, Make make) {
  // One call handles one event, and the step number tells which point it brings: step 1 fills slot
  // 0, the tip, and step n fills slot n - 1.
  const int step = CommandStep();
  if (step == 0) return EnterStep(form, 1, firstPrompt, kPointPickMask, kPointInputFlags);
  // Keeps a step beyond the last point from indexing past the slots of g_points.
  if (step > count) return Restart(form);
  const std::optional<DPoint> p = PointInput(form, event);
  if (!p) return;
  // Only the point just before is compared: at step 3 that is slot 1, so the third point may lie
  // on the tip. A refused point leaves the step and the stored points as they are.
  if (step > 1 && TooCloseForNote(*p, g_points[step - 2])) return Beep();
  g_points[step - 1] = *p;
  // The prompts must be numbered in a row: from 0x6031, step 1 leads to step 2 with 0x6032, and
  // step 2 to step 3 with 0x6033. The last point falls through and makes the arrow.
  if (step < count) return EnterStep(form, step + 1, firstPrompt + step, kPointPickMask, kPointInputFlags);
  const AnnotationStyle s = CurrentAnnotationStyle(form);
  KeepNewElement(form, make(s));
  Restart(form);
}

}  // namespace

// Step 1 is entered only when the angle is asked for; otherwise step 0 goes straight to the point
// in step 2. The text of step 3 completes the note.
void TDrawForm::NoteCommand(int event) {
  double& angle = RunValues().noteAngle;
  switch (CommandStep()) {
    case 0:
      if (AskNoteAngle()) {
        EnterStep(*this, 1, 0x6001, 0, kInputValue);
        return OfferRepeatValue(angle);
      }
      // Clears an angle typed for an earlier note, which the last step would otherwise use.
      angle = 0;
      return EnterStep(*this, 2, 0x6003, kPointPickMask, kPointInputFlags);
    case 1:
      WithdrawRepeatValue();
      if (event != kEventTyped) return Beep();
      // A whole turn is refused either way: 359 and -359 pass, 360 and -360 do not, and the step
      // stays for another angle.
      if (std::fabs(input.TypedValue) >= 360) return ShowErrorText(0x6002);
      angle = input.TypedValue;
      return EnterStep(*this, 2, 0x6003, kPointPickMask, kPointInputFlags);
    case 2: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      g_points[0] = *p;
      return EnterTextStep(*this, 3, 0x6004);
    }
    case 3:
      return FinishWithText(*this, event, 0x6005, [&](const AnnotationStyle& s, const std::string& text) {
        // The angle is kept in degrees, since it is offered again in the unit it was typed in, and
        // becomes radians only here.
        return jv::AddTextElement(drawing, s.rules, s.colour, g_points[0].x, g_points[0].y,
                                      jv::DegToRad(angle), s.size, text, s.rules.FontBoxName, s.slant, Painter());
      });
    default: return Restart(*this);
  }
}

void TDrawForm::LeaderNoteCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x6011, kPointPickMask, kPointInputFlags);
    case 1: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      g_points[0] = *p;
      return EnterStep(*this, 2, 0x6012, kPickFreePoint, kInputCoordinates);
    }
    case 2:
      // The text point comes from typed coordinates or a free click, matching the input this step
      // was entered with; CurrentPoint gives it for both.
      if (event != kEventTyped && event != kEventFreePoint) return Beep();
      g_points[1] = CurrentPoint(*this);
      return EnterTextStep(*this, 3, 0x6013);
    case 3:
      return FinishWithText(*this, event, 0x6014, [&](const AnnotationStyle& s, const std::string& text) {
        // The text point goes first and the arrow tip second, the reverse of the order they were
        // given in.
        return jv::AddLeaderNoteElement(drawing, s.colour, s.width, g_points[1].x, g_points[1].y, g_points[0].x,
                                            g_points[0].y, text, s.arrow, s.slant, Painter());
      });
    default: return Restart(*this);
  }
}

void TDrawForm::ArrowCommand(int event) {
  ArrowSteps(*this, event, 2, 0x6021, [&](const AnnotationStyle& s) {
    const DPoint* p = g_points;
    return jv::AddArrowElement(drawing, s.colour, s.width, p[1].x, p[1].y, p[0].x, p[0].y, s.arrow, Painter());
  });
}

void TDrawForm::TwoLineArrowCommand(int event) {
  ArrowSteps(*this, event, 3, 0x6031, [&](const AnnotationStyle& s) {
    const DPoint* p = g_points;
    // The far end goes first, then the tip, then the bend: of the slots 0, 1, 2 the element takes
    // 2, 0, 1.
    return jv::AddTwoLineArrowElement(drawing, s.colour, s.width, p[2].x, p[2].y, p[0].x, p[0].y, p[1].x, p[1].y,
                                          s.arrow, Painter());
  });
}

void TDrawForm::ThreeLineArrowCommand(int event) {
  ArrowSteps(*this, event, 4, 0x6041, [&](const AnnotationStyle& s) {
    const DPoint* p = g_points;
    return jv::AddThreeLineArrowElement(drawing, s.colour, s.width, p[3].x, p[3].y, p[0].x, p[0].y, p[1].x,
                                            p[1].y, p[2].x, p[2].y, s.arrow, Painter());
  });
}

void TDrawForm::BalloonCommand(int event) {
  // A reference, so that step 4 reads the size step 3 accepted in an earlier call.
  const double& size = RunValues().balloonSize;
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x6051, kPointPickMask, kPointInputFlags);
    case 1: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      g_points[0] = *p;
      // Only the prompt and the step change; the input state set in step 0 serves the second point
      // too.
      ShowPrompt(0x6052);
      return SetCommandStep(2);
    }
    case 2: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      if (TooCloseForNote(*p, g_points[0])) return Beep();
      g_points[1] = *p;
      return EnterBalloonSizeStep(*this, 3, 0x6053);
    }
    case 3:
      if (TakeBalloonSize(*this, event, 0x6054)) EnterTextStep(*this, 4, 0x6055);
      return;
    case 4:
      return FinishWithText(*this, event, 0x6056, [&](const AnnotationStyle& s, const std::string& text) {
        return jv::AddBalloonElement(drawing, s.colour, s.width, g_points[1].x, g_points[1].y, g_points[0].x,
                                         g_points[0].y, size / 2, text, s.arrow, s.slant, Painter());
      });
    default: return Restart(*this);
  }
}

void TDrawForm::BalloonSizeCommand(int event) {
  const double& size = RunValues().balloonSize;
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x6061, kPickOwnAnnotations, 0);
    case 1: {
      const jv::tgDrawBase* e = PickedAnnotation(*this, event);
      if (!e) return Beep();
      if (e->Type != jv::kBalloon) return ShowErrorText(0x6062);
      g_balloon = input.PickedElement;
      return EnterBalloonSizeStep(*this, 2, 0x6063);
    }
    case 2:
      if (!TakeBalloonSize(*this, event, 0x6064)) return;
      // The balloon may be gone by the time the size is typed; then nothing changes and the
      // command still restarts. Real 4 follows the two points in reals 0 to 3 and holds half the
      // size, so 10 is stored as 5.
      if (KeptElement(*this, g_balloon, {jv::kBalloon}))
        ChangeElement(*this, g_balloon, [&](jv::tgDrawBase& b) { b.SetR(4, size / 2); });
      return Restart(*this);
    default: return Restart(*this);
  }
}
