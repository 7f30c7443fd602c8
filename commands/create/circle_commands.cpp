// The circle and arc commands: a circle by centre and radius, through three
// points, and arcs through two points with a radius and through three points.
#include <cmath>
#include <functional>
#include <utility>

#include "platform/ui/error_boxes.h"
#include "commands/create/circle_commands.h"
#include "commands/create/circle_geometry.h"
#include "commands/create/command_support.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"
#include "core/window/command_host.h"

namespace jv {

// One value shared by the commands that ask for a radius. Callers write through the reference, and
// 5 is offered until a radius has been taken.
double& RememberedRadius() {
  static double radius = 5.0;
  return radius;
}

void MakeCircle(TDrawForm& form, double cx, double cy, double r) {
  // The undo group is closed only when the new element was recorded, so each circle is undone by
  // itself.
  if (RecordNew(form, AddCircle(form, cx, cy, r), false)) CloseUndoGroup(form);
}

void MakeArc(TDrawForm& form, double cx, double cy, double r, double start, double end) {
  if (RecordNew(form, AddArc(form, cx, cy, r, start, end), false)) CloseUndoGroup(form);
}

// Leaves the command at step 4 with only a free click enabled, so a caller must treat step 4 as
// the choice between the candidates and erase them there.
void OfferCircleCandidates(TDrawForm& form, std::span<const DPoint> centres, double r, int prompt) {
  form.ClearCandidates();
  for (const DPoint& c : centres) form.AddCandidate(2, c.x, c.y, r, 0, jv::kTwoPi);
  form.DrawCandidates();
  form.ShowPrompt(prompt);
  form.SetInputState(0, kInputFreePoint, 0, 0);
  SetCommandStep(4);
}

// Sets step 3 whatever step the caller was in; the caller has to take the radius there.
void AskForRadius(TDrawForm& form, int prompt) {
  form.ShowPrompt(prompt);
  form.SetInputState(0, kInputValue, 0, 0);
  OfferRepeatValue(RememberedRadius());
  SetCommandStep(3);
}

std::optional<double> TakeTypedRadius(TDrawForm& form, int event) {
  if (event != kEventTyped) {
    Beep();
    return std::nullopt;
  }
  const double r = std::fabs(form.input.TypedValue);
  // Stored before the caller has judged it, so even a radius refused later is the one offered next
  // time.
  RememberedRadius() = r;
  WithdrawRepeatValue();
  return r;
}

void EraseCandidates(TDrawForm& form) {
  // Drawing the shown candidates a second time takes them off the screen. It must come before the
  // list is emptied, as the list says what to draw.
  if (form.candidates.Count > 0) form.DrawCandidates();
  form.ClearCandidates();
}

}  // namespace jv

namespace {

using namespace jv;

constexpr int kAnyElement = 0x3F;

// Kept between the steps of one operation.
DPoint g_circleCentre;
DPoint g_circleFirst, g_circleSecond;
DPoint g_leftCentre, g_rightCentre;
double g_arcRadius = 0;

void BeginCircleStep(TDrawForm& form, int prompt) {
  form.ShowPrompt(prompt);
  form.SetInputState(kAnyElement, kPointInputFlags, 0, 0);
  SetCommandStep(1);
}

bool TooCloseForCircle(DPoint a, DPoint b) { return jv::PointDistance(a.x, a.y, b.x, b.y) < kCirclePointLimit; }

// The three-point bands: the first point is only stored, the second makes
// the band run through both points and the cursor.
void ThreePointPreview(TDrawForm& form, int kind, DPoint p, int flags) {
  if (kind == kPreviewCircle3)
    form.PreviewCircle3Points(p.x, p.y, flags);
  else
    form.PreviewArc3Points(p.x, p.y, flags);
}

// The first two points of the three-point commands, with their band; the
// third point once both are kept, nothing while the steps run or refuse.
std::optional<DPoint> ThreePointSteps(TDrawForm& form, int event, int kind, int firstPrompt) {
  // The prompts run in a row from the first: 0x3031 asks for the first point, 0x3032 for the
  // second and 0x3033 for the third.
  const int step = CommandStep();
  if (step == 0) {
    BeginCircleStep(form, firstPrompt);
    return std::nullopt;
  }
  const std::optional<DPoint> p = PointInput(form, event);
  if (!p) return std::nullopt;
  if (step == 1) {
    g_circleFirst = *p;
    form.ShowPrompt(firstPrompt + 1);
    ThreePointPreview(form, kind, *p, kPreviewStart);
    SetCommandStep(2);
    return std::nullopt;
  }
  if (step == 2) {
    // Only the first two points are compared here. Whether the third one fits is left to the
    // caller's geometry.
    if (TooCloseForCircle(*p, g_circleFirst)) {
      ShowErrorText(kTextPointGivenBefore);
      return std::nullopt;
    }
    g_circleSecond = *p;
    form.ShowPrompt(firstPrompt + 2);
    ThreePointPreview(form, kind, *p, kPreviewSecond | kPreviewDraw);
    SetCommandStep(3);
    return std::nullopt;
  }
  // The third point is not stored and the step stays at 3, with the band still shown. The caller
  // has to end the preview and restart once the figure is made.
  return p;
}

}  // namespace

