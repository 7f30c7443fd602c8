// Rotate (8090), mirror (8100) and scale (8110) of the trapped elements, or
// copies of them while the copy switch is down.
#include <cmath>
#include <numbers>

#include "platform/ui/error_boxes.h"
#include "commands/edit/edit_command_support.h"
#include "commands/edit/move_copy.h"
#include "core/geometry/geometry_helpers.h"

namespace {

using namespace jv;
using namespace jv::edit;

// Serves both as a least distance in drawing units and as a least angle in radians.
constexpr double kLeast = 0.00005;

// Kept between events: each step of the rotate command fills in its part, and the last one applies
// the whole.
struct RotateState {
  double cx = 0, cy = 0;
  double angle = 0;
  double firstX = 0, firstY = 0;
} rotation;
// Base point of the scaling, held from step 1 until the factor is typed in step 2.
double scaleX = 0, scaleY = 0;

// A point event: typed or snapped coordinates, or the end point of a
// picked element; false (after a beep) for anything else.
bool PointOf(TDrawForm& f, int event, bool typedTaken, bool freeTaken, double& x, double& y) {
  // Snapped points count at every step, while typed and free points count only where the calling
  // step allows them.
  if ((event == kEventTyped && typedTaken) || event == kEventSnappedPoint ||
      (event == kEventFreePoint && freeTaken)) {
    x = f.input.CurrentPoint.x;
    y = f.input.CurrentPoint.y;
    return true;
  }
  if (event == kEventPickedElement && f.PickedEndPoint(x, y)) return true;
  Beep();
  return false;
}

void Rotate(TDrawForm& f, int copies) {
  // The lambdas capture this copy, so they do not depend on the shared state while the selection
  // is transformed.
  const RotateState r = rotation;
  TransformSelection(
      f, copies,
      [r](int k) -> ElementTransform {
        return [r, k](jv::Drawing& d, jv::tgDrawBase& e) {
          // The angle grows with the copy number: at 30 degrees, k = 2 turns by 60 and k = 3 by
          // 90.
          return RotateElement(d, e, r.cx, r.cy, r.angle * k);
        };
      },
      0x809B);
}

double DirectionAboutCentre(double cx, double cy, double x, double y) {
  return jv::PseudoAngleToRad(jv::PseudoAngle(cx, cy, x, y));
}

}  // namespace

void TDrawForm::RotateCommand(int event) {
  double x = 0, y = 0;
  switch (Step()) {
    case 0:
      ShowPrompt(0x8091);
      SetInputState(0x3F, kInputCoordinates | kInputSnappedPoint, 0, 0);
      SetStep(1);
      return;
    case 1:
      if (!PointOf(*this, event, true, false, x, y)) return;
      rotation.cx = x;
      rotation.cy = y;
      ShowPrompt(0x8092);
      SetInputState(0x3F, kInputValue | kInputSnappedPoint, 0, 0);
      SetStep(2);
      return;
    case 2:
      if (event == kEventTyped) {
        // Whole turns and more are refused in both directions, so 359 and -359 pass and 360 does
        // not. The step stays at 2, and another value can be typed.
        if (std::fabs(input.TypedValue) >= 360) {
          ShowErrorText(0x8093);
          return;
        }
        rotation.angle = input.TypedValue * std::numbers::pi / 180;
        // A typed angle can make several copies, so their number is asked for in step 4 before
        // anything is rotated.
        if (CopySwitchDown()) {
          ShowPrompt(0x8094);
          SetInputState(0, kInputValue, 0, 0);
          SetStep(4);
          return;
        }
        Rotate(*this, 0);
        break;
      }
      if (!PointOf(*this, event, false, false, x, y)) return;
      // A point on the centre has no direction from it, and step 3 needs that direction to measure
      // the angle.
      if (jv::PointDistance(x, y, rotation.cx, rotation.cy) < kLeast) {
        ShowErrorText(0x8095);
        return;
      }
      rotation.firstX = x;
      rotation.firstY = y;
      ShowPrompt(0x8096);
      SetInputState(0x3F, kInputSnappedPoint, 0, 0);
      SetStep(3);
      return;
    case 3: {
      if (!PointOf(*this, event, false, false, x, y)) return;
      const RotateState& r = rotation;
      if (jv::PointDistance(x, y, r.cx, r.cy) < kLeast) {
        ShowErrorText(0x8097);
        return;
      }
      if (jv::PointDistance(x, y, r.firstX, r.firstY) < kLeast) {
        ShowErrorText(0x8098);
        return;
      }
      // The angle is the second direction minus the first, so swapping the two points flips its
      // sign.
      const double a = DirectionAboutCentre(r.cx, r.cy, x, y) - DirectionAboutCentre(r.cx, r.cy, r.firstX, r.firstY);
      // Points can lie well apart and still give no rotation: with the centre at (0,0), (10,0) and
      // (20,0) share one direction.
      if (std::fabs(a) < kLeast) {
        ShowErrorText(0x8099);
        return;
      }
      rotation.angle = a;
      // An angle shown by two points makes a single copy at most; the count is not asked for.
      Rotate(*this, CopySwitchDown() ? 1 : 0);
      break;
    }
    default: {
      const int copies = CopyCountStep(*this, event, 0x809A);
      // A negative count means there is nothing to carry out yet, so the centre and angle stay in
      // place for the next event.
      if (copies < 0) return;
      Rotate(*this, copies);
      break;
    }
  }
  Restart(*this);
}