void TDrawForm::CircleCommand(int event) {
  switch (CommandStep()) {
    case 0: return BeginCircleStep(*this, 0x3001);
    case 1: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      g_circleCentre = *p;
      ShowPrompt(0x3002);
      SetInputState(kAnyElement, kInputSnappedPoint | kInputBasePoint | kInputValue, p->x, p->y);
      PreviewCircle(p->x, p->y, kPreviewStart | kPreviewDraw);
      OfferRepeatValue(RememberedRadius());
      SetCommandStep(2);
      return;
    }
    default: {
      const DPoint click{input.CurrentPoint.x, input.CurrentPoint.y};
      // The radius comes from the typed number without its sign, from the distance between centre
      // and click, or from a picked element. With the centre at 0, 0 a click at 3, 4 gives 5.
      double r = 0;
      if (event == kEventTyped) {
        r = std::fabs(input.TypedValue);
      } else if (event == kEventSnappedPoint || event == kEventFreePoint) {
        r = jv::PointDistance(g_circleCentre.x, g_circleCentre.y, click.x, click.y);
      } else if (const jv::tgDrawBase* e = event == kEventPickedElement ? PickedRecord(*this) : nullptr) {
        r = CircleRadiusFromElement(g_circleCentre, *e, click);
      } else {
        return Beep();
      }
      // Kept even when refused: the next radius step offers it.
      RememberedRadius() = r;
      // The step and the band stay as they are, so another radius can be given for the same
      // centre.
      if (r < kMinCircleRadius) return ShowErrorText(kTextRadiusTooSmall);
      EndPreview();
      MakeCircle(*this, g_circleCentre.x, g_circleCentre.y, r);
      Restart(*this);
    }
  }
}

void TDrawForm::Circle3PointsCommand(int event) {
  const std::optional<DPoint> p = ThreePointSteps(*this, event, kPreviewCircle3, 0x3031);
  if (!p) return;
  const std::optional<CircleThrough> c = CircleFrom3Points(g_circleFirst, g_circleSecond, *p);
  // No circle passes through three different points on one line. The error starts the command over
  // from the first point, not just from the third.
  if (!c) {
    ShowErrorText(0x3034);
    return Restart(*this);
  }
  EndPreview();
  MakeCircle(*this, c->cx, c->cy, c->r);
  Restart(*this);
}

void TDrawForm::Arc2PointsCommand(int event) {
  switch (CommandStep()) {
    case 0: return BeginCircleStep(*this, 0x3041);
    case 1: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      g_circleFirst = *p;
      ShowPrompt(0x3042);
      SetCommandStep(2);
      return;
    }
    case 2: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      if (TooCloseForCircle(*p, g_circleFirst)) return ShowErrorText(0x3043);
      g_circleSecond = *p;
      return AskForRadius(*this, 0x3044);
    }
    case 3: {
      const std::optional<double> typed = TakeTypedRadius(*this, event);
      if (!typed) return;
      const double r = *typed;
      // A circle through both points needs a radius of at least half their distance: points 10
      // apart cannot be joined with radius 4. The step stays at 3 for another value.
      if (!ArcCentersThrough2Points(g_circleFirst, g_circleSecond, r, g_leftCentre, g_rightCentre))
        return ShowErrorText(0x3045);
      g_arcRadius = r;
      const DPoint centres[] = {g_leftCentre, g_rightCentre};
      return OfferCircleCandidates(*this, centres, r, 0x3046);
    }
    default: {
      if (event != kEventFreePoint) return Beep();
      // The candidates are whole circles shown only for the choice, so they go before the arc is
      // drawn. The click then decides which arc is made from the two kept centres.
      EraseCandidates(*this);
      const ArcGeometry a = ChooseArcThrough2Points(g_circleFirst, g_circleSecond, g_arcRadius, g_leftCentre,
                                                    g_rightCentre, {input.CurrentPoint.x, input.CurrentPoint.y});
      MakeArc(*this, a.cx, a.cy, a.r, a.start, a.end);
      Restart(*this);
    }
  }
}

void TDrawForm::Arc3PointsCommand(int event) {
  const std::optional<DPoint> p = ThreePointSteps(*this, event, kPreviewArc3, 0x3051);
  if (!p) return;
  ArcGeometry a;
  // The arc is filled in by the call and used only when it succeeds.
  if (!ArcThrough3Points(g_circleFirst, g_circleSecond, *p, a)) {
    ShowErrorText(0x3054);
    return Restart(*this);
  }
  EndPreview();
  MakeArc(*this, a.cx, a.cy, a.r, a.start, a.end);
  Restart(*this);
}