void TDrawForm::MirrorCommand(int event) {
  if (Step() == 0) {
    ShowPrompt(0x8101);
    SetInputState(2, 0, 0, 0);
    SetStep(1);
    return;
  }
  const int picked = input.PickedElement;
  // The index is checked against the element list before the type is read; the order of these
  // conditions matters.
  if (event != kEventPickedElement || picked < 0 || picked >= static_cast<int>(drawing.Elements.size()) ||
      drawing.Elements[picked].Type != jv::kLine) {
    Beep();
    return;
  }
  const jv::tgDrawBase& l = drawing.Elements[picked];
  // The mirror line is worked out before the transformation and captured by value, so the lambda
  // holds no reference into the element list while the drawing is being changed.
  const MirrorLine line = MirrorLineThrough(l.R(0), l.R(1), l.R(2), l.R(3));
  TransformSelection(
      *this, CopySwitchDown() ? 1 : 0,
      [line](int) -> ElementTransform {
        return [line](jv::Drawing& d, jv::tgDrawBase& e) { return MirrorElement(d, e, line); };
      },
      0x8102, jv::kLinearDim);
  Restart(*this);
}

void TDrawForm::ScaleCommand(int event) {
  if (Step() == 0) {
    ShowPrompt(0x8111);
    SetInputState(0x3F, kInputCoordinates | kInputSnappedPoint, 0, 0);
    SetStep(1);
    return;
  }
  if (Step() == 1) {
    // Unlike the steps of the rotate command, this one also accepts a free point.
    if (!PointOf(*this, event, true, true, scaleX, scaleY)) return;
    ShowPrompt(0x8112);
    SetInputState(0, kInputValue, 0, 0);
    SetStep(2);
    return;
  }
  if (event != kEventTyped) {
    Beep();
    return;
  }
  const double factor = input.TypedValue;
  // The range is tested in negated form so that NaN is refused too. The limits 0.01 and 100 are
  // allowed, and 1 is refused because it would change nothing.
  if (!(factor >= 0.01 && factor <= 100) || factor == 1) {
    ShowErrorText(0x8113);
    return;
  }
  // The lambda's [=] copies locals but not namespace variables, so the base point is put into
  // locals to fix its value for the whole transformation.
  const double bx = scaleX, by = scaleY;
  TransformSelection(
      *this, CopySwitchDown() ? 1 : 0,
      [=](int) -> ElementTransform {
        return [=](jv::Drawing& d, jv::tgDrawBase& e) { return ScaleElement(d, e, bx, by, factor); };
      },
      0x8114);
  Restart(*this);
}
